// What the mask operations of Image (box blur, edges, glows, strokes) share:
// the pixel range of a region and pixels read and written as RGBA masks.
#pragma once

#include <algorithm>

#include "materials/Image.h"

namespace image_mask {

// The pixel range of a region within the picture, inclusive; the whole
// picture without a region, empty for an empty one.
struct PixelRange {
  int x0, y0, x1, y1;
  bool empty() const { return x0 > x1 || y0 > y1; }
};

// widen grows the region on every side before it is cut to the picture.
inline PixelRange rangeOf(const Bounds2* region, int width, int height, double widen = 0.0) {
  if (!region) return {0, 0, width - 1, height - 1};
  if (region->isNull()) return {0, 0, -1, -1};
  auto lo = [](double v) { return std::max(0, static_cast<int>(std::max(v, -1e9))); };
  auto hi = [](double v, int last) { return std::min(static_cast<int>(std::min(v, 1e9)), last); };
  return {lo(region->minX - widen), lo(region->minY - widen), hi(region->maxX + widen, width - 1),
          hi(region->maxY + widen, height - 1)};
}

// Grows the caller's region on every side (an empty one stays empty).
inline void grow(Bounds2* region, double by) {
  if (!region || region->isNull()) return;
  region->minX -= by, region->minY -= by, region->maxX += by, region->maxY += by;
}

// A pixel as the mask operations see it: RGBA, a depth pixel covered
// (alpha 255) where its depth is not 0. The position is clamped to the
// picture.
inline RGBA8Bit readMask(const Image& image, int x, int y) {
  if (auto* s = image.storageAs<RGBA8Bit>()) {
    RGBA8Bit p;
    s->getPixel(x, y, &p);
    return p;
  }
  FLOATPix d{0, 0};
  if (auto* f = image.storageAs<FLOATPix>()) f->getPixel(x, y, &d);
  return {0, 0, 0, static_cast<uint8_t>(d.depth != 0.0 ? 255 : 0)};
}

// A depth pixel keeps its depth and takes the alpha as its weight.
inline void writeMask(Image& image, int x, int y, const RGBA8Bit& p) {
  if (auto* s = image.storageAs<RGBA8Bit>()) {
    s->setPixel(x, y, &p);
  } else if (auto* f = image.storageAs<FLOATPix>()) {
    FLOATPix d;
    f->getPixel(x, y, &d);
    d.weight = p.a;
    f->setPixel(x, y, &d);
  }
}

}  // namespace image_mask
