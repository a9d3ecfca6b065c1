/*
 * Copies one mesh element into a polygon of its own, resolving indices into coordinates so that
 * cutting it leaves the mesh untouched.
 */
#include "geometry/MeshPolygon.h"

#include "geometry/ObjDB.h"

void MeshPolygon::load(const ObjDB& mesh, int element) {
  const ObjElement& e = mesh.elements.data[element];
  clear(e.property);
  positions.expandTo(e.count);
  for (int k = 0; k < e.count; ++k) positions.data[k] = mesh.vertices.data[e.vertices[k]];
  // Without a run the list keeps the count of 0 that clear gave it.
  if (e.textures) {
    textures.expandTo(e.count);
    for (int k = 0; k < e.count; ++k) textures.data[k] = mesh.textureVertices.data[e.textures[k]];
  }
  if (e.normals) {
    normals.expandTo(e.count);
    for (int k = 0; k < e.count; ++k) normals.data[k] = mesh.normals.data[e.normals[k]];
  }
}
