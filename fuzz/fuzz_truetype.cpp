// The TrueType parser over arbitrary bytes, for all 256 codes and for a
// character list, then the conversion into outlines; and the same bytes as
// a font file, read as far as the parser goes with each outline made as
// its glyph is read.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "scene/fonts/Font.h"
#include "scene/fonts/FontGlyph.h"
#include "scene/fonts/FontStream.h"
#include "scene/fonts/TrueTypeFontParser.h"
#include "fuzz/ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int withList = 0; withList < 2; ++withList) {
    qrArrayClass<unsigned short> chars;
    if (withList)
      for (unsigned short c : {32, 65, 77, 0x100, 0x2122}) chars.add(c);
    halvoren::Font font;
    std::snprintf(font.fFontName, sizeof font.fFontName, "DejaVu Sans");  // a collection's face
    if (withList) font.Initialize(chars.count, &chars);
    font.fType = halvoren::Font::kTrueType;
    {
      halvoren::TrueTypeFontParser parser(font, 0, 0);
      halvoren::FontStream stream(data, size);
      parser.parse_truetype_stream(stream);
    }
    font.ConvertToProfiles();
  }
  const char* path = writeScratchFile(data, size);
  for (int withList = 0; withList < 2; ++withList) {
    qrArrayClass<unsigned short> chars;
    if (withList)
      for (unsigned short c : {13, 32, 65, 77, 0x100, 0x2122}) chars.add(c);
    halvoren::Font font(false, halvoren::Font::kTrueType, "DejaVu Sans", path, nullptr, 0, 0,
                        withList ? &chars : nullptr);
  }
  return 0;
}
