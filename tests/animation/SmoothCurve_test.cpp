// Smoothed transition curves: the Bezier point and frame, and the
// arc-length table that reads the curve at constant speed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "animation/SmoothCurve.h"

namespace {

SmoothCurve curveThrough(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  SmoothCurve curve;
  const Vector3 p[] = {a, b, c, d};
  for (int i = 0; i < 4; ++i) curve.setPoint(i, p[i]);
  return curve;
}

void expectNear(const Vector3& got, const Vector3& want, double tolerance) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(SmoothCurve, AStraightCurveHasOneFrameEverywhere) {
  SmoothCurve curve = curveThrough({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0});
  curve.calcEval(30);
  ASSERT_EQ(curve.sampleCount(), 31);
  for (double s : {0.0, 0.2, 0.5, 0.77, 1.0}) {
    SCOPED_TRACE(s);
    Vector3 tangent;
    Vector3 normal;
    const Vector3 p = curve.evaluate(s, &tangent, &normal);
    if (s > 0.1) expectNear(p, {3 * s, 0, 0}, 1e-12);
    expectNear(tangent, {1, 0, 0}, 1e-12);
    expectNear(normal, {0, -1, 0}, 1e-12);
  }
}

// The control points crowd at the start, so the plain parameter runs slowly
// there; the table reads equal steps of length as equal fractions.
TEST(SmoothCurve, TheTableReadsAtConstantSpeed) {
  SmoothCurve curve = curveThrough({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {8, 0, 0});
  EXPECT_NEAR(curve.evaluate(0.5, nullptr, nullptr).x, 1.0, 1e-12);  // 8 u^3 without a table
  curve.calcEval(400);
  const struct {
    double s;
    double x;
  } cases[] = {{0.25, 2.0}, {0.5, 4.0}, {0.75, 6.0}, {1.0, 8.0}};
  for (const auto& c : cases) EXPECT_NEAR(curve.evaluate(c.s, nullptr, nullptr).x, c.x, 0.01) << c.s;
}

TEST(SmoothCurve, WithoutATableTheCurveParameterIsRead) {
  SmoothCurve curve = curveThrough({0, 0, 0}, {0, 4, 0}, {4, 4, 1}, {4, 0, 2});
  for (double u : {0.0, 0.3, 0.6, 1.0}) {
    Vector3 t1, n1, t2, n2;
    const Vector3 a = curve.evaluate(u, &t1, &n1);
    const Vector3 b = curve.evaluateCurve(u, &t2, &n2);
    EXPECT_EQ(a, b);
    EXPECT_EQ(t1, t2);
    EXPECT_EQ(n1, n2);
  }
  // A cubic at u = 0.5: (p0 + 3 p1 + 3 p2 + p3) / 8.
  expectNear(curve.evaluateCurve(0.5, nullptr, nullptr), {2.0, 3.0, 0.625}, 1e-12);
  curve.calcEval(10);
  curve.resetEval();
  EXPECT_EQ(curve.sampleCount(), 0);
  EXPECT_EQ(curve.evaluate(0.3, nullptr, nullptr), curve.evaluateCurve(0.3, nullptr, nullptr));
}

TEST(SmoothCurve, TheTableStartsAtTheFirstSampleNotTheStartPoint) {
  SmoothCurve curve = curveThrough({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0});
  curve.calcEval(2);
  // Samples at u = 1/3 and 2/3, then the end point.
  expectNear(curve.evaluate(0.0, nullptr, nullptr), {1, 0, 0}, 1e-12);
  EXPECT_NEAR(curve.lengths.data[0], 1.0 / 3.0, 1e-12);
  EXPECT_NEAR(curve.lengths.data[1], 2.0 / 3.0, 1e-12);
  EXPECT_EQ(curve.lengths.data[2], 1.0);
}

TEST(SmoothCurve, ACurveWithoutLengthKeepsZeroLengthsAndZeroTangents) {
  SmoothCurve curve = curveThrough({2, 3, 4}, {2, 3, 4}, {2, 3, 4}, {2, 3, 4});
  curve.calcEval(5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(curve.lengths.data[i], 0.0);
  EXPECT_EQ(curve.lengths.data[5], 1.0);
  for (double s : {0.0, 0.5, 1.0}) {
    Vector3 tangent{9, 9, 9};
    EXPECT_EQ(curve.evaluate(s, &tangent, nullptr), Vector3(2, 3, 4));
    EXPECT_EQ(tangent, Vector3::zero());
  }
}

// Frame counts and fractions from a damaged scene: no table read out of
// range, no endless search, no NaN from a zero step.
TEST(SmoothCurve, OddCountsAndFractionsStayDefined) {
  SmoothCurve curve = curveThrough({0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0});
  for (int n : {0, -7}) {
    curve.calcEval(n);
    ASSERT_EQ(curve.sampleCount(), 1);
    expectNear(curve.evaluate(0.5, nullptr, nullptr), {3, 0, 0}, 1e-12);
  }
  curve.calcEval(std::numeric_limits<int>::max());
  EXPECT_EQ(curve.sampleCount(), SmoothCurve::kMaxSamples + 1);
  curve.calcEval(20);
  Vector3 tangent{7, 7, 7};
  EXPECT_EQ(curve.evaluate(std::nan(""), &tangent, nullptr), Vector3(3, 0, 0));
  EXPECT_EQ(curve.evaluate(2.0, &tangent, nullptr), Vector3(3, 0, 0));
  EXPECT_EQ(tangent, Vector3(7, 7, 7));  // past the end the frame is left alone
  curve.setPoint(4, {100, 100, 100});
  curve.setPoint(-1, {100, 100, 100});
  EXPECT_EQ(curve.getPoint(4), Vector3::zero());
  EXPECT_EQ(curve.getPoint(3), Vector3(3, 0, 0));
}

TEST(SmoothCurve, ACopyCarriesPointsAndTable) {
  SmoothCurve curve = curveThrough({0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0});
  curve.calcEval(12);
  curve.firstTransform.setTranslation({1, 2, 3});
  SmoothCurve copy(curve);
  EXPECT_EQ(copy.sampleCount(), 13);
  EXPECT_EQ(copy.firstTransform.translation(), Vector3(1, 2, 3));
  for (double s : {0.1, 0.45, 0.9}) EXPECT_EQ(copy.evaluate(s, nullptr, nullptr), curve.evaluate(s, nullptr, nullptr));
}

}  // namespace
