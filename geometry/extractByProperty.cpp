/*
 * Copies the elements that carry one property, together with just the vertices, texture vertices
 * and normals they use. The source is walked twice: the first pass adds the entries and records in
 * three maps where each one landed, the second rewrites the elements through those maps. Both
 * passes apply the same read and property tests, so an index translated in the second was mapped
 * in the first.
 */
#include "core/qrArrayClass.h"
#include "geometry/ElementView.h"
#include "geometry/MeshConversions.h"

namespace {

// Fills the map with -1, the mark by which mapIndices knows an entry has not been added yet.
qrArrayClass<int>& unmapped(qrArrayClass<int>& map, int count) {
  map.expandTo(count);
  for (int i = 0; i < count; ++i) map.data[i] = -1;
  return map;
}

// Maps each index of the list not yet mapped to the destination index that
// add answers for the source entry.
template <class Add>
void mapIndices(qrArrayClass<int>& map, const int* list, int count, Add add) {
  if (!list) return;
  // An entry shared by several corners is added once. With the list 5, 2, 5 and add answering 0
  // and then 1, 5 maps to 0, 2 maps to 1, and the last 5 is left alone.
  for (int k = 0; k < count; ++k)
    if (map.data[list[k]] < 0) map.data[list[k]] = add(list[k]);
}

// The list translated through the map; empty for a missing list.
void translate(const qrArrayClass<int>& map, const int* list, int count, qrArrayClass<int>& out) {
  out.expandTo(list ? count : 0);
  for (int k = 0; k < out.count; ++k) out.data[k] = map.data[list[k]];
}

}  // namespace

int extractByProperty(const GeometryInterface* source, GeometryInterface* destination, int property) {
  qrArrayClass<int> vertexMap, textureMap, normalMap;
  unmapped(vertexMap, source->vertexCount());
  unmapped(textureMap, source->textureVertexCount());
  unmapped(normalMap, source->normalCount());

  ElementView e;
  const int elements = source->elementCount();
  for (int i = 0; i < elements; ++i) {
    if (!e.read(*source, i)) {
      reportBadElement("extractByProperty", i);
      continue;
    }
    if (e.property != property) continue;
    mapIndices(vertexMap, e.vertices, e.count, [&](int k) { return destination->addVertex(source->getVertex(k)); });
    mapIndices(textureMap, e.textures, e.count,
               [&](int k) { return destination->addTextureVertex(source->getTextureVertex(k)); });
    mapIndices(normalMap, e.normals, e.count, [&](int k) { return destination->addNormal(source->getNormal(k)); });
  }

  qrArrayClass<int> v, t, n;
  for (int i = 0; i < elements; ++i) {
    // Unreadable elements were already reported by the first pass, so they are skipped silently
    // here.
    if (!e.read(*source, i) || e.property != property) continue;
    translate(vertexMap, e.vertices, e.count, v);
    translate(textureMap, e.textures, e.count, t);
    translate(normalMap, e.normals, e.count, n);
    // The copy gets property 0, not the property it was selected by; type and smoothing group are
    // kept.
    destination->addElement(e.type, 0, v.count, v.data, t.count, t.data, n.count, n.data, e.smoothingGroup);
  }
  return 0;
}
