// Which edges of the arrangement bound the union, and how they link up
// into its loops.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geometry/LoopRings.h"
#include "geometry/PolyShape2.h"
#include "geometry/ScratchArray.h"
#include "geometry/ShortRunSort.h"
#include "geometry/SweepEvent.h"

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
  qrArrayClass<LoopRing> rings;
  ScratchArray<int> ringOf;
  ringOf.expandTo(prec.count);
  for (int i = 0; i < prec.count; ++i) ringOf.data[i] = -1;
  for (int s = 0; s < prec.count; ++s) {
    if (!isLive(s) || ringOf.data[s] >= 0) continue;
    LoopRing r;
    if (walkRing(*this, s, rings.count, ringOf, r, [](int, int) { return true; }) != RingWalk::kClosed) return false;
    rings.add(r);
  }
  // Winding about a ring's point from every other ring whose box holds it.
  qrArrayClass<Vector2> probes;
  probes.expandTo(rings.count);
  for (int r = 0; r < rings.count; ++r) probes.data[r] = pointOf(rings.data[r].start);
  ScratchArray<int> outside;
  loopWindings(*this, rings, probes, nullptr, nullptr, outside);
  ScratchArray<bool> keep;
  keep.expandTo(rings.count);
  for (int r = 0; r < rings.count; ++r) {
    const int inside = outside.data[r] + rings.data[r].orientation;
    // Kept loops already run the right way: counter-clockwise round a
    // filled inside, clockwise round an empty one.
    keep.data[r] = (outside.data[r] > 0) != (inside > 0);
  }
  for (int i = 0; i < prec.count; ++i)
    if (ringOf.data[i] >= 0 && !keep.data[ringOf.data[i]]) prec.data[i].vertexID = prec.data[i].next = -1;
  return true;
}

namespace {

constexpr double kShear = 1.0 / 1024;

// A group of coincident edges of the arrangement.
struct EdgeGroup {
  int from, to;  // point indices, from < to
  int link;      // a link of the group
  int net;       // links running from -> to minus those running back
};

// Chains of groups that bound the same two regions, and their windings.
struct Chains {
  ScratchArray<int> chainOf;  // per group: its chain, or below 0 (no boundary)
  ScratchArray<int> ask;      // per chain: the group that asks its windings
  ScratchArray<int> ends;     // per chain: its two end points (-1 when closed)
  ScratchArray<int> last;     // per chain: its last group (the first asks at first)
  ScratchArray<int> left, right;
  ScratchArray<bool> decided;
};

int tailOf(const EdgeGroup& e) { return e.net > 0 ? e.from : e.to; }
int headOf(const EdgeGroup& e) { return e.net > 0 ? e.to : e.from; }

// 1. The groups of the arrangement: every live edge, ordered by (from, to)
// with ties in link order, coincident edges summed into one group (the
// first one's link stands for it). Also the box of their end points.
void groupEdges(const PolyShape2& shape, qrArrayClass<EdgeGroup>& edges, Bounds2& box) {
  const int points = shape.points.count;
  ScratchArray<EdgeGroup> found;
  found.expandTo(shape.prec.count);
  ScratchArray<int> start;  // per point: where the edges from it begin
  start.expandTo(points + 1);
  for (int v = 0; v <= points; ++v) start.data[v] = 0;
  int n = 0, live = 0;
  for (int i = 0; i < shape.prec.count; ++i) {
    if (!shape.isLive(i)) continue;
    ++live;
    const int next = shape.liveNext(i);
    if (next < 0) continue;
    const int a = shape.prec.data[i].vertexID, b = shape.prec.data[next].vertexID;
    if (a == b) continue;
    box.expand(shape.points.data[a]);
    const int from = std::min(a, b);
    found.data[n++] = EdgeGroup{from, std::max(a, b), i, a < b ? 1 : -1};
    ++start.data[from + 1];
  }
  // When every live link begins an edge, every edge's far end begins the
  // next one; else the far ends count as well.
  if (n < live)
    for (int k = 0; k < n; ++k)
      box.expand(shape.points.data[found.data[k].from]), box.expand(shape.points.data[found.data[k].to]);
  for (int v = 0; v < points; ++v) start.data[v + 1] += start.data[v];
  // By from (a stable counting sort), then, among the few edges from one
  // point, by to as they are put in place: each edge goes after those with
  // no larger to, or into the group it repeats.
  edges.expandTo(n);
  for (int k = 0; k < n; ++k) edges.data[start.data[found.data[k].from]++] = found.data[k];
  int groups = 0;
  for (int k = 0; k < n; ++k) {
    const EdgeGroup e = edges.data[k];
    int at = groups;
    while (at > 0 && edges.data[at - 1].from == e.from && edges.data[at - 1].to > e.to) --at;
    if (at > 0 && edges.data[at - 1].from == e.from && edges.data[at - 1].to == e.to) {
      edges.data[at - 1].net += e.net;
      continue;
    }
    for (int j = groups; j > at; --j) edges.data[j] = edges.data[j - 1];
    edges.data[at] = e;
    ++groups;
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
    hasPrev.data[g] = edges.data[g].net == 0;  // (so that no chain starts there)
    if (edges.data[g].net == 0) continue;      // the same winding on both sides: no boundary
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
  // -1 on the boundary until a chain takes the group, -2 off it.
  for (int g = 0; g < groups; ++g) chains.chainOf.data[g] = edges.data[g].net == 0 ? -2 : -1;
  // At most one chain a group.
  chains.ask.expandTo(groups);
  chains.last.expandTo(groups);
  chains.ends.expandTo(2 * groups);
  int count = 0;
  for (int open = 1; open >= 0; --open)
    for (int g0 = 0; g0 < groups; ++g0) {
      if (open ? hasPrev.data[g0] != 0 : chains.chainOf.data[g0] != -1) continue;
      int last = g0;
      for (int g = g0; g >= 0 && chains.chainOf.data[g] < 0; g = nextInChain.data[g])
        chains.chainOf.data[g] = count, last = g;
      chains.ask.data[count] = g0;
      chains.last.data[count] = last;
      chains.ends.data[2 * count] = open ? tailOf(edges.data[g0]) : -1;
      chains.ends.data[2 * count + 1] = open ? headOf(edges.data[last]) : -1;
      ++count;
    }
  chains.ask.count = chains.last.count = count;
  chains.ends.count = 2 * count;
}

// 4. Winding on the left and right of every chain, along its groups' net
// direction. Windings are carried from chain to chain round the points
// where they meet, through every connected piece of the arrangement, up to
// one number per piece, which one chain of the piece asks for (the one
// whose group spans the most u); a chain whose piece's question finds no
// answer asks for itself. The questions look along the longer side of the
// shape's box, so that one meets only the edges across the shape's short
// way (a tall column is looked at along y): along u = x + y/1024 (a shear,
// which keeps orientation, so that edges across the sweep are counted too)
// with v = y, or turned a quarter, u = y - x/1024 with v = -x. A chain
// whose groups the shear all leaves across the sweep waits for the second
// pass, along the other axis.
class ChainWindings {
 public:
  // box: of the groups' end points.
  ChainWindings(const PolyShape2& shape, const qrArrayClass<EdgeGroup>& groupList, const Bounds2& box,
                Chains& chainList)
      : points(shape.points), edges(groupList), chains(chainList) {
    tall = edges.count > 0 && box.maxY - box.minY > box.maxX - box.minX;
    useFrame(0);
  }

  void run() {
    const int groups = edges.count, count = chains.ask.count;
    gatherRays();  // while every chain's first group asks
    span.expandTo(groups);
    for (int g = 0; g < groups; ++g)
      span.data[g] = std::fabs(frameU.data[edges.data[g].to] - frameU.data[edges.data[g].from]);
    for (int g = 0; g < groups; ++g) {
      const int c = chains.chainOf.data[g];
      if (c >= 0 && span.data[g] > span.data[chains.ask.data[c]]) chains.ask.data[c] = g;
    }
    chains.left.expandTo(count);
    chains.right.expandTo(count);
    chains.decided.expandTo(count);
    for (int c = 0; c < count; ++c) chains.decided.data[c] = false;
    stamp.expandTo(points.count);
    for (int p = 0; p < points.count; ++p) stamp.data[p] = 0;
    ScratchArray<int> order, pieceStart, asker;
    carryWithinPieces(order, pieceStart, asker);
    // The asking chains' windings, and every other chain's shifted as its
    // piece's asker's was.
    const int pieces = asker.count;
    ScratchArray<int> carried;
    carried.expandTo(pieces);
    ScratchArray<bool> wanted;
    wanted.expandTo(count);
    for (int c = 0; c < count; ++c) wanted.data[c] = chains.decided.data[c] = false;
    for (int i = 0; i < pieces; ++i) {
      carried.data[i] = chains.right.data[asker.data[i]];
      wanted.data[asker.data[i]] = true;
    }
    ask(wanted);
    for (int i = 0; i < pieces; ++i) {
      const int a = asker.data[i];
      if (!chains.decided.data[a]) continue;
      const int shift = chains.right.data[a] - carried.data[i];
      for (int k = pieceStart.data[i]; k < pieceStart.data[i + 1]; ++k) {
        const int c = order.data[k];
        if (c == a) continue;
        chains.left.data[c] += shift;
        chains.right.data[c] += shift;
        chains.decided.data[c] = true;
      }
    }
    bool any = false;
    for (int c = 0; c < count; ++c) any = (wanted.data[c] = !chains.decided.data[c]) || any;
    if (any) ask(wanted);
  }

 private:
  // The sweep's frame: pass 0 along the long side, pass 1 along the other.
  void frame(int pass, const Vector2& p, double* pu, double* pv) const {
    if ((pass == 0) != tall) {
      *pu = pass == 0 ? p.x + p.y * kShear : p.x;
      *pv = p.y;
    } else {
      *pu = pass == 0 ? p.y - p.x * kShear : p.y;
      *pv = -p.x;
    }
  }

  // Every point in the frame of a pass, once, for the many groups at it.
  void useFrame(int pass) {
    if (framePass == pass) return;
    framePass = pass;
    frameU.expandTo(points.count);
    frameV.expandTo(points.count);
    for (int k = 0; k < points.count; ++k) frame(pass, points.data[k], &frameU.data[k], &frameV.data[k]);
  }

  // A boundary group seen from one of its end points.
  struct Ray {
    double angle;  // pseudo-angle of its direction, counter-clockwise from +x
    int group;
  };

  // Counter-clockwise order of directions (no direction at all: 0).
  static double pseudoAngle(const Vector2& d) {
    const double angle = PolyShape2::diamondAngle(d.x, d.y);
    return angle >= 0 ? angle : 0;
  }

  // The groups at the points where chains end, counter-clockwise round each
  // point (equal directions in group order). A point inside a chain has its
  // two groups alone, so the groups at a chain's end are the end groups of
  // the chains ending there.
  void gatherRays() {
    const int n = points.count, count = chains.ask.count;
    const int* ends = chains.ends.data;  // both -1 for a closed chain
    rayEnd.expandTo(n + 1);
    for (int k = 0; k <= n; ++k) rayEnd.data[k] = 0;
    for (int c = 0; c < count; ++c)
      if (ends[2 * c] >= 0) ++rayEnd.data[ends[2 * c]], ++rayEnd.data[ends[2 * c + 1]];
    for (int k = 0; k < n; ++k) rayEnd.data[k + 1] += rayEnd.data[k];
    // Filled backwards, so that rayEnd[p] ends up where p's rays begin.
    rays.expandTo(rayEnd.data[n]);
    auto put = [&](int p, int g) {
      const EdgeGroup& e = edges.data[g];
      const Vector2 d = points.data[e.to] - points.data[e.from];
      rays.data[--rayEnd.data[p]] = Ray{pseudoAngle(e.from == p ? d : -d), g};
    };
    for (int c = 0; c < count; ++c)
      if (ends[2 * c] >= 0) put(ends[2 * c], chains.ask.data[c]), put(ends[2 * c + 1], chains.last.data[c]);
    auto before = [](const Ray& a, const Ray& b) { return a.angle != b.angle ? a.angle < b.angle : a.group < b.group; };
    for (int p = 0; p < n; ++p) sortShortRun(rays.data + rayEnd.data[p], rays.data + rayEnd.data[p + 1], before);
  }

  // Lists the end points of chain c not yet marked with this mark.
  void enqueueEnds(int c, int mark, qrArrayClass<int>& work) {
    for (int k = 0; k < 2; ++k) {
      const int p = chains.ends.data[2 * c + k];
      if (p >= 0 && stamp.data[p] != mark) stamp.data[p] = mark, work.add(p);
    }
  }

  // A winding question: the summed weights of the groups spanning u = m
  // above the asking group's value vm there.
  struct Question {
    double m, vm;
    int group, up;
  };

  // Windings of the wanted chains not yet decided.
  void ask(const qrArrayClass<bool>& wanted) {
    int undecided = 0;
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1 && undecided == 0) break;
      useFrame(pass);
      ScratchArray<Question> questions;
      for (int c = 0; c < chains.ask.count; ++c) {
        if (!wanted.data[c] || chains.decided.data[c]) continue;
        const int g = chains.ask.data[c];
        const EdgeGroup& e = edges.data[g];
        WindingRecord r;
        if (!r.set(frameU.data[e.from], frameV.data[e.from], frameU.data[e.to], frameV.data[e.to], 0, g)) {
          if (pass == 0) ++undecided;
          continue;
        }
        const double m = 0.5 * (r.lo + r.hi);
        questions.add(Question{m, r.valueAt(m), g, 0});
      }
      if (questions.count == 0) continue;
      answer(questions);
      for (int k = 0; k < questions.count; ++k) {
        const int g = questions.data[k].group, c = chains.chainOf.data[g];
        const EdgeGroup& e = edges.data[g];
        const double pu = frameU.data[e.from], qu = frameU.data[e.to];
        const int up = questions.data[k].up, down = up + (pu > qu ? 1 : -1) * e.net;
        // Left of from -> to is above when the edge runs towards larger u.
        const bool leftIsUp = qu > pu;
        const int left = leftIsUp ? up : down, right = leftIsUp ? down : up;
        const bool forward = e.net > 0;  // net direction is from -> to
        chains.left.data[c] = forward ? left : right;
        chains.right.data[c] = forward ? right : left;
        chains.decided.data[c] = true;
      }
    }
  }

  // Every question counts the groups with lo <= m < hi, other than its own,
  // whose value at m lies above its own: each group running towards smaller
  // u adds its net count, each running towards larger u takes it away. The
  // questions are ordered by m and found through buckets along u, so a group
  // visits only the questions it spans. (Points are finite: the union drops
  // loops with unusable points first.)
  void answer(qrArrayClass<Question>& questions) const {
    const int k = questions.count;
    std::sort(questions.data, questions.data + k, [](const Question& a, const Question& b) { return a.m < b.m; });
    const double lowest = questions.data[0].m, highest = questions.data[k - 1].m;
    const int buckets = 4 * k;
    double perUnit = buckets / (highest - lowest);
    if (!(perUnit > 0) || !std::isfinite(perUnit)) perUnit = 0;
    auto bucketOf = [&](double x) {  // monotone in x
      const double b = (x - lowest) * perUnit;
      return b <= 0 ? 0 : (b >= buckets ? buckets - 1 : static_cast<int>(b));
    };
    ScratchArray<int> firstIn;  // per bucket: the first question in it or after it
    firstIn.expandTo(buckets);
    for (int b = 0, j = 0; b < buckets; ++b) {
      while (j < k && bucketOf(questions.data[j].m) < b) ++j;
      firstIn.data[b] = j;
    }
    for (int g = 0; g < edges.count; ++g) {
      const EdgeGroup& e = edges.data[g];
      if (e.net == 0) continue;
      const double pu = frameU.data[e.from], qu = frameU.data[e.to];
      const double lo = std::min(pu, qu), hi = std::max(pu, qu);
      if (!(lo < hi) || hi <= lowest || lo > highest) continue;
      int j = firstIn.data[bucketOf(lo)];
      while (j < k && questions.data[j].m < lo) ++j;
      if (j == k || questions.data[j].m >= hi) continue;
      const double pv = frameV.data[e.from], qv = frameV.data[e.to];
      const int weight = (pu > qu ? 1 : -1) * e.net;
      for (; j < k && questions.data[j].m < hi; ++j) {
        Question& q = questions.data[j];
        if (q.group == g) continue;
        // As WindingRecord::valueAt has it, so that the asker's own value
        // compares alike.
        const double s = (q.m - pu) / (qu - pu);
        if (pv + s * (qv - pv) > q.vm) q.up += weight;
      }
    }
  }

  // Windings carried round the points where chains meet, piece by piece
  // (chains linked through the points where they end): the first chain of
  // a piece has 0 on its right, and round a point the region
  // counter-clockwise after a ray is on its left, crossing the next ray
  // from its right to its left adds that ray's net count along it. The
  // true windings differ from these by one number per piece, which one
  // chain of the piece asks for: the one whose asking group spans the most
  // u (the first such chain among equals). Lists the chains piece by piece
  // (each piece from pieceStart[i] on) and every piece's asker.
  void carryWithinPieces(qrArrayClass<int>& order, qrArrayClass<int>& pieceStart, qrArrayClass<int>& asker) {
    const int count = chains.ask.count;
    order.expandTo(count);
    int placed = 0;
    ScratchArray<int> work;
    for (int c0 = 0; c0 < count; ++c0) {
      if (chains.decided.data[c0]) continue;
      pieceStart.add(placed);
      order.data[placed++] = c0;
      chains.right.data[c0] = 0;
      chains.left.data[c0] = std::abs(edges.data[chains.ask.data[c0]].net);
      chains.decided.data[c0] = true;
      int best = c0;
      work.count = 0;
      enqueueEnds(c0, 1, work);
      for (int w = 0; w < work.count; ++w) {
        const int p = work.data[w];
        const Ray* r = rays.data + rayEnd.data[p];
        const int k = rayEnd.data[p + 1] - rayEnd.data[p];
        int from = -1;
        for (int i = 0; i < k && from < 0; ++i)
          if (chains.decided.data[chains.chainOf.data[r[i].group]]) from = i;
        if (from < 0) continue;
        int sector = 0;
        for (int step = 0, i = from; step <= k; ++step, i = i + 1 < k ? i + 1 : 0) {
          const int g = r[i].group, c = chains.chainOf.data[g];
          // Along the ray the net count runs out of p when p is the group's tail.
          const bool outward = tailOf(edges.data[g]) == p;
          if (chains.decided.data[c]) {
            sector = outward ? chains.left.data[c] : chains.right.data[c];
            continue;
          }
          const int along = outward ? std::abs(edges.data[g].net) : -std::abs(edges.data[g].net);
          const int right = sector, left = right + along;
          chains.left.data[c] = outward ? left : right;
          chains.right.data[c] = outward ? right : left;
          chains.decided.data[c] = true;
          order.data[placed++] = c;
          const double sc = span.data[chains.ask.data[c]], sb = span.data[chains.ask.data[best]];
          if (sc > sb || (sc == sb && c < best)) best = c;
          enqueueEnds(c, 1, work);
          sector = left;
        }
      }
      asker.add(best);
    }
    pieceStart.add(placed);
  }

  const qrArrayClass<Vector2>& points;
  const qrArrayClass<EdgeGroup>& edges;
  Chains& chains;
  bool tall = false;
  int framePass = -1;
  ScratchArray<double> frameU, frameV;  // per point: its place in framePass's frame
  ScratchArray<double> span;            // per group: its extent along u in the first pass
  ScratchArray<Ray> rays;               // the rays at every point where chains end,
  ScratchArray<int> rayEnd;             // from rayEnd[p] up to rayEnd[p + 1]
  ScratchArray<int> stamp;              // per point: the last walk that listed it
};

void chainWindings(const PolyShape2& shape, const qrArrayClass<EdgeGroup>& edges, const Bounds2& box, Chains& chains) {
  ChainWindings(shape, edges, box, chains).run();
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
// the left through the corner and takes each leaving link once. Answers how
// many links found none.
int joinAtCorners(const PolyShape2& shape, const qrArrayClass<PointRecord>& out, qrArrayClass<int>& link) {
  const int m = out.count, points = shape.points.count;
  // Per point the links leaving it, in link order.
  ScratchArray<int> firstLeaving, nextLeaving;
  firstLeaving.expandTo(points);
  for (int v = 0; v < points; ++v) firstLeaving.data[v] = -1;
  nextLeaving.expandTo(m);
  for (int k = m - 1; k >= 0; --k) {
    nextLeaving.data[k] = firstLeaving.data[out.data[k].vertexID];
    firstLeaving.data[out.data[k].vertexID] = k;
  }
  ScratchArray<bool> taken;
  taken.expandTo(m);
  for (int k = 0; k < m; ++k) taken.data[k] = false;
  link.expandTo(m);
  int unjoined = 0;
  for (int k = 0; k < m; ++k) {
    const int v = out.data[k].next, first = firstLeaving.data[v];
    if (first >= 0 && nextLeaving.data[first] < 0) {  // one link leaves: no turns to compare
      link.data[k] = taken.data[first] ? -1 : first;
      unjoined += taken.data[first];
      taken.data[first] = true;
      continue;
    }
    const Vector2 back = shape.points.data[out.data[k].vertexID] - shape.points.data[v];
    int best = -1;
    double bestAngle = 0;
    for (int cand = first; cand >= 0; cand = nextLeaving.data[cand]) {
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
    unjoined += best < 0;
  }
  return unjoined;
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
  Bounds2 box;
  groupEdges(*this, edges, box);
  ScratchArray<int> nextInChain, hasPrev;
  linkChains(edges, points.count, nextInChain, hasPrev);
  Chains chains;
  walkChains(edges, nextInChain, hasPrev, chains);
  chainWindings(*this, edges, box, chains);
  qrArrayClass<PointRecord> out;
  keptLinks(edges, chains, out);
  ScratchArray<int> link;
  if (joinAtCorners(*this, out, link) == 0) {
    // Every link goes on to another and each is taken once: all lie on
    // closed cycles, and stay in their order.
    prec.count = 0;
    prec.expandTo(out.count);
    for (int k = 0; k < out.count; ++k) {
      prec.data[k].vertexID = out.data[k].vertexID;
      prec.data[k].next = link.data[k];
    }
    return 0;
  }
  ScratchArray<bool> keep;
  closedCycles(link, keep);
  ScratchArray<int> newIndex;
  newIndex.expandTo(out.count);
  int kept = 0;
  for (int k = 0; k < out.count; ++k) newIndex.data[k] = keep.data[k] ? kept++ : -1;
  prec.count = 0;
  prec.expandTo(kept);
  for (int k = 0; k < out.count; ++k)
    if (keep.data[k]) {
      prec.data[newIndex.data[k]].vertexID = out.data[k].vertexID;
      prec.data[newIndex.data[k]].next = newIndex.data[link.data[k]];
    }
  return 0;
}

// Splits every loop that passes through one point twice into loops that do
// not: the two links at the point exchange their next links.
void PolyShape2::splitPinchedLoops() {
  PolyShape2& shape = *this;
  ScratchArray<int> seenAt;  // per point: position in the walk stack, or -1
  seenAt.expandTo(shape.points.count);
  for (int v = 0; v < shape.points.count; ++v) seenAt.data[v] = -1;
  // Without a point held by two live links no walk meets a point twice but
  // at a link it met already, which changes nothing: the common case.
  // (The lists' sizes and buffers are read once into locals: the writes
  // would otherwise have them read again at every link.)
  const PointRecord* const links = shape.prec.data;
  const int linkCount = shape.prec.count;
  const unsigned pointCount = static_cast<unsigned>(shape.points.count);
  int* const seenFirst = seenAt.data;
  int checked = 0;  // links looked at until a shared point showed
  bool shared = false;
  for (; checked < linkCount && !shared; ++checked) {
    const unsigned v = static_cast<unsigned>(links[checked].vertexID);
    if (v < pointCount) {
      shared = seenFirst[v] >= 0;
      seenFirst[v] = 0;
    }
  }
  if (!shared) return;
  for (int i = 0; i < checked; ++i)
    if (static_cast<unsigned>(links[i].vertexID) < pointCount) seenFirst[links[i].vertexID] = -1;
  ScratchArray<bool> done;
  done.expandTo(shape.prec.count);
  for (int i = 0; i < shape.prec.count; ++i) done.data[i] = false;
  // (Every link goes on the stack once at most.)
  ScratchArray<int> stack;
  stack.expandTo(shape.prec.count + 1);
  for (int s = 0; s < shape.prec.count; ++s) {
    if (done.data[s] || !shape.isLive(s)) continue;
    int depth = 0;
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
        for (int k = at + 1; k < depth; ++k) {
          seenAt.data[shape.prec.data[stack.data[k]].vertexID] = -1;
          done.data[stack.data[k]] = true;
        }
        done.data[cur] = true;
        depth = at + 1;
        cur = after;
      } else {
        seenAt.data[v] = depth;
        stack.data[depth++] = cur;
        done.data[cur] = true;
        cur = shape.liveNext(cur);
      }
      if (cur == s) break;
    }
    for (int k = 0; k < depth; ++k) seenAt.data[shape.prec.data[stack.data[k]].vertexID] = -1;
  }
}
