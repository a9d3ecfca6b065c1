/*
 * Checks a 2D box whose inverted limits stand for empty: growing from that state, resetting to it,
 * argument order, memory layout, and point tests that count the edges as inside.
 */
#include "core/Bounds2.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Bounds2, EmptyBoxAndFirstPoint) {
  Bounds2 box;
  EXPECT_EQ(box.minX, 1e20);
  EXPECT_EQ(box.maxX, -1e20);
  EXPECT_EQ(box.minY, 1e20);
  EXPECT_EQ(box.maxY, -1e20);
  EXPECT_TRUE(box.isNull());

  // Since 1 is below 1e20 and above -1e20, the first point becomes both limits of its axis.
  box.expand(1, 2);
  EXPECT_FALSE(box.isNull());
  EXPECT_EQ(box, Bounds2(1, 2, 1, 2));
  // Storage keeps each axis's minimum and maximum side by side.
  double raw[4];
  static_assert(sizeof(raw) == sizeof(Bounds2));
  std::memcpy(raw, &box, sizeof(raw));
  EXPECT_EQ(raw[0], 1.0);
  EXPECT_EQ(raw[1], 1.0);
  EXPECT_EQ(raw[2], 2.0);
  EXPECT_EQ(raw[3], 2.0);

  box.expand(Vector2(-3, 5));
  EXPECT_EQ(box, Bounds2(-3, 2, 1, 5));
  box.reset();
  EXPECT_EQ(box, Bounds2());
}

TEST(Bounds2, ConstructorTakesMinimaThenMaxima) {
  Bounds2 box(0, 1, 10, 5);
  EXPECT_EQ(box.minX, 0.0);
  EXPECT_EQ(box.maxX, 10.0);
  EXPECT_EQ(box.minY, 1.0);
  EXPECT_EQ(box.maxY, 5.0);
  Bounds2 other;
  other.set(0, 1, 10, 5);
  EXPECT_EQ(other, box);
  // One inverted axis is enough to make a box null, even when the other has an extent of 5.
  EXPECT_TRUE(Bounds2(0, 0, -1, 5).isNull());
  EXPECT_TRUE(Bounds2(0, 0, 5, -1).isNull());
}

TEST(Bounds2, ContainsIncludesEdges) {
  const Bounds2 box(0, 0, 10, 5);
  struct Case {
    double x, y;
    bool inside;
  };
  const Case cases[] = {
      {10, 5, true},       {0, 0, true},       {5, 2.5, true}, {10.0001, 5, false},
      {-0.0001, 0, false}, {5, 5.0001, false}, {5, -1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(box.contains(c.x, c.y), c.inside) << c.x << ", " << c.y;
    EXPECT_EQ(box.contains(Vector2(c.x, c.y)), c.inside);
  }
  // No point can lie between 1e20 and -1e20, so an empty box contains nothing.
  EXPECT_FALSE(Bounds2().contains(0, 0));
}
