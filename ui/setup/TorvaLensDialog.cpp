/*
 * Lays out a caption, a number field and two buttons at fixed places and turns presses into the
 * caller's LensDialogRet. The constructor clears the answer's flag and seeds the field from its
 * length; OnCommand writes back through the same pointer and posts the quit message, so the answer
 * must outlive the dialog.
 */
#include "ui/setup/TorvaLensDialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/panels/TorvaDialogSupport.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"

TorvaLensDialog::TorvaLensDialog(qrRect& rect, const char* title, LensDialogRet* answer)
    : qrWindow(rect, nullptr, title ? title : "", false, true), m_Answer(answer) {
  DoWindowCreate();
  qrRect r = TorvaRect(98, 78, 68, 20);
  m_OK = std::make_unique<qrButton>(r, this, "OK", kOKID);
  r = TorvaRect(18, 78, 68, 20);
  m_Cancel = std::make_unique<qrButton>(r, this, "Cancel", kCancelID);
  r = TorvaRect(32, 10, 135, 16);
  m_Caption =
      std::make_unique<qrCaption>(r, this, "Focal Length (in mm)", qrCaption::eSmallFont, qrCaption::kCentreAcross);
  r = TorvaRect(63, 38, 58, 22);
  m_Field = std::make_unique<qrEditField>(r, this, kFieldID);
  char shown[16] = "0";
  if (m_Answer) {
    m_Answer->ok = false;
    std::snprintf(shown, sizeof shown, "%d", static_cast<int>(m_Answer->lensMM));
  }
  m_Field->SetText(shown);
  CenterTopWindowHigher();
  ShowWindow();
  SetFocusWindow(this);
  m_Field->Activate(true);
}

// The children go in the reverse order of their making, while the window they were made on still
// stands.
TorvaLensDialog::~TorvaLensDialog() {
  m_Field.reset();
  m_Caption.reset();
  m_Cancel.reset();
  m_OK.reset();
}

void TorvaLensDialog::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaLensDialog"); }

bool TorvaLensDialog::OnCommand(qrEvent& event) {
  switch (event.m_SenderID) {
    case kOKID: {
      // Text with no leading number reads as 0 and fails the range check below; "50mm" reads as
      // 50.
      const long typed = std::atol(m_Field->Text().c_str());
      // Stored before the range check, so a refused length can stand here: the caller goes by ok,
      // not by lensMM.
      if (m_Answer) m_Answer->lensMM = static_cast<int32_t>(typed);
      // A length the camera cannot take keeps the dialog open.
      if (typed >= kMinLensMM && typed <= kMaxLensMM) {
        if (m_Answer) m_Answer->ok = true;
        qrEvent::PostQuitMessage();
      }
      break;
    }
    case kCancelID: qrEvent::PostQuitMessage(); break;
    default: break;
  }
  return true;
}

bool TorvaLensDialog::OnPaint(qrEvent&) { return TorvaPaintDialogBackground(*this); }
