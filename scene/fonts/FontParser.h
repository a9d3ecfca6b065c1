#pragma once

#include <string>

#include "platform/files/FSSpec.h"
#include "scene/fonts/Font.h"

namespace halvoren {

// What fills a font from its file. A parser lives only while the font's
// constructor runs; its errors are recorded in the font, never thrown.
class Font::Parser {
 public:
  explicit Parser(Font& target) : font(target) {}
  virtual ~Parser() = default;
  virtual void Parse(const std::string& path, FSSpec* file, bool quick) = 0;

  // Trace output, only while the font log switch is on.
  static void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
  // Marks the font failed; the message must outlive the font.
  void error(const char* message);
  // True when the parser made the font's outlines itself, glyph by glyph
  // (see Font::BeginProfiles), rather than leaving its glyphs to convert.
  bool madeOutlines() const { return outlinesMade; }

 protected:
  Font& font;
  bool outlinesMade = false;
};

}  // namespace halvoren
