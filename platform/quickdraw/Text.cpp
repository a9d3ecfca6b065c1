/*
 * Measures and draws Mac OS Roman bytes with the current port's font, face, size and mode. The
 * drawing calls all end in drawText and the width calls in measureText; both step by charAdvance,
 * so a measured width and the pen's travel agree. The setters only store into the port, and the
 * values are read afresh on each draw or measurement, so a style must be set before the call that
 * should use it. Without a current port nothing is drawn and the port-based widths are 0.
 */
#include "platform/quickdraw/Text.h"

#include <algorithm>
#include <vector>

#include "platform/fonts/MacRoman.h"
#include "platform/quickdraw/FontEngine.h"
#include "platform/quickdraw/Painter.h"
#include "platform/quickdraw/Pattern.h"
#include "platform/quickdraw/QDState.h"

using platform::FontEngine;
using platform::GlyphImage;
using platform::GrafPort;
using platform::QDState;
using platform::Region;
using platform::TextStyle;

namespace {

TextStyle styleOf(const GrafPort& p) { return TextStyle{p.txFont, p.txFace, p.txSize}; }

// The character a Mac OS Roman code shows; 0 for control codes, which take
// no room.
uint32_t codepointOf(uint8_t c) {
  // The three sign codes lie below 0x20, so they have to be matched before the default turns
  // control codes into 0.
  switch (c) {
    case 0x11: return 0x2318;  // command key
    case 0x12: return 0x2713;  // check mark
    case 0x13: return 0x25C6;  // diamond
    default: return c < 0x20 || c == 0x7F ? 0 : platform::MacRoman::toUnicode(c);
  }
}

// condense takes one pixel off and extend adds one, so the two together cancel out. The floor of 0
// keeps a condensed glyph with no advance from moving the pen backwards.
int charAdvance(FontEngine& fonts, const TextStyle& style, uint8_t c) {
  const uint32_t cp = codepointOf(c);
  if (!cp) return 0;
  int w = fonts.advance(style, cp);
  if (style.face & condense) w -= 1;
  if (style.face & extend) w += 1;
  return std::max(0, w);
}

int widthOf(const GrafPort& p, const uint8_t* text, int count) {
  return platform::measureText(styleOf(p), text, count);
}

// A pixel under a glyph that covers c of 255 of it.
void blendPixel(uint8_t* px, uint32_t colour, int c) {
  platform::PixelBuffer::storeRGB(px, platform::PixelBuffer::blend(platform::PixelBuffer::load(px), colour, c));
}

void drawGlyph(GrafPort& p, const Region& area, const GlyphImage& g, int32_t penX, int32_t baseline) {
  // top counts upwards from the baseline: with the baseline at 100 and a top of 9, the first row
  // is 91.
  const int32_t x0 = penX + g.left, y0 = baseline - g.top;
  const Region box = area & Region::fromRect(platform::IntRect{x0, y0, x0 + g.width, y0 + g.height});
  const uint32_t fore = platform::packRGB(p.fore), back = platform::packRGB(p.back);
  for (const Region::Band& band : box.bands())
    for (int32_t y = band.top; y < band.bottom; ++y)
      for (size_t i = 0; i + 1 < band.xs.size(); i += 2)
        for (int32_t x = band.xs[i]; x < band.xs[i + 1]; ++x) {
          // The index is taken from the unclipped corner of the glyph, so a glyph cut by the clip
          // still shows the right part. box lies inside the glyph's rectangle, which keeps the
          // index in range.
          const int c = g.coverage[size_t(y - y0) * g.width + (x - x0)];
          if (!c) continue;
          uint8_t* px = p.pixels.at(platform::bufferX(p, x), platform::bufferY(p, y));
          switch (p.txMode) {
            // Inversion has no in-between, so coverage is cut at the middle: 127 leaves the pixel
            // alone and 128 inverts it whole.
            case srcXor:
              if (c >= 128) platform::PixelBuffer::storeRGB(px, ~platform::PixelBuffer::load(px) & 0xFFFFFF);
              break;
            case srcBic: blendPixel(px, back, c); break;
            // Takes srcOr, srcCopy and any mode not named above; for srcCopy drawText has already
            // painted the background.
            default: blendPixel(px, fore, c); break;
          }
        }
}

// A horizontal and a vertical stretch of text, as numerator / denominator.
struct Stretch {
  int h = 1, v = 1, hd = 1, vd = 1;
  // Compares without reducing: 2/2 counts as unstretched, and both directions must be 1:1.
  bool none() const { return h == hd && v == vd; }
  // Multiplies in 64 bits so a large coordinate cannot overflow, then truncates towards zero: 7 at
  // 3/2 gives 10.
  int scaleH(int x) const { return int(int64_t(x) * h / hd); }
  int scaleV(int y) const { return int(int64_t(y) * v / vd); }
};

// A numerator of 0 is accepted and shrinks the text to nothing in that direction, while a negative
// value falls back to 1:1.
Stretch stretchOf(Point numer, Point denom) {
  if (denom.h <= 0 || denom.v <= 0 || numer.h < 0 || numer.v < 0) return {};
  return Stretch{numer.h, numer.v, denom.h, denom.v};
}

// The glyph image stretched (nearest sample), placed from the same pen.
GlyphImage stretched(const GlyphImage& g, const Stretch& s) {
  GlyphImage out;
  out.advance = s.scaleH(g.advance);
  out.left = s.scaleH(g.left);
  out.top = s.scaleV(g.top);
  out.width = s.scaleH(g.width);
  out.height = s.scaleV(g.height);
  // A glyph shrunk to nothing keeps its scaled advance but has no coverage, and drawGlyph then
  // finds an empty box. Returning here also keeps zero sizes away from the divisions below.
  if (out.width <= 0 || out.height <= 0 || g.width <= 0 || g.height <= 0) {
    out.width = out.height = 0;
    return out;
  }
  out.coverage.resize(size_t(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    // Going from 10 rows to 15, output row 7 reads source row 7 * 10 / 15 = 4.
    const int sy = std::min(g.height - 1, int(int64_t(y) * g.height / out.height));
    for (int x = 0; x < out.width; ++x) {
      const int sx = std::min(g.width - 1, int(int64_t(x) * g.width / out.width));
      out.coverage[size_t(y) * out.width + x] = g.coverage[size_t(sy) * g.width + sx];
    }
  }
  return out;
}

// Works in a fixed order: background, glyphs, underline, and the pen last, since everything before
// is placed from the starting pen position.
void drawText(const uint8_t* text, int count, const Stretch& stretch = {}) {
  GrafPort* p = QDState::current();
  if (!p || count <= 0) return;
  FontEngine& fonts = QDState::get().fonts();
  const TextStyle style = styleOf(*p);
  const int32_t x = p->pen.pnLoc.h, baseline = p->pen.pnLoc.v;
  const int width = stretch.scaleH(widthOf(*p, text, count));
  const Region area = drawableArea(*p);
  // The box is filled before any glyph is drawn; afterwards it would wipe them out.
  if (p->txMode == srcCopy) {
    const platform::TextMetrics m = fonts.metrics(style);
    paintShape(*p,
               Region::fromRect(platform::IntRect{x, baseline - stretch.scaleV(m.ascent), x + width,
                                                  baseline + stretch.scaleV(m.descent)}),
               platform::eraseStyle(*p));
  }
  // The pen moves by whole unstretched advances, stretched as they add up.
  int advanced = 0;
  for (int i = 0; i < count; ++i) {
    // Two advances of 5 at 3/2 end at 15. Scaling each alone would give 7 + 7 = 14 and drift from
    // the width used for the box and underline.
    const int32_t penX = x + stretch.scaleH(advanced);
    if (const uint32_t cp = codepointOf(text[i])) {
      const GlyphImage& g = fonts.glyph(style, cp);
      // Unstretched text draws the font engine's image directly, without building a resampled
      // copy.
      if (stretch.none())
        drawGlyph(*p, area, g, penX, baseline);
      else
        drawGlyph(*p, area, stretched(g, stretch), penX, baseline);
    }
    advanced += charAdvance(fonts, style, text[i]);
  }
  const int32_t penX = x + stretch.scaleH(advanced);
  // The line is one pixel high on the second row from the baseline coordinate, whatever the
  // vertical stretch, and is painted with patOr in every text mode.
  if (style.face & underline) {
    Pattern black;
    GetIndPattern(&black, sysPatListID, kSysPatBlack);
    paintShape(*p, Region::fromRect(platform::IntRect{x, baseline + 1, x + width, baseline + 2}),
               platform::PaintStyle{black, patOr, p->fore, p->back});
  }
  // The pen is 16 bits wide: from 32760, a width of 20 stops at 32767 instead of wrapping to a
  // negative position. Advances are never negative, so no lower bound is needed.
  p->pen.pnLoc.h = int16_t(std::min<int32_t>(32767, penX));
}

}  // namespace

namespace platform {

int measureText(const TextStyle& style, const uint8_t* text, int count) {
  FontEngine& fonts = QDState::get().fonts();
  int w = 0;
  for (int i = 0; i < count; ++i) w += charAdvance(fonts, style, text[i]);
  return w;
}

}  // namespace platform

// Like the other setters, stores the value unchecked; with no current port it is dropped.
void TextFont(int16_t family) {
  if (GrafPort* p = QDState::current()) p->txFont = family;
}

void TextFace(int16_t face) {
  if (GrafPort* p = QDState::current()) p->txFace = face;
}

void TextSize(int16_t size) {
  if (GrafPort* p = QDState::current()) p->txSize = size;
}

void TextMode(int16_t mode) {
  if (GrafPort* p = QDState::current()) p->txMode = mode;
}

int16_t GetPortTextFont(CGrafPtr port) { return port ? port->txFont : 0; }
int16_t GetPortTextFace(CGrafPtr port) { return port ? port->txFace : 0; }
int16_t GetPortTextSize(CGrafPtr port) { return port ? port->txSize : 0; }
int16_t GetPortTextMode(CGrafPtr port) { return port ? port->txMode : int16_t(srcOr); }

void DrawChar(int16_t ch) {
  // Only the low byte counts, so 0x0141 draws the same character as 0x41.
  const uint8_t c = uint8_t(ch);
  drawText(&c, 1);
}

void DrawString(ConstStr255Param s) {
  // The first byte of a Pascal string is its length, so an empty one passes a count of 0 and draws
  // nothing.
  if (s) drawText(s + 1, s[0]);
}

void DrawText(const void* textBuf, int16_t firstByte, int16_t byteCount) {
  if (textBuf && firstByte >= 0) drawText(static_cast<const uint8_t*>(textBuf) + firstByte, byteCount);
}

int16_t CharWidth(int16_t ch) {
  const uint8_t c = uint8_t(ch);
  return TextWidth(&c, 0, 1);
}

int16_t StringWidth(ConstStr255Param s) { return s ? TextWidth(s + 1, 0, s[0]) : 0; }

int16_t TextWidth(const void* textBuf, int16_t firstByte, int16_t byteCount) {
  GrafPort* p = QDState::current();
  if (!p || !textBuf || firstByte < 0 || byteCount <= 0) return 0;
  // Saturates at 32767, because a longer width would turn negative in 16 bits.
  return int16_t(std::min(32767, widthOf(*p, static_cast<const uint8_t*>(textBuf) + firstByte, byteCount)));
}

int16_t StdTxMeas(int16_t byteCount, const void* textAddr, Point* numer, Point* denom, FontInfo* info) {
  // The ratio must be read before the next line overwrites it with 1:1. If either pointer is null
  // there is no scaling and the other is left untouched.
  const Stretch stretch = numer && denom ? stretchOf(*numer, *denom) : Stretch{};
  if (numer && denom) *numer = *denom = Point{1, 1};
  GrafPort* p = QDState::current();
  // Cleared ahead of the port test, so the caller gets zeros rather than old values when no port
  // is current.
  if (info) *info = FontInfo{0, 0, 0, 0};
  if (!p) return 0;
  if (info) {
    const platform::TextMetrics m = QDState::get().fonts().metrics(styleOf(*p));
    *info = FontInfo{int16_t(stretch.scaleV(m.ascent)), int16_t(stretch.scaleV(m.descent)),
                     int16_t(stretch.scaleH(m.widMax)), int16_t(stretch.scaleV(m.leading))};
  }
  // Comes after info is filled, so the metrics can be had without passing any text.
  if (!textAddr || byteCount <= 0) return 0;
  return int16_t(std::min(32767, stretch.scaleH(widthOf(*p, static_cast<const uint8_t*>(textAddr), byteCount))));
}

void StdText(int16_t byteCount, const void* textAddr, Point numer, Point denom) {
  if (textAddr) drawText(static_cast<const uint8_t*>(textAddr), byteCount, stretchOf(numer, denom));
}

void GetFontInfo(FontInfo* info) {
  GrafPort* p = QDState::current();
  // Without a port info keeps its old contents, unlike in StdTxMeas.
  if (!p || !info) return;
  const platform::TextMetrics m = QDState::get().fonts().metrics(styleOf(*p));
  *info = FontInfo{int16_t(m.ascent), int16_t(m.descent), int16_t(m.widMax), int16_t(m.leading)};
}
