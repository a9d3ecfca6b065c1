// The Type 1 parser over an arbitrary font program, read as PostScript text
// and as concatenated printer-font resources, then the outlines.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "scene/fonts/Font.h"
#include "scene/fonts/FontStream.h"
#include "scene/fonts/Type1FontParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int format : {1, 2}) {
    halvoren::Font font;
    font.fType = halvoren::Font::kType1;
    {
      halvoren::Type1FontParser parser(font, -1, -1);
      halvoren::FontStream stream(data, size);
      parser.parseProgram(stream, format);
    }
    font.ConvertToProfiles();
  }
  return 0;
}
