#pragma once

#include <iosfwd>

#include "core/Vector3.h"

class Quaternion;

// Angles in files and at interfaces are degrees. The conversion uses this
// constant rather than full-precision pi so that stored scenes keep turning
// exactly as they always have.
inline constexpr double kDegreesPi = 3.1415927;
inline constexpr double degreesToRadians(double degrees) { return degrees * kDegreesPi / 180.0; }
inline constexpr double radiansToDegrees(double radians) { return radians * 180.0 / kDegreesPi; }

// The 4×4 transform, row-major. Points are row vectors multiplied on the left:
// p' = x·row0 + y·row1 + z·row2 + row3 (first three columns), so rows 0..2 are
// the images of the axes, row 3 the translation, and in A·B the transform A
// applies first. The default constructor leaves the elements undefined.
class Matrix4 {
 public:
  double m[4][4];

  Matrix4() = default;
  explicit Matrix4(const double rows[4][4]);
  Matrix4(const Vector3& origin, const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis);
  // The rotation of a unit quaternion (no normalisation is done).
  explicit Matrix4(const Quaternion& q);

  double* operator[](int row) { return m[row]; }
  const double* operator[](int row) const { return m[row]; }

  bool operator==(const Matrix4& b) const;

  Vector3 origin() const { return Vector3(m[3][0], m[3][1], m[3][2]); }
  // Row i for i = 0, 1, 2; the zero vector for any other index.
  Vector3 axis(int i) const;

  static Matrix4 zero();
  static Matrix4 identity();
  static Matrix4 scale(double sx, double sy, double sz);
  static Matrix4 translation(double tx, double ty, double tz);
  // Euler rotation in degrees; the order string applies from its last letter
  // to its first ("xyz" turns about z first). A null order means "xyz".
  static Matrix4 rotation(double rx, double ry, double rz, const char* order);
  // Right-handed turn about the direction of r by |r| radians.
  static Matrix4 rotation(const Vector3& r);
  static Matrix4 rotation(const Vector3& axis, double angleRadians);

  int orthogonalize();
  // 0 on success; -1 with the matrix untouched when it is singular.
  int invert();
  // Euler angles (degrees) by pattern search from the angles passed in.
  void decompose(double* rx, double* ry, double* rz, const char* order, double tolerance) const;
  // Euler angles (degrees) in closed form.
  void fastDecompose(double* rx, double* ry, double* rz, const char* order) const;
};

Matrix4 operator*(const Matrix4& a, const Matrix4& b);
Matrix4 operator*(const Matrix4& a, double s);
Matrix4 operator*(double s, const Matrix4& a);
Matrix4 operator+(const Matrix4& a, const Matrix4& b);
Matrix4 operator-(const Matrix4& a, const Matrix4& b);
Matrix4 operator-(const Matrix4& a);
Matrix4 transpose(const Matrix4& a);
// A copy of m inverted; m itself when it is singular.
Matrix4 inverse(const Matrix4& m);
// Sum of squared differences of the rotation and scale block.
double error(const Matrix4& a, const Matrix4& b);
// The point transform: p·m.
Vector3 operator*(const Matrix4& m, const Vector3& p);
// The product with the transposed matrix: for a pure rotation, the inverse
// rotation, with no translation.
Vector3 operator*(const Vector3& v, const Matrix4& m);

// Readable in a failing test: the four rows.
void PrintTo(const Matrix4& m, std::ostream* os);
