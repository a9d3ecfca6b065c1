#include "geometry/LoopRings.h"

#include "geometry/BoxPairs.h"
#include "geometry/ScratchArray.h"

namespace {

constexpr int kFewLoops = 32;

}  // namespace

bool loopWindings(const PolyShape2& shape, const qrArrayClass<LoopRing>& rings, const qrArrayClass<Vector2>& probes,
                  long* budget, qrArrayClass<int>& outside) {
  const int n = rings.count;
  outside.expandTo(n);
  for (int r = 0; r < n; ++r) outside.data[r] = 0;
  auto add = [&](int probe, int ring) {
    if (budget && (*budget -= rings.data[ring].size) < 0) return false;
    outside.data[probe] += shape.loopWinding(rings.data[ring].start, probes.data[probe]);
    return true;
  };
  // A few loops (a glyph's) test each other's boxes at less cost than
  // pairing them.
  if (n <= kFewLoops) {
    for (int p = 0; p < n; ++p)
      for (int r = 0; r < n; ++r)
        if (r != p && rings.data[r].box.contains(probes.data[p]) && !add(p, r)) return false;
    return true;
  }
  // The loops' boxes, then the probes as boxes of no size: only pairs with
  // a probe are looked at.
  ScratchArray<PairBox> boxes;
  ScratchArray<bool> isProbe;
  boxes.expandTo(2 * n);
  isProbe.expandTo(2 * n);
  for (int r = 0; r < n; ++r) {
    const Bounds2& b = rings.data[r].box;
    const Vector2& q = probes.data[r];
    boxes.data[r] = PairBox(b.minX, b.maxX, b.minY, b.maxY);
    boxes.data[n + r] = PairBox(q.x, q.x, q.y, q.y);
    isProbe.data[r] = false;
    isProbe.data[n + r] = true;
  }
  bool within = true;
  BoxPairs(boxes).forEachPair(
      [&](int a, int b) {
        if (!within || (a >= n) == (b >= n)) return;
        const int probe = (a >= n ? a : b) - n, ring = a >= n ? b : a;
        if (probe != ring) within = add(probe, ring);
      },
      &isProbe);
  return within;
}
