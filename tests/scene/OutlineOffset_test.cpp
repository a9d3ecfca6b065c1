/*
 * Checks how closed outlines are moved outward or inward by a distance. The worked cases run small
 * loops through offsetFace or offsetFace_EdgeOffsetVersion and compare the placed points with
 * positions found by hand, while the last two tests measure how near the result comes to its
 * input, on seeded random stars and on font glyphs. Between them the edge queries and corner
 * normals are tested on their own. The direction of the input decides which side is outward: a
 * positive distance grows a counterclockwise loop and moves a clockwise one into itself.
 */
#include "scene/OutlineOffset.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Diagnostics.h"
#include "tests/scene/GlyphLoops.h"

namespace {

using Loop = qrArrayClass<Vector2>;

Loop loopOf(const std::vector<Vector2>& points) {
  Loop loop;
  for (const Vector2& p : points) loop.add(p);
  return loop;
}

Loop square(double side) { return loopOf({{0, 0}, {side, 0}, {side, side}, {0, side}}); }

// Chooses between the two entry points. They agree on the shrunk square but part on a left turn
// after a tiny edge taken inward, where Plain mitres and EdgeOffset places the point square to the
// outgoing edge.
enum class Variant { Plain, EdgeOffset };

struct OffsetCase {
  const char* what;
  // Point i of expected answers point i of loop, so both lists need the same length.
  std::vector<Vector2> loop;
  double distance;
  Variant variant;
  int mitreFan;
  std::vector<Vector2> expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label for a failing
// case instead of the raw bytes of the struct.
void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.what; }

// A 45-degree right turn after an edge of the given length at (6, 10).
std::vector<Vector2> rightTurnAfter(double shortEdge) {
  const double r = std::sqrt(0.5);
  // Only the edge into b changes with shortEdge. The edge leaving b runs 3 units up and to the
  // left, and the last point shares its end height, so the loop closes with a horizontal and a
  // vertical edge.
  const Vector2 b(6 - shortEdge, 10);
  return {{0, 0}, {10, 0}, {10, 10}, {6, 10}, b, b + Vector2(-r, r) * 3, {0, 10 + 3 * r}};
}

// A 40-degree left turn after an edge of 0.005 at (10.005, 0).
std::vector<Vector2> leftTurnAfterShortEdge() {
  const double a = 40 * M_PI / 180;
  const Vector2 b(10.005, 0), c = b + Vector2(std::cos(a), std::sin(a)) * 5;
  return {{0, 0}, {10, 0}, b, c, {0, c.y}};
}

const std::vector<Vector2> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// A mitre slides along its edge by the distance times the tangent of half the turn: 22.5 degrees
// for the 45-degree turn, 20 for the 40-degree one. kR is each component of a unit diagonal.
const double kT22 = std::tan(M_PI / 8), kT20 = std::tan(M_PI / 9), kR = std::sqrt(0.5);

class WorkedOffsets : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(WorkedOffsets, PlaceEveryPointWhereTheEdgesSay) {
  const OffsetCase& c = GetParam();
  const Loop loop = loopOf(c.loop);
  Loop out;
  if (c.variant == Variant::Plain)
    EXPECT_EQ(offsetFace(loop, c.distance, out, c.mitreFan), 0);
  else
    EXPECT_EQ(offsetFace_EdgeOffsetVersion(loop, c.distance, out, c.mitreFan), 0);
  // Fatal on purpose: the loop below indexes expected with positions taken from out.
  ASSERT_EQ(out.count, loop.count);
  for (int i = 0; i < out.count; ++i) {
    if (std::isnan(c.expected[i].x)) continue;  // not looked at
    EXPECT_NEAR(out.data[i].x, c.expected[i].x, 1e-4) << "point " << i;
    EXPECT_NEAR(out.data[i].y, c.expected[i].y, 1e-4) << "point " << i;
  }
}

// Marks a corner that a case does not judge; the test looks at x alone to recognise it.
const Vector2 kAny(NAN, NAN);

// With the distance 1, the right turn at b = (5.98, 10) is mitred to (5.98 + tan 22.5, 11), where
// the two shifted edges meet. After the edge of only 0.005 the point is b moved by 1 along the
// outgoing edge's normal (kR, kR), giving (5.995 + kR, 10 + kR). A repeated input point yields a
// repeated output point, so indices keep matching.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkedOffsets,
    ::testing::Values(
        OffsetCase{"square grown", kSquare, 1, Variant::Plain, 2, {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}},
        OffsetCase{"square shrunk", kSquare, -1, Variant::Plain, 2, {{1, 1}, {9, 1}, {9, 9}, {1, 9}}},
        OffsetCase{
            "square shrunk, edge variant", kSquare, -1, Variant::EdgeOffset, 2, {{1, 1}, {9, 1}, {9, 9}, {1, 9}}},
        OffsetCase{"clockwise square grows inward",
                   {{0, 0}, {0, 10}, {10, 10}, {10, 0}},
                   1,
                   Variant::Plain,
                   0,
                   {{1, 1}, {1, 9}, {9, 9}, {9, 1}}},
        OffsetCase{"collinear middle point",
                   {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}},
                   1,
                   Variant::Plain,
                   2,
                   {{-1, -1}, {5, -1}, {11, -1}, {11, 11}, {-1, 11}}},
        OffsetCase{"repeated point",
                   {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}},
                   1,
                   Variant::Plain,
                   2,
                   {{-1, -1}, {11, -1}, {11, -1}, {11, 11}, {-1, 11}}},
        OffsetCase{"sharp right turn after a tiny edge",
                   rightTurnAfter(0.005),
                   1,
                   Variant::Plain,
                   0,
                   {kAny, kAny, kAny, kAny, {5.995 + kR, 10 + kR}, kAny, kAny}},
        OffsetCase{"sharp right turn after a short edge is mitred",
                   rightTurnAfter(0.02),
                   1,
                   Variant::Plain,
                   0,
                   {kAny, kAny, kAny, kAny, {5.98 + kT22, 11}, kAny, kAny}},
        OffsetCase{"left turn after a tiny edge, inward: mitred",
                   leftTurnAfterShortEdge(),
                   -1,
                   Variant::Plain,
                   0,
                   {kAny, kAny, {10.005 - kT20, 1}, kAny, kAny}},
        OffsetCase{"left turn after a tiny edge, inward, edge variant: sharp",
                   leftTurnAfterShortEdge(),
                   -1,
                   Variant::EdgeOffset,
                   0,
                   {kAny, kAny, {10.005 - std::sin(40 * M_PI / 180), std::cos(40 * M_PI / 180)}, kAny, kAny}}));

// The U of a notch 2 wide, grown by 1.5: the notch's points fold over the loop.
const std::vector<Vector2> kNotch = {{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 2}, {4, 2}, {4, 10}, {0, 10}};

// Counts the placed points that lie within tol of the input loop. The null pointer says that the
// index of the edge hit is not wanted.
int pointsOverLoop(const Loop& out, const Loop& loop, double tol) {
  int hits = 0;
  for (int i = 0; i < out.count; ++i) hits += pointHitsLoop(out.data[i], loop, tol, nullptr);
  return hits;
}

TEST(FoldRepair, EachModeTreatsTheFoldedNotch) {
  const Loop loop = loopOf(kNotch);
  // Slightly under the distance, so that a point placed exactly 1.5 away is not counted through
  // rounding.
  const double tol = 0.999 * 1.5;
  struct Mode {
    int mitreFan;
    bool folded;
  };
  // Without repair, (6, 2) goes to (4.5, 3.5), which is only 0.5 from the opposite wall at x = 4
  // and therefore counts as folded. Both repairing modes must leave no such point.
  for (const Mode m : {Mode{kMitreFanNone, true}, Mode{kMitreFanEveryRun, false}, Mode{kMitreFanNearRuns, false}}) {
    Loop out;
    DiagnosticsCapture capture;
    offsetFace(loop, 1.5, out, m.mitreFan);
    EXPECT_EQ(pointsOverLoop(out, loop, tol) > 0, m.folded) << "mitreFan " << m.mitreFan;
    // The corners away from the notch keep their mitres.
    EXPECT_NEAR(out.data[0].x, -1.5, 1e-9);
    EXPECT_NEAR(out.data[1].y, -1.5, 1e-9);
    // Neither the fold nor its repair is reported as a diagnostic.
    EXPECT_TRUE(capture.messages().empty());
  }
}

TEST(FoldRepair, NeverActsOnInwardOffsets) {
  const Loop loop = loopOf(kNotch);
  Loop plain, repaired;
  offsetFace(loop, -1.5, plain, kMitreFanNone);
  offsetFace(loop, -1.5, repaired, kMitreFanEveryRun);
  // Compared with == and not with a tolerance: the repairing mode must give the same points as the
  // mode without repair.
  for (int i = 0; i < loop.count; ++i) EXPECT_EQ(plain.data[i], repaired.data[i]);
}

TEST(FoldRepair, ALoopWithoutAClearPointCollapsesToItsCentroid) {
  // A sliver 0.5 high grown by 2: every placed point lies over the loop.
  const Loop loop = loopOf({{0, 0}, {1, 0}, {1, 0.5}, {0, 0.5}});
  Loop out;
  offsetFace(loop, -2, out, kMitreFanEveryRun);  // inward: left alone
  // Left alone, the first two mitres stay apart, at (2, 2) and (-1, 2).
  EXPECT_NE(out.data[0], out.data[1]);
  const Loop cw = loopOf({{0, 0}, {0, 0.5}, {1, 0.5}, {1, 0}});
  // The corner (0, 0) would go to (2, 2), which is 1.80 from (1, 0.5) and so nearer than the
  // distance 2. By symmetry the other three fare the same, no clear point is left to repair from,
  // and the whole loop takes the centroid (0.5, 0.25).
  offsetFace(cw, 2, out, kMitreFanEveryRun);  // clockwise: grows into itself
  for (int i = 0; i < out.count; ++i) {
    EXPECT_NEAR(out.data[i].x, 0.5, 1e-12);
    EXPECT_NEAR(out.data[i].y, 0.25, 1e-12);
  }
}

TEST(OffsetDegenerate, EmptyTinyAndCoincidentLoopsGiveDefinedPoints) {
  Loop out;
  EXPECT_EQ(offsetFace(Loop(), 1, out, kMitreFanNearRuns), 0);
  EXPECT_EQ(out.count, 0);
  // Coincident points give no edge a direction, so no normal can be formed. The point count must
  // survive and the coordinates must not become NaN or infinite; where the points land is left
  // open.
  for (int n : {1, 2, 5}) {
    Loop same;
    for (int i = 0; i < n; ++i) same.add(Vector2(3, 4));
    EXPECT_EQ(offsetFace_EdgeOffsetVersion(same, 1, out, kMitreFanEveryRun), 0);
    ASSERT_EQ(out.count, n);
    for (int i = 0; i < n; ++i) EXPECT_TRUE(std::isfinite(out.data[i].x) && std::isfinite(out.data[i].y));
  }
}

TEST(EdgeQueries, StepOverZeroLengthEdges) {
  const Loop loop = loopOf({{0, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 10}});
  // From point 3 the search steps back over the edges 2-3 and 1-2 to reach 0-1; from point 1 it
  // steps forward over 1-2 and 2-3 to reach 3-4.
  const Line2 prev = findPreviousEdge(3, loop), next = findNextEdge(1, loop);
  EXPECT_EQ(prev.origin, Vector2(0, 0));
  EXPECT_EQ(prev.end(), Vector2(10, 0));
  EXPECT_EQ(next.origin, Vector2(10, 0));
  EXPECT_EQ(next.end(), Vector2(10, 10));
  // With no edge of any length to find, the search must still end, and it answers a zero-length
  // line.
  EXPECT_EQ(findNextEdge(0, loopOf({{1, 1}, {1, 1}})).length2(), 0.0);
}

TEST(EdgeQueries, HitsMeasureToTheSegmentAndItsEnds) {
  const Loop loop = square(10);
  int edge = -1;
  EXPECT_EQ(pointHitsEdge({5, -0.5}, loop, 1, 0), 1);
  EXPECT_EQ(pointHitsEdge({11, -0.5}, loop, 1, 0), 0);  // 1.118 from the end point
  // Beyond the end of the edge the distance is taken to the end point: here sqrt(0.5), about
  // 0.707, which is within 1.
  EXPECT_EQ(pointHitsEdge({10.5, -0.5}, loop, 1, 0), 1);
  EXPECT_EQ(pointHitsLoop({10.5, 5}, loop, 1, &edge), 1);
  // An edge carries the index of its start point, so the side from (10, 0) to (10, 10) is edge 1.
  EXPECT_EQ(edge, 1);
  EXPECT_EQ(pointHitsLoop({5, 5}, loop, 1, &edge), 0);
  EXPECT_EQ(pointHitsLoop({5, -0.5}, loop, 0, &edge), 0);  // a zero tolerance never hits
  Vector2 clear;
  int hitCount = 0;
  // Both ends are 5 away from the bottom edge, but the way between them crosses it. Coming from
  // (5, 5), the first hit is at y = 1, so the last clear point must lie close to that.
  iterateOnEdge({5, 5}, {5, -5}, loop, 1, &clear, &hitCount);
  EXPECT_NEAR(clear.y, 1, 0.02);
  EXPECT_EQ(hitCount, 1);
}

TEST(FaceNormals, PointOutwardAlongTheCornerDiagonals) {
  Loop nrm;
  findFaceNormals(square(10), nrm);
  ASSERT_EQ(nrm.count, 4);
  // The corner (10, 0) joins edges with the outward normals (0, -1) and (1, 0); their sum scaled
  // to length 1 is (kR, -kR).
  EXPECT_NEAR(nrm.data[1].x, kR, 1e-12);
  EXPECT_NEAR(nrm.data[1].y, -kR, 1e-12);
  EXPECT_NEAR(nrm.data[3].x, -kR, 1e-12);
  EXPECT_NEAR(nrm.data[3].y, kR, 1e-12);
}

// The distance from p to the closed loop's nearest edge.
double distanceToLoop(const Vector2& p, const Loop& loop) {
  double best = 1e300;
  for (int i = 0; i < loop.count; ++i) {
    const Vector2 a = loop.data[i], b = loop.data[(i + 1) % loop.count];
    const Line2 edge(a, b);
    // Clamping to 0..1 keeps the foot of the perpendicular on the segment, so beyond an end the
    // distance is that to the end point. Should tValue give NaN, fmax takes the 0.
    const double t = std::fmin(1.0, std::fmax(0.0, edge.tValue(p)));
    best = std::fmin(best, (p - edge(t)).length());
  }
  return best;
}

// The smallest distance from the offset loop's segments to the input loop,
// each segment sampled finely.
double closestApproach(const Loop& out, const Loop& loop) {
  double best = 1e300;
  for (int i = 0; i < out.count; ++i) {
    const Vector2 a = out.data[i], b = out.data[(i + 1) % out.count];
    // Steps 0 and 16 are the two ends, so the corners are measured as well as the stretches
    // between them.
    for (int s = 0; s <= 16; ++s) best = std::fmin(best, distanceToLoop(a + (b - a) * (s / 16.0), loop));
  }
  return best;
}

Loop randomStar(std::mt19937& rng) {
  std::uniform_int_distribution<int> spikes(3, 12);
  std::uniform_real_distribution<double> inner(3, 8), outer(10, 20);
  // Doubling makes the count even, 6 to 24 points, so outer and inner points still alternate
  // across the closing edge.
  const int n = spikes(rng) * 2;
  Loop loop;
  for (int i = 0; i < n; ++i) {
    // The largest inner radius, 8, stays below the smallest outer one, 10, so every outer point is
    // a real spike. The angle rises with i, which makes the loop counterclockwise and a positive
    // distance outward.
    const double a = 2 * M_PI * i / n, r = i % 2 ? inner(rng) : outer(rng);
    loop.add(Vector2(r * std::cos(a), r * std::sin(a)));
  }
  return loop;
}

TEST(OffsetDistance, RandomStarsKeepTheirDistanceFromTheLoop) {
  // A fixed seed repeats the same stars on each run with the same standard library, so the star
  // number in a failure message can be found again.
  std::mt19937 rng(16);
  for (int k = 0; k < 200; ++k) {
    const Loop loop = randomStar(rng);
    for (double d : {0.25, 0.5, -0.25, -0.5}) {
      Loop out;
      offsetFace(loop, d, out, kMitreFanNearRuns);
      // The measured distance has no sign, hence fabs. One per cent is allowed for: at 0.25 the
      // result must stay more than 0.2475 away.
      EXPECT_GT(closestApproach(out, loop), 0.99 * std::fabs(d)) << "star " << k << " distance " << d;
    }
  }
}

TEST(OffsetDistance, GlyphOutlinesKeepTheirDistanceFromTheLoop) {
  for (const extrusiontest::InstalledFont& f : extrusiontest::kGlyphFonts) {
    auto font = extrusiontest::loadFont(f);
    // A font that cannot be loaded is passed over, so the test also runs where only some of them
    // are installed.
    if (!font) continue;
    for (const char* c = "ABO8g&e%a"; *c; ++c) {
      const auto loops = extrusiontest::flattenedLoops(extrusiontest::glyphProfile(*font, *c, 100), 0.5);
      ASSERT_FALSE(loops.empty()) << f.name << " " << *c;
      for (const Loop& loop : loops) {
        for (double d : {0.5, -0.5}) {
          Loop out;
          // Messages raised while offsetting are caught here and not examined; only the distance
          // is judged.
          DiagnosticsCapture quiet;
          offsetFace(loop, d, out, kMitreFanNearRuns);
          EXPECT_GT(closestApproach(out, loop), 0.99 * std::fabs(d)) << f.name << " '" << *c << "' " << d;
        }
      }
    }
  }
}

}  // namespace
