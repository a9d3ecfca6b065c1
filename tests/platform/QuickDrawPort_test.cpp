/*
 * Checks the port state that drawing depends on: clip, origin, place on the screen, and offscreen
 * worlds made current in place of the canvas. Each drawing test sets this state with QuickDraw
 * calls, draws, and reads pixels back; others compare converted points or error codes. The canvas
 * starts out white, which is what untouched pixels are compared with.
 */
#include <gtest/gtest.h>

#include "QuickDrawCanvas.h"

TEST(QuickDrawPort, ClipLimitsEveryDrawing) {
  QuickDrawCanvas canvas(8, 4);
  RgnHandle clip = NewRgn(), part = NewRgn();
  SetRectRgn(clip, 0, 0, 2, 4);
  SetRectRgn(part, 4, 1, 8, 3);
  UnionRgn(clip, part, clip);
  SetClip(clip);
  // The rectangle reaches far past the canvas on all sides, so the picture below shows the shape
  // of the clip alone.
  const Rect all = MakeRect(-50, -50, 50, 50);
  PaintRect(&all);
  EXPECT_EQ(joinRows(canvas.art()), joinRows({"##......", "##..####", "##..####", "##......"}));
  RgnHandle got = NewRgn();
  GetClip(got);
  EXPECT_TRUE(EqualRgn(got, clip));
  DisposeRgn(clip);
  DisposeRgn(part);
  DisposeRgn(got);
}

// SetOrigin moves the coordinates and the visible region with them, but not
// the clip, which stays where it was in local coordinates.
TEST(QuickDrawPort, OriginMovesCoordinatesNotTheClip) {
  QuickDrawCanvas canvas(8, 2);
  const Rect clip = MakeRect(0, 0, 4, 2);
  ClipRect(&clip);
  SetOrigin(2, 0);
  Rect bounds;
  GetPortBounds(canvas.port(), &bounds);
  EXPECT_EQ(bounds.left, 2);
  EXPECT_EQ(bounds.right, 10);
  const Rect r = MakeRect(0, 0, 10, 1);
  PaintRect(&r);
  // Local 2..3 is buffer 0..1: the clip (local 0..3) leaves two pixels.
  EXPECT_EQ(canvas.row(0), "##......");
  RgnHandle vis = NewRgn();
  GetPortVisibleRegion(canvas.port(), vis);
  Rect v;
  GetRegionBounds(vis, &v);
  EXPECT_EQ(v.left, 2);
  DisposeRgn(vis);
}

TEST(QuickDrawPort, GlobalAndLocalFollowTheOriginAndScreenPlace) {
  QuickDrawCanvas canvas(10, 10);
  // Point lists v before h, so the port lies 100 down and 50 across.
  canvas.port()->screenOffset = Point{100, 50};  // as a window at 50, 100
  SetOrigin(-5, 3);
  Point p{103, 55};
  GlobalToLocal(&p);
  // Global to local takes off the screen offset and adds the origin: h is 55 - 50 - 5 = 0 and v is
  // 103 - 100 + 3 = 6.
  EXPECT_EQ(p.h, 0);
  EXPECT_EQ(p.v, 6);
  LocalToGlobal(&p);
  EXPECT_EQ(p.h, 55);
  EXPECT_EQ(p.v, 103);
}

TEST(QuickDrawPort, SinglePixelsRespectBufferAndClip) {
  QuickDrawCanvas canvas(4, 4);
  const RGBColor green{0, 0xFFFF, 0};
  SetCPixel(1, 1, &green);
  SetCPixel(-1, 9, &green);
  const Rect clip = MakeRect(2, 2, 4, 4);
  ClipRect(&clip);
  // Inside the buffer but outside the new clip, so the pixel must stay white.
  SetCPixel(0, 0, &green);
  RGBColor c;
  // Reading is not limited by the clip: (1, 1) now lies outside it and still gives the green set
  // earlier.
  GetCPixel(1, 1, &c);
  EXPECT_EQ(c.green, 0xFFFF);
  EXPECT_EQ(c.red, 0);
  GetCPixel(0, 0, &c);
  EXPECT_EQ(c.red, 0xFFFF);
  EXPECT_EQ(canvas.countNot(0xFFFFFF), 1);
}

TEST(QuickDrawGWorld, RefusesBadRequests) {
  GWorldPtr world = nullptr;
  // The first rectangle has left equal to right and so no width; the last would need about 4 GB at
  // four bytes a pixel, which is reported as lack of memory and not as a bad parameter.
  const Rect empty = MakeRect(5, 5, 5, 10), ok = MakeRect(0, 0, 4, 4), huge = MakeRect(0, 0, 32767, 32767);
  EXPECT_EQ(NewGWorld(&world, 32, &empty, nullptr, nullptr, 0), paramErr);
  EXPECT_EQ(world, nullptr);
  EXPECT_EQ(NewGWorld(&world, 12, &ok, nullptr, nullptr, 0), paramErr);
  EXPECT_EQ(NewGWorld(&world, 32, &huge, nullptr, nullptr, 0), memFullErr);
  EXPECT_EQ(NewGWorld(nullptr, 32, &ok, nullptr, nullptr, 0), paramErr);
}

TEST(QuickDrawGWorld, PortRectIsTheBoundsAndPixelsAreAddressable) {
  GWorldPtr world = nullptr;
  const Rect bounds = MakeRect(-3, 7, 5, 12);
  // Depth 0 is accepted and gives 32 bits, as checked below.
  ASSERT_EQ(NewGWorld(&world, 0, &bounds, nullptr, nullptr, 0), noErr);
  Rect r;
  GetPortBounds(world, &r);
  EXPECT_TRUE(EqualRect(&r, &bounds));
  PixMapHandle pm = GetGWorldPixMap(world);
  ASSERT_TRUE(LockPixels(pm));
  EXPECT_EQ(GetPixDepth(pm), 32);
  // The bounds are 5 - (-3) = 8 pixels wide at four bytes each; a row may be longer, so addresses
  // have to be stepped by the row bytes.
  EXPECT_GE(GetPixRowBytes(pm), 4 * 8);
  CGrafPtr saved;
  GDHandle savedDevice;
  GetGWorld(&saved, &savedDevice);
  SetGWorld(world, nullptr);
  const RGBColor blue{0, 0, 0xFFFF};
  SetCPixel(-2, 8, &blue);  // local (-2, 8) is buffer (1, 1)
  const auto* px = reinterpret_cast<const uint8_t*>(GetPixBaseAddr(pm)) + GetPixRowBytes(pm) + 4;
  EXPECT_EQ(px[1], 0);
  EXPECT_EQ(px[3], 0xFF);
  UnlockPixels(pm);
  // Disposing the current world leaves no port current.
  DisposeGWorld(world);
  GrafPtr now;
  GetPort(&now);
  EXPECT_EQ(now, nullptr);
  // Disposal does not bring back the earlier port, so the saved one is set again by hand.
  SetGWorld(saved, savedDevice);
}
