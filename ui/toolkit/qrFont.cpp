/*
 * Turns a font number into a family, size and face, taking the small family from the first
 * installed name in a fixed list.
 */
#include "ui/toolkit/qrFont.h"

#include "platform/quickdraw/QuickDraw.h"

short qrFont::SmallFontFamily() {
  for (const char* name : {"Geneva", "Chicago", "Arial"}) {
    Str255 p;
    // The font lookup takes a Pascal string, with its length in the first byte.
    c2pstrcpy(p, name);
    short family = FMGetFontFamilyFromName(p);
    if (family != kInvalidFontFamily) return family;
  }
  return -1;
}

qrFont::qrFont(eFontNum n) {
  m_Kind = eFont;
  switch (n) {
    case eSmallFont:
    case eSmallBoldFont:
      m_FontFamily = SmallFontFamily();
      m_Size = 9;
      m_Face = n == eSmallBoldFont ? bold : normal;
      break;
    case eSystemFont:
    case eSystemFontAlt:
      m_FontFamily = systemFont;
      m_Size = 12;
      break;
  }
}
