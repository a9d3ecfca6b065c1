// TileTriangle: one projected triangle as the visibility set-up files it in
// every tile its box touches, with the plane coefficients that give depth
// and barycentric weights at any sub-pixel.
#pragma once

#include <algorithm>
#include <cmath>
#include <iosfwd>

#include "core/Vector2.h"
#include "core/Vector3.h"

class Object;

// Where a triangle comes from.
struct Origins {
  // Bits of flags.
  static constexpr int kOpaque = 1;
  static constexpr int kFacesCamera = 2;
  static constexpr int kFading = 4;  // opaque material on an object part-way faded

  Object* object = nullptr;
  int objectIndex = 0;  // position in the scene's object list
  int element = 0;      // polygon of the object's geometry
  int subTriangle = 0;  // index in the polygon's fan
  int flags = 0;
};

struct TileTriangle {
  Vector2 points[3];  // projected vertices in sub-pixels
  Origins origins;
  double yMin = 1e20, yMax = -1e20;
  // a·x + b·y + c at sub-pixel (x, y): the depth (orthographic) or one over
  // it (perspective).
  Vector3 depthCoefs;
  // The same form for the weights of the first and second vertex; in
  // perspective the weight over the depth, to be divided by depthCoefs' value.
  Vector3 uCoefs, vCoefs;
};

void PrintTo(const TileTriangle& t, std::ostream* os);

// The value of a plane-coefficient triple at (x, y).
inline double planeAt(const Vector3& c, double x, double y) { return c.x * x + c.y * y + c.z; }

// floor(v) as an int; far-off projected points are clamped first, so that
// they stay in range. Truncated, then one lower below a whole number: the
// same as std::floor's, in a few instructions where the processor has no
// rounding instruction for it.
inline int floorToInt(double v) {
  const double c = std::clamp(v, -1e9, 1e9);
  const int t = static_cast<int>(c);
  return c < static_cast<double>(t) ? t - 1 : t;
}

// The sample rows a triangle covers, inclusive (none when low > high): a
// row is covered when its centre lies above the triangle's lowest point and
// not above its highest, so that neighbours sharing an edge never both
// cover a row's samples.
struct SampleRows {
  int low, high;
};
inline SampleRows sampleRowsOf(const TileTriangle& t) { return {floorToInt(t.yMin + 0.5), floorToInt(t.yMax - 0.5)}; }
