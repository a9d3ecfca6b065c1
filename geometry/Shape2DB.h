#pragma once

#include "core/Bounds2.h"
#include "core/qrArrayClass.h"
#include "geometry/Geo2Interface.h"
#include "geometry/Shape2Element.h"

// The store of flattened 2D outlines: the flattener writes polylines into it
// through Geo2Interface, and the profile editor asks it for arc positions,
// nearest points and pieces of its polylines. Arc positions u run from 0 at
// an element's first vertex to 1 at its last; the queries need
// elemUpdateArclen to have run since the element was filled.
class Shape2DB : public Geo2Interface {
 public:
  qrArrayClass<Vector2> vertices;
  qrArrayClass<Vector2> normals;
  qrArrayClass<Vector2> textureVertices;
  qrArrayClass<Shape2Element> elements;

  Shape2DB();

  int addVertex(const Vector2& v) override { return vertices.add(v); }
  int addNormal(const Vector2& n) override { return normals.add(n); }
  int addTextureVertex(const Vector2& t) override { return textureVertices.add(t); }
  int addElement(int type, int property, int count, const int* v, int textureCount, const int* t, int normalCount,
                 const int* n) override;
  int vertexCount() const override { return vertices.count; }
  int textureVertexCount() const override { return textureVertices.count; }
  int normalCount() const override { return normals.count; }
  int elementCount() const override { return elements.count; }
  const Vector2& getVertex(int i) const override { return vertices.data[i]; }
  const Vector2& getTextureVertex(int i) const override { return textureVertices.data[i]; }
  const Vector2& getNormal(int i) const override { return normals.data[i]; }
  void getElement(int e, int* type, int* property, int* count, int* v, int* textureCount, int* t, int* normalCount,
                  int* n) const override;

  void reset();
  void elemUpdateArclen(int e);
  Bounds2 elementBounds(int e) const;
  int elemXYtoU(int e, const Vector2& p, double* u);
  int elemXYtoXYIJ(int e, const Vector2& p, Vector2* xy, Vector2* ij);
  int elemUtoXYIJ(int e, double u, Vector2* xy, Vector2* ij);
  int elemSpan(int e, double u0, double u1, qrArrayClass<Vector2>& out);

 private:
  // An element the queries can walk: in range and not a point.
  bool walkable(int e) const;
  // Corner k's position and normal; an index outside its array reads as zero.
  Vector2 corner(const Shape2Element& el, int k) const;
  Vector2 cornerNormal(const Shape2Element& el, int k) const;
  struct Nearest {
    int segment = 0;
    double t = 0;
    double before = 0;  // arc length before the segment
  };
  Nearest nearestSegment(const Shape2Element& el, const Vector2& p) const;
  // Point and unit normal at local parameter t of segment k.
  void onSegment(const Shape2Element& el, int k, double t, Vector2* xy, Vector2* ij) const;
};

// Distance from p to the segment a-b; t receives the parameter of the
// nearest point (0 for a segment shorter than the square root of 0.001).
double point2Line(const Vector2& p, const Vector2& a, const Vector2& b, double* t);
