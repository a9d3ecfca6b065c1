#pragma once

#include <cmath>
#include <iosfwd>

// A 3D point, normal, direction or Euler angle triple. A plain value whose
// default constructor leaves the components undefined (large vertex arrays are
// not cleared); callers that need zero use Vector3::zero() or Vector3{}.
struct Vector3 {
  double x;
  double y;
  double z;

  Vector3() = default;
  constexpr Vector3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 zero() { return Vector3(0.0, 0.0, 0.0); }

  constexpr Vector3 operator+(const Vector3& b) const { return Vector3(x + b.x, y + b.y, z + b.z); }
  constexpr Vector3 operator-(const Vector3& b) const { return Vector3(x - b.x, y - b.y, z - b.z); }
  constexpr Vector3 operator-() const { return Vector3(-x, -y, -z); }
  constexpr Vector3 operator*(double s) const { return Vector3(x * s, y * s, z * s); }
  // Multiplies by the reciprocal; operator/= below divides each component.
  constexpr Vector3 operator/(double d) const { return *this * (1.0 / d); }

  // Cross product a × b.
  constexpr Vector3 operator^(const Vector3& b) const {
    return Vector3(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x);
  }

  constexpr Vector3& operator+=(const Vector3& b) {
    x += b.x;
    y += b.y;
    z += b.z;
    return *this;
  }
  constexpr Vector3& operator-=(const Vector3& b) {
    x -= b.x;
    y -= b.y;
    z -= b.z;
    return *this;
  }
  constexpr Vector3& operator*=(double s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr Vector3& operator/=(double d) {
    x /= d;
    y /= d;
    z /= d;
    return *this;
  }

  constexpr bool operator==(const Vector3& b) const { return x == b.x && y == b.y && z == b.z; }

  // Component by index: 0 is x, 1 is y, anything else z.
  constexpr double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
  constexpr double& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }

  // a + (b - a)·t; t is not clamped.
  constexpr Vector3 interpolate(const Vector3& b, double t) const {
    return Vector3(x + (b.x - x) * t, y + (b.y - y) * t, z + (b.z - z) * t);
  }

  constexpr double length2() const { return x * x + y * y + z * z; }
  double length() const { return std::sqrt(length2()); }
};

inline constexpr Vector3 operator*(double s, const Vector3& v) { return v * s; }

inline constexpr double dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The vector scaled to length 1, its length reported through `length` when
// given. A zero vector comes back unchanged with length 0: no division by zero.
inline Vector3 unit(const Vector3& v, double* length = nullptr) {
  const double sum = v.length2();
  const double len = sum > 0.0 ? std::sqrt(sum) : 0.0;
  if (length) *length = len;
  if (len == 0.0) return v;
  return Vector3(v.x / len, v.y / len, v.z / len);
}

// Exactly 0 when the points coincide.
inline double distance(const Vector3& a, const Vector3& b) {
  const double sum = (a - b).length2();
  return sum > 0.0 ? std::sqrt(sum) : 0.0;
}

// Readable in a failing test: "(x, y, z)".
void PrintTo(const Vector3& v, std::ostream* os);
