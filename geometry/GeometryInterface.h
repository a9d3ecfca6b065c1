#pragma once

#include "core/Vector3.h"

// The interface through which meshes are built and read: three independent
// indexed arrays (positions, texture vertices, normals) and a list of
// elements. An element has a type (0 polygon, 1 line, 2 point), a property
// (material index, -1 for none), a vertex index list and optional texture and
// normal index lists parallel to it, and a smoothing group (-1 for none).
//
// The interface's own behaviour describes empty geometry: adds keep nothing
// and answer -1, counts are 0, getters answer the shared zero vector.
class GeometryInterface {
 public:
  enum ElementType { kPolygon = 0, kLine = 1, kPoint = 2 };

  // The shared zero vector answered by getters of empty geometry.
  static const Vector3 NullVertex;

  virtual ~GeometryInterface() = default;

  virtual int addVertex(const Vector3& v);
  virtual int addNormal(const Vector3& n);
  virtual int addTextureVertex(const Vector3& t);
  // type, property, nv corners with vertex indices v, nt texture indices t,
  // nn normal indices n (a count of 0 means none), smoothing group.
  virtual int addElement(int type, int property, int nv, const int* v, int nt, const int* t, int nn, const int* n,
                         int smoothingGroup);

  virtual int vertexCount() const;
  virtual int textureVertexCount() const;
  virtual int normalCount() const;
  virtual int elementCount() const;

  virtual const Vector3& getVertex(int i) const;
  virtual const Vector3& getTextureVertex(int i) const;
  virtual const Vector3& getNormal(int i) const;

  // Copies element i's lists into the caller's buffers, which must hold as
  // many entries as the element has corners; lengths are written through
  // nv, nt and nn, the smoothing group only through a non-null pointer.
  virtual void getElement(int i, int* type, int* property, int* nv, int* v, int* nt, int* t, int* nn, int* n,
                          int* smoothingGroup) const;
  // As getElement, but answers pointers to the implementation's own lists,
  // valid until the geometry changes; a missing list is null with length 0.
  virtual void getElement2(int i, int* type, int* property, int* nv, int** v, int* nt, int** t, int* nn, int** n,
                           int* smoothingGroup) const;
};
