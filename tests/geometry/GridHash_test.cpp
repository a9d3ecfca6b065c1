/*
 * Checks a grid of cells over points through its box queries: no point inside the box may be
 * missing from the answer, and flat, non-finite or absent input must not upset the cells or the
 * result.
 */
#include "geometry/GridHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

TEST(GridHash, SubsetHoldsEveryPointInTheBox) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-5, 5);
  qrArrayClass<Vector2> pts;
  for (int k = 0; k < 400; ++k) pts.add(Vector2(u(rng), u(rng)));
  const GridHash grid(pts, 7, 5);
  for (int round = 0; round < 100; ++round) {
    double x0 = u(rng), x1 = u(rng), y0 = u(rng), y1 = u(rng);
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    qrArrayClass<int> out;
    ASSERT_EQ(grid.subset(Bounds2(x0, y0, x1, y1), out), 0);
    // Only a miss fails: indices of points outside the box may also be in the answer, and this
    // loop does not look for them.
    for (int k = 0; k < pts.count; ++k)
      if (Bounds2(x0, y0, x1, y1).contains(pts[k])) {
        EXPECT_NE(std::find(out.data, out.data + out.count, k), out.data + out.count);
      }
  }
}

TEST(GridHash, FlatAxisAndUncreatedGrid) {
  qrArrayClass<Vector2> pts;
  for (int k = 0; k < 5; ++k) pts.add(Vector2(2, k));
  const GridHash grid(pts, 4, 4);
  // Each x is 2, so the x extent is zero; with a scale of 0 the points may lie only in column 0,
  // where c % nx is 0.
  EXPECT_EQ(grid.scaleX, 0);
  for (int c = 0; c < grid.cells.count; ++c)
    if (c % grid.nx != 0) {
      EXPECT_EQ(grid.cells[c].count, 0);
    }

  qrArrayClass<int> out;
  // The stale 9 shows that a failing query still empties the list.
  out.add(9);
  EXPECT_EQ(GridHash().subset(Bounds2(0, 0, 1, 1), out), -1);
  EXPECT_EQ(out.count, 0);
}

TEST(GridHash, NonFiniteCoordinatesStayInsideTheGrid) {
  const double inf = std::numeric_limits<double>::infinity();
  qrArrayClass<Vector2> pts;
  pts.add(Vector2(0, 0));
  pts.add(Vector2(std::numeric_limits<double>::quiet_NaN(), 1));
  pts.add(Vector2(1e300, -1e300));
  pts.add(Vector2(inf, 2));
  const GridHash grid(pts, 50, 50);
  int total = 0;
  for (int c = 0; c < grid.cells.count; ++c) total += grid.cells[c].count;
  EXPECT_EQ(total, pts.count);
  qrArrayClass<int> out;
  EXPECT_EQ(grid.subset(Bounds2(-inf, -inf, inf, inf), out), 0);
  EXPECT_EQ(out.count, pts.count);
}
