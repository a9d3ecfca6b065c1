// Small RGBA masks for the tests of the box blur, edges, glows and strokes.
#pragma once

#include <memory>

#include "materials/Image.h"

namespace halvoren_test {

// An RGBA mask of the given pixel everywhere.
inline std::unique_ptr<Image> mask(int w, int h, RGBA8Bit fill = {0, 0, 0, 0}) {
  auto image = std::make_unique<Image>(w, h, Image::kRGBA8Bit, nullptr, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image->storageAs<RGBA8Bit>()->setPixel(x, y, &fill);
  return image;
}

inline void set(Image& image, int x, int y, RGBA8Bit p) { image.storageAs<RGBA8Bit>()->setPixel(x, y, &p); }

inline RGBA8Bit get(Image& image, int x, int y) {
  RGBA8Bit p;
  image.storageAs<RGBA8Bit>()->getPixel(x, y, &p);
  return p;
}

// Fills the rectangle x0..x1, y0..y1 (inclusive) with the pixel.
inline void fill(Image& image, int x0, int y0, int x1, int y1, RGBA8Bit p) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) set(image, x, y, p);
}

}  // namespace halvoren_test
