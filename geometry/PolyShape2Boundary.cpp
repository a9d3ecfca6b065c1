// Which edges of the arrangement bound the union, and how they link up
// into its loops.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geometry/PolyShape2.h"
#include "geometry/ScratchArray.h"
#include "geometry/SweepEvent.h"
#include "geometry/UnionFind.h"

// The common case of loops that neither cross nor touch (a glyph's outline
// before any offset): every loop is kept or dropped whole, by the winding
// just outside it, which the loops around it give. Answers false (and
// changes nothing) when any point is shared or a loop has no area.
bool PolyShape2::keepNestedLoops() {
  ScratchArray<int> users;
  users.expandTo(points.count);
  for (int v = 0; v < points.count; ++v) users.data[v] = 0;
  for (int i = 0; i < prec.count; ++i)
    if (isLive(i) && ++users.data[prec.data[i].vertexID] > 1) return false;
  struct Ring {
    int start;
    int orientation;  // +1 counter-clockwise, -1 clockwise
    Bounds2 box;
  };
  qrArrayClass<Ring> rings;
  ScratchArray<int> ringOf;
  ringOf.expandTo(prec.count);
  for (int i = 0; i < prec.count; ++i) ringOf.data[i] = -1;
  for (int s = 0; s < prec.count; ++s) {
    if (!isLive(s) || ringOf.data[s] >= 0) continue;
    Ring r;
    r.start = s;
    double twice = 0;
    int cur = s;
    do {
      const int nxt = liveNext(cur);
      if (nxt < 0 || ringOf.data[cur] >= 0) return false;  // not a closed loop
      ringOf.data[cur] = rings.count;
      r.box.expand(pointOf(cur));
      twice += cross(pointOf(cur), pointOf(nxt));
      cur = nxt;
    } while (cur != s);
    if (!(twice != 0) || !std::isfinite(twice)) return false;
    r.orientation = twice > 0 ? 1 : -1;
    rings.add(r);
  }
  // Winding about a ring's point from every other ring whose box holds it.
  ScratchArray<bool> keep;
  keep.expandTo(rings.count);
  for (int r = 0; r < rings.count; ++r) {
    const Vector2 q = pointOf(rings.data[r].start);
    int outside = 0;
    for (int o = 0; o < rings.count; ++o) {
      if (o == r || !rings.data[o].box.contains(q)) continue;
      int w = 0;
      int cur = rings.data[o].start;
      do {
        const int nxt = liveNext(cur);
        const Vector2 a = pointOf(cur), b = pointOf(nxt);
        if (a.y <= q.y && b.y > q.y && cross(b - a, q - a) > 0) ++w;
        if (a.y > q.y && b.y <= q.y && cross(b - a, q - a) < 0) --w;
        cur = nxt;
      } while (cur != rings.data[o].start);
      outside += w;
    }
    const int inside = outside + rings.data[r].orientation;
    // Kept loops already run the right way: counter-clockwise round a
    // filled inside, clockwise round an empty one.
    keep.data[r] = (outside > 0) != (inside > 0);
  }
  for (int i = 0; i < prec.count; ++i)
    if (ringOf.data[i] >= 0 && !keep.data[ringOf.data[i]]) prec.data[i].vertexID = prec.data[i].next = -1;
  return true;
}

namespace {

constexpr double kShear = 1.0 / 1024;
// Up to this many winding questions, only the edges spanning one of them
// take part in the sweep.
constexpr int kFewQuestions = 8;

// The positions 0 .. n-1 ordered by a key in 0 .. keys-1, ties kept in
// their order: a counting sort, linear where a comparison sort of a face's
// edges dominated the union.
template <class Key>
void stableOrderByKey(int n, int keys, Key key, qrArrayClass<int>& order) {
  ScratchArray<int> start;
  start.expandTo(keys + 1);
  for (int k = 0; k <= keys; ++k) start.data[k] = 0;
  for (int j = 0; j < n; ++j) ++start.data[key(j) + 1];
  for (int k = 0; k < keys; ++k) start.data[k + 1] += start.data[k];
  order.expandTo(n);
  for (int j = 0; j < n; ++j) order.data[start.data[key(j)]++] = j;
}

}  // namespace

namespace {

// A group of coincident edges of the arrangement.
struct EdgeGroup {
  int from, to;  // point indices, from < to
  int link;      // a link of the group
  int net;       // links running from -> to minus those running back
};

// Chains of groups that bound the same two regions, and their windings.
struct Chains {
  ScratchArray<int> chainOf;  // per group: its chain, or -1 (no boundary)
  ScratchArray<int> ask;      // per chain: the group that asks its windings
  ScratchArray<int> ends;     // per chain: its two end points (-1 when closed)
  ScratchArray<int> left, right;
  ScratchArray<bool> decided;
};

int tailOf(const EdgeGroup& e) { return e.net > 0 ? e.from : e.to; }
int headOf(const EdgeGroup& e) { return e.net > 0 ? e.to : e.from; }

// 1. The groups of the arrangement: every live edge, ordered by (from, to)
// with ties in link order (two stable counting sorts, by to and then by
// from), coincident edges summed into one group.
void groupEdges(const PolyShape2& shape, qrArrayClass<EdgeGroup>& edges) {
  const int points = shape.points.count;
  edges.step = shape.prec.count + 1;
  for (int i = 0; i < shape.prec.count; ++i) {
    const int n = shape.isLive(i) ? shape.liveNext(i) : -1;
    if (n < 0) continue;
    const int a = shape.prec.data[i].vertexID, b = shape.prec.data[n].vertexID;
    if (a == b) continue;
    edges.add(EdgeGroup{std::min(a, b), std::max(a, b), i, a < b ? 1 : -1});
  }
  // By from (a stable counting sort), then within each point's few edges by
  // to (a stable insertion sort).
  ScratchArray<int> byFrom;
  stableOrderByKey(
      edges.count, points, [&](int k) { return edges.data[k].from; }, byFrom);
  ScratchArray<EdgeGroup> sorted;
  sorted.expandTo(edges.count);
  for (int k = 0; k < edges.count; ++k) {
    const EdgeGroup e = edges.data[byFrom.data[k]];
    int at = k;
    for (; at > 0 && sorted.data[at - 1].from == e.from && sorted.data[at - 1].to > e.to; --at)
      sorted.data[at] = sorted.data[at - 1];
    sorted.data[at] = e;
  }
  edges.swap(sorted);
  int groups = 0;
  for (int k = 0; k < edges.count; ++k) {
    if (groups > 0 && edges.data[groups - 1].from == edges.data[k].from &&
        edges.data[groups - 1].to == edges.data[k].to)
      edges.data[groups - 1].net += edges.data[k].net;
    else
      edges.data[groups++] = edges.data[k];
  }
  edges.count = groups;
}

// 2. Groups meeting two at a point (one running in, one out, as many times
// each) bound the same two regions: each such group names the next one of
// its chain. Chains break where edges cross or loops touch.
void linkChains(const qrArrayClass<EdgeGroup>& edges, int points, qrArrayClass<int>& nextInChain,
                qrArrayClass<int>& hasPrev) {
  const int groups = edges.count;
  ScratchArray<int> degree, firstAt;
  degree.expandTo(points);
  firstAt.expandTo(points);
  for (int v = 0; v < points; ++v) degree.data[v] = 0, firstAt.data[v] = -1;
  nextInChain.expandTo(groups);
  hasPrev.expandTo(groups);
  for (int g = 0; g < groups; ++g) {
    nextInChain.data[g] = -1;
    hasPrev.data[g] = 0;
    if (edges.data[g].net == 0) continue;  // the same winding on both sides: no boundary
    ++degree.data[edges.data[g].from];
    ++degree.data[edges.data[g].to];
    firstAt.data[tailOf(edges.data[g])] = g;  // the group leaving the point (one is enough at degree 2)
  }
  for (int g = 0; g < groups; ++g) {
    if (edges.data[g].net == 0) continue;
    const int h = headOf(edges.data[g]);
    const int out = firstAt.data[h];
    if (degree.data[h] == 2 && out >= 0 && out != g && tailOf(edges.data[out]) == h &&
        std::abs(edges.data[out].net) == std::abs(edges.data[g].net)) {
      nextInChain.data[g] = out;
      hasPrev.data[out] = 1;
    }
  }
}

// 3. The chains, walked from their first group; what is left are closed
// chains. Every chain at first asks through its first group.
void walkChains(const qrArrayClass<EdgeGroup>& edges, const qrArrayClass<int>& nextInChain,
                const qrArrayClass<int>& hasPrev, Chains& chains) {
  const int groups = edges.count;
  chains.chainOf.expandTo(groups);
  for (int g = 0; g < groups; ++g) chains.chainOf.data[g] = -1;
  auto walk = [&](int g0, bool open) {
    const int c = chains.ask.add(g0);
    int last = g0;
    for (int g = g0; g >= 0 && chains.chainOf.data[g] < 0; g = nextInChain.data[g])
      chains.chainOf.data[g] = c, last = g;
    chains.ends.add(open ? tailOf(edges.data[g0]) : -1);
    chains.ends.add(open ? headOf(edges.data[last]) : -1);
  };
  for (int g = 0; g < groups; ++g)
    if (edges.data[g].net != 0 && !hasPrev.data[g]) walk(g, true);
  for (int g = 0; g < groups; ++g)
    if (edges.data[g].net != 0 && chains.chainOf.data[g] < 0) walk(g, false);
}

// 4. Winding on the left and right of every chain, along its groups' net
// direction. One chain of every connected piece of the arrangement asks
// (the one whose group spans the most u); the windings are then carried
// from chain to chain round the points where they meet, and only a chain
// that carrying does not reach asks for itself. The sweep runs along the
// longer side of the shape's box, so that a question meets only the edges
// across the shape's short way (a tall column is swept along y): along
// u = x + y/1024 (a shear, which keeps orientation, so that edges across the
// sweep are swept too) with v = y, or turned a quarter, u = y - x/1024 with
// v = -x. A chain whose groups the shear all leaves across the sweep waits
// for the second pass, along the other axis.
class ChainWindings {
 public:
  ChainWindings(const PolyShape2& shape, const qrArrayClass<EdgeGroup>& groupList, Chains& chainList)
      : points(shape.points), edges(groupList), chains(chainList) {
    Bounds2 box;
    for (int g = 0; g < edges.count; ++g) {
      box.expand(points.data[edges.data[g].from]);
      box.expand(points.data[edges.data[g].to]);
    }
    tall = edges.count > 0 && box.maxY - box.minY > box.maxX - box.minX;
  }

  void run() {
    const int groups = edges.count, count = chains.ask.count;
    span.expandTo(groups);
    for (int g = 0; g < groups; ++g) {
      double pu, pv, qu, qv;
      frame(0, points.data[edges.data[g].from], &pu, &pv);
      frame(0, points.data[edges.data[g].to], &qu, &qv);
      span.data[g] = std::fabs(qu - pu);
    }
    for (int g = 0; g < groups; ++g) {
      const int c = chains.chainOf.data[g];
      if (c >= 0 && span.data[g] > span.data[chains.ask.data[c]]) chains.ask.data[c] = g;
    }
    chains.left.expandTo(count);
    chains.right.expandTo(count);
    chains.decided.expandTo(count);
    for (int c = 0; c < count; ++c) chains.decided.data[c] = false;
    ScratchArray<bool> wanted;
    wanted.expandTo(count);
    pickOnePerPiece(wanted);
    ask(wanted);
    carry();
    bool any = false;
    for (int c = 0; c < count; ++c) any = (wanted.data[c] = !chains.decided.data[c]) || any;
    if (any) ask(wanted);
  }

 private:
  // The sweep's frame: pass 0 along the long side, pass 1 along the other.
  void frame(int pass, const Vector2& p, double* u, double* v) const {
    if ((pass == 0) != tall) {
      *u = pass == 0 ? p.x + p.y * kShear : p.x;
      *v = p.y;
    } else {
      *u = pass == 0 ? p.y - p.x * kShear : p.y;
      *v = -p.x;
    }
  }

  // The chains that ask: in every connected piece (chains linked through
  // shared points) the one whose asking group spans the most u. Chains meet
  // only at their ends (a point inside a chain has its two groups alone),
  // so the pieces join chains by their end points.
  void pickOnePerPiece(qrArrayClass<bool>& wanted) const {
    const int count = chains.ask.count;
    UnionFind pieces(count);
    ScratchArray<int> owner;  // per point: the first chain ending there, or -1
    owner.expandTo(points.count);
    for (int v = 0; v < points.count; ++v) owner.data[v] = -1;
    for (int c = 0; c < count; ++c)
      for (int k = 0; k < 2; ++k) {
        const int v = chains.ends.data[2 * c + k];
        if (v < 0) continue;
        if (owner.data[v] < 0)
          owner.data[v] = c;
        else
          pieces.join(owner.data[v], c);
      }
    ScratchArray<int> best;
    best.expandTo(count);
    for (int c = 0; c < count; ++c) best.data[c] = -1;
    for (int c = 0; c < count; ++c) {
      const int root = pieces.find(c);
      const int b = best.data[root];
      if (b < 0 || span.data[chains.ask.data[c]] > span.data[chains.ask.data[b]]) best.data[root] = c;
    }
    for (int c = 0; c < count; ++c) wanted.data[c] = false;
    for (int c = 0; c < count; ++c)
      if (best.data[c] >= 0) wanted.data[best.data[c]] = true;
  }

  // Windings of the wanted chains not yet decided, through the sweep.
  void ask(const qrArrayClass<bool>& wanted) {
    const int groups = edges.count;
    int undecided = 0;
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1 && undecided == 0) break;
      // A question counts only the groups spanning its middle: when there
      // are few questions (one per connected piece, as a rule), the other
      // groups need no record.
      ScratchArray<double> middles;
      for (int c = 0; c < chains.ask.count && middles.count <= kFewQuestions; ++c) {
        if (!wanted.data[c] || chains.decided.data[c]) continue;
        const EdgeGroup& e = edges.data[chains.ask.data[c]];
        double pu, pv, qu, qv;
        frame(pass, points.data[e.from], &pu, &pv);
        frame(pass, points.data[e.to], &qu, &qv);
        WindingRecord r;
        if (r.set(pu, pv, qu, qv, 0, 0)) middles.add(0.5 * (r.lo + r.hi));
      }
      const bool few = middles.count <= kFewQuestions;
      ScratchArray<WindingRecord> records;
      records.step = groups > 0 ? groups : 1;
      ScratchArray<bool> asks;
      asks.step = records.step;
      for (int g = 0; g < groups; ++g) {
        const EdgeGroup& e = edges.data[g];
        if (e.net == 0) continue;
        double pu, pv, qu, qv;
        frame(pass, points.data[e.from], &pu, &pv);
        frame(pass, points.data[e.to], &qu, &qv);
        const int c = chains.chainOf.data[g];
        const bool asking = chains.ask.data[c] == g && wanted.data[c] && !chains.decided.data[c];
        if (few && !asking) {
          const double lo = std::min(pu, qu), hi = std::max(pu, qu);
          bool spans = false;
          for (int k = 0; k < middles.count && !spans; ++k) spans = lo <= middles.data[k] && middles.data[k] < hi;
          if (!spans) continue;
        }
        const int weight = (pu > qu ? 1 : -1) * e.net;
        WindingRecord r;
        if (!r.set(pu, pv, qu, qv, weight, g)) {
          if (pass == 0 && asking) ++undecided;
          continue;
        }
        records.add(r);
        asks.add(asking);
      }
      ScratchArray<int> above, below;
      sweepWindings(records, asks, false, above, below);
      for (int r = 0; r < records.count; ++r) {
        if (!asks.data[r]) continue;
        const WindingRecord& rec = records.data[r];
        const int g = rec.id, c = chains.chainOf.data[g];
        const int up = above.data[r], down = up + rec.weight;
        // Left of from -> to is above when the edge runs towards larger u.
        const bool leftIsUp = rec.ub > rec.ua;
        const int left = leftIsUp ? up : down, right = leftIsUp ? down : up;
        const bool forward = edges.data[g].net > 0;  // net direction is from -> to
        chains.left.data[c] = forward ? left : right;
        chains.right.data[c] = forward ? right : left;
        chains.decided.data[c] = true;
      }
    }
  }

  // A boundary group seen from one of its end points.
  struct Ray {
    double angle;  // pseudo-angle of its direction, counter-clockwise from +x
    int group;
  };

  // Counter-clockwise order of directions, 0 to 4 for 0 to 2·pi, monotone in
  // the angle without atan2's cost.
  static double pseudoAngle(const Vector2& d) {
    if (d.y >= 0) return d.x >= 0 ? (d.x + d.y > 0 ? d.y / (d.x + d.y) : 0) : 1 - d.x / (d.y - d.x);
    return d.x < 0 ? 2 - d.y / (-d.x - d.y) : 3 + d.x / (d.x - d.y);
  }

  // Windings carried round the points where chains meet: the region
  // counter-clockwise after a ray is on its left, and crossing the next ray
  // from its right to its left adds that ray's net count along it.
  void carry() {
    const int n = points.count, groups = edges.count;
    // Only the ends of open chains are ever visited: the rays go to them
    // alone (every group at such a point, as it meets the point).
    ScratchArray<bool> chainEnd;
    chainEnd.expandTo(n);
    for (int v = 0; v < n; ++v) chainEnd.data[v] = false;
    for (int k = 0; k < chains.ends.count; ++k)
      if (chains.ends.data[k] >= 0) chainEnd.data[chains.ends.data[k]] = true;
    ScratchArray<int> first;
    first.expandTo(n + 1);
    for (int v = 0; v <= n; ++v) first.data[v] = 0;
    for (int g = 0; g < groups; ++g) {
      if (chains.chainOf.data[g] < 0) continue;
      const int from = edges.data[g].from, to = edges.data[g].to;
      if (chainEnd.data[from]) ++first.data[from + 1];
      if (chainEnd.data[to]) ++first.data[to + 1];
    }
    for (int v = 0; v < n; ++v) first.data[v + 1] += first.data[v];
    ScratchArray<int> fill;
    fill.expandTo(n);
    for (int v = 0; v < n; ++v) fill.data[v] = first.data[v];
    ScratchArray<Ray> rays;
    rays.expandTo(first.data[n]);
    for (int g = 0; g < groups; ++g) {
      if (chains.chainOf.data[g] < 0) continue;
      const int from = edges.data[g].from, to = edges.data[g].to;
      if (!chainEnd.data[from] && !chainEnd.data[to]) continue;
      const Vector2 d = points.data[to] - points.data[from];
      if (chainEnd.data[from]) rays.data[fill.data[from]++] = Ray{pseudoAngle(d), g};
      if (chainEnd.data[to]) rays.data[fill.data[to]++] = Ray{pseudoAngle(-d), g};
    }
    ScratchArray<bool> queued;
    queued.expandTo(n);
    for (int v = 0; v < n; ++v) queued.data[v] = false;
    ScratchArray<int> work;
    auto push = [&](int c) {
      for (int k = 0; k < 2; ++k) {
        const int v = chains.ends.data[2 * c + k];
        if (v >= 0 && !queued.data[v]) queued.data[v] = true, work.add(v);
      }
    };
    for (int c = 0; c < chains.ask.count; ++c)
      if (chains.decided.data[c]) push(c);
    for (int w = 0; w < work.count; ++w) {
      const int v = work.data[w];
      Ray* r = rays.data + first.data[v];
      const int k = first.data[v + 1] - first.data[v];
      if (k > 2) std::sort(r, r + k, [](const Ray& a, const Ray& b) { return a.angle < b.angle; });
      int from = -1;
      for (int i = 0; i < k && from < 0; ++i)
        if (chains.decided.data[chains.chainOf.data[r[i].group]]) from = i;
      if (from < 0) continue;
      int sector = 0;
      for (int step = 0; step <= k; ++step) {
        const int g = r[(from + step) % k].group, c = chains.chainOf.data[g];
        // Along the ray the net count runs out of v when v is the group's tail.
        const bool outward = tailOf(edges.data[g]) == v;
        const int along = outward ? std::abs(edges.data[g].net) : -std::abs(edges.data[g].net);
        if (chains.decided.data[c]) {
          sector = outward ? chains.left.data[c] : chains.right.data[c];
          continue;
        }
        const int right = sector, left = right + along;
        chains.left.data[c] = outward ? left : right;
        chains.right.data[c] = outward ? right : left;
        chains.decided.data[c] = true;
        push(c);
        sector = left;
      }
    }
  }

  const qrArrayClass<Vector2>& points;
  const qrArrayClass<EdgeGroup>& edges;
  Chains& chains;
  bool tall = false;
  ScratchArray<double> span;  // per group: its extent along u in the first pass
};

void chainWindings(const PolyShape2& shape, const qrArrayClass<EdgeGroup>& edges, Chains& chains) {
  ChainWindings(shape, edges, chains).run();
}

// 5. The kept groups (between winding at most 0 and winding above 0), as
// directed links with the filled side on the left; `next` holds for now the
// point each runs to.
void keptLinks(const qrArrayClass<EdgeGroup>& edges, const Chains& chains, qrArrayClass<PointRecord>& out) {
  out.step = edges.count > 0 ? edges.count : 1;
  for (int g = 0; g < edges.count; ++g) {
    const int c = chains.chainOf.data[g];
    if (c < 0 || !chains.decided.data[c]) continue;
    const bool leftFilled = chains.left.data[c] > 0, rightFilled = chains.right.data[c] > 0;
    if (leftFilled == rightFilled) continue;
    PointRecord r;
    r.vertexID = leftFilled ? tailOf(edges.data[g]) : headOf(edges.data[g]);
    r.next = leftFilled ? headOf(edges.data[g]) : tailOf(edges.data[g]);
    out.add(r);
  }
}

// 6. Every kept link joined to a link leaving its end point: the first one
// met turning clockwise from the way back, which keeps the filled region on
// the left through the corner and takes each leaving link once.
void joinAtCorners(const PolyShape2& shape, const qrArrayClass<PointRecord>& out, qrArrayClass<int>& link) {
  const int m = out.count, points = shape.points.count;
  ScratchArray<int> order;
  stableOrderByKey(
      m, points, [&out](int k) { return out.data[k].vertexID; }, order);
  ScratchArray<int> firstLeaving;  // per point: position in order, or -1
  firstLeaving.expandTo(points);
  for (int v = 0; v < points; ++v) firstLeaving.data[v] = -1;
  for (int k = m - 1; k >= 0; --k) firstLeaving.data[out.data[order.data[k]].vertexID] = k;
  ScratchArray<bool> taken;
  taken.expandTo(m);
  for (int k = 0; k < m; ++k) taken.data[k] = false;
  link.expandTo(m);
  for (int k = 0; k < m; ++k) {
    const int v = out.data[k].next;
    const Vector2 back = shape.points.data[out.data[k].vertexID] - shape.points.data[v];
    int best = -1;
    double bestAngle = 0;
    for (int j = firstLeaving.data[v]; j >= 0 && j < m && out.data[order.data[j]].vertexID == v; ++j) {
      const int cand = order.data[j];
      if (taken.data[cand]) continue;
      const double angle =
          PolyShape2::clockwiseTurn(back, shape.points.data[out.data[cand].next] - shape.points.data[v]);
      if (best < 0 || angle < bestAngle) {
        best = cand;
        bestAngle = angle;
      }
    }
    link.data[k] = best;
    if (best >= 0) taken.data[best] = true;
  }
}

// 7. Which links lie on closed cycles: chains (from a classification that
// rounding made inconsistent) are dropped, so every walk stays on a closed
// loop.
void closedCycles(const qrArrayClass<int>& link, qrArrayClass<bool>& keep) {
  const int m = link.count;
  ScratchArray<int> walk;
  walk.expandTo(m);
  for (int k = 0; k < m; ++k) walk.data[k] = -1;
  keep.expandTo(m);
  for (int k = 0; k < m; ++k) {
    if (walk.data[k] >= 0) continue;
    int cur = k;
    while (cur >= 0 && walk.data[cur] < 0) {
      walk.data[cur] = k;
      cur = link.data[cur];
    }
    const bool closed = cur == k;
    for (int c = k; c >= 0 && walk.data[c] == k;) {
      keep.data[c] = closed;
      const int nxt = link.data[c];
      walk.data[c] = m;  // settled
      c = nxt;
    }
  }
}

}  // namespace

// Classifies the edges of an arrangement (edges meet only at shared points)
// and relinks the prec list to the edges between winding at most 0 and
// winding above 0, filled side on the left. Coincident edges count once,
// with their summed direction.
int PolyShape2::keepBoundaryEdges() {
  ScratchArray<EdgeGroup> edges;
  groupEdges(*this, edges);
  ScratchArray<int> nextInChain, hasPrev;
  linkChains(edges, points.count, nextInChain, hasPrev);
  Chains chains;
  walkChains(edges, nextInChain, hasPrev, chains);
  chainWindings(*this, edges, chains);
  qrArrayClass<PointRecord> out;
  keptLinks(edges, chains, out);
  ScratchArray<int> link;
  joinAtCorners(*this, out, link);
  ScratchArray<bool> keep;
  closedCycles(link, keep);
  prec.count = 0;
  ScratchArray<int> newIndex;
  newIndex.expandTo(out.count);
  for (int k = 0; k < out.count; ++k) newIndex.data[k] = keep.data[k] ? addLink(out.data[k].vertexID, -1) : -1;
  for (int k = 0; k < out.count; ++k)
    if (keep.data[k]) prec.data[newIndex.data[k]].next = newIndex.data[link.data[k]];
  return 0;
}

// Splits every loop that passes through one point twice into loops that do
// not: the two links at the point exchange their next links.
void PolyShape2::splitPinchedLoops() {
  PolyShape2& shape = *this;
  ScratchArray<int> seenAt;  // per point: position in the walk stack, or -1
  seenAt.expandTo(shape.points.count);
  for (int v = 0; v < shape.points.count; ++v) seenAt.data[v] = -1;
  ScratchArray<bool> done;
  done.expandTo(shape.prec.count);
  for (int i = 0; i < shape.prec.count; ++i) done.data[i] = false;
  ScratchArray<int> stack;
  for (int s = 0; s < shape.prec.count; ++s) {
    if (done.data[s] || !shape.isLive(s)) continue;
    stack.count = 0;
    int cur = s;
    for (int steps = 0; steps <= shape.prec.count && cur >= 0; ++steps) {
      const int v = shape.prec.data[cur].vertexID;
      const int at = seenAt.data[v];
      if (at >= 0 && cur != s) {
        // The links after the earlier one up to here close up on their own.
        const int earlier = stack.data[at];
        const int after = shape.prec.data[cur].next;
        shape.prec.data[cur].next = shape.prec.data[earlier].next;
        shape.prec.data[earlier].next = after;
        for (int k = at + 1; k < stack.count; ++k) {
          seenAt.data[shape.prec.data[stack.data[k]].vertexID] = -1;
          done.data[stack.data[k]] = true;
        }
        done.data[cur] = true;
        stack.count = at + 1;
        cur = after;
      } else {
        seenAt.data[v] = stack.add(cur);
        done.data[cur] = true;
        cur = shape.liveNext(cur);
      }
      if (cur == s) break;
    }
    for (int k = 0; k < stack.count; ++k) seenAt.data[shape.prec.data[stack.data[k]].vertexID] = -1;
  }
}
