// Rings and rectangles: the ellipse table, members laid round a ring or a
// rectangle by their widths and turned outwards, and sizes, extents and
// angles that would divide by zero or give no number.
#include "animation/CalcDistributeCircleSquare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "animation/AnimPathAction.h"

namespace {

void expectNear(const Vector3& got, const Vector3& want, double tolerance) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

// Members measured as the pose measures them: bounds, sizes and centres.
struct Members {
  qrArrayClass<Bounds3> bounds;
  qrArrayClass<Vector3> sizes;
  qrArrayClass<Vector3> centers;
  Vector3 total = Vector3::zero();

  void add(const Bounds3& b, const Vector3& center) {
    bounds.add(b);
    const Vector3 size = b.maxCorner() - b.minCorner();
    sizes.add(size);
    centers.add(center);
    total += size;
  }
  // n cubes of side 10 about their origins, their centre measured at `centerY`.
  static Members cubes(int n, double centerY) {
    Members m;
    for (int i = 0; i < n; ++i) m.add(Bounds3(Vector3(-5, -5, -5), Vector3(5, 5, 5)), Vector3(0, centerY, 0));
    return m;
  }
};

// The placement of every member in order, with the caller's cursor rules.
std::vector<Transform> arrange(Members& m, int type, double S, double p1, double p2, double p2b,
                               const Vector3& origin = Vector3::zero()) {
  qrArrayClass<EllipseStruct> table;
  double Lt = 0.0;
  if (type != kDistributeSquare) Lt = BuildEllipseTable(table, S, p1);
  Vector3 cursor = Vector3::zero();
  std::vector<Transform> out;
  for (int j = 0; j < m.sizes.count; ++j) {
    Transform t("trs", "xyz");
    t.setOrigin(origin);
    t.setScale(Vector3(3, 3, 3));
    CircleSquareCursorBefore(type, j, cursor, m.bounds, m.sizes, m.centers);
    out.push_back(CalcDistributeCircleSquare(nullptr, t, type, S, p1, p2, p2b, j, m.sizes.count, cursor, m.total,
                                             m.bounds, m.sizes, m.centers, table, Lt));
    CircleSquareCursorAfter(type, j, cursor, m.bounds, m.sizes, m.centers);
  }
  return out;
}

// Where the member's pivot lands.
Vector3 pivot(Transform& t) { return t.translation() + t.origin(); }

TEST(EllipseTable, SpacesAThousandPointsRoundTheEllipse) {
  qrArrayClass<EllipseStruct> table;
  const double Lt = BuildEllipseTable(table, 100.0, 0.0);
  ASSERT_EQ(table.count, kEllipseTableSize);
  EXPECT_DOUBLE_EQ(table.data[0].x, 500.0);
  EXPECT_DOUBLE_EQ(table.data[0].y, 0.0);
  EXPECT_EQ(table.data[0].arcLength, 0.0);
  EXPECT_DOUBLE_EQ(table.data[999].angle, 360.0);
  for (int i = 1; i < table.count; ++i) ASSERT_GT(table.data[i].arcLength, table.data[i - 1].arcLength);
  EXPECT_NEAR(Lt, 2 * M_PI * 500.0, 0.05);
  EXPECT_EQ(Lt, table.data[999].arcLength);
}

TEST(EllipseTable, TheAspectNarrowsOneAxis) {
  double A = 0, Bv = 0;
  CalcEllipseRadii(100.0, 0.0, &A, &Bv);
  EXPECT_EQ(A, 100.0);
  EXPECT_EQ(Bv, 100.0);
  CalcEllipseRadii(100.0, 50.0, &A, &Bv);  // e = 0.5
  EXPECT_DOUBLE_EQ(A, 100.0 / 1.02);
  EXPECT_EQ(Bv, 100.0);
  CalcEllipseRadii(100.0, -50.0, &A, &Bv);
  EXPECT_EQ(A, 100.0);
  EXPECT_DOUBLE_EQ(Bv, 100.0 / 1.02);
}

// Four equal members round a full ring of size 100 about Y: radius 50,
// a quarter turn apart from the start angle, each facing outwards.
TEST(CircleY, PutsEveryPivotOnACircleOfHalfTheSize) {
  Members m = Members::cubes(4, 0.0);
  std::vector<Transform> placed = arrange(m, kDistributeCircleY, 100.0, 0.0, 0.0, 360.0);
  for (int j = 0; j < 4; ++j) {
    const Vector3 p = pivot(placed[j]);
    EXPECT_NEAR(std::hypot(p.x, p.z), 50.0, 1e-9) << j;
    EXPECT_NEAR(p.y, 0.0, 1e-9);
    const double angle = j * M_PI / 2;
    expectNear(p, Vector3(50 * std::sin(angle), 0, 50 * std::cos(angle)), 0.5);
    EXPECT_NEAR(placed[j].rotation().y, 90.0 * j, 0.5) << j;
    expectNear(placed[j].scale(), Vector3(1, 1, 1), 0.0);
  }
  // The start angle turns the whole ring.
  std::vector<Transform> turned = arrange(m, kDistributeCircleY, 100.0, 0.0, 90.0, 450.0);
  expectNear(pivot(turned[0]), Vector3(50, 0, 0), 0.5);
}

// On a ring about Z the first member sits on +Y; with an arc of 180 degrees
// four members fill half the ring. A member measured from its centre is
// pushed out by its own offset scaled by the local radius.
TEST(CircleZ, FillsTheArcFromPlusY) {
  Members m = Members::cubes(4, 0.0);  // offset C.y + min.y = -5
  std::vector<Transform> placed = arrange(m, kDistributeCircleZ, 100.0, 0.0, 0.0, 180.0);
  // Radius 25 + 25 + 4 × 25 × (-5) / 100 = 45.
  expectNear(pivot(placed[0]), Vector3(0, 45, 0), 1e-9);
  EXPECT_NEAR(AnimPathAction::Mod360(placed[0].rotation().z), 0.0, 1e-6);
  for (int j = 0; j < 4; ++j) {
    const double angle = j * M_PI / 4;
    expectNear(pivot(placed[j]), Vector3(45 * std::sin(angle), 45 * std::cos(angle), 0), 0.5);
  }
  // At a quarter turn the member stands on +X, its up axis turned to +X.
  EXPECT_NEAR(placed[2].rotation().z, 270.0, 0.5);
}

TEST(CircleX, TurnsTheRingAboutX) {
  Members m = Members::cubes(4, 0.0);
  std::vector<Transform> placed = arrange(m, kDistributeCircleX, 100.0, 0.0, 0.0, 360.0);
  for (int j = 0; j < 4; ++j) {
    const Vector3 p = pivot(placed[j]);
    EXPECT_NEAR(p.x, 0.0, 1e-9);
    EXPECT_NEAR(std::hypot(p.y, p.z), 50.0, 1e-6) << j;
  }
}

// Eight members of width 10 round a 100 × 100 square: an eighth of the
// perimeter apart from the middle of the top edge, clockwise, each turned
// to face out of its edge.
struct SquareSlot {
  Vector3 pivot;
  double rotationZ;
};

TEST(Square, WalksTheRectangleClockwiseFromTheTop) {
  Members m = Members::cubes(8, 5.0);  // offset 0
  const Vector3 origin(2, 3, 4);
  std::vector<Transform> placed = arrange(m, kDistributeSquare, 100.0, 0.0, 0.0, 360.0, origin);
  const SquareSlot want[8] = {{{0, 50, 0}, 0},    {{50, 50, 0}, -90},  {{50, 0, 0}, -90}, {{50, -50, 0}, 180},
                              {{0, -50, 0}, 180}, {{-50, -50, 0}, 90}, {{-50, 0, 0}, 90}, {{-50, 50, 0}, 0}};
  for (int j = 0; j < 8; ++j) {
    SCOPED_TRACE(j);
    expectNear(pivot(placed[j]), want[j].pivot, 1e-9);
    expectNear(placed[j].origin(), origin, 0.0);
    EXPECT_EQ(placed[j].rotation().z, want[j].rotationZ);
    expectNear(placed[j].scale(), Vector3(1, 1, 1), 0.0);
  }
}

TEST(VersionThree, PushesEveryRingByHalfTheMemberHeight) {
  Members m = Members::cubes(2, 0.0);
  qrArrayClass<EllipseStruct> table;
  const double Lt = BuildEllipseTable(table, 100.0, 0.0);
  Vector3 cursor = Vector3::zero(), largest = Vector3::zero();
  Transform t("trs", "xyz");
  CircleSquareCursorBefore_V3(kDistributeCircleZ, 0, cursor, m.sizes);
  Transform first = CalcDistributeCircleSquare_V3(nullptr, t, kDistributeCircleZ, 100.0, 0.0, 0.0, 0, 2, cursor,
                                                  m.total, largest, m.sizes, table, Lt);
  expectNear(pivot(first), Vector3(0, 55, 0), 1e-9);  // 25 + 25 + 10 / 2
  CircleSquareCursorAfter_V3(kDistributeCircleZ, 0, cursor, m.sizes);
  CircleSquareCursorBefore_V3(kDistributeCircleZ, 1, cursor, m.sizes);
  // Centre to centre: half way round the full ring.
  Transform second = CalcDistributeCircleSquare_V3(nullptr, t, kDistributeCircleZ, 100.0, 0.0, 0.0, 1, 2, cursor,
                                                   m.total, largest, m.sizes, table, Lt);
  expectNear(pivot(second), Vector3(0, -55, 0), 0.5);
}

// Sizes, extents and angles that would divide by zero or give no number:
// every member still gets a finite place.
struct BadCase {
  const char* what;
  double S, p1, p2, p2b;
  bool flat;  // members without extent
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class BadDistribution : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadDistribution, GivesFinitePlaces) {
  const BadCase& c = GetParam();
  for (int type : {kDistributeCircleX, kDistributeCircleY, kDistributeCircleZ, kDistributeSquare}) {
    Members m;
    for (int i = 0; i < 3; ++i) {
      if (c.flat)
        m.add(Bounds3(Vector3(0, 0, 0), Vector3(0, 0, 0)), Vector3(0, 0, 0));
      else
        m.add(Bounds3(Vector3(-5, -5, -5), Vector3(5, 5, 5)), Vector3(0, 0, 0));
    }
    std::vector<Transform> placed = arrange(m, type, c.S, c.p1, c.p2, c.p2b);
    for (Transform& t : placed) {
      const Matrix4& mat = t.matrix();
      for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) ASSERT_TRUE(std::isfinite(mat[i][k])) << "type " << type;
    }
    if (c.flat) {
      // Without extent every member starts the arc.
      for (Transform& t : placed) expectNear(pivot(t), pivot(placed[0]), 1e-9);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, BadDistribution,
                         ::testing::Values(BadCase{"size 0", 0.0, 0.0, 0.0, 360.0, false},
                                           BadCase{"size 0 narrowed", 0.0, 80.0, 0.0, 360.0, false},
                                           BadCase{"no extent", 100.0, 0.0, 0.0, 360.0, true},
                                           BadCase{"huge aspect", 100.0, 1e300, 0.0, 360.0, false},
                                           BadCase{"huge negative aspect", 100.0, -1e300, 0.0, 360.0, false},
                                           BadCase{"infinite start", 100.0, 0.0, HUGE_VAL, 360.0, false},
                                           BadCase{"no-number end", 100.0, 0.0, 0.0, NAN, false},
                                           BadCase{"huge angles", 100.0, 0.0, -1e300, 1e300, false},
                                           BadCase{"negative size", -100.0, 0.0, 0.0, 360.0, false}));

}  // namespace
