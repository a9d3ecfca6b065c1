// Polygon extraction: the face is taken apart into convex polygons, holes
// joined to their outer loop by bridge edges on the way.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Diagnostics.h"
#include "geometry/PolyShape2.h"
#include "geometry/Triangle2.h"

namespace {

// An accepted edge of the polygon being built. The side test is the exact
// sign of a cross product, so that short edges keep their true direction.
struct Edge {
  Vector2 from, along;
  bool leftOrOn(const Vector2& p) const { return cross(along, p - from) >= 0; }
  // Left, on, or right by no more than the given distance.
  bool leftOrNear(const Vector2& p, double slack) const { return cross(along, p - from) >= -slack * along.length(); }
};

// Joining ends when the prec list holds three times the links the
// extraction began with (and a few more for small faces): every hole and
// every pocket needs one bridge of two links, and there are fewer of them
// than links.
constexpr int kJoinLinkSpare = 64;

// A fan triangle whose sine of its angle at the start is below this is flat:
// rounding alone can give three points on a line that much of a turn.
constexpr double kFlat = 1e-12;

}  // namespace

void PolyShape2::noteLinkAtPoint(int link) {
  linksAtPointNext.expandTo(prec.count);
  const int v = prec.data[link].vertexID;
  if (v < 0 || v >= linksAtPointHead.count) {
    linksAtPointNext.data[link] = -1;
    return;
  }
  linksAtPointNext.data[link] = linksAtPointHead.data[v];
  linksAtPointHead.data[v] = link;
}

// Loops that touch at a shared point (a hole meeting its outer loop) become
// one loop through the point twice: every arriving edge goes on along the
// leaving edge that keeps the face on its left. A bridge could otherwise be
// laid along an edge the hole already has.
void PolyShape2::joinTouchingLoops() {
  const int n = prec.count;
  qrArrayClass<int> pred, head, nextAt;
  pred.expandTo(n);
  nextAt.expandTo(n);
  head.expandTo(points.count);
  for (int i = 0; i < n; ++i) pred.data[i] = -1;
  for (int v = 0; v < points.count; ++v) head.data[v] = -1;
  int shared = 0;
  for (int i = n - 1; i >= 0; --i) {
    if (!isLive(i) || liveNext(i) < 0) continue;
    pred.data[liveNext(i)] = i;
    const int v = prec.data[i].vertexID;
    if (head.data[v] >= 0) ++shared;
    nextAt.data[i] = head.data[v];
    head.data[v] = i;
  }
  if (shared == 0) return;
  qrArrayClass<int> leaving, arriving, target;
  for (int v = 0; v < points.count; ++v) {
    if (head.data[v] < 0 || nextAt.data[head.data[v]] < 0) continue;
    leaving.count = arriving.count = target.count = 0;
    for (int k = head.data[v]; k >= 0; k = nextAt.data[k]) {
      leaving.add(k);
      if (pred.data[k] >= 0) arriving.add(pred.data[k]);
    }
    // Work out every choice before changing a link, then apply them.
    qrArrayClass<bool> taken;
    taken.expandTo(leaving.count);
    for (int j = 0; j < leaving.count; ++j) taken.data[j] = false;
    for (int a = 0; a < arriving.count; ++a) {
      const Vector2 back = pointOf(arriving.data[a]) - points.data[v];
      int best = -1;
      double bestTurn = 0;
      for (int j = 0; j < leaving.count; ++j) {
        if (taken.data[j]) continue;
        const double turn = clockwiseTurn(back, pointOf(liveNext(leaving.data[j])) - points.data[v]);
        if (best < 0 || turn < bestTurn) {
          best = j;
          bestTurn = turn;
        }
      }
      target.add(best);
      if (best >= 0) taken.data[best] = true;
    }
    for (int a = 0; a < arriving.count; ++a)
      if (target.data[a] >= 0) prec.data[arriving.data[a]].next = leaving.data[target.data[a]];
  }
}

int PolyShape2::beginPolygonExtraction() {
  dropUnusableLoops();  // no polygon comes of points no arithmetic can trust
  joinTouchingLoops();
  gridLinks.count = 0;
  gridVertices.count = 0;
  // Only a corner that turns right (or not at all) can ever lie inside a
  // polygon being built: the point a bridge goes to is always such a
  // corner, and cutting polygons off only makes corners sharper. So only
  // those are indexed.
  qrArrayClass<int> pred;
  pred.expandTo(prec.count);
  for (int i = 0; i < prec.count; ++i) pred.data[i] = -1;
  for (int i = 0; i < prec.count; ++i)
    if (isLive(i) && liveNext(i) >= 0) pred.data[liveNext(i)] = i;
  qrArrayClass<Vector2> at;
  for (int i = 0; i < prec.count; ++i) {
    if (prec.data[i].next < 0 || !isLive(i) || liveNext(i) < 0) continue;
    const int p = pred.data[i];
    const Vector2 here = pointOf(i);
    if (p >= 0 && cross(here - pointOf(p), pointOf(liveNext(i)) - here) > 0) continue;
    gridLinks.add(i);
    gridVertices.add(prec.data[i].vertexID);
    at.add(here);
  }
  // About one point a cell, the cells about square: a long thin face (a
  // curve with a far-off control point flattens into tens of thousands of
  // points along a sliver) would otherwise crowd whole rows into a cell,
  // and every bridge search would look through them.
  Bounds2 extent;
  for (int k = 0; k < at.count; ++k) extent.expand(at.data[k]);
  const double w = extent.maxX - extent.minX, h = extent.maxY - extent.minY;
  const double n = at.count > 0 ? at.count : 1;
  auto cellsFor = [n](double along, double across) {
    if (!(along > 0)) return 1.0;
    if (!(across > 0)) return n;
    return std::ceil(std::sqrt(n * along / across));
  };
  const int maxSide = GridHash::kMaxCellsPerAxis;
  const int nx = static_cast<int>(std::clamp(cellsFor(w, h), 1.0, static_cast<double>(maxSide)));
  const int ny = static_cast<int>(std::clamp(cellsFor(h, w), 1.0, static_cast<double>(maxSide)));
  grid.create(at, nx, ny);
  linksAtPointHead.expandTo(points.count);
  for (int v = 0; v < points.count; ++v) linksAtPointHead.data[v] = -1;
  linksAtPointNext.count = 0;
  for (int i = prec.count - 1; i >= 0; --i)
    if (isLive(i)) noteLinkAtPoint(i);
  extractionStartCount = prec.count;
  scanFrom = 0;
  return 0;
}

// The live link at a grid entry's point through which a bridge from
// `towards` enters the face: when several loops meet there, the one whose
// corner opens towards it.
bool PolyShape2::hasLiveLinkAt(int v) const {
  if (v < 0 || v >= linksAtPointHead.count) return false;
  for (int k = linksAtPointHead.data[v]; k >= 0; k = k < linksAtPointNext.count ? linksAtPointNext.data[k] : -1)
    if (isLive(k) && liveNext(k) >= 0) return true;
  return false;
}

int PolyShape2::linkAtPointFacing(int gridEntry, const Vector2& towards) const {
  const int v = gridVertices.data[gridEntry];
  if (v < 0 || v >= linksAtPointHead.count) return -1;
  int first = -1, live = 0;
  for (int k = linksAtPointHead.data[v]; k >= 0; k = k < linksAtPointNext.count ? linksAtPointNext.data[k] : -1) {
    if (!isLive(k) || liveNext(k) < 0) continue;
    if (first < 0) first = k;
    ++live;
  }
  if (live <= 1) return first;
  // The link arriving at each of them, found in one pass over the list.
  qrArrayClass<int> at, arriving;
  for (int k = linksAtPointHead.data[v]; k >= 0; k = k < linksAtPointNext.count ? linksAtPointNext.data[k] : -1)
    if (isLive(k) && liveNext(k) >= 0) {
      at.add(k);
      arriving.add(-1);
    }
  for (int i = 0; i < prec.count; ++i) {
    if (!isLive(i) || prec.data[i].vertexID < 0) continue;
    const int n = prec.data[i].next;
    if (n < 0 || prec.data[n].vertexID != v) continue;
    for (int j = 0; j < at.count; ++j)
      if (at.data[j] == n && arriving.data[j] < 0) arriving.data[j] = i;
  }
  const Vector2 q = points.data[v], d = towards - q;
  for (int j = 0; j < at.count; ++j) {
    const int k = at.data[j], prev = arriving.data[j];
    if (prev < 0) continue;
    const Vector2 out = pointOf(liveNext(k)) - q, back = pointOf(prev) - q;
    const bool convex = cross(out, back) > 0;
    const bool inside = convex ? (cross(out, d) > 0 && cross(d, back) > 0) : (cross(out, d) > 0 || cross(d, back) > 0);
    if (inside) return k;
  }
  return first;
}

int PolyShape2::joinLoops(int a, int b) {
  const int p = whoPointsTo(b);
  if (p < 0) return p;
  const int a2 = addLink(prec.data[a].vertexID, prec.data[a].next);
  prec.data[a].next = b;
  const int b2 = addLink(prec.data[b].vertexID, a2);
  prec.data[p].next = b2;
  if (linksAtPointHead.count > 0) {
    noteLinkAtPoint(a2);
    noteLinkAtPoint(b2);
  }
  return b2;
}

// Hands out the chain as a polygon and takes it off the face: the diagonal
// from the start to the chain's last link closes the rest of the loop.
int PolyShape2::finishPolygon(qrArrayClass<int>& chain, int start, qrArrayClass<int>& out) {
  out.count = 0;
  for (int k = 0; k < chain.count; ++k) out.add(prec.data[chain.data[k]].vertexID);
  const int last = chain.data[chain.count - 1];
  if (prec.data[last].next == start) {
    for (int k = 0; k < chain.count; ++k) prec.data[chain.data[k]].vertexID = -1;
  } else {
    prec.data[start].next = last;
    for (int k = 1; k + 1 < chain.count; ++k) prec.data[chain.data[k]].vertexID = -1;
  }
  return 1;
}

int PolyShape2::extractPolygon(qrArrayClass<int>& out, int maxSides) {
  const int linkLimit = 3 * extractionStartCount + kJoinLinkSpare;
  qrArrayClass<int> chain, candidates;
  qrArrayClass<Edge> lines;
  enum { kDone, kJoined, kBroken };
  // Every join of one call brings another point of the face into the
  // polygon's loop; more joins than points means no progress.
  int joins = 0;
  const int joinLimit = gridLinks.count + 16;

  // Walks forward from s while the chain stays a convex polygon; a point of
  // the face inside the newest fan triangle is bridged to instead.
  const double extent = std::fmax(grid.bounds.maxX - grid.bounds.minX, grid.bounds.maxY - grid.bounds.minY);
  const double slack = extent > 0 ? 1e-9 * extent : 0;

  auto grow = [&](int s) {
    chain.count = 0;
    lines.count = 0;
    chain.add(s);
    const Vector2 A = pointOf(s);
    Bounds2 bounds;
    bounds.expand(A);
    for (int cur = prec.data[s].next; cur != s; cur = prec.data[cur].next) {
      if (!isLive(cur)) {
        HV_CHECK(false, "prec list contains deleted entry");
        return kBroken;
      }
      chain.add(cur);
      const Vector2 C = pointOf(cur);
      bounds.expand(C);
      for (int k = 0; k < lines.count; ++k)
        if (!lines.data[k].leftOrOn(C)) {
          --chain.count;
          return kDone;
        }
      const Vector2 B = pointOf(chain.data[chain.count - 2]);
      if (distance2(B, C) > 0 && chain.count > 2) {
        // The fan triangle must turn left: a flat or clockwise one would
        // make the polygon concave at its start. The turn is the same cross
        // product as the side tests below, so that they agree in rounding.
        const Triangle2 tri(A, B, C);
        const double turn = cross(B - A, C - A);
        if (tri.det == 0 || !(turn > kFlat * (B - A).length() * (C - A).length())) {
          --chain.count;
          return kDone;
        }
        candidates.count = 0;
        if (gridLinks.count > 0) {
          Bounds2 triBox;
          triBox.expand(A);
          triBox.expand(B);
          triBox.expand(C);
          grid.subset(triBox, candidates);
        }
        // The bridge goes to the candidate farthest from the diagonal C -> A:
        // no edge can cross the way from B to it.
        const Edge ab{A, B - A}, bc{B, C - B}, ca{C, A - C};
        int best = -1;
        double bestDistance = -1;
        for (int c = 0; c < candidates.count; ++c) {
          const int g = candidates.data[c];
          const int v = gridVertices.data[g];
          if (v < 0 || v >= points.count) continue;
          const Vector2 Q = points.data[v];
          if (!bounds.contains(Q)) continue;
          // Only a point on top of a corner is no candidate (welding made
          // those one point); a wider ring would let the polygon cover a
          // hole that comes close to a corner.
          const double near2 = kTolerance * kTolerance;
          if (distance2(Q, A) < near2 || distance2(Q, B) < near2 || distance2(Q, C) < near2) continue;
          // A point within rounding outside the open diagonal C -> A counts
          // as inside: a diagonal grazing it would leave a needle of no
          // width behind. The other two sides are edges of the loop (or the
          // diagonal the previous triangle already settled) and are exact.
          if (!ab.leftOrOn(Q) || !bc.leftOrOn(Q) || !ca.leftOrNear(Q, slack)) continue;
          bool onChain = false;  // the polygon's own corners lie on its border
          for (int j = 0; j < chain.count && !onChain; ++j) onChain = prec.data[chain.data[j]].vertexID == v;
          if (onChain) continue;
          const double away = cross(ca.along, Q - C);
          if (away > bestDistance && hasLiveLinkAt(v)) {
            bestDistance = away;
            best = g;
          }
        }
        // Which of the links at the chosen point the bridge enters by.
        if (best >= 0) best = linkAtPointFacing(best, B);
        if (best >= 0) {
          if (prec.count + 2 > linkLimit || joins >= joinLimit) {
            --chain.count;  // no more joining: cur's triangle held a point, so cur stays out
            return kDone;
          }
          joinLoops(chain.data[chain.count - 2], best);
          ++joins;
          return kJoined;
        }
      }
      if (prec.data[cur].next == s || chain.count == maxSides) return kDone;
      if (distance2(B, C) > 0) lines.add(Edge{B, C - B});
    }
    return kDone;
  };

  // Links below scanFrom are all deleted (links are never revived), so the
  // scan from link 0 may start there.
  while (scanFrom < prec.count && prec.data[scanFrom].vertexID < 0) ++scanFrom;
  for (int s = scanFrom;; ++s) {
    while (s < prec.count && prec.data[s].vertexID < 0) ++s;
    if (s >= prec.count) return 0;
    if (!isLive(s)) continue;
    int status;
    do status = grow(s);
    while (status == kJoined);
    if (status == kBroken) return -1;
    if (chain.count != 2) return finishPolygon(chain, s, out);
    // Two links make no polygon: a two-link loop goes, and the scan moves on.
    if (prec.data[chain.data[1]].next == s) prec.data[chain.data[0]].vertexID = prec.data[chain.data[1]].vertexID = -1;
  }
}

int PolyShape2::extractLoop(int start, qrArrayClass<int>& out, int max) {
  out.count = 0;
  int cur = start;
  for (int k = 0; k < max; ++k) {
    if (!isLive(cur)) {
      continuation = 0;
      return 1;
    }
    out.add(prec.data[cur].vertexID);
    const int next = prec.data[cur].next;
    prec.data[cur].vertexID = -1;
    cur = next;
  }
  continuation = 1;
  continuationLink = cur;
  return 1;
}

int PolyShape2::extractLoop(qrArrayClass<int>& out, int max) {
  if (continuation) return extractLoop(continuationLink, out, max);
  for (int i = 0; i < prec.count; ++i)
    if (isLive(i)) return extractLoop(i, out, max);
  out.count = 0;
  return 0;
}

int PolyShape2::extractConvexPieces(int maxSides, qrArrayClass<qrArrayClass<int>>& pieces) {
  pieces.count = 0;
  beginPolygonExtraction();
  const long long limit = 3LL * prec.count;
  qrArrayClass<int> out;
  while (prec.count <= limit) {
    if (extractPolygon(out, maxSides) < 1) {
      Diagnostics::debug("extractPolygon exception, extractLoop called.");
      if (extractLoop(out, 256) < 1) break;
    }
    const int m = out.count;
    // An out-and-back corner collapses onto the corner before it.
    for (int k = 0; k < m; ++k)
      if (out.data[k] == out.data[(k + 2) % m]) out.data[(k + 1) % m] = out.data[k];
    qrArrayClass<int> piece;
    for (int k = 0; k < m; ++k)
      if (piece.count == 0 || distance(points.data[out.data[k]], points.data[piece.data[piece.count - 1]]) != 0)
        piece.add(out.data[k]);
    if (piece.count > 1 && distance(points.data[piece.data[piece.count - 1]], points.data[piece.data[0]]) == 0)
      --piece.count;
    if (piece.count < 3) continue;
    // A piece that covers nothing (or runs clockwise: a hole read out by
    // the fallback) is no cap polygon.
    double area2 = 0;
    for (int k = 0; k < piece.count; ++k) {
      const Vector2& a = points.data[piece.data[k]];
      const Vector2& b = points.data[piece.data[(k + 1) % piece.count]];
      area2 += a.x * b.y - b.x * a.y;
    }
    if (!(area2 > 0)) continue;
    pieces.add(piece);
  }
  return 0;
}
