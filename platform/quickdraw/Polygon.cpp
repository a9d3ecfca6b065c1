/*
 * Shifts a polygon's points in place and measures their bounding box.
 */
#include "platform/quickdraw/Polygon.h"

#include <algorithm>

#include "platform/quickdraw/RectOps.h"

namespace platform {

void Polygon::offset(int16_t dh, int16_t dv) {
  for (Point& p : fPoints) AddPt(Point{dv, dh}, &p);
}

Rect Polygon::bounds() const {
  if (fPoints.empty()) return Rect{0, 0, 0, 0};
  // Starting from the first point keeps (0, 0) out of the box unless the points reach it.
  Rect r{fPoints[0].v, fPoints[0].h, fPoints[0].v, fPoints[0].h};
  for (const Point& p : fPoints) {
    r.left = std::min(r.left, p.h);
    r.right = std::max(r.right, p.h);
    r.top = std::min(r.top, p.v);
    r.bottom = std::max(r.bottom, p.v);
  }
  return r;
}

}  // namespace platform
