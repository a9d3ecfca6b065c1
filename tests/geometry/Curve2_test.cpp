/*
 * Checks a curve whose points are either joined by straight sides or steer one Bezier: evaluation,
 * flattening, length, editing, cleaning and storage. Many tests build their curve with curveOf,
 * which computes the length last, as flattening and length must describe the same shape. For a
 * Bezier the flattening at 0.1 is the yardstick, and the stored length has to equal it to the last
 * bit. Storage tests pass text through a file and TerminalIO into an InputProfile2; the text comes
 * from saveState or is spelled out in the test, so writer and reader are held to the same rules.
 */
#include "geometry/Curve2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "core/CommandIO.h"
#include "core/TerminalIO.h"
#include "geometry/InputProfile2.h"
#include "tests/support/TestPaths.h"

namespace {

// The length comes last because it depends on the points and, for a closed Bezier, on the flags. A
// test that assigns flags afterwards keeps the length computed here.
Curve2 curveOf(Curve2::Type type, std::initializer_list<Vector2> pts, int16_t flags = 0) {
  Curve2 c;
  c.type = type;
  c.flags = flags;
  for (const Vector2& p : pts) c.appendPoint(p);
  c.computeLength();
  return c;
}

// Each coordinate is compared by itself, so the tolerance is not a distance. The default of 1e-9
// leaves room for rounding only; values read back from text are given 1e-6.
void expectNear(const Vector2& got, const Vector2& want, double tol = 1e-9) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
}

std::string tmpPath(const char* name) { return std::string(HALVOREN_TEST_TMP) + "/" + name; }

// ASSERT_NE returns from the function it stands in, which must therefore return void. A failed
// open ends only this helper: the caller runs on and has to notice by itself that there is no
// file.
void writeFile(const std::string& path, const char* text) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(text, f);
  std::fclose(f);
}

// Reads a profile from command-stream text.
int readProfile(const char* text, InputProfile2& profile) {
  // One name serves every call, since each call rewrites the file before reading it. Two processes
  // running these tests in the same directory at once would overwrite each other's text.
  const std::string path = tmpPath("curve_read.txt");
  writeFile(path, text);
  TerminalIO io(&profile);
  // -99 differs from the -1 of refused text, so a file that can't be opened is not taken for the
  // refusal a test expects.
  if (io.openInput(path.c_str()) != 0) return -99;
  return io.processCommands();
}

}  // namespace

TEST(Curve2, EvaluateBezierAndLinear) {
  const Curve2 line2 = curveOf(Curve2::kBezier, {{0, 0}, {2, 2}});
  expectNear(line2.evaluate(0.25, nullptr), Vector2(0.5, 0.5));
  // At 0.5 the three points weigh 1/4, 1/2 and 1/4: x = 0.5 + 0.5 = 1 and y = 2/2 = 1.
  const Curve2 quad = curveOf(Curve2::kBezier, {{0, 0}, {1, 2}, {2, 0}});
  Vector2 normal;
  expectNear(quad.evaluate(0.5, &normal), Vector2(1, 1));
  expectNear(normal, Vector2(0, 1));  // moving right at the top: left is up

  // A Linear curve is evaluated by distance, not by point index. Half of the length 7 is 3.5: the
  // first side uses up 3, which leaves 0.5 on the second, at (3, 0.5). That side runs upwards, so
  // its left normal is (-1, 0).
  const Curve2 poly = curveOf(Curve2::kLinear, {{0, 0}, {3, 0}, {3, 4}});
  EXPECT_DOUBLE_EQ(poly.length, 7);
  expectNear(poly.evaluate(0.5, &normal), Vector2(3, 0.5));
  expectNear(normal, Vector2(-1, 0));
  // A parameter past 1 gives the zero point and leaves the caller's normal alone; (9, 9) would
  // show a write.
  Vector2 untouched(9, 9);
  expectNear(poly.evaluate(1.2, &untouched), Vector2(0, 0));
  expectNear(untouched, Vector2(9, 9));

  // A zero-length segment is walked across, not divided by.
  const Curve2 repeat = curveOf(Curve2::kLinear, {{0, 0}, {1, 0}, {1, 0}, {1, 1}});
  // The length is 2, so 0.75 stands for 1.5: 1 on the first side, 0 on the repeated point and 0.5
  // on the last side.
  expectNear(repeat.evaluate(0.75, &normal), Vector2(1, 0.5));
  EXPECT_TRUE(std::isfinite(normal.x) && std::isfinite(normal.y));
}

TEST(Curve2, EvaluateXFindsTheEaseCurveValue) {
  // The curve is symmetric about (0.5, 0.5), so x = 0.5 must give y = 0.5. Elsewhere x differs
  // from the parameter, and evaluateX has to search for the parameter whose x was asked for.
  const Curve2 ease = curveOf(Curve2::kBezier, {{0, 0}, {0.5, 0}, {0.5, 1}, {1, 1}});
  for (double x : {0.1, 0.3, 0.5, 0.8}) EXPECT_NEAR(ease.evaluateX(x, nullptr).x, x, 1e-4);
  EXPECT_NEAR(ease.evaluateY(0.5), 0.5, 1e-3);
  // An x before the start gives the start's y instead of failing.
  EXPECT_NEAR(ease.evaluateY(-3), 0, 1e-3);
}

TEST(Curve2, FlattenLinearDoublesCorners) {
  qrArrayClass<Vector2> pts, normals;
  Curve2 open = curveOf(Curve2::kLinear, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  open.polylineFlatten(0.1, pts, normals);
  // Three sides with two points each make 6, so every inner corner appears twice, once with the
  // normal of either side.
  EXPECT_EQ(pts.count, 6);
  expectNear(normals[1], Vector2(0, 1));  // corner (1, 0): first with the bottom side's normal
  expectNear(normals[2], Vector2(-1, 0));
  open.flags = Curve2::kClosed;
  // The same arrays are passed again, and the count of 7 shows that the earlier result is
  // replaced, not added to. Closing adds just one point, the end of the closing side; the corner
  // (0, 1) before it is not doubled.
  open.polylineFlatten(0.1, pts, normals);
  EXPECT_EQ(pts.count, 7);
  expectNear(pts[6], Vector2(0, 0));
  expectNear(normals[6], Vector2(1, 0));  // the closing side (0, 1) -> (0, 0)
}

TEST(Curve2, FlattenBezierStaysWithinTheFlatness) {
  const Curve2 arc = curveOf(Curve2::kBezier, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  for (double flatness : {1.0, 0.1, 0.01}) {
    qrArrayClass<Vector2> pts, normals;
    EXPECT_EQ(arc.polylineFlatten(flatness, pts, normals), 0);
    ASSERT_GE(pts.count, 2);
    expectNear(pts[0], Vector2(0, 0));
    expectNear(pts[pts.count - 1], Vector2(10, 0));
    // Midpoints of the flattened segments lie near the true curve.
    for (int k = 1; k < pts.count; ++k) {
      // The middle of a segment is compared with 2001 samples of the curve. No control side is
      // longer than 10, so the speed is at most 30 and samples lie at most 0.015 apart; the 0.01
      // in the limit covers that spacing. For flatness 0.01 the limit is 0.05.
      const Vector2 mid = (pts[k - 1] + pts[k]) * 0.5;
      double best = 1e9;
      for (int s = 0; s <= 2000; ++s) best = std::fmin(best, distance(mid, arc.evaluate(s / 2000.0, nullptr)));
      EXPECT_LT(best, 4 * flatness + 0.01);
    }
  }
}

// The length is that of the flattening at 0.1, closing chord included, to
// the last bit, whether the few samples at the control points settle it or
// refinement passes are needed (small and large curves of 2 to 10 points).
TEST(Curve2, LengthIsTheFlatteningsLength) {
  // A fixed seed repeats the same sequence on each run with the same library, so the case number
  // in a failure message leads back to its curve.
  std::srand(7);
  auto coordinate = [](double size) { return size * std::rand() / RAND_MAX; };
  int cases = 0;
  for (double size : {0.05, 1.0, 30.0})
    for (int n = 2; n <= 10; ++n)
      for (int16_t flags : {int16_t(0), int16_t(Curve2::kClosed)})
        for (int round = 0; round < 20; ++round, ++cases) {
          Curve2 c;
          c.type = Curve2::kBezier;
          c.flags = flags;
          for (int k = 0; k < n; ++k) c.appendPoint(Vector2(coordinate(size), coordinate(size)));
          c.computeLength();
          qrArrayClass<Vector2> pts, normals;
          ASSERT_EQ(c.polylineFlatten(0.1, pts, normals), 0);
          double sum = 0;
          // The sides are added from first to last. Floating-point sums depend on their order, and
          // the comparison below is exact, so computeLength has to add in this order too.
          for (int k = 1; k < pts.count; ++k) sum += distance(pts[k - 1], pts[k]);
          ASSERT_EQ(c.length, sum) << "case " << cases << ": " << n << " points of size " << size << " flags " << flags;
        }
}

// Quadratics whose middle sample lies about the flatness (0.1) from their
// chord, just within, on it and just beyond, on chords long and short
// (near the degenerate length), far from the origin, turned, with zeros of
// either sign: the length is the flattening's to the last bit.
TEST(Curve2, QuadraticNearTheFlatnessHasTheFlatteningsLength) {
  struct Chord {
    double length, angle, x, y;
  };
  // Far from the origin rounding takes part in the decision: near x = 4e6 neighbouring doubles are
  // about 4.7e-10 apart, so an offset of 1e-12 is lost in x. The length must still settle on the
  // same samples as the flattening.
  const Chord chords[] = {{1, 0, 0, 0},     {1, 0.7, -0.0, -0.0}, {0.0045, 0, 0, 0}, {0.0063, 2.1, 0.5, -0.5},
                          {30, 1.3, -7, 3}, {2, 0, 999999, -2},   {2, 0.4, 4e6, 1},  {0.05, 0, 0, 0}};
  const double offsets[] = {-1e-3, -2e-7, -5e-8, -1e-12, 0, 1e-12, 5e-8, 2e-7, 1e-3};
  int cases = 0;
  for (const Chord& chord : chords)
    for (double offset : offsets)
      for (int16_t flags : {int16_t(0), int16_t(Curve2::kClosed)}) {
        // The middle sample of (a, m, b) lies half way from the chord's
        // middle to m: m stands twice the wanted distance off the chord.
        const double h = 2 * (0.1 + offset), c = std::cos(chord.angle), s = std::sin(chord.angle);
        const double half = chord.length / 2;
        const Vector2 a(chord.x, chord.y), b(chord.x + chord.length * c, chord.y + chord.length * s);
        const Vector2 m(chord.x + half * c - h * s, chord.y + half * s + h * c);
        const Curve2 q = curveOf(Curve2::kBezier, {a, m, b}, flags);
        qrArrayClass<Vector2> pts, normals;
        ASSERT_EQ(q.polylineFlatten(0.1, pts, normals), 0);
        double sum = 0;
        for (int k = 1; k < pts.count; ++k) sum += distance(pts[k - 1], pts[k]);
        EXPECT_EQ(q.length, sum) << "case " << cases << ": chord " << chord.length << " at " << chord.x << ", "
                                 << chord.y << ", offset " << offset << ", flags " << flags;
        ++cases;
      }
}

TEST(Curve2, FlatteningEndsForAnyFlatness) {
  const Curve2 arc = curveOf(Curve2::kBezier, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  // No deviation is below a negative flatness, and comparisons with NaN are false, so refinement
  // can't rely on the flatness to stop. The cap on samples bounds the count instead.
  for (double flatness : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    qrArrayClass<Vector2> pts, normals;
    EXPECT_EQ(arc.polylineFlatten(flatness, pts, normals), 0);
    EXPECT_GE(pts.count, 4);
    EXPECT_LE(pts.count, Curve2::kMaxFlatSamples + 1);
  }
}

TEST(Curve2, ShapelessCurvesNeitherCrashNorDivide) {
  qrArrayClass<Vector2> pts, normals;
  for (Curve2::Type type : {Curve2::kLinear, Curve2::kBezier}) {
    Curve2 none = curveOf(type, {});
    // A curve without points flattens to nothing and still reports success; only an unknown type
    // gives -1.
    EXPECT_EQ(none.polylineFlatten(0.1, pts, normals), 0);
    EXPECT_EQ(pts.count, 0);
    const Curve2 one = curveOf(type, {{2, 3}});
    EXPECT_EQ(one.polylineFlatten(0.1, pts, normals), 0);
    EXPECT_EQ(pts.count, 1);
    EXPECT_EQ(one.length, 0);
  }
  Curve2 odd;
  odd.type = 1;
  EXPECT_EQ(odd.polylineFlatten(0.1, pts, normals), -1);
}

TEST(Curve2, EditingPoints) {
  Curve2 c = curveOf(Curve2::kLinear, {{0, 0}, {1, 0}, {2, 0}});
  // The new point goes behind the given index, so index 0 puts it at 1, and -1 puts it in front of
  // all others.
  c.insertPoint(Vector2(9, 9), 0);
  expectNear(c.getPoint(1), Vector2(9, 9));
  c.insertPoint(Vector2(7, 7), -1);
  expectNear(c.getPoint(0), Vector2(7, 7));
  // Indices outside the curve are ignored: the three first points and the two inserted ones
  // remain.
  c.removePoint(17);
  c.removePoint(-1);
  EXPECT_EQ(c.points(), 5);
  // Reversing swaps the head and tail flags along with the points and leaves kClosed as it is.
  // With both flags set the swap changes nothing.
  c.flags = Curve2::kAttachedHead | Curve2::kClosed;
  c.reverseDirection();
  EXPECT_EQ(c.flags, Curve2::kAttachedTail | Curve2::kClosed);
  expectNear(c.getPoint(0), Vector2(2, 0));
  c.flags = Curve2::kAttachedHead | Curve2::kAttachedTail;
  c.reverseDirection();
  EXPECT_EQ(c.flags, Curve2::kAttachedHead | Curve2::kAttachedTail);
  Vector2 p, d;
  // After two reversals the order is again (7, 7), (0, 0), (9, 9), (1, 0), (2, 0). The head's
  // direction points out of the curve, away from its second point.
  c.head(&p, &d);
  expectNear(p, Vector2(7, 7));
  expectNear(d, unit(Vector2(7, 7)));  // from the second point (0, 0) to the first
}

// Curves keep up to four points inside themselves. Copies, growth past
// four, edits and lists of curves that move their curves about keep every
// curve's own points (the sanitizer reports storage freed that was never
// allocated, or read after its curve went).
TEST(Curve2, FewPointsKeptInsideStayTheCurvesOwn) {
  auto pointsOf = [](const Curve2& c) {
    std::vector<double> xs;
    for (int k = 0; k < c.points(); ++k) xs.push_back(c.getPoint(k).x);
    return xs;
  };
  auto sized = [](int n, double first) {
    Curve2 c;
    c.type = Curve2::kBezier;
    c.sizePoints(n);
    for (int k = 0; k < n; ++k) c.replacePoint(Vector2(first + k, 0), k);
    return c;
  };
  // Sizes 0 to 6 cover both sides of the limit of four points, at which storage changes from
  // inside the curve to outside it.
  for (int n = 0; n <= 6; ++n) {
    std::vector<double> want;
    for (int k = 0; k < n; ++k) want.push_back(10 + k);
    auto* original = new Curve2(sized(n, 10));
    Curve2 copy(*original);
    // Five points put the target past the limit before the assignment, so small and large sources
    // alike have to replace storage that is already in use.
    Curve2 assigned = curveOf(Curve2::kLinear, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
    assigned = *original;
    // Changing the original and then deleting it exposes sharing: a copy that still used its
    // storage would show -1 or read freed memory.
    if (n > 0) original->replacePoint(Vector2(-1, 0), 0);
    delete original;
    EXPECT_EQ(pointsOf(copy), want) << n << " points, copied";
    EXPECT_EQ(pointsOf(assigned), want) << n << " points, assigned";

    // With n = 3 or 4 these two insertions carry the copy past four points; sizing it to 2
    // afterwards brings it back below.
    copy.appendPoint(Vector2(99, 0));
    copy.insertPoint(Vector2(98, 0), -1);
    want.push_back(99);
    want.insert(want.begin(), 98);
    EXPECT_EQ(pointsOf(copy), want) << n << " points, grown";
    copy.removePoint(0);
    copy.sizePoints(2);
    copy.replacePoint(Vector2(5, 0), 0);
    copy.replacePoint(Vector2(6, 0), 1);
    EXPECT_EQ(pointsOf(copy), (std::vector<double>{5, 6})) << n << " points, sized again";
    assigned.reset();
    assigned.appendPoint(Vector2(4, 0));
    EXPECT_EQ(pointsOf(assigned), std::vector<double>{4}) << n << " points, reset";
  }

  qrArrayClass<Curve2> list;
  // Curve k starts at x = 10k and has 1 + k % 6 points, so its coordinates alone tell which curve
  // it was, wherever deleting and sorting put it. Curve 3, for example, holds 30, 31, 32 and 33.
  for (int k = 0; k < 8; ++k) list.add(sized(1 + k % 6, 10 * k));
  list.del(0, 1, true);
  // Only room is added here: an extra, empty curve would fail the ASSERT_GT below.
  list.resize(20);
  list.sort([](const void* a, const void* b) {
    const Curve2 &ca = *static_cast<const Curve2*>(a), &cb = *static_cast<const Curve2*>(b);
    return ca.points() - cb.points();
  });
  qrArrayClass<Curve2> moved(std::move(list));
  for (int i = 0; i < moved.count; ++i) {
    const Curve2& c = moved[i];
    ASSERT_GT(c.points(), 0) << "curve " << i;
    // At most six points follow 10k in steps of 1, so dividing the first x by 10 gives k back
    // exactly.
    const int k = static_cast<int>(c.getPoint(0).x / 10);
    EXPECT_EQ(c.points(), 1 + k % 6);
    for (int p = 0; p < c.points(); ++p) EXPECT_EQ(c.getPoint(p).x, 10 * k + p) << "curve " << i;
  }
}

TEST(Curve2, CleanMe) {
  // Points 0.05 apart count as one, and a Linear curve left with a single point is emptied, so the
  // second case removes 2 and not 1. A Bezier loses all its points or none, as dropping one
  // control point would bend the rest. The last two cases differ only in the second point: at 0.05
  // from the first the curve goes, at 1 it stays, although its ends nearly meet.
  struct Case {
    Curve2 curve;
    int removed;
    int left;
    int type;
  } cases[] = {
      {curveOf(Curve2::kLinear, {{0, 0}, {0.05, 0}, {1, 0}}), 1, 2, Curve2::kLinear},
      {curveOf(Curve2::kLinear, {{0, 0}, {0.05, 0}}), 2, 0, Curve2::kEmpty},
      {curveOf(Curve2::kBezier, {{0, 0}, {0.05, 0}, {5, 5}, {0.02, 0.01}}), 4, 0, Curve2::kEmpty},
      {curveOf(Curve2::kBezier, {{0, 0}, {1, 0}, {5, 5}, {0.02, 0.01}}), 0, 4, Curve2::kBezier},
  };
  for (Case& c : cases) {
    // Starting from -1 shows that cleanMe writes the count even when it removes nothing.
    int removed = -1;
    c.curve.cleanMe(&removed);
    EXPECT_EQ(removed, c.removed);
    EXPECT_EQ(c.curve.points(), c.left);
    EXPECT_EQ(c.curve.type, c.type);
  }
}

TEST(Curve2, AnchorsAndSnapping) {
  const Curve2 c = curveOf(Curve2::kLinear, {{0, 0}, {1, 0}, {1, 3}});
  qrArrayClass<double> u;
  // The second argument is the whole outline's length. The points lie 0, 1 and 4 along this curve,
  // which gives 0, 1/8 and 4/8.
  c.anchorUvals(0, 8, u);
  ASSERT_EQ(u.count, 3);
  EXPECT_DOUBLE_EQ(u[1], 1.0 / 8);
  EXPECT_DOUBLE_EQ(u[2], 4.0 / 8);
  u.count = 0;
  c.anchorUvals(2, 0, u);  // an outline of no length: no division by zero
  for (int k = 0; k < u.count; ++k) EXPECT_EQ(u[k], 0);

  Vector2 p(1.05, 0.02);
  double acc = 0;
  // The point is about 0.054 from (1, 0), within the radius of 0.1. On a hit it moves onto the
  // anchor, and acc grows by the distance along the curve to that anchor, here 1.
  EXPECT_TRUE(c.SnapToAnchorPnt(&p, 0.1, &acc));
  expectNear(p, Vector2(1, 0));
  EXPECT_DOUBLE_EQ(acc, 1);
  p = Vector2(0.01, 0);
  acc = 5;  // not the outline's first curve: its first point is not a candidate
  EXPECT_FALSE(c.SnapToAnchorPnt(&p, 0.1, &acc));
  // A miss adds the curve's whole length, 5 + 4 = 9, so one acc can be carried from curve to curve
  // along an outline.
  EXPECT_DOUBLE_EQ(acc, 9);
}

TEST(Curve2, Normalize) {
  Curve2 c = curveOf(Curve2::kLinear, {{2, 5}, {4, 5}, {6, 5}});
  // Subtracting the least corner (2, 5) and dividing x by the width 4 takes x = 2, 4, 6 to 0, 0.5,
  // 1. The height is 0 and can't be divided by. The length must follow the new points.
  c.normalize();
  expectNear(c.getPoint(0), Vector2(0, 0));
  expectNear(c.getPoint(2), Vector2(1, 0));  // flat in y: moved, not scaled
  EXPECT_DOUBLE_EQ(c.length, 1);
}

TEST(Curve2, StoredFormRoundTrips) {
  InputProfile2 profile;
  CompositeCurve2 outline;
  outline.closed = CompositeCurve2::kClosed;
  outline.curves.add(curveOf(Curve2::kBezier, {{0, 0}, {1, 2}, {2, 0}}, Curve2::kAttachedTail));
  outline.curves.add(curveOf(Curve2::kLinear, {{2, 0}, {0, 0}}, Curve2::kAttachedHead | Curve2::kClosed));
  Curve2 empty;
  empty.reset();
  outline.curves.add(empty);
  profile.outlines.add(outline);
  const std::string path = tmpPath("curve_roundtrip.txt");
  {
    // The inner block destroys the writer before the same path is opened for reading.
    TerminalIO out(&profile);
    ASSERT_EQ(out.openOutput(path.c_str()), 0);
    EXPECT_EQ(profile.saveState(out), 0);
  }
  InputProfile2 back;
  {
    TerminalIO in(&back);
    ASSERT_EQ(in.openInput(path.c_str()), 0);
    EXPECT_EQ(in.processCommands(), 0) << in.errorMsg;
  }
  ASSERT_EQ(back.outlines.count, 1);
  const CompositeCurve2& o = back.outlines[0];
  EXPECT_EQ(o.closed, CompositeCurve2::kClosed);
  ASSERT_EQ(o.curves.count, 3);
  EXPECT_EQ(o.curves[0].type, Curve2::kBezier);
  EXPECT_EQ(o.curves[0].flags, Curve2::kAttachedTail);
  EXPECT_EQ(o.curves[1].flags, Curve2::kAttachedHead | Curve2::kClosed);
  EXPECT_EQ(o.curves[2].type, Curve2::kEmpty);
  EXPECT_EQ(o.curves[2].points(), 0);
  expectNear(o.curves[0].getPoint(1), Vector2(1, 2), 1e-6);
  // The two points are 2 apart, and the kClosed flag on this Linear curve does not count the way
  // back, which would make 4.
  EXPECT_NEAR(o.curves[1].length, 2, 1e-6);  // computed at the end line
}

TEST(Curve2, WhatTheReaderRefusesIsNeverWritten) {
  // A curve of one point and an outline without curves have no shape: they
  // are written as the Empty curve they amount to, so the file reads back.
  InputProfile2 profile;
  // The reader refuses both shapes as plain text, as ReadingRefusesBadBlocks shows, so writing
  // them unchanged would make a file that can't be loaded.
  CompositeCurve2 lone;
  lone.curves.add(curveOf(Curve2::kLinear, {{1, 1}}));
  profile.outlines.add(lone);
  profile.outlines.add(CompositeCurve2());
  const std::string path = tmpPath("curve_shapeless.txt");
  {
    TerminalIO out(&profile);
    ASSERT_EQ(out.openOutput(path.c_str()), 0);
    EXPECT_EQ(profile.saveState(out), 0);
  }
  InputProfile2 back;
  TerminalIO in(&back);
  ASSERT_EQ(in.openInput(path.c_str()), 0);
  EXPECT_EQ(in.processCommands(), 0) << in.errorMsg;
  ASSERT_EQ(back.outlines.count, 2);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(back.outlines[i].curves.count, 1);
    EXPECT_EQ(back.outlines[i].curves[0].type, Curve2::kEmpty);
  }
}

TEST(Curve2, ReadingRefusesBadBlocks) {
  // Only the first text is accepted. The others each break one rule: too few points for either
  // type, no curves, an unknown type, a coordinate that is not finite, a block closed out of turn,
  // an unknown block, a point cut short, and a command that is refused here.
  struct Case {
    const char* text;
    int result;
  } cases[] = {
      {"begin CompositeCurve2\n begin Curve2\n type Linear\n p 0 0\n p 1 1\n end Curve2\n end CompositeCurve2\n", 0},
      {"begin CompositeCurve2\n begin Curve2\n type Bezier\n p 0 0\n end Curve2\n end CompositeCurve2\n", -1},
      {"begin CompositeCurve2\n begin Curve2\n type Linear\n p 0 0\n end Curve2\n end CompositeCurve2\n", -1},
      {"begin CompositeCurve2\n closed 1\n end CompositeCurve2\n", -1},
      {"begin CompositeCurve2\n begin Curve2\n type Spline\n end Curve2\n end CompositeCurve2\n", -1},
      {"begin CompositeCurve2\n begin Curve2\n type Linear\n p 0 nan\n p 1 1\n end Curve2\n end CompositeCurve2\n", -1},
      {"begin CompositeCurve2\n begin Curve2\n type Linear\n p 0 0\n p 1 1\n end CompositeCurve2\n", -1},
      {"begin CompositeCurve2\n begin Polygon\n", -1},
      {"begin CompositeCurve2\n begin Curve2\n type Linear\n p 0 0\n p 1\n", -1},
      {"infileIllustrator some.ai\n", -1},
  };
  for (const Case& c : cases) {
    InputProfile2 profile;
    EXPECT_EQ(readProfile(c.text, profile), c.result) << c.text;
  }
  // A flag line with 0 leaves what an earlier line set.
  InputProfile2 profile;
  ASSERT_EQ(readProfile("begin CompositeCurve2\n begin Curve2\n type Linear\n p 0 0\n p 1 1\n attachedHead 1\n"
                        " attachedHead 0\n end Curve2\n end CompositeCurve2\n",
                        profile),
            0);
  EXPECT_EQ(profile.outlines[0].curves[0].flags, Curve2::kAttachedHead);
}

TEST(Curve2, HugeBezierIsRefused) {
  std::string text = "begin CompositeCurve2\n begin Curve2\n type Bezier\n";
  // The loop includes its limit, so the text holds kMaxBezierPoints + 1 points, one more than is
  // allowed.
  for (int k = 0; k <= Curve2::kMaxBezierPoints; ++k) text += " p " + std::to_string(k) + " 0\n";
  text += " end Curve2\n end CompositeCurve2\n";
  InputProfile2 profile;
  EXPECT_EQ(readProfile(text.c_str(), profile), -1);
}
