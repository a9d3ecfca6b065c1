/*
 * Shows a help picture in a window that closes by ending its modal loop. The button reports
 * through OnCommand and a click on the picture arrives in OnMouseUp; both post the quit message,
 * after which TorvaRunModal returns and Run's local dialog is destroyed.
 */
#include "ui/panels/TorvaHelpDialog.h"

#include <cstring>

#include "ui/panels/TorvaDialogSupport.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPaintDevice.h"

TorvaHelpDialog::TorvaHelpDialog(qrRect& rect, const char* title, long pictureID)
    : qrWindow(rect, nullptr, title ? title : "", false, true) {
  DoWindowCreate();
  SetBGBitmapID(pictureID);
  // With Run's width of 633 the button spans 563 to 628, 5 pixels short of the right edge. The
  // offset counts from rect.right, so this holds for a rectangle whose left is 0.
  qrRect r = TorvaRect(rect.right - 70, 5, 65, 15);
  m_Close = std::make_unique<qrButton>(r, this, "Close", kCloseID);
  CenterTopWindowHigher();
  SetFocusWindow(this);
  ShowWindow();
}

// Needs the complete qrButton, which the header only declares.
TorvaHelpDialog::~TorvaHelpDialog() { m_Close.reset(); }

void TorvaHelpDialog::Run() {
  if (!TorvaWindowsMayShow()) return;
  qrRect frame(0, 0, kWidth, kHeight);
  TorvaHelpDialog dialog(frame, "Kinemastral Help", kPictureID);
  TorvaRunModal(dialog);
}

void TorvaHelpDialog::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaHelpDialog"); }

bool TorvaHelpDialog::OnCommand(qrEvent& event) {
  // Commands from other senders are answered true as well, but close nothing.
  if (event.m_SenderID == kCloseID) qrEvent::PostQuitMessage();
  return true;
}

bool TorvaHelpDialog::OnMouseUp(qrEvent&) {
  qrEvent::PostQuitMessage();
  return false;
}

bool TorvaHelpDialog::OnPaint(qrEvent&) {
  qrPaintDevice device(this);
  DrawTopParentBGToChild(&device);
  // Keys keep coming to the window, never to the button.
  SetFocusWindow(this);
  return true;
}
