#include "geometry/WindingSweep.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>

#include "geometry/Line2.h"
#include "geometry/PolyShape2.h"
#include "geometry/ScratchArray.h"

namespace {

// An edge that is not vertical, left to right, with the way it runs: the
// winding about a point counts +1 for every edge below it running right and
// -1 for every one running left. (Vertical edges bound no region between
// two event places, where the winding is read.)
struct SweepEdge {
  double x0, y0, x1, y1, slope;
  int sign;  // 0: vertical
  int node;  // its tree node while it crosses the sweep line, else 0
};

// Where the edge is at x, from its nearer end (so that a steep edge is as
// exact near either end as at it), kept within its ends' heights.
double yAt(const SweepEdge& e, double x) {
  if (x <= e.x0) return e.y0;
  if (x >= e.x1) return e.y1;
  const double y = x - e.x0 <= e.x1 - x ? e.y0 + e.slope * (x - e.x0) : e.y1 - e.slope * (e.x1 - x);
  return std::clamp(y, std::min(e.y0, e.y1), std::max(e.y0, e.y1));
}

// Two edges next to each other on the sweep line that cross further on.
struct Crossing {
  double x;
  int lower, upper;  // edges, in their order before the crossing
};

// Where an edge crosses one of the probe lines.
struct Place {
  int line;
  double y;
  int sign;
};

// The later crossing ranks lower (the heap's top is the next one).
bool laterCrossing(const Crossing& a, const Crossing& b) { return a.x > b.x; }

constexpr int kNone = -(1 << 29);  // the largest running winding of no edges

class Sweep {
 public:
  Sweep(const Vector2* points, int pointCount, const PointRecord* links, int linkCount);
  PositiveWinding run();

 private:
  // The tree: a treap over the edges on the sweep line, bottom to top in
  // order. Node 0 stands for none.
  struct Node {
    int left, right, parent;
    std::uint32_t priority;
    int edge, sign;
    int sum;   // the signs of the subtree
    int best;  // its largest running sum from its first edge on
  };
  void pull(int n);
  void pullToRoot(int n);
  void rotateUp(int x);
  void insert(int e);
  void remove(int e);
  int next(int n) const;
  int previous(int n) const;
  // Whether edge e, entering at its left end, goes below edge f there.
  bool below(const SweepEdge& e, int f) const;
  // Schedules the crossing of two neighbours (lower node, upper node);
  // false where their order on the line is plainly wrong.
  bool meet(int lowerNode, int upperNode);
  bool meetAround(int n);
  // The edges at link v's point (the one into it and the one out of it)
  // that end there leave the line, those that begin there join it; false
  // where the order on the line is plainly wrong.
  bool passPoint(int v);
  // Whether the probe lines show a region of winding above 0.
  bool probesFindWindingAbove0();
  void readEdges();
  const Vector2& pointOf(int link) const { return points[links[link].vertexID]; }

  const Vector2* points;
  const PointRecord* links;
  int count;  // links
  int live = 0;
  ScratchArray<int> before;  // per live link, the link before it on its loop
  // Edge k runs from link k's point to the next link's.
  ScratchArray<SweepEdge> edges;
  ScratchArray<Node> nodes;
  ScratchArray<int> byX;  // the live links in order of their points' x
  ScratchArray<Crossing> crossings;
  // A few vertical lines across the loops, and where edges cross them: the
  // running count of the edges below, in order up a line, is the winding
  // (most loops of no area left over that are not a union of nothing show
  // a region on one of them, found on the walk that reads the edges).
  static constexpr int kLines = 8;
  double lineStep = 0;
  ScratchArray<Place> places;
  int root = 0;
  double at = 0;  // the sweep line's x
  // Places closer than this count as one; orders wrong by more than
  // `astray` mean the rounding cannot be trusted.
  double hair = 0, astray = 0;
  std::uint32_t seed = 0x9e3779b9u;
  double area2 = 0;
  bool usable = true;
};

Sweep::Sweep(const Vector2* points_, int pointCount, const PointRecord* links_, int linkCount)
    : points(points_), links(links_), count(linkCount) {
  auto isLive = [&](int link) {
    return static_cast<unsigned>(link) < static_cast<unsigned>(count) &&
           static_cast<unsigned>(links[link].vertexID) < static_cast<unsigned>(pointCount);
  };
  double left = HUGE_VAL, right = -HUGE_VAL, span = 0, notFinite = 0;
  for (int v = 0; v < pointCount; ++v) {
    left = std::min(left, points[v].x);
    right = std::max(right, points[v].x);
    span = std::max({span, std::fabs(points[v].x), std::fabs(points[v].y)});
    notFinite += points[v].x * 0 + points[v].y * 0;  // (not a number from any point not finite)
  }
  usable = std::isfinite(span) && notFinite == 0;
  hair = 1e-9 * (1 + span);
  astray = 64 * hair;
  lineStep = (right - left) / kLines;
  before.expandTo(count);
  edges.expandTo(count);
  places.count = 0;
  for (int k = 0; k < count; ++k) before.data[k] = -1;
  for (int k = 0; k < count && usable; ++k) {
    if (!isLive(k)) continue;
    const int n = links[k].next;
    if (!isLive(n) || before.data[n] >= 0) {
      usable = false;
      break;
    }
    before.data[n] = k;
    ++live;
    const Vector2 p = pointOf(k), q = pointOf(n);
    area2 += cross(p, q);
    if (p.x == q.x || !(lineStep > 0)) continue;
    const bool toRight = p.x < q.x;
    const Vector2 a = toRight ? p : q, b = toRight ? q : p;
    // The lines at or right of its left end, left of its right end (as on
    // a line just to the right of one through an end).
    for (int line = std::max(1, static_cast<int>((a.x - left) / lineStep)); line < kLines; ++line) {
      const double x = left + lineStep * line;
      if (x >= b.x) break;
      if (x >= a.x) places.add(Place{line, a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x)), toRight ? 1 : -1});
    }
  }
}

void Sweep::readEdges() {
  // (Only where the probes did not decide: most loops of no area left over
  // are settled there.)
  for (int k = 0; k < count; ++k) {
    SweepEdge& e = edges.data[k];
    if (before.data[k] < 0) {
      e.sign = 0;
      e.node = 0;
      continue;
    }
    // (A live link is led to by exactly one: the walk found no link led to
    // twice, and each leads to a live one.)
    const Vector2 p = pointOf(k), q = pointOf(links[k].next);
    const bool toRight = p.x < q.x;
    const Vector2 a = toRight ? p : q, b = toRight ? q : p;
    e = SweepEdge{a.x, a.y, b.x, b.y, p.x == q.x ? 0 : (b.y - a.y) / (b.x - a.x), p.x == q.x ? 0 : (toRight ? 1 : -1),
                  0};
  }
}

void Sweep::pull(int n) {
  Node& a = nodes.data[n];
  const Node &l = nodes.data[a.left], &r = nodes.data[a.right];
  const int upTo = l.sum + a.sign;
  a.sum = upTo + r.sum;
  a.best = std::max({l.best, upTo, upTo + r.best});
}

void Sweep::pullToRoot(int n) {
  for (; n != 0; n = nodes.data[n].parent) pull(n);
}

void Sweep::rotateUp(int x) {
  Node* const t = nodes.data;
  const int y = t[x].parent, z = t[y].parent;
  if (t[y].left == x) {
    t[y].left = t[x].right;
    t[t[x].right].parent = y;
    t[x].right = y;
  } else {
    t[y].right = t[x].left;
    t[t[x].left].parent = y;
    t[x].left = y;
  }
  t[y].parent = x;
  t[x].parent = z;
  if (z == 0)
    root = x;
  else if (t[z].left == y)
    t[z].left = x;
  else
    t[z].right = x;
  t[0].parent = 0;  // (node 0's parent may have been set above)
  pull(y);
  pull(x);
}

bool Sweep::below(const SweepEdge& e, int f) const {
  const SweepEdge& o = edges.data[f];
  const double d = e.y0 - yAt(o, e.x0);
  if (d < -hair) return true;
  if (d > hair) return false;
  // Through one point here: the order further on, at the nearer right end.
  const double xr = std::min(e.x1, o.x1);
  const double dr = yAt(e, xr) - yAt(o, xr);
  if (dr < -hair) return true;
  if (dr > hair) return false;
  // Along each other: the edge running left first, so that the running
  // winding between them is never above what it is on either side.
  return e.sign < o.sign;
}

void Sweep::insert(int e) {
  const int n = e + 1;
  Node* const t = nodes.data;
  seed ^= seed << 13;
  seed ^= seed >> 17;
  seed ^= seed << 5;
  t[n] = Node{0, 0, 0, seed | 1u, e, edges.data[e].sign, 0, 0};
  edges.data[e].node = n;
  int parent = 0;
  bool left = false;
  for (int cur = root; cur != 0;) {
    parent = cur;
    left = below(edges.data[e], t[cur].edge);
    cur = left ? t[cur].left : t[cur].right;
  }
  t[n].parent = parent;
  if (parent == 0)
    root = n;
  else if (left)
    t[parent].left = n;
  else
    t[parent].right = n;
  pull(n);
  while (t[n].parent != 0 && t[n].priority > t[t[n].parent].priority) rotateUp(n);
  pullToRoot(t[n].parent);
}

void Sweep::remove(int e) {
  Node* const t = nodes.data;
  const int n = edges.data[e].node;
  // Down to a leaf, the child of higher priority rising over it.
  while (t[n].left != 0 || t[n].right != 0) {
    const int l = t[n].left, r = t[n].right;
    rotateUp(r == 0 || (l != 0 && t[l].priority > t[r].priority) ? l : r);
  }
  const int p = t[n].parent;
  if (p == 0)
    root = 0;
  else if (t[p].left == n)
    t[p].left = 0;
  else
    t[p].right = 0;
  pullToRoot(p);
  edges.data[e].node = 0;
}

int Sweep::next(int n) const {
  const Node* const t = nodes.data;
  if (t[n].right != 0) {
    for (n = t[n].right; t[n].left != 0;) n = t[n].left;
    return n;
  }
  while (t[n].parent != 0 && t[t[n].parent].right == n) n = t[n].parent;
  return t[n].parent;
}

int Sweep::previous(int n) const {
  const Node* const t = nodes.data;
  if (t[n].left != 0) {
    for (n = t[n].left; t[n].right != 0;) n = t[n].right;
    return n;
  }
  while (t[n].parent != 0 && t[t[n].parent].left == n) n = t[n].parent;
  return t[n].parent;
}

bool Sweep::meet(int lowerNode, int upperNode) {
  if (lowerNode == 0 || upperNode == 0) return true;
  const int a = nodes.data[lowerNode].edge, b = nodes.data[upperNode].edge;
  const SweepEdge &lo = edges.data[a], &hi = edges.data[b];
  const double d = yAt(hi, at) - yAt(lo, at);
  if (d < -astray) return false;
  const double xr = std::min(lo.x1, hi.x1);
  if (!(xr > at)) return true;  // one of them ends here
  const double dr = yAt(hi, xr) - yAt(lo, xr);
  if (dr >= -hair) return true;
  // Where the gap between them closes (at once where they are level here).
  const double x = d <= 0 ? at : at + (xr - at) * (d / (d - dr));
  crossings.add(Crossing{std::clamp(x, at, xr), a, b});
  std::push_heap(crossings.data, crossings.data + crossings.count, laterCrossing);
  return true;
}

bool Sweep::meetAround(int n) { return meet(previous(n), n) && meet(n, next(n)); }

bool Sweep::passPoint(int v) {
  const int in = before.data[v];
  SweepEdge* const e = edges.data;
  // An edge ends here where it is on the line already (it began at its
  // other end, to the left).
  const bool inEnds = e[in].node != 0, outEnds = e[v].node != 0;
  const bool inBegins = e[in].sign != 0 && !inEnds, outBegins = e[v].sign != 0 && !outEnds;
  if (inEnds != outEnds && inBegins != outBegins) {
    // The loop goes on through the point: the edge beginning here takes the
    // place of the one ending (they run the same way), and the sums stay.
    const int gone = inEnds ? in : v, come = inEnds ? v : in;
    const int n = e[gone].node;
    nodes.data[n].edge = come;
    e[come].node = n;
    e[gone].node = 0;
    return meetAround(n);
  }
  for (const int k : {in, v}) {
    if (e[k].node == 0) continue;
    const int n = e[k].node;
    const int lower = previous(n), upper = next(n);
    remove(k);
    if (!meet(lower, upper)) return false;
  }
  for (const int k : {in, v}) {
    if (e[k].sign == 0 || e[k].node != 0 || e[k].x0 != pointOf(v).x) continue;
    insert(k);
    if (!meetAround(e[k].node)) return false;
  }
  return true;
}

bool Sweep::probesFindWindingAbove0() {
  std::sort(places.data, places.data + places.count, [](const Place& a, const Place& b) {
    return a.line != b.line ? a.line < b.line : a.y != b.y ? a.y < b.y : a.sign < b.sign;
  });
  // The running count of the edges below, in order up a line, is the
  // winding; above 0 between two places that stand apart, a region.
  int winding = 0;
  for (int k = 0; k + 1 < places.count; ++k) {
    const Place &a = places.data[k], &b = places.data[k + 1];
    winding = a.line == b.line ? winding + a.sign : 0;
    if (winding > 0 && b.y > a.y + hair) return true;
  }
  return false;
}

PositiveWinding Sweep::run() {
  if (!usable) return PositiveWinding::Unknown;
  // The winding summed over the plane is the loops' signed area: where it is
  // above 0, so is the winding somewhere.
  if (!(area2 <= 0)) return PositiveWinding::Somewhere;
  if (live == 0) return PositiveWinding::Nowhere;
  if (probesFindWindingAbove0()) return PositiveWinding::Somewhere;
  readEdges();
  nodes.expandTo(count + 1);
  nodes.data[0] = Node{0, 0, 0, 0, -1, 0, 0, kNone};
  byX.count = 0;
  for (int k = 0; k < count; ++k)
    if (before.data[k] >= 0) byX.add(k);
  const Vector2* const p = points;
  const PointRecord* const l = links;
  std::sort(byX.data, byX.data + byX.count, [p, l](int a, int b) { return p[l[a].vertexID].x < p[l[b].vertexID].x; });
  crossings.count = 0;
  // A tangle (dozens of loops crossing near one point) is left to the union.
  long budget = 32L * live + 1024;
  int passed = 0;
  at = pointOf(byX.data[0]).x;
  for (;;) {
    // The next event: crossings first, then the points at one place.
    const double xp = passed < byX.count ? pointOf(byX.data[passed]).x : HUGE_VAL;
    const double xc = crossings.count > 0 ? crossings.data[0].x : HUGE_VAL;
    const double x = std::min(xp, xc);
    if (x == HUGE_VAL) break;
    // Past the events at one place, the order on the line is the order all
    // over the regions up to the next one.
    if (x > at && nodes.data[root].best > 0) return PositiveWinding::Somewhere;
    at = x;
    if (--budget < 0) return PositiveWinding::Unknown;
    if (xc == x) {
      const Crossing c = crossings.data[0];
      std::pop_heap(crossings.data, crossings.data + crossings.count, laterCrossing);
      --crossings.count;
      const int lo = edges.data[c.lower].node, hi = edges.data[c.upper].node;
      // Only neighbours still in the order they met in cross here (a pair
      // met again comes twice).
      if (lo == 0 || hi == 0 || next(lo) != hi) continue;
      Node* const t = nodes.data;
      std::swap(t[lo].edge, t[hi].edge);
      std::swap(t[lo].sign, t[hi].sign);
      edges.data[c.lower].node = hi;
      edges.data[c.upper].node = lo;
      pullToRoot(lo);
      pullToRoot(hi);
      if (!meet(previous(lo), lo) || !meet(hi, next(hi))) return PositiveWinding::Unknown;
    } else if (!passPoint(byX.data[passed++])) {
      return PositiveWinding::Unknown;
    }
  }
  return PositiveWinding::Nowhere;
}

}  // namespace

PositiveWinding findPositiveWinding(const Vector2* points, int pointCount, const PointRecord* links, int linkCount) {
  return Sweep(points, pointCount, links, linkCount).run();
}

void PrintTo(PositiveWinding w, std::ostream* os) {
  *os << (w == PositiveWinding::Nowhere ? "Nowhere" : w == PositiveWinding::Somewhere ? "Somewhere" : "Unknown");
}
