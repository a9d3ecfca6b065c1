/*
 * Measures, intersects and shifts segments through signed distances to their implicit lines.
 */
#include "geometry/Line2.h"

#include <cmath>

double Line2::length() const {
  const double sum = length2();
  return sum > 0.0 ? std::sqrt(sum) : 0.0;
}

double Line2::tValue(const Vector2& p) const {
  const double len2 = length2();
  if (len2 == 0.0) return 0.0;
  return dot(p - origin, direction) / len2;
}

// Each segment's end distances to the other line give the crossing parameter. For (0,0)-(10,0)
// against (5,-5)-(5,5), d0 = -5 and d1 = 5 give s = 0.5; e0 = 5 and den = 10 give u = 0.5. Both
// must lie in 0 to 1, end points included.
bool Line2::intersects(const Line2& other, double* t) const {
  const double d0 = distance(other.origin);
  const double d1 = distance(other.end());
  if (d0 == d1) return false;  // other runs parallel to this line
  const double s = d0 / (d0 - d1);
  if (!(s >= 0.0 && s <= 1.0)) return false;
  const double e0 = other.distance(origin);
  const double den = e0 - other.distance(end());
  if (den > -kParallel && den < kParallel) return false;
  const double u = e0 / den;
  if (!(u >= 0.0 && u <= 1.0)) return false;
  if (t) *t = u;
  return true;
}

bool Line2::intersectionPoint(const Line2& other, Vector2* p) const {
  const double e0 = other.distance(origin);
  const double den = e0 - other.distance(end());
  if (den > -kParallel && den < kParallel) return false;
  if (p) *p = (*this)(e0 / den);
  return true;
}

Line2 Line2::offsetByNormal(double d) const {
  Line2 moved = *this;
  moved.origin = origin + normal * d;
  // The offset depends on the origin, so it must be recomputed after the move.
  moved.offset = -(normal.x * moved.origin.x + normal.y * moved.origin.y);
  return moved;
}
