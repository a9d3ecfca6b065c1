/*
 * Converts ovals, rounded rectangles, wedges, lines and polygons to regions. The shape functions
 * work out horizontal runs row by row, or pen rectangles for a line, gather them in a
 * RegionBuilder and let build merge the overlaps. Ovals use exact integer arithmetic, while wedges
 * and polygons use doubles at pixel centres. clipToWedge works on a finished region, so an arc is
 * an oval rasterised first and cut afterwards.
 */
#include "platform/quickdraw/ShapeRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

// Integer division rounds towards zero, so negative values need their own path: floorDiv2(-3) is
// -2 and ceilDiv2(-3) is -1.
int64_t floorDiv2(int64_t a) { return a >= 0 ? a / 2 : -((-a + 1) / 2); }
int64_t ceilDiv2(int64_t a) { return -floorDiv2(-a); }

// The floating-point root may be slightly off, so the two loops correct it to the largest r whose
// square does not exceed n.
uint64_t isqrt(uint64_t n) {
  uint64_t r = uint64_t(std::sqrt(double(n)));
  while (r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

// The pixels of row y inside the oval of r: [x0, x1). A pixel is inside
// when its centre satisfies (2x+1-L)^2 h^2 + (2y+1-T)^2 w^2 <= w^2 h^2 with
// L = left + right and T = top + bottom; integers keep it exact and
// symmetric.
bool ovalRow(const IntRect& r, int32_t y, int32_t& x0, int32_t& x1) {
  const int64_t w = int64_t(r.right) - r.left, h = int64_t(r.bottom) - r.top;
  if (w <= 0 || h <= 0) return false;
  const int64_t dy = 2 * int64_t(y) + 1 - (int64_t(r.top) + r.bottom);
  if (dy * dy > h * h) return false;
  // Solves the inequality for the largest distance d from the centre. For the oval 0, 0, 4, 4 in
  // row 0, dy is -3, q is 16 * 7 / 16 = 7 and d is 2; with L = 4 that gives x0 = 1 and x1 = 3, so
  // pixels 1 and 2.
  const uint64_t q = uint64_t(w * w) * uint64_t(h * h - dy * dy) / uint64_t(h * h);
  const int64_t d = int64_t(isqrt(q));
  const int64_t L = int64_t(r.left) + r.right;
  x0 = int32_t(ceilDiv2(L - 1 - d));
  x1 = int32_t(floorDiv2(L - 1 + d)) + 1;
  return x0 < x1;
}

}  // namespace

IntRect insetRect(const IntRect& r, int32_t dx, int32_t dy) {
  IntRect out{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
  return out.empty() ? IntRect{} : out;
}

namespace {

// A run wholly outside within ends up with x0 >= x1, which addRun drops.
void addClipped(RegionBuilder& b, int32_t y, int32_t x0, int32_t x1, const IntRect& within) {
  b.addRun(y, std::max(x0, within.left), std::min(x1, within.right));
}

}  // namespace

Region rasterOval(const IntRect& r, const IntRect& within) {
  RegionBuilder b;
  for (int32_t y = std::max(r.top, within.top); y < std::min(r.bottom, within.bottom); ++y) {
    int32_t x0, x1;
    if (ovalRow(r, y, x0, x1)) addClipped(b, y, x0, x1, within);
  }
  return b.build();
}

Region rasterRoundRect(const IntRect& r, int32_t ovalWidth, int32_t ovalHeight, const IntRect& within) {
  if (r.empty()) return {};
  const int32_t w = r.right - r.left, h = r.bottom - r.top;
  const int32_t ow = std::clamp(ovalWidth, 0, w), oh = std::clamp(ovalHeight, 0, h);
  // Below 2 the halved height gives no corner rows, or the oval is too narrow to curve, so the
  // shape is the plain rectangle.
  if (ow < 2 || oh < 2) return Region::fromRect(r) & Region::fromRect(within);
  // Rows in the top and bottom corner zones take their left edge from the
  // corner oval and their right edge from its mirror image.
  const IntRect topOval{r.left, r.top, r.left + ow, r.top + oh};
  const IntRect bottomOval{r.left, r.bottom - oh, r.left + ow, r.bottom};
  RegionBuilder b;
  for (int32_t y = std::max(r.top, within.top); y < std::min(r.bottom, within.bottom); ++y) {
    const IntRect* corner = y < r.top + oh / 2 ? &topOval : y >= r.bottom - oh / 2 ? &bottomOval : nullptr;
    int32_t x0 = r.left, x1 = r.right;
    if (corner) {
      if (!ovalRow(*corner, y, x0, x1)) continue;
      // Moves the oval's right edge to the right-hand corner. With w = 20 and ow = 6, a row from 1
      // to 5 becomes 1 to 19.
      x1 += w - ow;
    }
    addClipped(b, y, x0, x1, within);
  }
  return b.build();
}

Region clipToWedge(const Region& shape, const IntRect& r, int32_t startAngle, int32_t arcAngle) {
  if (arcAngle == 0) return {};
  if (std::abs(arcAngle) >= 360) return shape;
  // A backward arc becomes the same wedge turned forward: start 90 with arc -30 is start 60 with
  // arc 30.
  if (arcAngle < 0) {
    startAngle += arcAngle;
    arcAngle = -arcAngle;
  }
  // The second fmod brings negative starts into 0 to 360, so -90 becomes 270.
  const double start = std::fmod(std::fmod(double(startAngle), 360.0) + 360.0, 360.0);
  const double w = std::max(1, r.right - r.left), h = std::max(1, r.bottom - r.top);
  const double L = double(r.left) + r.right, T = double(r.top) + r.bottom;
  RegionBuilder b;
  for (const Region::Band& band : shape.bands())
    for (int32_t y = band.top; y < band.bottom; ++y) {
      const double ny = (2.0 * y + 1 - T) / h;
      for (size_t i = 0; i + 1 < band.xs.size(); i += 2) {
        int32_t runStart = 0;
        bool inRun = false;
        // Goes one step past the interval, where in stays false, so that a run still open at the
        // end is closed.
        for (int32_t x = band.xs[i]; x <= band.xs[i + 1]; ++x) {
          bool in = false;
          if (x < band.xs[i + 1]) {
            const double nx = (2.0 * x + 1 - L) / w;
            // With x first and y negated, zero points up and angles grow clockwise. Taking the
            // difference modulo 360 carries a wedge across twelve o'clock: start 350 and arc 20
            // take in angle 5, since 5 - 350 + 360 = 15.
            double a = std::atan2(nx, -ny) * 180.0 / M_PI;
            if (a < 0) a += 360.0;
            in = std::fmod(a - start + 360.0, 360.0) < arcAngle;
          }
          if (in && !inRun) runStart = x;
          if (!in && inRun) b.addRun(y, runStart, x);
          inRun = in;
        }
      }
    }
  return b.build();
}

Region rasterLine(Point from, Point to, Point penSize, const IntRect& within) {
  if (penSize.h <= 0 || penSize.v <= 0) return {};
  RegionBuilder b;
  int32_t x = from.h, y = from.v;
  const int32_t x1 = to.h, y1 = to.v;
  const int32_t dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
  const int32_t sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
  // err decides whether x, y or both step. From h 0, v 0 to h 4, v 2 the pen visits (0,0), (1,1),
  // (2,1), (3,2) and (4,2).
  int32_t err = dx + dy;
  for (;;) {
    if (x + penSize.h > within.left && x < within.right && y + penSize.v > within.top && y < within.bottom)
      b.addRect(x, y, x + penSize.h, y + penSize.v);
    // The end is tested after the pen is put down, so a line of no length still draws one pen
    // rectangle.
    if (x == x1 && y == y1) break;
    const int32_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  return b.build();
}

Region rasterPolygon(const std::vector<Point>& points, const IntRect& within) {
  if (points.size() < 3) return {};
  int32_t top = points[0].v, bottom = points[0].v;
  for (const Point& p : points) {
    top = std::min<int32_t>(top, p.v);
    bottom = std::max<int32_t>(bottom, p.v);
  }
  RegionBuilder b;
  std::vector<double> xs;
  for (int32_t y = std::max(top, within.top); y < std::min(bottom, within.bottom); ++y) {
    const double yc = y + 0.5;
    xs.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const Point& p = points[i];
      const Point& q = points[(i + 1) % points.size()];
      // Points have whole coordinates and yc ends in .5, so a row never passes through a vertex.
      // Horizontal edges are skipped here, which also keeps the division below from having a zero
      // divisor.
      if ((p.v <= yc) == (q.v <= yc)) continue;
      xs.push_back(p.h + (yc - p.v) * double(q.h - p.h) / double(q.v - p.v));
    }
    // Sorted crossings pair up as entry and exit. Rounding x - 0.5 up finds the first centre at or
    // past a crossing: 2.3 and 5.7 give 2 and 6, so pixels 2 to 5.
    std::sort(xs.begin(), xs.end());
    // A pixel is inside when its centre lies between a pair of crossings.
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      addClipped(b, y, int32_t(std::ceil(xs[i] - 0.5)), int32_t(std::ceil(xs[i + 1] - 0.5)), within);
  }
  return b.build();
}

Region frameOf(const Region& shape, const Region& shrunk) { return shape - shrunk; }

}  // namespace platform
