// The layout's edges: the empty text, fonts that are not installed, the
// centring on the wrap width, drawing, and the hook the object manager
// lays blocks out through.
#include <gtest/gtest.h>

#include "TextLayoutTestSupport.h"
#include "app/objects/TorvaTextLayout.h"
#include "platform/fonts/FontManager.h"
#include "platform/quickdraw/QuickDraw.h"
#include "scene/TextChar.h"
#include "scene/TorvaTextManager.h"
#include "ui/panels/PanelsStartUp.h"
#include "ui/panels/text/TorvaTextEdit.h"

using namespace layouttest;

namespace {

class TextLayoutEdges : public ::testing::Test {
 protected:
  // The measurements and lookups below go through the shared manager's font list, so it is filled
  // first. The fatal assertion keeps the test body from running when the mono face is missing.
  void SetUp() override {
    TorvaTextManager::shared().LoadFontList(platform::FontManager::installed());
    ASSERT_TRUE(metricsOf(kMono, 20).found) << kMono << " is not installed";
  }

  static void layOut(TextBlock* block, int maxWidth, TextAttr& defaultAttr) {
    TorvaTextEdit::RecalcText(block, block->lineList(), maxWidth, defaultAttr, false, 0, 0, 0);
  }
  SceneX scene;
};

TEST_F(TextLayoutEdges, AnEmptyTextHasOneLineOfASpaceInTheDefaultAttribute) {
  TextBlock* block = makeBlock(scene, "", "", {});
  TextAttr defaultAttr;
  apply(AttrSpec{.size = 30}, defaultAttr);
  // apply assigns the font's name and no index, so the index of the same face is looked up here.
  defaultAttr.fontIndex = TorvaTextManager::shared().GetIndexOfFontWithName(kMono);
  layOut(block, 525, defaultAttr);
  const FontMetrics f = metricsOf(kMono, 30, ' ');
  ASSERT_EQ(block->lineCount(), 1);
  // With no character to measure, the space gives height and ascent, the width stays 0 and the
  // leading is 1.2 x 30 = 36. The one line still opens a paragraph.
  EXPECT_EQ(lineOf(*block->getLine(0)), (LineExp{0, 0, f.lineHeight(), f.ascent, f.lineDescent(), 0, 1.2 * 30, true}));
}

TEST_F(TextLayoutEdges, AFontThatIsNotInstalledMeasuresInTheFirstListedFont) {
  TextBlock* block = makeBlock(scene, "Wa", "", {{.font = "No Such Font Anywhere"}});
  TextAttr defaultAttr;
  layOut(block, 525, defaultAttr);
  // List index 0 is the fallback. Size 20 comes from AttrSpec's default, as the record names only
  // a font.
  const FontMetrics first = metricsOfListIndex(0, 20, 'W');
  ASSERT_TRUE(first.found);
  EXPECT_EQ(block->getChar(0)->width, first.width);
  EXPECT_EQ(block->getChar(1)->x - block->getChar(0)->x, first.width);
  EXPECT_EQ(block->getLine(0)->measures[kLineHeight], first.lineHeight());
}

TEST_F(TextLayoutEdges, AProportionalFaceAdvancesByEachCharactersWidth) {
  TextBlock* block = makeBlock(scene, "Wil", "", {{.size = 33, .font = kSans}});
  TextAttr defaultAttr;
  layOut(block, 525, defaultAttr);
  const int w = metricsOf(kSans, 33, 'W').width, i = metricsOf(kSans, 33, 'i').width,
            l = metricsOf(kSans, 33, 'l').width;
  // Were these widths equal, sums of one width would pass as well and the test would show nothing.
  ASSERT_NE(w, i);
  EXPECT_EQ(charOf(*block, 1, 525).x, w);
  EXPECT_EQ(charOf(*block, 2, 525).x, w + i);
  EXPECT_EQ(block->getLine(0)->measures[kLineWidth], w + i + l);
}

TEST_F(TextLayoutEdges, TheTextIsCentredOnTheMiddleOfTheWrapWidth) {
  TextBlock* block = makeBlock(scene, "a", "", {{}});
  TextAttr defaultAttr;
  layOut(block, 525, defaultAttr);
  // The left edge 0 plus 2.5, less half the wrap width: 2.5 - 262.5 = -260.
  EXPECT_EQ(block->getChar(0)->x, -260);
}

TEST_F(TextLayoutEdges, TheStoredFontIndicesComeBack) {
  TextBlock* block = makeBlock(scene, "ab", "01", {{}, {.font = kSans}});
  // Arbitrary indices: the layout finds the fonts by name and must leave these as it found them.
  block->getAttr(0)->fontIndex = 7;
  block->getAttr(1)->fontIndex = -3;
  TextAttr defaultAttr;
  layOut(block, 525, defaultAttr);
  EXPECT_EQ(block->getAttr(0)->fontIndex, 7);
  EXPECT_EQ(block->getAttr(1)->fontIndex, -3);
  // Measured all the same, in the fonts the names give.
  EXPECT_EQ(block->getChar(0)->width, metricsOf(kMono, 20, 'a').width);
  EXPECT_EQ(block->getChar(1)->width, metricsOf(kSans, 20, 'b').width);
}

TEST_F(TextLayoutEdges, ACharacterWithoutItsAttributeIsLaidOutInTheDefault) {
  // The digit 9 points past the single record, so b falls to the default at size 40 while a keeps
  // its size 20. The taller b then sets the height of the line.
  TextBlock* block = makeBlock(scene, "ab", "09", {{}});
  TextAttr defaultAttr;
  apply(AttrSpec{.size = 40}, defaultAttr);
  defaultAttr.fontIndex = TorvaTextManager::shared().GetIndexOfFontWithName(kMono);
  layOut(block, 525, defaultAttr);
  EXPECT_EQ(block->getChar(1)->width, metricsOf(kMono, 40, 'b').width);
  EXPECT_EQ(block->getLine(0)->measures[kLineHeight], metricsOf(kMono, 40).lineHeight());
}

TEST_F(TextLayoutEdges, LayingOutTwiceGivesTheSame) {
  TextBlock* block = makeBlock(scene, "ab cd ef gh|ij", "", {{.alignment = 4}});
  TextAttr defaultAttr;
  // Room for 7w: "ab cd" takes 5w, so its space is stretched by 2w. A second pass that started
  // from stretched advances instead of measured ones would give other places.
  const int maxWidth = 5 + 7 * metricsOf(kMono, 20).width;
  layOut(block, maxWidth, defaultAttr);
  std::vector<CharExp> first;
  for (int i = 0; i < block->charCount(); ++i) first.push_back(charOf(*block, i, maxWidth));
  layOut(block, maxWidth, defaultAttr);
  for (int i = 0; i < block->charCount(); ++i) EXPECT_EQ(charOf(*block, i, maxWidth), first[i]) << i;
}

// Pixels a drawing inked inside and outside a column range of rows, and
// whether every inked one is grey (drawn in black).
struct InkCount {
  int inside = 0, outside = 0;
  bool grey = true;
};

// A pixel that is not pure white counts as ink, so the world must be painted white first. The
// range leaves out right and bottom, while grey is judged over the whole world, inside the range
// or not.
InkCount countInk(GWorldPtr world, int left, int right, int top, int bottom) {
  InkCount ink;
  for (int y = 0; y < world->height(); ++y)
    for (int x = 0; x < world->width(); ++x) {
      const uint32_t rgb = world->pixels.rgb(x, y);
      if (rgb == 0xFFFFFF) continue;
      const bool in = x >= left && x < right && y >= top && y < bottom;
      (in ? ink.inside : ink.outside) += 1;
      // Comparing red with blue is enough to tell black and its smoothed edges from the red set in
      // the port.
      ink.grey = ink.grey && (rgb >> 16) == (rgb & 0xFF);
    }
  return ink;
}

// Drawing puts each character at its place, moved by the text box's margin
// of 5 and its scrolling, stretched by its width scale, in black, and
// leaves the port's font and colour as they were.
TEST_F(TextLayoutEdges, DrawingPutsTheCharactersAtTheirPlaces) {
  GWorldPtr world = nullptr;
  const Rect bounds{0, 0, 120, 300};
  ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
  {
    // This scope closes before the world is disposed of, so the saver is done with it by then.
    GWorldSaver saver(world);
    RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    RGBForeColor(&white);
    PaintRect(&bounds);
    // Red, font 3 and size 9 are marks: drawing must neither use them nor leave them changed.
    RGBColor red{0xFFFF, 0, 0};
    RGBForeColor(&red);
    TextFont(3);
    TextSize(9);
    TextBlock* block = makeBlock(scene, "Ha", "01", {{.size = 40}, {.size = 40, .widthScale = 200}});
    // Drawing takes the font from the stored index, as the text box keeps it.
    for (int k = 0; k < 2; ++k) block->getAttr(k)->fontIndex = TorvaTextManager::shared().GetIndexOfFontWithName(kMono);
    TextAttr defaultAttr;
    TorvaTextEdit::RecalcText(block, block->lineList(), 300, defaultAttr, true, 20, -10, 30);
    const FontMetrics f = metricsOf(kMono, 40, 'H');
    // The -10 is subtracted, so x gains 10 and the margin of 5, giving 15. y gains 5 and 20 and
    // loses 30: the first baseline, 1.2 x 40 = 48, lands on row 43.
    const int penX = 0 + 10 + 5, baseline = int(block->getChar(0)->y) + 5 + 20 - 30;
    const int second = penX + int(charOf(*block, 1, 300).x);
    ASSERT_EQ(second, penX + f.width);
    // The H within its advance, the a stretched over two.
    const InkCount h = countInk(world, penX, second, baseline - f.ascent, baseline + 1);
    const InkCount a = countInk(world, second, second + 2 * f.width, baseline - f.ascent, baseline + 1);
    EXPECT_GT(h.inside, 40);
    EXPECT_GT(a.inside, 40);
    // Unstretched, the a would end within one advance of its start, so ink in the right half of
    // its box shows the scale of 200 at work.
    EXPECT_GT(countInk(world, second + f.width + 2, second + 2 * f.width, 0, 120).inside, 20) << "a not stretched";
    EXPECT_EQ(h.inside + a.inside, countInk(world, 0, 300, 0, 120).inside) << "ink outside the characters' boxes";
    EXPECT_TRUE(h.grey);
    EXPECT_EQ(GetPortTextFont(world), 3);
    EXPECT_EQ(GetPortTextSize(world), 9);
    RGBColor fore;
    GetForeColor(&fore);
    EXPECT_EQ(fore.red, 0xFFFF);
  }
  DisposeGWorld(world);
}

TEST(PanelsStartUp, InstallsTheLayoutTheObjectManagerReaches) {
  TorvaTextManager::shared().LoadFontList(platform::FontManager::installed());
  PanelsStartUp();
  ASSERT_TRUE(TorvaTextLayout::IsInstalled());
  SceneX scene;
  TextBlock* block = makeBlock(scene, "ab cd", "", {{}});
  const int w = metricsOf(kMono, 20).width;
  block->SetMaxWidth(5 + 2 * w);
  ASSERT_TRUE(TorvaTextLayout::RecalcBlock(block));
  ASSERT_EQ(block->lineCount(), 2);
  EXPECT_EQ(block->getLine(1)->firstChar, 3);
  // This comes to -w, the left edge of a room 2w wide with its middle at 0.
  EXPECT_EQ(block->getChar(3)->x, 2.5 - (5 + 2 * w) * 0.5);
}

}  // namespace
