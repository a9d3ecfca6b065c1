// Anti-aliased strokes into a mask: a two-pixel-wide coverage line, and a
// short stroke through a point along an edge angle (degrees, 0 toward
// increasing y, 90 toward increasing x, as the edge angles give them).
#include <algorithm>
#include <cmath>
#include <utility>

#include "materials/Image.h"

namespace {

inline int T(double x) { return static_cast<int>(x); }

// Adds coverage to one pixel's alpha and gives it the colour; positions off
// the picture are skipped.
void plot(pixelStorageClass<RGBA8Bit>& s, int x, int y, double coverage, const RGBA8Bit& colour) {
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return;
  // Coverage outside 0..1 (from ends off the picture's lower edges) would wrap the byte.
  const int add = T(std::clamp(coverage, 0.0, 1.0) * 255);
  RGBA8Bit p;
  s.getPixel(x, y, &p);
  p = {colour.r, colour.g, colour.b, static_cast<uint8_t>(std::min(p.a + add, 255))};
  s.setPixel(x, y, &p);
}

}  // namespace

int Image::drawAALine(double x0, double y0, double x1, double y1, RGBA8Bit& colour) {
  auto* s = storageAs<RGBA8Bit>();
  if (!s) return -1;
  // Ends far outside any picture could not be walked in reasonable time.
  for (double v : {x0, y0, x1, y1})
    if (!(std::fabs(v) < 1e7)) return -1;
  const bool steep = std::fabs(x1 - x0) <= std::fabs(y1 - y0);
  if (steep) std::swap(x0, y0), std::swap(x1, y1);
  if (x1 < x0) std::swap(x0, x1), std::swap(y0, y1);
  const int limit = (steep ? width : height) - 1;
  auto put = [&](int x, int y, double coverage) {
    if (steep)
      plot(*s, y, x, coverage, colour);
    else
      plot(*s, x, y, coverage, colour);
  };
  const double g = x1 == x0 ? 1.0 : (y1 - y0) / (x1 - x0);

  const int xe = T(x0 + 0.5);
  const double ye = y0 + g * (xe - x0), gap = 1.0 - (x0 + 0.5 - xe);
  const int yi = T(ye);
  put(xe, yi, (1.0 - (ye - yi)) * gap);
  put(xe, yi + 1, (ye - yi) * gap);

  const int xe2 = T(x1 + 0.5);
  const double ye2 = y1 + g * (xe2 - x1), gap2 = (x1 - 0.5) - T(x1 - 0.5);
  const int yi2 = T(ye2);
  const double f = ye2 - yi2;
  put(xe2, yi2, (1.0 - f) * gap2);
  put(xe2, yi2 + 1, f * gap2);

  double y = ye;
  for (int x = xe + 1; x <= xe2 - 1; ++x) {
    y += g;
    const int iy = T(y);
    if (0 <= y && y <= limit) put(x, iy, 1.0 - (y - iy));
    if (0 <= y + 1 && y + 1 <= limit) put(x, iy + 1, y - iy);
  }
  return 0;
}

int Image::growPixel(RGBA8Bit& colour, double x, double y, double angle, double length, Bounds2* bounds) {
  auto* s = storageAs<RGBA8Bit>();
  if (!s) return -1;
  for (double v : {x, y, angle, length})
    if (!(std::fabs(v) < 1e7)) return -1;
  const double t = angle * 0.01745329278;
  const double dx = std::sin(t), dy = std::cos(t);
  if (length <= 1.0) {
    const int px = T(x), py = T(y);
    if (px >= 0 && py >= 0 && px < width && py < height) {
      const RGBA8Bit p{colour.r, colour.g, colour.b, static_cast<uint8_t>(std::clamp(T(length * 255), 0, 255))};
      s->setPixel(px, py, &p);
    }
    if (bounds) bounds->expand(x, y);
    return 0;
  }
  const double half = length / 2.0 - 0.5;
  const double ax = x - half * dx, ay = y - half * dy, bx = x + half * dx, by = y + half * dy;
  if (bounds) {
    bounds->expand(ax, ay);
    bounds->expand(std::ceil(ax), std::ceil(ay));
    bounds->expand(bx, by);
    bounds->expand(std::ceil(bx), std::ceil(by));
  }
  return drawAALine(ax, ay, bx, by, colour);
}
