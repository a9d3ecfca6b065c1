/*
 * Checks that concave polygons are cut into triangles of their own corners, and that convex and
 * degenerate input is told apart. The triangles come back as corner indices, three in a row. For
 * flat polygons the tests measure signed area and look up centroids; together these reveal gaps,
 * overlaps, flipped triangles and triangles outside the outline. A tilted polygon is measured in
 * space instead, as the flat helpers read only x and y.
 */
#include "geometry/EarClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/ConcaveShapes.h"

namespace {

using Points = std::vector<Vector3>;

// Twice the signed area of a flat polygon in the plane z = 0.
double twiceArea(const Points& p) {
  double sum = 0;
  for (size_t k = 0; k < p.size(); ++k) {
    const Vector3& a = p[k];
    const Vector3& b = p[(k + 1) % p.size()];
    // The sum is positive for anticlockwise corners and negative for clockwise ones. A unit square
    // gives 0 + 1 + 1 + 0 = 2.
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

// Whether a point lies inside a polygon (even-odd rule).
bool inside(const Points& p, double x, double y) {
  bool in = false;
  // j trails k and starts at the last corner, so the closing side is tested too. A level side has
  // both ends on the same side of y and is skipped, which keeps the division from meeting zero.
  for (size_t k = 0, j = p.size() - 1; k < p.size(); j = k++)
    if ((p[k].y > y) != (p[j].y > y) && x < (p[j].x - p[k].x) * (y - p[k].y) / (p[j].y - p[k].y) + p[k].x) in = !in;
  return in;
}

struct Case {
  const char* what;
  Points corners;
};

// TiltedPlane takes the first entry and expects an area of 7, so the U has to stay in front.
std::vector<Case> concaveCases() {
  return {
      {"U of area 7", concave::letterU()},
      {"five-pointed star", concave::star(5, 2, 0.8)},
      {"comb of 40 teeth", concave::comb(40)},
      {"collinear run on a concave edge", concave::collinearRun()},
      {"nearly collinear run",
       {{0, 0, 0}, {1, 1e-13, 0}, {2, -1e-13, 0}, {3, 0, 0}, {3, 3, 0}, {1.5, 0.5, 0}, {0, 3, 0}}},
      {"repeated corners", {{0, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 3, 0}, {2, 1, 0}, {2, 1, 0}, {0, 3, 0}, {0, 0, 0}}},
      // A square with a square hole, joined by a bridge whose two corners repeat.
      {"keyhole",
       {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}, {1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}, {1, 1, 0}}},
      {"spiral",
       {{0, 0, 0},
        {5, 0, 0},
        {5, 5, 0},
        {1, 5, 0},
        {1, 2, 0},
        {3, 2, 0},
        {3, 3, 0},
        {2, 3, 0},
        {2, 4, 0},
        {4, 4, 0},
        {4, 1, 0},
        {0, 1, 0}}},
  };
}

}  // namespace

TEST(EarClip, TrianglesCoverConcavePolygonsExactly) {
  for (Case c : concaveCases()) {
    SCOPED_TRACE(c.what);
    // Each outline is run in both directions, since the caller may give corners either way round.
    for (bool reversed : {false, true}) {
      Points p = c.corners;
      if (reversed) p.assign(c.corners.rbegin(), c.corners.rend());
      EXPECT_FALSE(isConvexPolygon(p.data(), int(p.size())));
      std::vector<int> triangles;
      ASSERT_TRUE(earClipPolygon(p.data(), int(p.size()), triangles));
      ASSERT_EQ(triangles.size() % 3, 0u);
      double sum = 0;
      // Triangles must turn the same way as their polygon; this factor makes their areas positive
      // in both directions.
      const double sign = twiceArea(p) > 0 ? 1 : -1;
      for (size_t i = 0; i < triangles.size(); i += 3) {
        const Points t{p[size_t(triangles[i])], p[size_t(triangles[i + 1])], p[size_t(triangles[i + 2])]};
        const double a = twiceArea(t) * sign;
        // The limit also rules out ears made from the nearly collinear run alone, whose doubled
        // area is only about 3e-13.
        EXPECT_GT(a, 1e-9) << "triangle " << i / 3 << " is a sliver or turns the wrong way";
        sum += a;
        // Its centroid lies in the polygon (the keyhole's hole is outside).
        EXPECT_TRUE(inside(p, (t[0].x + t[1].x + t[2].x) / 3, (t[0].y + t[1].y + t[2].y) / 3)) << "triangle " << i / 3;
      }
      // For the keyhole the doubled area is 2 * (16 - 4) = 24; triangles laid over the hole would
      // add to it.
      EXPECT_NEAR(sum, std::fabs(twiceArea(p)), 1e-9);
    }
  }
}

TEST(EarClip, ConvexAndDegeneratePolygons) {
  const Points square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const Points straightSide{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
  const Points line{{0, 0, 0}, {1, 1, 1}, {3, 3, 3}};
  const Points point{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}};
  // Every corner turns the same way, so checking the turns alone would call this convex.
  const Points twice{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
  EXPECT_TRUE(isConvexPolygon(square.data(), 4));
  EXPECT_TRUE(isConvexPolygon(straightSide.data(), 5));
  EXPECT_FALSE(isConvexPolygon(twice.data(), 8));  // goes round twice: a fan covers it twice
  std::vector<int> triangles;
  EXPECT_FALSE(earClipPolygon(line.data(), 3, triangles));
  EXPECT_FALSE(earClipPolygon(point.data(), 3, triangles));
  EXPECT_FALSE(earClipPolygon(square.data(), 2, triangles));
  EXPECT_FALSE(isConvexPolygon(line.data(), 3));
  EXPECT_TRUE(triangles.empty());
  // The cross products are 0, -4, 4 and 0. Their sum gives no normal to clip against, while the
  // lopsided one below sums to -8 and has one.
  const Points balanced{{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}};  // halves that cancel: no plane
  EXPECT_FALSE(earClipPolygon(balanced.data(), 4, triangles));
  const Points crossing{{0, 0, 0}, {4, 4, 0}, {4, 0, 0}, {0, 2, 0}};  // a lopsided bow tie still ends in triangles
  ASSERT_TRUE(earClipPolygon(crossing.data(), 4, triangles));
  EXPECT_FALSE(triangles.empty());
  for (int corner : triangles) EXPECT_TRUE(corner >= 0 && corner < 4);
}

// A concave polygon standing in a tilted plane keeps its area.
TEST(EarClip, TiltedPlane) {
  const Points u = concaveCases()[0].corners;
  Points tilted;
  const double c = std::cos(0.7), s = std::sin(0.7);
  // Turning about the x axis and lifting by 5 keeps all areas. Measured in x and y alone, the U
  // would shrink to 7 * cos(0.7), about 5.35.
  for (const Vector3& p : u) tilted.push_back(Vector3(p.x, p.y * c, p.y * s + 5));
  std::vector<int> triangles;
  ASSERT_TRUE(earClipPolygon(tilted.data(), int(tilted.size()), triangles));
  double area = 0;
  for (size_t i = 0; i < triangles.size(); i += 3) {
    const Vector3 a = tilted[size_t(triangles[i])], b = tilted[size_t(triangles[i + 1])],
                  d = tilted[size_t(triangles[i + 2])];
    const Vector3 n = (b - a) ^ (d - a);
    area += 0.5 * std::sqrt(dot(n, n));
  }
  EXPECT_NEAR(area, 7.0, 1e-9);
}
