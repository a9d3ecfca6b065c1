/*
 * Checks that a plane built from three points, a polygon or explicit coefficients ends up with a
 * unit normal (a, b, c) and an offset d for which dot(normal, p) + d = 0 on the plane. The order
 * of the points decides which way the normal faces. Input that gives no direction makes set return
 * -1 and leaves the plane all zero.
 */
#include "core/PlaneEq.h"

#include <gtest/gtest.h>

namespace {

// Keeps the points in the order given, since reversing them would flip the expected normal.
qrArrayClass<Vector3> polygon(std::initializer_list<Vector3> points) {
  qrArrayClass<Vector3> array;
  for (const Vector3& p : points) array.add(p);
  return array;
}

// Signs matter here: the same plane facing the other way fails.
void expectPlane(const PlaneEq& plane, double a, double b, double c, double d) {
  EXPECT_NEAR(plane.a, a, 1e-12);
  EXPECT_NEAR(plane.b, b, 1e-12);
  EXPECT_NEAR(plane.c, c, 1e-12);
  EXPECT_NEAR(plane.d, d, 1e-12);
}

}  // namespace

TEST(PlaneEq, DefaultIsAllZero) {
  EXPECT_EQ(PlaneEq(), PlaneEq());
  expectPlane(PlaneEq(), 0, 0, 0, 0);
}

TEST(PlaneEq, ThroughThreePointsAndFromPolygonAgree) {
  const Vector3 p0(0, 0, 0), p1(1, 0, 0), p2(0, 1, 0);
  PlaneEq fromPoints;
  EXPECT_EQ(fromPoints.set(p0, p1, p2), 0);
  expectPlane(fromPoints, 0, 0, 1, 0);
  PlaneEq fromArray;
  EXPECT_EQ(fromArray.set(polygon({p0, p1, p2})), 0);
  expectPlane(fromArray, 0, 0, 1, 0);
  expectPlane(PlaneEq(p0, p1, p2), 0, 0, 1, 0);

  // Clockwise seen from +z: the normal faces down.
  expectPlane(PlaneEq(polygon({{0, 0, 5}, {0, 2, 5}, {2, 2, 5}, {2, 0, 5}})), 0, 0, -1, 5);
  // The edges (0, 1, 0) and (1, 0, 0) have the cross product (0, 0, -1); at z = 3 that needs d =
  // 3.
  expectPlane(PlaneEq(Vector3(0, 0, 3), Vector3(0, 1, 3), Vector3(1, 0, 3)), 0, 0, -1, 3);
}

TEST(PlaneEq, PolygonPlanePassesThroughTheAverage) {
  // A slightly warped quad: z = 0, 0, 0, 1 at the corners.
  const qrArrayClass<Vector3> quad = polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}});
  PlaneEq plane(quad);
  EXPECT_NEAR(plane.normal().length(), 1.0, 1e-15);
  // The corners sum to (2, 2, 1), so the average is (0.5, 0.5, 0.25).
  const Vector3 average = Vector3(2, 2, 1) * 0.25;
  EXPECT_NEAR(dot(plane.normal(), average) + plane.d, 0.0, 1e-15);
  EXPECT_GT(plane.c, 0.0);
}

TEST(PlaneEq, GivenPlaneIsScaledToUnitNormal) {
  PlaneEq plane;
  // The offset is divided by the normal's length too: 4 / 2 = 2 here, and -10 / 5 = -2 below.
  EXPECT_EQ(plane.set(Vector3(0, 0, 2), 4), 0);
  expectPlane(plane, 0, 0, 1, 2);
  EXPECT_EQ(plane.set(3, 0, 4, -10), 0);
  expectPlane(plane, 0.6, 0, 0.8, -2);
}

TEST(PlaneEq, DegenerateInputZeroesThePlane) {
  // A valid, nonzero plane, so that a failed set which merely kept the old values would be
  // noticed.
  const PlaneEq earlier(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0));
  struct Case {
    const char* what;
    int (*apply)(PlaneEq&);
  };
  const Case cases[] = {
      {"collinear points", [](PlaneEq& p) { return p.set(Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2)); }},
      {"coincident points", [](PlaneEq& p) { return p.set(Vector3(1, 2, 3), Vector3(1, 2, 3), Vector3(1, 2, 3)); }},
      {"zero normal", [](PlaneEq& p) { return p.set(Vector3(0, 0, 0), 4.0); }},
      {"zero components", [](PlaneEq& p) { return p.set(0.0, 0.0, 0.0, 1.0); }},
      {"two points",
       [](PlaneEq& p) {
         return p.set(polygon({{0, 0, 0}, {1, 0, 0}}));
       }},
      {"no points", [](PlaneEq& p) { return p.set(qrArrayClass<Vector3>()); }},
      {"collinear polygon",
       [](PlaneEq& p) {
         return p.set(polygon({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {2, 0, 0}}));
       }},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, as the previous one has zeroed its plane.
    PlaneEq plane = earlier;
    EXPECT_EQ(c.apply(plane), -1) << c.what;
    EXPECT_EQ(plane, PlaneEq()) << c.what;
  }
}
