#include "core/qrArrayClass.h"
#include "geometry/ElementView.h"
#include "geometry/Index.h"
#include "geometry/MeshConversions.h"
#include "geometry/UnifiedVertex.h"

namespace {

// A polygon taken over: where its corners start in the corner list, how many
// it has, and its property.
struct UnifiedPolygon {
  int start;
  int count;
  int property;
};

}  // namespace

int createUnifiedGeometry(const GeometryInterface* source, GeometryInterface* destination) {
  qrArrayClass<UnifiedVertex> corners;
  qrArrayClass<UnifiedPolygon> polygons;
  ElementView e;
  const int elements = source->elementCount();
  for (int i = 0; i < elements; ++i) {
    if (!e.read(*source, i)) {
      reportBadElement("createUnifiedGeometry", i);
      continue;
    }
    if (e.type != GeometryInterface::kPolygon || e.count <= 2) continue;
    polygons.add(UnifiedPolygon{corners.count, e.count, e.property});
    for (int k = 0; k < e.count; ++k)
      corners.add(UnifiedVertex(e.vertices[k], e.textures ? e.textures[k] : -1, e.normals ? e.normals[k] : -1));
  }

  // The corner list is complete: pointers into it stay valid from here on.
  qrArrayClass<Comparable*> items;
  items.expandTo(corners.count);
  for (int k = 0; k < corners.count; ++k) items.data[k] = &corners.data[k];
  const Index index(items);
  const qrArrayClass<Comparable*>& unique = index.uniqueList();
  const qrArrayClass<int>& references = index.referenceList();

  // Each combination's indices as the destination answers them, so that
  // the elements stay right even when the destination was not empty.
  qrArrayClass<int> dv, dt, dn;
  dv.expandTo(unique.count);
  dt.expandTo(unique.count);
  dn.expandTo(unique.count);
  const Vector3 zero = Vector3::zero();
  for (int k = 0; k < unique.count; ++k) {
    const UnifiedVertex& u = *static_cast<const UnifiedVertex*>(unique.data[k]);
    dv.data[k] = destination->addVertex(source->getVertex(u.vertex));
    dt.data[k] = destination->addTextureVertex(u.texture >= 0 ? source->getTextureVertex(u.texture) : zero);
    dn.data[k] = destination->addNormal(u.normal >= 0 ? source->getNormal(u.normal) : zero);
  }

  qrArrayClass<int> v, t, n;
  for (int p = 0; p < polygons.count; ++p) {
    const UnifiedPolygon& polygon = polygons.data[p];
    v.expandTo(polygon.count);
    t.expandTo(polygon.count);
    n.expandTo(polygon.count);
    for (int k = 0; k < polygon.count; ++k) {
      const int combination = references.data[polygon.start + k];
      v.data[k] = dv.data[combination];
      t.data[k] = dt.data[combination];
      n.data[k] = dn.data[combination];
    }
    destination->addElement(GeometryInterface::kPolygon, polygon.property, polygon.count, v.data, polygon.count, t.data,
                            polygon.count, n.data, -1);
  }
  return 0;
}
