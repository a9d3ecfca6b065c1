// Cleaning operations of PolyShape2: welding near points, dropping
// collinear points and nudging points off other edges.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/Diagnostics.h"
#include "geometry/IntervalIterator.h"
#include "geometry/PolyShape2.h"
#include "geometry/ScratchArray.h"
#include "geometry/UnionFind.h"

namespace {

// A small deterministic generator for the nudges: uniform in [0, 1).
struct NudgeRandom {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  double next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
  }
};

}  // namespace

// Every point of a live link takes the smallest index among the points
// within the tolerance of it, transitively, so that afterwards any two
// distinct points in use lie farther apart than the tolerance. Points are
// never moved or deleted. Answers the number of links that changed point.
int PolyShape2::mergeNearPoints(double tolerance) {
  if (!(tolerance > 0)) return 0;
  qrArrayClass<Interval> spans;
  spans.expandTo(prec.count);
  for (int i = 0; i < prec.count; ++i) {
    if (isLive(i)) {
      const double x = pointOf(i).x;
      spans.data[i] = Interval(x - tolerance, x + tolerance);
    } else {
      spans.data[i] = Interval::none();
    }
  }
  UnionFind classes(points.count);
  IntervalIterator pairs(spans);
  int a, b;
  const double tol2 = tolerance * tolerance;
  while (pairs.getPair(&a, &b))
    if (distance2(pointOf(a), pointOf(b)) <= tol2) classes.join(prec.data[a].vertexID, prec.data[b].vertexID);
  int changed = 0;
  for (int i = 0; i < prec.count; ++i) {
    if (!isLive(i)) continue;
    const int root = classes.find(prec.data[i].vertexID);
    if (root != prec.data[i].vertexID) {
      prec.data[i].vertexID = root;
      ++changed;
    }
  }
  return changed;
}

// Removes the link after every link that holds the same point; a link left
// pointing at itself goes too. Answers the number of links removed.
int PolyShape2::dropZeroLengthEdges(bool report) {
  int total = 0;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    int count = 0;
    // (The lists' sizes and buffers read once: the writes to links would
    // otherwise have them read again at every link.)
    PointRecord* const links = prec.data;
    const int linkCount = prec.count;
    const unsigned pointCount = static_cast<unsigned>(points.count);
    auto live = [&](int link) { return isLiveIn(links, static_cast<unsigned>(linkCount), pointCount, link); };
    for (int i = 0; i < linkCount; ++i) {
      // Each round deletes one link, so the inner loop ends.
      while (live(i)) {
        const int n = links[i].next;
        if (!live(n) || links[n].vertexID != links[i].vertexID) break;
        links[i].next = links[n].next;
        if (n != i) {
          links[n].vertexID = -1;
          links[n].next = -1;
        }
        if (links[i].next == i || n == i) {
          links[i].vertexID = -1;
          links[i].next = -1;
        }
        ++count;
      }
    }
    if (report) Diagnostics::debug("%d duplicate vertices.", count);
    total += count;
    // A pass leaves no live link whose next is live at its own point: a
    // link's next changes only while the pass stands at it, and a deleted
    // link stays deleted. Another pass would only confirm it (the union's
    // passes ask this of every link): it runs for the report alone.
    if (count == 0 || !report) break;
  }
  return total;
}

int PolyShape2::weld(double tolerance, double second) {
  if (second > 0) return 0;
  mergeNearPoints(tolerance);
  dropZeroLengthEdges(true);
  return 0;
}

int PolyShape2::removeColinearPoints(double epsilon) {
  // A point that another live link also holds is where a loop touches
  // another (a hole's corner on an outer edge): it stays, so that the
  // touching loops keep their shared point however straight the edge runs
  // through it. Without it the edge would pass a hair beside the other
  // loop's corner, and the pieces of the face would reach across the hole.
  // (The lists' sizes and buffers are read once into locals: the walks'
  // writes would otherwise have them read again at every link.)
  PointRecord* const links = prec.data;
  const Vector2* const at = points.data;
  const int linkCount = prec.count;
  const unsigned pointCount = static_cast<unsigned>(points.count);
  auto live = [&](int link) { return isLiveIn(links, static_cast<unsigned>(linkCount), pointCount, link); };
  ScratchArray<int> usersOf;
  usersOf.expandTo(points.count);
  int* const users = usersOf.data;
  for (unsigned v = 0; v < pointCount; ++v) users[v] = 0;
  for (int i = 0; i < linkCount; ++i)
    if (live(i)) ++users[links[i].vertexID];
  auto drop = [&](int link) {
    --users[links[link].vertexID];
    links[link].vertexID = -1;
    links[link].next = -1;
  };
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    bool changed = false;
    for (int i = 0; i < linkCount; ++i) {
      if (!live(i)) continue;
      const int n = links[i].next;
      if (!live(n) || links[n].next < 0) continue;
      const int nn = links[n].next;
      if (!live(nn) || links[nn].next < 0 || n == i || nn == n) continue;
      if (users[links[n].vertexID] > 1) continue;
      // Most corners lie plainly off the line: the cross product tells
      // that without building the line (twice epsilon leaves room for
      // rounding); the rest are measured as the line measures them.
      const Vector2 a = at[links[i].vertexID], c = at[links[nn].vertexID], b = at[links[n].vertexID];
      const Vector2 d = c - a;
      const double off = cross(d, b - a), len2 = d.length2();
      if (len2 > Line2::kDegenerate2 && off * off > 4 * epsilon * epsilon * len2) continue;
      const Line2 line(a, c);
      if (!(std::fabs(line.distance(b)) < epsilon)) continue;
      drop(n);
      links[i].next = nn;
      if (links[nn].next == i || nn == i) {  // a loop of two links is gone
        drop(i);
        if (nn != i) drop(nn);
      }
      changed = true;
    }
    if (!changed) break;
  }
  return 0;
}

int PolyShape2::nudgeColinearPoints(double epsilon) {
  NudgeRandom random;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    qrArrayClass<Interval> spans;
    spans.expandTo(prec.count);
    for (int i = 0; i < prec.count; ++i) {
      const int n = isLive(i) ? liveNext(i) : -1;
      spans.data[i] = n < 0 ? Interval::none()
                            : Interval(std::fmin(pointOf(i).x, pointOf(n).x), std::fmax(pointOf(i).x, pointOf(n).x));
    }
    int moved = 0;
    IntervalIterator pairs(spans);
    int a, b;
    while (pairs.getPair(&a, &b)) {
      const int an = liveNext(a), bn = liveNext(b);
      if (an < 0 || bn < 0) continue;
      const int ends[4] = {prec.data[a].vertexID, prec.data[an].vertexID, prec.data[b].vertexID,
                           prec.data[bn].vertexID};
      if (ends[0] == ends[2] || ends[0] == ends[3] || ends[1] == ends[2] || ends[1] == ends[3]) continue;
      // Both lines are taken before any of the four points moves.
      const Line2 l1(points.data[ends[0]], points.data[ends[1]]);
      const Line2 l2(points.data[ends[2]], points.data[ends[3]]);
      const struct {
        const Line2* line;
        int vertex;
      } tests[4] = {{&l1, ends[2]}, {&l1, ends[3]}, {&l2, ends[0]}, {&l2, ends[1]}};
      for (const auto& test : tests) {
        Vector2& p = points.data[test.vertex];
        const double t = test.line->tValue(p);
        if (std::fabs(test.line->distance(p)) < epsilon && t >= 0 && t <= 1) {
          p.x += (random.next() - 0.5) * 2 * epsilon;
          p.y += (random.next() - 0.5) * 2 * epsilon;
          ++moved;
        }
      }
    }
    if (moved == 0) break;
  }
  return 0;
}
