// Evaluation, arc length and flattening of Curve2.
#include <cmath>

#include "geometry/Curve2.h"
#include "geometry/Line2.h"

namespace {

Vector2 leftNormal(const Vector2& d) { return Vector2(-d.y, d.x); }

// Room for N points on the stack, left unset until written.
template <int N>
union Points {
  Points() {}
  Vector2 v[N];
};

// Distance of sample k from the line through samples a and b.
inline double offLine(const Vector2* P, int k, int a, int b) { return std::fabs(Line2(P[a], P[b]).distance(P[k])); }

// Reduces a Bezier's n control points (n >= 2) in place, de Casteljau's
// way, to the two whose segment holds the point at t.
inline void reduceToSegment(Vector2* q, int n, double t) {
  for (int m = n; m > 2; --m)
    for (int i = 0; i < m - 1; ++i) q[i] = q[i] * (1 - t) + q[i + 1] * t;
}

// The point at t of a Bezier of N control points: the same arithmetic as
// Curve2::evaluate, unrolled for the quadratics and cubics of outlines.
template <int N>
Vector2 bezierAt(const Vector2* c, double t) {
  Points<N> q;
  for (int k = 0; k < N; ++k) q.v[k] = c[k];
  reduceToSegment(q.v, N, t);
  return q.v[0] * (1 - t) + q.v[1] * t;
}

// The length computeLength gives a Bezier of few points (an outline's
// quadratics and cubics) whose samples at the control points need no
// refinement pass, taken on the stack: the same samples, kept and summed in
// the same order. False, leaving the work to refineBezier, otherwise.
constexpr int kQuickPoints = 8;
template <class SampleAt>
bool quickBezierLength(int n, SampleAt at, bool closed, double flatness, double* length) {
  if (n < 2 || n > kQuickPoints) return false;
  Points<kQuickPoints> samples;
  Vector2* P = samples.v;
  int count = 0;
  for (int i = 0; i < n; ++i) {
    P[count++] = at(static_cast<double>(i) / (n - 1));
    if (count > 2 && offLine(P, count - 2, count - 1, count - 3) < flatness) {
      P[count - 2] = P[count - 1];
      --count;
    }
  }
  for (int k = 1; k < count - 1; ++k)
    if (offLine(P, k, k - 1, k + 1) > flatness) return false;
  double sum = 0;
  for (int k = 1; k < count; ++k) sum += distance(P[k - 1], P[k]);
  if (closed && distance(P[0], P[count - 1]) > 0.01) sum += distance(P[count - 1], P[0]);
  *length = sum;
  return true;
}

// Coordinates up to this size leave the margin of flatQuadraticLength far
// beyond any rounding.
constexpr double kFlatTestLargest = 1e6;

// True when sample p certainly lies within `flatness` of the line through
// a and b as offLine measures it (every coordinate within
// kFlatTestLargest), decided on the cross product without offLine's root
// and divisions. The margin, a millionth of the flatness, is far beyond the
// rounding of either way; near the flatness or on a nearly degenerate line
// the answer is false.
inline bool surelyNear(const Vector2& a, const Vector2& b, const Vector2& p, double flatness) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  if (!(length2 > 2 * Line2::kDegenerate2) || !(flatness > 0)) return false;
  const double across = dx * (p.y - a.y) - dy * (p.x - a.x);
  const double within = flatness * (1 - 1e-6);
  return across * across < within * within * length2;
}

// The length quickBezierLength gives a quadratic whose middle sample lies
// near the chord of its ends: the samples merge, and the length is the
// chord's. Found without offLine (a root and two divisions) and without
// evaluating the ends, which are the end control points themselves but for
// the sign of a zero, which no length sees. False, deciding nothing, when
// unsure.
bool flatQuadraticLength(const Vector2* c, bool closed, double flatness, double* length) {
  for (int k = 0; k < 3; ++k)
    if (!(std::fabs(c[k].x) <= kFlatTestLargest && std::fabs(c[k].y) <= kFlatTestLargest)) return false;
  if (!surelyNear(c[2], c[0], bezierAt<3>(c, 0.5), flatness)) return false;
  double sum = 0;
  sum += distance(c[0], c[2]);
  if (closed && distance(c[0], c[2]) > 0.01) sum += distance(c[2], c[0]);
  *length = sum;
  return true;
}

// quickBezierLength for the curve, with its usual point counts unrolled.
bool quickBezierLength(const Curve2& curve, double flatness, double* length) {
  const Vector2* c = curve.controlPoints.data;
  const bool closed = curve.flags & Curve2::kClosed;
  switch (curve.points()) {
    case 3:
      return flatQuadraticLength(c, closed, flatness, length) ||
             quickBezierLength(
                 3, [c](double t) { return bezierAt<3>(c, t); }, closed, flatness, length);
    case 4:
      return quickBezierLength(
          4, [c](double t) { return bezierAt<4>(c, t); }, closed, flatness, length);
    default:
      return quickBezierLength(
          curve.points(), [&curve](double t) { return curve.evaluate(t, nullptr); }, closed, flatness, length);
  }
}

}  // namespace

// The samples of a Bezier's flattening and the buffers its passes swap
// through; kept between calls where only the length is wanted, so that
// reading a font's outlines does not allocate per curve.
struct Curve2::BezierSamples {
  qrArrayClass<Vector2> P, N, P2, N2;
  qrArrayClass<double> U, U2;
  qrArrayClass<bool> flagged;
};

double Curve2::linearLength() const {
  double sum = 0;
  for (int k = 1; k < controlPoints.count; ++k) sum += distance(controlPoints.data[k - 1], controlPoints.data[k]);
  return sum;
}

double Curve2::arcLengthTo(int k) const {
  double sum = 0;
  for (int j = 1; j <= k && j < controlPoints.count; ++j)
    sum += distance(controlPoints.data[j - 1], controlPoints.data[j]);
  return sum;
}

void Curve2::computeLength() {
  if (type == kLinear) {
    length = linearLength();
  } else if (type == kBezier) {
    // The length of the flattening at 0.1, closing chord included, as
    // flattenBezier gives it.
    const int n = controlPoints.count;
    if (n < 2) {
      length = 0;
      return;
    }
    if (quickBezierLength(*this, 0.1, &length)) return;
    thread_local BezierSamples scratch;
    refineBezier(0.1, scratch, false);
    const qrArrayClass<Vector2>& pts = scratch.P;
    double sum = 0;
    for (int k = 1; k < pts.count; ++k) sum += distance(pts.data[k - 1], pts.data[k]);
    if ((flags & kClosed) && distance(pts.data[0], pts.data[pts.count - 1]) > 0.01)
      sum += distance(pts.data[pts.count - 1], pts.data[0]);
    length = sum;
  } else {
    length = 0;
  }
}

Vector2 Curve2::evaluate(double t, Vector2* normal) const {
  const int n = controlPoints.count;
  if (type == kBezier) {
    if (n == 0) return Vector2();
    if (n == 1) return controlPoints.data[0];
    // de Casteljau on a scratch copy (on the stack for the usual cubics),
    // whose slots only the copy fills: evaluation runs for every sample of
    // every curve.
    Points<16> small;
    qrArrayClass<Vector2> large;
    Vector2* q = small.v;
    if (n > 16) {
      large = controlPoints;
      q = large.data;
    } else {
      for (int k = 0; k < n; ++k) small.v[k] = controlPoints.data[k];
    }
    reduceToSegment(q, n, t);
    if (normal) *normal = unit(leftNormal(q[1] - q[0]));
    return q[0] * (1 - t) + q[1] * t;
  }
  if (type == kLinear) {
    const double target = t * length;
    double walked = 0;
    for (int k = 1; k < n; ++k) {
      const Vector2 a = controlPoints.data[k - 1], b = controlPoints.data[k];
      const double seg = distance(a, b);
      if (seg == 0) continue;
      if (walked + seg >= target) {
        const double s = (target - walked) / seg;
        if (normal) *normal = unit(leftNormal(b - a));
        return a * (1 - s) + b * s;
      }
      walked += seg;
    }
  }
  return Vector2();
}

Vector2 Curve2::evaluateX(double x, Vector2* normal) const {
  const double target = x < 0 ? 0 : (x > 1 ? 1 : x);
  double t = x, lo = 0, hi = 1;
  Vector2 p = evaluate(t, normal);
  // Bisection in t; the interval halves every round, so it ends.
  while (std::fabs(p.x - target) > 0.0001 && hi - lo > 0.0001) {
    if (p.x <= target) {
      lo = t;
      t = 0.5 * (t + hi);
    } else {
      hi = t;
      t = 0.5 * (lo + t);
    }
    p = evaluate(t, normal);
  }
  return p;
}

double Curve2::evaluateY(double x) const { return evaluateX(x, nullptr).y; }

int Curve2::polylineFlatten(double flatness, qrArrayClass<Vector2>& pts, qrArrayClass<Vector2>& normals) const {
  switch (type) {
    case kBezier: return flattenBezier(flatness, pts, normals);
    case kLinear: return flattenLinear(flatness, pts, normals);
    case kEmpty: return 0;
    default: return -1;
  }
}

int Curve2::flattenLinear(double, qrArrayClass<Vector2>& pts, qrArrayClass<Vector2>& normals) const {
  pts.count = 0;
  normals.count = 0;
  const int n = controlPoints.count;
  const Vector2* p = controlPoints.data;
  // A polyline of one point has no segment to take a normal from.
  if (n == 1) {
    pts.add(p[0]);
    normals.add(Vector2());
  }
  if (n < 2) return 0;
  auto segmentNormal = [p](int a, int b) { return leftNormal(p[b] - p[a]); };
  pts.add(p[0]);
  normals.add(segmentNormal(0, 1));
  // Every corner stands twice, once with the normal of each of its sides.
  for (int i = 1; i < n - 1; ++i) {
    pts.add(p[i]);
    normals.add(segmentNormal(i - 1, i));
    pts.add(p[i]);
    normals.add(segmentNormal(i, i + 1));
  }
  pts.add(p[n - 1]);
  normals.add(segmentNormal(n - 2, n - 1));
  if ((flags & kClosed) && distance(p[0], p[n - 1]) > 0.01) {
    pts.add(p[0]);
    normals.add(segmentNormal(n - 1, 0));
  }
  return 0;
}

void Curve2::refineBezier(double flatness, BezierSamples& s, bool normals) const {
  const int n = controlPoints.count;
  qrArrayClass<Vector2>&P = s.P, &N = s.N;
  qrArrayClass<double>& U = s.U;
  P.count = N.count = U.count = 0;
  auto sample = [&](double t, qrArrayClass<Vector2>& pl, qrArrayClass<Vector2>& nl, qrArrayClass<double>& ul) {
    Vector2 normal;
    pl.add(evaluate(t, normals ? &normal : nullptr));
    if (normals) nl.add(normal);
    ul.add(t);
  };
  auto offLine = [&](int k, int a, int b) { return ::offLine(P.data, k, a, b); };

  for (int i = 0; i < n; ++i) {
    sample(static_cast<double>(i) / (n - 1), P, N, U);
    if (P.count > 2) {
      const int last = P.count - 1;
      if (offLine(last - 1, last, last - 2) < flatness) {
        P.del(last - 1, 1, false);
        if (normals) N.del(last - 1, 1, false);
        U.del(last - 1, 1, false);
      }
    }
  }

  for (int pass = 0; pass < kMaxRefinePasses; ++pass) {
    s.flagged.expandTo(P.count);
    int count = 0;
    for (int k = 0; k < P.count; ++k) {
      s.flagged.data[k] = k > 0 && k < P.count - 1 && offLine(k, k - 1, k + 1) > flatness;
      if (s.flagged.data[k]) ++count;
    }
    // A flatness of 0 or below (or NaN) never settles: the sample cap ends it.
    if (count == 0 || P.count + 2 * count > kMaxFlatSamples) break;
    qrArrayClass<Vector2>&P2 = s.P2, &N2 = s.N2;
    qrArrayClass<double>& U2 = s.U2;
    // Room for the pass in one buffer each (expandTo sets the count: empty
    // them after).
    const int room = P.count + 2 * count;
    P2.expandTo(room);
    U2.expandTo(room);
    if (normals) N2.expandTo(room);
    P2.count = N2.count = U2.count = 0;
    for (int j = 0; j < P.count; ++j) {
      if (j > 0 && (s.flagged.data[j - 1] || s.flagged.data[j])) sample(0.5 * (U.data[j - 1] + U.data[j]), P2, N2, U2);
      P2.add(P.data[j]);
      if (normals) N2.add(N.data[j]);
      U2.add(U.data[j]);
    }
    P.swap(P2);
    N.swap(N2);
    U.swap(U2);
  }
}

int Curve2::flattenBezier(double flatness, qrArrayClass<Vector2>& pts, qrArrayClass<Vector2>& normals) const {
  pts.count = 0;
  normals.count = 0;
  const int n = controlPoints.count;
  if (n == 1) {
    pts.add(controlPoints.data[0]);
    normals.add(Vector2());
  }
  if (n < 2) return 0;

  BezierSamples s;
  refineBezier(flatness, s, true);
  pts.swap(s.P);
  normals.swap(s.N);
  if ((flags & kClosed) && distance(pts.data[0], pts.data[pts.count - 1]) > 0.01) {
    const Vector2 first = pts.data[0], firstNormal = normals.data[0];
    pts.add(first);
    normals.add(firstNormal);
  }
  return 0;
}
