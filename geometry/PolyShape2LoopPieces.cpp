// Loops of an arrangement where no more than two loops meet at any point:
// a loop pinched at a point (split there first), a hole touching its outer
// loop, an inset glyph whose fold repair left a loop touching itself or
// running along itself, two strokes crossing. Between two crossings a loop
// keeps one winding on either side, so each such piece is kept or dropped
// whole, by the winding just outside it, and where two loops cross the kept
// pieces meet one in, one out: no edge needs classifying on its own. An
// edge two loops share is a piece of its own, with the other loop's edge
// counted in the winding on its left.
#include <cmath>

#include "geometry/LoopRings.h"
#include "geometry/PolyShape2.h"
#include "geometry/ScratchArray.h"

namespace {

// Which side of a direction is looked at: just clockwise of it (the right
// of an edge leaving the point) or just counter-clockwise (the right of an
// edge arriving there).
enum class Beside { kClockwise, kCounterClockwise };

// One loop's way through a meeting point, as another loop's edges see it.
struct Way {
  Vector2 back;       // from the point back along the loop
  double corner;      // clockwise turn from back to the way on
  int before, after;  // the points back and on along the loop
  int orientation;

  // Whether the direction d (from the point towards point `toward`), turned
  // a hair to the given side, leads into this loop's inside. A direction
  // along one of its edges lies on the side it is turned to; one that only
  // rounding puts along an edge is unclear.
  bool inside(const Vector2& d, int toward, Beside side, bool* unclear) const {
    bool beforeCorner;  // the turn from back comes before the corner's
    if (toward == before) {
      beforeCorner = side == Beside::kClockwise || corner == 4;
    } else if (toward == after) {
      beforeCorner = side == Beside::kCounterClockwise;
    } else {
      const double turn = PolyShape2::clockwiseTurn(back, d);
      // (A turn of 4 is no turn: d runs along back.)
      if (turn == corner || turn == 4) *unclear = true;
      beforeCorner = turn < corner;
    }
    return orientation > 0 ? beforeCorner : !beforeCorner;
  }
};

}  // namespace

bool PolyShape2::keepLoopPiecesOnce() {
  qrArrayClass<LoopRing> rings;
  rings.step = 16;  // (the step doubles as the list grows)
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
        const int v = prec.data[cur].vertexID;
        // (No later loop has come here yet.)
        if (firstAt.data[v] == cur)
          firstAt.data[v] = -1;
        else if (secondAt.data[v] == cur)
          secondAt.data[v] = -1;
        ringOf.data[cur] = -2;
        cur = prec.data[cur].next;
      } while (cur != s);
      deleteOnward(s);
      continue;
    }
    rings.add(r);
  }
  ScratchArray<int> meetings;  // points where two loops meet
  for (int v = 0; v < points.count; ++v)
    if (secondAt.data[v] >= 0) meetings.add(v);
  // Where two loops meet, each one's winding just to its right (of the
  // other loop, that is: its own is known) changes from its edge in to its
  // edge out by the other loop's winding there. Their pieces start where
  // they cross, and at both ends of an edge they share (run along
  // together), where the winding on its left differs from that on its
  // right by more than its own edge: `shared` counts the other loop's
  // edges along a link's edge, less those the other way.
  // (The last three are set at the links of meeting points alone, and read
  // where pieces start.)
  ScratchArray<bool> startsPiece, sharedAlong;  // sharedAlong: the second of two edges along each other
  ScratchArray<int> change, shared;
  startsPiece.expandTo(prec.count);
  sharedAlong.expandTo(prec.count);
  change.expandTo(prec.count);
  shared.expandTo(prec.count);
  for (int i = 0; i < prec.count; ++i) startsPiece.data[i] = false;
  int crossings = 0;
  for (int k = 0; k < meetings.count; ++k) {
    const int v = meetings.data[k];
    const int links[2] = {firstAt.data[v], secondAt.data[v]};
    const Vector2& at = points.data[v];
    Way ways[2];
    Vector2 on[2];
    for (int j = 0; j < 2; ++j) {
      Way& w = ways[j];
      w.before = prec.data[previous.data[links[j]]].vertexID;
      w.after = prec.data[liveNext(links[j])].vertexID;
      w.back = points.data[w.before] - at;
      on[j] = points.data[w.after] - at;
    }
    const bool alongIn = ways[0].before == ways[1].before, alongOut = ways[0].after == ways[1].after;
    const bool againstOut0 = ways[0].after == ways[1].before, againstOut1 = ways[1].after == ways[0].before;
    const bool along = alongIn || alongOut || againstOut0 || againstOut1;
    shared.data[links[0]] = (alongOut ? 1 : 0) - (againstOut0 ? 1 : 0);
    shared.data[links[1]] = (alongOut ? 1 : 0) - (againstOut1 ? 1 : 0);
    sharedAlong.data[links[0]] = alongOut && links[0] > links[1];
    sharedAlong.data[links[1]] = alongOut && links[1] > links[0];
    bool unclear = false;
    auto changeOf = [&](int i) {
      Way& other = ways[1 - i];
      other.corner = clockwiseTurn(other.back, on[1 - i]);
      other.orientation = rings.data[ringOf.data[links[1 - i]]].orientation;
      return other.orientation *
             (static_cast<int>(other.inside(on[i], ways[i].after, Beside::kClockwise, &unclear)) -
              static_cast<int>(other.inside(ways[i].back, ways[i].before, Beside::kCounterClockwise, &unclear)));
    };
    // Loops that only touch change neither's winding: the second loop's
    // change tells (crossing loops change both, unless rounding made their
    // corners disagree).
    change.data[links[1]] = changeOf(1);
    change.data[links[0]] = along || change.data[links[1]] != 0 ? changeOf(0) : 0;
    if (unclear) return false;
    if (!along && (change.data[links[0]] != 0) != (change.data[links[1]] != 0)) return false;
    if (along || change.data[links[0]] != 0) {
      startsPiece.data[links[0]] = startsPiece.data[links[1]] = true;
      meetings.data[crossings++] = v;
    }
  }
  meetings.count = crossings;
  // The pieces: each loop from each of its crossings to the next, or whole.
  // Each loop's probe, a point of its first piece away from every other
  // loop, is the middle of that piece's longest edge (the first piece runs
  // along no other loop).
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
    int from = -1;
    bool crosses = false;
    for (int cur = rings.data[r].start, n = 0; n < rings.data[r].size && from < 0; ++n, cur = liveNext(cur))
      if (startsPiece.data[cur]) {
        crosses = true;
        if (shared.data[cur] == 0 && !sharedAlong.data[cur]) from = cur;
      }
    if (from < 0) {
      if (crosses) return false;  // every piece runs along another loop
      from = rings.data[r].start;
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
  // A piece is kept where the region on its right is empty and the one on
  // its left filled: it then runs the right way already (counter-clockwise
  // round a filled inside, clockwise round an empty one). Of two loops'
  // edges along each other the same way, one is kept at most.
  ScratchArray<bool> keep;
  keep.expandTo(pieces.count);
  for (int r = 0, k = 0; r < rings.count; ++r) {
    const int first = k, start = firstOutside.data[r];
    const int own = rings.data[r].orientation > 0 ? 0 : -1;  // the loop's winding on its right
    int outside = start;                                     // the other loops' winding just right of the piece
    for (; k < pieces.count && pieces.data[k].ring == r; ++k) {
      const int link = pieces.data[k].first;
      const bool starts = startsPiece.data[link];
      if (k > first) outside += change.data[link];
      const int right = outside + own, left = right + 1 + (starts ? shared.data[link] : 0);
      keep.data[k] = left > 0 && right <= 0 && !(starts && sharedAlong.data[link]);
    }
    // Round the loop the changes add up to nothing, unless rounding made
    // the corners disagree.
    if (startsPiece.data[pieces.data[first].first] && outside + change.data[pieces.data[first].first] != start)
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
    deleteOnward(s);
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
