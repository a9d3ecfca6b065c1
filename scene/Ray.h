// Ray: a pick segment, from a start point to an end point.
//
// A camera shoots it from its near plane to its far plane through an image
// point; graph nodes, objects and the marquee frustum test against it as the
// segment p0 + t (p1 - p0) for t from 0 to 1.
#pragma once

#include "core/Vector3.h"

struct Ray {
  Vector3 p0;  // start, on the near plane
  Vector3 p1;  // end, on the far plane

  Ray() = default;
  constexpr Ray(const Vector3& start, const Vector3& end) : p0(start), p1(end) {}
};
