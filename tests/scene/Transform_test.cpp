// Transform: composing channels, deriving them back from a matrix, blending
// and facing.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "scene/Transform.h"

namespace {

// The largest absolute difference between two matching elements, so one bound covers all sixteen.
double matrixDifference(const Matrix4& a, const Matrix4& b) {
  double worst = 0.0;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) worst = std::fmax(worst, std::fabs(a.m[i][j] - b.m[i][j]));
  return worst;
}

// A tolerance of 0 asks for equal values, which some callers use for channels that should come
// through untouched.
void expectNear(const Vector3& a, const Vector3& b, double tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// The upper-case "TRS" is there to show that an order given in capitals also survives the trip
// through a matrix.
const char* const kOperationOrders[] = {"trs", "tsr", "rts", "rst", "str", "srt", "TRS"};
const char* const kRotationOrders[] = {"xyz", "xzy", "yxz", "yzx", "zxy", "zyx"};

}  // namespace

// The matrix is built on demand: a new transform has valid channels and a stale matrix, and the
// first call of matrix() composes it and clears the flag.
TEST(Transform, NewTransformComposesToTheIdentity) {
  Transform t("trs", "xyz");
  EXPECT_TRUE(t.isMatrixStale());
  EXPECT_FALSE(t.isChannelsStale());
  EXPECT_EQ(t.matrix(), Matrix4::identity());
  EXPECT_FALSE(t.isMatrixStale());
}

// The scale grows distances from the pivot, so the pivot itself stays, and (0, 0, 0) goes to (0 -
// 1) * 2 + 1 = -1 in x.
TEST(Transform, ScaleActsAboutTheOrigin) {
  Transform t("trs", "xyz");
  t.setScale(Vector3(2, 2, 2));
  t.setOrigin(Vector3(1, 0, 0));
  expectNear(t.matrix() * Vector3(1, 0, 0), Vector3(1, 0, 0), 1e-12);
  expectNear(t.matrix() * Vector3(0, 0, 0), Vector3(-1, 0, 0), 1e-12);
}

// Rotations, too, apply from the last letter. With "xyz" and 90 degrees about x and y, (0, 0, 1)
// first turns about y to (1, 0, 0), which the turn about x leaves alone. With "zyx" the turn about
// x comes first and gives (0, -1, 0), which the turn about y leaves alone.
TEST(Transform, RotationOrdersTurnPointsAsDocumented) {
  struct Case {
    const char* order;
    Vector3 angles;
    Vector3 in;
    Vector3 out;
  };
  const Case cases[] = {
      {"xyz", Vector3(0, 0, 90), Vector3(1, 0, 0), Vector3(0, 1, 0)},
      {"xyz", Vector3(90, 90, 0), Vector3(0, 0, 1), Vector3(1, 0, 0)},
      {"zyx", Vector3(90, 90, 0), Vector3(0, 0, 1), Vector3(0, -1, 0)},
  };
  for (const Case& c : cases) {
    Transform t("trs", c.order);
    t.setRotation(c.angles);
    expectNear(t.matrix() * c.in, c.out, 1e-6);
  }
}

TEST(Transform, OperationsApplyFromTheLastLetter) {
  // "tsr": rotate, then scale, then translate; "str": rotate, translate, scale.
  Transform a("tsr", "xyz");
  a.setRotation(Vector3(0, 0, 90));
  a.setScale(Vector3(2, 3, 1));
  a.setTranslation(Vector3(10, 0, 0));
  // (1, 0, 0) turns to (0, 1, 0), scales to (0, 3, 0), moves to (10, 3, 0).
  expectNear(a.matrix() * Vector3(1, 0, 0), Vector3(10, 3, 0), 1e-6);

  // The pivot goes from 1 to 11 with the translation. Scaling about its old place would give 1 +
  // 10 * 2 = 21 instead, so the result tells the two apart.
  Transform b("str", "xyz");
  b.setRotation(Vector3(0, 0, 90));
  b.setScale(Vector3(2, 3, 1));
  b.setTranslation(Vector3(10, 0, 0));
  b.setOrigin(Vector3(1, 0, 0));
  // The origin point is fixed by the turn, moves with the translation and
  // stays put under the scale, which acts about where it went.
  expectNear(b.matrix() * Vector3(1, 0, 0), Vector3(11, 0, 0), 1e-6);
}

TEST(Transform, ChannelsDerivedFromAComposedMatrixComposeToTheSameMatrix) {
  // The fixed seed makes each run draw the same numbers, so a failing trial can be repeated. The
  // factors stay at 0.2 or above because a zero or negative scale cannot be read back unchanged
  // from a matrix. Those cases have tests of their own below.
  std::mt19937 random(20240611);
  std::uniform_real_distribution<double> angle(-180.0, 180.0), factor(0.2, 5.0), offset(-100.0, 100.0),
      pivot(-10.0, 10.0);
  for (const char* operations : kOperationOrders) {
    for (const char* rotations : kRotationOrders) {
      for (int trial = 0; trial < 20; ++trial) {
        Transform source(operations, rotations);
        source.setOrigin(Vector3(pivot(random), pivot(random), pivot(random)));
        source.setTranslation(Vector3(offset(random), offset(random), offset(random)));
        source.setRotation(Vector3(angle(random), angle(random), angle(random)));
        source.setScale(Vector3(factor(random), factor(random), factor(random)));
        const Matrix4 m = source.matrix();

        Transform derived(operations, rotations);
        // The origin has to be set separately because a matrix does not reveal its pivot, and the
        // derived translation depends on it.
        derived.setOrigin(source.origin());
        derived.setMatrix(m);
        // A channel setter recomposes from the derived channels.
        derived.setScale(derived.scale());
        EXPECT_FALSE(derived.isChannelsStale());
        ASSERT_LT(matrixDifference(derived.matrix(), m), 1e-9) << operations << " " << rotations << " trial " << trial;
        // Scales are compared directly, but angles are not: different sets of angles can describe
        // the same turn, and the matrix comparison already covers the turn.
        expectNear(derived.scale(), source.scale(), 1e-9);
      }
    }
  }
}

TEST(Transform, DerivedAnglesStayNearTheirPreviousValues) {
  Transform t("trs", "xyz");
  t.setRotation(Vector3(0, 0, 369));
  // Turns of 10 and 370 degrees give the same matrix, so the previous value decides. From 369 the
  // nearest reading is 370, which keeps an animated angle from jumping by a full turn.
  t.setMatrix(Matrix4::rotation(0, 0, 370, "xyz"));
  expectNear(t.rotation(), Vector3(0, 0, 370), 1e-6);

  // From a fresh channel the same matrix reads as the nearer 10 degrees.
  Transform fresh("trs", "xyz");
  fresh.setMatrix(Matrix4::rotation(0, 0, 370, "xyz"));
  expectNear(fresh.rotation(), Vector3(0, 0, 10), 1e-3);
}

// The scale is read from axis lengths, which have no sign, so -2 comes back as 2.
TEST(Transform, AMirroringMatrixReadsAsPositiveScalesAndStaysUntilAChannelChanges) {
  Transform t("trs", "xyz");
  const Matrix4 mirror = Matrix4::scale(-2, 3, 4) * Matrix4::translation(5, 6, 7);
  t.setMatrix(mirror);
  const Vector3 s = t.scale();
  EXPECT_GT(s.x, 0);
  EXPECT_GT(s.y, 0);
  EXPECT_GT(s.z, 0);
  expectNear(s, Vector3(2, 3, 4), 1e-12);
  // Reading the channels derives them but leaves the matrix as it was set, mirroring included.
  EXPECT_EQ(t.matrix(), mirror);
  // Even setting the scale to its present value makes the matrix stale, and the next one is
  // composed from the positive scales.
  t.setScale(s);
  EXPECT_NE(t.matrix(), mirror);
  // Only the mirroring is lost: positions keep their distances to the pivot.
  EXPECT_NEAR(t.matrix().m[0][0] * t.matrix().m[0][0] + t.matrix().m[0][1] * t.matrix().m[0][1] +
                  t.matrix().m[0][2] * t.matrix().m[0][2],
              4.0, 1e-9);
}

TEST(Transform, SettingTheScaleAfterAMatrixKeepsItsRotationAndTranslation) {
  Transform t("trs", "zyx");
  t.setOrigin(Vector3(1, 2, 3));
  t.setMatrix(Matrix4::rotation(10, 20, 30, "zyx") * Matrix4::translation(4, 5, 6));
  const Vector3 rotation = t.rotation();
  // The channels are derived from the matrix before the new scale goes in. Otherwise the rotation
  // and translation would still be those from before setMatrix.
  t.setScale(Vector3(2, 2, 2));
  expectNear(t.rotation(), rotation, 1e-12);
  // The pivot stays where the matrix put it.
  Transform expected("trs", "zyx");
  expected.setOrigin(Vector3(1, 2, 3));
  expected.setMatrix(Matrix4::rotation(10, 20, 30, "zyx") * Matrix4::translation(4, 5, 6));
  // The pivot is the right point to compare, since a scale about it leaves it in place whatever
  // the factor, while other points do move.
  expectNear(t.matrix() * Vector3(1, 2, 3), expected.matrix() * Vector3(1, 2, 3), 1e-9);
}

TEST(Transform, AMatrixWithACollapsedAxisGetsItRebuilt) {
  Transform t("trs", "xyz");
  // The y axis has length 0 and so no direction. The other two axes still settle the turn, because
  // the third must stand at right angles to both.
  t.setMatrix(Matrix4::scale(2, 0, 3));
  expectNear(t.scale(), Vector3(2, 0, 3), 1e-12);
  expectNear(t.rotation(), Vector3(0, 0, 0), 1e-6);
}

// A block collapsed along two or all three axes keeps the turn it had: what
// is left of it cannot tell the angles, and they must not drift from build
// to build.
TEST(Transform, AMatrixCollapsedAlongTwoAxesKeepsItsAngles) {
  // The scale 1e-300 is not zero, but it must be treated as collapsed just the same: its square is
  // too small for a double.
  const struct {
    Vector3 rotation, scale;
  } cases[] = {
      {{-1.5, 0, 0}, {1, 0, 0}},  {{30, 40, 50}, {0, 2, 0}},       {{0, 0, 75}, {0, 0, 3}},
      {{10, -20, 30}, {0, 0, 0}}, {{89.9, 12, 7}, {1, 1e-300, 0}},
  };
  // With "trs" the scale acts before the turn and with "srt" after it, so the collapse hits the
  // matrix in two different ways.
  for (const char* operations : {"trs", "srt"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::PrintToString(c.rotation) + " " + ::testing::PrintToString(c.scale) + " " + operations);
      Transform t(operations, "xyz");
      t.setRotation(c.rotation);
      t.setScale(c.scale);
      const Matrix4 m = t.matrix();
      // Setting the transform's own matrix makes the channels be derived again, with the angles
      // they held before as the one source for what the matrix has lost.
      t.setMatrix(m);
      expectNear(t.rotation(), c.rotation, 1e-9);
      expectNear(t.scale(), c.scale, 1e-12);
      EXPECT_LT(matrixDifference(t.matrix(), m), 1e-12);
    }
  }
}

TEST(Transform, BuiltFromAMatrixTakesItsRowsApart) {
  const Matrix4 m = Matrix4::scale(2, 3, 4) * Matrix4::rotation(0, 0, 30, "xyz") * Matrix4::translation(5, 6, 7);
  Transform t(m, Vector3(1, 1, 1), "trs", "xyz");
  expectNear(t.origin(), Vector3(1, 1, 1), 0);
  // The translation is the matrix's offset less the given origin: (5, 6, 7) - (1, 1, 1) = (4, 5,
  // 6).
  expectNear(t.translation(), Vector3(4, 5, 6), 1e-12);
  expectNear(t.scale(), Vector3(2, 3, 4), 1e-12);
  expectNear(t.rotation(), Vector3(0, 0, 30), 1e-6);
  // The constructor fills the channels and does not keep the matrix, which is composed again when
  // asked for.
  EXPECT_TRUE(t.isMatrixStale());

  // A collapsed row comes back as its own axis with scale 1.
  Transform flat(Matrix4::scale(2, 0, 1), Vector3(0, 0, 0), "trs", "xyz");
  // This differs from setMatrix, which reports a scale of 0 for a collapsed axis.
  expectNear(flat.scale(), Vector3(2, 1, 1), 0);
  expectNear(flat.rotation(), Vector3(0, 0, 0), 1e-9);
}

TEST(Transform, ResetKeepsTheOrders) {
  Transform t("rts", "zyx");
  t.setTranslation(Vector3(1, 2, 3));
  t.reSet();
  EXPECT_STREQ(t.getOperationPriority(), "rts");
  EXPECT_STREQ(t.getRotationPriority(), "zyx");
  EXPECT_EQ(t.matrix(), Matrix4::identity());
  // An order of four letters does not come through as given: the result is "xyz", and the former
  // "zyx" is gone.
  t.setRotationPriority("xyzw");
  EXPECT_STREQ(t.getRotationPriority(), "xyz");
}

TEST(Transform, IsCloseComparesChannelsButNotOrigins) {
  struct Case {
    Vector3 translation;
    Vector3 origin;
    bool close;
  };
  const Case cases[] = {
      {Vector3(0.5, 0, 0), Vector3(0, 0, 0), true},  // difference equal to the tolerance
      {Vector3(0.5001, 0, 0), Vector3(0, 0, 0), false},
      {Vector3(0, 0, -0.25), Vector3(9, 9, 9), true},  // origins ignored
  };
  for (const Case& c : cases) {
    Transform a("trs", "xyz"), b("trs", "xyz");
    b.setTranslation(c.translation);
    b.setOrigin(c.origin);
    EXPECT_EQ(a.isClose(b, 0.5), c.close);
  }
  // Stale channels are derived before comparing.
  Transform a("trs", "xyz"), b("trs", "xyz");
  b.setMatrix(Matrix4::rotation(0, 0.4, 0, "xyz"));
  // The rotation of b exists in its matrix alone until the comparison derives it. Its 0.4 degrees
  // then lie within 0.5 but not within 0.3.
  EXPECT_TRUE(a.isClose(b, 0.5));
  EXPECT_FALSE(a.isClose(b, 0.3));
}

TEST(Transform, InterpolationBlendsChannelsInTrsXyz) {
  Transform a("trs", "zyx"), b("trs", "zyx");
  a.setRotation(Vector3(0, 0, 350));
  b.setRotation(Vector3(0, 0, 10));
  b.setTranslation(Vector3(10, 20, 30));
  b.setScale(Vector3(3, 3, 3));
  // Each channel moves a quarter of the way: the angle is 350 + (10 - 350) * 0.25 = 265, and the
  // scale 1 + 2 * 0.25 = 1.5. The result has the order "xyz" although both inputs use "zyx", so
  // the blended angles are read in a different order from theirs.
  Transform mid = a.interpolate(b, 0.25);
  EXPECT_STREQ(mid.getOperationPriority(), "trs");
  EXPECT_STREQ(mid.getRotationPriority(), "xyz");
  expectNear(mid.rotation(), Vector3(0, 0, 265), 1e-12);  // no wrapping
  expectNear(mid.translation(), Vector3(2.5, 5, 7.5), 1e-12);
  expectNear(mid.scale(), Vector3(1.5, 1.5, 1.5), 1e-12);
}

TEST(Transform, OrientTransformFacesTheOtherTransform) {
  // The directions straight down and straight up are the special cases, where the heading about
  // the y axis is not determined by the target.
  const Vector3 directions[] = {Vector3(0, 0, -10), Vector3(10, 0, 0), Vector3(3, 4, -5),
                                Vector3(0, -10, 0), Vector3(0, 7, 0),  Vector3(-2, 0, 9)};
  for (const Vector3& d : directions) {
    Transform from("trs", "xyz"), to("trs", "xyz");
    from.setTranslation(Vector3(1, 2, 3));
    to.setTranslation(Vector3(1, 2, 3) + d);
    Transform facing = from.calcOrientTransform(&to, false, true);
    const double length = d.length();
    // The scale is uniform and equals the distance to the target, so the result carries both
    // direction and distance.
    expectNear(facing.scale(), Vector3(length, length, length), 1e-12);
    expectNear(facing.translation(), Vector3(0, 0, 0), 0);
    // The node looks along its -z axis; its y axis stays upright where it can.
    Transform turn("trs", "xyz");
    // The turn is rebuilt without the scale, so that the axis checks below work on unit vectors.
    turn.setRotation(facing.rotation());
    const Matrix4& r = turn.matrix();
    expectNear(unit(r * Vector3(0, 0, -1)), unit(d), 1e-6);
    // For a target straight above or below, the y axis has to tip to the horizontal, so the
    // upright check is left out.
    if (std::fabs(d.x) > 0.1 || std::fabs(d.z) > 0.1) {
      EXPECT_GT((r * Vector3(0, 1, 0)).y, 0.0);
    }
    // The cross product of the turned x and y axes must be the turned z axis, which shows that the
    // turn does not mirror.
    expectNear((r * Vector3(1, 0, 0)) ^ (r * Vector3(0, 1, 0)), r * Vector3(0, 0, 1), 1e-6);
  }
  // Between pivots.
  Transform a("trs", "xyz"), b("trs", "xyz");
  // Neither transform is translated. The distance of 10 comes from the pivot of `a` alone, so the
  // result shows that the pivots were measured.
  a.setOrigin(Vector3(0, 0, 10));
  Transform facing = a.calcOrientTransform(&b, true, true);
  expectNear(facing.scale(), Vector3(10, 10, 10), 1e-12);
}
