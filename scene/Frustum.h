// Frustum: the volume a marquee selects, between the near and far planes.
//
// Built from four pick rays through the marquee's top-left, top-right,
// bottom-left and bottom-right corners (in that order); its six planes then
// face outwards, and a point is inside when it lies below all six.
#pragma once

#include "core/PlaneEq.h"
#include "core/Vector3.h"
#include "core/qrArrayClass.h"

class GeometryInterface;
struct Ray;

class Frustum {
 public:
  Frustum() = default;
  Frustum(const Frustum&) = default;
  Frustum& operator=(const Frustum&) = default;
  Frustum(const Ray& r0, const Ray& r1, const Ray& r2, const Ray& r3);

  // Recomputes the planes from the corners.
  void buildPlanes();

  // Whether the polygon reaches into the frustum (touching is not enough).
  bool intersects(const qrArrayClass<Vector3>& polygon) const;
  // Whether the mesh does; it must be in the space of the corners.
  bool intersects(const GeometryInterface* mesh) const;

  // Corners 0 to 3 are the rays' start points (near plane), 4 to 7 their
  // end points (far plane).
  Vector3 corners[8] = {};
  // Near, far, then the sides through rays 0 and 2, 1 and 3, 0 and 1, 2 and 3.
  PlaneEq planes[6];

 private:
  // Bit k set when p lies on or inside plane k.
  int insideCode(const Vector3& p) const;
};
