// TrueType paths and damaged input, in small fonts made here and in
// collections and suitcases built from the Debian fonts.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/resources/ResourceFork.h"
#include "scene/fonts/Font.h"
#include "scene/fonts/FontGlyph.h"
#include "scene/fonts/FontStream.h"
#include "scene/fonts/TrueTypeFontParser.h"
#include "tests/platform/ResourceForkBuilder.h"
#include "tests/scene/fonts/FontOracle.h"
#include "tests/scene/fonts/TrueTypeTestFont.h"
#include "tests/support/TestPaths.h"

using halvoren::Font;
using namespace fonttest;

namespace {

const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// Installed by the build scripts (fonts-dejavu-core): its absence is a fault of the set-up.
bool haveDejaVu() { return std::filesystem::exists(kSans) && std::filesystem::exists(kSerif); }

std::unique_ptr<Font> load(const std::string& path, const char* name = "Hvn Sans", bool quick = false,
                           qrArrayClass<unsigned short>* chars = nullptr) {
  return std::make_unique<Font>(quick, Font::kTrueType, name, path.c_str(), nullptr, 0, 0, chars);
}

TestGlyph square(int size, int advance) {
  TestGlyph g;
  g.contours = {{{0, 0, true}, {0, size, true}, {size, size, true}, {size, 0, true}}};
  g.advance = advance;
  return g;
}

// Glyphs: 0 notdef, 1 triangle, 2 square holding the point (101, -3),
// 3 a contour that starts off the curve, 4 one made only of control points,
// 5 glyph 2 at half size, 6 two components placed by point numbers,
// 7 a space without advance, 8 a carriage return.
TrueTypeTestFont testFont() {
  TrueTypeTestFont f;
  f.glyphs.push_back(square(400, 500));
  TestGlyph triangle;
  triangle.contours = {{{0, 0, true}, {250, 700, true}, {500, 0, true}}};
  triangle.advance = 550;
  f.glyphs.push_back(triangle);
  TestGlyph two;
  two.contours = {{{101, -3, true}, {0, 600, true}, {600, 600, true}, {600, 0, true}}};
  two.advance = 600;
  f.glyphs.push_back(two);
  TestGlyph offStart;
  offStart.contours = {{{0, 100, false}, {0, 200, true}, {200, 200, true}, {200, 0, true}, {0, 0, false}}};
  offStart.advance = 300;
  f.glyphs.push_back(offStart);
  TestGlyph allOff;
  allOff.contours = {{{0, 100, false}, {100, 200, false}, {200, 100, false}, {100, 0, false}}};
  allOff.advance = 310;
  f.glyphs.push_back(allOff);
  TestGlyph half;
  half.components = {{2, true, 10, 20, {8192}}};
  half.advance = 320;
  f.glyphs.push_back(half);
  TestGlyph matched;
  matched.components = {{1, true, 0, 0, {}}, {0, false, 1, 0, {}}};  // glyph 0's first point on glyph 1's second
  matched.advance = 330;
  f.glyphs.push_back(matched);
  TestGlyph space;
  space.advance = 0;
  f.glyphs.push_back(space);
  TestGlyph ret;
  ret.advance = 512;
  f.glyphs.push_back(ret);
  f.macRoman = {{'A', 1}, {'B', 2}, {'C', 3}, {'D', 4}, {'E', 5}, {'F', 6}, {'G', 2}, {' ', 7}, {13, 8}, {'M', 2}};
  return f;
}

const Font::Glyph& glyphFor(Font& font, int code) {
  const Font::Glyph* g = font.GetCharacterGlyph(code);
  EXPECT_NE(g, nullptr) << code;
  return *g;
}

}  // namespace

TEST(FontTrueType, ContoursOffTheCurveAgreeWithFreeType) {
  const std::string path = writeBytes("tt_shapes.ttf", testFont().build());
  FreeTypeFace ft(path);
  ASSERT_TRUE(ft.ok());
  auto glyphs = load(path, "Hvn Sans", true);
  auto font = load(path);
  ASSERT_EQ(font->fStatus, 0) << font->GetStatusMessage();
  EXPECT_STREQ(font->GetStatusMessage(), "Font parsed successfully.");
  for (int code : std::string("ABCDEF")) {
    const int g = code - 'A' + 1;
    const OutlineMeasure theirs = ft.outline(g);
    EXPECT_FALSE(theirs.empty()) << char(code);
    EXPECT_TRUE(sameOutline(measureTrueTypeGlyph(glyphFor(*glyphs, code)), theirs)) << char(code);
    EXPECT_TRUE(sameOutline(measureProfile(*font->GetProfile(uint16_t(code)), 1000), theirs)) << char(code);
    EXPECT_FLOAT_EQ(font->GetWidth(uint16_t(code)), float(ft.advance(g) / 1000.0)) << char(code);
  }
  // Every contour of the outline is closed and starts on the curve.
  const InputProfile2& allOff = *font->GetProfile('D');
  ASSERT_EQ(allOff.outlines.count, 1);
  EXPECT_EQ(allOff.outlines[0].closed, 1);
  const Curve2& first = allOff.outlines[0].curves[0];
  // Midway between the last and the first control points.
  EXPECT_NEAR(first.getPoint(0).x, 0.05, 1e-6);
  EXPECT_NEAR(first.getPoint(0).y, 0.05, 1e-6);
}

TEST(FontTrueType, CompositesScaleAndPlaceTheirParts) {
  auto glyphs = load(writeBytes("tt_composite.ttf", testFont().build()), "Hvn Sans", true);
  ASSERT_EQ(glyphs->fStatus, 0);
  // 0.5 x (101, -3), each product rounded away from zero on ties, then moved.
  const Font::Glyph& half = glyphFor(*glyphs, 'E');
  ASSERT_EQ(half.curves.count, 1);
  EXPECT_EQ(half.curves[0].points[0], (Font::Glyph::GlyphPoint{51 + 10, -2 + 20, 1}));
  // The second part's first point lands on the first part's second point.
  const Font::Glyph& matched = glyphFor(*glyphs, 'F');
  ASSERT_EQ(matched.curves.count, 2);
  EXPECT_EQ(matched.curves[1].points[0], (Font::Glyph::GlyphPoint{250, 700, 1}));
}

// An outline sits where its origin puts it: the left side bearing of
// 'hmtx' sets it, also where the glyph's own xMin says otherwise (FreeType
// moves such outlines the same way), and a composite takes the origin of a
// component that lends it its metrics, as that component has it alone.
TEST(FontTrueType, OutlinesSitAtTheirSideBearings) {
  TrueTypeTestFont f;
  f.glyphs.push_back(square(400, 500));
  TestGlyph bar;  // xMin 10 against a bearing of 9
  bar.contours = {{{10, 0, true}, {10, 700, true}, {110, 700, true}, {110, 0, true}}};
  bar.lsb = 9;
  f.glyphs.push_back(bar);
  TestGlyph agrees = bar;
  agrees.lsb = 10;
  f.glyphs.push_back(agrees);
  TestGlyph moved;  // a composite's box is kept as 0: its bearing alone places it
  moved.components = {{1, true, 100, 0, {}}};
  moved.lsb = 30;
  f.glyphs.push_back(moved);
  TestGlyph lent = moved;
  lent.components[0].useMyMetrics = true;
  lent.lsb = 50;
  f.glyphs.push_back(lent);
  TestGlyph scaledLent = lent;
  scaledLent.components[0].scale = {8192};  // half size; the lent origin stays the component's own
  f.glyphs.push_back(scaledLent);
  f.macRoman = {{'A', 1}, {'B', 2}, {'C', 3}, {'D', 4}, {'E', 5}};
  const std::string path = writeBytes("tt_bearings.ttf", f.build());
  FreeTypeFace ft(path);
  ASSERT_TRUE(ft.ok());
  auto glyphs = load(path, "Hvn Sans", true);
  auto font = load(path);
  ASSERT_EQ(font->fStatus, 0) << font->GetStatusMessage();
  const struct {
    char code;
    double left;  // the outline's left edge, in font units
  } cases[] = {{'A', 9}, {'B', 10}, {'C', 140}, {'D', 109}, {'E', 104}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const OutlineMeasure theirs = ft.outline(c.code - 'A' + 1);
    const OutlineMeasure ours = measureTrueTypeGlyph(glyphFor(*glyphs, c.code));
    EXPECT_EQ(theirs.minX, c.left);
    EXPECT_EQ(ours.minX, theirs.minX);
    EXPECT_EQ(ours.maxX, theirs.maxX);
    EXPECT_TRUE(sameOutline(ours, theirs));
    EXPECT_TRUE(sameOutline(measureProfile(*font->GetProfile(uint16_t(c.code)), 1000), theirs));
  }
}

// The same in installed fonts whose glyphs' xMin and bearings disagree by a
// unit: the fraction slash of FreeSerif Italic and Bold Italic, the integral
// and the florin of FreeSans Bold Oblique.
TEST(FontTrueType, FreeFontGlyphsSitWhereFreeTypePutsThem) {
  const struct {
    const char* path;
    unsigned short code;
  } cases[] = {{"/usr/share/fonts/truetype/freefont/FreeSerifItalic.ttf", 0x2044},
               {"/usr/share/fonts/truetype/freefont/FreeSerifBoldItalic.ttf", 0x2044},
               {"/usr/share/fonts/truetype/freefont/FreeSansBoldOblique.ttf", 0x222B},
               {"/usr/share/fonts/truetype/freefont/FreeSansBoldOblique.ttf", 0x0192}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    SCOPED_TRACE(c.code);
    if (!std::filesystem::exists(c.path)) GTEST_SKIP() << c.path;
    FreeTypeFace ft(c.path);
    ASSERT_TRUE(ft.ok());
    qrArrayClass<unsigned short> codes;
    codes.add(c.code);
    auto glyphs = load(c.path, "FreeFont", true, &codes);
    ASSERT_EQ(glyphs->fStatus, 0) << glyphs->GetStatusMessage();
    const Font::Glyph* ours = glyphs->GetCharacterGlyph(c.code);
    ASSERT_NE(ours, nullptr);
    const OutlineMeasure theirs = ft.outline(ft.glyphForUnicode(c.code));
    const OutlineMeasure mine = measureTrueTypeGlyph(*ours);
    EXPECT_EQ(mine.minX, theirs.minX);
    EXPECT_EQ(mine.maxX, theirs.maxX);
    EXPECT_TRUE(sameOutline(mine, theirs));
  }
}

// Point numbers count the points as the file stores them, also in parts
// whose contour starts off the curve or holds only control points.
TEST(FontTrueType, CompositesMatchPointsByTheFilesNumbering) {
  TrueTypeTestFont f = testFont();
  // A composite to nest: glyph 4 placed on the triangle by point numbers.
  const int inner = int(f.glyphs.size());
  f.glyphs.push_back(TestGlyph());
  f.glyphs.back().components = {{1, true, 0, 0, {}}, {4, false, 1, 2, {}}};
  const struct {
    std::vector<TestComponent> parts;
    Font::Glyph::GlyphPoint placed;  // the first point of the last contour
    int contours;
  } cases[] = {
      // Glyph 3's file point 0 is the control point (0, 100): the triangle's first point lands on it.
      {{{3, true, 0, 0, {}}, {1, false, 0, 0, {}}}, {0, 100, 1}, 2},
      // Glyph 4's file point 2 is (200, 100), placed on the triangle's second point (250, 700).
      {{{1, true, 0, 0, {}}, {4, false, 1, 2, {}}}, {50 + 50, 600 + 50, 1}, 2},
      // After glyph 4's four points, point 4 is glyph 3's first, (0, 100) moved by 1000.
      {{{4, true, 0, 0, {}}, {3, true, 1000, 0, {}}, {1, false, 4, 0, {}}}, {1000, 100, 1}, 3},
      // Nested after a part of the outer composite, the inner one numbers
      // its points from its own first part.
      {{{2, true, 5000, 0, {}}, {inner, true, 0, 0, {}}}, {100, 650, 1}, 3},
      // The nested composite placed by its own numbering: its point 4 is
      // glyph 4's file point 1, (100, 200) moved to (150, 800), put on the
      // square's point 2, (600, 600).
      {{{2, true, 0, 0, {}}, {inner, false, 2, 4, {}}}, {100 + 450, 650 - 200, 1}, 3},
  };
  std::string codes;
  for (const auto& c : cases) {
    TestGlyph g;
    g.components = c.parts;
    f.macRoman.push_back({'H' + int(codes.size()), int(f.glyphs.size())});
    codes += char('H' + codes.size());
    f.glyphs.push_back(g);
  }
  auto glyphs = load(writeBytes("tt_composite_points.ttf", f.build()), "Hvn Sans", true);
  ASSERT_EQ(glyphs->fStatus, 0) << glyphs->GetStatusMessage();
  for (size_t i = 0; i < codes.size(); ++i) {
    const Font::Glyph& g = glyphFor(*glyphs, codes[i]);
    ASSERT_EQ(g.curves.count, cases[i].contours) << codes[i];
    EXPECT_EQ(g.curves[g.curves.count - 1].points[0], cases[i].placed) << codes[i];
  }
}

// A font with no glyph outline at all has nothing to show for any text.
TEST(FontTrueType, AFontWithoutGlyphsFails) {
  std::vector<std::vector<uint8_t>> fonts;
  {
    std::vector<uint8_t> b = testFont().build();
    SfntTable maxp;
    ASSERT_TRUE(findTable(b, "maxp", &maxp));
    set16(b, maxp.offset + 4, 0);
    fonts.push_back(b);
  }
  {
    std::vector<uint8_t> b = testFont().build();
    SfntTable loca;
    ASSERT_TRUE(findTable(b, "loca", &loca));
    for (uint32_t at = loca.offset; at + 4 <= loca.offset + loca.length; at += 4) set32(b, at, 0xFFFFFFFF);
    fonts.push_back(b);
  }
  for (size_t i = 0; i < fonts.size(); ++i) {
    for (bool quick : {true, false}) {
      auto font = load(writeBytes("tt_no_glyphs.ttf", fonts[i]), "Hvn Sans", quick);
      EXPECT_EQ(font->fStatus, 1) << i << " " << quick;
      EXPECT_STREQ(font->GetStatusMessage(), "TrueType font holds no glyphs.") << i << " " << quick;
    }
  }
}

TEST(FontTrueType, CodesSharingAGlyphAllGetItsWidth) {
  auto font = load(writeBytes("tt_shared.ttf", testFont().build()));
  EXPECT_FLOAT_EQ(font->GetWidth('B'), 0.6f);
  EXPECT_FLOAT_EQ(font->GetWidth('G'), 0.6f);
  EXPECT_FLOAT_EQ(font->GetWidth('M'), 0.6f);
  // A space without advance takes the carriage return's.
  EXPECT_FLOAT_EQ(font->GetWidth(' '), 0.512f);
  // Unmapped codes show glyph 0.
  EXPECT_FLOAT_EQ(font->GetWidth('Z'), 0.5f);
  EXPECT_EQ(font->GetWidth(300), 0.0f);
  EXPECT_EQ(font->GetProfile(300), font->GetProfile(0));
  EXPECT_NEAR(font->fEmWidth, 0.6, 1e-6);  // advance and side bearing (0) of 'M'
}

TEST(FontTrueType, CharacterMapSubtablesInOrder) {
  TrueTypeTestFont f = testFont();
  // Unicode first: 'A' to the triangle and 0x100 to glyph 3; then the
  // Macintosh subtable takes 'A' to the square.
  f.unicode = {{'A', 1}, {0x100, 3}, {0xC4, 4}};
  f.macRoman = {{'A', 2}};
  qrArrayClass<unsigned short> chars;
  for (unsigned short c : {unsigned('A'), 0x100u, 0x200u}) chars.add(c);
  auto font = load(writeBytes("tt_cmap.ttf", f.build()), "Hvn Sans", false, &chars);
  ASSERT_EQ(font->fStatus, 0) << font->GetStatusMessage();
  // The caller's list gained 'M' in its place.
  ASSERT_EQ(chars.count, 4);
  EXPECT_EQ(chars[1], 'M');
  EXPECT_FLOAT_EQ(font->GetWidth('A'), 0.6f);
  EXPECT_FLOAT_EQ(font->GetWidth(0x100), 0.3f);
  // Past the last segment before 0xFFFF the walk stops: glyph 0.
  EXPECT_FLOAT_EQ(font->GetWidth(0x200), 0.5f);
  EXPECT_EQ(font->GetWidth('B'), 0.0f);  // not in the list
}

// A subtable the reader cannot use, or a damaged one, listed before a usable
// one does not end the walk: 'A' still reaches the triangle through the
// Windows format-4 subtable that follows.
TEST(FontTrueType, CharacterMapPassesOverSubtablesItCannotUse) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } leading[] = {
      // Format 12: one group mapping 'A' to the square.
      {"format 12", {0, 12, 0, 0, 0, 0, 0, 28, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'A', 0, 0, 0, 'A', 0, 0, 0, 2}},
      // Format 6 whose entry count runs far past its length.
      {"format 6 past its length", {0, 6, 0, 14, 0, 0, 0, 'A', 0x03, 0xE8, 0, 2, 0, 2}},
      // Format 0 cut short.
      {"format 0 cut short", {0, 0, 0, 10, 0, 0, 1, 2, 3, 4}},
      // Format 4 whose segments do not fit.
      {"format 4 cut short", {0, 4, 0, 16, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& l : leading) {
    TrueTypeTestFont f = testFont();
    f.macRoman.clear();
    f.unicode = {{'A', 1}};
    f.leading = {{0, 4, l.bytes}};
    auto font = load(writeBytes("tt_cmap_skip.ttf", f.build()));
    ASSERT_EQ(font->fStatus, 0) << l.what << ": " << font->GetStatusMessage();
    EXPECT_FLOAT_EQ(font->GetWidth('A'), 0.55f) << l.what;
  }
}

TEST(FontTrueType, RomanCodesThroughUnicodeWhenTheFontHasNoRomanSubtable) {
  TrueTypeTestFont f = testFont();
  f.macRoman.clear();
  f.unicode = {{'A', 1}, {0xC4, 2}, {0x2122, 3}};  // A, A with dieresis, trade mark
  auto font = load(writeBytes("tt_unicode.ttf", f.build()));
  ASSERT_EQ(font->fStatus, 0) << font->GetStatusMessage();
  EXPECT_FLOAT_EQ(font->GetWidth('A'), 0.55f);
  EXPECT_FLOAT_EQ(font->GetWidth(0x80), 0.6f);  // Mac OS Roman A with dieresis
  EXPECT_FLOAT_EQ(font->GetWidth(0xAA), 0.3f);  // Mac OS Roman trade mark
}

TEST(FontTrueType, CollectionReadsTheNamedFace) {
  ASSERT_TRUE(haveDejaVu()) << "fonts-dejavu-core, which the build scripts install, is missing";
  const std::string path = writeBytes("tt_pair.ttc", makeCollection({readBytes(kSans), readBytes(kSerif)}));
  auto serif = load(path, "DejaVu Serif");
  ASSERT_EQ(serif->fStatus, 0) << serif->GetStatusMessage();
  auto direct = load(kSerif, "DejaVu Serif");
  auto sans = load(kSans, "DejaVu Sans");
  for (int code : {int('M'), int('a'), int('W'), 0x80})
    EXPECT_EQ(serif->GetWidth(uint16_t(code)), direct->GetWidth(uint16_t(code))) << code;
  EXPECT_NE(serif->GetWidth('a'), sans->GetWidth('a'));
  auto first = load(path, "DejaVu Sans");
  EXPECT_EQ(first->GetWidth('a'), sans->GetWidth('a'));
  auto none = load(path, "DejaVu Mono");
  EXPECT_EQ(none->fStatus, 1);
  EXPECT_STREQ(none->GetStatusMessage(), "The TrueType collection holds no face of that name.");
}

TEST(FontTrueType, SuitcasesByNameFamilyAndFullName) {
  ASSERT_TRUE(haveDejaVu()) << "fonts-dejavu-core, which the build scripts install, is missing";
  const std::vector<uint8_t> sansBytes = readBytes(kSans), serifBytes = readBytes(kSerif);
  const std::string sans(sansBytes.begin(), sansBytes.end()), serif(serifBytes.begin(), serifBytes.end());
  auto reference = load(kSerif, "DejaVu Serif");
  const float serifM = reference->GetWidth('M');
  // A family 'FOND' whose association table gives style 3 to resource 301.
  std::string fond(52, '\0');
  fond += std::string("\0\1", 2);                // two entries
  fond += std::string("\0\0\0\0\x01\x2C", 6);    // size 0, style 0, id 300
  fond += std::string("\0\0\0\x03\x01\x2D", 6);  // size 0, style 3, id 301
  struct Case {
    const char* what;
    std::vector<resourcetest::Res> resources;
    const char* name;
    bool serif;
  } cases[] = {
      {"single resource, any name", {{"sfnt", 300, "", serif}}, "Anything", true},
      {"resource named as the font", {{"sfnt", 300, "Face A", sans}, {"sfnt", 301, "Face B", serif}}, "Face B", true},
      {"family with style words",
       {{"FOND", 128, "Serif", fond}, {"sfnt", 300, "", sans}, {"sfnt", 301, "", serif}},
       "Serif Bold Italic",
       true},
      {"family, plain",
       {{"FOND", 128, "Serif", fond}, {"sfnt", 300, "", sans}, {"sfnt", 301, "", serif}},
       "Serif",
       false},
      {"full name in the font", {{"sfnt", 300, "", sans}, {"sfnt", 301, "", serif}}, "dejavu serif", true},
  };
  for (const Case& c : cases) {
    const std::string path = writeBytes("tt_suitcase.dfont", resourcetest::makeResourceFile(c.resources));
    auto font = load(path, c.name);
    ASSERT_EQ(font->fStatus, 0) << c.what << ": " << font->GetStatusMessage();
    EXPECT_EQ(font->GetWidth('M') == serifM, c.serif) << c.what;
    FSSpec spec;
    spec.folder = HALVOREN_TEST_TMP;
    FSSpecSetName(spec, "tt_suitcase.dfont");
    char name[256];
    std::snprintf(name, sizeof name, "%s", c.name);
    EXPECT_TRUE(Font::IsMacTrueTypeFile(&spec, name)) << c.what;
  }
  const std::string none = writeBytes("tt_suitcase.dfont", resourcetest::makeResourceFile({{"POST", 501, "", "x"}}));
  auto font = load(none, "Anything");
  EXPECT_EQ(font->fStatus, 1);
}

TEST(FontTrueType, DamagedFontsFailWithTheirMessage) {
  ASSERT_TRUE(haveDejaVu()) << "fonts-dejavu-core, which the build scripts install, is missing";
  const std::vector<uint8_t> good = readBytes(kSans);
  SfntTable glyf, head, maxp, cmap, loca;
  ASSERT_TRUE(findTable(good, "glyf", &glyf) && findTable(good, "head", &head) && findTable(good, "maxp", &maxp) &&
              findTable(good, "cmap", &cmap) && findTable(good, "loca", &loca));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  std::vector<Case> cases;
  auto patched = [&](const char* what, size_t at, int width, uint32_t value, const char* message) {
    std::vector<uint8_t> b = good;
    if (width == 2)
      set16(b, at, value);
    else
      set32(b, at, value);
    cases.push_back({what, b, message});
  };
  patched("glyf offset past the end", glyf.record + 8, 4, 0xFFFFFF00, "TrueType 'glyf' table is damaged.");
  patched("glyf length past the end", glyf.record + 12, 4, 0x7FFFFFFF, "TrueType 'glyf' table is damaged.");
  patched("units per em 0", head.offset + 18, 2, 0, "TrueType font has an invalid number of units per em.");
  patched("units per em negative", head.offset + 18, 2, 0xFC00, "TrueType font has an invalid number of units per em.");
  patched("glyph count beyond loca", maxp.offset + 4, 2, 0xFFFF, "TrueType 'loca' table is damaged.");
  patched("table count", 4, 2, 0xFFFF, "TrueType table directory is truncated.");
  // One subtable out of reach is passed over; with every one, nothing is left.
  {
    std::vector<uint8_t> b = good;
    for (uint32_t r = 0; r < get16(good, cmap.offset + 2); ++r) set32(b, cmap.offset + 8 + 8 * r, 0x7FFFFFF0);
    cases.push_back({"cmap subtables past the end", b, "TrueType 'cmap' table is damaged."});
  }
  patched("missing head", head.record, 4, 0x68656164 + 1, "TrueType font has no 'head' table.");
  // Every glyph's location points past the glyph table.
  {
    std::vector<uint8_t> b = good;
    const bool longLoca = get16(good, head.offset + 50) != 0;
    uint32_t next = glyf.length + 100;
    for (uint32_t at = loca.offset; at + 8 <= loca.offset + loca.length; at += 4, next += 100) set32(b, at, next);
    if (longLoca) cases.push_back({"locations past glyf", b, "TrueType glyph lies outside the 'glyf' table."});
  }
  cases.push_back({"truncated in the directory", std::vector<uint8_t>(good.begin(), good.begin() + 40),
                   "TrueType table directory is truncated."});
  cases.push_back(
      {"truncated in the tables", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2)), nullptr});
  cases.push_back({"empty", {}, "TrueType font file is empty."});
  cases.push_back({"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "Not a TrueType font."});
  // Small fonts with damaged glyphs.
  TrueTypeTestFont selfish = testFont();
  selfish.glyphs[5].components = {{5, true, 0, 0, {}}};
  cases.push_back({"composite naming itself", selfish.build(), "TrueType composite glyphs nest too deeply."});
  TrueTypeTestFont pair = testFont();
  pair.glyphs[5].components = {{6, true, 0, 0, {}}};
  pair.glyphs[6].components = {{5, true, 0, 0, {}}, {5, true, 0, 0, {}}};
  cases.push_back({"composites naming each other", pair.build(), "TrueType composite glyphs nest too deeply."});
  {
    std::vector<uint8_t> b = testFont().build();
    SfntTable g;
    findTable(b, "glyf", &g);
    const uint32_t second = get32(b, [&] {
      SfntTable l;
      findTable(b, "loca", &l);
      return l.offset + 4;
    }());
    set16(b, g.offset + second, 30000);  // contour count far beyond the glyph's data
    cases.push_back({"huge contour count", b, "TrueType glyph data is damaged."});
    set16(b, g.offset + second, 1);
    set16(b, g.offset + second + 10, 65535);  // one contour of 65536 points
    cases.push_back({"huge point count", b, "TrueType glyph data is damaged."});
  }
  for (const Case& c : cases) {
    auto font = load(writeBytes("tt_damaged.ttf", c.bytes), "DejaVu Sans");
    EXPECT_EQ(font->fStatus, 1) << c.what;
    EXPECT_STRNE(font->GetStatusMessage(), "Font parsed successfully.") << c.what;
    if (c.message) {
      EXPECT_STREQ(font->GetStatusMessage(), c.message) << c.what;
    }
    EXPECT_EQ(font->GetWidth('A'), 0.0f) << c.what;
  }
  auto missing = load("/nonexistent/font.ttf");
  EXPECT_STREQ(missing->GetStatusMessage(), "Unable to open file for reading.");
  const char* otf = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
  if (std::filesystem::exists(otf)) {
    EXPECT_STREQ(load(otf)->GetStatusMessage(), "OpenType fonts with PostScript outlines are not read.");
  }
}

// Outlines are made as their glyphs are read: a glyph found damaged after
// others were made leaves the font with none, nor any width or size, as a
// font that fails before its glyphs (with a character list and without).
TEST(FontTrueType, AFontFailingAmongItsGlyphsKeepsNoOutlines) {
  TrueTypeTestFont selfish = testFont();
  selfish.glyphs[5].components = {{5, true, 0, 0, {}}};  // 'E', after 'A' to 'D'
  const std::string path = writeBytes("tt_fails_late.ttf", selfish.build());
  qrArrayClass<unsigned short> letters;
  for (unsigned short c : {'A', 'B', 'C', 'D', 'E', 'F', 'M'}) letters.add(c);
  for (qrArrayClass<unsigned short>* chars : {&letters, (qrArrayClass<unsigned short>*)nullptr}) {
    auto font = load(path, "Hvn Sans", false, chars);
    EXPECT_STREQ(font->GetStatusMessage(), "TrueType composite glyphs nest too deeply.");
    for (unsigned short c : {'A', 'B', 'C', 'D', 'E', 'F', 'M'}) {
      EXPECT_EQ(font->GetProfile(c)->outlines.count, 0) << c;
      EXPECT_EQ(font->GetWidth(c), 0.0f) << c;
      EXPECT_EQ(font->GetLeftSidebearing(c), 0.0f) << c;
    }
    EXPECT_EQ(font->fHeight, 0.0f);
    EXPECT_EQ(font->fWidth, 0.0f);
    EXPECT_EQ(font->fEmWidth, 0.0);
  }
  // The same font whole has them.
  auto whole = load(writeBytes("tt_whole.ttf", testFont().build()), "Hvn Sans", false, &letters);
  ASSERT_EQ(whole->fStatus, 0);
  EXPECT_EQ(whole->GetProfile('A')->outlines.count, 1);
  EXPECT_GT(whole->fHeight, 0.0f);
}

// The length of a simple glyph's data as the file format lays it out:
// header, contour ends, instructions, flags (with their repeats) and the
// coordinates the flags call for.
size_t simpleGlyphLength(const std::vector<uint8_t>& b, size_t at) {
  const size_t start = at;
  const int contours = get16(b, at);
  at += 10 + 2 * size_t(contours);
  const int points = get16(b, at - 2) + 1;
  at += 2 + get16(b, at);
  std::vector<uint8_t> flags;
  while (int(flags.size()) < points) {
    const uint8_t f = b[at++];
    flags.push_back(f);
    if (f & 8)
      for (int repeat = b[at++]; repeat > 0; --repeat) flags.push_back(f);
  }
  for (uint8_t f : flags) at += (f & 2) ? 1 : (f & 16) ? 0 : 2;
  for (uint8_t f : flags) at += (f & 4) ? 1 : (f & 32) ? 0 : 2;
  return at - start;
}

// A simple glyph cut short anywhere in its instructions, flags or
// coordinates is damaged; cut only in the padding after them it reads as
// the whole glyph does. Glyphs of short and long coordinates and repeated
// flags, cut at every length the location format allows.
TEST(FontTrueType, AGlyphCutShortIsDamaged) {
  ASSERT_TRUE(haveDejaVu()) << "fonts-dejavu-core, which the build scripts install, is missing";
  FreeTypeFace oracle(kSans);
  ASSERT_TRUE(oracle.ok());
  const std::vector<uint8_t> sans = readBytes(kSans), small = testFont().build();
  const struct {
    const std::vector<uint8_t>& bytes;
    unsigned short code;
    int glyph;
  } cases[] = {
      {sans, 'S', oracle.glyphForUnicode('S')},
      {sans, 'g', oracle.glyphForUnicode('g')},
      {sans, '8', oracle.glyphForUnicode('8')},
      {small, 'A', 1},  // every coordinate in two bytes
      {small, 'D', 4},  // control points only
  };
  using Contours = std::vector<std::vector<Font::Glyph::GlyphPoint>>;
  for (const auto& c : cases) {
    SfntTable head, loca, glyf;
    ASSERT_TRUE(findTable(c.bytes, "head", &head) && findTable(c.bytes, "loca", &loca) &&
                findTable(c.bytes, "glyf", &glyf));
    const bool longLoca = get16(c.bytes, head.offset + 50) != 0;
    auto location = [&](int g) {
      return longLoca ? get32(c.bytes, loca.offset + 4 * size_t(g)) : 2u * get16(c.bytes, loca.offset + 2 * size_t(g));
    };
    // The glyph's contours, or the failure's message.
    auto read = [&c](const std::vector<uint8_t>& bytes, Contours* contours) {
      qrArrayClass<unsigned short> chars;
      chars.add(c.code);
      Font font;
      font.Initialize(chars.count, &chars);
      font.fType = Font::kTrueType;
      {
        halvoren::TrueTypeFontParser parser(font, 0, 0);
        halvoren::FontStream stream(bytes.data(), bytes.size());
        parser.parse_truetype_stream(stream);
      }
      if (font.fStatus != 0) return std::string(font.GetStatusMessage());
      const Font::Glyph& glyph = glyphFor(font, c.code);
      for (int k = 0; k < glyph.curves.count; ++k)
        contours->emplace_back(glyph.curves[k].points.data, glyph.curves[k].points.data + glyph.curves[k].points.count);
      return std::string();
    };
    Contours whole;
    ASSERT_EQ(read(c.bytes, &whole), "") << c.code;
    ASSERT_FALSE(whole.empty()) << c.code;
    const uint32_t from = location(c.glyph), to = location(c.glyph + 1);
    const size_t length = simpleGlyphLength(c.bytes, glyf.offset + from);
    ASSERT_LE(length, to - from) << c.code;
    std::vector<uint8_t> b = c.bytes;
    for (uint32_t cut = 10; cut < to - from; cut += longLoca ? 1 : 2) {
      if (longLoca)
        set32(b, loca.offset + 4 * size_t(c.glyph + 1), from + cut);
      else
        set16(b, loca.offset + 2 * size_t(c.glyph + 1), (from + cut) / 2);
      Contours got;
      const std::string message = read(b, &got);
      if (cut < length)
        EXPECT_EQ(message, "TrueType glyph data is damaged.") << c.code << " cut to " << cut << " of " << length;
      else
        EXPECT_EQ(got, whole) << c.code << " cut to " << cut << " of " << length << ": " << message;
    }
  }
}

// A .ttf is read from its file only as far as the parser goes (its
// directory, the tables it checks, each glyph's data when the glyph is
// read): what it finds must be what the whole file in memory gives, glyph
// for glyph, composites and glyphs across the file's pages included.
TEST(FontTrueType, AFileReadAsFarAsNeededGivesWhatItsBytesGive) {
  ASSERT_TRUE(haveDejaVu()) << "fonts-dejavu-core, which the build scripts install, is missing";
  std::vector<unsigned short> latin;
  for (unsigned short c = 0; c < 0x600; ++c) latin.push_back(c);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<unsigned short> codes;  // ascending, 'M' among them
  };
  const std::vector<Case> cases = {
      {"DejaVu Sans", readBytes(kSans), latin},
      {"DejaVu Serif", readBytes(kSerif), latin},
      {"a small font", testFont().build(), {13, ' ', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'M'}},
      {"only 'M'", readBytes(kSans), {'M'}},
  };
  for (const Case& c : cases) {
    qrArrayClass<unsigned short> chars;
    for (unsigned short code : c.codes) chars.add(code);
    auto fromFile = load(writeBytes("tt_pieces.ttf", c.bytes), "DejaVu Sans", false, &chars);
    Font inMemory;
    inMemory.Initialize(chars.count, &chars);
    inMemory.fType = Font::kTrueType;
    {
      halvoren::TrueTypeFontParser parser(inMemory, 0, 0);
      halvoren::FontStream stream(c.bytes.data(), c.bytes.size());
      parser.parse_truetype_stream(stream);
    }
    inMemory.ConvertToProfiles();
    ASSERT_EQ(fromFile->fStatus, 0) << c.what << ": " << fromFile->GetStatusMessage();
    ASSERT_EQ(inMemory.fStatus, 0) << c.what << ": " << inMemory.GetStatusMessage();
    EXPECT_EQ(fromFile->fEmWidth, inMemory.fEmWidth) << c.what;
    int outlines = 0;
    for (unsigned short code : c.codes) {
      SCOPED_TRACE(std::string(c.what) + ", code " + std::to_string(code));
      EXPECT_EQ(fromFile->GetWidth(code), inMemory.GetWidth(code));
      EXPECT_EQ(fromFile->GetLeftSidebearing(code), inMemory.GetLeftSidebearing(code));
      const InputProfile2& a = *fromFile->GetProfile(code);
      const InputProfile2& b = *inMemory.GetProfile(code);
      ASSERT_EQ(a.outlines.count, b.outlines.count);
      outlines += a.outlines.count;
      for (int o = 0; o < a.outlines.count; ++o) {
        ASSERT_EQ(a.outlines[o].curves.count, b.outlines[o].curves.count);
        for (int k = 0; k < a.outlines[o].curves.count; ++k) {
          const Curve2 &x = a.outlines[o].curves[k], &y = b.outlines[o].curves[k];
          EXPECT_EQ(x.type, y.type);
          EXPECT_EQ(x.flags, y.flags);
          EXPECT_EQ(x.length, y.length);
          ASSERT_EQ(x.points(), y.points());
          for (int p = 0; p < x.points(); ++p) {
            EXPECT_EQ(x.getPoint(p).x, y.getPoint(p).x);
            EXPECT_EQ(x.getPoint(p).y, y.getPoint(p).y);
          }
        }
      }
    }
    EXPECT_GT(outlines, 0) << c.what;
  }
}
