/*
 * Checks which pixels the shape calls paint, on canvases small enough to compare whole. The shape
 * helper runs a drawing callback on a canvas of its own and returns the rows as text, indexed by y
 * and then x, with # for a painted pixel. Many tests draw the same figure in two ways and require
 * equal rows; those about colour or very large shapes read the canvas directly.
 */
#include <gtest/gtest.h>

#include "QuickDrawCanvas.h"

namespace {

bool black(const QuickDrawCanvas& c, int x, int y) { return c.rgb(x, y) == 0; }

// The painted pixels of a shape drawn alone on a fresh canvas.
std::vector<std::string> shape(int w, int h, const std::function<void()>& draw) {
  // The canvas has to exist before draw runs, since the callback's calls go to the current port.
  QuickDrawCanvas canvas(w, h);
  draw();
  return canvas.art();
}

}  // namespace

TEST(QuickDrawShapes, OvalsAreSymmetricAndFillTheirRectangle) {
  // Even, odd and shifted rectangles, and some a single pixel wide or high, where an oval could
  // easily vanish or lose its symmetry.
  for (const Rect r : {MakeRect(0, 0, 10, 10), MakeRect(0, 0, 7, 5), MakeRect(1, 2, 14, 9), MakeRect(0, 0, 2, 2),
                       MakeRect(0, 0, 1, 6), MakeRect(3, 3, 16, 4)}) {
    QuickDrawCanvas canvas(18, 12);
    PaintOval(&r);
    const std::string where = std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
                              "," + std::to_string(r.bottom);
    bool touchesLeft = false, touchesRight = false, touchesTop = false, touchesBottom = false;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 18; ++x) {
        const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        if (!inside) {
          ASSERT_FALSE(black(canvas, x, y)) << where << " spills at " << x << "," << y;
          continue;
        }
        // The last column is right - 1, so the mirror of x is left + right - 1 - x: between 1 and
        // 14, column 1 pairs with 13.
        const int mx = r.left + r.right - 1 - x, my = r.top + r.bottom - 1 - y;
        ASSERT_EQ(black(canvas, x, y), black(canvas, mx, y)) << where << " at " << x << "," << y;
        ASSERT_EQ(black(canvas, x, y), black(canvas, x, my)) << where << " at " << x << "," << y;
        if (black(canvas, x, y)) {
          touchesLeft |= x == r.left;
          touchesRight |= x == r.right - 1;
          touchesTop |= y == r.top;
          touchesBottom |= y == r.bottom - 1;
        }
      }
    // Symmetry alone would pass for an oval drawn too small or not at all, so it must also reach
    // all four sides.
    EXPECT_TRUE(touchesLeft && touchesRight && touchesTop && touchesBottom) << where;
  }
  const auto circle = shape(10, 10, [] {
    const Rect r = MakeRect(0, 0, 10, 10);
    PaintOval(&r);
  });
  // The centre of row 0 is 4.5 above the middle of a circle of radius 5. The half width there is
  // the root of 25 - 20.25, about 2.18, which takes in the pixel centres from 3.5 to 6.5, columns
  // 3 to 6.
  EXPECT_EQ(circle[0], "...####...");
  EXPECT_EQ(circle[4], "##########");
}

TEST(QuickDrawShapes, FrameOvalIsTheOvalLessTheInsetOval) {
  const auto framed = shape(12, 12, [] {
    const Rect r = MakeRect(0, 0, 12, 12);
    PenSize(2, 2);
    FrameOval(&r);
  });
  const auto outer = shape(12, 12, [] {
    const Rect r = MakeRect(0, 0, 12, 12);
    PaintOval(&r);
  });
  const auto inner = shape(12, 12, [] {
    // The pen is 2 by 2, so the inner oval is that of the rectangle drawn in by 2 on each side.
    const Rect r = MakeRect(2, 2, 10, 10);
    PaintOval(&r);
  });
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(framed[y][x] == '#', outer[y][x] == '#' && inner[y][x] != '#') << x << "," << y;
}

// Angles run clockwise from twelve o'clock and are taken on the
// rectangle, so 45 degrees passes through the corner of any rectangle.
TEST(QuickDrawShapes, ArcAnglesAreClockwiseFromTwelveOnTheRectangle) {
  const auto quarter = shape(20, 20, [] {
    const Rect r = MakeRect(0, 0, 20, 20);
    PaintArc(&r, 0, 90);
  });
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      if (quarter[y][x] == '#') {
        ASSERT_TRUE(x >= 10 && y < 10) << x << "," << y;
      }
  EXPECT_EQ(quarter[1][12], '#');

  const auto backwards = shape(20, 20, [] {
    const Rect r = MakeRect(0, 0, 20, 20);
    // Going back 90 degrees from three o'clock covers the same quarter and must give the same
    // pixels, its edges included.
    PaintArc(&r, 90, -90);
  });
  EXPECT_EQ(backwards, quarter);

  const auto whole = shape(20, 20, [] {
    const Rect r = MakeRect(0, 0, 20, 20);
    // A full turn must leave no seam at its starting angle.
    PaintArc(&r, 30, 360);
  });
  const auto oval = shape(20, 20, [] {
    const Rect r = MakeRect(0, 0, 20, 20);
    PaintOval(&r);
  });
  EXPECT_EQ(whole, oval);

  const auto wide = shape(40, 20, [] {
    const Rect r = MakeRect(0, 0, 40, 20);
    PaintArc(&r, 0, 45);
  });
  // The centre of (30, 4) lies at 62 degrees from the centre, but at 44 on
  // the 2:1 rectangle; (33, 4) at 51.
  EXPECT_EQ(wide[4][30], '#');
  EXPECT_EQ(wide[4][33], '.');
  const auto south = shape(20, 20, [] {
    const Rect r = MakeRect(0, 0, 20, 20);
    PaintArc(&r, 135, 90);
  });
  // From 135 to 225 degrees is the quarter around six o'clock, which holds neither the right side
  // nor the top.
  EXPECT_EQ(south[18][10], '#');
  EXPECT_EQ(south[10][18], '.');
  EXPECT_EQ(south[1][10], '.');
}

TEST(QuickDrawShapes, RoundRectCornersAndFrame) {
  const auto rr = shape(20, 10, [] {
    const Rect r = MakeRect(0, 0, 20, 10);
    PaintRoundRect(&r, 8, 8);
  });
  EXPECT_EQ(rr[0][0], '.');
  EXPECT_EQ(rr[0][10], '#');
  EXPECT_EQ(rr[5][0], '#');
  EXPECT_EQ(rr[9][19], '.');
  // Each row must read the same backwards, so left and right corners are rounded alike.
  for (int y = 0; y < 10; ++y) EXPECT_EQ(rr[y], std::string(rr[y].rbegin(), rr[y].rend())) << y;
  const auto square = shape(12, 6, [] {
    const Rect r = MakeRect(0, 0, 10, 6);
    FrameRoundRect(&r, 0, 0);
  });
  const auto frame = shape(12, 6, [] {
    const Rect r = MakeRect(0, 0, 10, 6);
    FrameRect(&r);
  });
  // Corners of no size make the round rectangle a plain one.
  EXPECT_EQ(square, frame);
}

TEST(QuickDrawShapes, PolygonsFillLikeRectanglesAndEvenOdd) {
  // Records the points between OpenPoly and ClosePoly, then draws and frees the polygon. Points
  // are given v first, and there must be at least one, as the first is read before the loop.
  auto polygon = [](std::initializer_list<Point> points, bool frame) {
    PolyHandle poly = OpenPoly();
    auto it = points.begin();
    MoveTo(it->h, it->v);
    for (++it; it != points.end(); ++it) LineTo(it->h, it->v);
    ClosePoly();
    frame ? FramePoly(poly) : PaintPoly(poly);
    KillPoly(poly);
  };
  // The first corner is not repeated at the end: painting closes the outline by itself. As v, h
  // pairs the corners match the rectangle from (2, 1) to (10, 6) below.
  const auto viaPoly = shape(12, 8, [&] { polygon({{1, 2}, {1, 10}, {6, 10}, {6, 2}}, false); });
  const auto viaRect = shape(12, 8, [] {
    const Rect r = MakeRect(2, 1, 10, 6);
    PaintRect(&r);
  });
  EXPECT_EQ(viaPoly, viaRect);

  // A five-pointed star drawn in one stroke: its centre crosses two edges
  // on either side and stays empty.
  const auto star = shape(21, 21, [&] { polygon({{0, 10}, {20, 16}, {7, 0}, {7, 20}, {20, 4}}, false); });
  EXPECT_EQ(star[10][10], '.');
  EXPECT_EQ(star[10][4], '#');

  // Recording draws nothing; the frame is the open path of the points.
  const auto open = shape(8, 4, [&] { polygon({{1, 1}, {1, 6}, {3, 6}}, true); });
  // The line includes both end points, so columns 1 to 6 are set; no line leads back from the last
  // point to the first.
  EXPECT_EQ(open[1], ".######.");
  EXPECT_EQ(open[2], "......#.");
  EXPECT_EQ(open[3], "......#.");
  EXPECT_EQ(open[0], "........");
}

TEST(QuickDrawShapes, EraseInvertAndFillUseTheirColours) {
  QuickDrawCanvas canvas(6, 2);
  const RGBColor red{0xFFFF, 0, 0}, blue{0, 0, 0xFFFF};
  const Rect r = MakeRect(0, 0, 6, 2);
  RGBForeColor(&red);
  PaintRect(&r);
  const Rect left = MakeRect(0, 0, 2, 2);
  InvertRect(&left);
  // Inverting flips all colour bits: 0xFF0000 becomes 0x00FFFF.
  EXPECT_EQ(canvas.rgb(0, 0), 0x00FFFFu);
  EXPECT_EQ(canvas.rgb(3, 0), 0xFF0000u);
  RGBBackColor(&blue);
  const Rect mid = MakeRect(2, 0, 4, 2);
  // Erasing paints the background colour, now blue, and not a fixed white.
  EraseRect(&mid);
  EXPECT_EQ(canvas.rgb(2, 1), 0x0000FFu);
  Pattern g;
  GetIndPattern(&g, sysPatListID, kSysPatGray);
  const Rect right = MakeRect(4, 0, 6, 2);
  FillRect(&right, &g);
  EXPECT_EQ(canvas.rgb(4, 0), 0xFF0000u);  // pattern bit set: foreground
  EXPECT_EQ(canvas.rgb(5, 0), 0x0000FFu);  // clear: background
  // The pattern is shifted by one pixel on the next row, so the column that was foreground above
  // is background here.
  EXPECT_EQ(canvas.rgb(4, 1), 0x0000FFu);
}

// Shapes far larger than the port are cut to it before their pixels are
// worked out, so they draw what shows and nothing more.
TEST(QuickDrawShapes, HugeShapesDrawOnlyWhatShows) {
  QuickDrawCanvas canvas(16, 16);
  const Rect huge = MakeRect(-32768, -32768, 32767, 32767);
  PaintArc(&huge, 90, 90);  // the lower right quarter: the canvas is just right of the centre
  // The middle of the rectangle is (-32768 + 32767) / 2 = -0.5 both ways, so the whole canvas
  // falls in that quarter.
  EXPECT_EQ(canvas.countNot(0xFFFFFF), 16 * 16);
  canvas.clear();
  PenSize(40, 40);
  MoveTo(-32768, -32768);
  LineTo(32767, 32767);
  // The pen covers 40 pixels right of and below each point of the diagonal, and no canvas pixel is
  // more than 15 off it, so all are painted.
  EXPECT_EQ(canvas.countNot(0xFFFFFF), 16 * 16);
  canvas.clear();
  // The pen is still 40 by 40, but the ring lies along the edge of the huge oval, tens of
  // thousands of pixels away from the canvas.
  FrameOval(&huge);
  EXPECT_EQ(canvas.countNot(0xFFFFFF), 0);
}
