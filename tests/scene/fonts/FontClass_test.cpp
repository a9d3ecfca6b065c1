// The font as its users see it: slots, queries, the stored form, the file
// tests and the conversion of parsed contours into outline pieces.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/Diagnostics.h"
#include "core/MemCmdIO.h"
#include "platform/memory/MemoryManager.h"
#include "scene/fonts/Font.h"
#include "scene/fonts/FontGlyph.h"
#include "tests/scene/fonts/TrueTypeTestFont.h"

using halvoren::Font;
using Point = Font::Glyph::GlyphPoint;

namespace {

// Builds a parsed glyph by hand, one curve per inner list, with points written as x, y and the
// on-curve flag. Nothing is closed here: a test that wants the closing copy of the first point has
// to list it itself.
Font::Glyph glyphOf(std::vector<std::vector<Point>> contours) {
  Font::Glyph g(65, "/A");
  for (const auto& contour : contours) {
    Font::Glyph::Curve curve;
    for (const Point& p : contour) curve.points.add(p);
    g.curves.add(curve);
  }
  return g;
}

// A plain copy of one Curve2, so that an expected chain can be written as a braced list and
// compared field by field.
struct Piece {
  int16_t type;
  int16_t flags;
  std::vector<Vector2> points;
};

// Flattens one outline of the profile in chain order. The index is not checked, so the outline
// must exist before this is called.
std::vector<Piece> piecesOf(const InputProfile2& profile, int outline = 0) {
  std::vector<Piece> out;
  const CompositeCurve2& chain = profile.outlines[outline];
  for (int i = 0; i < chain.curves.count; ++i) {
    Piece p{chain.curves[i].type, chain.curves[i].flags, {}};
    for (int k = 0; k < chain.curves[i].points(); ++k) p.points.push_back(chain.curves[i].getPoint(k));
    out.push_back(p);
  }
  return out;
}

// The size check is an ASSERT because the loop indexes both lists by the same i. It leaves this
// helper only; the calling test runs on after a mismatch.
void expectPieces(const std::vector<Piece>& actual, const std::vector<Piece>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].type, expected[i].type) << "piece " << i;
    EXPECT_EQ(actual[i].flags, expected[i].flags) << "piece " << i;
    EXPECT_EQ(actual[i].points, expected[i].points) << "piece " << i;
  }
}

// A font made without a file, whose type picks the conversion rules.
std::unique_ptr<Font> emptyFont(Font::type type) {
  auto font = std::make_unique<Font>();
  font->fType = type;
  return font;
}

// Flags for ends that join a neighbouring piece. Along an expected chain of three they read kTail,
// then kHead | kTail, then kHead: the two outer ends of the chain carry no flag, even where the
// contour is closed.
constexpr int16_t kHead = Curve2::kAttachedHead, kTail = Curve2::kAttachedTail;

}  // namespace

// Without a character list a code is its own slot number, so 255 is found at 255 while 300 lies
// past the 256 slots and gives -1. Widths and sidebearings then fall back to zero, but the profile
// falls back to that of slot 0 instead of null.
TEST(FontClass, DefaultFontHas256EmptySlots) {
  Font font;
  EXPECT_EQ(font.fType, Font::kNoParser);
  EXPECT_EQ(font.fUnitsPerEm, 2048);
  EXPECT_EQ(font.fProfiles.count, 256);
  EXPECT_FALSE(font.fHasCharList);
  EXPECT_EQ(font.FindCharIndex(255), 255);
  EXPECT_EQ(font.FindCharIndex(300), -1);
  EXPECT_EQ(font.GetWidth(300), 0.0f);
  EXPECT_EQ(font.GetLeftSidebearing(300), 0.0f);
  EXPECT_EQ(font.GetProfile(300), font.GetProfile(0));
  EXPECT_STREQ(font.GetStatusMessage(), "Font parsed successfully.");
  // The message follows the status field even though no parser has run on this font.
  font.fStatus = 1;
  EXPECT_STREQ(font.GetStatusMessage(), "Error parsing font file.");
}

// The constructor edits the caller's list in place, which is why chars itself is checked
// afterwards. Code 77 goes in at its sorted position: 32, 100, 300 becomes 32, 77, 100, 300. A
// list that already holds it stays as it is, and an empty one ends up with 77 alone.
TEST(FontClass, CharacterListGainsTheLetterM) {
  struct Case {
    std::vector<unsigned short> given, expected;
  } cases[] = {
      {{65, 66}, {65, 66, 77}}, {{32, 100, 300}, {32, 77, 100, 300}}, {{77, 78}, {77, 78}}, {{}, {77}},
      {{90}, {77, 90}},
  };
  for (const Case& c : cases) {
    qrArrayClass<unsigned short> chars;
    for (unsigned short code : c.given) chars.add(code);
    Font font(false, Font::kNoParser, "None", "", nullptr, 0, 0, &chars);
    // Stops here on a wrong count, since the loop below indexes the expected list by the same i.
    ASSERT_EQ(chars.count, int(c.expected.size()));
    for (int i = 0; i < chars.count; ++i) EXPECT_EQ(chars[i], c.expected[size_t(i)]);
    EXPECT_TRUE(font.fHasCharList);
    EXPECT_EQ(font.fProfiles.count, chars.count);
    // With a list, the slot is the position in that list and no longer the code: for 32, 77, 100,
    // 300 the letter M is in slot 1.
    EXPECT_EQ(font.FindCharIndex(77), int(std::find(c.expected.begin(), c.expected.end(), 77) - c.expected.begin()));
    EXPECT_EQ(font.FindCharIndex(1000), -1);
  }
}

// A font of a kind no parser reads says so through the diagnostics sink.
TEST(FontClass, AFontOfNoKnownKindIsReported) {
  // The capture has to exist before the font, because the message is sent while the font is being
  // constructed.
  DiagnosticsCapture capture;
  Font font(false, Font::kNoParser, "Mystery", "", nullptr, 0, 0, nullptr);
  EXPECT_EQ(capture.messages(), std::vector<std::string>{"Unrecognized font file type: Mystery"});
}

// Both the name and the fontInfo line are written, but reading takes back just the name: the path
// "/x/y" and the numbers 5 and 7 come back as an empty string and two zeros.
TEST(FontClass, StoredFormKeepsOnlyTheName) {
  qrArrayClass<unsigned short> chars;
  Font font(false, Font::kNoParser, "Serif Book", "/x/y", nullptr, 5, 7, &chars);
  Handle out = NewHandle(1024);
  ASSERT_NE(out, nullptr);
  {
    // The inner scope ends the writer before the bytes in the handle are examined.
    MemCmdIO io(&font);
    ASSERT_EQ(io.openOutput(out, 0), 0);
    font.saveState(io);
    io.writeEndOfStream();
  }
  const std::string text(*out, std::strlen(*out) < GetHandleSize(out) ? std::strlen(*out) : GetHandleSize(out));
  EXPECT_NE(text.find("fontName \"Serif Book\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("fontInfo \"/x/y\" 5 7\n"), std::string::npos) << text;
  Font read;
  {
    MemCmdIO io(&read);
    ASSERT_EQ(io.openInput(out, 0), 0);
    io.processCommands();
  }
  EXPECT_STREQ(read.fFontName, "Serif Book");
  EXPECT_STREQ(read.fFilePath, "");
  EXPECT_EQ(read.fFontID, 0);
  EXPECT_EQ(read.fFamilyID, 0);
  DisposeHandle(out);
}

// Two control points in a row imply an on-curve point halfway between them: (10,0) and (10,10)
// give (10,5), where the first quadratic ends and the second begins. The closing copy of the first
// point turns into the final straight piece.
TEST(FontClass, TrueTypeRunsBecomeQuadraticPieces) {
  auto font = emptyFont(Font::kTrueType);
  InputProfile2 profile;
  // On (0,0), controls (10,0) and (10,10), on (0,10), and the closing copy.
  font->ConvertToInputProfile(glyphOf({{{0, 0, 1}, {10, 0, 0}, {10, 10, 0}, {0, 10, 1}, {0, 0, 1}}}), profile, 1.0f);
  ASSERT_EQ(profile.outlines.count, 1);
  EXPECT_EQ(profile.outlines[0].closed, 1);
  expectPieces(piecesOf(profile), {{Curve2::kBezier, kTail, {{0, 0}, {10, 0}, {10, 5}}},
                                   {Curve2::kBezier, kHead | kTail, {{10, 5}, {10, 10}, {0, 10}}},
                                   {Curve2::kLinear, kHead, {{0, 10}, {0, 0}}}});
}

// A contour of one point becomes a line of no length, scaled by the last argument: (5,5) at 2
// gives (10,10) twice. In a Type 1 contour, on, off, off, on make one cubic. A font without a
// parser type adds no outline at all.
TEST(FontClass, SinglePointsAndType1Lines) {
  for (Font::type type : {Font::kTrueType, Font::kType1}) {
    auto font = emptyFont(type);
    InputProfile2 profile;
    font->ConvertToInputProfile(glyphOf({{{5, 5, 1}}}), profile, 2.0f);
    expectPieces(piecesOf(profile), {{Curve2::kLinear, Curve2::kClosed, {{10, 10}, {10, 10}}}});
  }
  auto font = emptyFont(Font::kType1);
  InputProfile2 profile;
  font->ConvertToInputProfile(glyphOf({{{0, 0, 1}, {0, 0, 0}, {100, 0, 0}, {100, 0, 1}}}), profile, 1.0f);
  expectPieces(piecesOf(profile), {{Curve2::kBezier, Curve2::kClosed, {{0, 0}, {0, 0}, {100, 0}, {100, 0}}}});
  InputProfile2 none;
  emptyFont(Font::kNoParser)->ConvertToInputProfile(glyphOf({{{0, 0, 1}, {1, 1, 1}}}), none, 1.0f);
  EXPECT_EQ(none.outlines.count, 0);
}

// The advance of 700 reads back as 0.7 because widths are fractions of the em, here 1000 units.
// The copy must keep name, type, ids, widths and profiles, while its list of parsed glyphs is
// expected to be empty.
TEST(FontClass, AssignmentCopiesTheLoadedFont) {
  fonttest::TrueTypeTestFont f;
  fonttest::TestGlyph g;
  g.contours = {{{0, 0, true}, {0, 500, true}, {500, 0, true}}};
  g.advance = 700;
  f.glyphs = {g, g};
  f.macRoman = {{'M', 1}};
  const std::string path = fonttest::writeBytes("font_assign.ttf", f.build());
  Font loaded(false, Font::kTrueType, "Hvn Sans", path.c_str(), nullptr, 3, 4, nullptr);
  ASSERT_EQ(loaded.fStatus, 0) << loaded.GetStatusMessage();
  Font copy;
  copy = loaded;
  EXPECT_STREQ(copy.fFontName, "Hvn Sans");
  EXPECT_EQ(copy.fType, Font::kTrueType);
  EXPECT_EQ(copy.fFontID, 3);
  EXPECT_FLOAT_EQ(copy.GetWidth('M'), 0.7f);
  EXPECT_EQ(copy.GetProfile('M')->outlines.count, 1);
  EXPECT_EQ(copy.GlyphCount(), 0);
  EXPECT_FLOAT_EQ(float(copy.fEmWidth), 0.7f);
}

// None of these paths is created by the test; the extension decides, in either case of letters,
// and .otf counts as neither kind. The extension is cut at the last dot and keeps both the dot and
// its case.
TEST(FontClass, FileTests) {
  struct Case {
    const char* path;
    bool trueType, type1;
  } cases[] = {
      {"/f/a.TTF", true, false}, {"/f/a.ttc", true, false},  {"/f/a.pfa", false, true}, {"/f/a.PFB", false, true},
      {"/f/a.t1", false, true},  {"/f/a.otf", false, false}, {"/f/a", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Font::IsPCTrueTypeFile(c.path), c.trueType) << c.path;
    EXPECT_EQ(Font::IsAdobeType1File(c.path, 0, -1), c.type1) << c.path;
  }
  EXPECT_EQ(Font::get_filename_extension("/a/b.c.Ttf"), ".Ttf");
  EXPECT_EQ(Font::get_filename_extension("none"), "");
  std::string s = "MiXeD";
  EXPECT_EQ(Font::tolower_string(s), "mixed");
}
