// Edge directions: for each covered pixel, the mean direction (degrees, 0
// toward increasing y, 90 toward increasing x) of the nearby pixels that a
// mask leaves empty, i.e. the way out of the shape.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Vector2.h"
#include "materials/Image.h"
#include "materials/ImageMask.h"

using namespace image_mask;

int Image::calcEdgeAngles(double scale, int radius, Bounds2* region, Image* mask, Image* output) {
  if (m_format != kRGBA8Bit && m_format != kFLOATPix) return -1;
  if (!mask || mask->width < 1 || mask->height < 1 || width < 1 || height < 1 || radius < 0) return -1;
  // A radius wider than any picture adds nothing but work.
  const int r = std::min(radius, std::max(width, height));
  const int side = 2 * r + 1;
  std::vector<double> angles;
  try {
    angles.resize(static_cast<size_t>(side) * side);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const Vector2 u = unit(Vector2(dx, dy));
      const double t = std::acos(std::clamp(u.y, -1.0, 1.0)) * 57.2957786667;
      angles[static_cast<size_t>(dy + r) * side + (dx + r)] = u.x < 0 ? 360.0 - t : t;
    }
  auto* out = output ? output->storageAs<FLOATPix>() : nullptr;
  const PixelRange range = rangeOf(region, width, height);
  for (int y = range.y0; y <= range.y1; ++y)
    for (int x = range.x0; x <= range.x1; ++x) {
      if (readMask(*this, x, y).a == 0) continue;
      double mean = 0.0;
      int count = 0;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const double mx = nx * scale, my = ny * scale;
          // A scaled position off the mask sees nothing there.
          if (!(mx >= 0 && my >= 0 && mx < mask->width && my < mask->height)) continue;
          if (readMask(*mask, static_cast<int>(mx), static_cast<int>(my)).a != 0) continue;
          double t = angles[static_cast<size_t>(dy + r) * side + (dx + r)];
          if (count == 0) {
            mean = t;
          } else {
            const double w = static_cast<double>(count) / (count + 1);
            if (mean - t > 180.0)
              t += 360.0;
            else if (mean - t < -180.0)
              t -= 360.0;
            mean = mean * w + t * (1.0 - w);
            while (mean < 0.0) mean += 360.0;
            while (mean >= 360.0) mean -= 360.0;
          }
          ++count;
        }
      if (out && x < output->width && y < output->height) {
        FLOATPix d;
        out->getPixel(x, y, &d);
        d.depth = mean;
        out->setPixel(x, y, &d);
      }
    }
  return 0;
}
