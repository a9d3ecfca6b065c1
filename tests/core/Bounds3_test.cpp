/*
 * Checks the 3D box: its empty state and growth, corners stored exactly as given, containment of
 * one box in another with shared faces allowed, and the numbering of its eight corners.
 */
#include "core/Bounds3.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Bounds3, EmptyBoxAndExpand) {
  Bounds3 box;
  double raw[6];
  static_assert(sizeof(raw) == sizeof(Bounds3));
  std::memcpy(raw, &box, sizeof(raw));
  // Each axis stores its minimum, then its maximum, so even slots hold 1e20 and odd ones -1e20
  // while the box is empty.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(raw[i], i % 2 == 0 ? 1e20 : -1e20);

  box.expand(Vector3(1, 2, 3));
  EXPECT_EQ(box, Bounds3(Vector3(1, 2, 3), Vector3(1, 2, 3)));
  box.expand(Vector3(-1, 4, 3));
  EXPECT_EQ(box.minCorner(), Vector3(-1, 2, 3));
  EXPECT_EQ(box.maxCorner(), Vector3(1, 4, 3));
  box.reset();
  EXPECT_EQ(box, Bounds3());
}

TEST(Bounds3, CornersAreNotReordered) {
  Bounds3 box;
  box.set(Vector3(5, 0, 0), Vector3(1, 1, 1));
  EXPECT_EQ(box.minX, 5.0);
  EXPECT_EQ(box.maxX, 1.0);
  // Swapped corners are not repaired: minimum 5 above maximum 1 on x reads as null.
  EXPECT_TRUE(box.isNull());
}

TEST(Bounds3, ContainsBoxEdgesIncluded) {
  const Bounds3 outer(Vector3(0, 0, 0), Vector3(10, 10, 10));
  struct Case {
    Vector3 min, max;
    bool inside;
  };
  const Case cases[] = {
      {{0, 0, 0}, {10, 10, 10}, true},  {{1, 2, 3}, {4, 5, 6}, true},   {{-1, 2, 3}, {4, 5, 6}, false},
      {{1, 2, 3}, {4, 5, 10.5}, false}, {{1, 0, 3}, {4, 11, 6}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(outer.contains(Bounds3(c.min, c.max)), c.inside);
}

TEST(Bounds3, BoundingBoxCornersFollowIndexBits) {
  const Bounds3 box(Vector3(0, 0, 0), Vector3(1, 2, 3));
  Vector3 corners[8];
  box.getBoundingBox(corners);
  // Bit 0 of the index picks the maximum x, bit 1 y and bit 2 z; index 5 is binary 101, giving (1,
  // 0, 3).
  const Vector3 expected[8] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0}, {0, 0, 3}, {1, 0, 3}, {0, 2, 3}, {1, 2, 3}};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(corners[i], expected[i]) << "corner " << i;
}
