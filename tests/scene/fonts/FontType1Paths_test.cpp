// Type 1 paths the installed fonts do not take, in small fonts made here.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/resources/ResourceFork.h"
#include "scene/fonts/Font.h"
#include "scene/fonts/FontGlyph.h"
#include "scene/fonts/Type1FontParser.h"
#include "scene/fonts/FontStream.h"
#include "scene/fonts/PrinterFontLookup.h"
#include "tests/platform/ResourceForkBuilder.h"
#include "tests/scene/fonts/FontOracle.h"
#include "tests/scene/fonts/TrueTypeTestFont.h"
#include "tests/scene/fonts/Type1TestFont.h"
#include "tests/support/TestPaths.h"

namespace halvoren {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of Font. A trailing c marks an off-curve control point, as in (50,0)c.
void PrintTo(const Font::Glyph::GlyphPoint& p, std::ostream* os) {
  *os << "(" << p.x << "," << p.y << (p.onCurve ? ")" : ")c");
}
}  // namespace halvoren

using halvoren::Font;
using halvoren::Type1FontParser;
using namespace fonttest;

namespace {

using Point = Font::Glyph::GlyphPoint;

// The constructor does the loading and reports failure through fStatus and GetStatusMessage, so a
// test looks at those before it trusts a glyph.
std::unique_ptr<Font> load(const std::string& path, bool quick = true) {
  return std::make_unique<Font>(quick, Font::kType1, "Hvn Test", path.c_str(), nullptr, 0, -1, nullptr);
}

// Searches by glyph name instead of character code and gives null when no glyph matches. The
// pointer leads into the font, which must outlive it.
const Font::Glyph* named(Font& font, const std::string& name) {
  for (int i = 0; i < font.GlyphCount(); ++i)
    if (font.GetIndexedGlyph(i).name == name) return &font.GetIndexedGlyph(i);
  return nullptr;
}

// Copies one contour into a vector, so that a whole outline can be compared with == and printed on
// a mismatch. The contour index is not checked against curves.count.
std::vector<Point> points(const Font::Glyph& g, int contour = 0) {
  std::vector<Point> out;
  for (int i = 0; i < g.curves[contour].points.count; ++i) out.push_back(g.curves[contour].points[i]);
  return out;
}

// The base font of several tests. Its A has the corners (50,0), (150,0) and (150,100), where 50 is
// the sidebearing, and closepath supplies the last edge.
Type1TestFont squareFont() {
  Type1TestFont f;
  f.subrs = standardSubrs();
  f.charStrings = {{".notdef", "0 500 hsbw endchar"},
                   {"A", "50 500 hsbw 0 0 rmoveto 100 0 rlineto 0 100 rlineto closepath endchar"}};
  return f;
}

// This must be a macro: GTEST_SKIP returns from the function it is written in, so inside a helper
// it would leave the helper and let the test run on.
#define REQUIRE_T1ASM() \
  if (!Type1TestFont::haveAssembler()) GTEST_SKIP() << "t1asm (t1utils) is needed";

}  // namespace

TEST(FontType1, LinesAreCubicsAndClosepathReturnsToTheStart) {
  REQUIRE_T1ASM();
  auto font = load(squareFont().write("t1square"));
  ASSERT_EQ(font->fStatus, 0) << font->GetStatusMessage();
  const Font::Glyph* a = font->GetCharacterGlyph('A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->leftSidebearing, 50);
  EXPECT_EQ(a->advance, 500);
  ASSERT_EQ(a->curves.count, 1);
  // A line becomes a cubic whose control points sit on its two ends. Three edges share their end
  // points, which makes 1 + 3 * 3 = 10 points, and the last one repeats the start.
  const std::vector<Point> expected = {{50, 0, 1},    {50, 0, 0},    {150, 0, 0},   {150, 0, 1}, {150, 0, 0},
                                       {150, 100, 0}, {150, 100, 1}, {150, 100, 0}, {50, 0, 0},  {50, 0, 1}};
  EXPECT_EQ(points(*a), expected);
  EXPECT_EQ(font->fUnitsPerEm, 1000);
  EXPECT_EQ(font->fXMax, 150);
  EXPECT_EQ(font->fYMax, 100);
}

TEST(FontType1, FlexSeacDivAndHintReplacementAgreeWithFreeType) {
  REQUIRE_T1ASM();
  Type1TestFont f;
  f.subrs = standardSubrs();
  // The standard subroutines take indexes 0 to 3, so this one is number 4. B hands 4 to other
  // subroutine 3 and calls whatever number pop returns; hints must leave the outline unchanged.
  f.subrs.push_back("0 40 hstem return");  // hint replacement: hints only
  // In Aacute, seac takes the accent's sidebearing 20, the offset 150 50, and the StandardEncoding
  // codes 65 (A) and 194 (acute). In O, subroutine 1 opens a flex, seven moves each end in
  // subroutine 2, and subroutine 0 closes it with the flex height 50 and the end point 300 0. The
  // first move only sets the reference point (200,0); the other six give the points of two curves.
  f.charStrings = {
      {".notdef", "0 500 hsbw endchar"},
      {"A", "30 600 hsbw 0 0 rmoveto 300 600 rlineto 300 -600 rlineto closepath endchar"},
      {"acute", "20 300 hsbw 50 600 rmoveto 100 100 rlineto 50 0 rlineto -100 -100 rlineto closepath endchar"},
      {"Aacute", "30 600 hsbw 20 150 50 65 194 seac"},
      {"O",
       "0 600 hsbw 100 0 rmoveto 1 callsubr 100 0 rmoveto 2 callsubr -70 20 rmoveto 2 callsubr "
       "40 0 rmoveto 2 callsubr 30 0 rmoveto 2 callsubr 30 0 rmoveto 2 callsubr 40 0 rmoveto 2 callsubr "
       "30 -20 rmoveto 2 callsubr 50 300 0 0 callsubr 0 -100 rlineto -200 0 rlineto closepath endchar"},
      {"B",
       "40 600 hsbw 0 0 rmoveto 900 3 div 0 rlineto 4 1 3 callothersubr pop callsubr "
       "0 300 rlineto closepath endchar"},
  };
  const std::string path = f.write("t1paths");
  auto font = load(path);
  ASSERT_EQ(font->fStatus, 0) << font->GetStatusMessage();
  // FreeType reads the same file, which gives the outlines and advances an independent answer to
  // be measured against.
  FreeTypeFace ft(path);
  ASSERT_TRUE(ft.ok());
  for (const char* name : {"A", "acute", "Aacute", "O", "B"}) {
    const Font::Glyph* ours = named(*font, name);
    ASSERT_NE(ours, nullptr) << name;
    const int g = ft.glyphByName(name);
    // FreeType keeps .notdef at index 0, so a glyph found by its name has to lie above it.
    ASSERT_GT(g, 0) << name;
    EXPECT_TRUE(sameOutline(measureType1Glyph(*ours), ft.outline(g))) << name;
    EXPECT_EQ(ours->advance, ft.advance(g)) << name;
  }
  // The accented letter answers its Mac OS Roman code with both parts.
  const Font::Glyph* aacute = font->GetCharacterGlyph(0xE7);
  ASSERT_NE(aacute, nullptr);
  EXPECT_EQ(aacute->curves.count, 2);
  const Font::Glyph* o = named(*font, "O");
  ASSERT_EQ(o->curves.count, 1);
  // The flex is two curves: its joining point lies on the outline.
  const std::vector<Point> flex = points(*o);
  // Guards the fixed indexes below, the highest of which is 6.
  ASSERT_GE(flex.size(), 7u);
  // The reference point (200,0) moved by -70 20 gives the first control point.
  EXPECT_EQ(flex[1], (Point{130, 20, 0}));
  // From x 130, the moves of 40 and 30 lead to 200, where the two curves meet.
  EXPECT_EQ(flex[3], (Point{200, 20, 1}));
  // From x 200, the moves of 30, 40 and 30 lead to 300, and the -20 brings y back to the baseline.
  EXPECT_EQ(flex[6], (Point{300, 0, 1}));
  const Font::Glyph* b = named(*font, "B");
  // Index 3 ends the first line, at the sidebearing 40 plus the quotient.
  EXPECT_EQ(points(*b)[3], (Point{340, 0, 1}));  // 900 3 div draws 300
}

TEST(FontType1, OtherSubroutineValuesComeBackThroughPop) {
  REQUIRE_T1ASM();
  Type1TestFont f;
  f.subrs = standardSubrs();
  f.charStrings = {{".notdef", "0 500 hsbw endchar"},
                   // Two values go to the PostScript stack and come back in order;
                   // a pop from the empty stack gives -1.
                   {"C",
                    "40 600 hsbw 0 0 rmoveto 150 0 2 99 callothersubr pop pop rlineto "
                    "0 0 99 callothersubr pop 0 exch rlineto closepath endchar"}};
  // exch is not a charstring command: the second line is drawn from -1 and 0.
  f.charStrings[1].second =
      "40 600 hsbw 0 0 rmoveto 150 0 2 99 callothersubr pop pop rlineto "
      "0 99 callothersubr pop 0 rlineto closepath endchar";
  auto font = load(f.write("t1pop"));
  ASSERT_EQ(font->fStatus, 0) << font->GetStatusMessage();
  const std::vector<Point> c = points(*font->GetCharacterGlyph('C'));
  ASSERT_GE(c.size(), 7u);
  // The values 150 and 0 come back as dx and dy, so the line runs from the sidebearing 40 to 190.
  // Swapped values would have drawn upwards instead.
  EXPECT_EQ(c[3], (Point{190, 0, 1}));
  // The -1 from the empty stack serves as dx: 190 - 1 = 189.
  EXPECT_EQ(c[6], (Point{189, 0, 1}));
}

TEST(FontType1, ShearedFontMatrixMovesEveryPoint) {
  REQUIRE_T1ASM();
  // The third matrix entry adds a share of y to x. At y = 100 and 1000 units per em, 0.0005 moves
  // the point by 100 * 0.0005 * 1000 = 50; 0.0002 comes out just under 20 and is cut to 19.
  struct Case {
    const char* matrix;
    int x;
  } cases[] = {
      {"0.001 0 0.0005 0.001 0 0", 50},
      {"0.001 0 0.0002 0.001 0 0", 19},  // single precision, truncated
      {"0.001 0 0 0.001 0 0", 0},
  };
  for (const Case& c : cases) {
    Type1TestFont f;
    f.matrix = c.matrix;
    f.subrs = standardSubrs();
    // Sidebearing and start x are both 0, so the x found below comes from the shear alone.
    f.charStrings = {{".notdef", "0 500 hsbw endchar"},
                     {"A", "0 0 hsbw 0 100 rmoveto 100 0 rlineto closepath endchar"}};
    auto font = load(f.write("t1shear"));
    ASSERT_EQ(font->fStatus, 0) << font->GetStatusMessage();
    EXPECT_EQ(points(*font->GetCharacterGlyph('A'))[0], (Point{c.x, 100, 1})) << c.matrix;
  }
}

// lenIV is the number of lead-in bytes before the code of an encrypted charstring, and -1 means
// the charstrings are not encrypted at all. Neither this nor the text or binary file form may
// change the outline.
TEST(FontType1, LenIVAndBinaryFormsReadTheSame) {
  REQUIRE_T1ASM();
  const Type1TestFont base = squareFont();
  auto reference = load(base.write("t1len4"));
  ASSERT_EQ(reference->fStatus, 0);
  const std::vector<Point> expected = points(*reference->GetCharacterGlyph('A'));
  struct Case {
    int lenIV;
    bool binary;
  } cases[] = {{0, false}, {-1, false}, {4, true}, {0, true}};
  for (const Case& c : cases) {
    Type1TestFont f = base;
    f.lenIV = c.lenIV;
    // Adding 1 keeps a minus sign out of the file name: -1, 0 and 4 give t1len0, t1len1 and
    // t1len5, none of which is the reference's t1len4.
    const std::string path = f.write("t1len" + std::to_string(c.lenIV + 1), c.binary);
    auto font = load(path);
    ASSERT_EQ(font->fStatus, 0) << c.lenIV << " " << font->GetStatusMessage();
    EXPECT_EQ(points(*font->GetCharacterGlyph('A')), expected) << c.lenIV << (c.binary ? " pfb" : " pfa");
    FreeTypeFace ft(path);
    ASSERT_TRUE(ft.ok());
    // Checking against FreeType as well catches an error that the reference and this font might
    // share.
    EXPECT_TRUE(sameOutline(measureType1Glyph(*font->GetCharacterGlyph('A')), ft.outline(ft.glyphByName("A"))));
  }
}

// A lenIV longer than every charstring leaves each glyph without a single
// operation: a font with nothing to show is a failure, not a success.
TEST(FontType1, AFontWithoutAUsableGlyphFails) {
  REQUIRE_T1ASM();
  Type1TestFont f = squareFont();
  // Split over two lines, the assembler keeps encrypting with 4 bytes.
  f.privateExtra = "/lenIV\n100 def\n";
  // Both loading modes have to notice the failure while the font is being constructed, not when a
  // glyph is first asked for.
  for (bool quick : {true, false}) {
    auto font = load(f.write("t1lenlong"), quick);
    EXPECT_EQ(font->fStatus, 1) << quick;
    EXPECT_STREQ(font->GetStatusMessage(), "Type 1 font holds no glyphs.") << quick;
  }
}

// StandardEncoding has quoteright at 39 and quoteleft at 96, where Mac OS Roman has quotesingle
// and grave. The glyphs all differ in width, so a width tells which of them took a code; 100 units
// read back as 0.1.
TEST(FontType1, RomanNamesWinTheirCodesAndSharedNamesReachEveryCode) {
  REQUIRE_T1ASM();
  Type1TestFont f;
  f.subrs = standardSubrs();
  f.charStrings = {
      {".notdef", "0 500 hsbw endchar"}, {"quotesingle", "0 100 hsbw endchar"}, {"quoteright", "0 200 hsbw endchar"},
      {"grave", "0 300 hsbw endchar"},   {"quoteleft", "0 400 hsbw endchar"},   {"uni00A0", "0 250 hsbw endchar"},
      {"uni2126", "0 260 hsbw endchar"}, {"Aring", "0 270 hsbw endchar"},       {"uni00C5", "0 280 hsbw endchar"}};
  auto font = load(f.write("t1quotes"), false);
  ASSERT_EQ(font->fStatus, 0);
  EXPECT_FLOAT_EQ(font->GetWidth(39), 0.1f);   // quotesingle, though quoteright comes later
  EXPECT_FLOAT_EQ(font->GetWidth(213), 0.2f);  // quoteright keeps its own code
  EXPECT_FLOAT_EQ(font->GetWidth(96), 0.3f);
  EXPECT_FLOAT_EQ(font->GetWidth(212), 0.4f);
  EXPECT_EQ(font->GetWidth('A'), 0.0f);  // no charstring: empty slot
  // A glyph named by its Unicode value stands in for a missing name, but
  // not for a name the font has, and not as an alias.
  EXPECT_FLOAT_EQ(font->GetWidth(202), 0.25f);
  // Code 189 is Omega, U+03A9. The glyph uni2126 is the ohm sign, a different character that looks
  // alike, and must not fill the slot.
  EXPECT_EQ(font->GetWidth(189), 0.0f);
  // Aring (270) keeps the code although uni00C5 (280) names the same character.
  EXPECT_FLOAT_EQ(font->GetWidth(0x81), 0.27f);
  EXPECT_EQ(font->fEncoding, 0);
}

TEST(FontType1, CustomEncodingVector) {
  REQUIRE_T1ASM();
  Type1TestFont f = squareFont();
  // The loop fills the 256 slots with .notdef, then A goes to code 66. Code 300 lies outside the
  // array, and such an entry must not make the load fail.
  f.encoding =
      "/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\ndup 66 /A put\n"
      "dup 300 /A put\nreadonly def";
  auto font = load(f.write("t1custom"), false);
  ASSERT_EQ(font->fStatus, 0) << font->GetStatusMessage();
  EXPECT_EQ(font->fEncoding, 2);
  // Code 66 shows A with its 500 units, while code 65 stays empty: the font's own vector decides,
  // not the glyph name.
  EXPECT_FLOAT_EQ(font->GetWidth('B'), 0.5f);
  EXPECT_EQ(font->GetWidth('A'), 0.0f);
}

TEST(FontType1, DamagedCharstringsFailWithTheirMessage) {
  REQUIRE_T1ASM();
  // In the underflow rows an operator asks for more than the stack holds: rlineto needs two
  // operands and finds one, seac needs five and finds two, and callothersubr is promised five and
  // finds none. The overflow and runaway rows are completed by index below, so their positions in
  // the table matter.
  struct Case {
    const char* what;
    std::vector<std::string> extraSubrs;  // from index 4
    std::string charString;
    const char* message;
  } cases[] = {
      {"underflow", {}, "0 500 hsbw 10 rlineto endchar", "Type 1 charstring operand stack underflow."},
      {"seac underflow", {}, "0 500 hsbw 1 2 seac", "Type 1 charstring operand stack underflow."},
      {"othersubr count", {}, "0 500 hsbw 5 99 callothersubr endchar", "Type 1 charstring operand stack underflow."},
      {"overflow", {}, "", "Type 1 charstring operand stack overflow."},
      {"recursion", {"4 callsubr return"}, "0 500 hsbw 4 callsubr endchar", "Type 1 subroutines nest too deeply."},
      {"runaway", {}, "0 500 hsbw 4 callsubr endchar", "Type 1 charstring runs too long."},
      {"short flex",
       {},
       "0 500 hsbw 1 callsubr 10 10 rmoveto 2 callsubr 50 0 0 0 callsubr endchar",
       "Type 1 flex has too few points."},
      {"drawing in flex", {}, "0 500 hsbw 1 callsubr 10 0 rlineto endchar", "Type 1 charstring draws inside a flex."},
  };
  // 200 operands, each a separate number.
  std::string many;
  // The Type 1 format allows 24 operands on the stack, so 200 is well past that.
  for (int i = 0; i < 200; ++i) many += "1 ";
  cases[3].charString = many + "endchar";
  // A tree of subroutines, each calling the next forty times: shallow,
  // but too much work.
  cases[5].extraSubrs.clear();
  // Subroutines 4 to 9 call their successor 40 times each, so number 10 would be reached 40^6 =
  // 4,096,000,000 times at a depth of only seven calls. The limit on work has to stop this, not
  // the one on nesting.
  for (int k = 4; k < 10; ++k) {
    std::string body;
    for (int i = 0; i < 40; ++i) body += std::to_string(k + 1) + " callsubr ";
    cases[5].extraSubrs.push_back(body + "return");
  }
  // Number 10, the leaf of the tree, does nothing but return.
  cases[5].extraSubrs.push_back("return");
  for (const Case& c : cases) {
    Type1TestFont f;
    f.subrs = standardSubrs();
    for (const std::string& s : c.extraSubrs) f.subrs.push_back(s);
    f.charStrings = {{".notdef", "0 500 hsbw endchar"}, {"A", c.charString}};
    auto font = load(f.write("t1bad"), false);
    EXPECT_EQ(font->fStatus, 1) << c.what;
    EXPECT_STREQ(font->GetStatusMessage(), c.message) << c.what;
    // A failed font must still answer a width query, with 0.
    EXPECT_EQ(font->GetWidth('A'), 0.0f) << c.what;
  }
}

TEST(FontType1, DamagedFilesFailWithTheirMessage) {
  REQUIRE_T1ASM();
  const std::string good = squareFont().write("t1good");
  std::string text;
  {
    std::ifstream in(good);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The word eexec ends the readable part of the font and starts the encrypted one, so the cuts
  // below are measured from it.
  const size_t eexec = text.find("eexec");
  ASSERT_NE(eexec, std::string::npos);
  // The rows break the file at successive stages: nothing to read, no leading percent sign, a
  // wrong second character, then a missing, unreadable or shortened encrypted part. The + 6 keeps
  // eexec and the character after it, and zzzz holds no hex digits.
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"truncated", text.substr(0, eexec + 400), "Type 1 font outline data is truncated."},
      {"not PostScript", "x" + text, "Invalid Type 1 font (2)."},
      {"no header", "%X" + text.substr(2), "Invalid Type 1 font (3)."},
      {"no eexec", text.substr(0, eexec), "Unable to locate font outline data."},
      {"empty", "", "Invalid Type 1 font (1)."},
      {"garbage eexec", text.substr(0, eexec + 6) + "zzzz", "Unable to locate font outline data."},
  };
  for (const Case& c : cases) {
    const std::string path = std::string(HALVOREN_TEST_TMP) + "/t1damaged.pfa";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // load opens the file.
    std::ofstream(path, std::ios::binary) << c.bytes;
    auto font = load(path, false);
    EXPECT_EQ(font->fStatus, 1) << c.what;
    EXPECT_STREQ(font->GetStatusMessage(), c.message) << c.what;
  }
  auto missing = load("/nonexistent/font.pfa", false);
  EXPECT_STREQ(missing->GetStatusMessage(), "Unable to open file for reading.");
}

// The charstring is written byte by byte, so this test needs no assembler.
TEST(FontType1, CharstringNumbersAndDivision) {
  Font font;
  Type1FontParser parser(font, -1, -1);
  Font::Glyph glyph;
  Type1FontParser::CurveState state(glyph);
  // 139 | 247 0 | 251 0 | 255 0 0 1 128 | 10 3 div | 7 0 div
  const std::string bytes = {char(139), char(247), char(0),   char(251), char(0),   char(255),
                             char(0),   char(0),   char(1),   char(128), char(149), char(142),
                             char(12),  char(12),  char(146), char(139), char(12),  char(12)};
  parser.decode_charstring(bytes, 0, &state);
  ASSERT_EQ(state.params.count, 6);
  // One byte v means v - 139, so 139 is 0, 149 is 10 and 142 is 3. 247 0 is 108, 251 0 is -108,
  // and 255 leads a 32-bit value, here 1 * 256 + 128 = 384. 10 / 3 is cut to 3, and division by
  // zero gives the largest int.
  const int expected[] = {0, 108, -108, 384, 3, 2147483647};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(state.params[i], expected[i]) << i;
  EXPECT_EQ(font.fStatus, 0);
}

TEST(FontType1, PrinterFontResourcesInBinaryForm) {
  REQUIRE_T1ASM();
  const Type1TestFont f = squareFont();
  auto reference = load(f.write("t1printer"));
  const std::vector<uint8_t> pfb = readBytes(f.write("t1printer", true));
  // The segments of the .pfb become 'POST' resources of at most 2000
  // bytes, each led by its kind and a zero byte.
  std::vector<resourcetest::Res> posts;
  // A .pfb segment starts with a marker byte, its kind and a four-byte length. Kind 3 ends the
  // file and has no length, so it is tested before the header is read.
  for (size_t pos = 0; pos + 6 <= pfb.size() && pfb[pos + 1] != 3;) {
    const int kind = pfb[pos + 1];
    // The length is little-endian. The top byte is widened before its shift, since a value of 128
    // or more would run into the sign bit of an int.
    const size_t length = pfb[pos + 2] | (pfb[pos + 3] << 8) | (pfb[pos + 4] << 16) | (size_t(pfb[pos + 5]) << 24);
    pos += 6;
    // A segment of 4500 bytes gives resources of 2000, 2000 and 500.
    for (size_t k = 0; k < length; k += 2000) {
      std::string data(1, char(kind));
      data += '\0';
      data.append(reinterpret_cast<const char*>(pfb.data() + pos + k), std::min<size_t>(2000, length - k));
      // The ids run on from 501 across segments, in file order.
      posts.push_back({"POST", int16_t(501 + posts.size()), "", data});
    }
    pos += length;
  }
  ASSERT_GE(posts.size(), 2u);
  std::string error;
  auto file = platform::ResourceFork::fromBytes(resourcetest::makeResourceFile(posts), &error);
  ASSERT_TRUE(file) << error;
  const std::string program = halvoren::PrinterFontLookup::ConcatenatePOSTResources(*file);
  Font font;
  // This font was not made from a path, so its type is set by hand before parsing.
  font.fType = Font::kType1;
  {
    Type1FontParser parser(font, -1, -1);
    halvoren::FontStream stream(program);
    parser.parseProgram(stream, 2);
  }
  ASSERT_EQ(font.fStatus, 0) << font.GetStatusMessage();
  EXPECT_EQ(points(*font.GetCharacterGlyph('A')), points(*reference->GetCharacterGlyph('A')));
}
