// The look of a pop-up menu control: a rounded face in the interface greys
// with an arrow column at the right edge, and the label.
#include <cstring>

#include "platform/quickdraw/QuickDraw.h"
#include "ui/toolkit/UGAColorRamp.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrFont.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrOffscreenDevice.h"
#include "ui/toolkit/qrShapes.h"

using qrShapes::Line;
using qrShapes::Pixel;

namespace {

RGBColor ramp(int k) { return UGAColorRamp::GetColor(static_cast<char>(k)); }
const RGBColor kBlack = {0, 0, 0};
const RGBColor kWhite = {0xFFFF, 0xFFFF, 0xFFFF};
// The arrows of a focused menu.
const RGBColor kFocusBlue = {0x6600, 0x6600, 0xCC00};

}  // namespace

// DrawArrows changes its arrow size at the same height of 17, so change both limits together.
int qrMenu::ArrowColumnWidth() {
  qrRect client;
  GetClientRect(client);
  return client.Height() <= 17 ? 19 : 22;
}

// Right and Bottom lie one past the last pixel, so R - 1 and B - 1 are the last column and row.
void qrMenu::TopLeftSide(const qrRect& r, const RGBColor& outer, const RGBColor& inner) {
  const long L = r.Left(), T = r.Top(), R = r.Right(), B = r.Bottom();
  Line(L, T, R - 2, T, outer);
  Line(L, T + 1, L, B - 2, outer);
  Line(L + 1, T + 1, R - 3, T + 1, inner);
  Line(L + 1, T + 2, L + 1, B - 3, inner);
}

// Together with TopLeftSide this leaves the corner pixels (R - 1, T) and (L, B - 1) undrawn.
void qrMenu::BottomRightSide(const qrRect& r, const RGBColor& outer, const RGBColor& inner) {
  const long L = r.Left(), T = r.Top(), R = r.Right(), B = r.Bottom();
  Line(L + 1, B - 1, R - 1, B - 1, outer);
  Line(R - 1, T + 1, R - 1, B - 2, outer);
  Line(L + 2, B - 2, R - 2, B - 2, inner);
  Line(R - 2, T + 2, R - 2, B - 3, inner);
}

void qrMenu::DrawArrows(const qrRect& r, const RGBColor& colour) {
  const int size = r.Height() <= 17 ? 2 : 3;
  const int w = ArrowColumnWidth();
  // The middle between the first pixel after the divider and the last one inside the frame: with a
  // right edge of 100 and a width of 22, (79 + 98) / 2 gives 88.
  const long cx = (r.Right() - w + 1 + r.Right() - 2) / 2;
  const int gap = 2;
  // Centres two arrows of size + 1 rows with the gap between them. At height 20 the size is 3, the
  // stack is 2 * 4 + 2 = 10 high and starts 5 below the top.
  const long top = r.Top() + (r.Height() - (2 * (size + 1) + gap)) / 2;
  for (int i = 0; i <= size; ++i) {
    // As i rises, the upper arrow widens from a point while the lower one narrows to one.
    Line(cx - i, top + i, cx + i, top + i, colour);
    const long down = top + size + 1 + gap + i;
    Line(cx - (size - i), down, cx + (size - i), down, colour);
  }
  PenNormal();
}

void qrMenu::DrawFace(const qrRect& r, const RGBColor& face, const RGBColor& light, const RGBColor& dark) {
  const long L = r.Left(), T = r.Top(), R = r.Right(), B = r.Bottom();
  const long divider = R - ArrowColumnWidth();
  qrShapes::FrameRoundRect(r, 8, 8, kBlack);
  qrRect inside = r;
  inside.Inset(1, 1);
  // Painted before the edge lines, which lie on the face and would otherwise be covered.
  qrShapes::PaintRoundRect(inside, 4, 4, face);
  Line(L + 1, T + 2, L + 1, B - 3, light);
  Line(L + 2, T + 1, divider - 1, T + 1, light);
  Line(L + 2, B - 2, divider - 1, B - 2, dark);
  Line(divider, T + 1, divider, B - 2, dark);
}

void qrMenu::DrawPopupNormal(const qrRect& r) {
  const long T = r.Top(), R = r.Right(), B = r.Bottom();
  const long divider = R - ArrowColumnWidth();
  DrawFace(r, ramp(2), kWhite, ramp(5));
  // The arrow column's own bevel.
  Line(divider + 1, T + 1, R - 3, T + 1, kWhite);
  Line(divider + 1, T + 2, divider + 1, B - 3, kWhite);
  Line(divider + 2, B - 2, R - 3, B - 2, ramp(8));
  Line(R - 2, T + 3, R - 2, B - 3, ramp(8));
  Line(divider + 3, B - 3, R - 4, B - 3, ramp(5));
  Line(R - 3, T + 3, R - 3, B - 4, ramp(5));
  // Overwrites the start of the white lines, so it must follow them. The next three pixels fill
  // corners that the lines leave out.
  Pixel(divider + 1, T + 1, ramp(1));
  Pixel(R - 2, T + 2, ramp(4));
  Pixel(divider + 1, B - 2, ramp(5));
  Pixel(R - 3, B - 3, ramp(8));
  DrawArrows(r, m_HasFocus ? kFocusBlue : kBlack);
}

// Does without DrawFace, which frames in black and adds light and dark edges; here the frame,
// face, divider and arrows are flat greys.
void qrMenu::DrawPopupDimmed(const qrRect& r) {
  const long T = r.Top(), R = r.Right(), B = r.Bottom();
  const long divider = R - ArrowColumnWidth();
  qrShapes::FrameRoundRect(r, 8, 8, ramp(7));
  qrRect face = r;
  face.Inset(1, 1);
  qrShapes::PaintRoundRect(face, 4, 4, ramp(2));
  Line(divider, T + 2, divider, B - 3, ramp(5));
  DrawArrows(r, ramp(7));
}

void qrMenu::DrawPopupHilited(const qrRect& r) {
  const long T = r.Top(), R = r.Right(), B = r.Bottom();
  const long divider = R - ArrowColumnWidth();
  DrawFace(r, ramp(9), ramp(10), ramp(8));
  // Starts just past the divider and stops short of the outer frame, so the bevel overwrites
  // neither.
  const qrRect column(divider + 1, T + 1, R - 1, B - 1);
  TopLeftSide(column, ramp(11), ramp(9));
  BottomRightSide(column, ramp(7), ramp(8));
  DrawArrows(r, kWhite);
}

// For a client area from 0 to 20, ascent 9 and descent 2, top is (20 - 9) / 2 + 2 - 3 = 4 and the
// box ends at 15.
qrRect qrMenu::LabelRect(const qrRect& client, int ascent, int descent) {
  qrRect r = client;
  r.Inset(0, 2);
  const long top = (client.Height() - ascent) / 2 + r.Top() - 3;
  return qrRect(r.Left() + 8, top, r.Right() - 19, top + ascent + descent);
}

void qrMenu::LabelText(char* out, long labelWidth, qrDevice& device) {
  char text[kItemTextSize];
  if (m_Title[0] == 0 || (m_ShowCurrentUnlessFirst && m_CurIndex != 0)) {
    GetCurItemString(text, m_CurIndex, m_SubMenuIndex);
    // What precedes the first colon is dropped from the label: "Size:Large" shows as "Large".
    const char* colon = std::strchr(text, ':');
    // Source and target overlap, which memmove allows; the + 1 carries the terminator along.
    std::memmove(text, colon ? colon + 1 : text, std::strlen(colon ? colon + 1 : text) + 1);
  } else {
    // Fits because kTitleSize and kItemTextSize are equal; keep them so.
    std::memcpy(text, m_Title, kTitleSize);
  }
  std::memcpy(out, text, kItemTextSize);
  if (!m_LeftAligned || device.DeviceGetTextWidth(text) <= labelWidth) return;
  // The cut is estimated at 5.25 pixels a character, not measured: a width of 100 keeps 19 - 1 =
  // 18 characters before the dots.
  const long keep = static_cast<long>(labelWidth / 5.25) - 1;
  // A box too narrow for the estimate, or an estimate no shorter than the text, leaves the label
  // uncut.
  if (keep < 0 || keep >= static_cast<long>(std::strlen(text))) return;
  // Copies the dots and the terminator. keep is at most 254, so the last byte written is 257,
  // inside the 259 of kLabelSize.
  std::memcpy(out + keep, "...", 4);
}

void qrMenu::DrawPopupLabel(qrDevice& device, const qrRect& r, bool disabled, bool pressed) {
  qrFont font(m_SystemFont ? qrFont::eSystemFont : qrFont::eSmallFont);
  font.SelectIntoDevice(&device);
  FontInfo info;
  // Reads the metrics of the font selected above, and LabelText measures with that font too, so
  // the selection must come first.
  GetFontInfo(&info);
  qrRect box = LabelRect(r, info.ascent, info.descent);
  char label[kLabelSize];
  LabelText(label, box.Width(), device);
  {
    // A pressed menu keeps black text even when disabled, as OnPaint also lets pressed win over
    // disabled.
    const qrShapes::ForeColorScope colour(disabled && !pressed ? ramp(6) : kBlack);
    device.DeviceDrawTextTransparent(label, box, m_LeftAligned ? 0 : 1);
  }
  font.DeselectObjectFromDevice();
  device.SetBackgroundColor(qrColor(qrColor::eUIWhite));
}

bool qrMenu::OnPaint(qrEvent& event) {
  if (m_IsSubMenu) return false;
  // With a picture the button class does the painting, and the face, arrows and label below are
  // not drawn.
  if (GetOffPicture()) return qrPictureButton::OnPaint(event);
  qrOffscreenDevice device(this);
  qrRect client;
  GetClientRect(client);
  if (m_Colour)
    qrShapes::PaintRect(client, qrShapes::Rgb(*m_Colour));
  else
    DrawTopParentBGToChild(&device);
  const bool pressed = IsButtonDownInControl();
  const bool disabled = IsDisabled();
  if (pressed)
    DrawPopupHilited(client);
  else if (disabled)
    DrawPopupDimmed(client);
  else
    DrawPopupNormal(client);
  DrawPopupLabel(device, client, disabled, pressed);
  device.DrawToDevice(&device);
  return false;
}
