#pragma once

#include <cmath>

#include "core/Vector2.h"

// The z component of the 3D cross product: positive when b turns left of a.
inline double cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

// An oriented 2D segment that doubles as an implicit line: normal·p + offset
// is the signed distance of p, positive on the left of the direction of travel.
class Line2 {
 public:
  Vector2 origin;     // first end point
  Vector2 direction;  // second end point minus first
  Vector2 normal;     // unit left normal; (1, 0) for a degenerate segment
  double offset = 0;  // -(normal·origin)

  // Squared lengths at or below this count as a degenerate segment.
  static constexpr double kDegenerate2 = 1e-5;
  // Intersection denominators closer to 0 than this count as parallel.
  static constexpr double kParallel = 1e-5;

  Line2() : origin(), direction(), normal() {}
  Line2(const Vector2& a, const Vector2& b) { set(a, b); }

  // Inline: outline lengths test every Bezier sample against such a line.
  void set(const Vector2& a, const Vector2& b) {
    origin = a;
    direction = b - a;
    const double len2 = length2();
    if (len2 > kDegenerate2) {
      const double len = std::sqrt(len2);
      normal = Vector2(-direction.y / len, direction.x / len);
    } else {
      normal = Vector2(1.0, 0.0);
    }
    offset = -(normal.x * origin.x + normal.y * origin.y);
  }

  double length() const;
  double length2() const { return direction.x * direction.x + direction.y * direction.y; }

  double distance(const Vector2& p) const { return normal.x * p.x + normal.y * p.y + offset; }
  // The left side, the line itself included.
  bool contains(const Vector2& p) const { return distance(p) >= 0.0; }

  Vector2 operator()(double t) const { return origin + direction * t; }
  Vector2 end() const { return origin + direction; }

  // Parameter of p's projection along the segment; 0 for a zero-length line.
  double tValue(const Vector2& p) const;

  // Segment against segment; t receives the parameter along this segment.
  bool intersects(const Line2& other, double* t) const;
  // Where the infinite lines meet; neither parameter is range-checked.
  bool intersectionPoint(const Line2& other, Vector2* p) const;

  // A copy moved sideways by d along the normal.
  Line2 offsetByNormal(double d) const;
};
