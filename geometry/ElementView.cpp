/*
 * Points a view at one mesh element's index lists without copying them, and accepts it only if the
 * indices it keeps fit the geometry's arrays.
 */
#include "geometry/ElementView.h"

namespace {

bool inRange(const int* list, int count, int limit) {
  for (int k = 0; k < count; ++k)
    if (list[k] < 0 || list[k] >= limit) return false;
  return true;
}

}  // namespace

bool ElementView::read(const GeometryInterface& geometry, int i) {
  int nv = 0, nt = 0, nn = 0;
  int* v = nullptr;
  int* t = nullptr;
  int* n = nullptr;
  type = -1;
  property = -1;
  smoothingGroup = -1;
  geometry.getElement2(i, &type, &property, &nv, &v, &nt, &t, &nn, &n, &smoothingGroup);
  if (nv < 0 || (nv > 0 && !v)) return false;
  count = nv;
  vertices = v;
  // A list that does not pair one to one with the vertices is dropped, not treated as failure.
  textures = (nt == nv && nv > 0 && t) ? t : nullptr;
  normals = (nn == nv && nv > 0 && n) ? n : nullptr;
  return inRange(vertices, count, geometry.vertexCount()) &&
         (!textures || inRange(textures, count, geometry.textureVertexCount())) &&
         (!normals || inRange(normals, count, geometry.normalCount()));
}
