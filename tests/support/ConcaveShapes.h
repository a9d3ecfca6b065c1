// Flat concave polygons (in the plane z = 0) that a fan from the first
// corner would not cover, shared by the tests of splitting and writing faces.
#pragma once

#include <cmath>
#include <vector>

#include "core/Vector3.h"

namespace concave {

// A U of area 7 in a 3 x 3 square.
inline std::vector<Vector3> letterU() {
  return {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {2, 3, 0}, {2, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};
}

// Points on the outer radius between corners on the inner one; area
// 2 * points * (outer * inner * sin(pi / points)) / 2.
inline std::vector<Vector3> star(int points, double outer, double inner) {
  std::vector<Vector3> p;
  for (int k = 0; k < 2 * points; ++k) {
    const double a = M_PI * k / points, r = k % 2 ? inner : outer;
    p.push_back(Vector3(r * std::cos(a), r * std::sin(a), 0));
  }
  return p;
}

// Teeth 1 wide and 2 long, gaps 1 wide, on a back 1 high: area 4 * teeth - 1.
inline std::vector<Vector3> comb(int teeth) {
  std::vector<Vector3> p{{0, 0, 0}, {2.0 * teeth - 1, 0, 0}};
  for (int t = teeth - 1; t >= 0; --t) {
    p.push_back(Vector3(2.0 * t + 1, 3, 0));
    p.push_back(Vector3(2.0 * t, 3, 0));
    if (t > 0) {
      p.push_back(Vector3(2.0 * t, 1, 0));
      p.push_back(Vector3(2.0 * t - 1, 1, 0));
    }
  }
  return p;
}

// A square notched from above, its bottom side in five collinear corners: area 10.
inline std::vector<Vector3> collinearRun() {
  return {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 1, 0}, {0, 4, 0}};
}

}  // namespace concave
