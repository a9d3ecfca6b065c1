// Wire groups: per smoothing group of a mesh, the directed edges that no
// other element of the group shares in the opposite direction.
#include "geometry/GeometryInterface.h"
#include "scene/Object.h"

int wg_compare(const void* a, const void* b) {
  const int ga = static_cast<const WGPair*>(a)->group;
  const int gb = static_cast<const WGPair*>(b)->group;
  return ga > gb ? 1 : ga < gb ? -1 : 0;
}

namespace {

constexpr int kMaxGroups = 1 << 20;

// Adds the element's edges to the group's outline: an edge that meets its
// reverse already there cancels it instead.
void addOutline(WireGroup& group, const int* v, int n) {
  if (n <= 0) return;
  int prev = v[n - 1];
  for (int k = 0; k < n; ++k) {
    const int cur = v[k];
    qrArrayClass<WireEdge>& edges = group.edges;
    int found = -1;
    for (int i = 0; i < edges.count && found < 0; ++i)
      if (edges.data[i].from == cur && edges.data[i].to == prev) found = i;
    if (found >= 0)
      edges.del(found, 1, false);
    else
      edges.add(WireEdge{prev, cur});
    prev = cur;
  }
}

}  // namespace

void Object::findWireGroups(const GeometryInterface* mesh) {
  qrArrayClass<WGPair> pairs;
  pairs.step = 256;
  const int elements = mesh ? mesh->elementCount() : 0;
  for (int e = 0; e < elements; ++e) {
    int type, property, nv, nt, nn, group;
    int *v, *t, *n;
    mesh->getElement2(e, &type, &property, &nv, &v, &nt, &t, &nn, &n, &group);
    if (group != -1) pairs.add(WGPair{group, e});
  }
  wireGroups.count = 0;
  if (pairs.count == 0) return;
  // Group numbers are not trusted: one below -1 has no slot, and a number
  // past kMaxGroups is dropped, so that a wild number cannot ask for
  // unbounded memory.
  pairs.sort(wg_compare);
  int first = 0;
  while (first < pairs.count && pairs.data[first].group < 0) ++first;
  while (pairs.count > first && pairs.data[pairs.count - 1].group >= kMaxGroups) --pairs.count;
  if (first == pairs.count) return;
  wireGroups.expandTo(pairs.data[pairs.count - 1].group + 1);
  for (int g = 0; g < wireGroups.count; ++g) wireGroups.data[g].edges.count = 0;
  for (int i = first; i < pairs.count; ++i) {
    int type, property, nv, nt, nn;
    int *v, *t, *n;
    mesh->getElement2(pairs.data[i].element, &type, &property, &nv, &v, &nt, &t, &nn, &n, nullptr);
    addOutline(wireGroups.data[pairs.data[i].group], v, nv);
  }
}
