#include <cstdio>
#include <vector>

#include "core/Diagnostics.h"
#include "core/qrArrayClass.h"
#include "geometry/EarClip.h"
#include "geometry/ElementView.h"
#include "geometry/MeshConversions.h"

void reportBadElement(const char* conversion, int element) {
  Diagnostics::report("%s: element %d refers outside the geometry, left out.", conversion, element);
}

namespace {

// A polygon that a fan would not cover (concave, or crossing itself) as
// triangles cut to its shape; false leaves it to the fan (a convex polygon,
// or one without a plane, which a fan keeps as it was).
bool splitByShape(const GeometryInterface& source, const ElementView& e, GeometryInterface* destination) {
  std::vector<Vector3> corners(size_t(e.count));
  for (int k = 0; k < e.count; ++k) corners[size_t(k)] = source.getVertex(e.vertices[k]);
  if (isConvexPolygon(corners.data(), e.count)) return false;
  std::vector<int> triangles;
  if (!earClipPolygon(corners.data(), e.count, triangles)) return false;
  int v[3], t[3], n[3];
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    for (int k = 0; k < 3; ++k) {
      const int corner = triangles[i + size_t(k)];
      v[k] = e.vertices[corner];
      if (e.textures) t[k] = e.textures[corner];
      if (e.normals) n[k] = e.normals[corner];
    }
    destination->addElement(e.type, e.property, 3, v, e.textures ? 3 : 0, t, e.normals ? 3 : 0, n, -1);
  }
  return true;
}

}  // namespace

int quadrangulate(const GeometryInterface* source, GeometryInterface* destination, int n) {
  Diagnostics::report("quadrangulating to %d sides.", n);
  for (int i = 0; i < source->vertexCount(); ++i) destination->addVertex(source->getVertex(i));
  for (int i = 0; i < source->textureVertexCount(); ++i) destination->addTextureVertex(source->getTextureVertex(i));
  for (int i = 0; i < source->normalCount(); ++i) destination->addNormal(source->getNormal(i));
  if (n < 3) return 0;

  ElementView e;
  qrArrayClass<int> v, t, nn;
  const int elements = source->elementCount();
  for (int i = 0; i < elements; ++i) {
    if (!e.read(*source, i)) {
      reportBadElement("quadrangulate", i);
      continue;
    }
    if (e.type == GeometryInterface::kPolygon && e.count > n && splitByShape(*source, e, destination)) continue;
    // Each piece is c0 followed by up to n - 1 corners from c(s + 1) on.
    for (long long s = 0;; s += n - 2) {
      const long long left = e.count - s;
      const int size = static_cast<int>(left < n ? left : n);
      if (size < 3) break;
      v.expandTo(size);
      t.expandTo(e.textures ? size : 0);
      nn.expandTo(e.normals ? size : 0);
      for (int k = 0; k < size; ++k) {
        const int corner = k == 0 ? 0 : static_cast<int>(s) + k;
        v.data[k] = e.vertices[corner];
        if (e.textures) t.data[k] = e.textures[corner];
        if (e.normals) nn.data[k] = e.normals[corner];
      }
      destination->addElement(e.type, e.property, size, v.data, t.count, t.data, nn.count, nn.data, -1);
    }
  }
  return 0;
}
