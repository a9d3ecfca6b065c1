// Reading and filling a picture's pixels in tests: alpha, red, green, blue.
#pragma once

#include <array>

#include "ui/toolkit/qrPicture.h"

using ARGB = std::array<int, 4>;

// The pixel, whether or not the picture's pixels are locked.
inline ARGB pictureAt(qrPicture& picture, long x, long y) {
  const bool locked = picture.GetPtrToDIBBits(0, 0) != nullptr;
  if (!locked) picture.LockQrPixels();
  const unsigned char* p = picture.GetPtrToDIBBits(x, y);
  const ARGB out{p[0], p[1], p[2], p[3]};
  if (!locked) picture.UnlockQrPixels();
  return out;
}

inline void fillPicture(qrPicture& picture, const ARGB& c) {
  picture.LockQrPixels();
  for (long y = 0; y < picture.GetHeight(); ++y)
    for (long x = 0; x < picture.GetWidth(); ++x) {
      unsigned char* p = picture.GetPtrToDIBBits(x, y);
      for (int k = 0; k < 4; ++k) p[k] = static_cast<unsigned char>(c[k]);
    }
  picture.UnlockQrPixels();
}
