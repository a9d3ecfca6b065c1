/*
 * Builds cubes and spheres for the mesh tests and measures meshes. The builders append to whatever
 * the mesh already holds and wind each face so that neighbours run along their shared edge in
 * opposite directions. The closedness check relies on that winding, while the area measures sum
 * polygons of type 0 and ignore which way they face.
 */
#include "MeshTestShapes.h"

#include <cmath>
#include <map>
#include <utility>

#include "geometry/ElementView.h"

namespace meshtest {

namespace {

// Corners of the cube by bit: 1 x, 2 y, 4 z.
const int kFaces[6][4] = {
    {0, 2, 3, 1},  // z = 0, facing -z
    {4, 5, 7, 6},  // z = 1
    {0, 1, 5, 4},  // y = 0
    {2, 6, 7, 3},  // y = 1
    {0, 4, 6, 2},  // x = 0
    {1, 3, 7, 5},  // x = 1
};
// Entry f belongs to face f of kFaces, so the two tables must keep the same order.
const Vector3 kFaceNormals[6] = {Vector3(0, 0, -1), Vector3(0, 0, 1),  Vector3(0, -1, 0),
                                 Vector3(0, 1, 0),  Vector3(-1, 0, 0), Vector3(1, 0, 0)};

// Corner 5 has bits 1 and 4 set, so it lies at (size, 0, size) from the offset.
Vector3 cubeCorner(int bits, double size, Vector3 offset) {
  return offset + Vector3((bits & 1) ? size : 0, (bits & 2) ? size : 0, (bits & 4) ? size : 0);
}

}  // namespace

void makeCube(ObjDB& mesh, bool faceNormals, bool textures, double size, Vector3 offset) {
  const int base = mesh.vertexCount();
  for (int i = 0; i < 8; ++i) mesh.addVertex(cubeCorner(i, size, offset));
  const int tbase = mesh.textureVertexCount();
  if (textures) {
    mesh.addTextureVertex(Vector3(0, 0, 0));
    mesh.addTextureVertex(Vector3(1, 0, 0));
    mesh.addTextureVertex(Vector3(1, 1, 0));
    mesh.addTextureVertex(Vector3(0, 1, 0));
  }
  for (int f = 0; f < 6; ++f) {
    int v[4], t[4], n[4];
    // One normal serves all four corners of a face. Without normals the -1 is never used, since
    // the run is passed with a count of 0.
    const int normal = faceNormals ? mesh.addNormal(kFaceNormals[f]) : -1;
    for (int k = 0; k < 4; ++k) {
      v[k] = base + kFaces[f][k];
      t[k] = tbase + k;
      n[k] = normal;
    }
    mesh.addElement(0, f, 4, v, textures ? 4 : 0, t, faceNormals ? 4 : 0, n, -1);
  }
}

// Each face gets four vertices of its own, 24 in all, so no two faces share an edge by index and
// the mesh counts as open until it is welded.
void makeSplitCube(ObjDB& mesh) {
  for (int f = 0; f < 6; ++f) {
    int v[4];
    for (int k = 0; k < 4; ++k) v[k] = mesh.addVertex(cubeCorner(kFaces[f][k], 1.0, Vector3::zero()));
    mesh.addElement(0, 0, 4, v, 0, nullptr, 0, nullptr, -1);
  }
}

// Needs at least 2 rings, as the caps use ring 1 and ring rings - 1. The mesh gains 2 + (rings -
// 1) * segments vertices.
void makeSphere(ObjDB& mesh, double radius, int rings, int segments) {
  const double pi = 3.14159265358979323846;
  const int top = mesh.addVertex(Vector3(0, 0, radius));
  const int first = mesh.vertexCount();
  for (int r = 1; r < rings; ++r) {
    const double phi = pi * r / rings;
    for (int s = 0; s < segments; ++s) {
      const double theta = 2 * pi * s / segments;
      mesh.addVertex(Vector3(radius * std::sin(phi) * std::cos(theta), radius * std::sin(phi) * std::sin(theta),
                             radius * std::cos(phi)));
    }
  }
  const int bottom = mesh.addVertex(Vector3(0, 0, -radius));
  // Rings count from 1, and the remainder closes the seam: s = segments gives the first vertex of
  // the ring again.
  auto at = [&](int ring, int s) { return first + (ring - 1) * segments + (s % segments); };
  for (int s = 0; s < segments; ++s) {
    const int cap[3] = {top, at(1, s), at(1, s + 1)};
    mesh.addElement(0, 0, 3, cap, 0, nullptr, 0, nullptr, -1);
    for (int r = 1; r + 1 < rings; ++r) {
      const int quad[4] = {at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1)};
      mesh.addElement(0, 1, 4, quad, 0, nullptr, 0, nullptr, -1);
    }
    const int foot[3] = {bottom, at(rings - 1, s + 1), at(rings - 1, s)};
    mesh.addElement(0, 2, 3, foot, 0, nullptr, 0, nullptr, -1);
  }
}

// Half the length of the summed cross products holds for concave flat polygons too, since parts
// turning the other way subtract. Fewer than three corners give 0.
double area(const qrArrayClass<Vector3>& corners) {
  Vector3 n = Vector3::zero();
  for (int k = 0; k < corners.count; ++k) n += corners.data[k] ^ corners.data[(k + 1) % corners.count];
  return 0.5 * n.length();
}

double polygonArea(const GeometryInterface& geometry) {
  double sum = 0;
  ElementView e;
  qrArrayClass<Vector3> corners;
  for (int i = 0; i < geometry.elementCount(); ++i) {
    if (!e.read(geometry, i) || e.type != 0) continue;
    corners.count = 0;
    for (int k = 0; k < e.count; ++k) corners.add(geometry.getVertex(e.vertices[k]));
    sum += area(corners);
  }
  return sum;
}

double packedArea(const PackedObjDB& packed) {
  double sum = 0;
  int next = 0;
  qrArrayClass<Vector3> corners;
  for (int p = 0; p < packed.primitives.count; ++p) {
    const PrimDescription& prim = packed.primitives.data[p];
    corners.count = 0;
    for (int k = 0; k < prim.count; ++k) {
      const PackedVertex& v = packed.vertices.data[packed.indices.data[next + k]];
      corners.add(Vector3(v.x, v.y, v.z));
    }
    // The indices of all primitives lie end to end, so this must advance for types that add no
    // area as well.
    next += prim.count;
    if (prim.type == 0) sum += area(corners);
  }
  return sum;
}

// Counts directed edges: in a closed, evenly wound surface each occurs once and its reverse once.
// A border lacks the reverse, and a flipped or doubled face repeats a direction. A mesh without
// polygons is not closed.
bool isClosed(const GeometryInterface& geometry) {
  std::map<std::pair<int, int>, int> edges;
  ElementView e;
  for (int i = 0; i < geometry.elementCount(); ++i) {
    if (!e.read(geometry, i) || e.type != 0) continue;
    for (int k = 0; k < e.count; ++k) edges[{e.vertices[k], e.vertices[(k + 1) % e.count]}]++;
  }
  for (const auto& [edge, count] : edges) {
    auto back = edges.find({edge.second, edge.first});
    if (count != 1 || back == edges.end() || back->second != 1) return false;
  }
  return !edges.empty();
}

}  // namespace meshtest
