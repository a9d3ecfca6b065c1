/*
 * Checks two-dimensional vector arithmetic with values whose results are known in advance. Exact
 * comparison is used on purpose where the way of dividing shows in the last bit.
 */
#include "core/Vector2.h"
#include "core/qrArrayClass.h"

#include <gtest/gtest.h>

TEST(Vector2, DefaultIsOriginAndArraysStartZeroFilled) {
  EXPECT_EQ(Vector2(), Vector2::zero());
  qrArrayClass<Vector2> points;
  points.resize(7);
  // The loop runs to the capacity, not to the 7 asked for, so spare elements must be zero as well.
  for (int i = 0; i < points.capacity; ++i) EXPECT_EQ(points.data[i], Vector2(0, 0));
}

TEST(Vector2, ArithmeticAndReciprocalDivision) {
  const Vector2 a(1, 2), b(4, -2);
  EXPECT_EQ(a + b, Vector2(5, 0));
  EXPECT_EQ(a - b, Vector2(-3, 4));
  EXPECT_EQ(-a, Vector2(-1, -2));
  EXPECT_EQ(2.0 * a, Vector2(2, 4));
  EXPECT_EQ(dot(a, b), 0.0);
  EXPECT_EQ(Vector2(3, 4).length(), 5.0);
  // Division multiplies by the reciprocal, which differs from a true
  // division in the last bit for 5 / 3.
  EXPECT_EQ((Vector2(5, 0) / 3.0).x, 5 * (1.0 / 3.0));
  EXPECT_NE((Vector2(5, 0) / 3.0).x, 5 / 3.0);
}

TEST(Vector2, UnitAndDistances) {
  // A vector of length 0 has no direction and comes back as it is, instead of being divided by 0.
  EXPECT_EQ(unit(Vector2(0, 0)), Vector2(0, 0));
  EXPECT_EQ(unit(Vector2(0, -3)), Vector2(0, -1));
  EXPECT_EQ(unit(Vector2(3, 4)), Vector2(0.6, 0.8));

  const Vector2 p(1.25, -7.5);
  EXPECT_EQ(distance(p, p), 0.0);
  EXPECT_EQ(distance(Vector2(1, 1), Vector2(4, 5)), 5.0);
  EXPECT_EQ(vDistance(Vector2(1, 1), Vector2(4, 5)), 5.0);
  EXPECT_EQ(distance2(Vector2(1, 1), Vector2(4, 5)), 25.0);
}
