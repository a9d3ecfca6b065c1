/*
 * Decides which elements of a mesh can be written and gives their entries new consecutive numbers.
 * A first pass stores one verdict per element, and a second numbers the vertices, texture vertices
 * and normals of the kept ones. The order matters: the index checks of the first pass let the
 * second use the indices unchecked.
 */
#include "scene/MeshRenumbering.h"

#include "geometry/GeometryInterface.h"

namespace {

void prepare(MeshRenumbering::Table& table, int n) {
  table.number.expandTo(n);
  for (int i = 0; i < n; ++i) table.number.data[i] = -1;
  table.order.step = n > 40 ? n / 4 : 10;
}

bool within(const int* run, int count, int limit) {
  for (int k = 0; k < count; ++k)
    if (run[k] < 0 || run[k] >= limit) return false;
  return true;
}

// Repeats keep their first number: on fresh tables the run 7, 3, 7 sets number[7] = 0 and
// number[3] = 1 and leaves order as 7, 3.
void number(MeshRenumbering::Table& table, const int* run, int count) {
  for (int k = 0; k < count; ++k) {
    if (table.number.data[run[k]] >= 0) continue;
    table.number.data[run[k]] = table.order.count;
    table.order.add(run[k]);
  }
}

}  // namespace

MeshRenumbering::MeshRenumbering(const GeometryInterface& mesh, bool (*keep)(void*, int), void* context) {
  const int elements = mesh.elementCount();
  prepare(vertices, mesh.vertexCount());
  prepare(textures, mesh.textureVertexCount());
  prepare(normals, mesh.normalCount());
  keepElement.expandTo(elements);
  for (int e = 0; e < elements; ++e) {
    int type, property, nv, nt, nn;
    int *v, *t, *n;
    mesh.getElement2(e, &type, &property, &nv, &v, &nt, &t, &nn, &n, nullptr);
    // Corners are required, but empty texture and normal runs pass. keep is asked last, so it sees
    // only properties of elements that passed the other checks.
    keepElement.data[e] = type >= GeometryInterface::kPolygon && type <= GeometryInterface::kPoint && nv > 0 &&
                          within(v, nv, mesh.vertexCount()) && within(t, nt, mesh.textureVertexCount()) &&
                          within(n, nn, mesh.normalCount()) && (!keep || keep(context, property));
  }
  // Each kind is numbered in its own order of first use, which one walk
  // over the elements gives for all three.
  for (int e = 0; e < elements; ++e) {
    if (!keepElement.data[e]) continue;
    int type, property, nv, nt, nn;
    int *v, *t, *n;
    mesh.getElement2(e, &type, &property, &nv, &v, &nt, &t, &nn, &n, nullptr);
    number(vertices, v, nv);
    number(textures, t, nt);
    number(normals, n, nn);
  }
}
