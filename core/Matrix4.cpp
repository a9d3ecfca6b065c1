/*
 * Implements 4x4 transforms that keep the axes in rows 0 to 2 and the translation in row 3. Matrix
 * times vector treats the vector as a row, so in a product a * b the left factor acts first. Euler
 * angles go in and out in degrees, while axis-angle turns use radians. Rotations are built from an
 * axis order, and the decompositions recover angles for that same order, by formula where one
 * exists and by search otherwise.
 */
#include "core/Matrix4.h"

#include "core/Quaternion.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <utility>

Matrix4::Matrix4(const double rows[4][4]) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = rows[i][j];
}

Matrix4::Matrix4(const Vector3& origin, const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis)
    : Matrix4(identity()) {
  const Vector3* rows[4] = {&xAxis, &yAxis, &zAxis, &origin};
  for (int i = 0; i < 4; ++i) {
    m[i][0] = rows[i]->x;
    m[i][1] = rows[i]->y;
    m[i][2] = rows[i]->z;
  }
}

// Expects a unit quaternion, since nothing here divides by its length; all zeros gives the
// identity. With only w and z set, m[0][1] is -2wz, whereas axisRotation puts +sin there.
Matrix4::Matrix4(const Quaternion& q) : Matrix4(identity()) {
  const double xx = 2 * q.x * q.x, yy = 2 * q.y * q.y, zz = 2 * q.z * q.z;
  const double xy = 2 * q.x * q.y, xz = 2 * q.x * q.z, yz = 2 * q.y * q.z;
  const double wx = 2 * q.w * q.x, wy = 2 * q.w * q.y, wz = 2 * q.w * q.z;
  m[0][0] = 1 - (yy + zz);
  m[0][1] = xy - wz;
  m[0][2] = xz + wy;
  m[1][0] = xy + wz;
  m[1][1] = 1 - (xx + zz);
  m[1][2] = yz - wx;
  m[2][0] = xz - wy;
  m[2][1] = yz + wx;
  m[2][2] = 1 - (xx + yy);
}

// Exact comparison without tolerance: results that differ only by rounding are unequal, and a NaN
// element makes a matrix unequal even to itself.
bool Matrix4::operator==(const Matrix4& b) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (m[i][j] != b.m[i][j]) return false;
  return true;
}

// Only the three axis rows can be asked for; index 3, the translation row, gives the zero vector
// like any other index out of range.
Vector3 Matrix4::axis(int i) const {
  if (i < 0 || i > 2) return Vector3::zero();
  return Vector3(m[i][0], m[i][1], m[i][2]);
}

Matrix4 Matrix4::zero() {
  Matrix4 r;
  for (auto& row : r.m)
    for (double& e : row) e = 0.0;
  return r;
}

Matrix4 Matrix4::identity() {
  Matrix4 r = zero();
  for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0;
  return r;
}

Matrix4 Matrix4::scale(double sx, double sy, double sz) {
  Matrix4 r = identity();
  r.m[0][0] = sx;
  r.m[1][1] = sy;
  r.m[2][2] = sz;
  return r;
}

Matrix4 Matrix4::translation(double tx, double ty, double tz) {
  Matrix4 r = identity();
  r.m[3][0] = tx;
  r.m[3][1] = ty;
  r.m[3][2] = tz;
  return r;
}

namespace {

// The single-axis turn by `radians` about axis 0, 1 or 2; each turns a row
// vector right-handedly.
Matrix4 axisRotation(int axisIndex, double radians) {
  const double c = std::cos(radians), s = std::sin(radians);
  // The two axes that turn, in cyclic order. For axis 2 they are 0 and 1, so a quarter turn sets
  // m[0][1] to 1 and takes the row vector (1, 0, 0) to (0, 1, 0).
  const int a = (axisIndex + 1) % 3, b = (axisIndex + 2) % 3;
  Matrix4 r = Matrix4::identity();
  r.m[a][a] = c;
  r.m[a][b] = s;
  r.m[b][a] = -s;
  r.m[b][b] = c;
  return r;
}

}  // namespace

Matrix4 Matrix4::rotation(double rx, double ry, double rz, const char* order) {
  if (!order) order = "xyz";
  // Indexed by axis, not by position in the order: rx is the x angle wherever the x stands.
  const double radians[3] = {degreesToRadians(rx), degreesToRadians(ry), degreesToRadians(rz)};
  Matrix4 r = identity();
  // From the last letter to the first; any other character ends the walk.
  for (std::size_t i = std::strlen(order); i-- > 0;) {
    const int c = std::tolower(static_cast<unsigned char>(order[i]));
    if (c < 'x' || c > 'z') break;
    // Multiplying on the right while walking backwards makes "xyz" the product Z * Y * X, so a row
    // vector is turned about z first and x last. The formulas in fastDecompose depend on this
    // order.
    r = r * axisRotation(c - 'x', radians[c - 'x']);
  }
  return r;
}

// The vector's direction is the axis and its length the angle in radians. Tiny lengths return the
// identity, which also keeps the division by theta away from zero.
Matrix4 Matrix4::rotation(const Vector3& r) {
  const double sum = r.length2();
  const double theta = sum > 0.0 ? std::sqrt(sum) : 0.0;
  if (theta < 1e-5) return identity();
  const double x = r.x / theta, y = r.y / theta, z = r.z / theta;
  const double c = std::cos(theta), s = std::sin(theta), t = 1.0 - c;
  Matrix4 m = identity();
  m.m[0][0] = t * x * x + c;
  m.m[0][1] = t * x * y + s * z;
  m.m[0][2] = t * x * z - s * y;
  m.m[1][0] = t * x * y - s * z;
  m.m[1][1] = t * y * y + c;
  m.m[1][2] = t * y * z + s * x;
  m.m[2][0] = t * x * z + s * y;
  m.m[2][1] = t * y * z - s * x;
  m.m[2][2] = t * z * z + c;
  return m;
}

// The axis should have unit length, because its length multiplies the angle: an axis of length 2
// turns twice as far.
Matrix4 Matrix4::rotation(const Vector3& axis, double angleRadians) { return rotation(axis * angleRadians); }

int Matrix4::orthogonalize() {
  const Vector3 x = unit(axis(0));
  const Vector3 z = unit(axis(2));
  const Vector3 y = z ^ x;
  const Vector3 z2 = x ^ y;
  const Vector3 rows[3] = {x, y, z2};
  for (int i = 0; i < 3; ++i) {
    m[i][0] = rows[i].x;
    m[i][1] = rows[i].y;
    m[i][2] = rows[i].z;
  }
  m[3][3] = 1.0;
  return 0;
}

// Gauss-Jordan elimination: the row steps that reduce a to the identity turn b from the identity
// into the inverse. The matrix itself is replaced only at the end, so a return of -1 leaves it
// unchanged.
int Matrix4::invert() {
  Matrix4 a = *this;
  Matrix4 b = identity();
  for (int k = 0; k < 4; ++k) {
    // Partial pivoting; among equal magnitudes the lowest row wins.
    int pivot = k;
    for (int r = k + 1; r < 4; ++r)
      if (std::fabs(a.m[r][k]) > std::fabs(a.m[pivot][k])) pivot = r;
    // Only an exact zero counts as singular; a nearly singular matrix goes through and gives very
    // large elements.
    if (a.m[pivot][k] == 0.0) return -1;
    if (pivot != k) {
      std::swap(a.m[k], a.m[pivot]);
      std::swap(b.m[k], b.m[pivot]);
    }
    const double f = 1.0 / a.m[k][k];
    for (int j = 0; j < 4; ++j) {
      a.m[k][j] *= f;
      b.m[k][j] *= f;
    }
    for (int r = 0; r < 4; ++r) {
      if (r == k) continue;
      // Taken before the loop, which overwrites a.m[r][k] when j reaches k.
      const double g = -a.m[r][k];
      for (int j = 0; j < 4; ++j) {
        a.m[r][j] += g * a.m[k][j];
        b.m[r][j] += g * b.m[k][j];
      }
    }
  }
  *this = b;
  return 0;
}

// Searches for the angles by trial, starting from the values passed in, so the caller must set
// them. Each round tries every angle one step up and down and takes the best improvement; if there
// is none, the step is halved. The tolerance applies to the summed squared difference that error()
// returns, not to degrees. When the step or the rounds run out, the best angles found are returned
// even if the tolerance was not met.
void Matrix4::decompose(double* rx, double* ry, double* rz, const char* order, double tolerance) const {
  if (!order) order = "xyz";
  double angles[3] = {*rx, *ry, *rz};
  auto errorAt = [&](const double* a) { return error(*this, rotation(a[0], a[1], a[2], order)); };
  double e = errorAt(angles);
  double step = kDegreesPi;
  for (int iteration = 0; iteration < 1000; ++iteration) {
    // Ties go to the current angles, then to the earlier trial.
    int bestAngle = -1;
    double bestSign = 0.0;
    double best = e;
    for (int i = 0; i < 3; ++i) {
      for (double sign : {1.0, -1.0}) {
        double trial[3] = {angles[0], angles[1], angles[2]};
        trial[i] += sign * step;
        const double te = errorAt(trial);
        if (te < best) {
          best = te;
          bestAngle = i;
          bestSign = sign;
        }
      }
    }
    if (bestAngle < 0) {
      step *= 0.5;
    } else {
      angles[bestAngle] += bestSign * step;
      e = best;
    }
    if (e < tolerance || step < 1e-05) break;
  }
  *rx = angles[0];
  *ry = angles[1];
  *rz = angles[2];
}

namespace {

// asin of a matrix element; rounding may push a unit-length entry just past ±1.
double clampedAsin(double v) { return std::asin(v < -1.0 ? -1.0 : v > 1.0 ? 1.0 : v); }

// Within about 0.057 degrees of ±90 the middle angle leaves the outer two
// coupled; one is set to 0 and the other takes the whole turn.
bool nearGimbal(double middle) { return std::cos(middle) < 0.001; }

}  // namespace

// Solves the angles directly by inverting the products that rotation() builds, which assumes axis
// rows of unit length without scale. Only the first three letters are looked at, in either case.
void Matrix4::fastDecompose(double* rx, double* ry, double* rz, const char* order) const {
  if (!order) order = "xyz";
  char o[4] = {0, 0, 0, 0};
  for (int i = 0; i < 3 && order[i]; ++i) o[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(order[i])));

  double x = 0.0, y = 0.0, z = 0.0;
  if (!std::strcmp(o, "xyz")) {
    // In Z * Y * X, m[2][0] is sin y, while m[2][1] and m[2][2] are -sin x and cos x, both times
    // cos y. That shared factor is not negative and cancels in atan2. The other orders work alike
    // with their own elements.
    y = clampedAsin(m[2][0]);
    if (!nearGimbal(y)) {
      x = std::atan2(-m[2][1], m[2][2]);
      z = std::atan2(-m[1][0], m[0][0]);
    } else {
      z = std::atan2(m[0][1], m[1][1]);
    }
  } else if (!std::strcmp(o, "xzy")) {
    z = clampedAsin(-m[1][0]);
    if (!nearGimbal(z)) {
      x = std::atan2(m[1][2], m[1][1]);
      y = std::atan2(m[2][0], m[0][0]);
    } else {
      // With y taken as 0, m[0][2] and m[0][1] are sin x and cos x, both times sin z; dividing by
      // it, near 1 or -1 here, restores their signs.
      const double s = std::sin(z);
      x = std::atan2(m[0][2] / s, m[0][1] / s);
    }
  } else if (!std::strcmp(o, "yxz")) {
    x = clampedAsin(-m[2][1]);
    if (!nearGimbal(x)) {
      y = std::atan2(m[2][0], m[2][2]);
      z = std::atan2(m[0][1], m[1][1]);
    } else {
      y = std::atan2(-m[0][2], m[0][0]);
    }
  } else if (!std::strcmp(o, "yzx")) {
    z = clampedAsin(m[0][1]);
    if (!nearGimbal(z)) {
      x = std::atan2(-m[2][1], m[1][1]);
      y = std::atan2(-m[0][2], m[0][0]);
    } else {
      y = std::atan2(m[2][0], m[2][2]);
    }
  } else if (!std::strcmp(o, "zxy")) {
    x = clampedAsin(m[1][2]);
    if (!nearGimbal(x)) {
      y = std::atan2(-m[0][2], m[2][2]);
      z = std::atan2(-m[1][0], m[1][1]);
    } else {
      y = std::atan2(m[2][0], m[0][0]);
    }
  } else if (!std::strcmp(o, "zyx")) {
    y = clampedAsin(-m[0][2]);
    if (!nearGimbal(y)) {
      x = std::atan2(m[1][2], m[2][2]);
      z = std::atan2(m[0][1], m[0][0]);
    } else {
      const double s = std::sin(y);
      x = std::atan2(m[1][0] / s, m[2][0] / s);
    }
  } else {
    // Not a three-axis order: search from zero for the angles the order uses.
    *rx = *ry = *rz = 0.0;
    // The search works in degrees and writes the results itself, so the return skips the
    // conversion from radians below.
    decompose(rx, ry, rz, order, 1e-12);
    return;
  }
  *rx = radiansToDegrees(x);
  *ry = radiansToDegrees(y);
  *rz = radiansToDegrees(z);
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
  Matrix4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
      r.m[i][j] = sum;
    }
  return r;
}

namespace {

template <typename F>
Matrix4 elementwise(F f) {
  Matrix4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = f(i, j);
  return r;
}

}  // namespace

Matrix4 operator*(const Matrix4& a, double s) {
  return elementwise([&](int i, int j) { return a.m[i][j] * s; });
}

Matrix4 operator*(double s, const Matrix4& a) { return a * s; }

Matrix4 operator+(const Matrix4& a, const Matrix4& b) {
  return elementwise([&](int i, int j) { return a.m[i][j] + b.m[i][j]; });
}

Matrix4 operator-(const Matrix4& a, const Matrix4& b) {
  return elementwise([&](int i, int j) { return a.m[i][j] - b.m[i][j]; });
}

Matrix4 operator-(const Matrix4& a) {
  return elementwise([&](int i, int j) { return -a.m[i][j]; });
}

Matrix4 transpose(const Matrix4& a) {
  return elementwise([&](int i, int j) { return a.m[j][i]; });
}

// A singular matrix comes back unchanged, since the result of invert() is not passed on; callers
// who must know should call invert() themselves.
Matrix4 inverse(const Matrix4& m) {
  Matrix4 r = m;
  r.invert();
  return r;
}

// Compares only the rotation part, so translation plays no role. The identity against a half turn
// about z differs by 2 in two diagonal elements, which gives 8.
double error(const Matrix4& a, const Matrix4& b) {
  double sum = 0.0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double d = a.m[i][j] - b.m[i][j];
      sum += d * d;
    }
  return sum;
}

// Takes p as a row vector with an implied fourth component of 1, so row 3 is added as the
// translation. The last column is not read and there is no perspective divide.
Vector3 operator*(const Matrix4& m, const Vector3& p) {
  Vector3 r;
  for (int j = 0; j < 3; ++j) r[j] = p.x * m.m[0][j] + p.y * m.m[1][j] + p.z * m.m[2][j] + m.m[3][j];
  return r;
}

// Takes v as a column vector instead, so for a pure rotation this is the opposite turn to m * v.
// It adds column 3 and never reads row 3, so a matrix from translation() leaves v unchanged.
Vector3 operator*(const Vector3& v, const Matrix4& m) {
  Vector3 r;
  for (int i = 0; i < 3; ++i) r[i] = v.x * m.m[i][0] + v.y * m.m[i][1] + v.z * m.m[i][2] + m.m[i][3];
  return r;
}
