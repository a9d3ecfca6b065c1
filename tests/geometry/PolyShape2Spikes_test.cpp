/*
 * Checks how sharp tips in closed loops are blunted, and how loops pass between PolyShape2 and
 * LoopSet. A tip is written as the same point twice in a row, and the spike tests run either on a
 * whole shape or on one candidate pair at a time. The LoopSet tests cover the corner normals made
 * on export, links that import passes over or refuses, and the thinning of close points.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "OutlineTestSupport.h"
#include "geometry/LoopSet.h"
#include "geometry/PolyShape2.h"

using namespace outline_test;

namespace {

qrArrayClass<Vector2> arrayOf(std::initializer_list<Vector2> pts) {
  qrArrayClass<Vector2> a;
  for (const Vector2& p : pts) a.add(p);
  return a;
}

// Gives back only the first surviving loop, or an empty one when blunting removed it, so callers
// pass a single loop.
Loop busted(const Loop& loop, double angle, double pullBack) {
  PolyShape2 shape;
  addLoops(shape, {loop});
  shape.spikeBuster(angle, pullBack);
  const Loops out = loopsOf(shape);
  return out.empty() ? Loop() : out[0];
}

}  // namespace

TEST(PolyShape2Spikes, BluntsATipWithinTheAngle) {
  // The arms run from (10, 1) along (-10, -1) and (-10, 1), so the tip opens by 2 * atan(0.1),
  // about 11.4 degrees: inside 30, outside 10.
  const Loop tip = {{0, 0}, {10, 1}, {10, 1}, {0, 2}, {-1, 1}};
  const Loop out = busted(tip, 30, 1);
  ASSERT_EQ(out.size(), 7u);
  const double r = std::sqrt(101.0);
  // Each arm is sqrt(101) long, so dividing by r moves the tip exactly pullBack = 1 along it. Both
  // new corners are doubled in turn, making 5 - 2 + 4 = 7 points.
  const Vector2 p1 = Vector2(10, 1) - Vector2(10, 1) / r, p2 = Vector2(10, 1) + Vector2(-10, 1) / r;
  const Loop expected = {{0, 0}, p1, p1, p2, p2, {0, 2}, {-1, 1}};
  for (size_t k = 0; k < 7; ++k) {
    EXPECT_NEAR(out[k].x, expected[k].x, 1e-12);
    EXPECT_NEAR(out[k].y, expected[k].y, 1e-12);
  }
  EXPECT_EQ(busted(tip, 10, 1), tip);  // the tip's opening is wider than 10 degrees
}

TEST(PolyShape2Spikes, IsSpikeTable) {
  struct Case {
    qrArrayClass<Vector2> loop;
    // Index of the first point of the pair; in the right-turn case the pair is 3 and 4, so the
    // following neighbour wraps round to point 0.
    int k;
    double angle;
    int expected;
  } cases[] = {
      {arrayOf({{0, 0}, {10, 1}, {10, 1}}), 1, 90, 0},                     // fewer than 4 points
      {arrayOf({{0, 0}, {-1, 1}, {0, 2}, {10, 1}, {10, 1}}), 3, 90, 0},    // a right turn
      {arrayOf({{0, 0}, {10, 0}, {10, 0}, {0, 0.0}, {-1, -1}}), 1, 0, 1},  // exactly anti-parallel
      {arrayOf({{0, 0}, {10, 1}, {10, 1}, {0, 2}, {-1, 1}}), 1, 0, 0},     // not anti-parallel
      {arrayOf({{0, 0}, {10, 1}, {10.5, 1}, {0, 2}, {-1, 1}}), 1, 30, 0},  // the pair is no tip
      // A neighbour on top of the tip: no direction, no NaN.
      {arrayOf({{10, 1}, {10, 1}, {10, 1}, {0, 2}, {-1, 1}}), 1, 30, 0},
  };
  for (Case& c : cases) {
    qrArrayClass<int> marks;
    marks.expandTo(c.loop.count);
    for (int k = 0; k < marks.count; ++k) marks[k] = 0;
    // Finite starting values keep the check below meaningful whether or not isSpike writes to
    // them.
    Vector2 p1(7, 7), p2(7, 7);
    EXPECT_EQ(isSpike(c.loop, marks, c.k, std::cos(c.angle * 0.01745329278), 1, &p1, &p2), c.expected);
    EXPECT_TRUE(std::isfinite(p1.x) && std::isfinite(p2.y));
  }
}

TEST(PolyShape2Spikes, CrowdedTipsAndSmallLoopsGo) {
  // Points within 0.25 of the tip go before it is blunted.
  const Loop crowded = {{0, 0}, {9.9, 0.99}, {10, 1}, {10, 1}, {9.9, 1.01}, {0, 2}, {-1, 1}};
  // Seven points lose the two neighbours about 0.1 from the tip, and blunting the remaining five
  // adds two again.
  const Loop out = busted(crowded, 30, 1);
  EXPECT_EQ(out.size(), 7u);
  for (const Vector2& p : out) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  // A loop left with two points vanishes.
  PolyShape2 shape;
  addLoops(shape, {{{0, 0}, {0.1, 0.01}, {0.1, 0.01}, {0, 0.02}}});
  shape.spikeBuster(30, 0.01);
  EXPECT_TRUE(loopsOf(shape).empty());
}

TEST(LoopSet, ExportGivesOutwardCornerNormals) {
  LoopSet set;
  set.loops.add(arrayOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  PolyShape2 shape;
  set.DoExport(shape);
  ASSERT_EQ(shape.seconds.count, 4);
  const double h = std::sqrt(0.5);
  EXPECT_NEAR(shape.seconds[0].x, -h, 1e-12);
  EXPECT_NEAR(shape.seconds[0].y, -h, 1e-12);
  EXPECT_NEAR(shape.seconds[2].x, h, 1e-12);
  EXPECT_NEAR(shape.seconds[2].y, h, 1e-12);

  // Import skips links no live link reaches, and stops at a broken loop.
  PolyShape2 gaps;
  addLoops(gaps, {{{0, 0}, {1, 0}, {0, 1}}, {{5, 5}, {6, 5}, {5, 6}}});
  // Links 3 to 5 are the whole second triangle, so only the first is imported. Killing link 1
  // afterwards leaves live link 0 leading to a dead one, which fails.
  gaps.prec[3].vertexID = gaps.prec[4].vertexID = gaps.prec[5].vertexID = -1;
  LoopSet imported(gaps);
  EXPECT_EQ(imported.loops.count, 1);
  gaps.prec[1].vertexID = -1;
  LoopSet broken;
  EXPECT_EQ(broken.DoImport(gaps), -1);
}

TEST(LoopSet, FilterThinsLoops) {
  LoopSet set;
  set.loops.add(arrayOf({{0, 0}, {0.01, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.005}}));
  set.loops.add(arrayOf({{0, 0}, {0.01, 0}, {0.02, 0}}));
  // The first loop loses (0.01, 0) and (0, 0.005), both nearer than 0.1 to (0, 0); the second
  // spans only 0.02 and goes entirely.
  set.filter(0.1, 0);
  ASSERT_EQ(set.loops.count, 1);
  EXPECT_EQ(set.loops[0].count, 4);
}
