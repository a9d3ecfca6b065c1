#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
  // So is a grid whose line numbers doubles no longer count one by one.
  PolyShape2 far;
  addLoops(far, {{{1e17, 0}, {1e17 + 64, 0}, {1e17, 64}}});
  EXPECT_EQ(far.tile(Vector2(1, 1), Vector2(0, 0), 0), -1);
}

// Tiling finds the edges that cross each grid line without walking every
// link: it must build exactly what cutting (or cracking) along every grid
// line in turn builds, links, points and seconds alike.
TEST(PolyShape2Cut, TileMatchesCuttingLineByLine) {
  Loop wavy;  // many short edges, most crossing no line, some on the lines
  for (int k = 0; k < 360; ++k) {
    const double r = 7 + 2.5 * std::sin(k * 0.31) + (k % 9 == 0 ? 1.5 : 0);
    wavy.push_back(
        {std::round(r * std::cos(k * M_PI / 180) * 4) / 4, std::round(r * std::sin(k * M_PI / 180) * 4) / 4});
  }
  const Loops shapes[] = {
      {wavy, {{-2, -2}, {-2, 3}, {3, 3}, {3, -2}}},                                // a hole, corners on lines
      {{{0, 0}, {30, 1}, {1, 2}, {30, 3}, {0, 4}}, {{4, -5}, {5, -5}, {4.5, 9}}},  // long edges, a crossing loop
  };
  const Vector2 step(1.5, 2.5), origin(0.25, 0);
  for (const Loops& loops : shapes)
    for (int crackOnly = 0; crackOnly < 2; ++crackOnly) {
      PolyShape2 tiled, byLines;
      addLoops(tiled, loops);
      for (int l = 0; l < tiled.prec.count; ++l) tiled.seconds.add(Vector2(l, -l));
      byLines = tiled;
      ASSERT_EQ(tiled.tile(step, origin, crackOnly), 0);
      for (int axis = 0; axis < 2; ++axis)
        for (int i = -9; i <= 20; ++i) {  // every line of the box, and some beyond it
          const double at = i * (axis == 0 ? step.x : step.y) + (axis == 0 ? origin.x : origin.y);
          const Line2 line = axis == 0 ? Line2(Vector2(at, 0), Vector2(at, 1)) : Line2(Vector2(0, at), Vector2(1, at));
          if (crackOnly)
            byLines.crack(line);
          else
            ASSERT_EQ(byLines.cut(line), 0);
        }
      ASSERT_EQ(tiled.prec.count, byLines.prec.count);
      ASSERT_EQ(tiled.points.count, byLines.points.count);
      for (int l = 0; l < tiled.prec.count; ++l) {
        EXPECT_EQ(tiled.prec[l].vertexID, byLines.prec[l].vertexID) << l;
        EXPECT_EQ(tiled.prec[l].next, byLines.prec[l].next) << l;
      }
      for (int v = 0; v < tiled.points.count; ++v) {
        EXPECT_EQ(tiled.points[v], byLines.points[v]) << v;
        EXPECT_EQ(tiled.seconds[v], byLines.seconds[v]) << v;
      }
      EXPECT_TRUE(allLinksOnClosedLoops(tiled));
    }
}

TEST(PolyShape2Cut, UnbalancedCutReportsFailure) {
  PolyShape2 shape;
  addLoops(shape, {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}});
  shape.prec[2].next = -1;  // an open chain: one crossing leaves, none enters
  shape.prec[3].vertexID = -1;
  EXPECT_EQ(shape.cut(Line2(Vector2(1, 0), Vector2(1, 1))), -1);
}
