#include <cmath>

#include "core/Bounds3.h"
#include "core/qrArrayClass.h"
#include "geometry/ElementView.h"
#include "geometry/GI_Element.h"
#include "geometry/IntervalIterator.h"
#include "geometry/MeshConversions.h"

namespace {

bool finite(const Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The axis along which the vertices spread most. Sweeping along it pairs
// the same close vertices as any other axis would, without pairing every
// vertex with every other when the mesh lies flat across one axis.
int sweepAxis(const GeometryInterface* source) {
  Bounds3 box;
  for (int i = 0; i < source->vertexCount(); ++i)
    if (finite(source->getVertex(i))) box.expand(source->getVertex(i));
  if (box.isNull()) return 0;
  const double extent[3] = {box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ};
  int axis = 0;
  for (int k = 1; k < 3; ++k)
    if (extent[k] > extent[axis]) axis = k;
  return axis;
}

// map[i]: the lower vertex that vertex i is welded to, or i itself.
void weldMap(const GeometryInterface* source, double tolerance, qrArrayClass<int>& map) {
  const int count = source->vertexCount();
  map.expandTo(count);
  for (int i = 0; i < count; ++i) map.data[i] = i;
  if (!(tolerance >= 0.0) || !std::isfinite(tolerance)) return;

  const int axis = sweepAxis(source);
  qrArrayClass<Interval> intervals;
  intervals.expandTo(count);
  for (int i = 0; i < count; ++i) {
    const Vector3& p = source->getVertex(i);
    // A vertex without a place takes part in no weld.
    intervals.data[i] = finite(p) ? Interval(p[axis] - tolerance, p[axis] + tolerance) : Interval::none();
  }

  const double limit = tolerance * tolerance;
  IntervalIterator pairs(intervals);
  int first = 0, second = 0;
  while (pairs.getPair(&first, &second)) {
    const Vector3 d = source->getVertex(map.data[first]) - source->getVertex(map.data[second]);
    if (d.length2() > limit) continue;
    const int lower = first < second ? first : second;
    const int upper = first < second ? second : first;
    map.data[upper] = map.data[lower];
  }
}

// Copies every entry of one array, remembering where each one landed.
template <class Get, class Add>
void copyAll(int count, qrArrayClass<int>& where, Get get, Add add) {
  where.expandTo(count);
  for (int i = 0; i < count; ++i) where.data[i] = add(get(i));
}

}  // namespace

int weldVertices(const GeometryInterface* source, GeometryInterface* destination, double tolerance, double, double) {
  qrArrayClass<int> map;
  weldMap(source, tolerance, map);

  // Representatives are lower than the vertices welded to them, so they are
  // placed first.
  qrArrayClass<int> placed;
  placed.expandTo(map.count);
  for (int i = 0; i < map.count; ++i)
    placed.data[i] = map.data[i] == i ? destination->addVertex(source->getVertex(i)) : placed.data[map.data[i]];

  qrArrayClass<int> textures, normals;
  copyAll(
      source->textureVertexCount(), textures, [&](int i) { return source->getTextureVertex(i); },
      [&](const Vector3& t) { return destination->addTextureVertex(t); });
  copyAll(
      source->normalCount(), normals, [&](int i) { return source->getNormal(i); },
      [&](const Vector3& n) { return destination->addNormal(n); });

  GI_Polygon polygon(destination);
  ElementView e;
  const int elements = source->elementCount();
  for (int i = 0; i < elements; ++i) {
    if (!e.read(*source, i)) {
      reportBadElement("weldVertices", i);
      continue;
    }
    polygon.begin();
    polygon.setProperty(e.property);
    int kept = e.count > 0 ? placed.data[e.vertices[e.count - 1]] : -1;
    for (int k = 0; k < e.count; ++k) {
      const int v = placed.data[e.vertices[k]];
      if (v == kept) continue;
      kept = v;
      polygon.addVertex(v);
      if (e.textures) polygon.addTextureVertex(textures.data[e.textures[k]]);
      if (e.normals) polygon.addNormal(normals.data[e.normals[k]]);
    }
    polygon.end();
  }
  return 0;
}
