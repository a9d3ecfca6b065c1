// TextAttr: one attribute record of a 3D text block, shared by consecutive
// characters: font, size, leading, spacing, scales, baseline shift, kerning
// and alignment.
#pragma once

#include <cstdint>
#include <ostream>

#include "core/CommandEnabler.h"
#include "core/qrArrayClass.h"

struct KerningPair {
  uint16_t left = 0;
  uint16_t right = 0;
  int16_t adjustment = 0;
};

class TextAttr : public CommandEnabler {
 public:
  static constexpr int kNameSize = 256;
  // The leading that stands for 1.2 times the size.
  static constexpr double kAutoLeading = -1000;

  char fontName[kNameSize] = "New York";
  // In the block's own font list once the block is prepared for building
  // objects, otherwise in the application's font list.
  int fontIndex = 0;
  qrArrayClass<KerningPair> kerningPairs;  // carried and copied, never stored
  int alignment = 0;
  double size = 72;
  double leading = kAutoLeading;
  double spacing = 0;
  double widthScale = 100;
  double heightScale = 100;
  double baseShift = 0;
  double kerning = 0;
  int emWidth = 72;

  TextAttr();
  TextAttr(const TextAttr& other) : TextAttr() { *this = other; }
  TextAttr& operator=(const TextAttr& other);

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "TextAttr"; }

  // Equal in everything a reader sees; the font index and kerning pairs are
  // not compared.
  bool operator==(const TextAttr& other) const;
  bool operator!=(const TextAttr& other) const { return !(*this == other); }
  double CalcLeading() const { return leading == kAutoLeading ? 1.2 * size : leading; }
  double CalcPosNegLeading() const { return leading == kAutoLeading ? -1.2 * size : leading; }
  // The width of "M" in this font and size, or 0 when it cannot be measured.
  int CalcEmWidth() const;
  void setFontName(const char* name);

 private:
  static int nameCommand(CommandIO& io, CommandEnabler* object);
  static int indexCommand(CommandIO& io, CommandEnabler* object);
};

inline void PrintTo(const TextAttr& a, std::ostream* os) {
  *os << "TextAttr(\"" << a.fontName << "\" size " << a.size << " leading " << a.leading << " alignment " << a.alignment
      << ")";
}
