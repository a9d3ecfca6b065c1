/*
 * Evaluates a Bezier curve through its control points and resamples it so that equal steps of the
 * input cover equal lengths. calcEval walks the curve once with evaluateCurve, storing running
 * lengths beside positions, tangents and normals. evaluate searches those lengths and blends the
 * two neighbouring samples, or reads the curve directly while the table is empty. Moving a control
 * point leaves the table as it was, so calcEval or resetEval has to follow setPoint.
 */
#include "animation/SmoothCurve.h"

#include <algorithm>
#include <cmath>
#include <ostream>

SmoothCurve::SmoothCurve() {
  points.step = 4;
  lengths.step = positions.step = tangents.step = normals.step = 10;
  points.expandTo(kPointCount);
  for (int i = 0; i < kPointCount; ++i) points.data[i] = Vector3::zero();
}

SmoothCurve& SmoothCurve::operator=(const SmoothCurve& other) {
  if (this == &other) return *this;
  firstTransform = other.firstTransform;
  secondTransform = other.secondTransform;
  firstCamera = other.firstCamera;
  secondCamera = other.secondCamera;
  points = other.points;
  lengths = other.lengths;
  positions = other.positions;
  tangents = other.tangents;
  normals = other.normals;
  return *this;
}

void SmoothCurve::setPoint(int index, const Vector3& point) {
  if (index >= 0 && index < points.count) points.data[index] = point;
}

Vector3 SmoothCurve::getPoint(int index) const {
  return index >= 0 && index < points.count ? points.data[index] : Vector3::zero();
}

void SmoothCurve::resetEval() { lengths.count = positions.count = tangents.count = normals.count = 0; }

Vector3 SmoothCurve::evaluateCurve(double u, Vector3* tangent, Vector3* normal) const {
  // De Casteljau over a private copy: the curve is read by const callers and
  // a shared scratch array would tie evaluation to one caller at a time.
  Vector3 p[kPointCount];
  const int total = std::min(points.count, kPointCount);
  if (total < 1) {
    if (tangent) *tangent = Vector3::zero();
    if (normal) *normal = Vector3::zero();
    return Vector3::zero();
  }
  for (int i = 0; i < total; ++i) p[i] = points.data[i];
  // A single point is doubled because the last step below blends p[0] with p[1].
  if (total == 1) p[1] = p[0];
  int n = std::max(total, 2);
  // Each pass replaces n points by n - 1 blends. Working upwards in place is sound because p[i +
  // 1] is still unblended when p[i] reads it. Four points end as two, whose direction is the
  // tangent.
  for (; n > 2; --n)
    for (int i = 0; i + 1 < n; ++i) p[i] = p[i] * (1.0 - u) + p[i + 1] * u;
  const Vector3 t = unit(p[1] - p[0]);
  if (tangent) *tangent = t;
  if (normal) {
    const Vector3 up(0.0, 1.0, 0.0);
    *normal = (up ^ t) ^ t;
  }
  return p[0] * (1.0 - u) + p[1] * u;
}

void SmoothCurve::calcEval(int n) {
  n = std::clamp(n, 0, kMaxSamples);
  resetEval();
  lengths.expandTo(n + 1);
  positions.expandTo(n + 1);
  tangents.expandTo(n + 1);
  normals.expandTo(n + 1);
  const Vector3 start = evaluateCurve(0.0, nullptr, nullptr);
  Vector3 endTangent;
  Vector3 endNormal;
  const Vector3 end = evaluateCurve(1.0, &endTangent, &endNormal);
  for (int i = 0; i < n; ++i) {
    // The start is measured from but not stored: n = 3 samples at 0.25, 0.5 and 0.75, and the end
    // point takes slot 3.
    positions.data[i] = evaluateCurve(static_cast<double>(i + 1) / (n + 1), &tangents.data[i], &normals.data[i]);
    lengths.data[i] = i == 0 ? distance(start, positions.data[0])
                             : lengths.data[i - 1] + distance(positions.data[i - 1], positions.data[i]);
  }
  positions.data[n] = end;
  tangents.data[n] = endTangent;
  normals.data[n] = endNormal;
  lengths.data[n] = 1.0;
  if (n == 0) return;
  const double total = lengths.data[n - 1] + distance(positions.data[n - 1], end);
  // A nearly zero total would blow up the division, so such a curve keeps its raw lengths.
  if (total >= 0.0001)
    for (int i = 0; i < n; ++i) lengths.data[i] /= total;
}

Vector3 SmoothCurve::evaluate(double s, Vector3* tangent, Vector3* normal) const {
  if (lengths.count == 0) return evaluateCurve(s, tangent, normal);
  int i = 0;
  while (i < lengths.count && !(lengths.data[i] >= s)) ++i;
  // Reached when s lies past 1, and also for a NaN, which fails every comparison in the search.
  if (i == lengths.count) return positions.data[lengths.count - 1];
  if (i == 0) {
    if (tangent) *tangent = tangents.data[0];
    if (normal) *normal = normals.data[0];
    return positions.data[0];
  }
  // lengths[i - 1] < s <= lengths[i], so the step is never zero.
  const double f = (s - lengths.data[i - 1]) / (lengths.data[i] - lengths.data[i - 1]);
  if (tangent) *tangent = unit(tangents.data[i - 1].interpolate(tangents.data[i], f));
  if (normal) *normal = unit(normals.data[i - 1].interpolate(normals.data[i], f));
  return positions.data[i - 1].interpolate(positions.data[i], f);
}

void PrintTo(const SmoothCurve& curve, std::ostream* os) {
  *os << "SmoothCurve{";
  for (int i = 0; i < curve.points.count; ++i) {
    const Vector3& p = curve.points.data[i];
    *os << (i ? " " : "") << "(" << p.x << ", " << p.y << ", " << p.z << ")";
  }
  *os << " samples " << curve.sampleCount() << "}";
}
