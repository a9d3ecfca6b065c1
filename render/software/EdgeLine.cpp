/*
 * Measures points along and across a projected edge, so that the sample test and the polygon
 * rejection share one box: the segment grown by the half-width on every side.
 */
#include "render/software/EdgeLine.h"

#include <cmath>

EdgeLine::EdgeLine(const Vector3& a, const Vector3& b, double w) : origin(a.x, a.y), halfWidth(w) {
  const Vector2 d(b.x - a.x, b.y - a.y);
  const double l2 = d.x * d.x + d.y * d.y;
  length = l2 > 0 ? std::sqrt(l2) : 0.0;
  // Both ends at one place: no direction, only the round ends cover.
  if (length > 0) dir = d / length;
  normal = Vector2(-dir.y, dir.x);
}

bool EdgeLine::contains(double x, double y) const {
  const double along = (x - origin.x) * dir.x + (y - origin.y) * dir.y;
  const double across = (x - origin.x) * normal.x + (y - origin.y) * normal.y;
  if (along < -halfWidth || along > length + halfWidth || std::fabs(across) > halfWidth) return false;
  if (length == 0.0) return (x - origin.x) * (x - origin.x) + (y - origin.y) * (y - origin.y) <= halfWidth * halfWidth;
  if (along >= 0 && along <= length) return true;
  // Only box points past an end get here, and the round end cuts the corners: with half-width 2
  // and length 10, along 11 and across 1.8 give 1 + 3.24 > 4, outside.
  const double r2 = halfWidth * halfWidth;
  return along * along + across * across <= r2 || (along - length) * (along - length) + across * across <= r2;
}

bool EdgeLine::excludes(int n, const Vector2* p) const {
  if (n <= 0) return true;
  bool before = true, after = true, below = true, above = true;
  for (int i = 0; i < n; ++i) {
    const double along = (p[i].x - origin.x) * dir.x + (p[i].y - origin.y) * dir.y;
    const double across = (p[i].x - origin.x) * normal.x + (p[i].y - origin.y) * normal.y;
    // A flag survives only while every point is strictly past that same side; points past
    // different sides clear all four, so false does not prove a crossing.
    before &= along < -halfWidth;
    after &= along > length + halfWidth;
    below &= across < -halfWidth;
    above &= across > halfWidth;
  }
  return before || after || below || above;
}
