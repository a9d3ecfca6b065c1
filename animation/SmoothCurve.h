// SmoothCurve: one auto-smoothed curve of a transition (an element's flight
// path, or one animated camera value) as a Bezier curve of four control
// points, with an arc-length table so that it is read at constant speed.
// Rebuilt at every bake; never stored.
#pragma once

#include <iosfwd>

#include "core/Vector3.h"
#include "core/qrArrayClass.h"
#include "scene/CameraCache.h"
#include "scene/Transform.h"

class SmoothCurve {
 public:
  static constexpr int kPointCount = 4;
  // More samples than this add nothing a frame could show; a frame count
  // beyond it (from a damaged file) is held here rather than allocated.
  static constexpr int kMaxSamples = 100000;

  SmoothCurve();
  SmoothCurve(const SmoothCurve& other) : SmoothCurve() { *this = other; }
  SmoothCurve& operator=(const SmoothCurve& other);

  // Control points 0 to 3; other indices are ignored (a read answers zero).
  void setPoint(int index, const Vector3& point);
  Vector3 getPoint(int index) const;

  // Empties the table; evaluation falls back to the curve parameter.
  void resetEval();
  // The point at curve parameter u, with the unit direction and the second
  // frame vector there when asked.
  Vector3 evaluateCurve(double u, Vector3* tangent, Vector3* normal) const;
  // The arc-length table of n + 1 samples: sample i at parameter
  // (i + 1)/(n + 1), the last one the end point with length 1.
  void calcEval(int n);
  // The point at normalised arc length s, or at curve parameter s without a
  // table. Past the end the last point, tangent and normal left unwritten.
  Vector3 evaluate(double s, Vector3* tangent, Vector3* normal) const;

  int sampleCount() const { return lengths.count; }

  Transform firstTransform;
  Transform secondTransform;
  CameraCache firstCamera;
  CameraCache secondCamera;
  qrArrayClass<Vector3> points;
  qrArrayClass<double> lengths;
  qrArrayClass<Vector3> positions;
  qrArrayClass<Vector3> tangents;
  qrArrayClass<Vector3> normals;
};

void PrintTo(const SmoothCurve& curve, std::ostream* os);
