#pragma once
// Interface text through FreeType: metrics and anti-aliased glyph images of
// the interface fonts, kept once rendered. Sizes are in pixels (one point
// per pixel, as on the Mac's 72 dpi screen).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

struct TextStyle {
  int16_t family = 0;
  int16_t face = 0;
  int16_t size = 12;
};

struct TextMetrics {
  int ascent = 0;
  int descent = 0;
  int leading = 0;
  int widMax = 0;
};

struct GlyphImage {
  int advance = 0;  // whole pixels
  int left = 0;     // from the pen to the image's left column
  int top = 0;      // from the baseline up to the image's top row
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;  // width x height, 0 to 255
};

class FontEngine {
 public:
  FontEngine();
  ~FontEngine();
  FontEngine(const FontEngine&) = delete;
  FontEngine& operator=(const FontEngine&) = delete;

  // Without a usable font file these answer zeros: text then takes no room.
  // Metrics and advances are measured at the size asked for; glyph images
  // are rendered at most at pixelSize's limit.
  TextMetrics metrics(const TextStyle& style);
  int advance(const TextStyle& style, uint32_t codepoint);
  const GlyphImage& glyph(const TextStyle& style, uint32_t codepoint);

  // The size in pixels a glyph image is rendered at: 0 is the default 12,
  // and sizes are kept to what a screen can show.
  static int16_t pixelSize(int16_t size);
  // The size in pixels text is measured at: 0 (or less) is the default 12.
  static int16_t measureSize(int16_t size);

  // How many times a style's font file has been looked for (a file-status
  // call or more each): once per style drawn in, not once per glyph.
  size_t fileLookups() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> fImpl;
};

}  // namespace platform
