#pragma once

#include "core/Vector3.h"
#include "core/qrArrayClass.h"

// The plane a·x + b·y + c·z + d = 0, with (a, b, c) of unit length once set
// successfully. Every set returns 0, or -1 with all four values zeroed when the
// points or normal give no direction (the constructors ignore that result).
class PlaneEq {
 public:
  double a = 0.0;
  double b = 0.0;
  double c = 0.0;
  double d = 0.0;

  constexpr PlaneEq() = default;
  explicit PlaneEq(const qrArrayClass<Vector3>& points) { set(points); }
  PlaneEq(const Vector3& p0, const Vector3& p1, const Vector3& p2) { set(p0, p1, p2); }

  // The plane of a polygon by Newell's method, through the average of its
  // points; the normal faces the side from which it runs counter-clockwise.
  int set(const qrArrayClass<Vector3>& points);
  int set(const Vector3& p0, const Vector3& p1, const Vector3& p2);
  // The given plane scaled so that its normal has unit length.
  int set(const Vector3& n, double d);
  int set(double a, double b, double c, double d);

  constexpr Vector3 normal() const { return Vector3(a, b, c); }

  constexpr bool operator==(const PlaneEq&) const = default;

 private:
  // Sets the normal to n / |n| and returns |n|; on a zero normal zeroes the
  // whole plane and returns 0.
  double setUnitNormal(const Vector3& n);
};
