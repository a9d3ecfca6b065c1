/*
 * Checks the pen by drawing on small canvases and comparing the result as text or single pixels.
 * The table test pairs a drawing function with the picture it must leave, and the other tests
 * cover saved pen state, patterned frames and drawing with no port. Drawing calls name no port and
 * go to the current one, so a canvas has to exist before any of them runs.
 */
#include <gtest/gtest.h>

#include <functional>

#include "QuickDrawCanvas.h"

namespace {

struct PenCase {
  const char* name;
  // Called once the canvas is current; it may change the pen, pattern or origin freely, since the
  // port is discarded afterwards.
  std::function<void()> draw;
  std::vector<std::string> expected;  // a 12 x 6 canvas
};

Pattern gray() {
  Pattern p;
  GetIndPattern(&p, sysPatListID, kSysPatGray);
  return p;
}

}  // namespace

// The pen hangs below and to the right of its location; lines include both
// end points; frames lie inside their rectangle.
TEST(QuickDrawPen, PenModelCases) {
  // The case functions capture these rectangles by reference, so they must outlive the loop that
  // runs the cases.
  const Rect r0 = MakeRect(0, 0, 10, 6);
  const Rect r1 = MakeRect(1, 0, 11, 6);
  const std::vector<PenCase> cases = {
      {"frame touches 0 to 9, never 10",
       [&] { FrameRect(&r0); },
       {"##########..", "#........#..", "#........#..", "#........#..", "#........#..", "##########.."}},
      {"a line includes both ends",
       [] {
         MoveTo(2, 2);
         LineTo(6, 2);
       },
       {"............", "............", "..#####.....", "............", "............", "............"}},
      {"a point is one pen rectangle",
       [] {
         // A line of no length still stamps the pen once: columns 1 and 2, rows 1 to 3.
         PenSize(2, 3);
         MoveTo(1, 1);
         LineTo(1, 1);
       },
       {"............", ".##.........", ".##.........", ".##.........", "............", "............"}},
      {"a wide pen frames inside",
       [&] {
         // The pen is 3 across and 2 down, so the sides take columns 1 to 3 and 8 to 10, and the
         // top and bottom take two rows each.
         PenSize(3, 2);
         FrameRect(&r1);
       },
       {".##########.", ".##########.", ".###....###.", ".###....###.", ".##########.", ".##########."}},
      {"a diagonal steps one pixel at a time",
       [] {
         MoveTo(0, 0);
         LineTo(5, 5);
       },
       {"#...........", ".#..........", "..#.........", "...#........", "....#.......", ".....#......"}},
      {"a wide pen sweeps below and right of the line",
       [] {
         // The 2 x 2 pen is stamped at (0, 0), (1, 1), (2, 2) and (3, 3); neighbouring stamps
         // overlap, so the middle rows are three pixels wide.
         PenSize(2, 2);
         MoveTo(0, 0);
         LineTo(3, 3);
       },
       {"##..........", "###.........", ".###........", "..###.......", "...##.......", "............"}},
      {"Line and Move are relative",
       [] {
         MoveTo(1, 1);
         Line(3, 0);
         // Line left the pen at (4, 1), so this moves it to (4, 3) and the next line runs back to
         // column 1.
         Move(0, 2);
         Line(-3, 0);
       },
       {"............", ".####.......", "............", ".####.......", "............", "............"}},
      {"a hidden pen draws nothing but moves",
       [] {
         MoveTo(0, 0);
         HidePen();
         LineTo(5, 0);
         ShowPen();
         // Starts at (5, 0), where the hidden line left the pen; had it not moved, this would be a
         // diagonal from the corner.
         LineTo(5, 2);
       },
       {".....#......", ".....#......", ".....#......", "............", "............", "............"}},
      {"the pattern is fixed to the pixels, not to the origin",
       [] {
         const Pattern g = gray();
         PenPat(&g);
         const Rect a = MakeRect(0, 0, 4, 2);
         PaintRect(&a);
         // Column 0 of the port's coordinates now falls on pixel column 6, so the same rectangle
         // paints pixels 6 to 9.
         SetOrigin(-6, 0);
         PaintRect(&a);
       },
       {"#.#...#.#...", ".#.#...#.#..", "............", "............", "............", "............"}},
      {"drawing in XOR twice leaves nothing",
       [&] {
         PenMode(patXor);
         FrameRect(&r0);
         FrameRect(&r0);
       },
       {"............", "............", "............", "............", "............", "............"}},
      {"bic mode clears where the pattern is set",
       [] {
         const Rect all = MakeRect(0, 0, 12, 1);
         // Lays down solid black before the pattern and mode change, so that the second paint has
         // something to clear.
         PaintRect(&all);
         const Pattern g = gray();
         PenPat(&g);
         PenMode(patBic);
         PaintRect(&all);
       },
       {".#.#.#.#.#.#", "............", "............", "............", "............", "............"}},
  };
  for (const PenCase& c : cases) {
    // A fresh port for each case keeps one case's pen, pattern and origin from reaching the next.
    QuickDrawCanvas canvas(12, 6);
    c.draw();
    EXPECT_EQ(joinRows(canvas.art()), joinRows(c.expected)) << c.name;
  }
}

TEST(QuickDrawPen, PenStateRoundTripsAndPenNormalResets) {
  QuickDrawCanvas canvas(4, 4);
  PenState before;
  GetPenState(&before);
  PenSize(3, 4);
  PenMode(patXor);
  const Pattern g = gray();
  PenPat(&g);
  MoveTo(2, 3);
  PenState changed;
  GetPenState(&changed);
  EXPECT_EQ(changed.pnSize.h, 3);
  EXPECT_EQ(changed.pnSize.v, 4);
  Point size, location;
  GetPortPenSize(canvas.port(), &size);
  GetPortPenLocation(canvas.port(), &location);
  EXPECT_EQ(size.h, 3);
  EXPECT_EQ(location.v, 3);
  EXPECT_EQ(GetPortPenMode(canvas.port()), patXor);
  // The state was taken before any change, so restoring it must bring back the 1 pixel pen and
  // patCopy.
  SetPenState(&before);
  PenState after;
  GetPenState(&after);
  EXPECT_EQ(after.pnSize.h, 1);
  EXPECT_EQ(after.pnMode, patCopy);
  // Sets the size away from 1 again so that PenNormal has something to reset.
  PenSize(5, 5);
  PenNormal();
  GetPenState(&after);
  EXPECT_EQ(after.pnSize.h, 1);
  EXPECT_EQ(after.pnPat.pat[0], 0xFF);
}

// The marquee's diagonal stripes: bit 7 - (x mod 8) of row (y mod 8).
TEST(QuickDrawPen, MarqueePatternFramesInStripes) {
  QuickDrawCanvas canvas(8, 8);
  const Pattern marquee{{0x1F, 0x3E, 0x7C, 0xF8, 0xF1, 0xE3, 0xC7, 0x8F}};
  PenPat(&marquee);
  const RGBColor red{0xFFFF, 0, 0};
  RGBForeColor(&red);
  const Rect r = MakeRect(0, 0, 8, 8);
  FrameRect(&r);
  // For row 0, 0x1F >> (7 - x) is odd from x = 3 on: columns 0 to 2 stay white and 3 to 7 are red.
  // Clear pattern bits paint the white background colour.
  for (int x = 0; x < 8; ++x) EXPECT_EQ(canvas.rgb(x, 0), ((0x1F >> (7 - x)) & 1) ? 0xFF0000u : 0xFFFFFFu) << x;
  for (int y = 0; y < 8; ++y) EXPECT_EQ(canvas.rgb(0, y), ((marquee.pat[y] >> 7) & 1) ? 0xFF0000u : 0xFFFFFFu) << y;
  // The pattern bit here is set, so white shows that the frame left its interior alone.
  EXPECT_EQ(canvas.rgb(3, 3), 0xFFFFFFu);
}

// With no current port the drawing calls change nothing: the canvas that was
// current before stays white, and no port becomes current.
TEST(QuickDrawPen, DrawingWithoutAPortDoesNothing) {
  QuickDrawCanvas canvas(8, 8);
  {
    // Lives only for this block, so the canvas is inspected after the saver has gone.
    const PortSaver none(nullptr);
    MoveTo(1, 1);
    LineTo(5, 5);
    const Rect r = MakeRect(0, 0, 5, 5);
    PaintRect(&r);
    DrawText("x", 0, 1);
    // Starts as a real port, so a null afterwards must have been written by GetPort.
    GrafPtr current = canvas.port();
    GetPort(&current);
    EXPECT_EQ(current, nullptr);
  }
  EXPECT_EQ(canvas.countNot(0xFFFFFF), 0) << joinRows(canvas.art());
}
