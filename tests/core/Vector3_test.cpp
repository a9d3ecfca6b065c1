/*
 * Checks three-dimensional vector operations, mainly on small whole numbers whose results can be
 * worked out by hand. Two cases need care when the class is changed: the two forms of division
 * round differently, and a zero vector has no unit vector.
 */
#include "core/Vector3.h"

#include <gtest/gtest.h>

#include <type_traits>

// Large vertex arrays rely on the default constructor doing no work.
static_assert(std::is_trivially_default_constructible_v<Vector3>);

TEST(Vector3, CrossProduct) {
  struct Case {
    Vector3 a, b, expected;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}}, {{2, 2, 2}, {4, 4, 4}, {0, 0, 0}},
  };
  // The operator ^ binds more loosely than ==, so outside a macro argument the product needs
  // brackets. For (1, 2, 3) and (4, 5, 6) the first component is 2 * 6 - 3 * 5 = -3.
  for (const Case& c : cases) EXPECT_EQ(c.a ^ c.b, c.expected);
}

TEST(Vector3, DivisionByReciprocalAndInPlace) {
  const Vector3 v(5, 10, -5);
  const Vector3 byReciprocal = v / 3.0;
  Vector3 inPlace = v;
  inPlace /= 3.0;
  EXPECT_EQ(byReciprocal.x, 5 * (1.0 / 3.0));
  EXPECT_EQ(inPlace.x, 5 / 3.0);
  EXPECT_NE(byReciprocal.x, inPlace.x);
}

TEST(Vector3, UnitReportsLengthAndLeavesZeroAlone) {
  // Starts at a value no length can have, so the 0 below must have been written by the call.
  double length = -1;
  EXPECT_EQ(unit(Vector3(0, 0, 0), &length), Vector3(0, 0, 0));
  EXPECT_EQ(length, 0.0);

  const Vector3 u = unit(Vector3(3, 0, 4), &length);
  EXPECT_DOUBLE_EQ(u.x, 0.6);
  EXPECT_EQ(u.y, 0.0);
  EXPECT_DOUBLE_EQ(u.z, 0.8);
  EXPECT_EQ(length, 5.0);

  EXPECT_EQ(unit(Vector3(0, -2, 0)), Vector3(0, -1, 0));
}

TEST(Vector3, InterpolateDistanceAndArithmetic) {
  const Vector3 a(0, 2, 4), b(2, 4, 8);
  EXPECT_EQ(a.interpolate(b, 0.5), Vector3(1, 3, 6));
  // The factor is not held to the range 0 to 1: at 2.0 the x value is 0 + 2 * (2 - 0) = 4, beyond
  // b.
  EXPECT_EQ(a.interpolate(b, 2.0), Vector3(4, 6, 12));
  EXPECT_EQ(a.interpolate(b, -1.0), Vector3(-2, 0, 0));

  const Vector3 p(0.1, -3.7, 1e6);
  EXPECT_EQ(distance(p, p), 0.0);
  EXPECT_EQ(distance(Vector3(1, 2, 3), Vector3(3, 5, 9)), 7.0);

  EXPECT_EQ(a + b - b, a);
  EXPECT_EQ(-a * 2.0, Vector3(0, -4, -8));
  EXPECT_EQ(dot(a, b), 40.0);
  EXPECT_EQ(Vector3(2, 3, 6).length(), 7.0);
  EXPECT_EQ(Vector3::zero(), Vector3{});
  EXPECT_EQ(Vector3(7, 8, 9)[2], 9.0);
}
