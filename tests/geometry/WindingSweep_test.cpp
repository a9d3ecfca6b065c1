#include "geometry/WindingSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "OutlineTestSupport.h"
#include "geometry/PolyShape2.h"

using namespace outline_test;

namespace {

PositiveWinding sweep(const Loops& loops) {
  PolyShape2 shape;
  addLoops(shape, loops);
  return findPositiveWinding(shape.points.data, shape.points.count, shape.prec.data, shape.prec.count);
}

// The union's area, or -1 where it failed.
double unionArea(const Loops& loops) {
  PolyShape2 shape;
  addLoops(shape, loops);
  if (shape.findUnionShape() != 0) return -1;
  return totalArea(loopsOf(shape));
}

// An axis-aligned rectangle, counter-clockwise (filled) or clockwise (a hole).
Loop box(double x0, double y0, double x1, double y1, bool filled) {
  Loop l = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  if (!filled) std::reverse(l.begin(), l.end());
  return l;
}

// An n by n grid of square holes of the given side and pitch from (x, y).
void addHoleGrid(Loops& loops, int n, double x, double y, double side, double pitch) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      loops.push_back(box(x + pitch * i, y + pitch * j, x + pitch * i + side, y + pitch * j + side, false));
}

struct Case {
  std::string caption;
  Loops loops;
};

std::vector<Case> unitingToNothing() {
  std::vector<Case> cases;
  // A thin bar inset past its width: its corners cross over and the loop
  // turns inside out.
  cases.push_back({"bar inset past its width", {{{2, 2}, {8, 2}, {8, -1}, {2, -1}}}});
  // One loop through a point twice, both lobes inside out: four edges meet
  // at the cusp.
  cases.push_back({"two inside-out lobes meeting at a point", {{{0, 0}, {0, 10}, {5, 5}, {10, 10}, {10, 0}, {5, 5}}}});
  // An inside-out loop crossing itself at a corner, its small lobe inside
  // out too (the near misses below have the lobe the right way round).
  cases.push_back({"inside-out loop with a twisted corner",
                   {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {11, -1}, {9, -1}, {9, 1}, {11, 1}}}});
  {
    // Holes grown over the whole face, each overlapping its neighbours, a
    // corner of each on its neighbours' edges (three or four edges through
    // one point).
    Case c{"grid of holes grown over the face, corners on edges", {box(10, 10, 100, 100, true)}};
    addHoleGrid(c.loops, 5, 0, 0, 30, 20);
    cases.push_back(c);
  }
  {
    // Holes whose edges lie along each other's and along the face's.
    Case c{"grid of holes with edges along each other and the face", {box(0, 0, 100, 100, true)}};
    addHoleGrid(c.loops, 3, 0, 0, 50, 25);
    cases.push_back(c);
  }
  {
    // An 8 by 8 grid of holes grown over a square face, as an inset grid of
    // holes leaves it.
    Case c{"8 by 8 grid of grown holes", {box(4, 4, 80, 80, true)}};
    addHoleGrid(c.loops, 8, -1, -1, 14, 11);
    cases.push_back(c);
  }
  // Inside-out loops touching each other within the tolerance, along an
  // edge and at a corner.
  cases.push_back({"inside-out loops touching within the tolerance",
                   {box(0, 0, 10, 10, false), box(10.00005, 0, 20, 10, false), box(20.0001, 10.00002, 30, 20, false)}});
  // A face with a hole over it whose edges lie a hair outside the face's.
  cases.push_back({"hole a hair larger than its face",
                   {box(0, 0, 10, 10, true), box(-1e-12, -1e-12, 10 + 1e-12, 10 + 1e-12, false)}});
  return cases;
}

std::vector<Case> nearMisses() {
  std::vector<Case> cases;
  {
    // A grid of holes over the face but for a sliver of winding 1 between
    // two columns, 0.01 wide (ten times the tolerance, and far narrower
    // than a hole).
    Case c{"sliver between columns of holes", {box(0, 0, 80, 80, true)}};
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j) {
        const double x = 10 * i - 1 + (i >= 4 ? 2.01 : 0), y = 10 * j - 1;
        c.loops.push_back(box(x, y, x + 12, y + 12, false));
      }
    cases.push_back(c);
  }
  {
    // Four holes over a square but for a small triangle where the edges
    // of two of them cross the slanted edge of the third.
    Case c{"region left between crossing holes",
           {box(0, 0, 10, 10, true), box(-1, -1, 5.5, 5.5, false), box(4.5, -1, 11, 5.5, false),
            box(-1, 4.5, 5.5, 11, false)}};
    Loop slanted = {{6.2, 5.0}, {11, 5.0}, {11, 11}, {5.0, 11}, {5.0, 6.2}};
    std::reverse(slanted.begin(), slanted.end());
    c.loops.push_back(slanted);
    cases.push_back(c);
  }
  // A face whose area a hole elsewhere cancels: the loops' total area is 0.
  cases.push_back({"face and a hole of its area elsewhere", {box(0, 0, 10, 10, true), box(20, 20, 30, 30, false)}});
  // An inside-out loop with a lobe of winding 1 at one corner.
  cases.push_back({"inside-out loop with one lobe the right way round",
                   {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {11, -1}, {11, 1}, {9, 1}, {9, -1}}}});
  return cases;
}

}  // namespace

TEST(WindingSweep, LoopsThatUniteToNothing) {
  for (const Case& c : unitingToNothing()) {
    EXPECT_EQ(sweep(c.loops), PositiveWinding::Nowhere) << c.caption;
    EXPECT_EQ(unionArea(c.loops), 0) << c.caption;
  }
}

TEST(WindingSweep, NearMissesAreNotNothing) {
  for (const Case& c : nearMisses()) {
    EXPECT_EQ(sweep(c.loops), PositiveWinding::Somewhere) << c.caption;
    EXPECT_GT(unionArea(c.loops), 0.0001) << c.caption;
  }
}

TEST(WindingSweep, LinksItCannotReadAreUnknown) {
  const Vector2 points[3] = {{0, 0}, {1, 0}, {0, 1}};
  const Vector2 notFinite[3] = {{0, 0}, {std::nan(""), 0}, {0, -1}};
  struct Links {
    std::string caption;
    std::vector<PointRecord> links;
    const Vector2* points;
  };
  const std::vector<Links> cases = {
      {"a link led to twice", {{0, 1}, {1, 2}, {2, 1}}, points},
      {"a link leading off the list", {{0, 1}, {1, 2}, {2, 3}}, points},
      {"a link leading to a deleted one", {{0, 1}, {-1, -1}, {2, 0}}, points},
      {"a point not finite", {{0, 1}, {1, 2}, {2, 0}}, notFinite},
  };
  for (const Links& c : cases)
    EXPECT_EQ(findPositiveWinding(c.points, 3, c.links.data(), 3), PositiveWinding::Unknown) << c.caption;
  // Deleted links alone are no loops at all.
  const std::vector<PointRecord> deleted = {{-1, -1}, {-1, 0}};
  EXPECT_EQ(findPositiveWinding(points, 3, deleted.data(), 2), PositiveWinding::Nowhere);
}

// Random loops on an integer grid (shared points, edges along each other,
// crossings at points), often inside a larger hole: wherever the sweep
// answers Nowhere, the winding is 0 or less at every sample; where samples
// off every edge find a winding above 0, it never answers Nowhere.
TEST(WindingSweep, NeverNothingWhereSamplesFindAWindingAbove0) {
  std::mt19937 rng(20261216);
  int nowhere = 0, somewhere = 0;
  for (int round = 0; round < 300; ++round) {
    Loops loops;
    const int n = 1 + static_cast<int>(rng() % 5);
    for (int k = 0; k < n; ++k) {
      Loop l;
      const int corners = 3 + static_cast<int>(rng() % 6);
      for (int c = 0; c < corners; ++c) l.push_back(Vector2(rng() % 21, rng() % 21));
      loops.push_back(l);
    }
    if (rng() % 2 == 0) loops.push_back(box(-1, -1, 21, 21, false));
    if (rng() % 3 == 0) loops.push_back(box(-2, -2, 22, 22, false));
    int positive = 0;
    for (int i = 0; i < 60; ++i)
      for (int j = 0; j < 60; ++j)
        if (windingAt(loops, Vector2(-1.5 + i * 0.3870967, -1.5 + j * 0.4021739)) > 0) ++positive;
    const PositiveWinding got = sweep(loops);
    EXPECT_NE(got, PositiveWinding::Unknown) << "round " << round;
    if (got == PositiveWinding::Nowhere) {
      ++nowhere;
      EXPECT_EQ(positive, 0) << "round " << round;
      EXPECT_EQ(unionArea(loops), 0) << "round " << round;
    } else if (positive > 0) {
      ++somewhere;
    }
  }
  // Both answers came up often enough to mean something.
  EXPECT_GT(nowhere, 50);
  EXPECT_GT(somewhere, 50);
}
