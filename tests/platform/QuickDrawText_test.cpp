#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "QuickDrawCanvas.h"
#include "platform/quickdraw/FontEngine.h"

namespace {

// FreeType asked directly, as an independent measure of the DejaVu face,
// set at `percent` of its own width.
int freetypeWidth(const char* file, int pixels, const std::u32string& text, int percent = 100) {
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) != 0) return -1;
  if (FT_New_Face(lib, file, 0, &face) != 0) {
    FT_Done_FreeType(lib);
    return -1;
  }
  if (percent == 100)
    FT_Set_Pixel_Sizes(face, 0, pixels);
  else
    FT_Set_Char_Size(face, FT_F26Dot6(pixels) * 64 * percent / 100, FT_F26Dot6(pixels) * 64, 72, 72);
  int width = 0;
  for (char32_t c : text) {
    FT_Load_Char(face, c, FT_LOAD_DEFAULT);
    width += int((face->glyph->advance.x + 32) >> 6);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return width;
}

const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace

TEST(QuickDrawText, FamiliesOfTheNamesTheSystemUses) {
  struct Case {
    const char* name;
    int16_t family;
  } cases[] = {{"Geneva", 3}, {"chicago", 0}, {"Arial", 16384}, {"Monaco", 4}, {"No Such Font", kInvalidFontFamily}};
  for (const Case& c : cases) {
    Str255 p;
    c2pstrcpy(p, c.name);
    EXPECT_EQ(FMGetFontFamilyFromName(p), c.family) << c.name;
  }
}

TEST(QuickDrawText, WidthsAreTheFacesAdvancesInMacRoman) {
  QuickDrawCanvas canvas(10, 10);
  TextFont(
      FMGetFontFamilyFromName(reinterpret_cast<const unsigned char*>("\x09"
                                                                     "Helvetica")));
  TextSize(12);
  EXPECT_EQ(TextWidth("Hello", 0, 5), freetypeWidth(kSans, 12, U"Hello"));
  // 0x8E is e with acute accent in Mac OS Roman, 0xA5 the bullet.
  EXPECT_EQ(CharWidth(0x8E), freetypeWidth(kSans, 12, U"\u00E9"));
  EXPECT_EQ(CharWidth(0xA5), freetypeWidth(kSans, 12, U"\u2022"));
  EXPECT_EQ(TextWidth("Hello", 1, 3), freetypeWidth(kSans, 12, U"ell"));
  TextFace(bold);
  EXPECT_EQ(TextWidth("Hello", 0, 5), freetypeWidth(kSansBold, 12, U"Hello"));
  TextFace(normal);
  TextSize(0);  // the default size
  EXPECT_EQ(TextWidth("Hello", 0, 5), freetypeWidth(kSans, 12, U"Hello"));
  // Control characters take no room; the system font's check mark does.
  EXPECT_EQ(TextWidth("A\rB", 0, 3), TextWidth("AB", 0, 2));
  EXPECT_GT(CharWidth(0x12), 0);
  const unsigned char str[] =
      "\x03"
      "abc";
  EXPECT_EQ(StringWidth(str), TextWidth("abc", 0, 3));
  FontInfo fi;
  GetFontInfo(&fi);
  EXPECT_GT(fi.ascent, fi.descent);
  EXPECT_GT(fi.descent, 0);
  EXPECT_GE(fi.widMax, CharWidth('W'));
}

// The small interface family, in which the toolkit draws its control
// labels, is DejaVu Sans set at nine tenths of its width: the labels were
// laid out for a face that much narrower.
TEST(QuickDrawText, TheSmallInterfaceFamilyIsSetNarrower) {
  QuickDrawCanvas canvas(10, 10);
  Str255 name;
  c2pstrcpy(name, "Geneva");
  TextFont(FMGetFontFamilyFromName(name));
  TextSize(9);
  EXPECT_EQ(TextWidth("Move To Center", 0, 14), freetypeWidth(kSans, 9, U"Move To Center", 90));
  EXPECT_LT(TextWidth("Move To Center", 0, 14), freetypeWidth(kSans, 9, U"Move To Center"));
  TextFace(bold);
  EXPECT_EQ(TextWidth("Shadow Catcher", 0, 14), freetypeWidth(kSansBold, 9, U"Shadow Catcher", 90));
  // The same face in another family keeps its full width, also after the
  // narrow setting was measured.
  TextFace(normal);
  c2pstrcpy(name, "Helvetica");
  TextFont(FMGetFontFamilyFromName(name));
  EXPECT_EQ(TextWidth("Move To Center", 0, 14), freetypeWidth(kSans, 9, U"Move To Center"));
  TextFont(systemFont);
  TextSize(12);
  EXPECT_EQ(TextWidth("Move To Center", 0, 14), freetypeWidth(kSans, 12, U"Move To Center"));
}

// Text sits on its baseline at the pen, inside ascent and descent, and the
// pen moves on by its width.
TEST(QuickDrawText, TextIsPlacedOnTheBaselineAtThePen) {
  QuickDrawCanvas canvas(80, 40);
  TextSize(12);
  FontInfo fi;
  GetFontInfo(&fi);
  MoveTo(10, 20);
  DrawText("Agy", 0, 3);
  Point pen;
  GetPen(&pen);
  const int width = TextWidth("Agy", 0, 3);
  EXPECT_EQ(pen.h, 10 + width);
  EXPECT_EQ(pen.v, 20);
  int above = 0, below = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 80; ++x) {
      if (canvas.rgb(x, y) == 0xFFFFFF) continue;
      EXPECT_GE(x, 10) << x << "," << y;
      EXPECT_LT(x, 10 + width + 1) << x << "," << y;
      EXPECT_GE(y, 20 - fi.ascent) << x << "," << y;
      EXPECT_LT(y, 20 + fi.descent) << x << "," << y;
      (y < 20 ? above : below)++;
    }
  EXPECT_GT(above, 20);
  EXPECT_GT(below, 2);  // the descenders of g and y
}

TEST(QuickDrawText, ModesDrawTransparentOpaqueAndInverted) {
  QuickDrawCanvas canvas(40, 20);
  canvas.clear(0xFF0000);
  MoveTo(2, 14);
  DrawText("Wx", 0, 2);  // srcOr: only the letters
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_NE(canvas.rgb(x, y), 0xFFFFFFu);

  canvas.clear(0xFF0000);
  TextMode(srcCopy);
  MoveTo(2, 14);
  DrawText("Wx", 0, 2);
  FontInfo fi;
  GetFontInfo(&fi);
  // The text's box is erased down to the descent, below the letters.
  EXPECT_EQ(canvas.rgb(3, 14 + fi.descent - 1), 0xFFFFFFu);
  EXPECT_EQ(canvas.rgb(3, 14 + fi.descent), 0xFF0000u);
  EXPECT_EQ(canvas.rgb(30, 5), 0xFF0000u);

  canvas.clear(0x336699);
  TextMode(srcXor);
  for (int i = 0; i < 2; ++i) {
    MoveTo(2, 14);
    DrawText("Wx", 0, 2);
  }
  EXPECT_EQ(canvas.countNot(0x336699), 0);
}

TEST(QuickDrawText, UnderlineRunsUnderTheWholeText) {
  QuickDrawCanvas canvas(40, 20);
  TextFace(underline);
  MoveTo(3, 12);
  DrawText("ab", 0, 2);
  const int width = TextWidth("ab", 0, 2);
  for (int x = 3; x < 3 + width; ++x) EXPECT_EQ(canvas.rgb(x, 13), 0u) << x;
  EXPECT_EQ(canvas.rgb(3 + width, 13), 0xFFFFFFu);
}

// Drawing and measuring text looks for a style's font file once, not once
// per glyph (a blinking caret redraws its line many times a second); each
// further style is looked for once in its turn, and glyphs come out the
// same every time.
TEST(QuickDrawText, AStylesFontFileIsLookedForOnce) {
  platform::FontEngine fonts;
  const platform::TextStyle sans{0, normal, 12}, sansBold{0, bold, 12}, narrow{3, normal, 9};
  struct Case {
    platform::TextStyle style;
    size_t lookups;  // in all, after drawing a line in the style
  };
  const Case cases[] = {{sans, 1}, {sans, 1}, {sansBold, 2}, {narrow, 3}, {sans, 3}, {sansBold, 3}};
  const std::string line = "Look it up once";
  for (const Case& c : cases) {
    for (char ch : line) fonts.glyph(c.style, uint8_t(ch));
    fonts.metrics(c.style);
    fonts.advance(c.style, 'L');
    EXPECT_EQ(fonts.fileLookups(), c.lookups) << "family " << c.style.family << " face " << c.style.face;
  }
  EXPECT_EQ(fonts.glyph(sans, 'L').advance, freetypeWidth(kSans, 12, U"L"));
  EXPECT_EQ(fonts.glyph(sansBold, 'L').advance, freetypeWidth(kSansBold, 12, U"L"));
}
