/*
 * Compares vectors, matrices and quaternions element by element within an absolute tolerance. A
 * mismatch is recorded without stopping the test, so one call can report several elements.
 */
#pragma once

#include "core/Matrix4.h"
#include "core/Quaternion.h"
#include "core/Vector3.h"

#include <gtest/gtest.h>

// Element-wise closeness checks for the maths tests, naming the element that differs.
inline void expectNear(const Vector3& actual, const Vector3& expected, double tol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// The row and column are added to the message, since the loop's expression text is the same for
// all sixteen elements.
inline void expectNear(const Matrix4& actual, const Matrix4& expected, double tol) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(actual[i][j], expected[i][j], tol) << "element [" << i << "][" << j << "]";
}

// Signs count: q and -q stand for the same rotation but do not pass as near.
inline void expectNear(const Quaternion& actual, const Quaternion& expected, double tol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
  EXPECT_NEAR(actual.w, expected.w, tol);
}
