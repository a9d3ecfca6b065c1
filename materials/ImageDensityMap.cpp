// The density map of a mask: each transparent pixel near the shape takes
// the box coverage found at the nearest pixel of the shape's outline, so
// that a later box blur can vary its size along the shape.
#include <cmath>

#include "materials/Image.h"
#include "materials/ImageMask.h"

using namespace image_mask;

namespace {

constexpr int kMaxDistance2 = 10000;  // farther outline pixels are not taken

}  // namespace

int Image::calcBlurDensityMap(double searchSize, double blurSize, Bounds2* region) {
  auto* s = storageAs<RGBA8Bit>();
  if (!s || width < 1 || height < 1) return -1;
  // The window reaches r1 back and r2 forward; pixels farther than the
  // largest taken distance never matter, so the window is held to it.
  const double half = std::clamp(searchSize / 2.0, 0.0, 100.0);
  const int r1 = static_cast<int>(half), r2 = static_cast<int>(std::ceil(half));
  if (region && !region->isNull()) {
    region->expand(region->minX - r1, region->minY - r1);
    region->expand(region->maxX + r1, region->maxY + r2);
  }
  findEdges(region, 4);  // blue marks the outline
  blurBox(static_cast<float>(blurSize), region, 1 + 16 + 32, nullptr, nullptr, nullptr, nullptr, 1.0);  // red: coverage
  const PixelRange range = rangeOf(region, width, height);
  for (int y = range.y0; y <= range.y1; ++y)
    for (int x = range.x0; x <= range.x1; ++x) {
      RGBA8Bit p;
      s->getPixel(x, y, &p);
      if (p.a != 0 || p.r == 0) continue;
      int best = kMaxDistance2;
      uint8_t v = 0;
      for (int wy = std::max(y - r1, 0); wy <= std::min(y + r2, height - 1); ++wy)
        for (int wx = std::max(x - r1, 0); wx <= std::min(x + r2, width - 1); ++wx) {
          RGBA8Bit q;
          s->getPixel(wx, wy, &q);
          const int d2 = (wx - x) * (wx - x) + (wy - y) * (wy - y);
          if (q.b == 255 && d2 < best) best = d2, v = q.r;
        }
      const RGBA8Bit result = best < kMaxDistance2 ? RGBA8Bit{v, v, v, 0} : RGBA8Bit{0, 0, 0, 0};
      s->setPixel(x, y, &result);
    }
  return 0;
}
