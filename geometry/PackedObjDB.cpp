/*
 * Flattens a mesh into one array of shared vertices, one of indices and one of primitives, each
 * primitive owning the next count entries of the indices. pack() takes the elements as they are,
 * while tileAndPack() sends polygons through cutElement(), which hands the pieces to
 * addPackedPolygon(). Both go through findOrAddVertex(), which finds equal vertices with a hash
 * table that is needed only while packing and is emptied afterwards.
 */
#include "core/Diagnostics.h"
#include "geometry/PackedObjDB.h"

#include <cstdint>
#include <cstdio>

#include "core/PlaneEq.h"
#include "geometry/ElementMaterialSource.h"
#include "geometry/ObjDB.h"
#include "geometry/xfmNormal.h"

namespace {

// The table's keys are vertex indices carried in pointers, not addresses, so they stay valid when
// the vertex array grows and moves.
void* indexKey(int i) { return reinterpret_cast<void*>(static_cast<intptr_t>(i)); }
int keyIndex(void* key) { return static_cast<int>(reinterpret_cast<intptr_t>(key)); }

bool isCartoon(ElementMaterialSource* object, int element) {
  if (!object) return false;
  const MaterialStyleSource* material = object->getElementMtl(element, true);
  return material && material->materialStyle() == MaterialStyleSource::kCartoonStyle;
}

// A grow step from a count of the source, kept positive and sane.
int32_t growStep(long long wanted) {
  // With 3000 source vertices, tileAndPack() asks for a vertex step of 6000; with 10 million it
  // asks for 20 million and gets 16777216, which also fits the 32-bit result.
  constexpr long long kMaxStep = 1 << 24;
  if (wanted < qrArrayClass<int>::kDefaultStep) return qrArrayClass<int>::kDefaultStep;
  return static_cast<int32_t>(wanted > kMaxStep ? kMaxStep : wanted);
}

void reportSkipped(const char* who, int element) {
  Diagnostics::report("%s: element %d refers outside the mesh, skipped.", who, element);
}

}  // namespace

// The comparison is exact, on the stored floats. A vertex with a NaN in it equals nothing, so it
// is never shared.
int vertexEqual(void* context, void* entryKey, void* key) {
  const PackedObjDB& mesh = *static_cast<const PackedObjDB*>(context);
  const PackedVertex& a = mesh.vertices.data[keyIndex(entryKey)];
  const PackedVertex& b = mesh.vertices.data[keyIndex(key)];
  return a.u == b.u && a.v == b.v && a.nx == b.nx && a.ny == b.ny && a.nz == b.nz && a.x == b.x && a.y == b.y &&
         a.z == b.z;
}

// The hash table is left out: its entries are freed by the mesh that made them, and a finished
// mesh does not need them.
PackedObjDB::PackedObjDB(const PackedObjDB& other)
    : vertices(other.vertices), indices(other.indices), primitives(other.primitives), bounds(other.bounds) {}

PackedObjDB::~PackedObjDB() { cleanUp(); }

PackedObjDB& PackedObjDB::operator=(const PackedObjDB& other) {
  if (this == &other) return *this;
  cleanUp();  // its entries name vertices that are about to be replaced
  vertices = other.vertices;
  indices = other.indices;
  primitives = other.primitives;
  bounds = other.bounds;
  return *this;
}

void PackedObjDB::reset() {
  vertices.count = 0;
  indices.count = 0;
  primitives.count = 0;
  bounds.reset();
  cleanUp();
}

hashEntry** PackedObjDB::vertexTable() {
  // The buckets are made at the first vertex and must be null before anything is looked up in
  // them.
  if (m_table.count == 0) {
    m_table.expandTo(kVertexHashBuckets);
    for (int b = 0; b < kVertexHashBuckets; ++b) m_table.data[b] = nullptr;
  }
  return m_table.data;
}

void PackedObjDB::cleanUp() {
  if (m_table.count > 0) hashDelete(m_table.data, m_table.count, nullptr, nullptr);
}

int PackedObjDB::findOrAddVertex(Vector3 position, Vector3 normal, Vector3 texture) {
  const PackedVertex candidate = {static_cast<float>(texture.x),  static_cast<float>(texture.y),
                                  static_cast<float>(normal.x),   static_cast<float>(normal.y),
                                  static_cast<float>(normal.z),   static_cast<float>(position.x),
                                  static_cast<float>(position.y), static_cast<float>(position.z)};
  // The candidate is added before the lookup because vertexEqual() reads both vertices from the
  // array by index. When an equal one is found, the candidate is taken off the end again.
  const int i = vertices.add(candidate);
  const int bucket = vertexHash(candidate);
  hashEntry** table = vertexTable();
  void* found = nullptr;
  if (hashRetrieve(table, indexKey(i), &found, bucket, vertexEqual, this)) {
    vertices.count--;
    return keyIndex(found);
  }
  // Only a new vertex can widen the bounds; a shared one has the same position as a vertex already
  // counted.
  bounds.expand(position);
  // Without an entry the vertex simply stays unshared.
  hashEnter(table, indexKey(i), indexKey(i), bucket);
  return i;
}

// The cosine between normal and direction serves as both coordinates, held within 0.01 to 0.99: a
// normal along a unit direction gives 0.99, one facing away 0.01. The direction is used at the
// length it is given.
Vector3 PackedObjDB::cartoonCoordinate(const Vector3& normal, const Vector3& direction, const Matrix4* matrix) {
  const Vector3 n = unit(matrix ? xfmNormal(*matrix, normal) : normal);
  double d = dot(n, direction);
  // Written so that a NaN lands on the lower limit.
  if (!(d >= 0.01)) d = 0.01;
  if (d > 0.99) d = 0.99;
  return Vector3(d, d, 0.0);
}

bool PackedObjDB::pack(const ObjDB& mesh, ElementMaterialSource* object, Vector3* direction, Matrix4* matrix) {
  reset();
  bool made = false;
  for (int i = 0; i < mesh.elements.count; ++i) {
    // An element that is skipped must add neither primitive nor indices, or the index runs of all
    // later primitives would shift.
    if (!mesh.elementIndicesValid(i)) {
      reportSkipped("pack", i);
      continue;
    }
    const ObjElement& e = mesh.elements.data[i];
    const bool cartoon = isCartoon(object, i) && direction;
    primitives.add(PrimDescription{e.type, e.count, e.property});
    Vector3 texture = Vector3::zero();
    // Without normals of its own, the element has one normal for all its corners, so it is worked
    // out once before the loop.
    Vector3 normal = e.normals ? Vector3::zero() : mesh.elementNormal(i);
    for (int k = 0; k < e.count; ++k) {
      const Vector3& position = mesh.vertices.data[e.vertices[k]];
      // The normal must be set before the texture step, which may derive the cartoon coordinate
      // from it.
      if (e.normals) normal = mesh.normals.data[e.normals[k]];
      // An element without textures keeps the zero coordinate, even when its material is a cartoon
      // one.
      if (e.textures) {
        if (cartoon) {
          texture = cartoonCoordinate(normal, *direction, matrix);
          made = true;
        } else {
          texture = mesh.textureVertices.data[e.textures[k]];
        }
      }
      indices.add(findOrAddVertex(position, normal, texture));
    }
  }
  cleanUp();
  return made;
}

bool PackedObjDB::tileAndPack(const ObjDB& mesh, Vector3 size, Vector3 origin, ElementMaterialSource* object,
                              Vector3* direction, Matrix4* matrix) {
  // The steps are set before anything is added, so that a large mesh grows its arrays in few
  // steps. The LL factors keep the products from overflowing an int.
  vertices.step = growStep(2LL * mesh.vertices.count);
  indices.step = growStep(4LL * mesh.vertices.count);
  primitives.step = growStep(2LL * mesh.elements.count);
  reset();
  bool made = false;
  MeshPolygon polygon;
  for (int i = 0; i < mesh.elements.count; ++i) {
    const ObjElement& e = mesh.elements.data[i];
    // Lines and points are passed over without a report, so the index check is made for polygons
    // only.
    if (e.type != GeometryInterface::kPolygon) continue;
    if (!mesh.elementIndicesValid(i)) {
      reportSkipped("tileAndPack", i);
      continue;
    }
    polygon.load(mesh, i);
    if (e.textures && direction && isCartoon(object, i)) {
      const Vector3 planeNormal = e.normals ? Vector3::zero() : mesh.elementNormal(i);
      for (int k = 0; k < e.count; ++k) {
        const Vector3& normal = e.normals ? polygon.normals.data[k] : planeNormal;
        // The coordinates go into the loaded polygon, not the mesh, and before the cut, so that
        // the pieces are cut from a polygon that already has them.
        polygon.textures.data[k] = cartoonCoordinate(normal, *direction, matrix);
      }
      made = true;
    }
    cutElement(0, polygon, size, origin, addPackedPolygon, this);
  }
  cleanUp();
  return made;
}

void addPackedPolygon(void* context, const MeshPolygon& piece) {
  PackedObjDB& packed = *static_cast<PackedObjDB*>(context);
  const int n = piece.vertexCount();
  const bool textures = piece.hasTextures(), normals = piece.hasNormals();
  Vector3 normal = Vector3::zero();
  // A piece without normals takes the normal of the plane through its first three corners, for all
  // its corners.
  if (!normals && n >= 3)
    normal = PlaneEq(piece.positions.data[0], piece.positions.data[1], piece.positions.data[2]).normal();
  const Vector3 noTexture = Vector3::zero();
  const int start = packed.indices.count;
  for (int k = 0; k < n; ++k) {
    packed.indices.add(packed.findOrAddVertex(piece.positions.data[k], normals ? piece.normals.data[k] : normal,
                                              textures ? piece.textures.data[k] : noTexture));
  }
  if (n < 3) {
    // Taking back the indices keeps them in step with the primitives, since a piece of fewer than
    // three corners gets no primitive.
    packed.indices.count = start;
    return;
  }
  packed.primitives.add(PrimDescription{GeometryInterface::kPolygon, n, piece.property});
}
