/*
 * Sizes, resizes and fills the pixel block. Both allocate and resize ask sizeAllowed first, but a
 * refused allocate empties the buffer while a refused resize leaves the old pixels in place.
 */
#include "platform/quickdraw/PixelBuffer.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

bool sizeAllowed(int32_t width, int32_t height) {
  if (width < 0 || height < 0 || width > PixelBuffer::kMaxSide || height > PixelBuffer::kMaxSide) return false;
  // The 64-bit product cannot wrap, so two sides of 32767 are seen as too large.
  return uint64_t(width) * uint64_t(height) * 4 <= PixelBuffer::kMaxBytes;
}

}  // namespace

bool PixelBuffer::allocate(int32_t width, int32_t height, uint32_t fillValue) {
  if (!sizeAllowed(width, height)) {
    *this = PixelBuffer();
    return false;
  }
  fWidth = width;
  fHeight = height;
  fBytes.assign(size_t(width) * size_t(height) * 4, 0);
  fill(fillValue);
  return true;
}

bool PixelBuffer::resize(int32_t width, int32_t height, uint32_t fillValue) {
  if (!sizeAllowed(width, height)) return false;
  PixelBuffer next;
  next.allocate(width, height, fillValue);
  const int32_t w = std::min(width, fWidth), h = std::min(height, fHeight);
  for (int32_t y = 0; y < h; ++y) std::memcpy(next.at(0, y), at(0, y), size_t(w) * 4);
  *this = std::move(next);
  return true;
}

void PixelBuffer::fill(uint32_t v) {
  if (fBytes.empty()) return;
  for (int32_t x = 0; x < fWidth; ++x) store(at(x, 0), v);
  // The first row, filled pixel by pixel, serves as the pattern for the others.
  for (int32_t y = 1; y < fHeight; ++y) std::memcpy(at(0, y), at(0, 0), size_t(fWidth) * 4);
}

}  // namespace platform
