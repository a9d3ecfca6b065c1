/*
 * Computes angles from coordinates, by cheap approximation where speed counts. The two Fast
 * functions give radians and work on magnitudes, putting the sign back last; the bearing functions
 * give degrees and share one calculation.
 */
#include "materials/MaterialShaderAngles.h"

#include <cmath>

#include "core/Vector3.h"

namespace {

constexpr double kQuarterPi = 0.785398175;
constexpr double kDegrees = 57.2957786667;

struct ArcSinTable {
  double values[1001];
  ArcSinTable() {
    for (int i = 0; i <= 1000; ++i) values[i] = std::asin(i * 0.001);
  }
};

}  // namespace

double FastArcTan2(double y, double x) {
  static const double threeQuarterPi = 3.0 * kQuarterPi;
  const double ay = std::fabs(y);
  double angle;
  if (x >= 0.0) {
    // The ratio falls from 1 on the x axis to -1 on the y axis: x = y = 1 gives 0 and so a quarter
    // pi.
    const double r = (x - ay) / (x + ay);
    angle = kQuarterPi - kQuarterPi * r;
  } else {
    const float r = static_cast<float>((x + ay) / (ay - x));
    angle = threeQuarterPi - kQuarterPi * r;
  }
  return y < 0.0 ? -angle : angle;
}

double FastArcSin(double x) {
  static const ArcSinTable table;
  if (x == 0.0) return 0.0;
  const double ax = std::fmin(std::fabs(x), 1.0);
  // fmin turns a NaN into 1, so without this test NaN would come out as half pi.
  if (std::isnan(x)) return x;
  const int n = static_cast<int>(ax * 1000.0);
  double result;
  if (n >= 1000) {
    result = 1.57079635;
  } else {
    // For x = 0.5005, n is 500 and t about 0.5: the mean of entries 500 and 501.
    const double t = ax * 1000.0 - n;
    result = (1.0 - t) * table.values[n] + t * table.values[n + 1];
  }
  return x < 0.0 ? -result : result;
}

double CalcAngleFrom2PointsM(const Vector3& a, const Vector3& b) {
  const Vector3 d = unit(b - a);
  // Rounding may leave the component just outside -1 to 1, where acos gives NaN.
  const double cy = d.y < -1.0 ? -1.0 : d.y > 1.0 ? 1.0 : d.y;
  double angle = std::fmin(std::acos(cy) * kDegrees, 180.0);
  // acos covers only 0 to 180, so the -X side is mirrored: 90 becomes 270.
  if (d.x < 0.0) angle = 360.0 - angle;
  return angle;
}

double CalcAngleFrom1PointM(const Vector3& p) { return CalcAngleFrom2PointsM(Vector3(0.0, 0.0, 0.0), p); }
