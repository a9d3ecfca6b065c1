#pragma once

#include "core/Bounds3.h"
#include "core/Matrix4.h"
#include "core/PlaneEq.h"
#include "core/Storage.h"
#include "core/qrArrayClass.h"
#include "geometry/GeometryInterface.h"
#include "geometry/ObjElement.h"

// The mesh: indexed polygon, line and point geometry. Every element's index
// runs come from one pool of large chunks, so a mesh is built with one
// allocation per chunk and emptied as a whole (reset or assignment).
//
// Indices handed in through addElement are stored as given; the geometric
// queries read a position of an index outside the vertex array as the origin
// rather than outside the array.
class ObjDB : public GeometryInterface {
 public:
  static constexpr int kNewPoolChunk = 2048;
  static constexpr int kResetPoolChunk = 1024;

  Storage<int> pool;
  qrArrayClass<Vector3> vertices;
  qrArrayClass<Vector3> normals;
  qrArrayClass<Vector3> textureVertices;
  qrArrayClass<ObjElement> elements;

  ObjDB();
  ObjDB(const ObjDB& other);
  ObjDB& operator=(const ObjDB& other);

  // GeometryInterface
  int addVertex(const Vector3& v) override { return vertices.add(v); }
  int addNormal(const Vector3& n) override { return normals.add(n); }
  int addTextureVertex(const Vector3& t) override { return textureVertices.add(t); }
  int addElement(int type, int property, int nv, const int* v, int nt, const int* t, int nn, const int* n,
                 int smoothingGroup) override;
  int vertexCount() const override { return vertices.count; }
  int textureVertexCount() const override { return textureVertices.count; }
  int normalCount() const override { return normals.count; }
  int elementCount() const override { return elements.count; }
  const Vector3& getVertex(int i) const override { return vertices.data[i]; }
  const Vector3& getTextureVertex(int i) const override { return textureVertices.data[i]; }
  const Vector3& getNormal(int i) const override { return normals.data[i]; }
  void getElement(int i, int* type, int* property, int* nv, int* v, int* nt, int* t, int* nn, int* n,
                  int* smoothingGroup) const override;
  void getElement2(int i, int* type, int* property, int* nv, int** v, int* nt, int** t, int* nn, int** n,
                   int* smoothingGroup) const override;

  // All counts 0 (buffers kept), the pool emptied with chunks of 1024.
  void reset();

  // 0, or -1 for an index outside the array (nothing changes then).
  int setVertex(int i, const Vector3& v);
  int setTextureVertex(int i, const Vector3& t);

  // A new texture run of the n indices when n equals the element's count;
  // otherwise the element loses its texture run.
  int modifyElementTexCoords(ObjElement* element, int n, const int* textures);

  // True when every index of element i lies within its array.
  bool elementIndicesValid(int i) const;

  Bounds3 elementBounds(int i) const;
  PlaneEq elementPlane(int i) const;
  Vector3 elementNormal(int i) const;
  // True when no corner's cross product of its two edges has a squared
  // length above tol; false for an index outside the element list.
  bool isSliverPolygon(int i, double tol) const;

  // Vertex normals: faces meeting at a vertex share a normal when they lie
  // within the crease angle (degrees; a negative angle means 89.9) of the
  // group's first face, or always with smoothAll. Rebuilds the normal array.
  int makeVertexNormals(double angle, bool smoothAll);
  // Wire groups: faces joined through any shared vertex within the crease
  // angle; each element's smoothing group becomes its group's lowest index.
  int makeWireGroups(double angle);

  // Reorders the elements farthest first, as seen from eye after the
  // matrix transforms the mesh; every call measures from the eye it is given.
  void sortFarToNear(Vector3& eye, const Matrix4& m);

  // The stored position of vertex index i, or the origin when i is outside.
  const Vector3& position(int i) const { return (i >= 0 && i < vertices.count) ? vertices.data[i] : NullVertex; }

 private:
  int* copyRun(int n, const int* src);
  void resetSteps();
};

// The crease limit of the normal passes: the cosine of the angle (degrees;
// 89.9 when negative).
double creaseLimit(double angle);
