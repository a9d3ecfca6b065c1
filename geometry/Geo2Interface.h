#pragma once

#include "core/Vector2.h"

// The interface through which 2D outline geometry is built and read: as
// GeometryInterface with 2D vectors, element types 0 polygon, 1 polygon hole,
// 2 line, 3 point, and no smoothing group. Its own behaviour describes empty
// geometry.
class Geo2Interface {
 public:
  enum ElementType { kPolygon = 0, kPolyHole = 1, kLine = 2, kPoint = 3 };

  static const Vector2 NullVertex;

  virtual ~Geo2Interface() = default;

  virtual int addVertex(const Vector2& v);
  virtual int addNormal(const Vector2& n);
  virtual int addTextureVertex(const Vector2& t);
  virtual int addElement(int type, int property, int nv, const int* v, int nt, const int* t, int nn, const int* n);

  virtual int vertexCount() const;
  virtual int textureVertexCount() const;
  virtual int normalCount() const;
  virtual int elementCount() const;

  virtual const Vector2& getVertex(int i) const;
  virtual const Vector2& getTextureVertex(int i) const;
  virtual const Vector2& getNormal(int i) const;

  // Copies element i's lists into the caller's buffers, which must hold as
  // many entries as the element has corners.
  virtual void getElement(int i, int* type, int* property, int* nv, int* v, int* nt, int* t, int* nn, int* n) const;
};
