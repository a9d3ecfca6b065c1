// The 3D-text dialog as the object manager runs it: the font helpers on text
// blocks, the modal run on a working copy, and the OK step that writes the
// edited text back as one undo step.
#include "app/objects/TorvaTextDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Diagnostics.h"
#include "scene/fonts/Font.h"
#include "tests/app/TextObjectTestSupport.h"

using namespace texttest;

namespace {

class TextDialogTest : public TextObjectTest {
 protected:
  // A block of the scene with one record per name (sizes 10, 20, ...), the
  // letters in `runs` order: character i uses record runs[i] - '0'.
  TextBlock* block(const std::vector<const char*>& fonts, const char* letters, const char* runs) {
    auto* b = new TextBlock(&scene, "T1");
    for (size_t k = 0; k < fonts.size(); ++k) {
      TextAttr* a = b->AddAttr();
      a->setFontName(fonts[k]);
      a->size = 10.0 * double(k + 1);
    }
    for (int i = 0; letters[i]; ++i) {
      TextChar* c = b->AddChar();
      c->code = static_cast<unsigned char>(letters[i]);
      c->attrIndex = runs[i] - '0';
    }
    return b;
  }
  static std::vector<int> fontIndices(const TextBlock& b) {
    std::vector<int> out;
    for (int k = 0; k < b.attrCount(); ++k) out.push_back(b.getAttr(k)->fontIndex);
    return out;
  }
};

TEST_F(TextDialogTest, AttributesTakeTheIndexOfTheirInstalledFontAndZeroWhenMissing) {
  TextBlock* b = block({"DejaVu Serif", "Nowhere", "DejaVu Sans"}, "abc", "012");
  TorvaTextDialog::SetTextAttrFontIndices(b);
  EXPECT_EQ(fontIndices(*b), (std::vector<int>{1, 0, 0}));
}

TEST_F(TextDialogTest, PreparingLoadsEachFontOnceWithOnlyTheCodesItsRecordsUse) {
  // Two records of one font (the second starting a later run) and one of
  // another; the second font is not the first installed.
  TextBlock* b = block({"DejaVu Serif", "DejaVu Sans", "DejaVu Serif"}, "zaby", "0012");
  b->AddFont();  // an old loaded font goes
  TorvaTextDialog::SetTextAttrFontIndices(b);
  TorvaTextDialog::PrepareTextBlockForTorva(b);
  ASSERT_EQ(b->fontCount(), 2);
  EXPECT_STREQ(b->getFont(0)->fFontName, "DejaVu Serif");
  EXPECT_STREQ(b->getFont(1)->fFontName, "DejaVu Sans");
  EXPECT_EQ(fontIndices(*b), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(b->getFont(0)->fStatus, 0) << b->getFont(0)->GetStatusMessage();
  // The codes of records 0 and 2, sorted, and "M" for the em width.
  std::string codes;
  for (int i = 0; i < b->getFont(0)->fChars.count; ++i) codes += char(b->getFont(0)->fChars.data[i]);
  EXPECT_EQ(codes, "Mayz");
  EXPECT_GT(b->getFont(0)->GetWidth('z'), 0);
  EXPECT_GT(b->getFont(1)->GetWidth('b'), 0);
  // Every character reaches a loaded font.
  for (int i = 0; i < b->charCount(); ++i) EXPECT_NE(b->fontOfChar(i), nullptr) << i;
}

TEST_F(TextDialogTest, AType1FontIsLoadedFromItsFile) {
  TextBlock* b = block({"Nimbus Sans"}, "ab", "00");
  TorvaTextDialog::SetTextAttrFontIndices(b);
  if (b->getAttr(0)->fontIndex != 2) GTEST_SKIP() << "Nimbus Sans (Type 1) is not installed";
  TorvaTextDialog::PrepareTextBlockForTorva(b);
  ASSERT_EQ(b->fontCount(), 1);
  EXPECT_EQ(b->getFont(0)->fType, halvoren::Font::kType1);
  EXPECT_EQ(b->getFont(0)->fStatus, 0) << b->getFont(0)->GetStatusMessage();
  EXPECT_GT(b->getFont(0)->GetWidth('b'), 0);
}

struct MissingCase {
  std::vector<const char*> fonts;
  const char* message;  // the alert's text, "" for none
};

TEST_F(TextDialogTest, MissingFontsAreCountedOnceListedUpToThreeAndReplacedWhenAsked) {
  const MissingCase cases[] = {
      {{"DejaVu Sans"}, ""},
      {{"Gone", "DejaVu Sans", "Gone"},
       "Unable to find 1 font. A substitute will be used.\rMissing fonts:\r  - Gone\r"},
      {{"A", "B", "C"}, "Unable to find 3 fonts. A substitute will be used.\rMissing fonts:\r  - A\r  - B\r  - C\r"},
      {{"A", "B", "C", "D", "E"},
       "Unable to find 5 fonts. A substitute will be used.\rMissing fonts:\r  - A\r  - B\r  - C\r    ..."},
  };
  app.SetQuiet(true);  // the alert goes to the diagnostics
  for (const MissingCase& c : cases) {
    auto* b = new TextBlock(&scene, "T");
    for (const char* name : c.fonts) b->AddAttr()->setFontName(name);
    {
      DiagnosticsCapture capture;
      EXPECT_TRUE(TorvaTextDialog::CheckForMissingFonts(b, nullptr, true, false));
      const std::string said = capture.messages().empty() ? "" : capture.messages().back();
      EXPECT_EQ(said, c.message);
      EXPECT_STREQ(b->getAttr(0)->fontName, c.fonts[0]) << "no replacement asked";
    }
    DiagnosticsCapture silent;
    EXPECT_TRUE(TorvaTextDialog::CheckForMissingFonts(b, nullptr, false, true));
    EXPECT_TRUE(silent.messages().empty());
    for (int k = 0; k < b->attrCount(); ++k) {
      const bool installed = std::string(c.fonts[k]) == "DejaVu Sans";
      EXPECT_STREQ(b->getAttr(k)->fontName, "DejaVu Sans") << "the first installed font stands in";
      EXPECT_EQ(b->getAttr(k)->fontIndex, 0) << installed;
    }
    scene.deleteMember(b);
  }
}

TEST_F(TextDialogTest, OpeningOnLoadedFontsThatAreNotInstalledNamesThem) {
  app.SetQuiet(true);
  TextBlock* b = block({"DejaVu Sans"}, "a", "0");
  std::snprintf(b->AddFont()->fFontName, 256, "Old Face");
  std::snprintf(b->AddFont()->fFontName, 256, "DejaVu Sans");
  std::snprintf(b->AddFont()->fFontName, 256, "Other Face");
  DiagnosticsCapture capture;
  TorvaTextDialog dialog(10, 50, 600, 300, "3D Text", b, "DejaVu Sans");
  ASSERT_EQ(capture.messages().size(), 1u);
  EXPECT_EQ(capture.messages()[0],
            "This text uses fonts that are not available on this computer. If you edit the text the default font "
            "will be used.\r\rMissing fonts: Old Face, Other Face");
}

TEST_F(TextDialogTest, TheDefaultAttributeIsTheLastCharactersOrSeventyTwoInTheFontGiven) {
  TextBlock* empty = new TextBlock(&scene, "E");
  TorvaTextDialog first(0, 0, 600, 300, "3D Text", empty, "DejaVu Serif");
  EXPECT_STREQ(first.GetDefaultAttr()->fontName, "DejaVu Serif");
  EXPECT_EQ(first.GetDefaultAttr()->fontIndex, 1);
  EXPECT_EQ(first.GetDefaultAttr()->size, 72);
  EXPECT_EQ(first.GetDefaultAttr()->alignment, 1);
  TorvaTextDialog blank(0, 0, 600, 300, "3D Text", empty, " Menu Title");
  EXPECT_STREQ(blank.GetDefaultAttr()->fontName, TextAttr().fontName);

  TextBlock* b = block({"DejaVu Sans", "Gone"}, "ab", "01");
  TorvaTextDialog dialog(0, 0, 600, 300, "3D Text", b, "DejaVu Serif");
  EXPECT_STREQ(dialog.GetDefaultAttr()->fontName, "Gone");
  EXPECT_EQ(dialog.GetDefaultAttr()->size, 20);
  // After the missing font was replaced in the working text the default
  // attribute follows it; the scene's block is untouched.
  EXPECT_TRUE(dialog.CheckForMissingFonts());
  dialog.SetupAgain();
  EXPECT_STREQ(dialog.GetDefaultAttr()->fontName, "DejaVu Sans");
  EXPECT_STREQ(b->getAttr(1)->fontName, "Gone");
  EXPECT_FALSE(dialog.CheckForMissingFonts()) << "nothing is left to replace";
}

TEST_F(TextDialogTest, CancelOrNoQueuedRunOrQuietUseLeavesTheBlockAsItWas) {
  TextBlock* b = block({"DejaVu Sans"}, "ab", "00");
  TorvaTextDialog dialog(0, 0, 600, 300, "3D Text", b, nullptr);
  EXPECT_FALSE(dialog.DoModal()) << "nothing queued";
  int runs = 0;
  TorvaTextDialog::QueueRun([&](TorvaTextDialog& d) {
    ++runs;
    type(*d.GetWorkingText(), "x", 0, sans());
    return false;
  });
  EXPECT_FALSE(dialog.DoModal());
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(dialog.WasOK());
  EXPECT_EQ(text(*b), "ab");
  EXPECT_EQ(undoState(), "u0 r0");

  app.SetQuiet(true);
  TorvaTextDialog::QueueRun([&](TorvaTextDialog&) { return ++runs > 0; });
  EXPECT_FALSE(dialog.DoModal());
  EXPECT_EQ(runs, 1) << "quiet use shows nothing";
}

TEST_F(TextDialogTest, OkWritesTheWorkingTextWithItsLayoutAndFontsAsOneUndoStep) {
  auto* b = new TextBlock(&scene, "TextBlock");
  TorvaTextDialog dialog(0, 0, 600, 300, "3D Text", b, "DejaVu Sans");
  dialog.centre = true;
  dialog.createWhiteSpaces = false;
  TorvaTextDialog::QueueRun([](TorvaTextDialog& d) {
    type(*d.GetWorkingText(), "hi", 0, *d.GetDefaultAttr());
    d.GetWorkingText()->SetMaxWidth(300);
    return true;
  });
  ASSERT_TRUE(dialog.DoModal());
  EXPECT_TRUE(dialog.WasOK());
  ASSERT_EQ(dialog.GetTextBlock(), b);
  EXPECT_EQ(text(*b), "hi");
  EXPECT_EQ(b->GetMaxWidth(), 300);
  EXPECT_TRUE(b->centerTextBlock);
  // Laid out by the layout, its font loaded into the block.
  EXPECT_EQ(b->getChar(1)->x, kCell);
  EXPECT_EQ(b->lineCount(), 1);
  ASSERT_EQ(b->fontCount(), 1);
  EXPECT_STREQ(b->fontOfChar(0)->fFontName, "DejaVu Sans");
  EXPECT_EQ(undoState(), "u1 r0");

  // Undone: the block is as it was before OK (empty, so it goes, with the
  // objects and the track OK made); redone: all of it is back.
  EXPECT_EQ(VeskUndo(&scene), kVeskUndoText);
  EXPECT_EQ(scene.textBlock("TextBlock"), nullptr);
  EXPECT_EQ(objectNames(scene), "");
  EXPECT_EQ(scene.animTrackCount(), 0);
  EXPECT_EQ(VeskRedo(&scene), kVeskUndoText);
  auto* redone = dynamic_cast<TextBlock*>(scene.textBlock("TextBlock"));
  ASSERT_NE(redone, nullptr);
  EXPECT_EQ(text(*redone), "hi");
  EXPECT_TRUE(redone->centerTextBlock);
  EXPECT_EQ(objectNames(scene), "TextBlock h TextBlock i");
  EXPECT_EQ(scene.animTrackCount(), 1);
}

}  // namespace
