/*
 * Paints a region into a port's buffer, pixel by pixel. paintShape works out once per call what a
 * set and a clear pattern bit do, then walks the bands of the clipped region and applies one of
 * the two effects to each pixel. The style functions supply the pattern, mode and colours it works
 * from.
 */
#include "platform/quickdraw/Painter.h"

#include "platform/quickdraw/Pattern.h"

namespace platform {

namespace {

enum class Effect { Keep, Fore, Back, Invert };

// What one pixel becomes for a pattern bit under a pattern mode.
Effect effectOf(int16_t mode, bool bit) {
  // Adding patCopy moves a source mode onto its pattern mode, so one switch serves both ranges.
  const int16_t m = (mode >= srcCopy && mode <= notSrcBic) ? int16_t(mode + patCopy) : mode;
  // The inverted modes flip the bit and then share a case with their plain partner: notPatOr
  // paints the foreground where the pattern is clear.
  if (m >= notPatCopy && m <= notPatBic) bit = !bit;
  switch (m) {
    case patCopy:
    case notPatCopy: return bit ? Effect::Fore : Effect::Back;
    case patOr:
    case notPatOr: return bit ? Effect::Fore : Effect::Keep;
    case patXor:
    case notPatXor: return bit ? Effect::Invert : Effect::Keep;
    case patBic:
    case notPatBic: return bit ? Effect::Back : Effect::Keep;
    default: return bit ? Effect::Fore : Effect::Back;
  }
}

}  // namespace

void paintShape(GrafPort& port, const Region& shape, const PaintStyle& style) {
  if (port.pixels.empty()) return;
  // Cutting the shape first keeps bx and by within the buffer in the loops below.
  const Region area = shape & drawableArea(port);
  const uint32_t fore = packRGB(style.fore), back = packRGB(style.back);
  const Effect onBit = effectOf(style.mode, true), offBit = effectOf(style.mode, false);
  for (const Region::Band& band : area.bands())
    for (int32_t y = band.top; y < band.bottom; ++y) {
      const int32_t by = bufferY(port, y);
      // xs holds pairs of edges, the right one excluded: 3, 7, 10, 12 paints x 3 to 6 and 10 to
      // 11.
      for (size_t i = 0; i + 1 < band.xs.size(); i += 2)
        for (int32_t x = band.xs[i]; x < band.xs[i + 1]; ++x) {
          const int32_t bx = bufferX(port, x);
          // The pattern is fixed to the buffer, so moving the origin
          // does not shift it.
          const Effect e = patternBit(style.pattern, bx, by) ? onBit : offBit;
          uint8_t* p = port.pixels.at(bx, by);
          switch (e) {
            case Effect::Keep: break;
            case Effect::Fore: PixelBuffer::storeRGB(p, fore); break;
            case Effect::Back: PixelBuffer::storeRGB(p, back); break;
            case Effect::Invert: PixelBuffer::storeRGB(p, ~PixelBuffer::load(p) & 0xFFFFFF); break;
          }
        }
    }
}

PaintStyle penStyle(const GrafPort& port) { return PaintStyle{port.pen.pnPat, port.pen.pnMode, port.fore, port.back}; }

PaintStyle eraseStyle(const GrafPort& port) {
  // With no bit set, patCopy gives the background colour everywhere.
  Pattern white;
  GetIndPattern(&white, sysPatListID, kSysPatWhite);
  return PaintStyle{white, patCopy, port.fore, port.back};
}

PaintStyle invertStyle(const GrafPort& port) {
  // With every bit set, patXor inverts the whole shape, so painting it twice restores the pixels.
  Pattern black;
  GetIndPattern(&black, sysPatListID, kSysPatBlack);
  return PaintStyle{black, patXor, port.fore, port.back};
}

PaintStyle fillStyle(const GrafPort& port, const Pattern& pattern) {
  return PaintStyle{pattern, patCopy, port.fore, port.back};
}

}  // namespace platform
