#pragma once

#include <cmath>
#include <iosfwd>

// A 2D point or direction: outline points, texture coordinates, screen positions.
// A plain value; the default is the origin (arrays of it start zero-filled).
struct Vector2 {
  double x = 0.0;
  double y = 0.0;

  constexpr Vector2() = default;
  constexpr Vector2(double x_, double y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return Vector2(0.0, 0.0); }

  constexpr Vector2 operator+(const Vector2& b) const { return Vector2(x + b.x, y + b.y); }
  constexpr Vector2 operator-(const Vector2& b) const { return Vector2(x - b.x, y - b.y); }
  constexpr Vector2 operator-() const { return Vector2(-x, -y); }
  constexpr Vector2 operator*(double s) const { return Vector2(x * s, y * s); }
  // Multiplies by the reciprocal, as every caller of the division expects.
  constexpr Vector2 operator/(double d) const { return *this * (1.0 / d); }

  constexpr Vector2& operator+=(const Vector2& b) {
    x += b.x;
    y += b.y;
    return *this;
  }
  constexpr Vector2& operator-=(const Vector2& b) {
    x -= b.x;
    y -= b.y;
    return *this;
  }
  constexpr Vector2& operator*=(double s) {
    x *= s;
    y *= s;
    return *this;
  }

  constexpr bool operator==(const Vector2& b) const { return x == b.x && y == b.y; }

  constexpr double length2() const { return x * x + y * y; }
  double length() const { return std::sqrt(length2()); }
};

inline constexpr Vector2 operator*(double s, const Vector2& v) { return v * s; }

inline constexpr double dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }

// The vector scaled to length 1; a zero vector comes back unchanged.
inline Vector2 unit(const Vector2& v) {
  const double sum = v.length2();
  const double len = sum > 0.0 ? std::sqrt(sum) : 0.0;
  if (len == 0.0) return v;
  return Vector2(v.x / len, v.y / len);
}

inline double distance2(const Vector2& a, const Vector2& b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Exactly 0 when the points coincide (never the root of a rounding residue).
inline double distance(const Vector2& a, const Vector2& b) {
  const double sum = distance2(a, b);
  return sum > 0.0 ? std::sqrt(sum) : 0.0;
}

inline double vDistance(const Vector2& a, const Vector2& b) { return distance(a, b); }

// Readable in a failing test: "(x, y)".
void PrintTo(const Vector2& v, std::ostream* os);
