// Installed fonts set in a port: measured and drawn in their own files,
// apart from the interface families whose numbers their references share;
// and the scaled bottleneck routines.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>

#include "QuickDrawCanvas.h"
#include "platform/fonts/FontManager.h"
#include "platform/quickdraw/InstalledFamilies.h"

using platform::FontManager;
using platform::InstalledFont;

namespace {

// FreeType asked directly: the whole-pixel advance of one character.
int freetypeAdvance(const platform::FontContainer& file, int pixels, char32_t c) {
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) != 0) return -1;
  int width = -1;
  if (FT_New_Face(lib, file.path.c_str(), file.faceIndex, &face) == 0) {
    if (FT_Set_Pixel_Sizes(face, 0, pixels) == 0 && FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0)
      width = int((face->glyph->advance.x + 32) >> 6);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
  return width;
}

}  // namespace

TEST(QuickDrawInstalledFonts, FamilyNumbersLieApartFromTheInterfaceFamilies) {
  EXPECT_EQ(platform::portFamilyOfInstalled(1), -2);
  EXPECT_EQ(platform::portFamilyOfInstalled(32767), -32768);
  EXPECT_EQ(platform::portFamilyOfInstalled(0), kInvalidFontFamily);
  EXPECT_EQ(platform::portFamilyOfInstalled(40000), kInvalidFontFamily);
  for (int f : {1, 3, 22, 32767}) EXPECT_EQ(platform::installedFamilyOfPort(platform::portFamilyOfInstalled(f)), f);
  for (int16_t interface : {0, 1, 3, 22, 16384, -1}) EXPECT_EQ(platform::installedFamilyOfPort(interface), 0);
  platform::FontContainer file;
  EXPECT_FALSE(platform::installedFontContainer(3, 0, &file));
}

// Every installed family measures in its own file: a family whose
// reference equals an interface family's number (3 is Geneva) is not
// measured in the interface font.
TEST(QuickDrawInstalledFonts, EachFamilyMeasuresInItsOwnFile) {
  const FontManager& fonts = FontManager::installed();
  ASSERT_FALSE(fonts.families().empty());
  QuickDrawCanvas canvas(10, 10);
  TextSize(37);
  int checked = 0;
  for (const platform::InstalledFamily& fam : fonts.families()) {
    if (fam.family > 30 && checked >= 5) break;
    const InstalledFont* plain = fonts.font(fam.fonts.front());
    TextFont(platform::portFamilyOfInstalled(fam.family));
    TextFace(int16_t(plain->style));
    for (char32_t c : {U'W', U'i', U'm'})
      EXPECT_EQ(CharWidth(int16_t(c)), freetypeAdvance(plain->container, 37, c)) << fam.name << " " << char(c);
    ++checked;
  }
}

TEST(QuickDrawInstalledFonts, TheFaceBitsPickTheFamilysMember) {
  const FontManager& fonts = FontManager::installed();
  for (const platform::InstalledFamily& fam : fonts.families()) {
    const InstalledFont* boldFont = fonts.fontFromFamilyInstance(fam.family, platform::kStyleBold);
    if (!boldFont) continue;
    platform::FontContainer file;
    ASSERT_TRUE(platform::installedFontContainer(platform::portFamilyOfInstalled(fam.family), bold, &file));
    EXPECT_EQ(file, boldFont->container) << fam.name;
    // Underline has no member of its own: the bold one serves.
    ASSERT_TRUE(platform::installedFontContainer(platform::portFamilyOfInstalled(fam.family), bold | underline, &file));
    EXPECT_EQ(file, boldFont->container) << fam.name;
    ASSERT_TRUE(platform::installedFontContainer(platform::portFamilyOfInstalled(fam.family), 0, &file));
    EXPECT_EQ(file, fonts.font(fam.fonts.front())->container) << fam.name;
    return;
  }
  GTEST_SKIP() << "no installed family has a bold member";
}

TEST(QuickDrawInstalledFonts, StdTxMeasScalesTheWidthAndTheMetrics) {
  QuickDrawCanvas canvas(10, 10);
  TextFont(3);
  TextSize(20);
  FontInfo plain;
  GetFontInfo(&plain);
  const char text[] = "Hi";
  const int width = TextWidth(text, 0, 2);

  Point numer{1, 1}, denom{1, 1};
  FontInfo info;
  EXPECT_EQ(StdTxMeas(2, text, &numer, &denom, &info), width);
  EXPECT_EQ(info.ascent, plain.ascent);
  EXPECT_EQ(info.descent, plain.descent);
  EXPECT_EQ(info.leading, plain.leading);

  // Three halves across, twice up: all of it carried here, nothing left.
  numer = Point{2, 3};
  denom = Point{1, 2};
  EXPECT_EQ(StdTxMeas(2, text, &numer, &denom, &info), width * 3 / 2);
  EXPECT_EQ(info.ascent, plain.ascent * 2);
  EXPECT_EQ(info.descent, plain.descent * 2);
  EXPECT_EQ(info.widMax, plain.widMax * 3 / 2);
  EXPECT_EQ(numer.h, 1);
  EXPECT_EQ(denom.v, 1);

  // A zero denominator measures unscaled.
  numer = Point{5, 5};
  denom = Point{0, 0};
  EXPECT_EQ(StdTxMeas(2, text, &numer, &denom, nullptr), width);
}

// The inked box of text drawn at the pen.
struct Ink {
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

Ink inkOf(const QuickDrawCanvas& canvas, int w, int h) {
  Ink ink;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (canvas.rgb(x, y) != 0xFFFFFF) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x + 1);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y + 1);
      }
  return ink;
}

TEST(QuickDrawInstalledFonts, StdTextStretchesTheGlyphsAndThePen) {
  QuickDrawCanvas canvas(200, 120);
  TextFont(3);
  TextSize(30);
  const char text[] = "HH";
  MoveTo(10, 60);
  StdText(2, text, Point{1, 1}, Point{1, 1});
  const Ink plain = inkOf(canvas, 200, 120);
  const int width = TextWidth(text, 0, 2);
  Point pen;
  GetPen(&pen);
  EXPECT_EQ(pen.h, 10 + width);

  canvas.clear();
  MoveTo(10, 60);
  StdText(2, text, Point{2, 2}, Point{1, 1});  // twice as tall, twice as wide
  const Ink stretched = inkOf(canvas, 200, 120);
  GetPen(&pen);
  EXPECT_EQ(pen.h, 10 + width * 2);
  // The ink grows from the pen and the baseline.
  EXPECT_NEAR(stretched.right - stretched.left, 2 * (plain.right - plain.left), 3);
  EXPECT_NEAR(60 - stretched.top, 2 * (60 - plain.top), 2);
  EXPECT_NEAR(stretched.bottom, plain.bottom, 2);
}

// 3D text may be larger than any screen text: it is measured at its size,
// though glyph images stop at the screen's limit.
TEST(QuickDrawInstalledFonts, TextLargerThanTheScreensLimitMeasuresAtItsSize) {
  const FontManager& fonts = FontManager::installed();
  ASSERT_FALSE(fonts.families().empty());
  const platform::InstalledFamily& fam = fonts.families().front();
  const InstalledFont* plain = fonts.font(fam.fonts.front());
  QuickDrawCanvas canvas(10, 10);
  TextFont(platform::portFamilyOfInstalled(fam.family));
  TextFace(int16_t(plain->style));
  FontInfo small, large;
  TextSize(300);
  GetFontInfo(&small);
  TextSize(1500);
  GetFontInfo(&large);
  EXPECT_EQ(CharWidth('W'), freetypeAdvance(plain->container, 1500, U'W'));
  EXPECT_NEAR(large.ascent, small.ascent * 5, 5);
  const char text[] = "WW";
  Point numer{1, 1}, denom{1, 1};
  EXPECT_EQ(StdTxMeas(2, text, &numer, &denom, nullptr), 2 * freetypeAdvance(plain->container, 1500, U'W'));
}
