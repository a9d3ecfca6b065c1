/*
 * Converts rotations between matrices, axis turns and quaternions, and combines and blends them.
 * Angles enter and leave in degrees; halfAngle gives the constructors their half turn in radians.
 * Turning a vector and decomposing both go through Matrix4, so its layout must agree with the
 * element order read in the matrix constructor here.
 */
#include "core/Quaternion.h"

#include "core/Matrix4.h"

#include <cctype>
#include <cmath>
#include <cstring>

Quaternion::Quaternion(const Matrix4& m) {
  const double trace = m.m[0][0] + m.m[1][1] + m.m[2][2];
  if (trace > 0.0) {
    // For a rotation matrix the trace is 4w² - 1, so this root is 2w and 0.5 / s is 1 / (4w). The
    // identity has trace 3, giving s = 2 and w = 1.
    double s = std::sqrt(trace + 1.0);
    w = s / 2.0;
    s = 0.5 / s;
    x = (m.m[1][2] - m.m[2][1]) * s;
    y = (m.m[2][0] - m.m[0][2]) * s;
    z = (m.m[0][1] - m.m[1][0]) * s;
    return;
  }
  // Start from the largest diagonal element, which keeps the root well away from zero.
  static constexpr int nxt[3] = {1, 2, 0};
  int i = 0;
  if (m.m[1][1] > m.m[0][0]) i = 1;
  if (m.m[2][2] > m.m[i][i]) i = 2;
  // j and k follow i cyclically, which keeps the sign of the difference used for w right. A half
  // turn about x has diagonal (1, -1, -1): i = 0, the root is 2, x = 1 and w = 0.
  const int j = nxt[i], k = nxt[j];
  double s = std::sqrt(m.m[i][i] - (m.m[j][j] + m.m[k][k]) + 1.0);
  double v[3];
  v[i] = s / 2.0;
  s = s != 0.0 ? 0.5 / s : 0.0;
  w = (m.m[j][k] - m.m[k][j]) * s;
  v[j] = (m.m[i][j] + m.m[j][i]) * s;
  v[k] = (m.m[i][k] + m.m[k][i]) * s;
  x = v[0];
  y = v[1];
  z = v[2];
}

namespace {

double halfAngle(double degrees) { return kDegreesPi * degrees / 180.0 * 0.5; }

}  // namespace

Quaternion Quaternion::rotX(double degrees) {
  const double h = halfAngle(degrees);
  return Quaternion(std::sin(h), 0.0, 0.0, std::cos(h));
}

Quaternion Quaternion::rotY(double degrees) {
  const double h = halfAngle(degrees);
  return Quaternion(0.0, std::sin(h), 0.0, std::cos(h));
}

Quaternion Quaternion::rotZ(double degrees) {
  const double h = halfAngle(degrees);
  return Quaternion(0.0, 0.0, std::sin(h), std::cos(h));
}

Quaternion Quaternion::angleAxis(double degrees, const Vector3& axis) {
  const double h = halfAngle(degrees);
  return Quaternion(std::cos(h), axis * std::sin(h));
}

Quaternion Quaternion::rotation(double rx, double ry, double rz, const char* order) {
  if (!order) order = "xyz";
  Quaternion q = identity();
  // Walking backwards and multiplying on the right makes "xyz" the product rotZ * rotY * rotX.
  // Another character ends the walk, so letters before it have no effect; an empty string gives
  // the identity.
  for (std::size_t i = std::strlen(order); i-- > 0;) {
    const int c = std::tolower(static_cast<unsigned char>(order[i]));
    if (c == 'x')
      q = q * rotX(rx);
    else if (c == 'y')
      q = q * rotY(ry);
    else if (c == 'z')
      q = q * rotZ(rz);
    else
      break;
  }
  return q;
}

Vector3 Quaternion::axis() const { return unit(Vector3(x, y, z)); }

double Quaternion::angle() const {
  const double vector2 = x * x + y * y + z * z;
  const double n2 = norm2();
  // For a unit quaternion this reports turns below about 0.11 degrees, or equally close to 360, as
  // 0.
  if (vector2 < 1e-6 || n2 == 0.0) return 0.0;
  const double c = w / std::sqrt(n2);
  // Rounding can push c just past ±1, where acos would return NaN. A negative w gives more than a
  // half turn: c = -0.5 yields 240.
  return radiansToDegrees(2.0 * std::acos(c > 1.0 ? 1.0 : c < -1.0 ? -1.0 : c));
}

void Quaternion::decompose(double* rx, double* ry, double* rz, const char* order) const {
  Matrix4(*this).decompose(rx, ry, rz, order, 1e-05);
}

int Quaternion::invert() {
  const double n2 = norm2();
  if (n2 == 0.0) return -1;
  // Dividing by the squared length makes this a true inverse for lengths other than 1: (0, 0, 0,
  // 2) becomes (0, 0, 0, 0.5).
  x = -x / n2;
  y = -y / n2;
  z = -z / n2;
  w = w / n2;
  return 0;
}

int Quaternion::normalize() {
  const double n2 = norm2();
  if (n2 == 0.0) return -1;
  *this *= std::sqrt(1.0 / n2);
  return 0;
}

Quaternion& Quaternion::operator+=(const Quaternion& b) {
  x += b.x;
  y += b.y;
  z += b.z;
  w += b.w;
  return *this;
}

Quaternion& Quaternion::operator-=(const Quaternion& b) {
  x -= b.x;
  y -= b.y;
  z -= b.z;
  w -= b.w;
  return *this;
}

Quaternion& Quaternion::operator*=(double s) {
  x *= s;
  y *= s;
  z *= s;
  w *= s;
  return *this;
}

// w keeps its sign, so this is not the negation that belongs to operator+. Where slerp and lerp
// need all four signs flipped, they multiply by -1.0.
Quaternion operator-(const Quaternion& q) { return Quaternion(-q.x, -q.y, -q.z, q.w); }

Quaternion operator+(const Quaternion& a, const Quaternion& b) {
  Quaternion r = a;
  return r += b;
}

Quaternion operator-(const Quaternion& a, const Quaternion& b) {
  Quaternion r = a;
  return r -= b;
}

Quaternion operator*(const Quaternion& q, double s) {
  Quaternion r = q;
  return r *= s;
}

Quaternion operator*(double s, const Quaternion& q) { return q * s; }

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return Quaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                    a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

Vector3 operator*(const Quaternion& q, const Vector3& v) { return Matrix4(q) * v; }

double dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Quaternion inverse(const Quaternion& q) {
  Quaternion r = q;
  r.invert();
  return r;
}

double error(const Quaternion& a, const Quaternion& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

Quaternion slerp(const Quaternion& a, const Quaternion& b, double t) {
  // Take the shorter way round: b and -b are the same rotation.
  double cosom = dot(a, b);
  Quaternion to = b;
  if (cosom < 0.0) {
    // The cosine changes sign together with the target, so the angle below belongs to the flipped
    // quaternion.
    cosom = -cosom;
    to = to * -1.0;
  }
  double s0 = 1.0 - t, s1 = t;
  // Nearly equal quaternions blend linearly, away from the division by sin ω ≈ 0.
  if (1.0 - cosom > 1e-6) {
    // A cosine that rounding pushed above 1 has already gone to the linear blend, so acos stays in
    // its domain for unit inputs.
    const double omega = std::acos(cosom);
    const double sinom = std::sin(omega);
    // The weights need not add up to 1: with ω at 90 degrees and t = 0.5, both are about 0.707,
    // which keeps the result at unit length.
    s0 = std::sin((1.0 - t) * omega) / sinom;
    s1 = std::sin(t * omega) / sinom;
  }
  return s0 * a + s1 * to;
}

Quaternion lerp(const Quaternion& a, const Quaternion& b, double t) {
  const Quaternion to = dot(a, b) < 0.0 ? b * -1.0 : b;
  // The blend is shorter than its unit inputs: halfway between perpendicular ones its length is
  // about 0.707. Callers that need a unit quaternion must normalize it.
  return (1.0 - t) * a + t * to;
}
