#pragma once

#include <algorithm>
#include <iosfwd>

#include "core/Vector2.h"

// An axis-aligned 2D box. The empty box holds every minimum at 1e20 and every
// maximum at -1e20, so the first point expanded into it becomes both limits.
struct Bounds2 {
  static constexpr double kEmptyMin = 1e20;
  static constexpr double kEmptyMax = -1e20;

  // Storage order: each axis's minimum and maximum side by side.
  double minX = kEmptyMin;
  double maxX = kEmptyMax;
  double minY = kEmptyMin;
  double maxY = kEmptyMax;

  constexpr Bounds2() = default;
  // Argument order (min x, min y, max x, max y) differs from the storage order.
  constexpr Bounds2(double minX_, double minY_, double maxX_, double maxY_)
      : minX(minX_), maxX(maxX_), minY(minY_), maxY(maxY_) {}

  constexpr void reset() { *this = Bounds2(); }
  constexpr void set(double minX_, double minY_, double maxX_, double maxY_) {
    *this = Bounds2(minX_, minY_, maxX_, maxY_);
  }

  // Two independent limits per axis, so a point into the empty box sets both.
  // By min and max rather than tests: whether a point lies beyond the box so
  // far is data the processor cannot predict. (std::min(m, x) takes x only
  // when x < m, so a NaN changes nothing.)
  constexpr void expand(double x, double y) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  constexpr void expand(const Vector2& p) { expand(p.x, p.y); }

  // The edges belong to the box. The four sides are counted rather than
  // tested one by one: a point within some sides of a box is common and as
  // good as random, so a branch per side would often be mispredicted.
  constexpr bool contains(double x, double y) const {
    return (minX <= x) + (x <= maxX) + (minY <= y) + (y <= maxY) == 4;
  }
  constexpr bool contains(const Vector2& p) const { return contains(p.x, p.y); }

  constexpr bool isNull() const { return minX > maxX || minY > maxY; }

  constexpr bool operator==(const Bounds2&) const = default;
};

// Readable in a failing test: "x [min, max] y [min, max]", or "empty".
void PrintTo(const Bounds2& b, std::ostream* os);
