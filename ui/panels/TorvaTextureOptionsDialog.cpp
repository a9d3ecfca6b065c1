/*
 * Edits the timing values of one movie map in a modal dialog. The constructor makes the window and
 * its controls, fills them from the map and shows them; GetTextureOptions then runs the modal loop
 * until OnCommand posts the quit message. The controls hold the edits meanwhile: OK copies their
 * state to the map, and m_Accepted carries the outcome back to the caller. The start time is
 * seconds in the map and timecode in the field, converted both ways by the app's track manager.
 */
#include "ui/panels/TorvaTextureOptionsDialog.h"

#include <cstring>
#include <memory>

#include "app/TorvaApp.h"
#include "materials/ImageMap.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/MacKeyCodes.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"

namespace {

char noName[] = "";

// Timecode through the track manager, which knows the scene's timing.
TorvaTrackManager* trackManager() {
  // Null without an app: the field then opens empty, and OK leaves startTime as it was.
  TorvaApp* app = GetApp();
  return app ? &app->trackManager : nullptr;
}

}  // namespace

TorvaTextureOptionsDialog::TorvaTextureOptionsDialog(qrRect& rect, const char* title, ImageMap* map)
    : qrTabbedWindow(rect, nullptr, noName, false, true) {
  TorvaTextureOptionsDialog::Initialize();
  SetWindowName(title ? title : "");
  DoWindowCreate();
  CenterTopWindowHigher();
  // The buttons are placed from the lower right corner. At 180 by 150, Cancel spans x 38 to 100
  // and OK 108 to 170, both from y 120.
  const long right = rect.Width(), bottom = rect.Height();
  m_ImageMap = map;
  qrRect r = TorvaRect(10, 12, 55, 15);
  m_StartTimeCaption = new qrCaption(r, this, "Start Time:");
  r = TorvaRect(70, 10, 70, 17);
  m_StartTimeField = new qrEditField(r, this, kStartTime);
  r = TorvaRect(10, 40, 150, 15);
  m_HoldFirstFrameBox = new qrCheckbox(r, this, "Hold First Frame", kHoldFirstFrame);
  r = TorvaRect(10, 60, 150, 15);
  m_HoldLastFrameBox = new qrCheckbox(r, this, "Hold Last Frame", kHoldLastFrame);
  r = TorvaRect(10, 85, 150, 15);
  m_LoopBox = new qrCheckbox(r, this, "Loop", kLoop);
  r = TorvaRect(right - 142, bottom - 30, 62, 20);
  m_CancelButton = new qrButton(r, this, "Cancel", kCancel);
  r = TorvaRect(right - 72, bottom - 30, 62, 20);
  m_OkButton = new qrButton(r, this, "OK", kOK);
  char text[64] = "";
  if (TorvaTrackManager* tracks = trackManager(); tracks && map) tracks->SecondsToTimecode(map->startTime, text, true);
  m_StartTimeField->SetText(text);
  const auto show = [](qrCheckbox* box, bool on) { on ? box->SetCheckOn() : box->SetCheckOff(); };
  show(m_HoldFirstFrameBox, map && map->holdFirstFrame);
  show(m_HoldLastFrameBox, map && map->holdLastFrame);
  show(m_LoopBox, map && map->loop);
  ShowWindow();
  SetFocusWindow(this);
  m_StartTimeField->Activate(true);
}

// The controls are plain owned pointers, deleted here while the base window they were made in
// still exists.
TorvaTextureOptionsDialog::~TorvaTextureOptionsDialog() {
  delete m_OkButton;
  delete m_CancelButton;
  delete m_StartTimeCaption;
  delete m_StartTimeField;
  delete m_HoldFirstFrameBox;
  delete m_HoldLastFrameBox;
  delete m_LoopBox;
  InitCursor();
}

void TorvaTextureOptionsDialog::Initialize() {
  m_OkButton = m_CancelButton = nullptr;
  m_StartTimeCaption = nullptr;
  m_StartTimeField = nullptr;
  m_HoldFirstFrameBox = m_HoldLastFrameBox = m_LoopBox = nullptr;
}

void TorvaTextureOptionsDialog::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaTextureOptionsDialog"); }

bool TorvaTextureOptionsDialog::OnPaint(qrEvent&) { return TorvaPaintDialogBackground(*this); }

bool TorvaTextureOptionsDialog::OnCommand(qrEvent& event) {
  // A Tab message goes to the base class first; the sender's ID is looked at only if the base
  // declines it.
  if (event.m_Message == qrControl::eMsgTab && qrTabbedWindow::OnCommand(event)) return false;
  if (event.m_SenderID == kOK) {
    if (m_ImageMap) {
      const std::string text = m_StartTimeField->Text();
      if (TorvaTrackManager* tracks = trackManager()) m_ImageMap->startTime = tracks->TimecodeToSeconds(text.c_str());
      m_ImageMap->holdFirstFrame = m_HoldFirstFrameBox->IsCheckOn();
      m_ImageMap->holdLastFrame = m_HoldLastFrameBox->IsCheckOn();
      m_ImageMap->loop = m_LoopBox->IsCheckOn();
    }
    m_Accepted = true;
    qrEvent::PostQuitMessage();
  } else if (event.m_SenderID == kCancel) {
    m_Accepted = false;
    qrEvent::PostQuitMessage();
  }
  return false;
}

// From the field, OK thus takes two presses: the first moves the focus to the dialog, the second
// sends kOK.
bool TorvaTextureOptionsDialog::OnKeyDown(qrEvent& event) {
  if (event.m_Key != kReturnCharCode && event.m_Key != kEnterCharCode) return false;
  if (GetFocusWindow() == this) {
    SendMessage(kOK, 0, eEventCommand);
  } else {
    SetFocusWindow(this);
  }
  return true;
}

bool GetTextureOptions(ImageMap* map) {
  if (!map || !TorvaWindowsMayShow()) return false;
  qrRect rect(0, 0, TorvaTextureOptionsDialog::kWidth, TorvaTextureOptionsDialog::kHeight);
  TorvaTextureOptionsDialog dialog(rect, "Texture Options", map);
  TorvaRunModal(dialog);
  // The result is read before the dialog is destroyed at the end of the scope; it stays false
  // unless OK set it.
  return dialog.Accepted();
}
