/*
 * Collects the outline edges of a mesh's camera-facing triangles in a hash of directed edges.
 * Building welds nearby vertices, splits elements into triangle fans and adds three edges for each
 * facing triangle. An edge met again in the opposite direction removes the stored one, so inner
 * edges vanish and the border remains.
 */
#include "render/software/EdgeHash.h"

#include <algorithm>

#include "core/PlaneEq.h"
#include "geometry/GeometryInterface.h"
#include "geometry/IntervalIterator.h"

// At least one bucket is kept, since bucketOf divides by the count.
EdgeHash::EdgeHash(int n) : bucketCount(std::max(1, n)) { buckets.assign(bucketCount, -1); }

void EdgeHash::reset() {
  entries.clear();
  freeList = -1;
  std::fill(buckets.begin(), buckets.end(), -1);
}

// The sum is the same for both directions of an edge, so opposites meet in one bucket. The second
// remainder lifts negatives: with 8 buckets, -3 gives 5.
int EdgeHash::bucketOf(int a, int b) const {
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(((sum % bucketCount) + bucketCount) % bucketCount);
}

int EdgeHash::addEdge(int i, int j) {
  const int a = mapped(i), b = mapped(j);
  // The reference points into buckets, so it survives the entries vector growing below.
  int& head = buckets[bucketOf(a, b)];
  for (int* link = &head; *link >= 0; link = &entries[*link].next) {
    Entry& e = entries[*link];
    if (e.a == b && e.b == a) {
      // The same edge the other way round: both directions cancel.
      const int freed = *link;
      *link = e.next;
      entries[freed].next = freeList;
      freeList = freed;
      return 0;
    }
  }
  int slot = freeList;
  if (slot >= 0) {
    freeList = entries[slot].next;
  } else {
    slot = static_cast<int>(entries.size());
    entries.push_back(Entry{});
  }
  entries[slot] = Entry{a, b, head};
  head = slot;
  return 0;
}

bool EdgeHash::contains(int i, int j) const {
  const int a = mapped(i), b = mapped(j);
  for (int k = buckets[bucketOf(a, b)]; k >= 0; k = entries[k].next)
    if ((entries[k].a == a && entries[k].b == b) || (entries[k].a == b && entries[k].b == a)) return true;
  return false;
}

int EdgeHash::edgeCount() const {
  int n = 0;
  for (int head : buckets)
    for (int k = head; k >= 0; k = entries[k].next) ++n;
  return n;
}

void EdgeHash::build(const GeometryInterface* mesh, const qrArrayClass<Vector3>& v) {
  reset();
  const int count = v.count;
  vertexMap.resize(count);
  for (int i = 0; i < count; ++i) vertexMap[i] = i;
  qrArrayClass<Interval> xs;
  // Overlap in x merely nominates pairs; the full distance test below decides whether they are
  // welded, onto the lower index's representative.
  for (int i = 0; i < count; ++i) xs.add(Interval(v.data[i].x - 0.0001, v.data[i].x + 0.0001));
  IntervalIterator pairs(xs);
  pairs.forEachPair([&](int first, int second) {
    const int early = std::min(first, second), late = std::max(first, second);
    const Vector3 d = v.data[vertexMap[early]] - v.data[vertexMap[late]];
    if (d.length2() <= kWeldDistance2) vertexMap[late] = vertexMap[early];
  });
  for (int e = 0; e < mesh->elementCount(); ++e) {
    int type = 0, property = 0, nv = 0, nt = 0, nn = 0;
    int *ids = nullptr, *t = nullptr, *n = nullptr;
    mesh->getElement2(e, &type, &property, &nv, &ids, &nt, &t, &nn, &n, nullptr);
    if (nv < 3 || !ids) continue;
    const int f = ids[0];
    // In a quad 0, 1, 2, 3 with both triangles facing, the diagonal is added as 2 to 0 and then as
    // 0 to 2, which cancels it.
    for (int k = 2; k < nv; ++k) {
      const int p = ids[k - 1], c = ids[k];
      if (f < 0 || p < 0 || c < 0 || f >= count || p >= count || c >= count) continue;
      const PlaneEq plane(v.data[f], v.data[p], v.data[c]);
      if (plane.c > 0) {  // faces the camera, which looks along -z
        addEdge(f, p);
        addEdge(p, c);
        addEdge(c, f);
      }
    }
  }
}
