// The Debian fonts read by our parsers agree with FreeType reading the same
// files: for every code text can hold, the same glyph, advance and outline.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/fonts/FontManager.h"
#include "platform/fonts/MacRoman.h"
#include "scene/fonts/Font.h"
#include "scene/fonts/FontGlyph.h"
#include "tests/scene/fonts/FontOracle.h"

using halvoren::Font;
using namespace fonttest;

namespace {

// Walks the whole list, so when several glyphs carry the same code the last one wins. The result
// points into the font's own glyph list and is good only while that font lives; null means that no
// glyph has the code.
const Font::Glyph* lastGlyphWithCode(Font& font, int code) {
  const Font::Glyph* found = nullptr;
  for (int i = 0; i < font.GlyphCount(); ++i)
    if (font.GetIndexedGlyph(i).code == code) found = &font.GetIndexedGlyph(i);
  return found;
}

// Reads the character lines of a metrics file into widths by glyph name: "C 65 ; WX 667 ; N A ;"
// stores 667 under A. Other words, the semicolons among them, are passed over. The value after a
// key is consumed with it, so a glyph that is itself named N is read correctly. A file that cannot
// be opened gives an empty map, which the caller has to check.
std::map<std::string, int> afmWidths(const std::string& path) {
  std::map<std::string, int> widths;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("C ", 0) != 0) continue;
    std::istringstream fields(line);
    std::string word, name;
    int width = -1;
    while (fields >> word) {
      if (word == "WX")
        fields >> width;
      else if (word == "N")
        fields >> name;
    }
    if (!name.empty()) widths[name] = width;
  }
  return widths;
}

// The name is handed to the font and, with its spaces removed, also ends the name of the test.
struct TrueTypeCase {
  const char* name;
  const char* path;
};

// Holds no state: each test body opens the file afresh, so the cases do not depend on one another.
class InstalledTrueType : public ::testing::TestWithParam<TrueTypeCase> {};

}  // namespace

// The file is loaded twice because two stages are compared. The font built with true supplies the
// parsed glyphs, in font units; the other supplies widths and profiles as fractions of the em.
// Both must match FreeType, so a failure in the second alone points at the conversion, not at the
// parsing.
TEST_P(InstalledTrueType, AgreesWithFreeTypeForEveryRomanCode) {
  const TrueTypeCase& c = GetParam();
  // A machine without this font skips the case instead of failing it.
  if (!std::filesystem::exists(c.path)) GTEST_SKIP() << c.path;
  FreeTypeFace ft(c.path);
  ASSERT_TRUE(ft.ok());
  Font glyphs(true, Font::kTrueType, c.name, c.path, nullptr, 0, 0, nullptr);
  Font font(false, Font::kTrueType, c.name, c.path, nullptr, 0, 0, nullptr);
  ASSERT_EQ(font.fStatus, 0) << font.GetStatusMessage();
  EXPECT_STREQ(font.GetStatusMessage(), "Font parsed successfully.");
  EXPECT_EQ(font.fUnitsPerEm, ft.unitsPerEm());
  for (int code = 0; code < 256; ++code) {
    const int g = ft.glyphForAppleRoman(code);
    ASSERT_GE(g, 0);
    const Font::Glyph* ours = lastGlyphWithCode(glyphs, code);
    // A glyph is required even for codes the face does not map: FreeType answers glyph 0 for
    // those, and ours must then be that same glyph under the code.
    ASSERT_NE(ours, nullptr) << code;
    const long advance = ft.advance(g);
    EXPECT_EQ(ours->advance, advance) << "code " << code;
    // The advance is divided by the em before comparing: 1024 units in an em of 2048 must read as
    // 0.5.
    EXPECT_FLOAT_EQ(font.GetWidth(uint16_t(code)), float(double(advance) / ft.unitsPerEm())) << "code " << code;
    const OutlineMeasure theirs = ft.outline(g);
    EXPECT_TRUE(sameOutline(measureTrueTypeGlyph(*ours), theirs)) << c.name << " code " << code;
    EXPECT_TRUE(sameOutline(measureProfile(*font.GetProfile(uint16_t(code)), font.fUnitsPerEm), theirs))
        << c.name << " outline of code " << code;
  }
}

// Codes beyond Mac OS Roman come from the face's Unicode map, walked
// segment by segment up to the highest code asked for: every code of the
// list gets the advance of FreeType's glyph for it (unmapped ones glyph 0's).
TEST_P(InstalledTrueType, MapsUnicodeCodesAsFreeTypeDoes) {
  const TrueTypeCase& c = GetParam();
  if (!std::filesystem::exists(c.path)) GTEST_SKIP() << c.path;
  FreeTypeFace ft(c.path);
  ASSERT_TRUE(ft.ok());
  qrArrayClass<unsigned short> codes;
  // Takes each code below 0x3000 and then every seventh, which keeps the list short and strictly
  // rising. The steps of seven end at 0xFFFA, so 0xFFFD is added by hand without a duplicate.
  for (unsigned code = 256; code <= 0xFFFD; code += code < 0x3000 ? 1 : 7) codes.add((unsigned short)code);
  codes.add(0xFFFD);
  Font font(false, Font::kTrueType, c.name, c.path, nullptr, 0, 0, &codes);
  ASSERT_EQ(font.fStatus, 0) << font.GetStatusMessage();
  int mapped = 0;
  // The constructor has put the letter M into this same list, so the loop checks that code as
  // well.
  for (int i = 0; i < codes.count; ++i) {
    const unsigned short code = codes[i];
    const int g = ft.glyphForUnicode(code);
    ASSERT_GE(g, 0);
    // Counts codes with a real glyph. If both sides answered glyph 0 throughout, the widths would
    // agree and prove nothing; the floor of 1000 below rules that out.
    mapped += g != 0;
    ASSERT_FLOAT_EQ(font.GetWidth(code), float(double(ft.advance(g)) / ft.unitsPerEm())) << c.name << " code " << code;
  }
  EXPECT_GT(mapped, 1000) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Dejavu, InstalledTrueType,
    ::testing::Values(TrueTypeCase{"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
                      TrueTypeCase{"DejaVu Serif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"},
                      TrueTypeCase{"DejaVu Sans Mono", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"}),
    [](const auto& testInfo) {
      // Test names may not contain spaces: "DejaVu Sans Mono" becomes DejaVuSansMono.
      std::string n = testInfo.param.name;
      n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
      return n;
    });

namespace {

// A Type 1 case also names the metrics file, which serves as a second source for the widths beside
// FreeType.
struct Type1Case {
  const char* name;
  const char* path;
  const char* afm;
};

class InstalledType1 : public ::testing::TestWithParam<Type1Case> {};

}  // namespace

// Each Mac OS Roman code is turned into Unicode first, since FreeType is asked through its Unicode
// map here. Glyph name, advance and outline are compared with FreeType, the final width with the
// metrics file.
TEST_P(InstalledType1, AgreesWithFreeTypeAndTheMetricsFile) {
  const Type1Case& c = GetParam();
  if (!std::filesystem::exists(c.path)) GTEST_SKIP() << c.path;
  FreeTypeFace ft(c.path);
  ASSERT_TRUE(ft.ok());
  const std::map<std::string, int> widths = afmWidths(c.afm);
  ASSERT_FALSE(widths.empty());
  Font glyphs(true, Font::kType1, c.name, c.path, nullptr, 0, -1, nullptr);
  Font font(false, Font::kType1, c.name, c.path, nullptr, 0, -1, nullptr);
  ASSERT_EQ(font.fStatus, 0) << font.GetStatusMessage();
  EXPECT_EQ(font.fUnitsPerEm, 1000);
  std::set<int> missing;
  for (int code = 0; code < 256; ++code) {
    const int g = ft.glyphForUnicode(platform::MacRoman::toUnicode(uint8_t(code)));
    const Font::Glyph* ours = lastGlyphWithCode(glyphs, code);
    if (g <= 0) {
      EXPECT_EQ(ours, nullptr) << "code " << code;
      EXPECT_EQ(font.GetWidth(uint16_t(code)), 0.0f);
      continue;
    }
    // Codes we lack are collected and reported after the loop, so one gap does not hide the
    // comparison of the remaining codes.
    if (!ours) {
      missing.insert(code);
      continue;
    }
    EXPECT_EQ(ours->name, ft.glyphName(g)) << "code " << code;
    EXPECT_EQ(ours->advance, ft.advance(g)) << "code " << code;
    // Has to stop the test, because widths.at() below throws for a name that is not in the map.
    ASSERT_TRUE(widths.count(ours->name)) << ours->name;
    EXPECT_FLOAT_EQ(font.GetWidth(uint16_t(code)), float(widths.at(ours->name) / 1000.0)) << ours->name;
    const OutlineMeasure theirs = ft.outline(g);
    EXPECT_TRUE(sameOutline(measureType1Glyph(*ours), theirs)) << c.name << " " << ours->name;
    EXPECT_TRUE(sameOutline(measureProfile(*font.GetProfile(uint16_t(code)), 1000.0), theirs))
        << c.name << " outline of " << ours->name;
  }
  // Omega and the no-break space are named uni03A9 and uni00A0 in these
  // fonts; they stand in for the Mac OS Roman names.
  EXPECT_TRUE(missing.empty()) << *missing.begin();
}

INSTANTIATE_TEST_SUITE_P(
    Urw, InstalledType1,
    ::testing::Values(Type1Case{"Nimbus Sans Regular", "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1",
                                "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.afm"},
                      Type1Case{"Nimbus Roman Regular", "/usr/share/fonts/type1/urw-base35/NimbusRoman-Regular.t1",
                                "/usr/share/fonts/type1/urw-base35/NimbusRoman-Regular.afm"},
                      Type1Case{"Nimbus Sans Bold", "/usr/share/fonts/X11/Type1/NimbusSans-Bold.pfb",
                                "/usr/share/fonts/type1/urw-base35/NimbusSans-Bold.afm"},
                      Type1Case{"Nimbus Roman Italic", "/usr/share/fonts/X11/Type1/NimbusRoman-Italic.pfb",
                                "/usr/share/fonts/type1/urw-base35/NimbusRoman-Italic.afm"}),
    [](const auto& testInfo) {
      // The suffix tells the two file forms apart, as in NimbusSansRegularT1 and
      // NimbusSansBoldPfb.
      std::string n = testInfo.param.name;
      n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
      return n + (std::string(testInfo.param.path).find(".pfb") != std::string::npos ? "Pfb" : "T1");
    });

// Takes the fonts from the installed list instead of fixed paths, and passes on the ids found
// there. A missing Nimbus skips the test; once it is present, DejaVu Sans Bold is required too.
TEST(InstalledFontList, Type1FontsLoadThroughTheirFamily) {
  const platform::FontManager& fonts = platform::FontManager::installed();
  const platform::InstalledFont* nimbus = fonts.findByName("Nimbus Sans Regular");
  if (!nimbus) GTEST_SKIP() << "fonts-urw-base35 is needed";
  // No printer-font file lies beside it: the font's own file is read.
  Font font(false, Font::kType1, nimbus->fullName.c_str(), nimbus->container.path.c_str(), nullptr, nimbus->font,
            nimbus->family, nullptr);
  ASSERT_EQ(font.fStatus, 0) << font.GetStatusMessage();
  // 667 units in an em of 1000.
  EXPECT_FLOAT_EQ(font.GetWidth('A'), 0.667f);
  const platform::InstalledFont* sans = fonts.findByName("DejaVu Sans Bold");
  ASSERT_NE(sans, nullptr);
  Font bold(false, Font::kTrueType, fonts.listName(*sans).c_str(), sans->container.path.c_str(), nullptr, sans->font,
            sans->family, nullptr);
  ASSERT_EQ(bold.fStatus, 0) << bold.GetStatusMessage();
  EXPECT_GT(bold.GetWidth('A'), 0.0f);
}
