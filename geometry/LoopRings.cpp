#include "geometry/LoopRings.h"

#include <algorithm>

#include "geometry/BoxPairs.h"
#include "geometry/ScratchArray.h"
#include "geometry/ShortRunSort.h"

namespace {

// Testing every probe against every loop's box costs less than pairing
// the boxes while the tests are no more than this many per box.
constexpr long kTestsPerBox = 32;
// A loop asked about this many probes or more is walked once for all of
// them; fewer are asked one by one.
constexpr int kManyProbes = 4;

// The windings asked of loops, gathered (a bounded number at a time) so that
// a large loop holding many probes is walked once, not once per probe.
class WindingAsks {
 public:
  WindingAsks(const PolyShape2& shape_, const qrArrayClass<LoopRing>& rings_, const qrArrayClass<Vector2>& probes_,
              qrArrayClass<int>& outside_)
      : shape(shape_), rings(rings_), probes(probes_), outside(outside_), limit(4 * rings_.count + 4096) {}

  void add(int probe, int ring) {
    asks.add(Ask{ring, probe});
    if (asks.count >= limit) answer();
  }

  // Answers every ask gathered so far.
  void answer() {
    std::sort(asks.data, asks.data + asks.count,
              [](const Ask& a, const Ask& b) { return a.ring != b.ring ? a.ring < b.ring : a.probe < b.probe; });
    for (int begin = 0, end; begin < asks.count; begin = end) {
      const int ring = asks.data[begin].ring;
      for (end = begin; end < asks.count && asks.data[end].ring == ring; ++end) {
      }
      if (end - begin < kManyProbes) {
        for (int k = begin; k < end; ++k)
          outside.data[asks.data[k].probe] +=
              shape.loopWinding(rings.data[ring].start, probes.data[asks.data[k].probe]);
      } else {
        walkOnce(ring, begin, end);
      }
    }
    asks.count = 0;
  }

 private:
  struct Ask {
    int ring, probe;
  };

  // The loop's winding about each probe of asks [begin, end), counted as
  // loopWinding counts it: every edge rising or falling past a probe's
  // height (half open in y) on the probe's left or right. The probes go by
  // height, so that each edge meets only those at the heights it spans.
  void walkOnce(int ring, int begin, int end) {
    struct ByHeight {
      double y;
      int probe;
    };
    ScratchArray<ByHeight> byY;
    for (int k = begin; k < end; ++k) {
      const int probe = asks.data[k].probe;
      byY.add(ByHeight{probes.data[probe].y, probe});
    }
    std::sort(byY.data, byY.data + byY.count, [](const ByHeight& a, const ByHeight& b) { return a.y < b.y; });
    const ByHeight* first = byY.data;
    const ByHeight* last = byY.data + byY.count;
    const int start = rings.data[ring].start;
    int cur = start;
    do {
      const int nxt = shape.liveNext(cur);
      const Vector2 a = shape.pointOf(cur), b = shape.pointOf(nxt);
      const bool rising = a.y < b.y;
      const double lo = rising ? a.y : b.y, hi = rising ? b.y : a.y;
      // The first probe at lo or above.
      const ByHeight* at = firstNotBelow(first, last, [lo](const ByHeight& p) { return p.y < lo; });
      for (; at != last && at->y < hi; ++at) {
        const double side = cross(b - a, probes.data[at->probe] - a);
        // (Counted rather than branched on: which side is as good as random.)
        outside.data[at->probe] += (rising & (side > 0)) - (!rising & (side < 0));
      }
      cur = nxt;
    } while (cur != start);
  }

  const PolyShape2& shape;
  const qrArrayClass<LoopRing>& rings;
  const qrArrayClass<Vector2>& probes;
  qrArrayClass<int>& outside;
  const int limit;
  ScratchArray<Ask> asks;
};

}  // namespace

bool loopWindings(const PolyShape2& shape, const qrArrayClass<LoopRing>& rings, const qrArrayClass<Vector2>& probes,
                  const qrArrayClass<bool>* asked, long* budget, qrArrayClass<int>& outside) {
  const int n = rings.count;
  outside.expandTo(n);
  ScratchArray<int> probed;  // the rings whose probes are asked about
  for (int r = 0; r < n; ++r) {
    outside.data[r] = 0;
    if (!asked || asked->data[r]) probed.add(r);
  }
  const int m = probed.count;
  WindingAsks asks(shape, rings, probes, outside);
  auto add = [&](int probe, int ring) {
    if (budget && (*budget -= rings.data[ring].size) < 0) return false;
    asks.add(probe, ring);
    return true;
  };
  // A few loops (a glyph's), or a few probes, test the boxes at less cost
  // than pairing them.
  if (static_cast<long>(m) * n <= kTestsPerBox * (n + m)) {
    for (int k = 0; k < m; ++k) {
      const int p = probed.data[k];
      const Vector2 q = probes.data[p];
      for (int r = 0; r < n; ++r)
        if (r != p && rings.data[r].box.contains(q) && !add(p, r)) return false;
    }
    asks.answer();
    return true;
  }
  // The loops' boxes, then the probes as boxes of no size: only pairs with
  // a probe are looked at.
  ScratchArray<PairBox> boxes;
  ScratchArray<bool> isProbe;
  boxes.expandTo(n + m);
  isProbe.expandTo(n + m);
  for (int r = 0; r < n; ++r) {
    const Bounds2& b = rings.data[r].box;
    boxes.data[r] = PairBox(b.minX, b.maxX, b.minY, b.maxY);
    isProbe.data[r] = false;
  }
  for (int k = 0; k < m; ++k) {
    const Vector2& q = probes.data[probed.data[k]];
    boxes.data[n + k] = PairBox(q.x, q.x, q.y, q.y);
    isProbe.data[n + k] = true;
  }
  bool within = true;
  BoxPairs(boxes).forEachPair(
      [&](int a, int b) {
        if (!within || (a >= n) == (b >= n)) return;
        const int probe = probed.data[(a >= n ? a : b) - n], ring = a >= n ? b : a;
        if (probe != ring) within = add(probe, ring);
      },
      &isProbe);
  if (within) asks.answer();
  return within;
}
