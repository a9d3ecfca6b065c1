#pragma once

#include <iosfwd>

#include "core/Vector3.h"

// An axis-aligned 3D box; the empty box is as for Bounds2 (minimum 1e20,
// maximum -1e20 on every axis).
struct Bounds3 {
  static constexpr double kEmptyMin = 1e20;
  static constexpr double kEmptyMax = -1e20;

  // Storage order: each axis's minimum and maximum side by side.
  double minX = kEmptyMin;
  double maxX = kEmptyMax;
  double minY = kEmptyMin;
  double maxY = kEmptyMax;
  double minZ = kEmptyMin;
  double maxZ = kEmptyMax;

  constexpr Bounds3() = default;
  // The corners are taken as given, not reordered.
  constexpr Bounds3(const Vector3& min, const Vector3& max)
      : minX(min.x), maxX(max.x), minY(min.y), maxY(max.y), minZ(min.z), maxZ(max.z) {}

  constexpr void reset() { *this = Bounds3(); }
  constexpr void set(const Vector3& min, const Vector3& max) { *this = Bounds3(min, max); }

  constexpr Vector3 minCorner() const { return Vector3(minX, minY, minZ); }
  constexpr Vector3 maxCorner() const { return Vector3(maxX, maxY, maxZ); }

  constexpr void expand(const Vector3& p) {
    if (p.x < minX) minX = p.x;
    if (p.x > maxX) maxX = p.x;
    if (p.y < minY) minY = p.y;
    if (p.y > maxY) maxY = p.y;
    if (p.z < minZ) minZ = p.z;
    if (p.z > maxZ) maxZ = p.z;
  }

  // True when b lies inside this box on all three axes, edges included.
  constexpr bool contains(const Bounds3& b) const {
    return b.minX >= minX && b.maxX <= maxX && b.minY >= minY && b.maxY <= maxY && b.minZ >= minZ && b.maxZ <= maxZ;
  }

  constexpr bool isNull() const { return minX > maxX || minY > maxY || minZ > maxZ; }

  // The 8 corners: bit 0 of i picks the maximum x, bit 1 the maximum y and
  // bit 2 the maximum z; corner 0 is the minimum corner, corner 7 the maximum.
  constexpr void getBoundingBox(Vector3* corners) const {
    for (int i = 0; i < 8; ++i)
      corners[i] = Vector3((i & 1) ? maxX : minX, (i & 2) ? maxY : minY, (i & 4) ? maxZ : minZ);
  }

  constexpr bool operator==(const Bounds3&) const = default;
};

// Readable in a failing test: "x [min, max] y [min, max] z [min, max]", or "empty".
void PrintTo(const Bounds3& b, std::ostream* os);
