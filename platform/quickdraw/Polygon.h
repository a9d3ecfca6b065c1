#pragma once
// A polygon recorded between OpenPoly and ClosePoly: its points in order.
#include <vector>

#include "platform/quickdraw/QDTypes.h"

namespace platform {

class Polygon {
 public:
  void add(Point p) { fPoints.push_back(p); }
  void offset(int16_t dh, int16_t dv);
  const std::vector<Point>& points() const { return fPoints; }
  // The bounding box of the points (empty for none).
  Rect bounds() const;

 private:
  std::vector<Point> fPoints;
};

}  // namespace platform
