// PrimitiveBuilder: fills a mesh with one parametric primitive, centred on
// the origin with y up.
//
// Every generated point adds one vertex and one texture vertex, so that a
// point's vertex and texture indices agree. Elements are polygons of
// smoothing group -1 whose property is the number of the part they belong
// to. Where an element shares a position across a seam or at a pole, its
// vertex run names the earlier point while its texture run keeps the point's
// own index. Normals are left to the caller.
#pragma once

#include "core/Vector3.h"

class ObjDB;

class PrimitiveBuilder {
 public:
  using InterruptFunc = bool (*)(int done, int total);

  // n is the segment count of the tolerance; the counts around circles,
  // rings and heights follow from it.
  PrimitiveBuilder(ObjDB& mesh, int n, InterruptFunc interrupt);

  // Radii along x, y and z.
  void sphere(double rx, double ry, double rz);
  // Width along x, height along y, in the z = 0 plane. Asks the interrupt
  // hook before every row; a true answer throws a cancelled Failure.
  void plane(double w, double h);
  // The part switches are those of the object, in keyword order.
  void cube(double w, double h, double d, const bool* faceOn);
  // Radius along x, height, radius along z.
  void cylinder(double rx, double h, double rz, const bool* faceOn);
  void cone(double rx, double h, double rz, const bool* faceOn);
  // Ring radii along x and z, tube radius.
  void torus(double rx, double rz, double tube);
  void pyramid3(double w, double h, double d, const bool* faceOn);
  void pyramid4(double w, double h, double d, const bool* faceOn);

  const int n;  // segments of a grid face side
  const int A;  // segments around a circle
  const int L;  // latitude segments of the sphere
  const int R;  // height segments of cylinder and cone sides
  const int M;  // segments around the torus ring

 private:
  // A grid face's corners: points (0, 0), (0, n), (n, 0) and (n, n).
  struct Corners {
    Vector3 p00, p0n, pn0, pnn;
  };
  // One grid face: n + 1 rows of n + 1 points, point (i, j) between the
  // corners at s = j / n, t = i / n with texture (s, t) or, mirrored,
  // (1 - s, t); and a quad for every i and j from 1 to n with the corners
  // (i, j), (i, j-1), (i-1, j-1), (i-1, j), or the reverse order. Points on
  // a side depend only on that side's two corners, whichever way the face
  // runs, so faces built from the same corners meet in equal positions.
  // With askInterrupt the hook is asked before every row.
  void gridFace(int property, bool reversed, const Corners& corners, bool mirrored, bool askInterrupt = false);
  // The point k / n of the way from a to b, equal to between(b, a, n - k).
  Vector3 between(const Vector3& a, const Vector3& b, int k) const;
  // The side of a cylinder or cone: the radius factor at height t.
  void roundSide(double rx, double h, double rz, bool narrowing);
  // The corner orders of cap triangles (centre c, rim points j-1 and j).
  enum CapOrder { kTopCap, kBottomCap, kConeBottom };
  // A cap disc at height y: its centre, then rim points 0 to A, and a
  // triangle per rim segment facing up (top) or down (the bottoms).
  void cap(double rx, double y, double rz, int property, CapOrder order);
  int point(const Vector3& position, const Vector3& texture);
  void polygon(int property, int count, const int* vertices, const int* textures);

  ObjDB& mesh;
  InterruptFunc interrupt;
};
