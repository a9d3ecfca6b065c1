// The union of the loops of a PolyShape2: crossings are broken, every edge
// is classified by the winding numbers on its two sides, and the edges
// between unfilled and filled regions are linked into the union's loops.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "core/Diagnostics.h"
#include "geometry/IntervalIterator.h"
#include "geometry/PolyShape2.h"
#include "geometry/ScratchArray.h"
#include "geometry/SweepEvent.h"

int precVertexCompare(const void* a, const void* b) {
  const int va = static_cast<const PointRecord*>(a)->vertexID;
  const int vb = static_cast<const PointRecord*>(b)->vertexID;
  return va < vb ? -1 : (va > vb ? 1 : 0);
}

void PolyShape2::spliceInserts(qrArrayClass<EdgeInsert>& inserts) {
  auto before = [](const EdgeInsert& a, const EdgeInsert& b) { return a.link != b.link ? a.link < b.link : a.t < b.t; };
  // (The union's passes hand them over in order.)
  if (!std::is_sorted(inserts.data, inserts.data + inserts.count, before))
    std::stable_sort(inserts.data, inserts.data + inserts.count, before);
  // Room for every new link at once, rather than growing the list (and
  // copying it) several times on the way.
  if (prec.count + inserts.count > prec.capacity) prec.resize(prec.count + inserts.count);
  for (int k = 0; k < inserts.count; ++k) {
    const EdgeInsert& in = inserts.data[k];
    // The inserts of one link follow each other: chain them after the
    // latest one put in.
    const int after = (k > 0 && inserts.data[k - 1].link == in.link) ? prec.count - 1 : in.link;
    const int made = addLink(in.vertex, prec.data[after].next);
    prec.data[after].next = made;
  }
}

int PolyShape2::breakIntersections() {
  qrArrayClass<Interval> spans;
  edgeSpans(0, spans);
  const int before = prec.count;
  qrArrayClass<EdgeInsert> inserts;
  IntervalIterator pairs(spans);
  int a, b;
  while (pairs.getPair(&a, &b)) {
    const int an = liveNext(a), bn = liveNext(b);
    if (an < 0 || bn < 0 || a >= before || b >= before) continue;
    const int va = prec.data[a].vertexID, van = prec.data[an].vertexID;
    const int vb = prec.data[b].vertexID, vbn = prec.data[bn].vertexID;
    if (va == vb || va == vbn || van == vb || van == vbn) continue;
    const Line2 l1(points.data[va], points.data[van]);
    const Line2 l2(points.data[vb], points.data[vbn]);
    double t;
    if (!l1.intersects(l2, &t)) continue;
    const Vector2 x = l1(t);
    Vector2 second;
    if (hasSeconds()) second = seconds.data[va] * (1 - t) + seconds.data[van] * t;
    const int v = addPoint(x, second);
    inserts.add(EdgeInsert{a, v, t});
    inserts.add(EdgeInsert{b, v, l2.tValue(x)});
  }
  spliceInserts(inserts);
  return 0;
}

int PolyShape2::findPrecLevels(qrArrayClass<int>& levels) {
  levels.expandTo(prec.count);
  for (int i = 0; i < prec.count; ++i) levels.data[i] = -999;
  for (int pass = 0; pass < 2; ++pass) {
    ScratchArray<WindingRecord> records;
    records.step = prec.count > 0 ? prec.count : 1;
    ScratchArray<bool> ask;
    ScratchArray<int> direction;
    for (int i = 0; i < prec.count; ++i) {
      const int n = isLive(i) ? liveNext(i) : -1;
      if (n < 0) continue;
      const Vector2 p = pointOf(i), q = pointOf(n);
      // Pass 1 turns the plane a quarter (u, v) = (-y, x), which keeps orientation.
      const double pu = pass == 0 ? p.x : -p.y, pv = pass == 0 ? p.y : p.x;
      const double qu = pass == 0 ? q.x : -q.y, qv = pass == 0 ? q.y : q.x;
      WindingRecord r;
      const int dir = pu > qu ? 1 : -1;
      if (!r.set(pu, pv, qu, qv, dir, i)) continue;
      records.add(r);
      direction.add(dir);
      ask.add(pass == 0 ? (r.slope >= -1 && r.slope <= 1) : levels.data[i] == -999);
    }
    ScratchArray<int> above, below;
    sweepWindings(records, ask, true, above, below);
    for (int r = 0; r < records.count; ++r) {
      if (!ask.data[r]) continue;
      const int dir = direction.data[r], up = above.data[r], down = below.data[r];
      int level;
      if (up == 0)
        level = std::min(dir, 0);
      else if (down != 0)
        level = dir == -1 ? -down : up;
      else
        level = std::min(-dir, 0);
      levels.data[records.data[r].id] = level;
    }
  }
  return 0;
}

namespace {

// The bounds of limitPassesForTests.
thread_local int passLimitFirstTry = -1, passLimitOnGrid = -1;

}  // namespace

void PolyShape2::limitPassesForTests(int firstTry, int onGrid) {
  passLimitFirstTry = firstTry;
  passLimitOnGrid = onGrid;
}

void PolyShape2::snapToGrid(int fromPoint) {
  const double tol = kTolerance;
  for (int v = fromPoint; v < points.count; ++v)
    points.data[v] =
        Vector2(std::nearbyint(points.data[v].x / tol) * tol, std::nearbyint(points.data[v].y / tol) * tol);
}

bool PolyShape2::arrangeLoops(int passLimit, bool onGrid) {
  const double tol = kTolerance;
  if (onGrid) snapToGrid(0);
  // Splitting can only go on for long on input built to defeat the
  // tolerance; a budget of links keeps it from eating memory. The first pass
  // puts in the crossings of the loops as given, which on a crowded glyph
  // (dozens of loops crossing near one point) outnumber its links many times
  // over: the budget bounds what the later passes add to that, which is
  // what grows when edges keep splitting.
  int budget = -1;
  ScratchArray<bool> changed;
  for (int pass = 0; pass < passLimit; ++pass) {
    const int pointsBefore = points.count;
    if (onGrid) changed.count = 0;
    const int found = splitEdges(tol, changed);
    // On the grid a pass's new points are moved onto it, and settle only
    // once a pass that looks at them finds nothing.
    const bool fresh = points.count > pointsBefore;
    if (onGrid) snapToGrid(pointsBefore);
    if (found == 0 && !(onGrid && fresh)) return true;
    if (budget < 0)
      budget = 8 * prec.count + 1024;
    else if (prec.count > budget)
      return false;
  }
  return false;
}

bool PolyShape2::loopsBoundTheirInside() const {
  qrArrayClass<LoopInfo> loops;
  findLoops(loops);
  // A quarter of the tolerance off the middle of a loop's longest edge: in a
  // settled arrangement no other edge comes that near there.
  const double step = kTolerance / 4;
  auto windingAt = [&](const Vector2& q) {
    int w = 0;
    for (int k = 0; k < loops.count; ++k) {
      const Bounds2& b = loops.data[k].box;
      if (q.x >= b.minX && q.x <= b.maxX && q.y >= b.minY && q.y <= b.maxY) w += loopWinding(loops.data[k].start, q);
    }
    return w;
  };
  for (int k = 0; k < loops.count; ++k) {
    int best = -1;
    double longest = -1;
    int cur = loops.data[k].start;
    for (int steps = 0; steps <= prec.count; ++steps) {
      const int n = liveNext(cur);
      if (n < 0) return false;  // a loop that does not close
      const double len2 = distance2(pointOf(cur), pointOf(n));
      if (len2 > longest) {
        longest = len2;
        best = cur;
      }
      cur = n;
      if (cur == loops.data[k].start) break;
    }
    if (cur != loops.data[k].start || !(longest > 0)) return false;
    const Vector2 a = pointOf(best), b = pointOf(liveNext(best));
    const Vector2 mid = (a + b) * 0.5, left = unit(Vector2(a.y - b.y, b.x - a.x)) * step;
    if (windingAt(mid + left) != 1 || windingAt(mid - left) != 0) return false;
  }
  return true;
}

int PolyShape2::findUnionShape() {
  const double tol = kTolerance;
  // The passes' working lists reuse each other's memory.
  const ScratchSession session;
  if (dropUnusableLoops() > 0) Diagnostics::report("PolyShape2::findUnionShape: loops with unusable points dropped.");
  // The loops as given: what a union that cannot be made leaves. Every
  // union keeps them and nearly none reads them: they are kept as plain
  // words in the session's buffers, without an allocation of their own.
  struct Kept {
    ScratchArray<double> words;
    int count = 0, step = 0;
  };
  Kept givenLinks, givenPoints, givenSeconds;
  auto keep = [](Kept& kept, const auto& list) {
    using T = std::remove_reference_t<decltype(*list.data)>;
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(double) == 0, "kept as words");
    kept.count = list.count;
    kept.step = list.step;
    kept.words.expandTo(static_cast<int>(list.count * (sizeof(T) / sizeof(double))));
    if (list.count > 0) std::memcpy(kept.words.data, list.data, sizeof(T) * static_cast<std::size_t>(list.count));
  };
  keep(givenLinks, prec);
  keep(givenPoints, points);
  keep(givenSeconds, seconds);
  auto fail = [&](const char* why) {
    Diagnostics::report("PolyShape2::findUnionShape: %s; the loops are left as they were given.", why);
    auto restore = [](auto& list, const Kept& kept) {
      std::remove_reference_t<decltype(list)> copy;
      copy.expandTo(kept.count);
      if (kept.count > 0)
        std::memcpy(static_cast<void*>(copy.data), kept.words.data,
                    sizeof(*copy.data) * static_cast<std::size_t>(kept.count));
      copy.step = kept.step;
      list = copy;
    };
    restore(prec, givenLinks);
    restore(points, givenPoints);
    restore(seconds, givenSeconds);
    return -1;
  };
  // Make the loops an arrangement: points within the tolerance become one,
  // edges take the points that touch them and crossings get shared points.
  // Every step can bring new near points, so the passes repeat (a bounded
  // number of times) until a pass adds nothing.
  shareRepeatedPoints();
  auto limit = [](int forTests) { return forTests >= 0 ? forTests : kMaxPasses; };
  // Edges that keep splitting were met at angles and distances that the
  // rounding of crossing points keeps from settling: the loops start again
  // (as they are, within the tolerance of what was given) with every point
  // on the tolerance's grid, where crossing points fall onto grid points.
  // A union is made only of a settled arrangement: the classification of
  // edges that still cross drops or keeps whole regions wrongly.
  const bool onGrid = !arrangeLoops(limit(passLimitFirstTry), false);
  if (onGrid && !arrangeLoops(limit(passLimitOnGrid), true))
    return fail("edges keep splitting, also on the tolerance's grid");
  // Loops that cross or touch nowhere are kept or dropped whole; loops that
  // pass no point twice (nearly every glyph, inset or offset) piece by piece
  // between their crossings; the rest take the classification of every edge.
  if (!keepNestedLoops()) {
    splitPinchedLoops();
    if (!keepLoopPieces()) {
      keepBoundaryEdges();
      splitPinchedLoops();
    }
  }
  // The union made on the grid is checked before it goes out.
  if (onGrid && !loopsBoundTheirInside())
    return fail("the union made on the tolerance's grid does not bound its inside");
  removeColinearPoints(tol);
  compress();
  return 0;
}
