/*
 * Checks 4×4 matrices that act on row vectors, with the translation in row 3 and products applying
 * their left factor first. Simple cases are compared with values worked out by hand, exactly where
 * the arithmetic allows it. Angle recovery is mostly tested the other way round: a rotation is
 * built, taken apart into angles and built again, and the two matrices are compared, because
 * different angles can give the same rotation. The random trials use a fixed seed.
 */
#include "core/Matrix4.h"

#include "tests/core/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

namespace {

// All six orders that use each axis once, in the lower-case spelling.
const char* const kOrders[] = {"xyz", "xzy", "yxz", "yzx", "zxy", "zyx"};

// The angle an order string's middle letter names.
double& middleAngle(const char* order, double angles[3]) { return angles[order[1] - 'x']; }

// The list must hold sixteen values, row by row; a shorter one would be read past its end.
Matrix4 fromRows(std::initializer_list<double> values) {
  double rows[4][4];
  auto it = values.begin();
  for (auto& row : rows)
    for (double& e : row) e = *it++;
  return Matrix4(rows);
}

}  // namespace

TEST(Matrix4, ConstructionAndAccess) {
  // The origin comes first among the arguments but lands in the last row, and the three axes fill
  // rows 0 to 2.
  const Matrix4 m(Vector3(10, 11, 12), Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9));
  EXPECT_EQ(m, fromRows({1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1}));
  EXPECT_EQ(m.origin(), Vector3(10, 11, 12));
  EXPECT_EQ(m.axis(0), Vector3(1, 2, 3));
  EXPECT_EQ(m.axis(2), Vector3(7, 8, 9));
  // Row 3 is not an axis: an index outside 0 to 2 gives the zero vector, not the origin.
  EXPECT_EQ(m.axis(3), Vector3::zero());
  EXPECT_EQ(m.axis(-1), Vector3::zero());

  EXPECT_EQ(Matrix4::scale(2, 3, 4) * Vector3(1, 1, 1), Vector3(2, 3, 4));
  Matrix4 copy = Matrix4::zero();
  copy = m;
  EXPECT_EQ(copy, m);
  // An element of the last column counts in the comparison too.
  copy[1][3] = 0.5;
  EXPECT_FALSE(copy == m);
}

TEST(Matrix4, PointsAreRowVectorsAndProductsApplyLeftFirst) {
  EXPECT_EQ(Matrix4::translation(1, 2, 3) * Vector3(0, 0, 0), Vector3(1, 2, 3));
  // With the vector on the left the transposed matrix is applied, and the translation no longer
  // moves the point.
  EXPECT_EQ(Vector3(0, 0, 0) * Matrix4::translation(1, 2, 3), Vector3(0, 0, 0));

  // Move first, then turn about z: the origin ends on the y axis.
  const Matrix4 moveThenTurn = Matrix4::translation(1, 0, 0) * Matrix4::rotation(0, 0, 90, "z");
  // The origin moves to (1, 0, 0) and the quarter turn takes it to (0, 1, 0). In the other order
  // it would stay on the x axis.
  expectNear(moveThenTurn * Vector3(0, 0, 0), Vector3(0, 1, 0), 1e-7);

  const Matrix4 a = Matrix4::rotation(10, 20, 30, "xyz") * Matrix4::translation(1, 2, 3);
  const Matrix4 b = Matrix4::scale(2, -1, 0.5) * Matrix4::rotation(-40, 5, 70, "zyx");
  const Vector3 p(0.3, -2, 7);
  // The left side multiplies the matrices first and the right side applies a and then b to the
  // point; both must agree.
  expectNear(a * b * p, b * (a * p), 1e-12);

  // The transposed product undoes a pure rotation.
  const Matrix4 r = Matrix4::rotation(33, -12, 71, "yxz");
  expectNear((r * p) * r, p, 1e-12);
}

TEST(Matrix4, ElementwiseOperators) {
  const Matrix4 a = fromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  const Matrix4 id = Matrix4::identity();
  // Small whole numbers are exact in a double, so these checks need no tolerance.
  EXPECT_EQ(a + id - id, a);
  EXPECT_EQ(a * 2.0, a + a);
  EXPECT_EQ(2.0 * a, a + a);
  EXPECT_EQ(-a + a, Matrix4::zero());
  EXPECT_EQ(transpose(a), fromRows({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}));
  EXPECT_EQ(a * id, a);
  EXPECT_EQ(id * a, a);
  // Only the upper-left 3×3 block counts.
  EXPECT_EQ(error(a, a + Matrix4::translation(5, 5, 5) - id), 0.0);
  // The error is a sum of squared differences. The scale minus the identity adds 0, 1 and 3 on the
  // diagonal, giving 0 + 1 + 9.
  EXPECT_EQ(error(a, a + Matrix4::scale(1, 2, 4) - id), 1.0 + 9.0);
}

TEST(Matrix4, EulerRotationWorkedValues) {
  // 3.1415927 leaves cos 90° at about -2.3e-8.
  const Vector3 turned = Matrix4::rotation(90, 0, 0, "x") * Vector3(0, 1, 0);
  expectNear(turned, Vector3(0, 0, 1), 1e-7);
  // Half of 3.1415927 lies about 2.32e-8 beyond a true quarter turn, and the cosine there is that
  // amount below zero. The tight tolerance pins the constant used for degrees.
  EXPECT_NEAR(turned.y, -2.3205103e-8, 1e-15);

  expectNear(Matrix4::rotation(0, 90, 0, "y") * Vector3(0, 0, 1), Vector3(1, 0, 0), 1e-7);
  expectNear(Matrix4::rotation(0, 0, 90, "z") * Vector3(1, 0, 0), Vector3(0, 1, 0), 1e-7);

  // The order string is read from its end: "xyz" turns about z first, then y, then x. Case makes
  // no difference, and a null order means "xyz".
  const Matrix4 composed =
      Matrix4::rotation(0, 0, 30, "z") * Matrix4::rotation(0, 20, 0, "y") * Matrix4::rotation(10, 0, 0, "x");
  EXPECT_EQ(Matrix4::rotation(10, 20, 30, "xyz"), composed);
  EXPECT_EQ(Matrix4::rotation(10, 20, 30, "XYZ"), composed);
  EXPECT_EQ(Matrix4::rotation(10, 20, 30, nullptr), composed);

  // The walk runs from the last character and stops at the first that is not an axis.
  EXPECT_EQ(Matrix4::rotation(10, 20, 30, "zq"), Matrix4::identity());
  EXPECT_EQ(Matrix4::rotation(10, 20, 30, "qz"), Matrix4::rotation(0, 0, 30, "z"));
  EXPECT_EQ(Matrix4::rotation(10, 20, 30, ""), Matrix4::identity());
}

TEST(Matrix4, AxisAngleRotationAgreesWithEuler) {
  const double theta = 0.7;
  // The vector form packs axis and angle into one vector whose length is the angle in radians,
  // while the order-string form takes degrees.
  const double degrees = radiansToDegrees(theta);
  expectNear(Matrix4::rotation(Vector3(theta, 0, 0)), Matrix4::rotation(degrees, 0, 0, "x"), 1e-12);
  expectNear(Matrix4::rotation(Vector3(0, theta, 0)), Matrix4::rotation(0, degrees, 0, "y"), 1e-12);
  expectNear(Matrix4::rotation(Vector3(0, 0, -theta)), Matrix4::rotation(0, 0, -degrees, "z"), 1e-12);
  expectNear(Matrix4::rotation(Vector3(0, 0, 1), theta), Matrix4::rotation(Vector3(0, 0, theta)), 0);

  // A turn about (1, 1, 1) by 120° cycles the axes.
  const Vector3 axis = unit(Vector3(1, 1, 1));
  expectNear(Matrix4::rotation(axis, 2 * std::numbers::pi / 3) * Vector3(1, 0, 0), Vector3(0, 1, 0), 1e-12);

  EXPECT_EQ(Matrix4::rotation(Vector3(0, 0, 0)), Matrix4::identity());
  // A turn of 5e-6 radians is small enough to count as none, and the result is exactly the
  // identity.
  EXPECT_EQ(Matrix4::rotation(Vector3(5e-6, 0, 0)), Matrix4::identity());
}

TEST(Matrix4, InvertUsesPivotingAndRefusesSingular) {
  Matrix4 singular = Matrix4::rotation(10, 20, 30, "xyz");
  // A row of zeros leaves the matrix without an inverse.
  for (int j = 0; j < 4; ++j) singular[1][j] = 0.0;
  Matrix4 before = singular;
  EXPECT_EQ(singular.invert(), -1);
  // A refused inversion must leave the matrix untouched. inverse() has no status to return, so its
  // caller gets the input back.
  EXPECT_EQ(singular, before);
  EXPECT_EQ(inverse(before), before);

  // The zero in the top left corner cannot serve as a divisor, so the rows must be exchanged
  // first. The matrix swaps x and y and is therefore its own inverse.
  Matrix4 swap = fromRows({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  EXPECT_EQ(swap.invert(), 0);
  EXPECT_EQ(swap, fromRows({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));

  const Matrix4 general =
      Matrix4::scale(2, 0.5, -3) * Matrix4::rotation(15, -70, 120, "zxy") * Matrix4::translation(4, -5, 6) +
      Matrix4::zero();
  Matrix4 withPerspective = general;
  // A value in the last column takes the matrix out of the rotate, scale and move family, so a
  // shortcut for that family would fail here.
  withPerspective[0][3] = 0.25;
  for (const Matrix4& m : {general, withPerspective}) {
    // Both products are checked, so the inverse has to work from either side.
    expectNear(m * inverse(m), Matrix4::identity(), 1e-12);
    expectNear(inverse(m) * m, Matrix4::identity(), 1e-12);
  }
}

TEST(Matrix4, OrthogonalizeKeepsRowZeroAndTranslation) {
  Matrix4 m = Matrix4::identity();
  m[0][0] = 2;  // row 0 along x, not unit
  m[1][0] = 5;
  m[1][1] = 5;  // row 1 is ignored
  // Row 2 is (1, 0, 1) with length √2. Brought to unit length, its part square to row 0 is 1/√2,
  // the length expected for rows 1 and 2 below.
  m[2][0] = 1;
  m[2][2] = 1;  // row 2 at 45° to row 0
  m[3][0] = 7;
  m[3][1] = 8;
  m[3][2] = 9;
  // This corner is reset to 1 by the call, while the three translation values beside it are kept.
  m[3][3] = 3;
  EXPECT_EQ(m.orthogonalize(), 0);
  expectNear(m.axis(0), Vector3(1, 0, 0), 1e-15);
  EXPECT_NEAR(dot(m.axis(0), m.axis(1)), 0, 1e-15);
  EXPECT_NEAR(dot(m.axis(1), m.axis(2)), 0, 1e-15);
  EXPECT_NEAR(dot(m.axis(0), m.axis(2)), 0, 1e-15);
  // Rows 1 and 2 come out with the sine of the angle between rows 0 and 2.
  EXPECT_NEAR(m.axis(1).length(), std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(m.axis(2).length(), std::sqrt(0.5), 1e-15);
  EXPECT_EQ(m.origin(), Vector3(7, 8, 9));
  EXPECT_EQ(m[3][3], 1.0);
}

TEST(Matrix4, FastDecomposeWorkedValues) {
  for (const char* order : kOrders) {
    double rx, ry, rz;
    Matrix4::rotation(10, 20, 30, order).fastDecompose(&rx, &ry, &rz, order);
    EXPECT_NEAR(rx, 10, 1e-6) << order;
    EXPECT_NEAR(ry, 20, 1e-6) << order;
    EXPECT_NEAR(rz, 30, 1e-6) << order;
  }
  double rx, ry, rz;
  // With the middle turn at 90° the two outer turns act about the same line. Only their sum
  // matters in this order, so rx becomes 0 and rz takes 10 + 30 = 40.
  Matrix4::rotation(10, 90, 30, "xyz").fastDecompose(&rx, &ry, &rz, "xyz");
  EXPECT_EQ(rx, 0.0);
  // The sine is flat near 90°, so a tiny error in a matrix element grows into a larger one in the
  // angle.
  EXPECT_NEAR(ry, 90, 1e-3);
  EXPECT_NEAR(rz, 40, 1e-6);
}

// Compose, decompose, compose again: the same rotation for every axis order.
TEST(Matrix4, FastDecomposeRoundTripsEveryOrder) {
  std::mt19937 random(20240611);
  std::uniform_real_distribution<double> any(-180.0, 180.0);
  // Staying within ±85 keeps the trials clear of gimbal lock, which has its own test below.
  std::uniform_real_distribution<double> middle(-85.0, 85.0);
  for (const char* order : kOrders) {
    for (int trial = 0; trial < 200; ++trial) {
      double angles[3] = {any(random), any(random), any(random)};
      // The draw replaces the angle that the order applies second, which is a different one of the
      // three from order to order.
      middleAngle(order, angles) = middle(random);
      const Matrix4 m = Matrix4::rotation(angles[0], angles[1], angles[2], order);
      double rx, ry, rz;
      m.fastDecompose(&rx, &ry, &rz, order);
      // The matrices are compared, not the angles, since one rotation can be written with more
      // than one set of angles.
      expectNear(Matrix4::rotation(rx, ry, rz, order), m, 1e-9);
      // FAIL leaves the test at once, so the first bad angles are reported without the remaining
      // trials adding theirs.
      if (HasFailure()) FAIL() << order << " " << angles[0] << " " << angles[1] << " " << angles[2];
    }
  }
}

// At a middle angle of ±90 only the sum or difference of the outer turns is
// defined; one outer angle becomes 0 and the rotation still comes back, as
// closely as the width of the gimbal band allows.
TEST(Matrix4, FastDecomposeAtGimbalLockEveryOrder) {
  for (const char* order : kOrders) {
    // 89.99 is not quite locked but close enough to be treated so, which tests the band around the
    // exact angle.
    for (double middle : {90.0, -90.0, 89.99, -89.99}) {
      SCOPED_TRACE(std::string(order) + " " + std::to_string(middle));
      double angles[3] = {25, -140, 65};
      middleAngle(order, angles) = middle;
      const Matrix4 m = Matrix4::rotation(angles[0], angles[1], angles[2], order);
      double rx, ry, rz;
      m.fastDecompose(&rx, &ry, &rz, order);
      // None of the angles put in is 0, so an exact zero coming out shows that an outer turn was
      // dropped.
      const double outerZeroed = (rx == 0.0) + (ry == 0.0) + (rz == 0.0);
      EXPECT_GE(outerZeroed, 1) << order << " " << middle;
      // Inside the gimbal band the dropped turn is of the order of cos(middle).
      const double tolerance = 1e-6 + 2 * std::fabs(std::cos(degreesToRadians(middle)));
      // For 89.99 the cosine is about 1.75e-4, which allows 3.5e-4 per element. At 90 almost
      // nothing but the 1e-6 remains.
      expectNear(Matrix4::rotation(rx, ry, rz, order), m, tolerance);
    }
  }
}

TEST(Matrix4, FastDecomposeOtherOrderStringsSearch) {
  // Upper case and partial orders are not in the closed-form table.
  struct Case {
    const char* order;
    double rx, ry, rz;
  };
  // Axes missing from an order have the angle 0 here, as the string would ignore any other value.
  const Case cases[] = {{"XZY", 10, 20, 30}, {"xy", 40, -15, 0}, {"z", 0, 0, 75}};
  for (const Case& c : cases) {
    const Matrix4 m = Matrix4::rotation(c.rx, c.ry, c.rz, c.order);
    double rx = 99, ry = 99, rz = 99;
    m.fastDecompose(&rx, &ry, &rz, c.order);
    // Comparing rotations leaves the angle of an axis missing from the order unchecked.
    expectNear(Matrix4::rotation(rx, ry, rz, c.order), m, 1e-6);
  }
}

TEST(Matrix4, DecomposeSearchesFromTheGivenAngles) {
  const Matrix4 m = Matrix4::rotation(10, 20, 30, "xyz");
  double rx = 0, ry = 0, rz = 0;
  // The three angles are both input and output: the search starts from them. With this loose
  // tolerance it stops early, up to about 0.04° away from 10, 20 and 30, and the values below pin
  // that stopping point.
  m.decompose(&rx, &ry, &rz, "xyz", 1e-5);
  EXPECT_NEAR(rx, 10.014, 1e-3);
  EXPECT_NEAR(ry, 20.028, 1e-3);
  EXPECT_NEAR(rz, 30.041, 1e-3);

  // The angles are set back to 0 so that the tighter search does not start from the earlier
  // result.
  rx = ry = rz = 0;
  m.decompose(&rx, &ry, &rz, nullptr, 1e-12);
  EXPECT_NEAR(rx, 10, 5e-5);
  EXPECT_NEAR(ry, 20, 5e-5);
  EXPECT_NEAR(rz, 30, 5e-5);

  for (const char* order : kOrders) {
    const Matrix4 target = Matrix4::rotation(-35, 50, 110, order);
    // The start lies 5 to 10 degrees from the target in each angle, so the search has a short way
    // to go.
    double x = -30, y = 45, z = 100;
    target.decompose(&x, &y, &z, order, 1e-12);
    // The error sums squares, so staying below 1e-10 keeps each element of the upper 3×3 block
    // within 1e-5.
    EXPECT_LT(error(Matrix4::rotation(x, y, z, order), target), 1e-10) << order;
  }
}
