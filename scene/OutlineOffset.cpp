/*
 * Offsets a closed loop in two passes. The first places one point per corner from the input loop
 * alone, using the nearest edges of non-zero length on either side. The second, run when a repair
 * mode is chosen, marks the placed points that lie too near the input and pulls runs of them back
 * to a clear spot found by bisection. Indices are taken round the loop, so a run may cross the end
 * of the array.
 */
#include "scene/OutlineOffset.h"

#include <cmath>
#include <cstdlib>

#include "core/Diagnostics.h"

namespace {

// A right turn of more than 30 degrees (radians).
constexpr double kSharpTurn = 0.5235987833333333;
// The rescue corner of a fully folded loop turns right by more than 10 degrees.
constexpr double kRescueTurn = -0.1745329277777778;
// Edges this close to straight take the next edge's normal directly.
constexpr double kStraight = 0.9999;
// A neighbour closer than this makes the edge between them too short to mitre.
constexpr double kShortEdge = 0.01;
// A folded run whose hit lies within this many edges of its end is repaired
// in the near-runs mode.
constexpr int kNearRun = 6;

// The remainder takes the sign of k in C++, so a negative one is lifted by n: wrap(-1, 5) gives
// -1, then 4. n must not be zero.
int wrap(long long k, int n) {
  const long long m = k % n;
  return static_cast<int>(m < 0 ? m + n : m);
}

// The signed turn in radians, from -pi to pi, negative to the right: from (1, 0) to (0, -1) the
// cross is -1 and the dot 0, which gives -pi/2.
double turnAngle(const Line2& prev, const Line2& next) {
  const Vector2 a = unit(prev.direction), b = unit(next.direction);
  return std::atan2(cross(a, b), dot(a, b));
}

enum class SharpTest { Plain, FollowDistance };

// FollowDistance mirrors the test for a negative distance: a turn of -0.6 is sharp at distance 2
// but not at -2, where 0.6 is. It also counts a NaN angle as sharp, while Plain does not.
bool isSharp(double theta, double distance, SharpTest test) {
  if (test == SharpTest::Plain) return theta < -kSharpTurn;
  if (std::isnan(theta)) return true;
  return distance >= 0 ? theta < -kSharpTurn : theta > kSharpTurn;
}

// Where the two edge lines moved by -distance meet; false when parallel.
bool mitrePoint(const Line2& prev, const Line2& next, double distance, Vector2* p) {
  return prev.offsetByNormal(-distance).intersectionPoint(next.offsetByNormal(-distance), p);
}

Vector2 placePoint(const qrArrayClass<Vector2>& loop, int i, double distance, SharpTest test) {
  const int n = loop.count;
  const Vector2& p = loop.data[i];
  const Line2 prev = findPreviousEdge(i, loop), next = findNextEdge(i, loop);
  const double theta = turnAngle(prev, next);
  if (isSharp(theta, distance, test)) {
    // The tiny edge's own direction says little about the outline, so the point moves along the
    // normal of the edge on its other side.
    if ((loop.data[wrap(i - 1LL, n)] - p).length() < kShortEdge) return p - next.normal * distance;
    if ((loop.data[wrap(i + 1LL, n)] - p).length() < kShortEdge) return p - prev.normal * distance;
  }
  // A dot product above 0.9999 means a bend of less than about 0.8 degrees. The moved lines are
  // then almost parallel and their crossing would be badly determined.
  if (dot(unit(next.direction), unit(prev.direction)) > kStraight) return next.origin - next.normal * distance;
  Vector2 q;
  if (mitrePoint(prev, next, distance, &q)) return q;
  return next.offsetByNormal(-distance).origin;
}

// When every placed point hits the loop: a right-turning corner beside a
// tiny edge whose mitre stands clear becomes the start of the walk.
int findRescueStart(const qrArrayClass<Vector2>& loop, double distance, double tol, qrArrayClass<Vector2>& out,
                    qrArrayClass<int>& hit) {
  const int n = loop.count;
  int start = -1;
  for (int i = 0; i < n; ++i) {
    const Line2 prev = findPreviousEdge(i, loop), next = findNextEdge(i, loop);
    const Vector2 a = unit(prev.direction), b = unit(next.direction);
    const int following = wrap(i + 1LL, n);
    // For unit vectors the cross product is the sine of the turn, so it is compared with a sine.
    // The negated form also rejects NaN.
    if (!(cross(a, b) < std::sin(kRescueTurn))) continue;
    if (!((loop.data[following] - loop.data[i]).length() < kShortEdge)) continue;
    if (dot(b, a) > kStraight) continue;
    Vector2 q;
    if (!mitrePoint(prev, next, distance, &q) || pointHitsLoop(q, loop, tol, nullptr)) continue;
    // Both ends of the tiny edge share the mitre and are marked clear. The scan goes on, so the
    // last corner that qualifies becomes the start.
    out.data[i] = out.data[following] = q;
    hit.data[i] = hit.data[following] = 0;
    start = i;
  }
  return start;
}

// Takes the plain average of the corners and needs a loop that isn't empty.
void collapseToCentroid(const qrArrayClass<Vector2>& loop, qrArrayClass<Vector2>& out) {
  Vector2 sum;
  for (int i = 0; i < loop.count; ++i) sum = sum + loop.data[i];
  const Vector2 centre = sum * (1.0 / loop.count);
  for (int i = 0; i < out.count; ++i) out.data[i] = centre;
}

// Pulls back runs of placed points that lie over the input loop.
void repairFolds(const qrArrayClass<Vector2>& loop, double distance, int mitreFan, qrArrayClass<Vector2>& out) {
  const int n = loop.count;
  // A well placed point lies at the full distance from its edges, so the tolerance is a little
  // smaller: 9.99 for 10. With a zero or negative distance nothing can hit, and the points stay as
  // placed.
  const double tol = 0.999 * distance;
  qrArrayClass<int> hit, pairHit;
  hit.expandTo(n);
  pairHit.expandTo(n);
  int start = -1;
  for (int i = 0; i < n; ++i) {
    hit.data[i] = pointHitsLoop(out.data[i], loop, tol, nullptr);
    // Starting at a clear point keeps a run that crosses index 0 in one piece.
    if (start < 0 && !hit.data[i]) start = i;
  }
  if (start < 0) start = findRescueStart(loop, distance, tol, out, hit);
  if (start < 0) {
    collapseToCentroid(loop, out);
    return;
  }
  for (int i = 0; i < n; ++i) {
    const int j = wrap(i + 1LL, n);
    pairHit.data[i] =
        hit.data[i] && hit.data[j] && pointHitsLoop((out.data[i] + out.data[j]) * 0.5, loop, tol, nullptr);
  }
  // k counts on past n without wrapping, so that run ends can be compared; only array accesses are
  // wrapped.
  const long long last = static_cast<long long>(start) + n - 1;
  long long k = start;
  while (k <= last) {
    const int i = wrap(k, n), ip = wrap(k - 1, n);
    if (!hit.data[i]) {
      ++k;
      continue;
    }
    Vector2 anchor;
    if (!hit.data[ip]) {
      // The bisection needs a clear end to start from: the previous point, or else the midpoint
      // before this one. When that midpoint hits too, the point is inside a run already dealt
      // with.
      anchor = out.data[ip];
    } else if (pairHit.data[ip]) {
      ++k;
      continue;
    } else {
      anchor = (out.data[ip] + out.data[i]) * 0.5;
    }
    Vector2 clear;
    int hitCount = 0;
    iterateOnEdge(anchor, out.data[i], loop, tol, &clear, &hitCount);
    long long j = k + 1;
    while (j < k + n && hit.data[wrap(j, n)] && pairHit.data[wrap(j - 1, n)]) ++j;
    const int e = wrap(j, n);
    if (mitreFan == kMitreFanEveryRun) {
      for (long long r = k; r < j; ++r) out.data[wrap(r, n)] = clear;
      k = j + 1;
      continue;
    }
    // For a run ending before j = 14 with hitCount 11 and n = 40 the gap is 3, below 6, so the run
    // is pulled back.
    const long long gap = std::llabs(j - hitCount) % n;
    if (gap < kNearRun) {
      for (long long r = k; r < j; ++r) out.data[wrap(r, n)] = clear;
      k = j;
      continue;
    }
    Diagnostics::debug("no fan %d %d (diff %d/%d)", e, wrap(hitCount, n), static_cast<int>(gap), n);
    // The run stays as placed. Its other points are then passed over one by one, as the midpoints
    // between them hit.
    ++k;
  }
}

// out must be a different array from loop, since later corners still read their neighbours from
// the input.
int offsetLoop(const qrArrayClass<Vector2>& loop, double distance, qrArrayClass<Vector2>& out, int mitreFan,
               SharpTest test) {
  const int n = loop.count;
  out.expandTo(n);
  for (int i = 0; i < n; ++i) out.data[i] = placePoint(loop, i, distance, test);
  if (n > 0 && mitreFan != kMitreFanNone) repairFolds(loop, distance, mitreFan, out);
  return 0;
}

}  // namespace

// If points 2 and 3 coincide, the edge for i = 3 is the one from 1 to 2. When all points coincide
// the result has zero length.
Line2 findPreviousEdge(int i, const qrArrayClass<Vector2>& loop) {
  const int n = loop.count;
  Line2 line;
  for (int tries = 0; tries < n; ++tries) {
    line.set(loop.data[wrap(static_cast<long long>(i) - 1 - tries, n)],
             loop.data[wrap(static_cast<long long>(i) - tries, n)]);
    if (line.length2() > 0) break;
  }
  return line;
}

Line2 findNextEdge(int i, const qrArrayClass<Vector2>& loop) {
  const int n = loop.count;
  Line2 line;
  for (int tries = 0; tries < n; ++tries) {
    line.set(loop.data[wrap(static_cast<long long>(i) + tries, n)],
             loop.data[wrap(static_cast<long long>(i) + 1 + tries, n)]);
    if (line.length2() > 0) break;
  }
  return line;
}

int pointHitsEdge(const Vector2& p, const qrArrayClass<Vector2>& loop, double tol, int i) {
  const int n = loop.count;
  const Vector2& s = loop.data[wrap(i, n)];
  const Vector2& e = loop.data[wrap(i + 1LL, n)];
  if (p.x < std::fmin(s.x, e.x) - tol || p.x > std::fmax(s.x, e.x) + tol) return 0;
  if (p.y < std::fmin(s.y, e.y) - tol || p.y > std::fmax(s.y, e.y) + tol) return 0;
  const Line2 edge(s, e);
  // Edges shorter than about 0.032 never count as hit; leaving here also avoids projecting onto an
  // edge of no length.
  if (edge.length2() < 0.001) return 0;
  const double t = edge.tValue(p);
  double d;
  // Outside 0 to 1 the nearest spot on the edge is one of its ends.
  if (t < 0)
    d = (p - s).length();
  else if (t > 1)
    d = (p - e).length();
  else
    d = std::fabs(edge.distance(p));
  return d < tol ? 1 : 0;
}

int pointHitsLoop(const Vector2& p, const qrArrayClass<Vector2>& loop, double tol, int* edge) {
  for (int i = 0; i < loop.count; ++i) {
    if (pointHitsEdge(p, loop, tol, i)) {
      if (edge) *edge = i;
      return 1;
    }
  }
  return 0;
}

// Ten halvings bring the interval to 1/1024, below 0.001. The point a is never tested: it must be
// clear, and it is the result when each probe hits.
void iterateOnEdge(const Vector2& a, const Vector2& b, const qrArrayClass<Vector2>& loop, double tol, Vector2* result,
                   int* hitCount) {
  double lo = 0, hi = 1;
  int known = -1;
  while (hi - lo > 0.001) {
    const double m = (lo + hi) * 0.5;
    const Vector2 p = a + (b - a) * m;
    int edge = -1;
    // The edge hit last is tried first, which often spares a scan of the whole loop.
    if (known >= 0 && pointHitsEdge(p, loop, tol, known)) {
      hi = m;
    } else if (pointHitsLoop(p, loop, tol, &edge)) {
      known = edge;
      if (hitCount) *hitCount = edge + 1;
      hi = m;
    } else {
      lo = m;
    }
  }
  if (result) *result = a + (b - a) * lo;
}

int findFaceNormals(const qrArrayClass<Vector2>& loop, qrArrayClass<Vector2>& normals) {
  const int n = loop.count;
  normals.expandTo(n);
  // Unit vectors give a long and a short edge equal weight, while one under 0.001 keeps its length
  // and hardly counts. Directions (1, 0) and (0, 1) give the normal (0.707, -0.707).
  const auto unitIfLong = [](const Vector2& v) { return v.length() > 0.001 ? unit(v) : v; };
  for (int i = 0; i < n; ++i) {
    const Vector2& p = loop.data[i];
    const Vector2 a = unitIfLong(p - loop.data[wrap(i - 1LL, n)]);
    const Vector2 b = unitIfLong(loop.data[wrap(i + 1LL, n)] - p);
    const Vector2 t = unit(a + b);
    normals.data[i] = Vector2(t.y, -t.x);
  }
  return 0;
}

int offsetFace(const qrArrayClass<Vector2>& loop, double distance, qrArrayClass<Vector2>& out, int mitreFan) {
  return offsetLoop(loop, distance, out, mitreFan, SharpTest::Plain);
}

int offsetFace_EdgeOffsetVersion(const qrArrayClass<Vector2>& loop, double distance, qrArrayClass<Vector2>& out,
                                 int mitreFan) {
  return offsetLoop(loop, distance, out, mitreFan, SharpTest::FollowDistance);
}
