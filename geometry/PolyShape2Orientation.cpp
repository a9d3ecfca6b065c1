// Loop queries and hole orientation of PolyShape2.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Diagnostics.h"
#include "core/Bounds3.h"
#include "geometry/PolyShape2.h"

int PolyShape2::orientation(int link) const {
  if (!isLive(link)) return 0;
  double sum = 0;
  int cur = link;
  for (int steps = 0; steps < prec.count; ++steps) {
    const int nxt = liveNext(cur);
    if (nxt < 0) break;
    const Vector2& a = pointOf(cur);
    const Vector2& b = pointOf(nxt);
    sum += b.x * a.y - a.x * b.y;
    cur = nxt;
    if (cur == link) break;
  }
  return sum > 0 ? 1 : 0;
}

void PolyShape2::reverseLoop(int link) {
  if (!isLive(link)) return;
  qrArrayClass<int> loop;
  int cur = link;
  for (int steps = 0; steps < prec.count; ++steps) {
    loop.add(cur);
    const int nxt = liveNext(cur);
    if (nxt < 0 || nxt == link) break;
    cur = nxt;
  }
  const int n = loop.count;
  for (int k = 0; k < n; ++k) prec.data[loop.data[k]].next = loop.data[(k + n - 1) % n];
}

int PolyShape2::whoPointsTo(int link) const {
  for (int i = 0; i < prec.count; ++i)
    if (prec.data[i].vertexID >= 0 && prec.data[i].next == link) return i;
  return -1;
}

int PolyShape2::loopWinding(int link, const Vector2& q) const {
  int w = 0;
  int cur = link;
  do {
    const int nxt = liveNext(cur);
    const Vector2 a = pointOf(cur), b = pointOf(nxt);
    if (a.y <= q.y && b.y > q.y && cross(b - a, q - a) > 0) ++w;
    if (a.y > q.y && b.y <= q.y && cross(b - a, q - a) < 0) --w;
    cur = nxt;
  } while (cur != link);
  return w;
}

int PolyShape2::loopContainsPoint(int link, int vertex) const {
  if (!isLive(link) || vertex < 0 || vertex >= points.count) return 0;
  const Vector2 p = points.data[vertex];
  int right = 0, left = 0;
  int cur = link;
  for (int steps = 0; steps < prec.count; ++steps) {
    const int nxt = liveNext(cur);
    if (nxt < 0) break;
    const Vector2& a = pointOf(cur);
    const Vector2& b = pointOf(nxt);
    if (b.y - a.y != 0) {
      // Half-open in y, so a ray through a vertex counts one of its two edges.
      if (p.y >= std::min(a.y, b.y) && p.y < std::max(a.y, b.y)) {
        const double s = (p.y - a.y) / (b.y - a.y);
        const double x = (1 - s) * a.x + s * b.x;
        if (x > p.x)
          ++right;
        else
          ++left;
      }
    }
    cur = nxt;
    if (cur == link) break;
  }
  if ((right + left) % 2 != 0) {
    Diagnostics::report("PolyShape2::loopContainsPoint exception:right_crossings %d left_crossings %d", right, left);
    return 0;
  }
  return right % 2;
}

int PolyShape2::areaCompare(const void* a, const void* b) {
  const Bounds3& p = *static_cast<const Bounds3*>(a);
  const Bounds3& q = *static_cast<const Bounds3*>(b);
  const double ap = (p.maxX - p.minX) * (p.maxY - p.minY);
  const double aq = (q.maxX - q.minX) * (q.maxY - q.minY);
  // NaN areas sort last and equal to each other, so the order stays strict.
  const bool np = std::isnan(ap), nq = std::isnan(aq);
  if (np || nq) return np == nq ? 0 : (np ? 1 : -1);
  return ap < aq ? -1 : (ap > aq ? 1 : 0);
}

// Finds every loop from its lowest-numbered live link. A walk stops at a
// link without a live next, at its start, or at a link already assigned to
// a loop, so a chain that runs into another cycle cannot hang it.
int PolyShape2::findLoops(qrArrayClass<LoopInfo>& loops) const {
  loops.count = 0;
  // (The lists' sizes and buffers are read once into locals: the walk's
  // writes would otherwise have them read again at every link.)
  const PointRecord* const links = prec.data;
  const Vector2* const at = points.data;
  const unsigned linkCount = static_cast<unsigned>(prec.count), pointCount = static_cast<unsigned>(points.count);
  auto live = [&](int link) { return isLiveIn(links, linkCount, pointCount, link); };
  qrArrayClass<int> loopOfLink;
  loopOfLink.expandTo(prec.count);
  int* const loopOf = loopOfLink.data;
  for (unsigned i = 0; i < linkCount; ++i) loopOf[i] = -1;
  for (int i = 0; i < static_cast<int>(linkCount); ++i) {
    if (!live(i) || loopOf[i] >= 0) continue;
    LoopInfo info;
    info.start = i;
    const int m = loops.count;
    int cur = i;
    while (cur >= 0 && loopOf[cur] < 0) {
      loopOf[cur] = m;
      info.box.expand(at[links[cur].vertexID]);
      const int n = links[cur].next;
      cur = live(n) ? n : -1;
    }
    loops.add(info);
  }
  return loops.count;
}

int PolyShape2::orientLoops(qrArrayClass<int>* starts, qrArrayClass<int>* depths) {
  qrArrayClass<LoopInfo> loops;
  const int n = findLoops(loops);
  qrArrayClass<Bounds3> boxes;
  boxes.expandTo(n);
  for (int m = 0; m < n; ++m) {
    const Bounds2& b = loops.data[m].box;
    boxes.data[m] = Bounds3(Vector3(b.minX, b.minY, 0), Vector3(b.maxX, b.maxY, 0));
  }
  // Smallest box first; a stable order keeps equal boxes reproducible.
  qrArrayClass<int> order;
  order.expandTo(n);
  for (int m = 0; m < n; ++m) order.data[m] = m;
  std::stable_sort(order.data, order.data + n,
                   [&boxes](int a, int b) { return areaCompare(&boxes.data[a], &boxes.data[b]) < 0; });

  if (starts) {
    starts->count = 0;
    for (int m = 0; m < n; ++m) starts->add(loops.data[m].start);
  }
  if (depths) depths->expandTo(n);
  for (int k = 0; k < n; ++k) {
    const int a = order.data[k];
    const int aStart = loops.data[a].start;
    int containing = 0;
    for (int j = k + 1; j < n; ++j) {
      const int b = order.data[j];
      if (boxes.data[b].contains(boxes.data[a]) && loopContainsPoint(loops.data[b].start, prec.data[aStart].vertexID))
        ++containing;
    }
    if (depths) depths->data[a] = containing;
    const bool inside = containing % 2 != 0;
    const bool clockwise = orientation(aStart) == 1;
    if (clockwise != inside) reverseLoop(aStart);
  }
  return 0;
}

int PolyShape2::orientHoles() { return orientLoops(nullptr, nullptr); }

int PolyShape2::orientHoles(qrArrayClass<int>& starts, qrArrayClass<int>& depths) {
  return orientLoops(&starts, &depths);
}
