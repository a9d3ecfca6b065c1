#pragma once

// Runs plain (decrypted) charstring bytes through the interpreter: the input
// is cut at every 0xFF 0x00 pair into subroutines 0, 1, 2 ... and the last
// piece is the glyph's charstring. The interpreter's own harness: the fuzz
// target and the tests of the fixtures it leaves both drive it through this.

#include <cstddef>
#include <cstdint>
#include <string>

#include "scene/fonts/Font.h"
#include "scene/fonts/FontGlyph.h"
#include "scene/fonts/Type1FontParser.h"

namespace halvoren {

// The font's status after the run: 0, or 1 with a message.
inline int runPlainCharstring(const uint8_t* data, size_t size, const char** message = nullptr) {
  Font font;
  font.fType = Font::kType1;
  Type1FontParser parser(font, -1, -1);
  parser.lenIV = 0;
  std::string piece;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF && i + 1 < size && data[i + 1] == 0x00 && parser.subroutines.size() < 64) {
      parser.subroutines.emplace_back(int(parser.subroutines.size()), piece);
      piece.clear();
      ++i;
      continue;
    }
    piece += char(data[i]);
  }
  Font::Glyph glyph(65, "A");
  Type1FontParser::CurveState state(glyph);
  parser.decode_charstring(piece, 0, &state);
  // The glyph serves as its own base and accent.
  glyph.name = "acute";
  font.fGlyphs->add(glyph);
  parser.build_seac_characters();
  font.ConvertToProfiles();
  if (message) *message = font.GetStatusMessage();
  return font.fStatus;
}

}  // namespace halvoren
