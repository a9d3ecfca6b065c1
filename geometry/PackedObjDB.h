#pragma once

#include "core/Bounds3.h"
#include "core/Matrix4.h"
#include "core/qrArrayClass.h"
#include "geometry/HashTable.h"
#include "geometry/MeshPolygon.h"
#include "geometry/PackedVertex.h"

class ObjDB;
class ElementMaterialSource;

// The drawing form of a mesh: interleaved single-precision vertices shared
// between corners that agree in position, normal and texture coordinate, an
// array of 32-bit vertex indices, and primitives that split the index array
// into consecutive runs.
//
// The table through which corners find their shared vertex belongs to the
// packed mesh itself, so that a vertex is only ever shared with vertices of
// the same mesh; packing empties it when it is done.
class PackedObjDB {
 public:
  qrArrayClass<PackedVertex> vertices;
  qrArrayClass<int> indices;
  qrArrayClass<PrimDescription> primitives;
  Bounds3 bounds;

  PackedObjDB() = default;
  PackedObjDB(const PackedObjDB& other);
  ~PackedObjDB();
  // Copies the three arrays and the bounds.
  PackedObjDB& operator=(const PackedObjDB& other);

  // The three counts 0 (buffers kept), the bounds and the vertex table emptied.
  void reset();

  // Packs the whole mesh, every element whatever its type. With an object
  // and a direction, elements of cartoon materials that have texture runs
  // get coordinates from their normals (taken through the matrix when one
  // is given); true when at least one such coordinate was made. Elements
  // that refer outside the mesh are left out.
  bool pack(const ObjDB& mesh, ElementMaterialSource* object, Vector3* direction, Matrix4* matrix);
  // Packs the mesh's polygons cut into the cells of a grid of the given cell
  // size and origin; otherwise as pack.
  bool tileAndPack(const ObjDB& mesh, Vector3 size, Vector3 origin, ElementMaterialSource* object, Vector3* direction,
                   Matrix4* matrix);

  // The index of the vertex with these values, added when no equal one is
  // in the vertex table yet.
  int findOrAddVertex(Vector3 position, Vector3 normal, Vector3 texture);

  // Empties the vertex table; the packed arrays stay.
  void cleanUp();

 private:
  hashEntry** vertexTable();
  // The cartoon coordinate (d, d, 0) of a normal seen along the direction.
  static Vector3 cartoonCoordinate(const Vector3& normal, const Vector3& direction, const Matrix4* matrix);

  qrArrayClass<hashEntry*> m_table;
};

// The callback of tileAndPack: packs the piece into the PackedObjDB given as
// context.
void addPackedPolygon(void* context, const MeshPolygon& piece);

// Context: a PackedObjDB; keys: vertex indices. 1 when all eight floats of
// the two vertices are equal.
int vertexEqual(void* context, void* entryKey, void* key);
