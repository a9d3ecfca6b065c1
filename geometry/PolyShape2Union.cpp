// The union of the loops of a PolyShape2: crossings are broken, every edge
// is classified by the winding numbers on its two sides, and the edges
// between unfilled and filled regions are linked into the union's loops.
#include <algorithm>
#include <cmath>
#include <cstdio>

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
    inserts.add(EdgeInsert{a, t, v});
    inserts.add(EdgeInsert{b, l2.tValue(x), v});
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

int PolyShape2::findUnionShape() {
  const double tol = kTolerance;
  // The passes' working lists reuse each other's memory.
  const ScratchSession session;
  if (dropUnusableLoops() > 0) Diagnostics::report("PolyShape2::findUnionShape: loops with unusable points dropped.");
  // Make the loops an arrangement: points within the tolerance become one,
  // edges take the points that touch them and crossings get shared points.
  // Every step can bring new near points, so the passes repeat (a bounded
  // number of times) until a pass adds nothing.
  shareRepeatedPoints();
  // Splitting can only go on for long on input built to defeat the
  // tolerance; a budget of links keeps it from eating memory.
  const int budget = 8 * prec.count + 1024;
  ScratchArray<bool> changed;
  bool arranged = false;
  for (int pass = 0; pass < kMaxPasses && !arranged; ++pass) {
    arranged = splitEdges(tol, changed) == 0;
    if (!arranged && prec.count > budget) {
      Diagnostics::report("PolyShape2::findUnionShape: edges keep splitting; the union goes on with them as they are.");
      break;
    }
  }
  // Loops that cross or touch nowhere are kept or dropped whole; loops that
  // pass no point twice (nearly every glyph, inset or offset) piece by piece
  // between their crossings; the rest take the classification of every edge.
  if (!keepNestedLoops()) {
    splitPinchedLoops();
    if (!arranged || !keepLoopPieces()) {
      keepBoundaryEdges();
      splitPinchedLoops();
    }
  }
  removeColinearPoints(tol);
  compress();
  return 0;
}
