#pragma once

#include "core/Vector3.h"

class Matrix4;

// A rotation as a quaternion: vector part x, y, z and scalar part w. A rotation
// by θ degrees about a unit axis a is (a·sin(θ/2), cos(θ/2)). No operation
// normalises on its own; callers that need a unit quaternion call normalize().
class Quaternion {
 public:
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double w = 1.0;

  constexpr Quaternion() = default;
  constexpr Quaternion(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Quaternion(double w_, const Vector3& v) : x(v.x), y(v.y), z(v.z), w(w_) {}
  // The rotation of a matrix in the row-vector convention.
  explicit Quaternion(const Matrix4& m);

  static constexpr Quaternion identity() { return Quaternion(0.0, 0.0, 0.0, 1.0); }
  static constexpr Quaternion zero() { return Quaternion(0.0, 0.0, 0.0, 0.0); }
  static Quaternion rotX(double degrees);
  static Quaternion rotY(double degrees);
  static Quaternion rotZ(double degrees);
  // The axis is taken as given, not normalised.
  static Quaternion angleAxis(double degrees, const Vector3& axis);
  // Applies the order string from its last letter to its first, as the
  // matrix rotation does; a null order means "xyz".
  static Quaternion rotation(double rx, double ry, double rz, const char* order);

  // Unit vector part; the zero vector when the vector part is zero.
  Vector3 axis() const;
  Vector3 rotationAxis() const { return axis(); }
  // The turn in degrees, 0 to 360.
  double angle() const;
  void decompose(double* rx, double* ry, double* rz, const char* order) const;

  // Both return -1 and change nothing for the zero quaternion.
  int invert();
  int normalize();

  Quaternion& operator+=(const Quaternion& b);
  Quaternion& operator-=(const Quaternion& b);
  Quaternion& operator*=(double s);

  constexpr bool operator==(const Quaternion&) const = default;

  constexpr double norm2() const { return x * x + y * y + z * z + w * w; }
};

// The conjugate.
Quaternion operator-(const Quaternion& q);
Quaternion operator+(const Quaternion& a, const Quaternion& b);
Quaternion operator-(const Quaternion& a, const Quaternion& b);
Quaternion operator*(const Quaternion& q, double s);
Quaternion operator*(double s, const Quaternion& q);
// The Hamilton product a ⊗ b.
Quaternion operator*(const Quaternion& a, const Quaternion& b);
// Matrix4(q) * v.
Vector3 operator*(const Quaternion& q, const Vector3& v);
double dot(const Quaternion& a, const Quaternion& b);
// A copy of q inverted; q itself when it is zero.
Quaternion inverse(const Quaternion& q);
// Sum of squared differences of the vector parts; w is not compared.
double error(const Quaternion& a, const Quaternion& b);
Quaternion slerp(const Quaternion& a, const Quaternion& b, double t);
Quaternion lerp(const Quaternion& a, const Quaternion& b, double t);
