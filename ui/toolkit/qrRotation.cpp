/*
 * Lays out a ball with two elliptical rings, turns presses on it into grab codes and turns pointer
 * travel into changes of three angles. The constructor fixes radius and centre once from the
 * client area, and hit testing, painting and field placement all work from those numbers. The base
 * class stores the press, calls DetermineWhichGrab and then feeds moves to ApplyDrag. Painting
 * reads the same grab code to thicken the part being dragged, so hit zones and drawn shapes have
 * to stay in step.
 */
#include "ui/toolkit/qrRotation.h"

#include <algorithm>
#include <cmath>

#include "platform/quickdraw/QuickDraw.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFont.h"
#include "ui/toolkit/qrOffscreenDevice.h"
#include "ui/toolkit/qrShapes.h"

namespace {

// The rings are ellipses 0.45 R across their narrow side.
constexpr double kRingRatio = 0.45;
// The reciprocal of kRingRatio: scaling a ring's narrow axis by it turns the ellipse into a circle
// of radius R, so the two constants must change together.
constexpr double kRingStretch = 2.2222222222222223;

// Red draws the ring that turns about X, green the one about Y and blue the rim for Z.
const RGBColor kGreen{0x1F1F, 0xC5C5, 0x1C1C};
const RGBColor kBlue{0x0C0C, 0x1B1B, 0xFEFE};
const RGBColor kRed{0xFEFE, 0x0C0C, 0x0C0C};

void frameOval(long l, long t, long r, long b, const RGBColor& colour, int pen) {
  qrShapes::ForeColorScope fore(colour);
  PenSize(static_cast<int16_t>(pen), static_cast<int16_t>(pen));
  const Rect rect{static_cast<int16_t>(t), static_cast<int16_t>(l), static_cast<int16_t>(b), static_cast<int16_t>(r)};
  FrameOval(&rect);
  PenSize(1, 1);
}

}  // namespace

qrRotation::qrRotation(const char* caption, qrRect& rect, qrWindow* parent, long commandId, double x, double y,
                       double z, int captionWidth, bool withFields)
    : qrScaleFamily(caption, rect, parent, commandId, x, y, z), m_CaptionWidth(captionWidth) {
  qrRect client;
  GetClientRect(client);
  // The ball takes the smaller of the height and the width left beside the caption, never below 0.
  // A client 150 wide and 100 tall with a caption of 60 gives d = 85, a radius of 42 and a centre
  // at (107, 42) from the client corner.
  const long d =
      std::max(0L, std::min(client.Bottom() - client.Top(), client.Right() - client.Left() - m_CaptionWidth - 5));
  m_Radius = d / 2;
  m_CentreX = client.Left() + m_CaptionWidth + m_Radius + 5;
  m_CentreY = client.Top() + m_Radius;
  // Half a field's width of 30 is taken off, so the fields stand centred under the ball.
  if (withFields) CreateFields(m_CentreX - 15, m_CentreY + m_Radius + 5);
}

// Tests run from the rim inward, and the first match wins, so the horizontal ring beats the
// vertical one where they cross. With R = 40 the tolerance is 10: distances from 30 to 44 take the
// rim, and a point 18 straight below the centre stretches to 40 and takes the horizontal ring.
int qrRotation::DetermineWhichGrab() {
  const double dx = m_LastX - m_CentreX, dy = m_LastY - m_CentreY, R = m_Radius;
  const double squares = dx * dx + dy * dy;
  const double dist = squares > 0 ? std::sqrt(squares) : 0;
  const double t = 0.25 * R;
  if (dist > 1.1 * R) return eGrabNone;
  if (std::fabs(dist - R) <= t) return eGrabRim;
  if (std::fabs(std::hypot(kRingStretch * dy, dx) - R) <= t) return eGrabHorizontal;
  if (std::fabs(std::hypot(kRingStretch * dx, dy) - R) <= t) return eGrabVertical;
  return eGrabInside;
}

// Works from the values at the press and the whole travel, so rounding does not build up over many
// moves. Control is read on each move; pressing it midway starts changing Z and leaves X and Y
// where the drag had brought them.
void qrRotation::ApplyDrag(long x, long y) {
  const double across = x - m_PressX, down = y - m_PressY;
  switch (m_Grab) {
    case eGrabInside:
      if (qrEvent::IsControlDown()) {
        m_Value[2] = m_AtPress[2] + across;
      } else {
        m_Value[0] = m_AtPress[0] + down;
        m_Value[1] = m_AtPress[1] + across;
      }
      break;
    case eGrabVertical: m_Value[0] = m_AtPress[0] + down; break;
    case eGrabHorizontal: m_Value[1] = m_AtPress[1] + across; break;
    // The sign is reversed here: 10 pixels to the right take Z from 30 to 20.
    case eGrabRim: m_Value[2] = m_AtPress[2] - across; break;
    default: break;
  }
}

bool qrRotation::OnPaint(qrEvent&) {
  qrOffscreenDevice device(this);
  DrawTopParentBGToChild(&device);
  qrRect client;
  GetClientRect(client);
  if (IsDisabled()) {
    frameOval(client.Left(), client.Top(), client.Right(), client.Bottom(), qrShapes::Grey(0x9696), 1);
    device.DrawToDevice(&device);
    return false;
  }
  const long cx = m_CentreX, cy = m_CentreY, R = m_Radius;
  qrFont font(qrFont::eSmallFont);
  font.SelectIntoDevice(&device);
  device.SetForegroundColor(qrColor(qrColor::eUIBlack));
  device.SetBackgroundColor(qrColor(qrColor::eUIWindowBackground));
  qrRect captionRect(client.Left(), client.Top(), client.Left() + m_CaptionWidth, client.Bottom());
  device.DeviceDrawTextTransparent(GetWindowName(), captionRect, 0);
  const char* labels[] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; ++i) {
    // Rows step by 20 like the fields, and the right edge meets the fields' left edge at cx - 15.
    qrRect r(cx - 24, cy + R + 8 + 20 * i, cx - 15, cy + R + 24 + 20 * i);
    device.DeviceDrawTextTransparent(labels[i], r, 0);
  }
  font.DeselectObjectFromDevice();

  // m_Grab keeps its code after the release, so the button state decides whether a part is drawn
  // thick.
  const int grab = IsButtonDown() ? m_Grab : eGrabNone;
  auto pen = [&](int part) { return grab == part ? 3 : 1; };
  qrShapes::PaintOval(qrRect(cx - R, cy - R, cx + R, cy + R), qrShapes::Grey(0xFFFF));
  frameOval(cx - R, cy - R, cx + R, cy + R, kBlue, pen(eGrabRim));
  const long c = static_cast<long>(0.15 * R);
  if (grab == eGrabInside) {
    // The 3-pixel pen extends down and right from its position, so starting one pixel earlier
    // keeps the thick cross centred on the thin one.
    qrShapes::Line(cx - c - 1, cy - 2, cx + c - 2, cy - 2, qrShapes::Grey(0x9696), 3);
    qrShapes::Line(cx - 2, cy - c - 1, cx - 2, cy + c - 2, qrShapes::Grey(0x9696), 3);
  } else {
    qrShapes::Line(cx - c, cy - 1, cx + c - 1, cy - 1, qrShapes::Grey(0x9696));
    qrShapes::Line(cx - 1, cy - c, cx - 1, cy + c - 1, qrShapes::Grey(0x9696));
  }
  const double ring = kRingRatio * R;
  auto cut = [](double v) { return static_cast<long>(v); };
  frameOval(cx - R, cut(cy - ring), cx + R, cut(cy + ring), kGreen, pen(eGrabHorizontal));
  frameOval(cut(cx - ring), cy - R, cut(cx + ring), cy + R, kRed, pen(eGrabVertical));
  device.DrawToDevice(&device);
  return false;
}
