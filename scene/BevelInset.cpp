#include "scene/BevelInset.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Bounds2.h"
#include "scene/OutlineOffset.h"

namespace {

// Edges shorter than this may turn with a sharp corner's placement (which
// moves the corner along one neighbour's normal): only their crossings are
// looked at, not their direction.
constexpr double kShortEdge = 0.01;
// The share is found to within this.
constexpr double kShareStep = 1.0 / 1024;
// The rings are built a little short of where they stop standing clear, so
// that the narrowest part of a stroke keeps some width.
constexpr double kMargin = 0.9;

// Rings moved inward must keep at least this share of the face's size
// between their edges: nearer, a stroke is worn to a sheet of no thickness.
constexpr double kGapShare = 1e-5;

struct Segment {
  Vector2 a, b;
  int ring, index;
  bool inward;  // its ring moved inward
};

double pointToSegment(const Vector2& p, const Vector2& a, const Vector2& b) {
  const Vector2 d = b - a;
  const double l2 = dot(d, d);
  const double t = l2 > 0 ? std::clamp(dot(p - a, d) / l2, 0.0, 1.0) : 0.0;
  return distance(p, a + d * t);
}

double segmentGap(const Segment& s, const Segment& t) {
  return std::min(std::min(pointToSegment(s.a, t.a, t.b), pointToSegment(s.b, t.a, t.b)),
                  std::min(pointToSegment(t.a, s.a, s.b), pointToSegment(t.b, s.a, s.b)));
}

double side(const Vector2& a, const Vector2& b, const Vector2& p) { return cross(b - a, p - a); }

bool properlyCross(const Segment& s, const Segment& t) {
  const double d1 = side(s.a, s.b, t.a), d2 = side(s.a, s.b, t.b);
  if (!((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0))) return false;
  const double d3 = side(t.a, t.b, s.a), d4 = side(t.a, t.b, s.b);
  return (d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0);
}

// Neighbouring edges of one ring share a corner (past a repeated corner's
// edge of no length, too): they neither cross nor stand apart.
bool neighbours(const Segment& s, const Segment& t, const std::vector<int>& ringSizes) {
  if (s.ring != t.ring) return false;
  const int n = ringSizes[s.ring];
  const int d = std::abs(s.index - t.index);
  return d <= 1 || d == n - 1 || s.a == t.b || s.b == t.a;
}

bool overlap(const Bounds2& a, const Bounds2& b) {
  return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

// Whether p lies inside the closed polygon (crossing number).
bool inside(const Vector2& p, const qrArrayClass<Vector2>& polygon) {
  bool in = false;
  for (int i = 0, j = polygon.count - 1; i < polygon.count; j = i++) {
    const Vector2 &a = polygon.data[i], &b = polygon.data[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

}  // namespace

bool ringsStandClear(const qrArrayClass<OutlineLoop>& loops, const qrArrayClass<double>& fast,
                     const qrArrayClass<double>& target, int method, int mitreFan, int alone) {
  std::vector<Segment> segments;
  std::vector<int> ringSizes;
  std::vector<qrArrayClass<Vector2>> rings(loops.count);
  qrArrayClass<Vector2> far;
  Bounds2 all;
  for (int k = 0; k < loops.count; ++k)
    for (int j = 0; j < loops.data[k].points.count; ++j) all.expand(loops.data[k].points.data[j]);
  const double gap = all.isNull() ? 0 : kGapShare * std::max(all.maxX - all.minX, all.maxY - all.minY);
  for (int k = 0; k < loops.count; ++k) {
    const qrArrayClass<Vector2>& loop = loops.data[k].points;
    const int n = loop.count;
    ringSizes.push_back(n);
    if (n < 3 || (alone >= 0 && k != alone)) continue;
    qrArrayClass<Vector2>& ring = rings[k];
    const double m = fast.data[k], o = target.data[k];
    // The fold repair never moves a point inward (it acts on outward moves
    // only), so inward rings skip its look over the whole loop.
    const int fan = (method == 0 ? m : o) < 0 ? kMitreFanNone : mitreFan;
    if (o == 0) {
      ring = loop;
    } else if (method == 0 && m != 0) {
      offsetFace(loop, m, far, fan);
      ring.expandTo(n);
      for (int j = 0; j < n; ++j) ring.data[j] = far.data[j] * (o / m) + loop.data[j] * (1 - o / m);
    } else {
      offsetFace(loop, o, ring, fan);
    }
    const bool inward = o < 0;
    for (int j = 0; j < n; ++j) {
      const Vector2 a = ring.data[j], b = ring.data[(j + 1) % n];
      const Vector2 along = loop.data[(j + 1) % n] - loop.data[j];
      // An edge that turned round has passed through nothing: the ring
      // folded over itself there. Moving inward, one that shrank to nothing
      // wore its stroke through (moving out, the fold repair shrinks edges
      // to nothing on purpose).
      const double length = along.length();
      if (length >= kShortEdge && dot(b - a, along) < (inward ? gap * length : 0)) return false;
      if (!(distance2(a, b) > 0)) continue;
      segments.push_back(Segment{a, b, k, j, inward});
    }
  }
  // A ring that passed right through another (a hole's grown past its
  // island's shrunk one) crosses nothing: it is the nesting that changed.
  std::vector<Bounds2> boxes(loops.count);
  for (int k = 0; k < loops.count; ++k) {
    for (int j = 0; j < rings[k].count; ++j) boxes[k].expand(rings[k].data[j]);
    for (int j = 0; j < loops.data[k].points.count; ++j) boxes[k].expand(loops.data[k].points.data[j]);
  }
  for (int a = 0; a < loops.count; ++a)
    for (int b = 0; b < loops.count; ++b) {
      if (a == b || rings[a].count < 3 || rings[b].count < 3 || !overlap(boxes[a], boxes[b])) continue;
      if (inside(loops.data[a].points.data[0], loops.data[b].points) != inside(rings[a].data[0], rings[b]))
        return false;
    }
  // Every pair of edges whose x ranges meet, found by a sweep along x.
  std::sort(segments.begin(), segments.end(),
            [](const Segment& s, const Segment& t) { return std::min(s.a.x, s.b.x) < std::min(t.a.x, t.b.x); });
  for (size_t i = 0; i < segments.size(); ++i) {
    const Segment& s = segments[i];
    const double right = std::max(s.a.x, s.b.x);
    const double low = std::min(s.a.y, s.b.y), high = std::max(s.a.y, s.b.y);
    for (size_t j = i + 1; j < segments.size() && std::min(segments[j].a.x, segments[j].b.x) <= right + gap; ++j) {
      const Segment& t = segments[j];
      if (std::max(t.a.y, t.b.y) < low - gap || std::min(t.a.y, t.b.y) > high + gap) continue;
      if (neighbours(s, t, ringSizes)) continue;
      if (properlyCross(s, t)) return false;
      // Two rings moved inward that draw together have worn a stroke away.
      if (s.inward && t.inward && segmentGap(s, t) < gap) return false;
    }
  }
  return true;
}

namespace {

// The largest share in [0, 1] (to within kShareStep) at which clear(share,
// part) holds for every part of the way; it holds at a share of 0.
template <typename Clear>
double largestClearShare(Clear&& clear) {
  auto clearUpTo = [&](double share) {
    for (double part : {0.25, 0.5, 0.75, 1.0})
      if (!clear(share, part)) return false;
    return true;
  };
  if (clearUpTo(1)) return 1;
  double lo = 0, hi = 1;
  while (hi - lo > kShareStep) {
    const double mid = (lo + hi) / 2;
    (clearUpTo(mid) ? lo : hi) = mid;
  }
  return lo * kMargin;
}

}  // namespace

void bevelWidthShares(const qrArrayClass<OutlineLoop>& loops, const BevelReach& perimeter, const BevelReach& holes,
                      int method, int mitreFan, qrArrayClass<double>& shares) {
  shares.count = 0;
  for (int k = 0; k < loops.count; ++k) shares.add(1.0);
  // Each way the rings move, with the distance the sweep's fast ring stands
  // at (the farther of the two).
  struct Way {
    double perimeter, holes;
  };
  const auto farther = [](const BevelReach& r) { return -r.inward > r.outward ? r.inward : r.outward; };
  const Way fastAt{farther(perimeter), farther(holes)};
  const Way ways[] = {{std::min(perimeter.inward, 0.0), std::min(holes.inward, 0.0)},
                      {std::max(perimeter.outward, 0.0), std::max(holes.outward, 0.0)}};
  qrArrayClass<double> fast, target;
  fast.expandTo(loops.count);
  target.expandTo(loops.count);
  // The rings a `part` of the way, each loop's width scaled by its share
  // times `scale` (only loop `alone`, when it is given).
  const auto clear = [&](const Way& way, double part, double scale, int alone) {
    for (int k = 0; k < loops.count; ++k) {
      const bool outer = loops.data[k].depth == 0;
      const double share = shares.data[k] * scale;
      fast.data[k] = (outer ? fastAt.perimeter : fastAt.holes) * share;
      target.data[k] = (outer ? way.perimeter : way.holes) * share * part;
    }
    return ringsStandClear(loops, fast, target, method, mitreFan, alone);
  };
  for (const Way& way : ways) {
    if (way.perimeter == 0 && way.holes == 0) continue;
    // Each loop by itself first: a thin part narrows only its own loop's
    // bevel.
    for (int k = 0; k < loops.count; ++k) {
      if ((loops.data[k].depth == 0 ? way.perimeter : way.holes) == 0) continue;
      shares.data[k] *= largestClearShare([&](double share, double part) { return clear(way, part, share, k); });
    }
    // Then the rings together: loops that run into each other (a hole and
    // its outer loop round a thin stroke, two islands grown together)
    // narrow all alike.
    const double together = largestClearShare([&](double share, double part) { return clear(way, part, share, -1); });
    for (int k = 0; k < loops.count; ++k) shares.data[k] *= together;
  }
}
