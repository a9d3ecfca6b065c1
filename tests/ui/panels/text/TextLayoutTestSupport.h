// Small text blocks for the layout tests, written as a string ('|' a return,
// '/' a line feed, '_' the placeholder 1), one attribute digit per
// character and the attribute records, with the metrics of the installed
// font they are set in, measured through the port.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "scene/LineInfo.h"
#include "scene/SceneX.h"
#include "scene/TextAttr.h"
#include "scene/TextBlock.h"

namespace layouttest {

// Debian's fonts-dejavu-core: every character of the mono face advances
// alike, so the expected positions are sums of one width.
constexpr const char* kMono = "DejaVu Sans Mono";
constexpr const char* kSans = "DejaVu Sans";

struct AttrSpec {
  double size = 20;
  int alignment = 0;
  double leading = TextAttr::kAutoLeading;
  double spacing = 0;
  double kerning = 0;
  double widthScale = 100;
  double heightScale = 100;
  double baseShift = 0;
  int emWidth = 20;
  const char* font = kMono;
};

void apply(const AttrSpec& spec, TextAttr& a);

// One character's advance and the font's metrics at a size, through the
// port as the platform gives them; found false when the font is not listed.
struct FontMetrics {
  bool found = false;
  int width = 0;  // of 'a'
  int ascent = 0, descent = 0, leading = 0;
  int lineHeight() const { return ascent + descent + leading; }
  int lineDescent() const { return descent + leading; }
};
FontMetrics metricsOf(const char* font, int size, unsigned char code = 'a');
FontMetrics metricsOfListIndex(int index, int size, unsigned char code = 'a');

TextBlock* makeBlock(SceneX& scene, const std::string& text, const std::string& runs,
                     const std::vector<AttrSpec>& attrs);

// A line record as the layout writes it.
struct LineExp {
  int left = 0, width = 0, height = 0, ascent = 0, descent = 0, start = 0;
  double maxLeading = 0;
  bool paragraph = false;
  bool operator==(const LineExp&) const = default;
};
LineExp lineOf(const LineInfo& line);
void PrintTo(const LineExp& l, std::ostream* os);

// A character's placement: x from the left of the wrap width (before the
// text is centred on its middle), its y, advance, line top and shift.
struct CharExp {
  double x = 0;
  double y = 0;
  double advance = 0;
  double baseY = 0;
  double shift = 0;
  // Thousandths of an em come out a hair off whole values.
  bool operator==(const CharExp& o) const;
};
// Character i as placed, x taken back from the centred position.
CharExp charOf(const TextBlock& block, int i, int maxWidth);
void PrintTo(const CharExp& c, std::ostream* os);

}  // namespace layouttest
