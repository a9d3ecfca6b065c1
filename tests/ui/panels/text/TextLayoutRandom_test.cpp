// Random blocks of letters, spaces, returns, line feeds and placeholders,
// with ordinary and absurd attributes: the layout always ends, its lines
// start in order, every line end opens a paragraph and every wrapped line
// begins with a letter.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "TextLayoutTestSupport.h"
#include "platform/fonts/FontManager.h"
#include "scene/TextChar.h"
#include "scene/TorvaTextManager.h"
#include "ui/panels/text/TorvaTextEdit.h"

using namespace layouttest;

namespace {

AttrSpec randomAttr(std::mt19937& rng) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double odd[] = {0, -40, 1e12, nan, 3.5};
  // One draw in six gives a value from odd in place of the usual one, so zero, negative, huge and
  // not-a-number values mix with ordinary ones in the same record.
  auto pick = [&](double usual) { return rng() % 6 == 0 ? odd[rng() % 5] : usual; };
  AttrSpec a;
  a.size = pick(8 + rng() % 60);
  a.alignment = int(rng() % 6);
  a.leading = rng() % 2 ? TextAttr::kAutoLeading : pick(double(rng() % 80));
  // The cast comes before the subtraction because the draw is unsigned: 10 - 50 would wrap round
  // to a huge number instead of giving -40.
  a.spacing = pick(double(int(rng() % 200) - 50));
  a.kerning = pick(double(int(rng() % 100) - 50));
  a.widthScale = pick(50 + rng() % 150);
  a.baseShift = pick(double(int(rng() % 100) - 50));
  a.emWidth = int(rng() % 80);
  a.font = rng() % 4 == 0 ? "No Such Font" : kMono;
  return a;
}

TEST(TextLayoutRandom, EveryBlockIsPassedWholeIntoLinesInOrder) {
  TorvaTextManager::shared().LoadFontList(platform::FontManager::installed());
  // The seed is fixed and the draws use plain remainders, so a failing round comes back on the
  // next run.
  std::mt19937 rng(20261215);
  // Repeating a character makes it likelier: 3 of the 11 are spaces and 2 are returns.
  const char alphabet[] = "abcW   ||/_";
  for (int round = 0; round < 300; ++round) {
    const int n = int(rng() % 24), attrs = 1 + int(rng() % 3);
    std::string text, runs;
    for (int i = 0; i < n; ++i) {
      text += alphabet[rng() % (sizeof alphabet - 1)];
      runs += char('0' + rng() % (attrs + 1));  // now and then an attribute that is not there
    }
    std::vector<AttrSpec> specs;
    for (int k = 0; k < attrs; ++k) specs.push_back(randomAttr(rng));
    // Subtracting even 1 from the smallest int overflows, so this width tries the layout's
    // arithmetic at its limit.
    const int maxWidth = rng() % 8 == 0 ? std::numeric_limits<int>::min() : int(rng() % 400);
    SceneX scene;
    TextBlock* block = makeBlock(scene, text, runs, specs);
    TextAttr defaultAttr;
    TorvaTextEdit::RecalcText(block, block->lineList(), maxWidth, defaultAttr, false, 0, 0, 0);

    SCOPED_TRACE("text \"" + text + "\" runs \"" + runs + "\" width " + std::to_string(maxWidth));
    ASSERT_GE(block->lineCount(), 1);
    EXPECT_EQ(block->getLine(0)->firstChar, 0);
    for (int k = 1; k < block->lineCount(); ++k) {
      const LineInfo& line = *block->getLine(k);
      // Starts must strictly grow, which also keeps firstChar - 1 below at 0 or more. A start
      // equal to n is allowed: a text ending in a return has an empty last line after its last
      // character.
      ASSERT_GT(line.firstChar, block->getLine(k - 1)->firstChar);
      ASSERT_LE(line.firstChar, n);
      const unsigned short before = block->getChar(line.firstChar - 1)->code;
      const bool afterLineEnd = before == 13 || before == 10;
      EXPECT_EQ(line.flag != 0, afterLineEnd) << "line " << k;
      if (!afterLineEnd) {
        EXPECT_FALSE(block->getChar(line.firstChar)->IsWhitespace()) << "line " << k;
      }
    }
    int lineEnds = 0;
    for (int i = 0; i < n; ++i) lineEnds += text[i] == '|' || text[i] == '/';
    int paragraphs = 0;
    for (int k = 0; k < block->lineCount(); ++k) paragraphs += block->getLine(k)->flag != 0;
    // The first line opens a paragraph with no line end before it: "a|b" has one line end and two
    // paragraphs, and so has "a|".
    EXPECT_EQ(paragraphs, lineEnds + 1);
  }
}

}  // namespace
