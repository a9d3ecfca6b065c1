// What a swatch thumbnail shows, for the tests that check that a thumbnail
// pictures its swatch: how many of its pixels stand out from its first
// pixel (a thumbnail of only the background has none), and how many differ
// from the same pixels of another thumbnail of its size.
#pragma once

#include <cstdlib>

#include "ui/toolkit/qrPicture.h"

namespace halvoren_test {

// The pixels of `picture` whose red, green or blue differs by more than
// `tolerance` from the same pixel of `other` or, without one, from the
// picture's top-left pixel. -1 when the sizes differ or the pixels are
// missing.
inline long PixelsUnlike(qrPicture& picture, qrPicture* other = nullptr, int tolerance = 8) {
  const long width = picture.GetWidth(), height = picture.GetHeight();
  if (!picture.HasBuffer() || width < 1 || height < 1) return -1;
  if (other && (!other->HasBuffer() || other->GetWidth() != width || other->GetHeight() != height)) return -1;
  picture.LockQrPixels();
  if (other) other->LockQrPixels();
  long count = 0;
  for (long y = 0; y < height; ++y)
    for (long x = 0; x < width; ++x) {
      const unsigned char* p = picture.GetPtrToDIBBits(x, y);
      const unsigned char* q = other ? other->GetPtrToDIBBits(x, y) : picture.GetPtrToDIBBits(0, 0);
      // Byte 0 of a pixel is unused; red, green and blue follow.
      for (int c = 1; c < 4; ++c)
        if (std::abs(p[c] - q[c]) > tolerance) {
          ++count;
          break;
        }
    }
  if (other) other->UnlockQrPixels();
  picture.UnlockQrPixels();
  return count;
}

}  // namespace halvoren_test
