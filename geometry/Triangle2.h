#pragma once

#include "core/Vector2.h"

// A 2D triangle record; det is minus twice the signed area of a, b, c, so it
// is exactly 0 when the corners are collinear.
struct Triangle2 {
  Vector2 e1;  // a - c
  Vector2 e2;  // b - c
  Vector2 c;
  double det;

  Triangle2(const Vector2& a, const Vector2& b, const Vector2& c_)
      : e1(a - c_), e2(b - c_), c(c_), det(e2.x * e1.y - e2.y * e1.x) {}
};
