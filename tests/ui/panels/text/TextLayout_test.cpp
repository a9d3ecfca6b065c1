// The layout of small blocks in the mono face: line records and character
// placements worked out by hand from the face's measured width and metrics.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TextLayoutTestSupport.h"
#include "platform/fonts/FontManager.h"
#include "scene/TextChar.h"
#include "scene/TorvaTextManager.h"
#include "ui/panels/text/TorvaTextEdit.h"

using namespace layouttest;

namespace {

// The face's numbers at size 20: w the advance of every character, and the
// line measures a character of it gives.
struct M {
  // descent includes the font's leading, so ascent + descent = height.
  int w, height, ascent, descent;
  static constexpr double kAuto = 24;  // 1.2 x 20
};

// What a case should give once w is known. The wrap width is here too, since most cases state it
// in multiples of w.
struct Expect {
  int maxWidth;
  std::vector<LineExp> lines;
  std::vector<CharExp> chars;
};

// expect is a function because the cases are listed when the tests are registered, before SetUp
// has measured the face.
struct Case {
  const char* name;
  std::string text;
  std::string runs;
  std::vector<AttrSpec> attrs;
  std::function<Expect(const M&)> expect;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name << " \"" << c.text << "\""; }

// A line of the face at size 20 with its own numbers filled in.
LineExp line(const M& m, int left, int width, int start, double maxLeading, bool paragraph) {
  // Only fits lines whose tallest character is of size 20, as height, ascent and descent are the
  // face's own.
  return LineExp{left, width, m.height, m.ascent, m.descent, start, maxLeading, paragraph};
}

// n characters of advance `step` from x0 on the baseline y of a line whose
// top (the previous baseline) is top.
void run(std::vector<CharExp>& out, int n, double x0, double step, double y, double top) {
  // The step serves as both distance and advance, so a character with a stretched or narrowed
  // advance is pushed by hand instead.
  for (int k = 0; k < n; ++k) out.push_back(CharExp{x0 + k * step, y, step, top, 0});
}

// A line end has no advance, and takes the baseline and top of the line it closes, not of the one
// it opens.
CharExp ret(double x, double y, double top) { return CharExp{x, y, 0, top, 0}; }

// In these cases the room for text is maxWidth - 5. A space at the end of a line keeps its place
// and advance but is left out of the line's width.
const std::vector<Case>& cases() {
  static const std::vector<Case> kCases = {
      {"WrapsAtTheMaximumWidthWithoutTheTrailingSpace",
       "ab cd ef",
       "",
       {{}},
       [](const M& m) {
         Expect e{5 + 5 * m.w, {line(m, 0, 5 * m.w, 0, 24, true), line(m, 0, 2 * m.w, 6, 24, false)}, {}};
         run(e.chars, 6, 0, m.w, 24, 0);
         run(e.chars, 2, 0, m.w, 48, 24);
         return e;
       }},
      {"AWordWiderThanTheWrapWidthOverflowsItsLine",
       "abcdefgh ij",
       "",
       {{}},
       [](const M& m) {
         Expect e{5 + 3 * m.w, {line(m, 0, 8 * m.w, 0, 24, true), line(m, 0, 2 * m.w, 9, 24, false)}, {}};
         run(e.chars, 9, 0, m.w, 24, 0);
         run(e.chars, 2, 0, m.w, 48, 24);
         return e;
       }},
      {"ALineTakesTheLeadingOfItsFirstWord",
       "ab|cd",
       "00011",
       {{}, {.leading = 40}},
       [](const M& m) {
         // The return belongs to the first record, so the 40 applies only from c on: the second
         // baseline is 24 + 40 = 64.
         Expect e{500, {line(m, 0, 2 * m.w, 0, 24, true), line(m, 0, 2 * m.w, 3, 40, true)}, {}};
         run(e.chars, 2, 0, m.w, 24, 0);
         e.chars.push_back(ret(2 * m.w, 24, 0));
         run(e.chars, 2, 0, m.w, 64, 24);
         return e;
       }},
      {"TrackingAndKerningWidenAdvancesButNotTheSpacesWidth",
       "ab c",
       "",
       {{.spacing = 100, .kerning = 50}},
       [](const M& m) {
         const int a = m.w + 3;  // 100 and 50 thousandths of an em of 20
         // The space counts as w in the width yet advances by w + 3, so the width is 4w + 9 while
         // the advances add up to 4w + 12.
         Expect e{500, {line(m, 0, 2 * a + m.w + a, 0, 24, true)}, {}};
         run(e.chars, 4, 0, a, 24, 0);
         return e;
       }},
      {"FractionalAdvancesAreTruncatedAsTheyAddUp",
       "abc",
       "",
       {{.spacing = 25}},
       [](const M& m) {
         // 25 thousandths of 20 are 0.5, dropped after each character. Kept until the end, two
         // halves would put c at 2w + 1 instead of 2w.
         Expect e{500, {line(m, 0, 3 * m.w, 0, 24, true)}, {}};
         for (int k = 0; k < 3; ++k) e.chars.push_back(CharExp{double(k * m.w), 24, m.w + 0.5, 0, 0});
         return e;
       }},
      {"TheWidthScaleWidensAndTheHeightScaleLeavesAlone",
       "ab",
       "",
       {{.widthScale = 150, .heightScale = 300}},
       [](const M& m) {
         // With w = 12 each advance is 18. Height and leading stay those of an unscaled face
         // despite the 300.
         const int a = int(1.5 * m.w);
         Expect e{500, {line(m, 0, 2 * a, 0, 24, true)}, {}};
         run(e.chars, 2, 0, a, 24, 0);
         return e;
       }},
      {"ABaselineShiftRaisesByItsShareOfTheLineHeight",
       "ab",
       "01",
       {{}, {.baseShift = 50}},
       [](const M& m) {
         Expect e{500, {line(m, 0, 2 * m.w, 0, 24, true)}, {}};
         run(e.chars, 2, 0, m.w, 24, 0);
         // The raised baseline is cut to a whole number: with a height of 23, 24 - 11.5 = 12.5
         // becomes 12, and the shift is the 12 it lost. The line's own measures do not change.
         e.chars[1].y = int(24 - 0.5 * m.height);
         e.chars[1].shift = 24 - e.chars[1].y;
         return e;
       }},
      {"CentredLinesStandInTheMiddle",
       "ab",
       "",
       {{.alignment = 1}},
       [](const M& m) {
         // 96 - 2w is halved: with w = 12 the line starts at 36 and b stands at 48.
         const int left = int((101 - 2 * m.w - 5) * 0.5);
         Expect e{101, {line(m, left, 2 * m.w, 0, 24, true)}, {}};
         e.chars.push_back(CharExp{double(left), 24, double(m.w), 0, 0});
         e.chars.push_back(CharExp{double(int((101 - 2 * m.w - 5) * 0.5 + m.w)), 24, double(m.w), 0, 0});
         return e;
       }},
      {"RightAlignedLinesIgnoreTheSpacesBeforeAReturn",
       "ab |",
       "",
       {{.alignment = 2}},
       [](const M& m) {
         // Only "ab" is set against the right edge at 95, so the space and the return run past it.
         // The empty line after the return starts at 4, the text's length, with its left at 95.
         const int left = 100 - 2 * m.w - 5;
         Expect e{100, {line(m, left, 2 * m.w, 0, 24, true), line(m, 95, 0, 4, 24, true)}, {}};
         run(e.chars, 3, left, m.w, 24, 0);
         e.chars.push_back(ret(left + 3 * m.w, 24, 0));
         return e;
       }},
      {"JustifiedLinesFillTheWidthExceptAParagraphsLast",
       "ab cd ef|gh",
       "",
       {{.alignment = 3}},
       [](const M& m) {
         // Room for 5w + 7, so "ab cd" leaves 7 over. "ef" ends its paragraph at the return and
         // "gh" ends the text, so both keep their plain advances.
         Expect e{
             12 + 5 * m.w,
             {line(m, 0, 5 * m.w, 0, 24, true), line(m, 0, 2 * m.w, 6, 24, false), line(m, 0, 2 * m.w, 9, 24, true)},
             {}};
         run(e.chars, 2, 0, m.w, 24, 0);
         e.chars.push_back(CharExp{2.0 * m.w, 24, m.w + 7.0, 0, 0});  // the one space takes all 7
         // Three characters: c, d and the space at the wrap, which gets no share of the 7.
         run(e.chars, 3, 3 * m.w + 7, m.w, 24, 0);
         run(e.chars, 2, 0, m.w, 48, 24);
         e.chars.push_back(ret(2 * m.w, 48, 24));
         run(e.chars, 2, 0, m.w, 72, 48);
         return e;
       }},
      {"FullJustificationSpreadsTheLettersOfTheLastLine",
       "ab cd ef",
       "",
       {{.alignment = 4}},
       [](const M& m) {
         Expect e{12 + 5 * m.w, {line(m, 0, 5 * m.w, 0, 24, true), line(m, 0, 2 * m.w, 6, 24, false)}, {}};
         run(e.chars, 2, 0, m.w, 24, 0);
         e.chars.push_back(CharExp{2.0 * m.w, 24, m.w + 7.0, 0, 0});
         run(e.chars, 3, 3 * m.w + 7, m.w, 24, 0);
         // 12 + 5w - 2w - 5 more: all on the first letter, never the last.
         e.chars.push_back(CharExp{0, 48, 4.0 * m.w + 7, 24, 0});
         e.chars.push_back(CharExp{4.0 * m.w + 7, 48, double(m.w), 24, 0});
         return e;
       }},
      {"SpreadLettersTakeTheRemaindersLater",
       "abc",
       "",
       {{.alignment = 4}},
       [](const M& m) {
         // The room is 3w + 5. With no space to widen, the letters take the extra, and the last
         // one keeps its plain advance so that the line ends at the edge.
         Expect e{3 * m.w + 10, {line(m, 0, 3 * m.w, 0, 24, true)}, {}};
         // 5 over two gaps: 2, then 3.
         e.chars = {CharExp{0, 24, m.w + 2.0, 0, 0}, CharExp{m.w + 2.0, 24, m.w + 3.0, 0, 0},
                    CharExp{2.0 * m.w + 5, 24, double(m.w), 0, 0}};
         return e;
       }},
      {"SpacesShareTheExtraWithRemaindersLater",
       "a b c",
       "",
       {{.alignment = 4}},
       [](const M& m) {
         // The room is 5w + 3, and the 3 over go to the two spaces as 1, then 2. The letters keep
         // w, since there are spaces to widen.
         Expect e{5 * m.w + 8, {line(m, 0, 5 * m.w, 0, 24, true)}, {}};
         e.chars = {CharExp{0, 24, double(m.w), 0, 0}, CharExp{double(m.w), 24, m.w + 1.0, 0, 0},
                    CharExp{2.0 * m.w + 1, 24, double(m.w), 0, 0}, CharExp{3.0 * m.w + 1, 24, m.w + 2.0, 0, 0},
                    CharExp{4.0 * m.w + 3, 24, double(m.w), 0, 0}};
         return e;
       }},
      {"AnOverfullJustifiedLineNarrowsItsSpaces",
       "ab cd",
       "",
       {{.alignment = 4, .spacing = 100}},
       [](const M& m) {
         // Advances w + 2, the space counted w in the width: 5w + 8 fits,
         // the advances add up to 5w + 10.
         const int a = m.w + 2;
         // The space gives up 2, the difference between 5w + 8 and 5w + 10, so the last letter
         // ends exactly at the edge: 5a - 2 = 5w + 8.
         Expect e{5 * m.w + 13, {line(m, 0, 5 * m.w + 8, 0, 24, true)}, {}};
         e.chars = {CharExp{0, 24, double(a), 0, 0}, CharExp{double(a), 24, double(a), 0, 0},
                    CharExp{2.0 * a, 24, a - 2.0, 0, 0}, CharExp{3.0 * a - 2, 24, double(a), 0, 0},
                    CharExp{4.0 * a - 2, 24, double(a), 0, 0}};
         return e;
       }},
      {"TextStartingWithAReturnKeepsItsLeadingOnLineZero",
       "|ab",
       "011",
       {{.leading = 50}, {}},
       [](const M& m) {
         Expect e{500, {line(m, 0, 0, 0, 50, true), line(m, 0, 2 * m.w, 1, 24, true)}, {}};
         e.chars.push_back(ret(0, 50, 0));
         run(e.chars, 2, 0, m.w, 74, 50);
         return e;
       }},
      {"TwoReturnsLeaveAnEmptyLineOfTheFirstReturnsFont",
       "ab||cd",
       "000111",
       {{.leading = 30}, {.leading = 40}},
       [](const M& m) {
         // The second return has the record with leading 40, yet the empty line it stands on takes
         // 30 from the return before it. The baselines are 30, 60 and 100.
         Expect e{
             500, {line(m, 0, 2 * m.w, 0, 30, true), line(m, 0, 0, 3, 30, true), line(m, 0, 2 * m.w, 4, 40, true)}, {}};
         run(e.chars, 2, 0, m.w, 30, 0);
         e.chars.push_back(ret(2 * m.w, 30, 0));
         e.chars.push_back(ret(0, 60, 30));
         run(e.chars, 2, 0, m.w, 100, 60);
         return e;
       }},
      {"AnEmptyLineNeverGivesBackTheSpacesOfTheLineBefore",
       "ab ||cd",
       "",
       {{}},
       [](const M& m) {
         Expect e{
             500, {line(m, 0, 2 * m.w, 0, 24, true), line(m, 0, 0, 4, 24, true), line(m, 0, 2 * m.w, 5, 24, true)}, {}};
         run(e.chars, 3, 0, m.w, 24, 0);
         e.chars.push_back(ret(3 * m.w, 24, 0));
         e.chars.push_back(ret(0, 48, 24));
         run(e.chars, 2, 0, m.w, 72, 48);
         return e;
       }},
      {"SpacesOverTheWidthBeforeAReturnStayOnTheirLine",
       "ab    |cd",
       "",
       {{}},
       [](const M& m) {
         Expect e{5 + 3 * m.w, {line(m, 0, 2 * m.w, 0, 24, true), line(m, 0, 2 * m.w, 7, 24, true)}, {}};
         run(e.chars, 6, 0, m.w, 24, 0);
         e.chars.push_back(ret(6 * m.w, 24, 0));
         run(e.chars, 2, 0, m.w, 48, 24);
         return e;
       }},
      {"ALineFeedEndsItsLineAsAReturnDoes",
       "ab/cd",
       "",
       {{.alignment = 3}},
       [](const M& m) {
         // Alignment 3 in a wide room shows that the line feed ends a paragraph: otherwise "ab"
         // would not be exempt from stretching as a last line.
         Expect e{500, {line(m, 0, 2 * m.w, 0, 24, true), line(m, 0, 2 * m.w, 3, 24, true)}, {}};
         run(e.chars, 2, 0, m.w, 24, 0);
         e.chars.push_back(ret(2 * m.w, 24, 0));
         run(e.chars, 2, 0, m.w, 48, 24);
         return e;
       }},
      {"ThePlaceholderStaysOnItsLineAndTakesNoRoom",
       "a_b",
       "",
       {{}},
       [](const M& m) {
         // The placeholder and b share the place w, since the placeholder's advance is 0 and the
         // line is only 2w wide.
         Expect e{500, {line(m, 0, 2 * m.w, 0, 24, true)}, {}};
         e.chars = {CharExp{0, 24, double(m.w), 0, 0}, CharExp{double(m.w), 24, 0, 0, 0},
                    CharExp{double(m.w), 24, double(m.w), 0, 0}};
         return e;
       }},
      {"LineFeedsAndPlaceholdersAloneAreAllPassed",
       "/_/",
       "",
       {{}},
       [](const M& m) {
         Expect e{500, {line(m, 0, 0, 0, 24, true), line(m, 0, 0, 1, 24, true), line(m, 0, 0, 3, 24, true)}, {}};
         e.chars = {ret(0, 24, 0), CharExp{0, 48, 0, 24, 0}, ret(0, 48, 24)};
         return e;
       }},
  };
  return kCases;
}

class TextLayout : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    TorvaTextManager::shared().LoadFontList(platform::FontManager::installed());
    const FontMetrics f = metricsOf(kMono, 20);
    ASSERT_TRUE(f.found) << kMono << " is not installed";
    // The expected places are sums of one width, so the space and a wide letter must advance like
    // the a that was measured.
    ASSERT_EQ(metricsOf(kMono, 20, ' ').width, f.width);
    ASSERT_EQ(metricsOf(kMono, 20, 'm').width, f.width);
    m = M{f.width, f.lineHeight(), f.ascent, f.lineDescent()};
  }
  M m{};
};

TEST_P(TextLayout, GivesTheLinesAndPlacesTheCharactersWorkedOut) {
  const Case& c = GetParam();
  // m is filled by SetUp, which runs before this body, so the expectations are worked out only
  // now.
  const Expect e = c.expect(m);
  SceneX scene;
  TextBlock* block = makeBlock(scene, c.text, c.runs, c.attrs);
  TextAttr defaultAttr;
  TorvaTextEdit::RecalcText(block, block->lineList(), e.maxWidth, defaultAttr, false, 0, 0, 0);

  std::vector<LineExp> lines;
  for (int k = 0; k < block->lineCount(); ++k) lines.push_back(lineOf(*block->getLine(k)));
  // Whole vectors are compared, so a missing or extra line fails too. Lines must match exactly,
  // characters within CharExp's tolerance, and the printed w lets a reader work the numbers back.
  EXPECT_EQ(lines, e.lines) << "width " << m.w;
  std::vector<CharExp> chars;
  for (int i = 0; i < block->charCount(); ++i) chars.push_back(charOf(*block, i, e.maxWidth));
  EXPECT_EQ(chars, e.chars) << "width " << m.w;
}

// The case's name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Blocks, TextLayout, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
