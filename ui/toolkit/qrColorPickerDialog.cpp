#include "ui/toolkit/qrColorPickerDialog.h"

#include <algorithm>

#include "platform/toolbox/Dialogs.h"
#include "ui/toolkit/qrBrush.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrColorOpacityPicker.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPaintDevice.h"

namespace {

qrRect centredOnScreen() {
  const long left = std::max(0L, (qrWindow::GetScreenWidth() - qrColorPickerDialog::kWidth) / 2);
  const long top = std::max(0L, (qrWindow::GetScreenHeight() - qrColorPickerDialog::kHeight) / 2);
  return qrRect(left, top, left + qrColorPickerDialog::kWidth, top + qrColorPickerDialog::kHeight);
}

}  // namespace

qrColorPickerDialog::qrColorPickerDialog(const RGBColor& colour) : qrColorPickerDialog(colour, centredOnScreen()) {}

qrColorPickerDialog::qrColorPickerDialog(const RGBColor& colour, qrRect rect)
    : qrWindow(rect, nullptr, "Color", true, true), m_Given(colour), m_Colour(colour) {
  DoWindowCreate();
  qrRect r(10, 10, kWidth - 10, 210);
  m_Picker = std::make_unique<qrColorOpacityPicker>(r, this, ePickerID, eSpinID);
  m_Picker->SetType(1);
  m_Picker->SetColor(qrColor(colour.red, colour.green, colour.blue, qrColor::eRGB), true, true);
  m_Shown = m_Picker->GetColor();
  r = qrRect(kWidth - 170, kHeight - 32, kWidth - 100, kHeight - 12);
  m_Cancel = std::make_unique<qrButton>(r, this, "Cancel", eCancelID);
  r = qrRect(kWidth - 90, kHeight - 32, kWidth - 20, kHeight - 12);
  m_OK = std::make_unique<qrButton>(r, this, "OK", eOKID);
  // Keys go to the dialog until a field is typed into.
  SetFocusWindow(this);
}

qrColorPickerDialog::~qrColorPickerDialog() {
  // The children go before the window that holds them.
  m_OK.reset();
  m_Cancel.reset();
  m_Picker.reset();
}

bool qrColorPickerDialog::OnPaint(qrEvent&) { return PaintPlainBackground(); }

// The picker holds the colour as HSV fractions; while they are still the
// ones shown at the start the colour given is kept to the last bit.
void qrColorPickerDialog::TakePickerColour() {
  const qrColor c = m_Picker->GetColor();
  if (c.H() == m_Shown.H() && c.S() == m_Shown.S() && c.V() == m_Shown.V()) {
    m_Colour = m_Given;
    return;
  }
  m_Colour = RGBColor{c.R(), c.G(), c.B()};
}

// The picker's arrows only record a channel and a step: the dialog applies
// them to the channel's 0..255 level.
void qrColorPickerDialog::ApplySpin() {
  const long channel = m_Picker->GetSpinChannel();
  if (channel < qrColorOpacityPicker::eSpinRed || channel > qrColorOpacityPicker::eSpinValue) return;
  const qrColor c = m_Picker->GetColor();
  const bool rgb = channel <= qrColorOpacityPicker::eSpinBlue;
  int levels[3] = {c.R() / 257, c.G() / 257, c.B() / 257};
  if (!rgb) levels[0] = c.H() / 257, levels[1] = c.S() / 257, levels[2] = c.V() / 257;
  int& level = levels[(channel - 1) % 3];
  level = std::clamp(level + static_cast<int>(m_Picker->GetSpinStep()), 0, 255);
  const qrColor changed(static_cast<unsigned short>(levels[0] * 257), static_cast<unsigned short>(levels[1] * 257),
                        static_cast<unsigned short>(levels[2] * 257), rgb ? qrColor::eRGB : qrColor::eHSV);
  m_Picker->SetColor(changed, true, true);
  TakePickerColour();
}

bool qrColorPickerDialog::OnCommand(qrEvent& event) {
  switch (event.m_SenderID) {
    case ePickerID:
      if (event.m_Message == qrControl::eMsgChanged || event.m_Message == qrColorOpacityPicker::kMsgDrag)
        TakePickerColour();
      return true;
    case eSpinID: ApplySpin(); return true;
    case eOKID:
    case eCancelID: Close(event.m_SenderID == eOKID); return true;
    default: return false;
  }
}

// The keys of the system's dialogs; a field being typed into keeps Return
// (it commits the field and hands the keys back to the dialog).
bool qrColorPickerDialog::OnKeyDown(qrEvent& event) {
  switch (platform::dialogKeyButton(static_cast<char>(event.m_Key), event.m_CommandDown)) {
    case platform::DialogKeyButton::Default: Close(true); return true;
    case platform::DialogKeyButton::Cancel: Close(false); return true;
    case platform::DialogKeyButton::None: return false;
  }
  return false;
}

void qrColorPickerDialog::Close(bool accepted) {
  m_Accepted = accepted;
  qrEvent::PostQuitMessage();
}

bool qrColorPickerDialog::Run() {
  m_Accepted = false;
  qrEvent::DoEventLoopModal(GetPlatformWindow());
  return m_Accepted;
}

OSErr qrColorPickerDialog::Pick(NColorPickerInfo& info) {
  qrColorPickerDialog dialog(info.theColor.color);
  if (dialog.Run()) {
    info.theColor.color = dialog.GetColor();
    info.newColorChosen = true;
  }
  return noErr;
}

void qrInstallColorPickerDialog() { SetColorPicker(&qrColorPickerDialog::Pick); }
