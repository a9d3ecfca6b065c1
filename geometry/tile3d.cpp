/*
 * Cuts the polygons of a mesh along the cells of a grid. tile3d loads one polygon at a time and
 * hands it to cutElement, starting at axis 0, which calls addPolygon with the destination as
 * context for the pieces it finishes.
 */
#include "core/Diagnostics.h"
#include "geometry/tile3d.h"

#include <cstdio>

#include "geometry/ObjDB.h"

void addPolygon(void* context, const MeshPolygon& piece) {
  ObjDB& mesh = *static_cast<ObjDB*>(context);
  const int n = piece.vertexCount();
  const bool textures = piece.hasTextures(), normals = piece.hasNormals();
  qrArrayClass<int> v, t, nn;
  v.expandTo(n);
  // A missing attribute gives a list of length 0, which addElement receives as its count.
  t.expandTo(textures ? n : 0);
  nn.expandTo(normals ? n : 0);
  for (int k = 0; k < n; ++k) {
    v.data[k] = mesh.addVertex(piece.positions.data[k]);
    if (textures) t.data[k] = mesh.addTextureVertex(piece.textures.data[k]);
    if (normals) nn.data[k] = mesh.addNormal(piece.normals.data[k]);
  }
  mesh.addElement(GeometryInterface::kPolygon, piece.property, n, v.data, t.count, t.data, nn.count, nn.data, -1);
}

int tile3d(const ObjDB& source, ObjDB& destination, Vector3 size, Vector3 origin) {
  MeshPolygon polygon;
  // Counted once: the destination may be the source itself.
  const int count = source.elements.count;
  for (int i = 0; i < count; ++i) {
    // Tested before the indices, so lines and points are passed over without a report.
    if (source.elements.data[i].type != GeometryInterface::kPolygon) continue;
    if (!source.elementIndicesValid(i)) {
      Diagnostics::report("tile3d: element %d refers outside the mesh, skipped.", i);
      continue;
    }
    // cutElement may drop a repeated last corner from its polygon, so it is given this loaded one.
    polygon.load(source, i);
    cutElement(0, polygon, size, origin, addPolygon, &destination);
  }
  return 0;
}
