// EdgeLine: a capsule around one projected edge, in sub-pixels; the lines of
// wireframe and hidden-line materials keep only the samples under them.
#pragma once

#include "core/Vector2.h"
#include "core/Vector3.h"

struct EdgeLine {
  Vector2 dir;     // unit direction from the first end
  Vector2 normal;  // (-dir.y, dir.x)
  Vector2 origin;  // the first end
  double length = 0.0;
  double halfWidth = 0.0;

  EdgeLine() = default;
  // From two projected points (x and y are used) and the half-width.
  EdgeLine(const Vector3& a, const Vector3& b, double halfWidth);

  // Whether the point lies in the capsule: the band along the segment or a
  // round end.
  bool contains(double x, double y) const;
  // Whether all n points lie on one side of the capsule's box, so that the
  // line cannot cross the polygon they outline.
  bool excludes(int n, const Vector2* points) const;
};
