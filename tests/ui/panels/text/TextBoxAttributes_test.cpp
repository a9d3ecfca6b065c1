// The text box's attributes over a selection and at the caret, its two
// clipboards, and texts it did not make (line feeds, the placeholder 1).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "tests/ui/panels/text/TextBoxHarness.h"

using namespace textboxtest;
using layouttest::AttrSpec;

namespace {

const TextAttr& attrAt(TorvaTextEdit& box, int i) { return *box.GetTextBlock()->GetGenuineAttrOf(i); }

// Option-arrows: kerning of the character before the caret without a
// selection, spacing of the selected characters with one; Command makes
// the step 100.
TEST(TextBoxAttributes, OptionArrowsStepKerningAndSpacing) {
  struct Case {
    int caret, selSize;
    std::string script;
    std::vector<double> kerning, spacing;  // per character
  };
  const Case cases[] = {
      {2, 0, "<~R>", {0, 20, 0}, {0, 0, 0}},       {2, 0, "<^~R>", {0, 100, 0}, {0, 0, 0}},
      {2, 0, "<~L><~L>", {0, -40, 0}, {0, 0, 0}},  {0, 2, "<~R>", {0, 0, 0}, {20, 20, 0}},
      {1, 2, "<^~L>", {0, 0, 0}, {0, -100, -100}},
  };
  for (const Case& c : cases) {
    BoxPanel panel("abc", 400);
    panel.box->SetSelection(c.caret, c.selSize, true);
    panel.play(c.script);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(attrAt(*panel.box, i).kerning, c.kerning[i]) << c.script << " character " << i;
      EXPECT_EQ(attrAt(*panel.box, i).spacing, c.spacing[i]) << c.script << " character " << i;
    }
  }
}

// Option-Up on 72-point automatic leading: abs(trunc(-86.4)) - 2 = 84; Down
// adds 2, with Command 10.
TEST(TextBoxAttributes, OptionUpAndDownStepTheLeading) {
  struct Case {
    std::string script;
    double leading;
  };
  const Case cases[] = {{"<~U>", 84}, {"<~D>", 88}, {"<^~D>", 96}, {"<~U><~U>", 82}};
  for (const Case& c : cases) {
    BoxPanel panel("ab", 400, {{.size = 72}});
    panel.box->SetSelection(2, 0, true);
    panel.play(c.script);
    EXPECT_EQ(attrAt(*panel.box, 1).leading, c.leading) << c.script;
    EXPECT_EQ(attrAt(*panel.box, 0).leading, TextAttr::kAutoLeading) << c.script;
    EXPECT_EQ(panel.box->GetTypingAttr().leading, c.leading) << c.script;
  }
}

TEST(TextBoxAttributes, LeadingZeroIsAutomatic) {
  BoxPanel panel("ab", 400, {{.size = 40, .leading = 50}});
  panel.box->SetSelection(0, 2, true);
  panel.box->SetLeading(0);
  EXPECT_EQ(attrAt(*panel.box, 0).leading, TextAttr::kAutoLeading);
  EXPECT_EQ(attrAt(*panel.box, 1).leading, TextAttr::kAutoLeading);
  EXPECT_EQ(panel.box->GetTypingAttr().leading, TextAttr::kAutoLeading);
  bool uniform = false;
  EXPECT_EQ(panel.box->GetLeading(&uniform), -48);  // automatic shows negative
  EXPECT_TRUE(uniform);
}

// Getters read the selection: the last character's value, uniform only
// when every character agrees.
TEST(TextBoxAttributes, GettersReadTheSelection) {
  BoxPanel panel("abc", 400, {{.size = 20}, {.size = 30}}, "001");
  struct Case {
    int caret, selSize;
    double size;
    bool uniform;
  };
  const Case cases[] = {{0, 2, 20, true}, {1, 2, 30, false}, {3, 0, 30, true}};
  for (const Case& c : cases) {
    panel.box->SetSelection(c.caret, c.selSize, true);
    bool uniform = !c.uniform;
    EXPECT_EQ(panel.box->GetSize(&uniform), c.size) << c.caret;
    EXPECT_EQ(uniform, c.uniform) << c.caret;
  }
}

// Alignment goes to whole paragraphs: the caret's through the one holding
// the selection's end.
TEST(TextBoxAttributes, AlignmentAppliesToWholeParagraphs) {
  struct Case {
    int caret, selSize;
    std::vector<int> alignment;  // per character of "ab|cd|ef"
  };
  const Case cases[] = {
      {4, 0, {0, 0, 0, 2, 2, 2, 0, 0}},
      {1, 3, {2, 2, 2, 2, 2, 2, 0, 0}},
      {7, 0, {0, 0, 0, 0, 0, 0, 2, 2}},
  };
  for (const Case& c : cases) {
    BoxPanel panel("ab|cd|ef", 400);
    panel.box->SetSelection(c.caret, c.selSize, true);
    panel.box->SetAlignment(2);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(attrAt(*panel.box, i).alignment, c.alignment[i]) << c.caret << " " << i;
    EXPECT_EQ(panel.box->GetTypingAttr().alignment, 2);
  }
}

// Every setter is one undo step.
TEST(TextBoxAttributes, SettersAreUndone) {
  BoxPanel panel("ab", 400);
  panel.box->SetSelection(0, 2, true);
  panel.box->SetSize(40);
  EXPECT_EQ(attrAt(*panel.box, 0).size, 40);
  panel.play("<^Z>");
  EXPECT_EQ(attrAt(*panel.box, 0).size, 20);
  panel.play("<^Y>");
  EXPECT_EQ(attrAt(*panel.box, 1).size, 40);
}

TEST(TextBoxClipboard, PlatformTextPastesWithReturnsOnly) {
  struct Case {
    std::string clipboard;
    BoxState expected;
  };
  const Case cases[] = {
      {"x\r\ny", {"ax|yb", 4, 0}},
      {"x\ny", {"ax|yb", 4, 0}},
      {"", {"ab", 1, 0}},
  };
  for (const Case& c : cases) {
    BoxPanel panel("ab", 400);
    panel.box->SetSelection(1, 0, true);
    panel.s.screen.setClipboard(c.clipboard);
    panel.play("<^V>");
    EXPECT_EQ(panel.state(), c.expected) << c.clipboard;
  }
}

// A copy inside the box fills both clipboards; a paste takes the private
// one, attributes and all, while it holds characters.
TEST(TextBoxClipboard, PrivateClipboardWinsAndKeepsAttributes) {
  BoxPanel panel("abc", 400, {{.size = 20}, {.size = 40}}, "010");
  panel.box->SetSelection(0, 2, true);
  panel.play("<^C>");
  EXPECT_EQ(panel.s.screen.clipboard(), "ab");
  panel.s.screen.setClipboard("zz");
  panel.box->SetSelection(3, 0, true);
  panel.play("<^V>");
  EXPECT_EQ(panel.state(), (BoxState{"abcab", 5, 0}));
  EXPECT_EQ(attrAt(*panel.box, 3).size, 20);
  EXPECT_EQ(attrAt(*panel.box, 4).size, 40);
  // Pasted characters are new: their origins say so.
  EXPECT_LT(panel.box->GetTextBlock()->getChar(4)->origIndex, -1);
}

TEST(TextBoxClipboard, CutRemovesAndIsUndone) {
  BoxPanel panel("abcd", 400);
  panel.box->SetSelection(1, 2, true);
  panel.play("<^X>");
  EXPECT_EQ(panel.state(), (BoxState{"ad", 1, 0}));
  EXPECT_EQ(panel.s.screen.clipboard(), "bc");
  panel.play("<^Z>");
  EXPECT_EQ(panel.state(), (BoxState{"abcd", 1, 2}));
  // Copy with nothing selected leaves both clipboards empty: the platform
  // text pastes again.
  panel.box->SetSelection(0, 0, true);
  panel.play("<^C>");
  panel.s.screen.setClipboard("q");
  panel.play("<^V>");
  EXPECT_EQ(panel.state(), (BoxState{"qabcd", 1, 0}));
}

// Typed characters carry an origin that marks them new: -100 - k from the
// neighbour k, or the neighbour's own mark when it is new already.
TEST(TextBoxEditing, TypedCharactersCarryOrigins) {
  BoxPanel panel("abc", 400);
  TextBlock* text = panel.box->GetTextBlock();
  for (int i = 0; i < 3; ++i) text->getChar(i)->origIndex = i;
  panel.box->SetSelection(2, 0, true);
  panel.play("xy");
  EXPECT_EQ(text->getChar(2)->origIndex, -101);
  EXPECT_EQ(text->getChar(3)->origIndex, -101);
  EXPECT_EQ(text->getChar(4)->origIndex, 2);
}

// Texts the box never makes: a line feed ends its line like a return, and
// the placeholder 1 stands like a space; keys, clicks and paints go past
// both.
TEST(TextBoxEditing, LineFeedsAndPlaceholdersInTheText) {
  struct Case {
    std::string text;
    std::string script;
    BoxState expected;
    int lines;
  };
  const Case cases[] = {
      {"ab/cd", "<D>", {"ab/cd", 4, 0}, 2}, {"ab/cd", "<E><BS>", {"a/cd", 1, 0}, 2},
      {"a_b", "<R><BS>", {"ab", 1, 0}, 1},  {"a_b", "<PU>x", {"xa_b", 1, 0}, 1},
      {"//", "<U><U>z", {"z//", 1, 0}, 3},
  };
  for (const Case& c : cases) {
    BoxPanel panel(c.text, 400);
    panel.box->SetSelection(1, 0, true);
    panel.box->Relayout();
    panel.play(c.script);
    EXPECT_EQ(panel.state(), c.expected) << c.text << " " << c.script;
    EXPECT_EQ(panel.box->GetLines().count, c.lines) << c.text;
    for (int y = 0; y < 100; y += 7) panel.box->MousePosToCaretPos(300, y, true);
  }
}

}  // namespace
