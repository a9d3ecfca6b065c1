#include <gtest/gtest.h>

#include <algorithm>

#include "OutlineTestSupport.h"
#include "geometry/PolyShape2.h"

using namespace outline_test;

namespace {

// Loops as sorted point lists starting at their smallest point, for comparison.
std::vector<Loop> canonical(const Loops& loops) {
  std::vector<Loop> out;
  for (Loop l : loops) {
    auto smallest = std::min_element(
        l.begin(), l.end(), [](const Vector2& a, const Vector2& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    std::rotate(l.begin(), smallest, l.end());
    out.push_back(l);
  }
  std::sort(out.begin(), out.end(),
            [](const Loop& a, const Loop& b) { return a[0].x != b[0].x ? a[0].x < b[0].x : a[0].y < b[0].y; });
  return out;
}

Loops cutSquare(const Line2& line, int* result) {
  PolyShape2 shape;
  addLoops(shape, {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}});
  *result = shape.cut(line);
  shape.weld(0.001, 0);
  return loopsOf(shape);
}

}  // namespace

TEST(PolyShape2Cut, CutSplitsLoopsAlongTheLine) {
  int result;
  EXPECT_EQ(canonical(cutSquare(Line2(Vector2(1, 0), Vector2(1, 1)), &result)),
            (std::vector<Loop>{{{0, 0}, {1, 0}, {1, 2}, {0, 2}}, {{1, 0}, {2, 0}, {2, 2}, {1, 2}}}));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(canonical(cutSquare(Line2(Vector2(0, 0), Vector2(1, 1)), &result)),
            (std::vector<Loop>{{{0, 0}, {2, 0}, {2, 2}}, {{0, 0}, {2, 2}, {0, 2}}}));
  EXPECT_EQ(canonical(cutSquare(Line2(Vector2(5, 0), Vector2(5, 1)), &result)).size(), 1u);
}

TEST(PolyShape2Cut, CrackInsertsOnlyInnerCrossings) {
  PolyShape2 shape;
  addLoops(shape, {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}});
  shape.crack(Line2(Vector2(0.001, 0), Vector2(0.001, 1)));  // t = 0.0005 on the bottom and top edges
  EXPECT_EQ(shape.prec.count, 4);
  shape.crack(Line2(Vector2(1, 0), Vector2(1, 1)));
  EXPECT_EQ(shape.prec.count, 6);
  EXPECT_TRUE(allLinksOnClosedLoops(shape));
  EXPECT_EQ(loopsOf(shape)[0].size(), 6u);
}

TEST(PolyShape2Cut, TileCutsEveryCell) {
  PolyShape2 shape;
  addLoops(shape, {{{-2.5, -2.5}, {2.5, -2.5}, {2.5, 2.5}, {-2.5, 2.5}}});
  PolyShape2 none = shape;
  EXPECT_EQ(none.tile(Vector2(0, 0), Vector2(0, 0), 0), 0);
  EXPECT_EQ(none.prec.count, 4);
  EXPECT_EQ(shape.tile(Vector2(1, 1), Vector2(0, 0), 0), 0);
  shape.weld(0.001, 0);
  const Loops cells = loopsOf(shape);
  EXPECT_EQ(cells.size(), 36u);  // lines at -2 ... 2 on both axes
  double area = 0;
  for (const Loop& c : cells) {
    EXPECT_GT(signedArea(c), 0);
    area += signedArea(c);
  }
  EXPECT_NEAR(area, 25, 1e-12);
  // A step that would lay billions of lines is refused.
  PolyShape2 big;
  addLoops(big, {{{0, 0}, {1e9, 0}, {1e9, 1e9}}});
  EXPECT_EQ(big.tile(Vector2(0.001, 0.001), Vector2(0, 0), 1), -1);
}

TEST(PolyShape2Cut, UnbalancedCutReportsFailure) {
  PolyShape2 shape;
  addLoops(shape, {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}});
  shape.prec[2].next = -1;  // an open chain: one crossing leaves, none enters
  shape.prec[3].vertexID = -1;
  EXPECT_EQ(shape.cut(Line2(Vector2(1, 0), Vector2(1, 1))), -1);
}
