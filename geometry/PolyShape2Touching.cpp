// Loops that touch at points but cross nowhere: a loop pinched at a point
// (split there first), a hole touching its outer loop, an inset glyph whose
// fold repair left a loop touching itself. Such loops are kept or dropped
// whole, as loops that neither touch nor cross are, without classifying
// every edge.
#include <cmath>

#include "geometry/PolyShape2.h"
#include "geometry/ScratchArray.h"

namespace {

// Whether loop B, passing through the corner of loop A at one point, crosses
// A there: B's two edges lie on both sides of A's corner. a1 and a2 lead
// from the point back along A and on along it, b1 and b2 likewise along B.
// unclear: an edge of B runs along an edge of A.
bool crossesAtCorner(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2, bool* unclear) {
  const double corner = PolyShape2::clockwiseTurn(a1, a2);
  const double t1 = PolyShape2::clockwiseTurn(a1, b1), t2 = PolyShape2::clockwiseTurn(a1, b2);
  // (A turn of 4 is no turn: the edge runs along a1.)
  *unclear = t1 == corner || t2 == corner || t1 == 4 || t2 == 4;
  return (t1 < corner) != (t2 < corner);
}

}  // namespace

bool PolyShape2::keepTouchingLoops() {
  struct Ring {
    int start;
    int orientation;  // +1 counter-clockwise, -1 clockwise
    Bounds2 box;
    Vector2 probe;  // a point of the loop away from every other loop: its longest edge's middle
  };
  qrArrayClass<Ring> rings;
  ScratchArray<int> ringOf, previous, firstAt, secondAt;
  ringOf.expandTo(prec.count);
  previous.expandTo(prec.count);
  for (int i = 0; i < prec.count; ++i) ringOf.data[i] = -1;
  // The links leaving every point: two loops at most may meet there.
  firstAt.expandTo(points.count);
  secondAt.expandTo(points.count);
  for (int v = 0; v < points.count; ++v) firstAt.data[v] = secondAt.data[v] = -1;
  // Whether the two loops at a point only touch there, not cross (their
  // ways in and out are known).
  auto touchesOnly = [&](int v) {
    const int a = firstAt.data[v], b = secondAt.data[v];
    const Vector2& at = points.data[v];
    bool unclear = false;
    return !crossesAtCorner(pointOf(previous.data[a]) - at, pointOf(liveNext(a)) - at, pointOf(previous.data[b]) - at,
                            pointOf(liveNext(b)) - at, &unclear) &&
           !unclear;
  };
  ScratchArray<int> pending;  // points met first by the link that starts its loop
  for (int s = 0; s < prec.count; ++s) {
    if (!isLive(s) || ringOf.data[s] >= 0) continue;
    Ring r;
    r.start = s;
    double twice = 0, longest = -1;
    int cur = s;
    do {
      const int nxt = liveNext(cur);
      if (nxt < 0 || ringOf.data[cur] >= 0) return false;  // not a closed loop
      ringOf.data[cur] = rings.count;
      previous.data[nxt] = cur;
      const int v = prec.data[cur].vertexID;
      if (firstAt.data[v] < 0) {
        firstAt.data[v] = cur;
      } else if (secondAt.data[v] < 0 && ringOf.data[firstAt.data[v]] != rings.count) {
        secondAt.data[v] = cur;
        // Checked at once (most loops that cross stop the walks here),
        // unless this link starts its loop and its way in is not known yet.
        if (cur == s)
          pending.add(v);
        else if (!touchesOnly(v))
          return false;
      } else {
        return false;  // a third loop, or this one again
      }
      const Vector2 &p = pointOf(cur), &q = pointOf(nxt);
      r.box.expand(p);
      twice += cross(p, q);
      const double length2 = distance2(p, q);
      if (length2 > longest) {
        longest = length2;
        r.probe = (p + q) * 0.5;
      }
      cur = nxt;
    } while (cur != s);
    if (!(twice != 0) || !std::isfinite(twice)) return false;
    r.orientation = twice > 0 ? 1 : -1;
    rings.add(r);
  }
  for (int k = 0; k < pending.count; ++k)
    if (!touchesOnly(pending.data[k])) return false;
  // The winding just outside a loop, which touching loops do not change
  // along it: the other loops' winding about a point of it.
  ScratchArray<bool> keep;
  keep.expandTo(rings.count);
  for (int r = 0; r < rings.count; ++r) {
    const Vector2 q = rings.data[r].probe;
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
