// Making the loops of a PolyShape2 an arrangement for the union: points
// within the tolerance of an edge go into it, and crossing edges get a
// shared point.
#include <algorithm>
#include <cmath>
#include <optional>

#include "geometry/BoxPairs.h"
#include "geometry/IntervalIterator.h"
#include "geometry/PolyShape2.h"
#include "geometry/ScratchArray.h"
#include "geometry/ShortRunSort.h"
#include "geometry/UnionFind.h"

void PolyShape2::edgeSpans(double grow, qrArrayClass<Interval>& spans) const {
  spans.expandTo(prec.count);
  for (int i = 0; i < prec.count; ++i) {
    const int n = isLive(i) ? liveNext(i) : -1;
    if (n < 0) {
      spans.data[i] = Interval::none();
      continue;
    }
    const double xa = pointOf(i).x, xb = pointOf(n).x;
    spans.data[i] = Interval(std::fmin(xa, xb) - grow, std::fmax(xa, xb) + grow);
  }
}

namespace {

double segmentDistance2(const Vector2& p, const Vector2& a, const Vector2& b) {
  const Vector2 d = b - a, w = p - a;
  const double len2 = d.length2();
  double t = len2 > 0 ? dot(w, d) / len2 : 0;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return (p - (a + d * t)).length2();
}

// A point put into an edge lies on it as a crossing point must to stand
// clear: to a sixteenth of the tolerance (one computed where the edges are
// nearly parallel may lie off by up to the tolerance, which bends the
// edge), and farther than twice the tolerance from the edge's ends.
bool liesOnEdgeAwayFromEnds(const Vector2& p, const Vector2& e0, const Vector2& e1, double tolerance) {
  const double clear2 = 4 * tolerance * tolerance;
  return segmentDistance2(p, e0, e1) <= tolerance * tolerance / 256 && distance2(p, e0) > clear2 &&
         distance2(p, e1) > clear2;
}

// A direction to sort points along for finding near pairs. Not an axis:
// artwork is full of vertical and horizontal edges, whose points share an x
// or a y, and then crowd each other's windows.
constexpr double kAlongX = 0.5403023058681398, kAlongY = 0.8414709848078965;  // (cos 1, sin 1)

// Joins every two of the listed points within the tolerance of each other
// (the list is rid of repeats and sorted on the way); answers how many joins
// were made.
int joinNearPoints(const qrArrayClass<Vector2>& points, qrArrayClass<int>& listed, double tolerance,
                   UnionFind& classes) {
  // Sorted with their places beside them: the comparisons read no points.
  struct Listed {
    double along;
    int point;
  };
  // A point listed again (most are: each is listed by every edge it went
  // into or ends) once is enough; the rest is sorted.
  ScratchArray<bool> seen;
  seen.expandTo(points.count);
  for (int i = 0; i < listed.count; ++i) seen.data[listed.data[i]] = false;
  int kept = 0;
  for (int i = 0; i < listed.count; ++i) {
    const int v = listed.data[i];
    listed.data[kept] = v;
    kept += !seen.data[v];
    seen.data[v] = true;
  }
  listed.count = kept;
  // In order along the slanted direction (then by point).
  ScratchArray<Listed> places, sorted;
  places.expandTo(kept);
  sorted.expandTo(kept);
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (int i = 0; i < kept; ++i) {
    const Vector2& p = points.data[listed.data[i]];
    places.data[i] = Listed{p.x * kAlongX + p.y * kAlongY, listed.data[i]};
    lo = std::min(lo, places.data[i].along);
    hi = std::max(hi, places.data[i].along);
  }
  sortByBuckets(
      places.data, sorted.data, kept, lo, hi, [](const Listed& a) { return a.along; },
      // (Places of finite points are numbers, never NaN: asked as in
      // sortInserts.)
      [](const Listed& a, const Listed& b) {
        return a.along < b.along || (!(b.along < a.along) && a.point < b.point);
      });
  for (int i = 0; i < kept; ++i) listed.data[i] = sorted.data[i].point;
  const double tol2 = tolerance * tolerance;
  int joins = 0;
  for (int i = 0; i < kept; ++i) {
    const Vector2& p = points.data[sorted.data[i].point];
    // Two points within the tolerance lie within it along any direction;
    // room is left for the rounding of the places.
    const double reach = tolerance + 1e-14 * (std::fabs(p.x) + std::fabs(p.y));
    for (int j = i + 1; j < kept && sorted.data[j].along - sorted.data[i].along <= reach; ++j)
      if (distance2(p, points.data[sorted.data[j].point]) <= tol2)
        joins += classes.join(sorted.data[i].point, sorted.data[j].point);
  }
  return joins;
}

}  // namespace

// Each link's new crossing points in order along it, with the edges that
// cross it there. A point lying on a link within a sixteenth of the
// tolerance comes within twice the tolerance of an edge crossing the link
// elsewhere only near where that edge's line crosses the link's line: its
// distance from that line is at least its distance along the link from the
// crossing, times the sine of their angle, less that sixteenth. So the
// checks below need look only at the crossings within a window along the
// link (which narrows as the angles open) instead of at every one: a hub of
// edges carries dozens each.
struct PolyShape2::CrossingRuns {
  // The places are parameters along the link. Where crossings of several
  // edges through about one point meet, the two orders can differ by a
  // hair: the looks ahead go by the least place still to come, and the
  // look-up by the greatest place so far.
  struct Crossing {
    double along;                   // the point's place (its projection)
    double cross;                   // where the other edge's line crosses the link's line
    double alongLeast, crossLeast;  // the least of each from here to the run's end
    double alongMost, crossMost;    // the greatest of each from the run's start to here
    int vertex, other;
  };
  ScratchArray<int> begin, end;  // per link: its run in the inserts
  ScratchArray<int> carrier;     // per new point: the two links it went into
  // Made only for a pass with a long run (a tangle); other passes check
  // every near pair whole, as cheaply for the few crossings they hold.
  struct Layout {
    ScratchArray<Crossing> crossings;  // per link (first to last): its new points, in order along it
    ScratchArray<int> first, last;
    // Per link: how far a point may lie from where an edge's line crosses
    // and still come near that edge; infinite when an edge's line runs
    // along the link's to rounding (then every crossing is looked at).
    ScratchArray<double> window;
    // Per near pair: whether its crossing point went into both its edges.
    ScratchArray<bool> pairCrossed;
  };
  std::optional<Layout> layout;

  bool carries(int link, int vertex, int pointsBefore) const {
    const int* c = carrier.data + 2 * (vertex - pointsBefore);
    return (c[0] == link) | (c[1] == link);
  }

  // Hands visit each crossing of a run whose place (kPlace: its point's, or
  // its edge's crossing) lies within `window` of `at`, until visit answers
  // true (then so does this). The first that may is found through the
  // greatest place so far (kMost); the walk ends where the least place
  // still to come (kLeast) lies beyond.
  template <double Crossing::*kPlace, double Crossing::*kMost, double Crossing::*kLeast, class Visit>
  static bool visitWindow(const Crossing* run, const Crossing* end, double at, double window, Visit visit) {
    run = firstNotBelow(run, end, [&](const Crossing& c) { return c.*kMost < at - window; });
    for (; run != end && run->*kLeast <= at + window; ++run)
      if (std::fabs(run->*kPlace - at) <= window && visit(*run)) return true;
    return false;
  }
};

// Puts the inserts in order by link, then along the edge (by t, then
// point). Many of them (a tangle's crossings) are counted out by link, which
// costs no comparisons, then each link's few put in order on their own: a
// comparison sort's branches are as good as random to the processor. A few
// (a later pass's) are sorted, rather than counted over every link.
void PolyShape2::sortInserts(qrArrayClass<EdgeInsert>& inserts, int links) {
  static constexpr auto before = [](const EdgeInsert& x, const EdgeInsert& y) {  // along one edge
    // (A place along an edge is a number, never NaN: asked as below, or
    // not above, it takes no test for NaN, as != would, nor its branch.)
    return x.t < y.t || (!(y.t < x.t) && x.vertex < y.vertex);
  };
  if (4 * inserts.count < links) {
    std::sort(inserts.data, inserts.data + inserts.count, [](const EdgeInsert& x, const EdgeInsert& y) {
      return x.link != y.link ? x.link < y.link : before(x, y);
    });
    return;
  }
  ScratchArray<int> start;
  start.expandTo(links + 1);
  for (int i = 0; i <= links; ++i) start.data[i] = 0;
  for (int k = 0; k < inserts.count; ++k) ++start.data[inserts.data[k].link + 1];
  for (int i = 0; i < links; ++i) start.data[i + 1] += start.data[i];
  ScratchArray<EdgeInsert> sorted;
  sorted.expandTo(inserts.count);
  for (int k = 0; k < inserts.count; ++k) sorted.data[start.data[inserts.data[k].link]++] = inserts.data[k];
  // (start[i] now holds the end of link i's run.) A long run (a tangle's
  // edge crossed by dozens) goes back into place through buckets along
  // the edge: a comparison sort's branches would be as good as random.
  constexpr int kLongRun = 32;
  for (int i = 0, begin = 0; i < links; begin = start.data[i++]) {
    EdgeInsert *const first = sorted.data + begin, *const last = sorted.data + start.data[i];
    if (last - first > kLongRun && !std::is_sorted(first, last, before)) {
      double lo = first->t, hi = first->t;
      for (const EdgeInsert* in = first; in != last; ++in) lo = std::min(lo, in->t), hi = std::max(hi, in->t);
      sortByBuckets(
          first, inserts.data + begin, static_cast<int>(last - first), lo, hi, [](const EdgeInsert& x) { return x.t; },
          before);
    } else {
      sortShortRun(first, last, before);
      std::copy(first, last, inserts.data + begin);
    }
  }
}

// One sweep over pairs of edges whose boxes come within the tolerance.
// End points within the tolerance of each other become one point (the
// smallest index of their class); when none did, an end point lying within
// the tolerance of the other edge's inside goes into it, and edges that
// share no point and cross get a new shared point. Answers how many points
// were joined or put into edges, or 0 when the loops form an arrangement
// (also right after a pass whose new crossing points all lie clear of other
// geometry, so that no further pass could change anything; a cluster of
// crossing points joined into one, or an edge's end put into another edge,
// may lie clear as a crossing point does). The pairs are
// looked at as they come and never kept, so that memory follows the links
// and points, however many edges come near each other. A pass that put
// points into edges joins those of them that came within the tolerance of
// each other at once (so that crossings of many edges through about one
// point settle in the same pass), and the next pass looks only at pairs with
// a piece of edge next to a point that did not stand clear or that joined
// others, or with an edge that moved: a pass that joins points keeps what it
// found on edges that did not move. Pairs of edges as they were found
// nothing then and would find nothing again.
int PolyShape2::splitEdges(double tolerance, qrArrayClass<bool>& changed) {
  const bool onlyChanged = changed.count > 0 && changed.count == prec.count;
  UnionFind classes(points.count);
  int joined = 0;
  const double tol2 = tolerance * tolerance;
  ScratchArray<EdgeEnds> edges;
  ScratchArray<PairBox> boxes;
  edges.expandTo(prec.count);
  boxes.expandTo(prec.count);
  for (int i = 0; i < prec.count; ++i) {
    const int n = isLive(i) ? liveNext(i) : -1;
    if (n < 0) {
      boxes.data[i] = PairBox::none();
      continue;
    }
    const int from = prec.data[i].vertexID, to = prec.data[n].vertexID;
    const Vector2 p = points.data[from], q = points.data[to];
    edges.data[i] = EdgeEnds{from, to};
    // An edge's own ends may lie within the tolerance too.
    if (distance2(p, q) <= tol2) joined += classes.join(from, to);
    // (Points are finite here: unusable loops went first.)
    boxes.data[i] = PairBox(std::min(p.x, q.x) - tolerance, std::max(p.x, q.x) + tolerance,
                            std::min(p.y, q.y) - tolerance, std::max(p.y, q.y) + tolerance);
  }
  ScratchArray<EdgeInsert> inserts;
  // The near pairs, kept for the check after the pass while they are few
  // (a few per link and per crossing point found: a tangle's pairs are
  // mostly crossings, each of which adds a point anyway); beyond that the
  // check meets them again.
  ScratchArray<EdgePair> close;
  ScratchArray<int> pairOfCrossing;  // per new point: its near pair in close, or -1
  const int closeLimit = 4 * prec.count + 1024;
  // A pass over the changed edges alone does not meet every pair that the
  // check after it needs: that check meets them again.
  bool closeKept = !onlyChanged;
  const int pointsBefore = points.count, linksBefore = prec.count;
  auto roomForPair = [&] { return close.count < closeLimit + 4 * (points.count - pointsBefore); };
  // Point v within the tolerance of the inside of the edge of link e?
  auto nearInside = [&](int e, int v, double* t) {
    const Vector2 p0 = points.data[edges.data[e].from], d = points.data[edges.data[e].to] - p0;
    const Vector2 w = points.data[v] - p0;
    const double len2 = d.length2();
    if (!(len2 > 0)) return false;
    // The offset first: it rules out nearly every point without a division.
    const double off = cross(d, w);
    if (!(off * off <= tol2 * len2)) return false;
    *t = dot(w, d) / len2;
    return *t > 0 && *t < 1;
  };
  // Point v into the edge of link `edge` when it lies along its inside: next
  // to an end (a sliver of a few tolerances) it joins that end instead, for
  // put into the edge it would bend it towards the sliver's other points,
  // which then go into the bent edges, pass after pass. True when v lay
  // along the edge. (What a pair finds goes through a sink: the pass's own,
  // which joins points, puts them into edges and adds crossing points, or a
  // look that only notes whether a pair finds anything; see below.)
  auto intoEdge = [&](int edge, int v, auto& sink) {
    const int e0 = edges.data[edge].from, e1 = edges.data[edge].to;
    double t;
    if (v == e0 || v == e1 || !nearInside(edge, v, &t)) return false;
    if (distance2(points.data[v], points.data[e0]) <= 4 * tol2)
      sink.join(v, e0);
    else if (distance2(points.data[v], points.data[e1]) <= 4 * tol2)
      sink.join(v, e1);
    else
      sink.insert(EdgeInsert{edge, v, t});
    return true;
  };
  struct PassSink {
    PolyShape2& shape;
    UnionFind& classes;
    int& joined;
    ScratchArray<EdgeInsert>& inserts;
    ScratchArray<int>& pairOfCrossing;
    bool join(int v, int w) {
      const bool made = classes.join(v, w);
      joined += made;
      return made;
    }
    void insert(const EdgeInsert& in) { inserts.add(in); }
    void crossing(int a, int b, double t, double u, const Vector2& x, int from, int to, int pairAt) {
      Vector2 second;
      if (shape.hasSeconds()) second = shape.seconds.data[from] * (1 - t) + shape.seconds.data[to] * t;
      const int v = shape.addPoint(x, second);
      inserts.add(EdgeInsert{a, v, t});
      inserts.add(EdgeInsert{b, v, u});
      pairOfCrossing.add(pairAt);
    }
  } passSink{*this, classes, joined, inserts, pairOfCrossing};
  // Whether a pair would find anything, asked before the pair is met: its
  // points' classes as they are, nothing changed.
  struct LookSink {
    UnionFind& classes;
    bool found = false;
    bool join(int v, int w) {
      const bool made = classes.find(v) != classes.find(w);
      found = found || made;
      return made;
    }
    void insert(const EdgeInsert&) { found = true; }
    void crossing(int, int, double, double, const Vector2&, int, int, int) { found = true; }
  };
  auto meetPair = [&](int a, int b, auto& sink) {
    if (onlyChanged && !changed.data[a] && !changed.data[b]) return;
    const EdgeEnds& ea = edges.data[a];
    const EdgeEnds& eb = edges.data[b];
    // Edges that share an end (most of the pairs: consecutive edges of a
    // loop, and the pieces of edges split at a crossing point) cannot
    // cross; only their far ends can join, or lie along the other edge
    // (their shared end and each edge's own ends were met before). Their
    // pair is kept for the check after the pass where a crossing point put
    // into one of them may come near the other: not where they leave
    // their shared end at an obtuse angle (with room: most corners of a
    // loop, and every split edge), for a point along either edge and
    // farther than twice the tolerance from its ends is then nearest the
    // other edge at that end.
    // (Tested without branches: which pairs share an end is as good as
    // random to the processor.)
    const bool fromShared = (ea.from == eb.from) | (ea.from == eb.to);
    const bool toShared = (ea.to == eb.from) | (ea.to == eb.to);
    if (fromShared | toShared) {
      const bool twice = fromShared && toShared;  // a loop of two links, or one edge twice
      const int shared = fromShared ? ea.from : ea.to;
      const int p = fromShared ? ea.to : ea.from, q = eb.from == shared ? eb.to : eb.from;
      const Vector2 m = points.data[shared];
      const Vector2 u = points.data[p] - m, w = points.data[q] - m;
      const double along = dot(u, w);
      const bool apart = !twice && along < 0 && 64 * along * along > u.length2() * w.length2();
      if (!apart) {
        if (closeKept && roomForPair())
          close.add(EdgePair{a, b});
        else
          closeKept = false;
      }
      if (twice) return;
      // Joined far ends move both edges: the rest waits for the next pass.
      if (p != q && distance2(points.data[p], points.data[q]) <= tol2 && sink.join(p, q)) return;
      // Either far end's offset from the other edge is twice the area of
      // the corner's triangle, one cross product: most corners are
      // plainly too wide for either end to lie along the other edge.
      const double area2 = cross(w, u);
      if (area2 * area2 > 2 * tol2 * std::max(u.length2(), w.length2())) return;
      intoEdge(b, p, sink);
      intoEdge(a, q, sink);
      return;
    }
    // Edge b wholly on one side of a's line, well beyond the tolerance:
    // nothing below could join, split or cross them (the spikes of a star
    // meet in their boxes by the thousand, and part here). Beyond 2.125
    // tolerances no point within a sixteenth of the tolerance of either
    // edge's line (as every crossing point the check after the pass looks
    // at lies on its edges) comes within its reach of the other edge
    // (twice the tolerance; rounding is far below the room left), so the
    // pair need not be kept for it.
    constexpr double kBeyondCheck2 = 2.125 * 2.125;
    const Vector2 a0 = points.data[ea.from], da = points.data[ea.to] - a0;
    const double o0 = cross(da, points.data[eb.from] - a0), o1 = cross(da, points.data[eb.to] - a0);
    const double off2 = ((o0 > 0) & (o1 > 0)) | ((o0 < 0) & (o1 < 0)) ? std::min(o0 * o0, o1 * o1) : 0;
    const double reach2 = tol2 * da.length2();
    if (off2 > kBeyondCheck2 * reach2) return;
    // The same for edge a beside b's line: most near pairs of a tangle that
    // do not cross are two edges whose lines cross beyond one of them,
    // which lies far off the other's line. And when each edge's ends lie
    // on both sides of the other's line, each well beyond the tolerance
    // (most crossings: room is left for rounding), no end can join
    // another or lie along the other edge: only the crossing point is
    // left to find.
    const int ends[4] = {ea.from, ea.to, eb.from, eb.to};
    const Vector2 b0 = points.data[ends[2]], db = points.data[ends[3]] - b0;
    const double o2 = cross(db, points.data[ends[0]] - b0), o3 = cross(db, points.data[ends[1]] - b0);
    const double reachB2 = tol2 * db.length2();
    const bool sameSide = ((o2 > 0) & (o3 > 0)) | ((o2 < 0) & (o3 < 0));
    const double offB2 = sameSide ? std::min(o2 * o2, o3 * o3) : 0;
    if (offB2 > kBeyondCheck2 * reachB2) return;
    int pairAt = -1;
    if (closeKept && roomForPair())
      pairAt = close.add(EdgePair{a, b});
    else
      closeKept = false;
    if (off2 > 2.25 * reach2 || offB2 > 2.25 * reachB2) return;
    const bool clearCrossing =
        !sameSide && std::min(o2 * o2, o3 * o3) > 2 * reachB2 && off2 == 0 && std::min(o0 * o0, o1 * o1) > 2 * reach2;
    if (!clearCrossing) {
      bool endsJoined = false;
      for (int i = 0; i < 2; ++i)
        for (int j = 2; j < 4; ++j)
          if (ends[i] != ends[j] && distance2(points.data[ends[i]], points.data[ends[j]]) <= tol2)
            endsJoined = sink.join(ends[i], ends[j]) || endsJoined;
      if (endsJoined) return;  // the rest waits for the joined points
      bool near = false;
      for (int k = 0; k < 4; ++k) near = intoEdge(k < 2 ? b : a, ends[k], sink) || near;
      if (near || ends[0] == ends[2] || ends[0] == ends[3] || ends[1] == ends[2] || ends[1] == ends[3]) return;
    }
    const double den = cross(da, db);
    if (den == 0 || !std::isfinite(den)) return;  // parallel: overlaps go by their points
    const double t = cross(b0 - a0, db) / den;
    const double u = cross(b0 - a0, da) / den;
    if (!(t >= 0 && t <= 1 && u >= 0 && u <= 1)) return;
    // Edges parallel to rounding give a point anywhere along their lines:
    // such a pair overlaps or misses, which their end points settle.
    const Vector2 x = a0 + da * t;
    if (segmentDistance2(x, b0, b0 + db) > tol2) return;
    sink.crossing(a, b, t, u, x, ends[0], ends[1], pairAt);
  };
  const BoxPairs pairs(boxes);
  // A later pass looks at the pairs of a few changed edges. A pair that
  // finds nothing asked before the pass finds nothing in it either, wherever
  // it comes: what it would join was one class already, and classes only
  // grow. So the pairs are asked first, in any order, and only those that
  // find something are met, in the sweep's order: no grid is laid out where
  // none or one does (most such passes: the last one of every union finds
  // nothing), and where a few do (a tangle's second pass) only they are put
  // in order, not the thousands round them. (The near pairs are not kept in
  // such a pass, so that asking changes nothing.)
  ScratchArray<BoxPairs::MarkedPair> marked;
  bool asked = false;
  if (onlyChanged && joined == 0 && !closeKept && pairs.findMarkedPairsUnordered(changed, marked)) {
    asked = true;
    int finding = 0;
    for (int k = 0; k < marked.count; ++k) {
      LookSink look{classes};
      meetPair(marked.data[k].earlier, marked.data[k].later, look);
      marked.data[finding] = marked.data[k];
      finding += look.found;
    }
    marked.count = finding;
  }
  pairs.forEachPair([&](int a, int b) { meetPair(a, b, passSink); }, onlyChanged ? &changed : nullptr,
                    asked ? &marked : nullptr);
  // Joined points take their class's point. What was found on an edge that
  // moved (an end joined), or for a point that joined, waits for the next
  // pass, which looks at the moved edges; a crossing goes into both its
  // edges or neither. The rest stands: the edges it was found on are as
  // they were.
  ScratchArray<bool> moved;
  if (joined > 0) {
    moved.expandTo(points.count);
    for (int v = 0; v < points.count; ++v) moved.data[v] = false;
    for (int v = 0; v < pointsBefore; ++v) {
      const int root = classes.find(v);
      if (root != v) moved.data[v] = moved.data[root] = true;
    }
    auto edgeMoved = [&](int link) { return moved.data[edges.data[link].from] || moved.data[edges.data[link].to]; };
    for (int k = 0; k < inserts.count; ++k)
      if (inserts.data[k].vertex >= pointsBefore && edgeMoved(inserts.data[k].link))
        moved.data[inserts.data[k].vertex] = true;
    int left = 0;
    for (int k = 0; k < inserts.count; ++k)
      if (!moved.data[inserts.data[k].vertex] && !edgeMoved(inserts.data[k].link))
        inserts.data[left++] = inserts.data[k];
    inserts.count = left;
    for (int i = 0; i < prec.count; ++i)
      if (isLive(i)) prec.data[i].vertexID = classes.find(prec.data[i].vertexID);
    dropZeroLengthEdges(false);
  }
  // A point met through several pairs goes into an edge once (at the same
  // t each time, so that its copies stand together); each edge's points
  // come in order along it, as the splice and the check after the pass take
  // them.
  sortInserts(inserts, linksBefore);
  int kept = 0;
  for (int k = 0; k < inserts.count; ++k)
    if (kept == 0 || inserts.data[kept - 1].link != inserts.data[k].link ||
        inserts.data[kept - 1].vertex != inserts.data[k].vertex)
      inserts.data[kept++] = inserts.data[k];
  inserts.count = kept;
  ScratchArray<bool> unsettled;
  CrossingRuns runs;
  bool settled = crossingsStandClear(inserts, pointsBefore, linksBefore, pairs, closeKept ? &close : nullptr,
                                     pairOfCrossing, edges, tolerance, unsettled, runs);
  // Points put in that came within the tolerance of each other or of their
  // edges' ends (crossings of several edges through about one point) join
  // now, as the next pass would have joined them. A point that stood clear
  // has nothing within twice the tolerance: it is left out.
  bool clustered = false;
  ScratchArray<bool> listed, mixed;  // per point: joined into a cluster, and one holding an edge's end
  if (!settled) {
    ScratchArray<int> near;
    for (int k = 0; k < inserts.count; ++k) {
      const int link = inserts.data[k].link;
      if (unsettled.data[inserts.data[k].vertex]) near.add(inserts.data[k].vertex);
      if (k == 0 || inserts.data[k - 1].link != link) {  // (sorted by link)
        near.add(edges.data[link].from);
        near.add(edges.data[link].to);
      }
    }
    // Clusters holding an edge's end (mixed) moved that end.
    listed.expandTo(points.count);
    mixed.expandTo(points.count);
    for (int k = 0; k < near.count; ++k) listed.data[near.data[k]] = mixed.data[near.data[k]] = false;
    UnionFind joins(points.count);
    if (joinNearPoints(points, near, tolerance, joins) > 0) {
      clustered = true;
      for (int k = 0; k < near.count; ++k) {
        const int v = near.data[k], root = joins.find(v);
        if (root == v) continue;
        unsettled.data[root] = listed.data[root] = true;
        if (v < pointsBefore || root < pointsBefore) mixed.data[root] = true;
      }
      for (int k = 0; k < inserts.count; ++k) inserts.data[k].vertex = joins.find(inserts.data[k].vertex);
      for (int i = 0; i < prec.count; ++i)
        if (isLive(i)) prec.data[i].vertexID = joins.find(prec.data[i].vertexID);
    }
  }
  // A point that did not stand clear but is a cluster of crossing points
  // joined into one, or an edge's end put into edges, may still stand clear
  // as a crossing point does: then it is settled as one, and the next pass
  // need not look at the pieces next to it (on a tangle, most of the
  // clusters). The pass ends the passes when every such point does.
  if (!settled && closeKept && joined == 0) {
    ScratchArray<bool> maySettle;
    maySettle.expandTo(points.count);
    bool possible = true;
    for (int k = 0; k < inserts.count; ++k) {
      const int v = inserts.data[k].vertex;
      if (!unsettled.data[v]) continue;
      // (A point not joined into a cluster nor an edge's end lies near an
      // edge it did not go into; a cluster holding an edge's end moved it.)
      maySettle.data[v] = v < pointsBefore ? !listed.data[v] : listed.data[v] && !mixed.data[v];
      possible = possible && maySettle.data[v];
    }
    settled = standClearAsCrossings(inserts, unsettled, maySettle, close, runs, edges, boxes, linksBefore, tolerance) &&
              possible;
  }
  spliceInserts(inserts);
  if (clustered) dropZeroLengthEdges(false);
  if (settled && joined == 0) return 0;
  // The next pass looks only at the edges that moved and the pieces of edges
  // next to a point that did not stand clear (or joined others): two pieces
  // between clear points lie on their edges as they were, whose pairs this
  // pass has seen through.
  changed.expandTo(prec.count);
  for (int i = 0; i < prec.count; ++i) {
    const int n = isLive(i) ? liveNext(i) : -1;
    if (n < 0) {
      changed.data[i] = false;
      continue;
    }
    const int v = prec.data[i].vertexID, w = prec.data[n].vertexID;
    changed.data[i] = unsettled.data[v] || unsettled.data[w] || (joined > 0 && (moved.data[v] || moved.data[w]));
  }
  return joined + inserts.count;
}

void PolyShape2::collectCrossingRuns(const qrArrayClass<EdgeInsert>& inserts, int pointsBefore,
                                     const qrArrayClass<EdgeEnds>& edges, double tolerance, CrossingRuns& runs) const {
  const double reach = 2.0625 * tolerance;
  CrossingRuns::Layout& layout = *runs.layout;
  const int links = runs.begin.count;
  layout.first.expandTo(links);
  layout.last.expandTo(links);
  layout.window.expandTo(links);
  layout.crossings.expandTo(inserts.count);
  CrossingRuns::Crossing* const all = layout.crossings.data;
  int n = 0;
  for (int on = 0; on < links; ++on) {
    const int first = layout.first.data[on] = n;
    double window = 0;
    if (runs.end.data[on] - runs.begin.data[on] == 1) {
      // One point: no window to work out, its crossing edge is looked at
      // whole.
      const int v = inserts.data[runs.begin.data[on]].vertex;
      if (v >= pointsBefore) {
        const int* c = runs.carrier.data + 2 * (v - pointsBefore);
        all[n++] = CrossingRuns::Crossing{0, 0, 0, 0, 0, 0, v, c[0] + c[1] - on};
      }
      window = HUGE_VAL;
    } else if (runs.end.data[on] > 0) {
      const Vector2 e0 = points.data[edges.data[on].from];
      const Vector2 d = points.data[edges.data[on].to] - e0;
      const double perLength2 = 1 / d.length2();
      // The window is widest for the edge at the narrowest angle: its
      // length over the cross product, squared, is the largest.
      double alongMost = -HUGE_VAL, crossMost = -HUGE_VAL, narrowest = 0;
      bool parallel = false;
      for (int k = runs.begin.data[on]; k < runs.end.data[on]; ++k) {
        const int v = inserts.data[k].vertex;
        if (v < pointsBefore) continue;  // (unsettled already, and no crossing)
        const int* c = runs.carrier.data + 2 * (v - pointsBefore);
        const int other = c[0] + c[1] - on;  // (the carrier that is not this link)
        const Vector2 c0 = points.data[edges.data[other].from];
        const Vector2 dc = points.data[edges.data[other].to] - c0;
        const double den = cross(d, dc), along = dot(points.data[v] - e0, d) * perLength2,
                     at = cross(c0 - e0, dc) / den;
        const double narrowness = dc.length2() / (den * den);
        narrowest = narrowness > narrowest ? narrowness : narrowest;
        parallel |= !(std::fabs(den) > 0);
        alongMost = along > alongMost ? along : alongMost;
        crossMost = at > crossMost ? at : crossMost;
        all[n++] = CrossingRuns::Crossing{along, at, along, at, alongMost, crossMost, v, other};
      }
      for (int k = n - 2; k >= first; --k) {
        all[k].alongLeast = std::min(all[k].along, all[k + 1].alongLeast);
        all[k].crossLeast = std::min(all[k].cross, all[k + 1].crossLeast);
      }
      window = 1.25 * reach * std::sqrt(narrowest);
      // (Also for an edge of no length, whose places are not numbers.)
      if (parallel || !std::isfinite(window)) window = HUGE_VAL;
    }
    layout.last.data[on] = n;
    layout.window.data[on] = window;
  }
  layout.crossings.count = n;
}

void PolyShape2::checkRunsAgainstCrossingEdges(const CrossingRuns& runs, const qrArrayClass<EdgeEnds>& edges,
                                               double tolerance, qrArrayClass<bool>& unsettled, bool& clear) const {
  const double limit2 = 4 * tolerance * tolerance;
  using Crossing = CrossingRuns::Crossing;
  const CrossingRuns::Layout& layout = *runs.layout;
  auto test = [&](const Crossing& point, int edge) {
    if (unsettled.data[point.vertex]) return;
    const Vector2 f0 = points.data[edges.data[edge].from], f1 = points.data[edges.data[edge].to];
    const Vector2& p = points.data[point.vertex];
    // The line first, as in the pairs' check.
    const double off = cross(f1 - f0, p - f0);
    if (off * off > 1.5 * limit2 * (f1 - f0).length2()) return;
    if (segmentDistance2(p, f0, f1) <= limit2) {
      unsettled.data[point.vertex] = true;
      clear = false;
    }
  };
  for (int on = 0; on < layout.first.count; ++on) {
    const double window = layout.window.data[on];
    const bool everyOne = window == HUGE_VAL;
    const Crossing* run = layout.crossings.data + layout.first.data[on];
    const int n = layout.last.data[on] - layout.first.data[on];
    for (int k = 0; k < n; ++k) {
      const Crossing& a = run[k];
      for (int j = k + 1; j < n; ++j) {
        const Crossing& b = run[j];
        // Nothing from here on can come near either way.
        if (!everyOne && b.crossLeast - a.along > window && b.alongLeast - a.cross > window) break;
        if (everyOne || std::fabs(b.cross - a.along) <= window) test(a, b.other);
        if (everyOne || std::fabs(b.along - a.cross) <= window) test(b, a.other);
      }
    }
  }
}

// After a pass that put points into edges: true when every such point
// is a new crossing point lying on its two edges, farther than twice the
// tolerance from their ends and from every other edge that came near them,
// so that another pass would find nothing to join or split. unsettled marks
// (per point) every put-in point that is not so.
bool PolyShape2::crossingsStandClear(const qrArrayClass<EdgeInsert>& inserts, int pointsBefore, int linksBefore,
                                     const BoxPairs& pairs, const qrArrayClass<EdgePair>* close,
                                     const qrArrayClass<int>& pairOfCrossing, const qrArrayClass<EdgeEnds>& edges,
                                     double tolerance, qrArrayClass<bool>& unsettled, CrossingRuns& runs) const {
  unsettled.expandTo(points.count);
  for (int v = 0; v < points.count; ++v) unsettled.data[v] = false;
  if (inserts.count == 0) return true;
  bool clear = true;
  auto unsettle = [&](int v) {
    unsettled.data[v] = true;
    clear = false;
  };
  // Each link's run in the inserts, which come sorted by link, and the two
  // links every new crossing point goes into.
  qrArrayClass<int>& runBegin = runs.begin;
  qrArrayClass<int>& runEnd = runs.end;
  qrArrayClass<int>& carrier = runs.carrier;
  runs.begin.expandTo(linksBefore);
  runs.end.expandTo(linksBefore);
  for (int i = 0; i < linksBefore; ++i) runBegin.data[i] = runEnd.data[i] = 0;
  const int fresh = points.count - pointsBefore;
  runs.carrier.expandTo(2 * fresh);
  for (int k = 0; k < 2 * fresh; ++k) carrier.data[k] = -1;
  int longest = 0;  // the longest run
  for (int k = 0; k < inserts.count; ++k) {
    const int link = inserts.data[k].link, v = inserts.data[k].vertex;
    // An old point put into an edge bends it by up to the tolerance: that
    // takes another pass to check.
    if (v < pointsBefore)
      unsettle(v);
    else
      carrier.data[2 * (v - pointsBefore) + (carrier.data[2 * (v - pointsBefore)] < 0 ? 0 : 1)] = link;
    if (runEnd.data[link] == 0) runBegin.data[link] = k;
    runEnd.data[link] = k + 1;
    longest = std::max(longest, k + 1 - runBegin.data[link]);
  }
  const double limit2 = 4 * tolerance * tolerance;
  // (Asked only of new points: old ones put into edges are unsettled.)
  auto carries = [&](int link, int vertex) { return runs.carries(link, vertex, pointsBefore); };
  auto edgeDistance2 = [&](const Vector2& p, int link) {
    return segmentDistance2(p, points.data[edges.data[link].from], points.data[edges.data[link].to]);
  };
  for (int k = 0; k < inserts.count; ++k) {
    const int v = inserts.data[k].vertex, link = inserts.data[k].link;
    if (!liesOnEdgeAwayFromEnds(points.data[v], points.data[edges.data[link].from], points.data[edges.data[link].to],
                                tolerance))
      unsettle(v);
  }
  // A new point on one edge of a near pair, coming near the other edge
  // (which is not the edge it shares the crossing with): the near pairs as
  // kept, or met again.
  // The points on edge `on` against edge `near`.
  auto checkSide = [&](int on, int near) {
    if (runEnd.data[on] == 0) return;
    // Most points lie far from the other edge's line or beyond its ends:
    // a box and the line, with room for rounding, rule them out before
    // the exact distance.
    const Vector2 e0 = points.data[edges.data[near].from], e1 = points.data[edges.data[near].to];
    const Vector2 d = e1 - e0;
    const double room = 2.5 * tolerance, lineLimit2 = 1.5 * limit2 * d.length2();
    const double xlo = std::min(e0.x, e1.x) - room, xhi = std::max(e0.x, e1.x) + room;
    const double ylo = std::min(e0.y, e1.y) - room, yhi = std::max(e0.y, e1.y) + room;
    for (int k = runBegin.data[on]; k < runEnd.data[on]; ++k) {
      const int v = inserts.data[k].vertex;
      const Vector2& p = points.data[v];
      // The line first: few points lie near it, so that the test is a
      // branch the processor foresees (many lie in the box, at random).
      const double off = cross(d, p - e0);
      if (off * off > lineLimit2) continue;
      if (p.x < xlo || p.x > xhi || p.y < ylo || p.y > yhi || unsettled.data[v]) continue;
      if (!carries(near, v) && edgeDistance2(p, near) <= limit2) unsettle(v);
    }
  };
  auto check = [&](int a, int b) {
    checkSide(a, b);
    checkSide(b, a);
  };
  // A tangle's edges carry long runs of crossings; most passes' edges carry
  // a few at most, which the near pairs' own check takes as cheaply.
  constexpr int kLongRun = 8;
  if (close && longest >= kLongRun) runs.layout.emplace();
  if (close && !runs.layout) {
    for (int c = 0; c < close->count; ++c) check(close->data[c].a, close->data[c].b);
  } else if (close) {
    collectCrossingRuns(inserts, pointsBefore, edges, tolerance, runs);
    CrossingRuns::Layout& layout = *runs.layout;
    // The same, through the window of on's run round where near's line
    // crosses it (at the shared end, for edges that share one).
    constexpr long kShortRun = 4;
    auto checkSideInWindow = [&](int on, int near) {
      const CrossingRuns::Crossing* run = layout.crossings.data + layout.first.data[on];
      const CrossingRuns::Crossing* const end = layout.crossings.data + layout.last.data[on];
      const Vector2 f0 = points.data[edges.data[near].from], f1 = points.data[edges.data[near].to];
      auto test = [&](const CrossingRuns::Crossing& c) {
        if (!unsettled.data[c.vertex] && !carries(near, c.vertex) &&
            segmentDistance2(points.data[c.vertex], f0, f1) <= limit2)
          unsettle(c.vertex);
      };
      // A short run, or one without places (one point, or lines parallel to
      // rounding): every point, as above.
      if (end - run <= kShortRun || layout.window.data[on] == HUGE_VAL) {
        checkSide(on, near);
        return;
      }
      const Vector2 dn = f1 - f0;
      const Vector2 e0 = points.data[edges.data[on].from], d = points.data[edges.data[on].to] - e0;
      const double den = cross(d, dn), at = cross(f0 - e0, dn) / den;
      const double window = 1.25 * 2.0625 * tolerance * std::sqrt(dn.length2()) / std::fabs(den);
      if (!std::isfinite(window) || !std::isfinite(at)) {  // (parallel to rounding)
        for (; run != end; ++run) test(*run);
        return;
      }
      using Crossing = CrossingRuns::Crossing;
      CrossingRuns::visitWindow<&Crossing::along, &Crossing::alongMost, &Crossing::alongLeast>(run, end, at, window,
                                                                                               [&](const Crossing& c) {
                                                                                                 test(c);
                                                                                                 return false;
                                                                                               });
    };
    // A pair that crossed has its crossing point in both edges' runs, which
    // are checked against the edges crossing them at once.
    // (Its point went into both, or neither where the pass held it back.)
    layout.pairCrossed.expandTo(close->count);
    std::fill_n(layout.pairCrossed.data, close->count, false);
    for (int i = 0; i < std::min(fresh, pairOfCrossing.count); ++i) {
      const int c = pairOfCrossing.data[i];
      if (c >= 0) layout.pairCrossed.data[c] = carries(close->data[c].a, pointsBefore + i);
    }
    for (int c = 0; c < close->count; ++c) {
      const EdgePair& pair = close->data[c];
      if (layout.pairCrossed.data[c]) continue;
      // (Most edges of a pair that did not cross carry no new point.)
      if (layout.first.data[pair.a] != layout.last.data[pair.a]) checkSideInWindow(pair.a, pair.b);
      if (layout.first.data[pair.b] != layout.last.data[pair.b]) checkSideInWindow(pair.b, pair.a);
    }
    checkRunsAgainstCrossingEdges(runs, edges, tolerance, unsettled, clear);
  } else {
    ScratchArray<bool> carrying;
    carrying.expandTo(linksBefore);
    for (int i = 0; i < linksBefore; ++i) carrying.data[i] = runEnd.data[i] > 0;
    // (The check only marks points: the pairs may come in any order, and a
    // few carrying edges' pairs need no grid to put them in the sweep's.)
    ScratchArray<BoxPairs::MarkedPair> found;
    if (pairs.findMarkedPairsUnordered(carrying, found)) {
      for (int k = 0; k < found.count; ++k) check(found.data[k].earlier, found.data[k].later);
    } else {
      pairs.forEachPair(check, &carrying);
    }
  }
  return clear;
}

// Points put into edges that did not stand clear: clusters of crossing
// points joined into one (each went into every edge one of its points went
// into), or edges' ends lying along other edges, as maySettle marks them.
// One that lies on every edge it went into as a crossing point lies on its
// two, away from their ends, and farther than twice the tolerance from
// every other edge that came near it (bar the edges that end at it) is as
// settled as a crossing point that stood clear: the pieces next to it lie on
// their edges, and the next pass would find nothing there. Such points are
// no longer unsettled; true when every unsettled point put into edges is
// such a point.
bool PolyShape2::standClearAsCrossings(const qrArrayClass<EdgeInsert>& inserts, qrArrayClass<bool>& unsettled,
                                       const qrArrayClass<bool>& maySettle, const qrArrayClass<EdgePair>& close,
                                       const CrossingRuns& runs, const qrArrayClass<EdgeEnds>& edges,
                                       const qrArrayClass<PairBox>& boxes, int linksBefore, double tolerance) const {
  const double limit2 = 4 * tolerance * tolerance;
  // Per point looked at: whether it still may settle. On each edge it went
  // into and away from its ends first: that rules out most points that do
  // not settle without looking further.
  ScratchArray<bool> clears;
  clears.expandTo(points.count);
  bool all = true;
  for (int k = 0; k < inserts.count; ++k) {
    const int v = inserts.data[k].vertex;
    if (unsettled.data[v]) clears.data[v] = maySettle.data[v];
  }
  struct Carried {
    int vertex, link;
  };
  ScratchArray<int> atPoint;  // how many inserts each point has, then where its own start
  atPoint.expandTo(points.count + 1);
  for (int v = 0; v <= points.count; ++v) atPoint.data[v] = 0;
  for (int k = 0; k < inserts.count; ++k) {
    const int v = inserts.data[k].vertex, e = inserts.data[k].link;
    if (!unsettled.data[v]) continue;
    if (clears.data[v] && !liesOnEdgeAwayFromEnds(points.data[v], points.data[edges.data[e].from],
                                                  points.data[edges.data[e].to], tolerance))
      clears.data[v] = false;
    all = all && clears.data[v];
    ++atPoint.data[v + 1];
  }
  // Each point with the edges it went into (a cluster's point stands in
  // several links' runs, and twice in a link that two of its points went
  // into): counted out by point, which costs no comparisons.
  for (int v = 0; v < points.count; ++v) atPoint.data[v + 1] += atPoint.data[v];
  ScratchArray<Carried> carried;
  carried.expandTo(atPoint.data[points.count]);
  for (int k = 0; k < inserts.count; ++k) {
    const int v = inserts.data[k].vertex;
    if (unsettled.data[v]) carried.data[atPoint.data[v]++] = Carried{v, inserts.data[k].link};
  }
  // The near pairs of every edge, bar those that crossed where the pass's
  // crossings were laid out: those lie in the edge's run, looked at through
  // its window.
  ScratchArray<int> pairStart, partners;
  pairStart.expandTo(linksBefore + 1);
  for (int i = 0; i <= linksBefore; ++i) pairStart.data[i] = 0;
  const CrossingRuns::Layout* const layout = runs.layout ? &*runs.layout : nullptr;
  for (int k = 0; k < close.count; ++k) {
    if (layout && layout->pairCrossed.data[k]) continue;
    ++pairStart.data[close.data[k].a + 1];
    ++pairStart.data[close.data[k].b + 1];
  }
  for (int i = 0; i < linksBefore; ++i) pairStart.data[i + 1] += pairStart.data[i];
  partners.expandTo(pairStart.data[linksBefore]);
  for (int k = 0; k < close.count; ++k) {
    if (layout && layout->pairCrossed.data[k]) continue;
    partners.data[pairStart.data[close.data[k].a]++] = close.data[k].b;
    partners.data[pairStart.data[close.data[k].b]++] = close.data[k].a;
  }
  // (pairStart[i] now holds the end of edge i's partners.)
  // A partner of several of a point's edges is looked at once.
  ScratchArray<int> seenBy;
  seenBy.expandTo(linksBefore);
  for (int i = 0; i < linksBefore; ++i) seenBy.data[i] = -1;
  const double reach = tolerance;  // beyond the boxes' own growth
  // Whether the point of carried[first, last) comes near an edge it did not
  // go into.
  auto comesNearAny = [&](int first, int last) {
    const int v = carried.data[first].vertex;
    for (int c = first; c < last; ++c) seenBy.data[carried.data[c].link] = v;
    const Vector2& p = points.data[v];
    // Near enough to edge f to matter? (Each edge once, and not the point's
    // own.)
    auto comesNear = [&](int f) {
      if (seenBy.data[f] == v) return false;
      seenBy.data[f] = v;
      const Vector2& f0 = points.data[edges.data[f].from];
      const Vector2& f1 = points.data[edges.data[f].to];
      return edges.data[f].from != v && edges.data[f].to != v && segmentDistance2(p, f0, f1) <= limit2;
    };
    for (int c = first; c < last; ++c) {
      const int e = carried.data[c].link;
      // The edges crossing e within the point's window along it (the point
      // lies within a sixteenth of the tolerance of e: checked above).
      const CrossingRuns::Crossing* run = layout ? layout->crossings.data + layout->first.data[e] : nullptr;
      const CrossingRuns::Crossing* runEnd = layout ? layout->crossings.data + layout->last.data[e] : nullptr;
      if (run != runEnd) {
        const Vector2 e0 = points.data[edges.data[e].from], d = points.data[edges.data[e].to] - e0;
        const double along = dot(p - e0, d) / d.length2(), window = layout->window.data[e];
        if (window == HUGE_VAL) {
          for (; run != runEnd; ++run)
            if (comesNear(run->other)) return true;
        } else {
          using Crossing = CrossingRuns::Crossing;
          if (CrossingRuns::visitWindow<&Crossing::cross, &Crossing::crossMost, &Crossing::crossLeast>(
                  run, runEnd, along, window, [&](const Crossing& crossing) { return comesNear(crossing.other); }))
            return true;
        }
      }
      for (int k = e > 0 ? pairStart.data[e - 1] : 0; k < pairStart.data[e]; ++k) {
        const int f = partners.data[k];
        if (seenBy.data[f] == v) continue;
        // Most partners lie beyond reach by their line (a test the processor
        // foresees, for few pass it), or their box.
        const Vector2& f0 = points.data[edges.data[f].from];
        const Vector2& f1 = points.data[edges.data[f].to];
        const double off = cross(f1 - f0, p - f0);
        const PairBox& box = boxes.data[f];
        if (off * off > limit2 * (f1 - f0).length2() || p.x < box.xlo - reach || p.x > box.xhi + reach ||
            p.y < box.ylo - reach || p.y > box.yhi + reach) {
          seenBy.data[f] = v;
          continue;
        }
        if (comesNear(f)) return true;
      }
    }
    return false;
  };
  for (int first = 0, last; first < carried.count; first = last) {
    const int v = carried.data[first].vertex;
    last = first;
    while (last < carried.count && carried.data[last].vertex == v) ++last;
    if (!clears.data[v]) continue;
    if (comesNearAny(first, last)) {
      all = false;
      continue;
    }
    unsettled.data[v] = false;
  }
  return all;
}

// Consecutive points at the same place (a flattened corner stands twice)
// become one point, and the empty edges between them go: cheaper than
// finding them with the sweep.
void PolyShape2::shareRepeatedPoints() {
  // (Links at one point have equal points: a link whose point changes later
  // in the walk was flagged with its successor already.) The lists' sizes
  // and buffers are read once: the walk's writes to links would otherwise
  // have them read again for every link.
  PointRecord* const links = prec.data;
  const Vector2* const at = points.data;
  const unsigned linkCount = static_cast<unsigned>(prec.count), pointCount = static_cast<unsigned>(points.count);
  bool repeats = false;
  for (unsigned i = 0; i < linkCount; ++i) {
    const unsigned v = static_cast<unsigned>(links[i].vertexID), n = static_cast<unsigned>(links[i].next);
    if (v >= pointCount || n >= linkCount) continue;
    unsigned w = static_cast<unsigned>(links[n].vertexID);
    if (w >= pointCount) continue;
    if (w != v && at[w] == at[v]) {
      links[n].vertexID = static_cast<int>(v);
      w = v;
    }
    repeats = repeats || w == v;
  }
  if (repeats) dropZeroLengthEdges(false);
}
