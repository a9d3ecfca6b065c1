// Reading and writing a picture's pixels in tests, as 0x00RRGGBB.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/toolkit/qrPicture.h"

namespace pictest {

inline void fill(qrPicture& p, const std::function<uint32_t(long, long)>& colour) {
  p.LockQrPixels();
  for (long y = 0; y < p.GetHeight(); ++y)
    for (long x = 0; x < p.GetWidth(); ++x) {
      unsigned char* px = p.GetPtrToDIBBits(x, y);
      const uint32_t c = colour(x, y);
      px[0] = 0;
      px[1] = static_cast<unsigned char>(c >> 16);
      px[2] = static_cast<unsigned char>(c >> 8);
      px[3] = static_cast<unsigned char>(c);
    }
  p.UnlockQrPixels();
}

// The whole pixel, the unused byte included, as 0xAARRGGBB.
inline uint32_t pixel(qrPicture& p, long x, long y) {
  p.LockQrPixels();
  const unsigned char* px = p.GetPtrToDIBBits(x, y);
  uint32_t v = px ? (uint32_t(px[0]) << 24 | uint32_t(px[1]) << 16 | uint32_t(px[2]) << 8 | px[3]) : 0xDEADBEEF;
  p.UnlockQrPixels();
  return v;
}

// A smooth picture with a little of everything: gradients on each channel.
inline uint32_t gradient(long x, long y, long w, long h) {
  const uint32_t r = uint32_t(x * 255 / (w > 1 ? w - 1 : 1));
  const uint32_t g = uint32_t(y * 255 / (h > 1 ? h - 1 : 1));
  const uint32_t b = uint32_t(((x + y) * 255) / (w + h));
  return r << 16 | g << 8 | b;
}

// Every channel value, in no order.
inline uint32_t noise(long x, long y) { return uint32_t((x * 7919 + y * 104729 + 17) * 2654435761u) >> 8; }

}  // namespace pictest
