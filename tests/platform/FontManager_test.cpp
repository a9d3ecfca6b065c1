/*
 * Checks how a list of scanned faces is sorted into numbered families and fonts, and how the width
 * of an "M" is measured. The grouping tests hand made-up faces straight to a manager, then look
 * fonts up by family number and style or by name. The installed-list and width tests use the fonts
 * on the machine and need DejaVu Sans there. Family numbers count from 1 in name order, so a face
 * added to a test's list can shift the numbers that the test relies on.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fonts/FontManager.h"
#include "platform/fonts/FontMeasure.h"

using namespace platform;

namespace {

// Weight and slant are on fontconfig's scales: 80 is regular, 180 semibold, 200 bold; slant 0 is
// upright, 100 italic, 110 oblique.
FontFace face(const char* path, std::vector<std::string> families, const char* full, int weight, int slant,
              FontFace::Format format = FontFace::kTrueType, int index = 0) {
  FontFace f;
  f.path = path;
  f.index = index;
  f.format = format;
  f.families = std::move(families);
  f.fullName = full;
  f.weight = weight;
  f.slant = slant;
  return f;
}

}  // namespace

TEST(FontManager, SortsFacesIntoFamiliesByStyle) {
  // Nine faces go in and eight fonts come out, since the second "Roman Bold" is dropped. The Type
  // 1 faces share the family name "Roman" but become families under their full names. The light
  // face lists two family names and is filed under the more specific "Sans Light".
  FontManager m({
      face("/f/Sans-Bold.ttf", {"Sans"}, "Sans Bold", 200, 0),
      face("/f/Sans.ttf", {"Sans"}, "Sans", 80, 0),
      face("/f/Sans-Oblique.ttf", {"Sans"}, "Sans Oblique", 80, 110),
      face("/f/Sans-Light.ttf", {"Sans", "Sans Light"}, "Sans ExtraLight", 40, 0),
      face("/f/Sans-Semi.ttf", {"Sans"}, "Sans SemiBold", 180, 0),  // same slot as the plain face
      face("/t1/Roman-Regular.pfb", {"Roman"}, "Roman Regular", 80, 0, FontFace::kType1),
      face("/t1/Roman-Bold.pfb", {"Roman"}, "Roman Bold", 200, 0, FontFace::kType1),
      face("/u/Roman-Bold.t1", {"Roman"}, "Roman Bold", 200, 0, FontFace::kType1),  // the same font again
      face("/c/Pair.ttc", {"Pair Two"}, "Pair Two", 80, 0, FontFace::kTrueType, 1),
  });
  std::vector<std::string> names;
  for (const InstalledFamily& f : m.families()) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Pair Two", "Roman Bold", "Roman Regular", "Sans", "Sans Light",
                                             "Sans SemiBold"}));
  EXPECT_EQ(m.fonts().size(), 8u);

  // Numbers start at 1, so 4 is the fourth name in the list above, "Sans".
  const InstalledFamily* sans = m.family(4);
  ASSERT_NE(sans, nullptr);
  ASSERT_EQ(sans->fonts.size(), 3u);
  EXPECT_EQ(m.fontFromFamilyInstance(4, 0)->container.path, "/f/Sans.ttf");
  EXPECT_EQ(m.fontFromFamilyInstance(4, kStyleBold)->fullName, "Sans Bold");
  EXPECT_EQ(m.fontFromFamilyInstance(4, kStyleItalic)->fullName, "Sans Oblique");
  // No bold oblique face was given, and the lookup answers null instead of offering the nearest
  // style.
  EXPECT_EQ(m.fontFromFamilyInstance(4, kStyleBold | kStyleItalic), nullptr);

  const InstalledFont* oblique = m.findByName("Sans Italic");  // the font list's name for it
  ASSERT_NE(oblique, nullptr);
  EXPECT_EQ(oblique->container.path, "/f/Sans-Oblique.ttf");
  EXPECT_EQ(m.listName(*oblique), "Sans Italic");
  const InstalledFont* pair = m.findByName("Pair Two");
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->container.faceIndex, 1);
  const InstalledFont* bold = m.findByName("Roman Bold");
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(bold->format, kFontFormatType1);
  // Of two faces with the same full name, the one listed first is kept.
  EXPECT_EQ(bold->container.path, "/t1/Roman-Bold.pfb");
  // With eight fonts the valid numbers are 1 to 8; 0 and 9 lie just outside on either side.
  EXPECT_EQ(m.font(0), nullptr);
  EXPECT_EQ(m.font(9), nullptr);
  EXPECT_EQ(m.family(0), nullptr);
}

// fontconfig gives a semibold weight 180: in a family without a bold face
// the heaviest face from semibold up is its bold, in each slant.
TEST(FontManager, SemiboldIsTheBoldOfAFamilyWithoutOne) {
  // Each family tries one choice. In Text the 180 faces fill the bold slots and the medium face
  // (100) loses the plain slot to 80. In Heavy 210 beats 180. In Thin 100 is below semibold, so
  // the bold slot stays empty.
  FontManager m({
      face("/f/Text.ttf", {"Text"}, "Text", 80, 0),
      face("/f/Text-Semi.ttf", {"Text"}, "Text SemiBold", 180, 0),
      face("/f/Text-Italic.ttf", {"Text"}, "Text Italic", 80, 100),
      face("/f/Text-SemiItalic.ttf", {"Text"}, "Text SemiBold Italic", 180, 100),
      face("/f/Text-Medium.ttf", {"Text"}, "Text Medium", 100, 0),
      face("/f/Heavy.ttf", {"Heavy"}, "Heavy", 80, 0),
      face("/f/Heavy-Semi.ttf", {"Heavy"}, "Heavy SemiBold", 180, 0),
      face("/f/Heavy-Black.ttf", {"Heavy"}, "Heavy Black", 210, 0),
      face("/f/Thin.ttf", {"Thin"}, "Thin", 80, 0),
      face("/f/Thin-Medium.ttf", {"Thin"}, "Thin Medium", 100, 0),
  });
  const struct {
    const char* family;
    int style;
    const char* fullName;  // null: no member in that slot
  } slots[] = {
      {"Text", 0, "Text"},
      {"Text", kStyleBold, "Text SemiBold"},
      {"Text", kStyleItalic, "Text Italic"},
      {"Text", kStyleBold | kStyleItalic, "Text SemiBold Italic"},
      {"Heavy", 0, "Heavy"},
      {"Heavy", kStyleBold, "Heavy Black"},
      {"Thin", 0, "Thin"},
      {"Thin", kStyleBold, nullptr},
  };
  // Returns 0 for an unknown name, which no family has as its number.
  auto familyNamed = [&](const std::string& name) {
    for (const InstalledFamily& f : m.families())
      if (f.name == name) return int(f.family);
    return 0;
  };
  for (const auto& s : slots) {
    const InstalledFont* font = m.fontFromFamilyInstance(familyNamed(s.family), s.style);
    // The Thin row with style 0 proves that the family exists, so a null for its bold speaks of
    // the slot and not of a missing family.
    if (!s.fullName) {
      EXPECT_EQ(font, nullptr) << s.family << " " << s.style;
      continue;
    }
    ASSERT_NE(font, nullptr) << s.family << " " << s.style;
    EXPECT_EQ(font->fullName, s.fullName);
  }
  // Faces that lose their slot stay reachable as families of their own.
  for (const char* own : {"Text Medium", "Heavy SemiBold", "Thin Medium"}) EXPECT_NE(familyNamed(own), 0) << own;
  // This face fills the bold slot of Text, so it gets no family of its own.
  EXPECT_EQ(familyNamed("Text SemiBold"), 0);
}

TEST(FontManager, NamesAreHeldInMacRoman) {
  // The two UTF-8 bytes C3 A9 are one accented letter, which is the single byte 8E in Mac Roman.
  // Lookups by name must use that form too.
  FontManager m({face("/f/Cafe.ttf", {"Caf\xC3\xA9"}, "Caf\xC3\xA9 Bold", 200, 0)});
  ASSERT_EQ(m.families().size(), 1u);
  EXPECT_EQ(m.families()[0].name, "Caf\x8E");
  EXPECT_NE(m.findByName("Caf\x8E Bold"), nullptr);
}

TEST(FontManager, InstalledListOffersOnlyReadableFormats) {
  const FontManager& m = FontManager::installed();
  const InstalledFont* sans = m.findByName("DejaVu Sans");
  ASSERT_NE(sans, nullptr) << "fonts-dejavu-core is needed";
  EXPECT_EQ(sans->format, kFontFormatTrueType);
  EXPECT_EQ(std::filesystem::path(sans->container.path).filename(), "DejaVuSans.ttf");
  const InstalledFont* bold = m.fontFromFamilyInstance(sans->family, kStyleBold);
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(bold->fullName, "DejaVu Sans Bold");
  for (const InstalledFont& f : m.fonts()) {
    const std::string ext = std::filesystem::path(f.container.path).extension();
    EXPECT_NE(ext, ".otf") << f.container.path;
  }
  // These fonts are optional on a machine, so the format is checked only when the name is found.
  if (const InstalledFont* nimbus = m.findByName("Nimbus Sans Regular")) {
    EXPECT_EQ(nimbus->format, kFontFormatType1);
  }
}

TEST(FontMeasure, EmWidthOfM) {
  const InstalledFont* sans = FontManager::installed().findByName("DejaVu Sans");
  ASSERT_NE(sans, nullptr);
  // 'M' of DejaVu Sans advances 1767 of 2048 units: 62.1 points at 72.
  EXPECT_EQ(FontMeasure::emWidth(*sans, 72.9), 62);
  // The exact width is about 124.2. At 72.9 points it would be about 62.9, yet 62 is expected, so
  // a fraction is dropped and not rounded up.
  EXPECT_EQ(FontMeasure::emWidth(*sans, 144.0), 124);
  EXPECT_EQ(FontMeasure::emWidth(*sans, 0.5), 0);
  // A copy is changed so that the shared installed list keeps its real path. A file that cannot be
  // opened gives width 0.
  InstalledFont missing = *sans;
  missing.container.path = "/nonexistent/font.ttf";
  EXPECT_EQ(FontMeasure::emWidth(missing, 72), 0);
}
