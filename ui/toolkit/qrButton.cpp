/*
 * Paints a rounded push button off screen and copies it to the window in one step, so no
 * half-drawn state shows. The layers go down in a fixed order: parent background, frame, face,
 * bevel, label. Disabled and pressed states are read once at the start of a paint and pick the
 * shades, from the button's own colours when it has them and from the shared ramp otherwise.
 */
#include "ui/toolkit/qrButton.h"

#include "platform/quickdraw/QuickDraw.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrFont.h"
#include "ui/toolkit/qrOffscreenDevice.h"
#include "ui/toolkit/qrShapes.h"
#include "ui/toolkit/UGAColorRamp.h"

using qrShapes::Line;
using qrShapes::Pixel;

qrButton::qrButton(qrRect& rect, qrWindow* parent, const char* title, long commandId, bool largeFont,
                   qrColor* faceColour)
    : qrControl(rect, parent, title, commandId), m_LargeFont(largeFont) {
  if (faceColour) {
    m_FaceColor = new qrColor(faceColour->R(), faceColour->G(), faceColour->B(), qrColor::eRGB);
    // The product is truncated: 0x8000 gives 0x6000.
    auto pressed = [](unsigned short c) { return static_cast<unsigned short>(c * 0.75); };
    m_PressedFaceColor =
        new qrColor(pressed(faceColour->R()), pressed(faceColour->G()), pressed(faceColour->B()), qrColor::eRGB);
  }
  DoWindowCreate();
}

// Both pointers stay null without a face colour, and deleting null does nothing.
qrButton::~qrButton() {
  delete m_FaceColor;
  delete m_PressedFaceColor;
}

void qrButton::SetName(const char* title) {
  SetWindowName(title);
  UpdateControl();
}

bool qrButton::OnPaint(qrEvent&) {
  qrOffscreenDevice device(this);
  // The parent's background first, so that the rounded corners show it.
  DrawTopParentBGToChild(&device);

  qrRect client;
  GetClientRect(client);
  const long L = client.Left(), T = client.Top(), R = client.Right(), B = client.Bottom();
  const bool disabled = IsDisabled();
  // A disabled button is not drawn pressed, whatever the mouse does.
  const bool pressed = !disabled && IsButtonDownInControl();
  const RGBColor white = UGAColorRamp::GetColor(0);

  qrShapes::FrameRoundRect(client, 8, 8, disabled ? UGAColorRamp::GetColor(7) : UGAColorRamp::GetColor(13));
  qrRect inside = client;
  // Leaves the one-pixel frame uncovered by the face.
  inside.Inset(1, 1);
  if (pressed) {
    const RGBColor face = m_PressedFaceColor ? qrShapes::Rgb(*m_PressedFaceColor) : UGAColorRamp::GetColor(9);
    qrShapes::PaintRoundRect(inside, 4, 4, face);
    // The ramp runs from white down to black, so the upper and left edges (10) come out darker
    // than the default face (9) and the lower and right ones (7) lighter, which makes the button
    // look sunken.
    const RGBColor light = UGAColorRamp::GetColor(10), dark = UGAColorRamp::GetColor(7);
    Line(L + 1, B - 3, L + 1, T + 2, light);
    Line(L + 2, T + 1, R - 3, T + 1, light);
    Pixel(L + 2, T + 2, light);
    Line(L + 2, B - 2, R - 3, B - 2, dark);
    Line(R - 2, B - 3, R - 2, T + 3, dark);
    Pixel(R - 3, B - 3, dark);
  } else {
    const RGBColor face = m_FaceColor ? qrShapes::Rgb(*m_FaceColor) : UGAColorRamp::GetColor(2);
    qrShapes::PaintRoundRect(inside, 4, 4, face);
    // A disabled button keeps the normal face but gets no bevel, so it looks flat.
    if (!disabled) {
      Line(L + 1, B - 3, L + 1, T + 2, white);
      Line(L + 2, T + 1, R - 3, T + 1, white);
      Pixel(L + 2, T + 2, white);
      Pixel(R - 2, T + 2, UGAColorRamp::GetColor(5));
      const RGBColor shade = UGAColorRamp::GetColor(8);
      Line(L + 2, B - 2, R - 3, B - 2, shade);
      Line(R - 2, B - 3, R - 2, T + 2, shade);
      Pixel(R - 3, B - 3, shade);
    }
  }

  // The label, centred across and placed by the font's ascent.
  qrFont font(m_LargeFont ? qrFont::eSystemFont : qrFont::eSmallFont);
  font.SelectIntoDevice(&device);
  FontInfo info;
  GetFontInfo(&info);
  // Only the ascent is centred, so descenders do not push the label up. With a height of 20 and an
  // ascent of 9 the text starts 4 below the top and its baseline is at 13.
  const long top = T + (client.Height() - info.ascent) / 2 - 1;
  qrRect text(L, top, R, top + info.ascent + info.descent);
  {
    qrShapes::ForeColorScope colour(disabled ? UGAColorRamp::GetColor(6) : UGAColorRamp::GetColor(13));
    device.DeviceDrawTextTransparent(GetWindowName(), text, 1);
  }
  font.DeselectObjectFromDevice();
  device.SetBackgroundColor(qrColor(qrColor::eUIWhite));

  // Through a paint device of this button, clipped like any paint of it.
  device.DrawToDevice(&device);
  return false;
}
