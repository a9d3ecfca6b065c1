#include "geometry/Line2.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Line2BSP.h"
#include "geometry/Triangle2.h"

TEST(Line2, NormalTurnsLeftAndDegenerateSegmentsGetUnitX) {
  const Line2 l(Vector2(1, 1), Vector2(4, 1));
  EXPECT_DOUBLE_EQ(l.normal.x, 0);
  EXPECT_DOUBLE_EQ(l.normal.y, 1);
  EXPECT_DOUBLE_EQ(l.distance(Vector2(0, 3)), 2);  // left is positive
  EXPECT_DOUBLE_EQ(l.distance(Vector2(0, -1)), -2);
  EXPECT_TRUE(l.contains(Vector2(7, 1)));  // on the line
  EXPECT_FALSE(l.contains(Vector2(7, 0.999)));

  // Squared length exactly at the limit is degenerate; just above is not.
  const double at = std::sqrt(1e-5);
  const Line2 flat(Vector2(0, 0), Vector2(0, at));
  if (flat.length2() <= 1e-5) {
    EXPECT_EQ(flat.normal, Vector2(1, 0));
  }
  const Line2 above(Vector2(0, 0), Vector2(0, at * 1.001));
  EXPECT_NEAR(above.normal.x, -1, 1e-12);
  EXPECT_NEAR(above.normal.y, 0, 1e-12);
  const Line2 point(Vector2(2, 2), Vector2(2, 2));
  EXPECT_EQ(point.normal, Vector2(1, 0));
  EXPECT_EQ(point.tValue(Vector2(5, 5)), 0);
  EXPECT_EQ(point.length(), 0);
}

TEST(Line2, SegmentIntersectionTable) {
  struct Case {
    Vector2 a0, a1, b0, b1;
    bool hit;
    double t;
  } cases[] = {
      {{0, 0}, {2, 0}, {1, -1}, {1, 1}, true, 0.5},  // plain crossing
      {{0, 0}, {2, 0}, {0, 0}, {0, 3}, true, 0.0},   // touch at this origin
      {{0, 0}, {2, 0}, {2, -1}, {2, 0}, true, 1.0},  // touch at this end
      {{0, 0}, {2, 0}, {0, 1}, {2, 1}, false, 0},    // parallel
      {{0, 0}, {2, 0}, {1, 0}, {3, 0}, false, 0},    // collinear overlap counts as parallel
      {{0, 0}, {2, 0}, {3, -1}, {3, 1}, false, 0},   // beyond the end
      {{0, 0}, {2, 0}, {1, 0.5}, {1, 2}, false, 0},  // other stays on one side
  };
  for (const Case& c : cases) {
    const Line2 a(c.a0, c.a1), b(c.b0, c.b1);
    double t = -1;
    EXPECT_EQ(a.intersects(b, &t), c.hit) << c.b0.x << "," << c.b0.y;
    if (c.hit) {
      EXPECT_NEAR(t, c.t, 1e-12);
    }
  }
  Vector2 p;
  EXPECT_TRUE(Line2(Vector2(0, 0), Vector2(1, 0)).intersectionPoint(Line2(Vector2(5, 1), Vector2(5, 2)), &p));
  EXPECT_NEAR(p.x, 5, 1e-12);
  EXPECT_NEAR(p.y, 0, 1e-12);
  EXPECT_FALSE(Line2(Vector2(0, 0), Vector2(1, 0)).intersectionPoint(Line2(Vector2(0, 1), Vector2(1, 1)), &p));
}

TEST(Line2, OffsetByNormalMovesLeftAndKeepsTheOriginal) {
  const Line2 l(Vector2(0, 0), Vector2(0, 2));  // points up: left is -x
  const Line2 m = l.offsetByNormal(1.5);
  EXPECT_NEAR(m.origin.x, -1.5, 1e-12);
  EXPECT_NEAR(m.distance(Vector2(-1.5, 7)), 0, 1e-12);
  EXPECT_EQ(l.origin, Vector2(0, 0));
  EXPECT_DOUBLE_EQ(l.tValue(Vector2(3, 1)), 0.5);
}

TEST(Triangle2, CollinearCornersGiveZeroDet) {
  EXPECT_EQ(Triangle2(Vector2(0, 0), Vector2(1, 1), Vector2(3, 3)).det, 0.0);
  // Counter-clockwise corners give a negative det (minus twice the area).
  EXPECT_DOUBLE_EQ(Triangle2(Vector2(0, 0), Vector2(2, 0), Vector2(0, 2)).det, -4.0);
}

TEST(Line2BSP, NearestSegmentOverSplitTree) {
  Line2BSP bsp;
  int id = -1;
  EXPECT_FALSE(bsp.closestHit(Vector2(0, 0), 10, &id));
  bsp.addLine(0, Vector2(0, 0), Vector2(10, 0));
  bsp.addLine(1, Vector2(5, -5), Vector2(5, 5));  // split by the root
  bsp.addLine(2, Vector2(0, 3), Vector2(10, 3));
  bsp.addLine(3, Vector2(-1, -9), Vector2(11, -9));
  EXPECT_EQ(bsp.count, 7);  // segments 1, 2 and 3 are each cut in two
  struct Probe {
    Vector2 p;
    int id;
  } probes[] = {{{2, 2.6}, 2}, {{2, 0.2}, 0}, {{5.3, -4}, 1}, {{5.1, 1.5}, 1}, {{2, -8}, 3}};
  for (const Probe& q : probes) {
    id = -1;
    EXPECT_TRUE(bsp.closestHit(q.p, 100, &id));
    EXPECT_EQ(id, q.id) << q.p.x << "," << q.p.y;
  }
  EXPECT_FALSE(bsp.closestHit(Vector2(50, 50), 1, &id));
}
