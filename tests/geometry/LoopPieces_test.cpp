// The union where three or more loop passes meet at one point: loops
// crossing there, a loop crossing itself where another loop passes, edges
// along each other. Every region around such a point is kept or dropped by
// its winding, and the kept outlines that touch there stay apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "OutlineTestSupport.h"
#include "geometry/PolyShape2.h"

using namespace outline_test;

namespace {

Loop reversed(Loop l) {
  std::reverse(l.begin(), l.end());
  return l;
}

Loop box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

}  // namespace

TEST(LoopPieces, LoopsMeetingThreeOrMoreAtAPoint) {
  // Through the origin: a bar's bottom side, a bar's left side and a
  // triangle's long side, each crossing the other two there.
  const Loop across = box(-2, 0, 2, 1), up = box(0, -2, 1, 2);
  const Loop triangle = {{-1, -1}, {0.5, -1}, {0.5, 0.5}};
  // A loop crossing itself at the origin (a figure eight: its right lobe
  // runs clockwise), and a bar whose left side passes through the crossing.
  const Loop eight = {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}};
  const Loop bar = box(0, -0.5, 2, 0.5);
  // Two crossing boxes, and triangles with a corner on the first box's
  // pieces between the crossings, outside both boxes (kept) and inside
  // (dropped): each takes its winding from the piece it touches.
  const Loops touching = {box(0, 0, 4, 2),
                          box(1, -1, 3, 3),
                          {{0.5, 2}, {0.8, 2.5}, {0.2, 2.5}},
                          {{3.5, 0}, {3.2, -0.5}, {3.8, -0.5}},
                          {{0, 1}, {0.5, 0.7}, {0.5, 1.3}},
                          {{2, 2}, {2.3, 2.5}, {1.7, 2.5}}};
  // A box, and triangles with a corner where its left side passes the
  // origin: one outside it, one inside (filled over, or a hole).
  const Loop side = box(0, -2, 4, 2), outside = {{0, 0}, {-1, 0.5}, {-1, -0.5}};
  const Loop inside = {{0, 0}, {1, -0.5}, {1, 0.5}};
  const ExactUnionCase cases[] = {
      {"three loops crossing at one point", {across, up, triangle}, 7.5, 1},
      // Filled: the bars' ends, the triangle left of the hole and
      // the wedge where all three overlap; the last three touch at the
      // origin only.
      {"three loops crossing at one point, one a hole", {across, reversed(up), triangle}, 3.625, 4},
      // Filled: the left lobe, and the bar but where the clockwise lobe
      // overlaps it: two wedges touching the origin and its right end.
      {"a loop crossing itself where another passes", {eight, bar}, 2.25, 4},
      {"a loop crossing itself where a hole passes", {eight, reversed(bar)}, 1, 1},
      {"loops touching crossing loops", touching, 12.3, 3},
      {"three loops touching at a point", {side, inside, outside}, 16.5, 2},
      {"three loops touching at a point, one a hole", {side, reversed(inside), outside}, 16, 3},
      {"three squares at a point, sides along each other",
       {box(0, 0, 2, 2), box(-2, 0, 0, 2), reversed(box(-1, -1, 1, 0))},
       8,
       1},
      {"three squares at a point, sides along each other, all filled",
       {box(0, 0, 2, 2), box(-2, 0, 0, 2), box(-1, -1, 1, 0)},
       10,
       1},
  };
  for (const ExactUnionCase& c : cases) EXPECT_EQ(exactUnionFault(c), "") << c.what;
}
