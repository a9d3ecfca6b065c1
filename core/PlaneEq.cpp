/*
 * Turns a normal, three points or a polygon into a unit-length plane equation. The direction is
 * settled first by setUnitNormal, and d follows only on success, because it is measured along the
 * scaled normal.
 */
#include "core/PlaneEq.h"

#include <cmath>

double PlaneEq::setUnitNormal(const Vector3& n) {
  const double sum = n.length2();
  const double len = sum > 0.0 ? std::sqrt(sum) : 0.0;
  // A NaN length also lands here, since the sum > 0.0 test fails for it.
  if (len == 0.0) {
    *this = PlaneEq();
    return 0.0;
  }
  // d keeps its old value on success, so a caller must set it next.
  const Vector3 u = n / len;
  a = u.x;
  b = u.y;
  c = u.z;
  return len;
}

int PlaneEq::set(const Vector3& n, double offset) {
  const double len = setUnitNormal(n);
  if (len == 0.0) return -1;
  // Dividing by the same length keeps the plane: normal (0, 0, 2) with offset 6 becomes (0, 0, 1)
  // with 3.
  d = offset / len;
  return 0;
}

int PlaneEq::set(double a_, double b_, double c_, double d_) { return set(Vector3(a_, b_, c_), d_); }

int PlaneEq::set(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
  if (setUnitNormal((p1 - p0) ^ (p2 - p0)) == 0.0) return -1;
  d = -dot(normal(), p0);
  return 0;
}

int PlaneEq::set(const qrArrayClass<Vector3>& points) {
  const int count = points.count;
  if (count < 3 || !points.data) {
    *this = PlaneEq();
    return -1;
  }
  Vector3 n = Vector3::zero();
  for (int i = 0; i < count; ++i) {
    const Vector3& prev = points.data[i == 0 ? count - 1 : i - 1];
    const Vector3& cur = points.data[i];
    n.x += (prev.y - cur.y) * (prev.z + cur.z);
    n.y += (prev.z - cur.z) * (prev.x + cur.x);
    n.z += (prev.x - cur.x) * (prev.y + cur.y);
  }
  if (setUnitNormal(n) == 0.0) return -1;
  // The offset that puts the plane through the average of the points.
  double sum = 0.0;
  for (int i = 0; i < count; ++i) sum += dot(normal(), points.data[i]);
  d = -sum / count;
  return 0;
}
