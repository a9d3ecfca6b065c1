/*
 * Checks how text is broken into lines and how a text box is painted. The first test compares
 * wrapText with expected lines, and the second draws with TETextBox on a coloured canvas and
 * examines it pixel by pixel.
 */
#include "ToolboxSupport.h"

#include "QuickDrawCanvas.h"

namespace {

using Lines = std::vector<std::string>;

}  // namespace

TEST(ToolboxTextBox, WrapsAtWordsAndReturns) {
  QuickDrawCanvas canvas(10, 10);
  TextSize(12);
  // Widths are measured, not written as numbers, so the cases sit exactly on the wrapping limit:
  // two words and a space fit, and one pixel less breaks them.
  const int space = TextWidth(" ", 0, 1);
  const int word = TextWidth("word", 0, 4);
  struct Case {
    const char* text;
    int width;
    Lines lines;
  } cases[] = {
      {"word word", word * 2 + space, {"word word"}},
      {"word word", word * 2 + space - 1, {"word", "word"}},
      {"word   word", word + space, {"word", "word"}},
      {"one\rtwo\r\nthree", 1000, {"one", "two", "three"}},
      {"a\r\rb", 1000, {"a", "", "b"}},
      {"", 1000, {""}},
      {"wordword", word, {"word", "word"}},
      {"ww", 0, {"w", "w"}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::wrapText(c.text, c.width), c.lines) << c.text << " / " << c.width;
}

TEST(ToolboxTextBox, ErasesItsBoxAndDrawsOnlyInside) {
  QuickDrawCanvas canvas(120, 60);
  canvas.clear(0x00FF00);
  TextSize(12);
  const Rect box = MakeRect(10, 10, 70, 40);
  const char text[] = "Centred text that wraps and runs past the bottom of the box";
  TETextBox(text, int32_t(sizeof text - 1), &box, teCenter);
  int inked = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x) {
      const bool inside = x >= 10 && x < 70 && y >= 10 && y < 40;
      const uint32_t c = canvas.rgb(x, y);
      if (!inside) {
        ASSERT_EQ(c, 0x00FF00u) << x << "," << y;
      }
      inked += inside && c != 0xFFFFFF;
    }
  EXPECT_GT(inked, 50);
  // Centred: the first line's ink is as far from the left edge as from
  // the right, within a pixel or so.
  FontInfo fi;
  GetFontInfo(&fi);
  // Both start just outside the box on the far side, so the first inked pixel sets them both.
  int first = 70, last = 9;
  for (int y = 10; y < 10 + fi.ascent + fi.descent; ++y)
    for (int x = 10; x < 70; ++x)
      if (canvas.rgb(x, y) != 0xFFFFFF) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  // The box covers columns 10 to 69. Ink from 15 to 64 would leave 5 on both sides, a difference
  // of 0.
  EXPECT_LE(std::abs((first - 10) - (69 - last)), 2);
}
