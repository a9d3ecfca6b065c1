/*
 * Checks the arithmetic of rectangles and points: resizing against a pinned edge, centring,
 * moving, hit testing and conversion to the platform's 16-bit types. Right and bottom are
 * coordinates, so a width is right minus left. The two conversions treat values out of range
 * differently: a rectangle's edges clamp, while a point's coordinates wrap.
 */
#include <gtest/gtest.h>

#include "platform/quickdraw/QDTypes.h"
#include "ui/toolkit/qrPoint.h"
#include "ui/toolkit/qrRect.h"

namespace {

struct PinCase {
  long left, right, width;
  qrRect::eWidthPin pin;
  long wantLeft, wantRight;
};

// Centred pins keep the middle: 0..10 has it at 5, and a width of 5 starts 5 / 2 = 2 before it, at
// 3.
TEST(qrRect, SetWidthPins) {
  const PinCase cases[] = {
      {0, 10, 5, qrRect::eWidthPinCenter, 3, 8},  // odd width: the spare pixel on the right
      {0, 10, 4, qrRect::eWidthPinCenter, 3, 7},
      {0, 10, 4, qrRect::eWidthPinLeft, 0, 4},
      {0, 10, 4, qrRect::eWidthPinRight, 6, 10},
      {-3, 0, 1, qrRect::eWidthPinCenter, -2, -1},
      {0, 10, 4, static_cast<qrRect::eWidthPin>(7), 0, 10},  // unknown pin: unchanged
  };
  for (const PinCase& c : cases) {
    qrRect r(c.left, 0, c.right, 20);
    r.SetWidth(c.width, c.pin);
    EXPECT_EQ(r.Left(), c.wantLeft) << c.left << ".." << c.right << " w" << c.width << " pin" << c.pin;
    EXPECT_EQ(r.Right(), c.wantRight) << c.left << ".." << c.right << " w" << c.width << " pin" << c.pin;
    // Heights follow the same rules on the other axis.
    qrRect v(0, c.left, 20, c.right);
    // The cast relies on both pin enumerations using the same values for matching pins.
    v.SetHeight(c.width, static_cast<qrRect::eHeightPin>(c.pin));
    EXPECT_EQ(v.Top(), c.wantLeft);
    EXPECT_EQ(v.Bottom(), c.wantRight);
  }
}

TEST(qrRect, CentresTruncateTowardZero) {
  // -2 is -3 plus half the width, 3 / 2 cut to 1. Halving the sum of the edges would give -1
  // instead.
  EXPECT_EQ(qrRect(-3, 0, 0, 0).Center(), -2);
  EXPECT_EQ(qrRect(0, -3, 0, 0).Middle(), -2);
  qrRect r(0, 0, 11, 7);
  r.SetCenter(100, 50);
  // Half sizes are cut here too: 100 - 11 / 2 = 95 and 50 - 7 / 2 = 47.
  EXPECT_EQ(r.Left(), 95);
  EXPECT_EQ(r.Top(), 47);
  EXPECT_EQ(r.Width(), 11);
  EXPECT_EQ(r.Height(), 7);
}

TEST(qrRect, MovesKeepTheSize) {
  qrRect r;
  r.SetLTWH(5, 6, 20, 30);
  EXPECT_EQ(r.Right(), 25);
  EXPECT_EQ(r.Bottom(), 36);
  r.Normal();
  EXPECT_EQ(r.Left(), 0);
  EXPECT_EQ(r.Top(), 0);
  EXPECT_EQ(r.Right(), 20);
  r.MoveTo(-4, 9);
  EXPECT_EQ(r.Left(), -4);
  EXPECT_EQ(r.Bottom(), 39);
  // Takes 2 off each side and 3 off top and bottom: -4..16 becomes -2..14.
  r.Inset(2, 3);
  EXPECT_EQ(r.Width(), 16);
  EXPECT_EQ(r.Height(), 24);
  // With the right edge held, the extra 3 goes to the left: -2 becomes -5.
  r.IncreaseWidth(3, qrRect::eWidthPinRight);
  EXPECT_EQ(r.Left(), -5);
}

TEST(qrRect, PtInRectCountsEveryEdge) {
  qrRect r(0, 0, 10, 10);
  // The right and bottom edges count as inside, so a rectangle 10 wide accepts 11 columns of
  // points.
  EXPECT_TRUE(r.PtInRect(qrPoint(10, 10)));
  EXPECT_TRUE(r.PtInRect(qrPoint(0, 0)));
  EXPECT_FALSE(r.PtInRect(qrPoint(11, 5)));
  EXPECT_FALSE(r.PtInRect(qrPoint(5, -1)));
}

TEST(qrRect, PlatformRectClamps) {
  Rect p;
  qrRect(-40000, 5, 40000, -70000).GetPlatformRect(&p);
  // Clamping matters for the order of edges: cut to 16 bits, -40000 would turn into 25536.
  EXPECT_EQ(p.left, -32768);
  EXPECT_EQ(p.right, 32767);
  EXPECT_EQ(p.top, 5);
  EXPECT_EQ(p.bottom, -32768);
}

// A rectangle whose edges are read through overridden accessors: the derived
// operations must follow them.
class ShiftedRect : public qrRect {
 public:
  using qrRect::qrRect;
  using qrRect::operator=;
  long Left() const override { return left + 100; }
};

TEST(qrRect, DerivedOperationsUseTheVirtualAccessors) {
  ShiftedRect r(0, 0, 110, 10);
  // Width is 110 - 100 through the accessor; read straight from the field it would be 110, and the
  // centre 55.
  EXPECT_EQ(r.Width(), 10);
  EXPECT_EQ(r.Center(), 105);
}

TEST(qrPoint, PlatformPointCutsTo16Bits) {
  qrPoint p;
  EXPECT_EQ(p.X(), 0);
  p.SetPoint(70000, -3);
  Point q;
  p.GetPlatformPoint(&q);
  EXPECT_EQ(q.h, 70000 - 65536);
  EXPECT_EQ(q.v, -3);
  // A null target is accepted and ignored.
  p.GetPlatformPoint(nullptr);
  qrPoint back;
  back.SetPlatformPoint(&q);
  // The way back cannot restore 70000; only the low 16 bits, 4464, went through the platform
  // point.
  EXPECT_EQ(back.x(), 4464);
  EXPECT_EQ(back.y(), -3);
  back.OffsetPoint(1, 1);
  EXPECT_EQ(back.Y(), -2);
}

}  // namespace
