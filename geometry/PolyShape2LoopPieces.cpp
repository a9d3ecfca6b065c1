// Loops of an arrangement that pass no point twice: a loop pinched at a
// point (split there first), a hole touching its outer loop, an inset glyph
// whose fold repair left a loop touching itself or running along itself,
// strokes crossing, several of them through one point. Between two
// crossings a loop keeps one winding on either side, so each such piece is
// kept or dropped whole, by the winding just outside it, and where loops
// cross the kept pieces meet in pairs, one in, one out: no edge needs
// classifying on its own. An edge loops share is a piece of its own, with
// the other loops' edges counted in the winding on its left.
#include <algorithm>
#include <cmath>

#include "geometry/LoopRings.h"
#include "geometry/PolyShape2.h"
#include "geometry/ScratchArray.h"

namespace {

// Which side of a direction is looked at: just clockwise of it (the right
// of an edge leaving the point) or just counter-clockwise (the right of an
// edge arriving there).
enum class Beside { kClockwise, kCounterClockwise };

// What a piece's first link knows of the point it starts at.
struct PieceStart {
  int change;      // of the other loops' winding on its right, from the edge in to the edge out
  int shared;      // other loops' edges along its edge, less those the other way
  int beside;      // the others' winding there just right of its edge out
  bool runsAlong;  // another loop's edge runs along its edge, either way
  bool yields;     // another loop's edge along it the same way is kept instead
};

// One loop's way through a meeting point, as other loops' edges see it.
struct Way {
  Vector2 back;       // from the point back along the loop
  Vector2 on;         // from the point on along the loop
  double corner;      // clockwise turn from back to on
  int before, after;  // the points back and on along the loop
  int orientation;
  int link;           // the loop's link at the point
  PieceStart* start;  // its link's, summed over the other ways there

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
      beforeCorner = turn < corner;
      // (A turn of 4 is no turn: d runs along back.) Turns are numbers in
      // (0, 4], never NaN: equal to the corner is at most it and not
      // before it, and 4 is at least 4, without the tests for NaN that ==
      // takes.
      *unclear |= ((turn <= corner) & !beforeCorner) | (turn >= 4);
    }
    return orientation > 0 ? beforeCorner : !beforeCorner;
  }

  // This loop's winding just right of the other way's edge out, and of its
  // edge in. (A product rather than a choice: whether the side is inside is
  // as good as random, and a choice may become a branch.)
  int rightOfOut(const Way& other, bool* unclear) const {
    return orientation * inside(other.on, other.after, Beside::kClockwise, unclear);
  }
  int rightOfIn(const Way& other, bool* unclear) const {
    return orientation * inside(other.back, other.before, Beside::kCounterClockwise, unclear);
  }
};

}  // namespace

bool PolyShape2::keepLoopPiecesOnce() {
  qrArrayClass<LoopRing> rings;
  rings.step = 16;  // (the step doubles as the list grows)
  ScratchArray<int> ringOf, previous, firstAt, nextAt;
  ringOf.expandTo(prec.count);
  previous.expandTo(prec.count);
  std::fill_n(ringOf.data, prec.count, -1);
  // The links at every point, latest loop first: no loop may pass a point
  // twice (its own winding would not be 0 on one side and 1 on the other).
  firstAt.expandTo(points.count);
  nextAt.expandTo(prec.count);
  std::fill_n(firstAt.data, points.count, -1);
  // Whether a piece starts at a link (no till the meeting points are looked
  // at; cleared as the walk passes each link, as only loops' links are
  // read), and what the links at meeting points know.
  ScratchArray<bool> startsPiece;
  ScratchArray<PieceStart> starts;
  starts.expandTo(prec.count);
  startsPiece.expandTo(prec.count);
  for (int s = 0; s < prec.count; ++s) {
    if (!isLive(s) || ringOf.data[s] >= 0) continue;
    LoopRing r;
    const RingWalk walk = walkRing(*this, s, rings.count, ringOf, r, [&](int cur, int nxt) {
      previous.data[nxt] = cur;
      const int v = prec.data[cur].vertexID, latest = firstAt.data[v];
      // This loop again? One test of both conditions, which the processor
      // predicts (nearly always no), rather than a first test of whether
      // the point was met at all, which it cannot. (With none met, slot 0
      // is read and the answer is no anyway.)
      const bool again = (latest >= 0) & (ringOf.data[std::max(latest, 0)] == rings.count);
      if (again) return false;
      nextAt.data[cur] = latest;
      firstAt.data[v] = cur;
      startsPiece.data[cur] = false;
      return true;
    });
    if (walk == RingWalk::kOpen) return false;
    if (walk == RingWalk::kFlat) {
      // A loop of no area (an edge out and back, left where a pinch was
      // split) adds nothing to any winding: it goes, and leaves its points.
      int cur = s;
      do {
        const int v = prec.data[cur].vertexID;
        firstAt.data[v] = nextAt.data[cur];  // (no later loop has come here yet)
        ringOf.data[cur] = -2;
        cur = prec.data[cur].next;
      } while (cur != s);
      deleteOnward(s);
      continue;
    }
    rings.add(r);
  }
  // (The walks found every loop's links live: from here on a link's next
  // is the live one, with no need to ask.)
  // Where loops meet, each one's winding just to its right (of the other
  // loops, that is: its own is known) changes from its edge in to its edge
  // out by the others' windings there. Their pieces start where any two of
  // them cross, and at both ends of an edge they share (run along
  // together), where the winding on its left differs from that on its
  // right by more than its own edge. Where loops only touch, each goes on
  // through the point.
  // (Both lists are filled in place: a point is put in each once at most.)
  ScratchArray<int> junctions;  // points where kept pieces are paired anew
  ScratchArray<int> linking;    // meeting points whose ways' windings beside are known
  junctions.expandTo(points.count);
  linking.expandTo(points.count);
  int junctionCount = 0, linkingCount = 0;
  ScratchArray<bool> crosses;  // per loop: whether pieces start on it
  crosses.expandTo(rings.count);
  for (int r = 0; r < rings.count; ++r) crosses.data[r] = false;
  qrArrayClass<Way> ways;  // at one point, in loop order
  for (int v = 0; v < points.count; ++v) {
    const int latest = firstAt.data[v];
    if (latest < 0 || nextAt.data[latest] < 0) continue;
    int count = 0;
    for (int link = latest; link >= 0; link = nextAt.data[link]) ++count;
    ways.expandTo(count);
    const Vector2& at = points.data[v];
    for (int link = latest, j = count - 1; link >= 0; link = nextAt.data[link], --j) {
      Way& w = ways.data[j];
      w.link = link;
      w.before = prec.data[previous.data[link]].vertexID;
      w.after = prec.data[prec.data[link].next].vertexID;
      w.back = points.data[w.before] - at;
      w.on = points.data[w.after] - at;
      w.corner = clockwiseTurn(w.back, w.on);
      w.orientation = rings.data[ringOf.data[link]].orientation;
      w.start = &starts.data[link];
      *w.start = PieceStart{};
    }
    // (unsure: rounding leaves unclear a winding beside that only the
    // linking of loops' windings below asks for; the point then links none.)
    bool unclear = false, unsure = false, crossing = false;
    for (int j = 0; j < ways.count; ++j)
      for (int k = j + 1; k < ways.count; ++k) {
        Way &a = ways.data[j], &b = ways.data[k];
        PieceStart &sa = *a.start, &sb = *b.start;
        const bool alongOut = a.after == b.after, againstA = a.after == b.before, againstB = b.after == a.before;
        // (Tests joined bitwise here and below: each || could be a branch
        // on data as good as random.)
        const bool along = alongOut | againstA | againstB | (a.before == b.before);
        sa.shared += (alongOut ? 1 : 0) - (againstA ? 1 : 0);
        sb.shared += (alongOut ? 1 : 0) - (againstB ? 1 : 0);
        sa.runsAlong = sa.runsAlong || alongOut || againstA;
        sb.runsAlong = sb.runsAlong || alongOut || againstB;
        // Of edges along each other the same way, the first link's is kept.
        if (alongOut) (a.link > b.link ? sa : sb).yields = true;
        // Loops that only touch change neither's winding: of two loops
        // alone at a point the later one's change tells (crossing loops
        // change both, unless rounding made their corners disagree). Where
        // more meet, each is asked about every other.
        const int outB = a.rightOfOut(b, &unclear), changeB = outB - a.rightOfIn(b, &unclear);
        const bool both = along || changeB != 0 || ways.count > 2;
        const int outA = b.rightOfOut(a, both ? &unclear : &unsure),
                  changeA = both ? outA - b.rightOfIn(a, &unclear) : 0;
        if (!along & ((changeA != 0) != (changeB != 0))) return false;
        sa.change += changeA;
        sb.change += changeB;
        sa.beside += outA;
        sb.beside += outB;
        crossing = crossing | along | (changeA != 0);
      }
    if (unclear) return false;
    if (!unsure) linking.data[linkingCount++] = v;
    // Where three or more loops meet, their kept pieces are paired anew
    // even where the loops only touch: going on straight through, two
    // outlines that touch there could be linked into one touching itself.
    // (Marked without a branch on whether the point is one: whether loops
    // cross or only touch is as good as random.)
    const bool junction = crossing | (ways.count >= 3);
    for (int j = 0; j < ways.count; ++j) {
      startsPiece.data[ways.data[j].link] = junction;
      crosses.data[ringOf.data[ways.data[j].link]] |= junction;
    }
    junctions.data[junctionCount] = v;
    junctionCount += junction;
  }
  junctions.count = junctionCount;
  linking.count = linkingCount;
  // The pieces: each loop from each of its crossings to the next, or whole.
  // Each loop's probe, a point of its first piece away from every other
  // loop, is the middle of that piece's longest edge (the first piece runs
  // along no other loop). Each piece's winding just outside (of the other
  // loops, on its right) less its loop's first piece's is the sum of the
  // changes at the points between; round the loop they add up to nothing,
  // unless rounding made the corners disagree.
  struct Piece {
    int last;  // link
    int ring;
    int shift;  // its winding just outside less its loop's first piece's
    // As its first link's start has them (none for a whole loop):
    int shared;
    bool yields;
  };
  qrArrayClass<Piece> pieces;
  pieces.expandTo(prec.count);  // (a piece has a link at least)
  int pieceCount = 0;
  ScratchArray<int> pieceOf;
  pieceOf.expandTo(prec.count);
  qrArrayClass<Vector2> probes;
  probes.expandTo(rings.count);
  for (int r = 0; r < rings.count; ++r) {
    // From a crossing of the loop when it has one.
    int from = crosses.data[r] ? -1 : rings.data[r].start;
    for (int cur = rings.data[r].start, n = 0; n < rings.data[r].size && from < 0; ++n, cur = prec.data[cur].next)
      if (startsPiece.data[cur] && !starts.data[cur].runsAlong) from = cur;
    if (from < 0) return false;  // every piece runs along another loop
    // The first piece, to the next crossing or round the whole loop.
    const int size = rings.data[r].size, firstPiece = pieceCount;
    int cur = from, n = 0, probeEdge = from;
    double longest = -1;
    do {
      pieceOf.data[cur] = firstPiece;
      const double length2 = distance2(pointOf(cur), pointOf(prec.data[cur].next));
      // (A choice, not a branch: whether an edge is the longest so far is
      // as good as random.)
      const bool longer = length2 > longest;
      longest = longer ? length2 : longest;
      probeEdge = longer ? cur : probeEdge;
      cur = prec.data[cur].next;
    } while (++n < size && !startsPiece.data[cur]);
    probes.data[r] = (pointOf(probeEdge) + pointOf(prec.data[probeEdge].next)) * 0.5;
    const PieceStart fromStart = crosses.data[r] ? starts.data[from] : PieceStart{};
    pieces.data[firstPiece] = Piece{previous.data[cur], r, 0, fromStart.shared, fromStart.yields};
    // The rest are short, and where the next one starts is as good as
    // random: rather than a branch at every link on whether a piece ends
    // there, the links count the pieces, each noting itself as its piece's
    // last (the last one's note stands).
    int piece = firstPiece;
    for (; n < size; ++n, cur = prec.data[cur].next) {
      piece += startsPiece.data[cur];
      pieceOf.data[cur] = piece;
      pieces.data[piece].last = cur;
    }
    // Each starts just after the one before it ends.
    int shift = 0;
    for (int k = firstPiece + 1; k <= piece; ++k) {
      const PieceStart& start = starts.data[prec.data[pieces.data[k - 1].last].next];
      shift += start.change;
      Piece& p = pieces.data[k];
      p.ring = r;
      p.shift = shift;
      p.shared = start.shared;
      p.yields = start.yields;
    }
    pieceCount = piece + 1;
    if (crosses.data[r] && shift + fromStart.change != 0) return false;
  }
  pieces.count = pieceCount;
  // Where loops meet the winding just right of each one's edge out is one
  // number (of the loops not there) and what the loops there give: the
  // first pieces' windings of the loops there lie known steps apart. Loops
  // linked through meeting points are gathered into sets, each loop's
  // winding held as a step from its parent's, so that each set needs one
  // probe; a step that disagrees with the set's shows rounding at a corner.
  struct Parent {
    int ring, step;  // the parent loop, and this loop's winding less the parent's
  };
  ScratchArray<Parent> parent;
  parent.expandTo(rings.count);
  for (int r = 0; r < rings.count; ++r) parent.data[r] = Parent{r, 0};
  auto rootOf = [&](int r) {  // leaves r's step from its set's root
    // Sets are shallow: two steps up nearly always reach the root, and they
    // are taken whether needed or not (a root is its own parent, at step
    // 0), as how many are needed is as good as random.
    const Parent near = parent.data[r], top = parent.data[near.ring];
    if (parent.data[top.ring].ring == top.ring) {
      parent.data[r] = Parent{top.ring, near.step + top.step};
      return top.ring;
    }
    int root = r, sum = 0;
    for (; parent.data[root].ring != root; root = parent.data[root].ring) sum += parent.data[root].step;
    while (parent.data[r].ring != root) {
      const Parent up = parent.data[r];
      parent.data[r] = Parent{root, sum};
      sum -= up.step;
      r = up.ring;
    }
    return root;
  };
  for (int k = 0; k < linking.count; ++k) {
    // Each loop's set's root's winding there, less the number: the same
    // from every loop there.
    auto keyOf = [&](int link) {  // (after rootOf(ringOf.data[link]))
      return starts.data[link].beside - pieces.data[pieceOf.data[link]].shift - parent.data[ringOf.data[link]].step;
    };
    const int firstLink = firstAt.data[linking.data[k]];
    const int root = rootOf(ringOf.data[firstLink]), rootKey = keyOf(firstLink);
    for (int link = nextAt.data[firstLink]; link >= 0; link = nextAt.data[link]) {
      const int set = rootOf(ringOf.data[link]), key = keyOf(link);
      parent.data[set] = Parent{root, key - rootKey};
      // A set joined to itself keeps its root's step 0 where the windings
      // agree. (Asked this way, with no branch on whether the sets differ,
      // which is as good as random.)
      if (parent.data[root].step != 0) return false;
    }
  }
  // The winding just outside each set's root loop's first piece: the other
  // loops' winding about its probe. (Touching loops do not change it along
  // a piece.) A loop amid many large loops costs more this way than
  // classifying every edge.
  ScratchArray<bool> isRoot;
  isRoot.expandTo(rings.count);
  for (int r = 0; r < rings.count; ++r) isRoot.data[r] = parent.data[r].ring == r;
  long budget = 16L * prec.count + 4096;
  ScratchArray<int> rootOutside;
  if (!loopWindings(*this, rings, probes, &isRoot, &budget, rootOutside)) return false;
  // A piece is kept where the region on its right is empty and the one on
  // its left filled: it then runs the right way already (counter-clockwise
  // round a filled inside, clockwise round an empty one). Of loops' edges
  // along each other the same way, one is kept at most.
  // (Worked out by arithmetic on each piece, without branches: which
  // pieces go is as good as random.)
  ScratchArray<int> firstRight;  // per loop: the winding just right of its first piece
  firstRight.expandTo(rings.count);
  for (int r = 0; r < rings.count; ++r) {
    const int firstOutside = rootOutside.data[rootOf(r)] + parent.data[r].step;  // (a root's step is 0)
    const int own = rings.data[r].orientation > 0 ? 0 : -1;                      // the loop's winding on its right
    firstRight.data[r] = firstOutside + own;
  }
  ScratchArray<bool> keep;
  keep.expandTo(pieces.count);
  for (int k = 0; k < pieces.count; ++k) {
    const Piece& p = pieces.data[k];
    const int right = firstRight.data[p.ring] + p.shift, left = right + 1 + p.shared;
    keep.data[k] = (left > 0) & (right <= 0) & !p.yields;
  }
  // Where loops cross (or three or more meet), the kept pieces arriving
  // and those leaving are as many. Each arriving one leads on into the
  // leaving one met first turning clockwise from its way back, which keeps
  // the filled side on the left through the point; two arriving ones that
  // would take the same one show that rounding made the windings disagree.
  // Where two or more pairs meet, one loop of the union may pass the point
  // twice: it is split there, as after classifying every edge.
  ScratchArray<int> relink;  // pairs: a kept piece's last link, the link it leads on to
  ScratchArray<int> arriving, leaving;
  bool pinched = false;
  for (int k = 0; k < junctions.count; ++k) {
    const int v = junctions.data[k];
    arriving.count = leaving.count = 0;
    for (int link = firstAt.data[v]; link >= 0; link = nextAt.data[link]) {
      const int in = pieceOf.data[previous.data[link]];
      if (keep.data[in]) arriving.add(pieces.data[in].last);
      if (keep.data[pieceOf.data[link]]) leaving.add(link);
    }
    if (arriving.count != leaving.count) return false;
    if (arriving.count == 0) continue;
    if (arriving.count == 1) {
      relink.add(arriving.data[0]);
      relink.add(leaving.data[0]);
      continue;
    }
    pinched = true;
    const Vector2& at = points.data[v];
    const int firstTaken = relink.count;
    for (int a = 0; a < arriving.count; ++a) {
      const Vector2 back = pointOf(arriving.data[a]) - at;
      int best = -1;
      double bestTurn = 0;
      for (int b = 0; b < leaving.count; ++b) {
        const double turn = clockwiseTurn(back, pointOf(liveNext(leaving.data[b])) - at);
        if (best >= 0 && turn == bestTurn) return false;
        if (best < 0 || turn < bestTurn) best = b, bestTurn = turn;
      }
      for (int t = firstTaken + 1; t < relink.count; t += 2)
        if (relink.data[t] == leaving.data[best]) return false;
      relink.add(arriving.data[a]);
      relink.add(leaving.data[best]);
    }
  }
  for (int i = 0; i < prec.count; ++i)
    if (ringOf.data[i] >= 0 && !keep.data[pieceOf.data[i]]) prec.data[i].vertexID = prec.data[i].next = -1;
  for (int k = 0; k < relink.count; k += 2) prec.data[relink.data[k]].next = relink.data[k + 1];
  if (pinched) splitPinchedLoops();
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
