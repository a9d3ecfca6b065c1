#include "ui/toolkit/qrColorControl.h"

#include <cmath>
#include <cstdio>

#include "platform/toolbox/ColorPicker.h"
#include "ui/toolkit/qrAlert.h"
#include "ui/toolkit/qrBrush.h"
#include "ui/toolkit/qrColorPickerDialog.h"
#include "ui/toolkit/qrPaintDevice.h"

namespace {

// Fetched on the first click and kept for the life of the process.
CMProfileRef sDefaultProfile = nullptr;

void showError(const char* format, int error) {
  char message[96];
  std::snprintf(message, sizeof message, format, error);
  qrShowAlert(message);
}

}  // namespace

qrColorControl::qrColorControl(qrRect& rect, qrWindow* parent, const char* name, long commandId, qrColor colour)
    : qrControl(rect, parent, name, commandId), m_Color(qrColor::eUIBlack) {
  Initialize(colour);
  DoWindowCreate();
}

void qrColorControl::Initialize(qrColor colour) {
  // R(), G() and B() convert from HSV when the RGB form is not current.
  m_Color.SetRGB(colour.R(), colour.G(), colour.B());
}

void qrColorControl::SetColor(const qrColor& colour) {
  m_Color = colour;
  UpdateControl();
}

bool qrColorControl::OnMouseUp(qrEvent& event) {
  if (IsDisabled()) return false;
  NColorPickerInfo info;
  info.theColor.color = RGBColor{m_Color.R(), m_Color.G(), m_Color.B()};
  if (!sDefaultProfile) {
    constexpr uint32_t kRGBSpace = 0x52474220;  // 'RGB '
    const OSErr error = CMGetDefaultProfileBySpace(kRGBSpace, &sDefaultProfile);
    if (error != noErr) {
      sDefaultProfile = nullptr;
      showError("Error while getting Default RGB Color Profile (%d)", error);
    }
  }
  info.theColor.profile = sDefaultProfile;
  info.dstProfile = sDefaultProfile;
  info.flags = kColorPickerDialogIsMoveable | kColorPickerDialogIsModal | kColorPickerInPickerDialog;
  info.placeWhere = kCenterOnMainScreen;
  // The system picker is whatever is installed (tests queue answers
  // there); with none, the toolkit's own colour dialog stands in for it.
  const OSErr error = ColorPickerInstalled() ? NPickColor(&info) : qrColorPickerDialog::Pick(info);
  if (error != noErr) showError("Error while showing color picker (%d)", error);
  // A cancelled picker hands back the colour it was given.
  m_Color.SetRGB(info.theColor.color.red, info.theColor.color.green, info.theColor.color.blue);
  UpdateControl();
  return qrControl::OnMouseUp(event);
}

bool qrColorControl::OnPaint(qrEvent&) {
  qrPaintDevice device(this);
  qrRect client;
  GetClientRect(client);
  const bool disabled = IsDisabled();
  qrRect inside = client;
  inside.Inset(1, 1);
  const qrColor fillColour = disabled ? qrColor(qrColor::eUIWindowBackground) : m_Color;
  qrBrush fill(&fillColour);
  device.FillRect(inside, fill);
  const qrColor frameColour(disabled ? qrColor::eUIDisabledText : qrColor::eUIBlack);
  qrBrush frame(&frameColour);
  device.FrameRect(client, frame);
  return false;
}

Gamma::Gamma(double x0, double x1, double y0, double ym, double y1) : m_X0(x0), m_XSpan(x1 - x0) {
  setOutputRange(y0, ym, y1);
}

void Gamma::setOutputRange(double y0, double ym, double y1) {
  m_Y0 = y0;
  m_YSpan = y1 - y0;
  m_Exponent = std::exp(0.5 * std::log((y1 - y0) / (ym - y0)));
}

double Gamma::output(double x) const { return std::pow((x - m_X0) / m_XSpan, m_Exponent) * m_YSpan + m_Y0; }

double Gamma::input(double y) const { return std::pow((y - m_Y0) / m_YSpan, 1.0 / m_Exponent) * m_XSpan + m_X0; }
