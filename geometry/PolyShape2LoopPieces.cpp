// Loops of an arrangement where no more than two loops meet at any point:
// a loop pinched at a point (split there first), a hole touching its outer
// loop, an inset glyph whose fold repair left a loop touching itself, two
// strokes crossing. Between two crossings a loop keeps one winding on
// either side, so each such piece is kept or dropped whole, by the winding
// just outside it, and where two loops cross the kept pieces meet one in,
// one out: no edge needs classifying on its own.
#include <cmath>

#include "geometry/LoopRings.h"
#include "geometry/PolyShape2.h"
#include "geometry/ScratchArray.h"

namespace {

// Where loop B passes through the corner of loop A at one point: whether it
// crosses A there (its two edges lie on both sides of A's corner). a1 and
// a2 lead from the point back along A and on along it, b1 and b2 likewise
// along B. unclear: an edge of B runs along an edge of A.
bool crossesAtCorner(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2, bool* unclear) {
  const double corner = PolyShape2::clockwiseTurn(a1, a2);
  const double t1 = PolyShape2::clockwiseTurn(a1, b1), t2 = PolyShape2::clockwiseTurn(a1, b2);
  // (A turn of 4 is no turn: the edge runs along a1.)
  *unclear = t1 == corner || t2 == corner || t1 == 4 || t2 == 4;
  return (t1 < corner) != (t2 < corner);
}

}  // namespace

bool PolyShape2::keepLoopPiecesOnce() {
  qrArrayClass<LoopRing> rings;
  rings.step = prec.count > 0 ? prec.count : 1;  // grown once: no copies
  ScratchArray<int> ringOf, previous, firstAt, secondAt;
  ringOf.expandTo(prec.count);
  previous.expandTo(prec.count);
  for (int i = 0; i < prec.count; ++i) ringOf.data[i] = -1;
  // The links leaving every point: two loops at most may meet there.
  firstAt.expandTo(points.count);
  secondAt.expandTo(points.count);
  for (int v = 0; v < points.count; ++v) firstAt.data[v] = secondAt.data[v] = -1;
  for (int s = 0; s < prec.count; ++s) {
    if (!isLive(s) || ringOf.data[s] >= 0) continue;
    LoopRing r;
    const RingWalk walk = walkRing(*this, s, rings.count, ringOf, r, [&](int cur, int nxt) {
      previous.data[nxt] = cur;
      const int v = prec.data[cur].vertexID;
      if (firstAt.data[v] < 0)
        firstAt.data[v] = cur;
      else if (secondAt.data[v] < 0 && ringOf.data[firstAt.data[v]] != rings.count)
        secondAt.data[v] = cur;
      else
        return false;  // a third loop, or this one again
      return true;
    });
    if (walk == RingWalk::kOpen) return false;
    if (walk == RingWalk::kFlat) {
      // A loop of no area (an edge out and back, left where a pinch was
      // split) adds nothing to any winding: it goes, and leaves its points.
      int cur = s;
      do {
        const int v = prec.data[cur].vertexID, nxt = prec.data[cur].next;
        // (No later loop has come here yet.)
        if (firstAt.data[v] == cur)
          firstAt.data[v] = -1;
        else if (secondAt.data[v] == cur)
          secondAt.data[v] = -1;
        ringOf.data[cur] = -2;
        prec.data[cur].vertexID = prec.data[cur].next = -1;
        cur = nxt;
      } while (cur != s);
      continue;
    }
    rings.add(r);
  }
  ScratchArray<int> meetings;  // points where two loops meet
  for (int v = 0; v < points.count; ++v)
    if (secondAt.data[v] >= 0) meetings.add(v);
  // Which meetings are crossings; a loop's pieces start at its crossings.
  ScratchArray<bool> startsPiece;
  startsPiece.expandTo(prec.count);
  for (int i = 0; i < prec.count; ++i) startsPiece.data[i] = false;
  int crossings = 0;
  for (int k = 0; k < meetings.count; ++k) {
    const int v = meetings.data[k], a = firstAt.data[v], b = secondAt.data[v];
    const Vector2& at = points.data[v];
    bool unclear = false;
    const bool crossing = crossesAtCorner(pointOf(previous.data[a]) - at, pointOf(liveNext(a)) - at,
                                          pointOf(previous.data[b]) - at, pointOf(liveNext(b)) - at, &unclear);
    if (unclear) return false;
    if (crossing) {
      startsPiece.data[a] = startsPiece.data[b] = true;
      meetings.data[crossings++] = v;
    }
  }
  meetings.count = crossings;
  // The pieces: each loop from each of its crossings to the next, or whole.
  // Each loop's probe, a point of its first piece away from every other
  // loop, is the middle of that piece's longest edge.
  struct Piece {
    int first, last;  // links
    int ring;
  };
  qrArrayClass<Piece> pieces;
  pieces.step = prec.count > 0 ? prec.count : 1;
  ScratchArray<int> pieceOf;
  pieceOf.expandTo(prec.count);
  qrArrayClass<Vector2> probes;
  probes.expandTo(rings.count);
  for (int r = 0; r < rings.count; ++r) {
    // From a crossing of the loop when it has one.
    int from = rings.data[r].start;
    for (int cur = from, n = 0; n < rings.data[r].size; ++n, cur = liveNext(cur))
      if (startsPiece.data[cur]) {
        from = cur;
        break;
      }
    const int firstPiece = pieces.count;
    double longest = -1;
    int cur = from;
    do {
      Piece p{cur, cur, r};
      do {
        pieceOf.data[cur] = pieces.count;
        if (pieces.count == firstPiece) {
          const Vector2 &a = pointOf(cur), &b = pointOf(liveNext(cur));
          const double length2 = distance2(a, b);
          if (length2 > longest) {
            longest = length2;
            probes.data[r] = (a + b) * 0.5;
          }
        }
        p.last = cur;
        cur = liveNext(cur);
      } while (cur != from && !startsPiece.data[cur]);
      pieces.add(p);
    } while (cur != from);
  }
  // The winding just outside a loop's first piece: the other loops' winding
  // about its probe. (Touching loops do not change it along a piece.) A
  // loop amid many large loops costs more this way than classifying every
  // edge.
  long budget = 16L * prec.count + 4096;
  ScratchArray<int> firstOutside;
  if (!loopWindings(*this, rings, probes, &budget, firstOutside)) return false;
  // Along its loop the winding changes only where another loop crosses it:
  // by that loop's winding beside the loop's way on less that beside its way
  // in (the crossing loop's edges bound its inside there).
  auto changeAt = [&](int link) {
    const int v = prec.data[link].vertexID;
    const int other = firstAt.data[v] == link ? secondAt.data[v] : firstAt.data[v];
    const Vector2& at = points.data[v];
    const Vector2 back = pointOf(previous.data[other]) - at;
    const double corner = clockwiseTurn(back, pointOf(liveNext(other)) - at);
    const int orientation = rings.data[ringOf.data[other]].orientation;
    auto inside = [&](const Vector2& d) {
      const double turn = clockwiseTurn(back, d);
      return orientation > 0 ? turn < corner : turn > corner;
    };
    return orientation * (static_cast<int>(inside(pointOf(liveNext(link)) - at)) -
                          static_cast<int>(inside(pointOf(previous.data[link]) - at)));
  };
  ScratchArray<bool> keep;
  keep.expandTo(pieces.count);
  for (int r = 0, k = 0; r < rings.count; ++r) {
    const int first = k, start = firstOutside.data[r];
    int outside = start;
    for (; k < pieces.count && pieces.data[k].ring == r; ++k) {
      if (k > first) outside += changeAt(pieces.data[k].first);
      // Kept pieces already run the right way: counter-clockwise round a
      // filled inside, clockwise round an empty one.
      keep.data[k] = (outside > 0) != (outside + rings.data[r].orientation > 0);
    }
    // Round the loop the changes add up to nothing, unless rounding made
    // the corners disagree.
    if (startsPiece.data[pieces.data[first].first] && outside + changeAt(pieces.data[first].first) != start)
      return false;
  }
  // Where two loops cross, the region beside the crossing changes winding by
  // one across each piece: the kept pieces there are one arriving and one
  // leaving, or none, and the arriving one leads on into the leaving one.
  ScratchArray<int> relink;  // pairs: a kept piece's last link, the link it leads on to
  for (int k = 0; k < meetings.count; ++k) {
    const int v = meetings.data[k], a = firstAt.data[v], b = secondAt.data[v];
    const int inA = pieceOf.data[previous.data[a]], inB = pieceOf.data[previous.data[b]];
    const int outA = pieceOf.data[a], outB = pieceOf.data[b];
    const int arriving = keep.data[inA] + keep.data[inB], leaving = keep.data[outA] + keep.data[outB];
    if (arriving != leaving || arriving > 1) return false;  // rounding made the windings disagree
    if (arriving == 0) continue;
    relink.add(pieces.data[keep.data[inA] ? inA : inB].last);
    relink.add(keep.data[outA] ? a : b);
  }
  for (int i = 0; i < prec.count; ++i)
    if (ringOf.data[i] >= 0 && !keep.data[pieceOf.data[i]]) prec.data[i].vertexID = prec.data[i].next = -1;
  for (int k = 0; k < relink.count; k += 2) prec.data[relink.data[k]].next = relink.data[k + 1];
  return true;
}

int PolyShape2::dropFlatLoops() {
  ScratchArray<bool> seen;
  seen.expandTo(prec.count);
  for (int i = 0; i < prec.count; ++i) seen.data[i] = false;
  int dropped = 0;
  for (int s = 0; s < prec.count; ++s) {
    if (!isLive(s) || seen.data[s]) continue;
    double twice = 0;
    int cur = s, steps = 0;
    do {
      const int nxt = liveNext(cur);
      if (nxt < 0 || seen.data[cur] || ++steps > prec.count) return dropped;  // not a closed loop
      seen.data[cur] = true;
      twice += cross(pointOf(cur), pointOf(nxt));
      cur = nxt;
    } while (cur != s);
    if (twice != 0) continue;
    do {
      const int nxt = liveNext(cur);
      prec.data[cur].vertexID = prec.data[cur].next = -1;
      cur = nxt;
    } while (cur >= 0 && cur != s);
    ++dropped;
  }
  return dropped;
}

bool PolyShape2::keepLoopPieces() {
  if (keepLoopPiecesOnce()) return true;
  // A loop of no area met at a point before it was found to have none may
  // have stopped it: without them it may go through (classifying every edge
  // drops them too).
  return dropFlatLoops() > 0 && keepLoopPiecesOnce();
}
