// The two crease-angle passes of ObjDB: vertex normals and wire groups.
#include <algorithm>
#include <cmath>

#include "geometry/ObjDB.h"
#include "geometry/UnionFind.h"
#include "geometry/VertexReference.h"

double creaseLimit(double angle) {
  if (angle < 0.0) angle = 89.9;
  return std::cos(angle * 0.01745329278);
}

namespace {

// One unit face normal per element (zero for a degenerate element).
void faceNormals(const ObjDB& mesh, qrArrayClass<Vector3>& out) {
  out.expandTo(mesh.elements.count);
  for (int i = 0; i < mesh.elements.count; ++i) out.data[i] = unit(mesh.elementNormal(i));
}

// Every corner of every element, sorted by vertex index, then by corner
// position; the element index breaks the remaining ties so that runs are
// reproducible.
void cornerList(const ObjDB& mesh, qrArrayClass<VertexReference>& out) {
  out.count = 0;
  for (int i = 0; i < mesh.elements.count; ++i) {
    const ObjElement& e = mesh.elements.data[i];
    for (int k = 0; k < e.count; ++k) out.add(VertexReference{e.vertices[k], i, k, 0});
  }
  std::sort(out.data, out.data + out.count, [](const VertexReference& a, const VertexReference& b) {
    if (a.vertex != b.vertex) return a.vertex < b.vertex;
    if (a.corner != b.corner) return a.corner < b.corner;
    return a.element < b.element;
  });
}

// The end of the run of corners that share entry j's vertex.
int runEnd(const qrArrayClass<VertexReference>& list, int j) {
  int m = j + 1;
  while (m < list.count && list.data[m].vertex == list.data[j].vertex) ++m;
  return m;
}

}  // namespace

int ObjDB::makeVertexNormals(double angle, bool smoothAll) {
  const double limit = creaseLimit(angle);

  // Every element gets a normal run, every entry of it -1.
  qrArrayClass<int> minusOnes;
  for (int i = 0; i < elements.count; ++i) {
    ObjElement& e = elements.data[i];
    if (!e.normals && e.count > 0) {
      minusOnes.expandTo(e.count);
      e.normals = pool.add(minusOnes.data, e.count);
    }
    for (int k = 0; k < e.count; ++k) e.normals[k] = -1;
  }

  qrArrayClass<Vector3> face;
  faceNormals(*this, face);
  qrArrayClass<VertexReference> list;
  cornerList(*this, list);

  normals.count = 0;
  for (int j = 0; j < list.count; ++j) {
    VertexReference& first = list.data[j];
    if (first.done) continue;
    const Vector3& seed = face.data[first.element];
    const int k = normals.add(seed);
    elements.data[first.element].normals[first.corner] = k;
    first.done = 1;
    const int end = runEnd(list, j);
    for (int m = j + 1; m < end; ++m) {
      VertexReference& other = list.data[m];
      if (other.done) continue;
      const Vector3& f = face.data[other.element];
      if (smoothAll || dot(f, seed) >= limit) {
        normals.data[k] += f;
        elements.data[other.element].normals[other.corner] = k;
        other.done = 1;
      }
    }
  }
  for (int i = 0; i < normals.count; ++i) normals.data[i] = unit(normals.data[i]);
  return 0;
}

int ObjDB::makeWireGroups(double angle) {
  const double limit = creaseLimit(angle);

  qrArrayClass<Vector3> face;
  faceNormals(*this, face);
  qrArrayClass<VertexReference> list;
  cornerList(*this, list);

  // Each group is named by its lowest element.
  UnionFind groups(elements.count);

  for (int j = 0; j < list.count;) {
    const int end = runEnd(list, j);
    for (int a = j; a < end; ++a) {
      for (int b = a + 1; b < end; ++b) {
        const int ea = list.data[a].element, eb = list.data[b].element;
        if (dot(face.data[ea], face.data[eb]) < limit) continue;
        groups.join(ea, eb);
      }
    }
    j = end;
  }

  for (int i = 0; i < elements.count; ++i) elements.data[i].smoothingGroup = groups.find(i);
  return 0;
}
