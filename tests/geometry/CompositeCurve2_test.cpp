/*
 * Builds small outlines from literal points and checks how they flatten into the index lists of a
 * Shape2DB, then how joint flags, cleaning, evaluation and anchors behave, and last how input
 * profiles are straightened, turned and imported. The helpers at the top make curves, join them
 * into an outline and flatten that with one fixed flatness. Flags matter as much as points:
 * flattening joins curves by their attached flags, so curves that merely touch stay separate.
 * Expected counts and parameters follow from segment lengths and corner angles chosen to be worked
 * out by hand.
 */
#include "geometry/CompositeCurve2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "geometry/InputProfile2.h"
#include "geometry/Shape2DB.h"
#include "tests/support/TestPaths.h"

namespace {

Curve2 linear(std::initializer_list<Vector2> pts, int16_t flags = 0) {
  Curve2 c;
  c.flags = flags;
  for (const Vector2& p : pts) c.appendPoint(p);
  c.computeLength();
  return c;
}

// The length is computed a second time because linear() measured the points as a polyline, before
// the type changed.
Curve2 bezier(std::initializer_list<Vector2> pts, int16_t flags = 0) {
  Curve2 c = linear(pts, flags);
  c.type = Curve2::kBezier;
  c.computeLength();
  return c;
}

// Takes the closed flag as given and derives nothing from the points, so a test of a closed
// outline must flag it here and flag its curves too.
CompositeCurve2 outlineOf(std::initializer_list<Curve2> curves, int closed = 0) {
  CompositeCurve2 o;
  o.closed = closed;
  for (const Curve2& c : curves) o.curves.add(c);
  return o;
}

struct Flat {
  Shape2DB db;
  // Counts vertex indices rather than distinct points: a sharp corner, which has one vertex for
  // each side, counts twice.
  int elementSize(int e) const { return db.elements[e].vertices.count; }
};

Flat flatten(const CompositeCurve2& o, double crease) {
  Flat f;
  // EXPECT and not ASSERT, since an ASSERT returns without a value and cannot stand in a function
  // that returns one.
  EXPECT_EQ(o.polylineFlatten(0.01, crease, &f.db), 0);
  return f;
}

}  // namespace

TEST(CompositeCurve2, CreaseAngleKeepsCornersSharpOrSmooth) {
  const CompositeCurve2 square =
      outlineOf({linear({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, Curve2::kClosed)}, CompositeCurve2::kClosed);
  Flat sharp = flatten(square, 89);
  ASSERT_EQ(sharp.db.elementCount(), 1);
  EXPECT_EQ(sharp.db.elements[0].type, 0);
  // Four sides with two ends each. At 91 degrees only the closing joint merges, 8 - 1 = 7: the
  // three corners inside the one linear curve stay doubled, as the crease angle decides joints
  // between curve ends.
  EXPECT_EQ(sharp.elementSize(0), 8);
  EXPECT_EQ(flatten(square, 91).elementSize(0), 7);

  // Two attached lines meeting at a right angle: one line element.
  const CompositeCurve2 bend =
      outlineOf({linear({{0, 0}, {1, 0}}, Curve2::kAttachedTail), linear({{1, 0}, {1, 1}}, Curve2::kAttachedHead)});
  // The joint turns by exactly 90 degrees, so the two limits bracket it: sharp gives 2 + 2
  // vertices, smooth shares the one at (1, 0) and gives 3.
  Flat a = flatten(bend, 89.9), b = flatten(bend, 90.1);
  ASSERT_EQ(a.db.elementCount(), 1);
  EXPECT_EQ(a.db.elements[0].type, 2);
  EXPECT_EQ(a.elementSize(0), 4);
  EXPECT_EQ(b.elementSize(0), 3);
  // A negative crease angle makes every joint sharp.
  EXPECT_EQ(flatten(bend, -5).elementSize(0), 4);

  // Curves not attached are separate elements; the second keeps its first point.
  const CompositeCurve2 apart = outlineOf({linear({{0, 0}, {1, 0}}), linear({{1, 0}, {1, 1}})});
  // A crease angle of 180 rules out the corner as the cause: the missing attached flags alone
  // split the chain, though both curves have the point (1, 0).
  Flat c = flatten(apart, 180);
  ASSERT_EQ(c.db.elementCount(), 2);
  EXPECT_EQ(c.elementSize(1), 2);
}

TEST(CompositeCurve2, SmoothClosedBezierDropsItsRepeatedEnd) {
  // A closed loop of one Bezier curve whose end tangents agree.
  const CompositeCurve2 drop = outlineOf({bezier({{0, 0}, {2, 0}, {2, 2}, {-2, 2}, {-2, 0}, {0, 0}}, Curve2::kClosed)},
                                         CompositeCurve2::kClosed);
  qrArrayClass<Vector2> pts, normals;
  // Must use the flatness that flatten() uses, or the two point counts could not be compared. The
  // curve leaves and re-enters (0, 0) along +x, a turn of 0 against the limit of 30, so the
  // closing point is dropped.
  drop.curves[0].polylineFlatten(0.01, pts, normals);
  Flat f = flatten(drop, 30);
  ASSERT_EQ(f.db.elementCount(), 1);
  EXPECT_EQ(f.elementSize(0), pts.count - 1);
}

TEST(CompositeCurve2, TextureRunsFromOneToZeroAndNormalsFollowTheCurve) {
  const CompositeCurve2 line = outlineOf({linear({{0, 0}, {3, 0}, {3, 1}})});
  Flat f = flatten(line, 10);
  const Shape2Element& e = f.db.elements[0];
  ASSERT_EQ(e.vertices.count, 4);
  ASSERT_EQ(e.textureVertices.count, 4);
  ASSERT_EQ(e.normals.count, 4);
  EXPECT_DOUBLE_EQ(f.db.getTextureVertex(e.textureVertices[0]).x, 1);
  // The coordinate falls with the distance covered: the corner lies 3 along a chain of length 4,
  // so 1 - 3/4 = 0.25. Index 1 is the first of the corner's two vertices.
  EXPECT_DOUBLE_EQ(f.db.getTextureVertex(e.textureVertices[1]).x, 0.25);
  EXPECT_DOUBLE_EQ(f.db.getTextureVertex(e.textureVertices[3]).x, 0);
  // The segment (3, 0) turned a quarter to the left, (-y, x), with its length kept; the upright
  // segment (0, 1) gives (-1, 0) in the same way.
  EXPECT_EQ(f.db.getNormal(e.normals[0]), Vector2(0, 3));  // unnormalised segment normal
  EXPECT_EQ(f.db.getNormal(e.normals[2]), Vector2(-1, 0));
  // A chain of no length gets no division by zero.
  Flat z = flatten(outlineOf({linear({{1, 1}, {1, 1}})}), 10);
  for (int k = 0; k < z.db.textureVertexCount(); ++k) EXPECT_TRUE(std::isfinite(z.db.getTextureVertex(k).x));
  // Empty curves emit nothing.
  Curve2 empty;
  empty.reset();
  EXPECT_EQ(flatten(outlineOf({empty, empty}), 10).db.elementCount(), 0);
}

TEST(CompositeCurve2, FailingCurveStopsFlattening) {
  Curve2 odd = linear({{0, 0}, {1, 0}});
  odd.type = 3;
  Shape2DB db;
  // Called directly because flatten() expects success. The good curve comes first, so the error of
  // a later curve has to reach the caller.
  EXPECT_EQ(outlineOf({linear({{0, 0}, {1, 0}}), odd}).polylineFlatten(0.1, 10, &db), -1);
}

TEST(CompositeCurve2, VerifyFlagsAndCleanMe) {
  // The end lies 0.00005 from the start, so closing goes by a tolerance and not by equal
  // coordinates.
  CompositeCurve2 one = outlineOf({linear({{0, 0}, {1, 0}, {0.00005, 0}})});
  one.verifyFlags();
  EXPECT_EQ(one.curves[0].flags, Curve2::kClosed);
  EXPECT_EQ(one.closed, CompositeCurve2::kClosed);

  CompositeCurve2 ring = outlineOf({linear({{0, 0}, {1, 0}}), linear({{1, 0}, {1, 1}}), linear({{1, 1}, {0, 0}})});
  ring.verifyFlags();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ring.curves[i].flags, Curve2::kAttachedHead | Curve2::kAttachedTail);
  EXPECT_EQ(ring.closed, CompositeCurve2::kClosed);
  // The second curve starts half a unit off the first one's end. That one gap keeps the outline
  // open, although the last curve still ends where the first begins.
  CompositeCurve2 broken = outlineOf({linear({{0, 0}, {1, 0}}), linear({{1, 0.5}, {1, 1}}), linear({{1, 1}, {0, 0}})});
  broken.verifyFlags();
  EXPECT_EQ(broken.closed, 0);

  // The middle curve is about 0.022 long, and the last point lies 0.05 from the outline's start.
  CompositeCurve2 messy =
      outlineOf({linear({{0, 0}, {1, 0}}), linear({{1, 0}, {1.02, 0.01}}), linear({{1.05, 0}, {1, 1}, {0.05, 0}})});
  messy.cleanMe();
  ASSERT_EQ(messy.curves.count, 2);                       // the short middle curve is gone
  EXPECT_EQ(messy.curves[1].getPoint(2), Vector2(0, 0));  // snapped onto the first curve's start
}

TEST(CompositeCurve2, EvaluateAndAnchors) {
  const CompositeCurve2 o = outlineOf({linear({{0, 0}, {1, 0}}), linear({{1, 0}, {1, 3}})});
  // The parameter runs by length over the whole outline: 0.5 of 1 + 3 is 2, which is 1 into the
  // second curve. The joint's anchor is likewise at 1/4, and is listed once, giving three anchors
  // for two curves.
  const Vector2 p = o.evaluate(0.5, nullptr);
  EXPECT_NEAR(p.x, 1, 1e-12);
  EXPECT_NEAR(p.y, 1, 1e-12);  // a third of the way up the second curve
  qrArrayClass<double> u;
  o.anchorUvals(u);
  ASSERT_EQ(u.count, 3);
  EXPECT_DOUBLE_EQ(u[0], 0);
  EXPECT_DOUBLE_EQ(u[1], 0.25);
  EXPECT_DOUBLE_EQ(u[2], 1);

  // Near the start of the second curve: its first point belongs to the
  // first curve, whose last point it snaps to.
  Vector2 q(1.02, 0.01);
  double at = -1;
  EXPECT_TRUE(o.SnapToAnchorPnt(&q, 0.1, &at));
  EXPECT_EQ(q, Vector2(1, 0));
  EXPECT_DOUBLE_EQ(at, 0.25);
  EXPECT_EQ(CompositeCurve2().evaluate(0.5, nullptr), Vector2(0, 0));
}

TEST(InputProfile2, LengthsDirectionAndBox) {
  InputProfile2 p;
  p.outlines.add(outlineOf({linear({{0.3, 100.2}, {0.3, 0.4}, {0.6, 0.4}})}));
  p.computeLengths();
  const Curve2& c = p.outlines[0].curves[0];
  // Not a rounding to whole numbers: points near (0, 100) and (0, 0) are moved onto them, while
  // (0.6, 0.4) stays as it is.
  EXPECT_EQ(c.getPoint(0), Vector2(0, 100));
  EXPECT_EQ(c.getPoint(1), Vector2(0, 0));
  EXPECT_EQ(c.getPoint(2), Vector2(0.6, 0.4));

  struct Case {
    std::vector<std::vector<Vector2>> outlines;
    bool reversed;
  } cases[] = {
      {{{{0, 100}, {0, 0}}}, true},
      {{{{0, 0}, {0, 100}}}, false},
      {{{{0, 100}, {0, -5}}, {{0, 50}, {0, 0}}}, true},
  };
  for (const Case& k : cases) {
    InputProfile2 q;
    for (const auto& pts : k.outlines) {
      Curve2 curve;
      for (const Vector2& v : pts) curve.appendPoint(v);
      q.outlines.add(outlineOf({curve}));
    }
    // The first point is enough to tell a reversal, since the two ends differ in each case. Only
    // the first outline is compared, also where a case has two.
    const Vector2 before = q.outlines[0].curves[0].getPoint(0);
    q.validateDirection();
    const Vector2 after = q.outlines[0].curves[0].getPoint(0);
    EXPECT_EQ(before != after, k.reversed);
    EXPECT_GT(q.outlines[0].curves[0].length, 0);
  }

  // The caller owns the box and deletes it.
  InputProfile2* box = InputProfile2::createEmptyBox();
  ASSERT_EQ(box->outlines.count, 1);
  EXPECT_EQ(box->outlines[0].curves.count, 2);
  EXPECT_EQ(box->outlines[0].closed, 0);
  EXPECT_EQ(box->outlines[0].curves[1].getPoint(2), Vector2(0.8, 0.8));
  delete box;
}

TEST(InputProfile2, ImportsObjElementsAsClosedOutlines) {
  const std::string path = std::string(HALVOREN_TEST_TMP) + "/profile_triangle.obj";
  std::FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("v 0 0 5\nv 2 0 5\nv 0 3 5\nf 1 2 3\n", f);
  // Closed before the import so that the buffered text is in the file when it is read.
  std::fclose(f);
  InputProfile2 p;
  EXPECT_EQ(p.importObj(path.c_str()), 0);
  ASSERT_EQ(p.outlines.count, 1);
  EXPECT_EQ(p.outlines[0].closed, CompositeCurve2::kClosed);
  ASSERT_EQ(p.outlines[0].curves.count, 1);
  EXPECT_EQ(p.outlines[0].curves[0].points(), 3);
  EXPECT_EQ(p.outlines[0].curves[0].flags, Curve2::kClosed);
  // The sides from (0, 0) to (2, 0) and on to (0, 3). The closing side, 3 long, is not in the
  // length, as the curve holds three points and does not repeat the first.
  EXPECT_DOUBLE_EQ(p.outlines[0].curves[0].length, 2 + std::sqrt(13.0));
  EXPECT_EQ(p.importObj((path + ".missing").c_str()), -1);
}

// A disc of four cubic pieces (radius 100): its flattened polygon lies
// inside the convex curve, so its area is below the curve's, and the gap
// shrinks with the flatness (chords sag by at most the flatness).
TEST(CompositeCurve2, FlattenedAreaApproachesTheCurveFromInside) {
  // k is the handle length that brings a cubic piece close to a quarter circle: its middle has x =
  // (4 * 100 + 3 * 55.23) / 8 = 70.71, as on the circle.
  const double r = 100, k = 0.5522847498 * r;
  const Vector2 e(r, 0), n(0, r), w(-r, 0), s(0, -r);
  const CompositeCurve2 disc =
      outlineOf({bezier({e, {r, k}, {k, r}, n}, Curve2::kAttachedTail | Curve2::kAttachedHead),
                 bezier({n, {-k, r}, {-r, k}, w}, Curve2::kAttachedTail | Curve2::kAttachedHead),
                 bezier({w, {-r, -k}, {-k, -r}, s}, Curve2::kAttachedTail | Curve2::kAttachedHead),
                 bezier({s, {k, -r}, {r, -k}, e}, Curve2::kAttachedTail | Curve2::kAttachedHead)},
                CompositeCurve2::kClosed);
  // The curve's own area, from a dense polyline of every piece.
  double exact = 0;
  for (int c = 0; c < disc.curves.count; ++c)
    for (int i = 0; i < 4000; ++i) {
      const Vector2 a = disc.curves[c].evaluate(i / 4000.0, nullptr);
      const Vector2 b = disc.curves[c].evaluate((i + 1) / 4000.0, nullptr);
      // Shoelace terms, positive because the pieces run counterclockwise; the polygon below is
      // summed the same way, so the two areas can be subtracted.
      exact += 0.5 * (a.x * b.y - b.x * a.y);
    }
  const double perimeter = 2 * 3.14159265358979 * r;
  double previousGap = 1e300;
  for (double flatness : {2.0, 0.5, 0.05}) {
    Shape2DB db;
    ASSERT_EQ(disc.polylineFlatten(flatness, 10, &db), 0);
    ASSERT_EQ(db.elementCount(), 1);
    const auto& loop = db.elements[0].vertices;
    double area = 0;
    for (int i = 0; i < loop.count; ++i) {
      // The modulo adds the closing side. A doubled vertex adds nothing, as the term of a point
      // with itself is zero.
      const Vector2 a = db.getVertex(loop.data[i]), b = db.getVertex(loop.data[(i + 1) % loop.count]);
      area += 0.5 * (a.x * b.y - b.x * a.y);
    }
    const double gap = exact - area;
    EXPECT_GT(gap, -1e-9) << flatness;
    // A strip as wide as the flatness along the whole perimeter bounds the lost area: about 1257
    // for a flatness of 2, about 31 for 0.05.
    EXPECT_LT(gap, flatness * perimeter) << flatness;
    EXPECT_LT(gap, previousGap) << flatness;
    previousGap = gap;
  }
}

TEST(CompositeCurve2, PiecesThatMeetAreAttachedAndFlagsSetStay) {
  // Three pieces: the first two meet, the third starts apart but is flagged.
  CompositeCurve2 o =
      outlineOf({linear({{0, 0}, {1, 0}}), linear({{1, 0}, {1, 1}}), linear({{2, 2}, {3, 3}}, Curve2::kAttachedHead)});
  EXPECT_TRUE(o.hasUnattachedJoints());
  o.attachMeetingPieces();
  EXPECT_FALSE(o.hasUnattachedJoints());
  EXPECT_EQ(o.curves[0].flags, Curve2::kAttachedTail);
  EXPECT_EQ(o.curves[1].flags, Curve2::kAttachedHead);
  EXPECT_EQ(o.curves[2].flags, Curve2::kAttachedHead);
  // The third curve stays an element of its own: its head flag has no attached tail before it, so
  // the flag alone joins nothing.
  EXPECT_EQ(flatten(o, 180).db.elementCount(), 2);
}
