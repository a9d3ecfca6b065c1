/*
 * Copies pixels by walking the destination and fetching one source pixel for each, so enlarging
 * leaves no holes. The destination rectangle is first cut down to a region, which is then walked
 * band by band, row by row and span by span. Both ports' local coordinates are turned into buffer
 * positions just before pixels are read or stored.
 */
#include "platform/quickdraw/CopyBits.h"

#include "platform/quickdraw/QDState.h"
#include "platform/quickdraw/RectOps.h"

using platform::GrafPort;
using platform::IntRect;
using platform::PixelBuffer;
using platform::Region;

namespace {

// The default covers srcCopy and every mode not listed.
uint32_t combine(int16_t mode, uint32_t src, uint32_t dst) {
  switch (mode) {
    case srcOr: return dst | src;
    case srcXor: return dst ^ src;
    case srcBic: return dst & ~src;
    case notSrcCopy: return ~src;
    case notSrcOr: return dst | ~src;
    case notSrcXor: return dst ^ ~src;
    case notSrcBic: return dst & src;
    default: return src;
  }
}

// Source column (or row) for a destination one: the centre of the
// destination pixel mapped into the source, so that equal sizes copy 1:1.
int32_t sourceIndex(int32_t d, int32_t dstStart, int32_t dstSize, int32_t srcStart, int32_t srcSize) {
  // Doubling the pixel index and adding 1 aims at its centre without fractions. From 4 columns to
  // 2, columns 0 and 1 read 1 and 3; from 2 to 4 they read 0, 0, 1, 1. dstSize must not be zero,
  // which the empty-rectangle test in CopyBits ensures.
  return srcStart + int32_t((int64_t(d - dstStart) * 2 + 1) * srcSize / (int64_t(2) * dstSize));
}

}  // namespace

void CopyBits(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect, const Rect* dstRect, int16_t mode,
              RgnHandle maskRgn) {
  if (!srcBits || !dstBits || !srcRect || !dstRect || !srcBits->port || !dstBits->port) return;
  if (EmptyRect(srcRect) || EmptyRect(dstRect)) return;
  const GrafPort& src = *srcBits->port;
  GrafPort& dst = *dstBits->port;
  if (mode & ditherCopy) mode = int16_t(mode & ~ditherCopy);

  Region area = Region::fromRect(*dstRect) & Region::fromRect(dst.portRect);
  if (&dst == platform::QDState::current()) area = area & drawableArea(dst);
  if (maskRgn) area = area & *maskRgn;
  if (area.empty()) return;

  // A copy within one buffer reads from a snapshot, so that overlapping
  // rectangles copy as if at once.
  PixelBuffer snapshot;
  const PixelBuffer* from = &src.pixels;
  if (&src.pixels == &dst.pixels) {
    snapshot = src.pixels;
    from = &snapshot;
  }
  const int32_t srcW = srcRect->right - srcRect->left, srcH = srcRect->bottom - srcRect->top;
  const int32_t dstW = dstRect->right - dstRect->left, dstH = dstRect->bottom - dstRect->top;
  const uint32_t background = platform::packRGB(platform::QDState::current() ? platform::QDState::current()->back
                                                                             : RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
  for (const Region::Band& band : area.bands())
    for (int32_t y = band.top; y < band.bottom; ++y) {
      const int32_t sy = platform::bufferY(src, sourceIndex(y, dstRect->top, dstH, srcRect->top, srcH));
      // The source rectangle may reach outside its buffer; destination pixels that map there keep
      // their old value.
      if (sy < 0 || sy >= src.height()) continue;
      // Edges come in pairs, the right one excluded: 10, 20, 30, 40 covers 10 to 19 and 30 to 39.
      for (size_t i = 0; i + 1 < band.xs.size(); i += 2)
        for (int32_t x = band.xs[i]; x < band.xs[i + 1]; ++x) {
          const int32_t sx = platform::bufferX(src, sourceIndex(x, dstRect->left, dstW, srcRect->left, srcW));
          if (sx < 0 || sx >= src.width()) continue;
          const uint32_t s = from->pixel(sx, sy);
          uint8_t* d = dst.pixels.at(platform::bufferX(dst, x), platform::bufferY(dst, y));
          if (mode == transparent) {
            // The source's top byte is masked off, so only its colour is compared.
            if ((s & 0xFFFFFF) != background) PixelBuffer::store(d, s);
            continue;
          }
          PixelBuffer::store(d, combine(mode, s, PixelBuffer::load(d)));
        }
    }
}
