#include "core/Quaternion.h"

#include "core/Matrix4.h"
#include "tests/core/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const char* const kOrders[] = {"xyz", "xzy", "yxz", "yzx", "zxy", "zyx"};

}  // namespace

TEST(Quaternion, ConstructionAndClassFunctions) {
  EXPECT_EQ(Quaternion(), Quaternion(0, 0, 0, 1));
  EXPECT_EQ(Quaternion::identity(), Quaternion());
  EXPECT_EQ(Quaternion::zero(), Quaternion(0, 0, 0, 0));
  EXPECT_EQ(Quaternion(4.0, Vector3(1, 2, 3)), Quaternion(1, 2, 3, 4));

  const double s = std::sin(degreesToRadians(30)), c = std::cos(degreesToRadians(30));
  EXPECT_EQ(Quaternion::rotX(60), Quaternion(s, 0, 0, c));
  EXPECT_EQ(Quaternion::rotY(60), Quaternion(0, s, 0, c));
  EXPECT_EQ(Quaternion::rotZ(60), Quaternion(0, 0, s, c));
  // The axis is not normalised.
  EXPECT_EQ(Quaternion::angleAxis(60, Vector3(0, 2, 0)), Quaternion(0, 2 * s, 0, c));

  // The constant 3.1415927 leaves a half turn slightly short.
  const Quaternion half = Quaternion::rotX(180);
  EXPECT_NEAR(half.x, 1.0, 1e-15);
  EXPECT_NEAR(half.w, -2.3205103e-8, 1e-15);
}

TEST(Quaternion, HamiltonProduct) {
  EXPECT_EQ(Quaternion(1, 0, 0, 0) * Quaternion(0, 1, 0, 0), Quaternion(0, 0, 1, 0));
  EXPECT_EQ(Quaternion(0, 1, 0, 0) * Quaternion(1, 0, 0, 0), Quaternion(0, 0, -1, 0));
  EXPECT_EQ(Quaternion(1, 2, 3, 4) * Quaternion(5, 6, 7, 8), Quaternion(24, 48, 48, -6));
  EXPECT_EQ(Quaternion(1, 2, 3, 4) * Quaternion::identity(), Quaternion(1, 2, 3, 4));
}

TEST(Quaternion, AlgebraInPlaceAndFree) {
  const Quaternion q(1, 2, 3, 4), r(0.5, -1, 2, 0);
  EXPECT_EQ(-q, Quaternion(-1, -2, -3, 4));
  EXPECT_EQ(q + r, Quaternion(1.5, 1, 5, 4));
  EXPECT_EQ(q - r, Quaternion(0.5, 3, 1, 4));
  EXPECT_EQ(q * 2.0, Quaternion(2, 4, 6, 8));
  EXPECT_EQ(2.0 * q, q * 2.0);

  Quaternion p = q;
  EXPECT_EQ(p += r, q + r);
  EXPECT_EQ(p, q + r);
  p = q;
  p -= r;
  EXPECT_EQ(p, q - r);
  p = q;
  p *= 2;
  EXPECT_EQ(p, Quaternion(2, 4, 6, 8));

  EXPECT_EQ(error(Quaternion(1, 2, 3, 4), Quaternion(1, 2, 5, -40)), 4.0);
}

TEST(Quaternion, InvertAndNormalize) {
  Quaternion q(1, 2, 3, 4);
  EXPECT_EQ(q.invert(), 0);
  expectNear(q * Quaternion(1, 2, 3, 4), Quaternion::identity(), 1e-15);
  expectNear(inverse(Quaternion(1, 2, 3, 4)), q, 0);

  Quaternion n(0, 3, 0, 4);
  EXPECT_EQ(n.normalize(), 0);
  expectNear(n, Quaternion(0, 0.6, 0, 0.8), 1e-15);

  Quaternion zero = Quaternion::zero();
  EXPECT_EQ(zero.invert(), -1);
  EXPECT_EQ(zero.normalize(), -1);
  EXPECT_EQ(zero, Quaternion::zero());
  EXPECT_EQ(inverse(zero), Quaternion::zero());
}

TEST(Quaternion, AngleAndAxis) {
  EXPECT_NEAR(Quaternion::rotX(60).angle(), 60, 1e-9);
  EXPECT_NEAR(Quaternion::rotY(300).angle(), 300, 1e-6);
  EXPECT_NEAR(Quaternion::rotY(-60).angle(), 60, 1e-6);
  EXPECT_NEAR((Quaternion::rotZ(90) * 3.0).angle(), 90, 1e-6);
  EXPECT_EQ(Quaternion(0.0005, 0, 0, 1).angle(), 0.0);
  EXPECT_EQ(Quaternion::zero().angle(), 0.0);

  expectNear(Quaternion::angleAxis(40, Vector3(0, 0.6, 0.8)).axis(), Vector3(0, 0.6, 0.8), 1e-15);
  EXPECT_EQ(Quaternion(3, 0, 4, 1).rotationAxis(), Vector3(0.6, 0, 0.8));
  EXPECT_EQ(Quaternion::identity().axis(), Vector3::zero());
}

TEST(Quaternion, MatrixTurnsByTheInverseRotation) {
  const Matrix4 m(Quaternion::rotX(90));
  expectNear(m * Vector3(0, 1, 0), Vector3(0, 0, -1), 1e-7);
  expectNear(Matrix4::rotation(90, 0, 0, "x") * Vector3(0, 1, 0), Vector3(0, 0, 1), 1e-7);
  expectNear(Quaternion::rotX(90) * Vector3(0, 1, 0), Vector3(0, 0, -1), 1e-7);
  EXPECT_EQ(m.origin(), Vector3::zero());
  EXPECT_EQ(m[3][3], 1.0);

  // Quaternion products compose like the quaternions' own matrices, so the
  // Euler quaternion's matrix is the transpose of the Euler matrix of the
  // reversed order string.
  for (const char* order : kOrders) {
    const std::string forward(order);
    const std::string reversed(forward.rbegin(), forward.rend());
    expectNear(Matrix4(Quaternion::rotation(25, -40, 130, order)),
               transpose(Matrix4::rotation(25, -40, 130, reversed.c_str())), 1e-12);
  }
  EXPECT_EQ(Quaternion::rotation(10, 20, 30, nullptr),
            Quaternion::rotZ(30) * Quaternion::rotY(20) * Quaternion::rotX(10));
  EXPECT_EQ(Quaternion::rotation(10, 20, 30, "qZ"), Quaternion::rotZ(30));
}

TEST(Quaternion, FromMatrix) {
  expectNear(Quaternion(Matrix4::rotation(37, 0, 0, "x")), Quaternion::rotX(37), 1e-15);
  expectNear(Quaternion(Matrix4::rotation(0, 37, 0, "y")), Quaternion::rotY(37), 1e-15);
  expectNear(Quaternion(Matrix4::rotation(0, 0, 37, "z")), Quaternion::rotZ(37), 1e-15);

  // A quaternion's matrix read back gives its conjugate for turns under 120°.
  const Quaternion small = Quaternion::angleAxis(100, unit(Vector3(1, -2, 0.5)));
  expectNear(Quaternion(Matrix4(small)), -small, 1e-12);

  // Larger turns take the diagonal branch: the same rotation, perhaps with every sign flipped.
  for (Vector3 axis : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1), unit(Vector3(1, -2, 0.5))}) {
    const Quaternion large = Quaternion::angleAxis(170, axis);
    const Quaternion back{Matrix4(large)};
    expectNear(Matrix4(back), Matrix4(-large), 1e-12);
    EXPECT_NEAR(std::fabs(dot(back, -large)), 1.0, 1e-12);
  }
  // A half turn has w = 0 on the exact diagonal branch.
  expectNear(Quaternion(Matrix4::scale(1, -1, -1)), Quaternion(1, 0, 0, 0), 0);
}

TEST(Quaternion, DecomposeFindsEulerAngles) {
  const Quaternion q = Quaternion::rotation(10, 20, 30, "zxy");
  double rx = 0, ry = 0, rz = 0;
  q.decompose(&rx, &ry, &rz, "zxy");
  // The matrix of q is the inverse turn, and that is what the search matches.
  EXPECT_LT(error(Matrix4::rotation(rx, ry, rz, "zxy"), Matrix4(q)), 1e-5);
}

TEST(Quaternion, SlerpWorkedValues) {
  const Quaternion a = Quaternion::identity();
  const Quaternion b = Quaternion::rotZ(90);
  expectNear(slerp(a, b, 0.5), Quaternion::rotZ(45), 1e-15);
  expectNear(slerp(a, b, 0.25), Quaternion::rotZ(22.5), 1e-15);
  // t is not clamped: it extrapolates along the same great circle.
  expectNear(slerp(a, b, 2.0), Quaternion::rotZ(180), 1e-15);
  EXPECT_EQ(slerp(a, b, 0.0), a);
  expectNear(slerp(a, b, 1.0), b, 1e-15);

  // A negative dot product takes the shorter way, reaching -b.
  const Quaternion far = Quaternion::rotZ(270);
  ASSERT_LT(dot(a, far), 0.0);
  expectNear(slerp(a, far, 1.0), far * -1.0, 1e-15);
  expectNear(slerp(a, far, 0.5), Quaternion::rotZ(-45), 1e-7);

  // Nearly equal quaternions blend linearly.
  const Quaternion near(0.0001, 0, 0, 1);
  EXPECT_EQ(slerp(a, near, 0.5), Quaternion(0.00005, 0, 0, 1));
}

TEST(Quaternion, LerpWorkedValues) {
  const Quaternion a = Quaternion::rotX(30);
  for (double t : {-1.0, 0.0, 0.3, 1.0, 2.5}) expectNear(lerp(a, a, t), a, 1e-15);
  EXPECT_EQ(lerp(Quaternion(0, 0, 0, 1), Quaternion(1, 0, 0, 0), 0.5), Quaternion(0.5, 0, 0, 0.5));
  // Not normalised; b flipped when the dot product is negative.
  EXPECT_EQ(lerp(Quaternion(0, 0, 0, 1), Quaternion(0, 1, 0, -1), 0.5), Quaternion(0, -0.5, 0, 1));
}
