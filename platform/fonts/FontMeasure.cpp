/*
 * Opens the font file with FreeType on each call and returns the advance of "M", with 0 for any
 * failure.
 */
#include "platform/fonts/FontMeasure.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform {

int FontMeasure::emWidth(const InstalledFont& font, double size) {
  // Written as a negation so that NaN is refused too.
  if (!(size >= 1.0) || size > 32767.0) return 0;
  const long points = long(size);
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library)) return 0;
  int width = 0;
  FT_Face face = nullptr;
  if (!FT_New_Face(library, font.container.path.c_str(), font.container.faceIndex, &face)) {
    // FreeType counts in 1/64 units: an advance of 650 becomes 10, the fraction dropped.
    if (!FT_Set_Char_Size(face, 0, points * 64, 72, 72) &&
        !FT_Load_Char(face, 'M', FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
      width = int(face->glyph->advance.x / 64);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return width;
}

}  // namespace platform
