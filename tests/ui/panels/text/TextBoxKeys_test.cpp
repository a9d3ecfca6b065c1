// The text box driven by key scripts on the headless screen: each case
// starts from a text, caret and selection, plays keys and checks the text,
// caret and selection left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/TextBlock.h"
#include "tests/ui/panels/text/TextBoxHarness.h"

using namespace textboxtest;

namespace {

// One row of the key table. In the texts, before and after, '|' stands for a return and takes one
// caret position like any other character.
struct KeyCase {
  const char* name;
  std::string text;
  // The selection covers selSize characters from caret on: 1 and 2 in "abcd" cover "bc", so a
  // Backspace leaves "ad".
  int caret, selSize;
  // Handed to SetSelection as the selection's direction. Every row passes true; backward
  // selections are grown by the scripts with <+L>.
  bool forward;
  std::string script;
  // The caret here is the selection's lower end, whichever way it grew: <+L><+L> from 3 in "abc"
  // gives caret 1, size 2.
  BoxState expected;
};

// Found by gtest through the argument's namespace, so a failure shows the row's name instead of
// its raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class TextBoxKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TextBoxKeys, ScriptLeavesTextCaretAndSelection) {
  const KeyCase& c = GetParam();
  // 400 is wide enough for every text in the table, so lines break only at '|' and the line and
  // page keys give the same result whatever the font's advance.
  BoxPanel panel(c.text, 400);
  panel.box->SetSelection(c.caret, c.selSize, c.forward);
  panel.box->Relayout();
  panel.play(c.script);
  EXPECT_EQ(panel.state(), c.expected);
}

// Undo steps begin at a space: "ab cd" loses " cd" first and leaves caret 2. Six undos of "a b c d
// e f g" stop at "a b", so five steps are kept. Up and Down count columns from the line's start:
// caret 4 in "ab|cd" is column 1 of the second line, and Up gives 1.
const KeyCase kKeyCases[] = {
    {"TypingInsertsAtTheCaret", "ac", 1, 0, true, "b", {"abc", 2, 0}},
    {"TypingReplacesTheSelection", "abc", 0, 3, true, "x", {"x", 1, 0}},
    {"UndoTakesBackToTheLastSpace", "", 0, 0, true, "ab cd<^Z>", {"ab", 2, 0}},
    {"SecondUndoTakesTheFirstWord", "", 0, 0, true, "ab cd<^Z><^Z>", {"", 0, 0}},
    {"RedoRestoresWhatUndoReplaced", "", 0, 0, true, "ab cd<^Z><^Y>", {"ab cd", 5, 0}},
    {"NewStepDropsTheRedo", "", 0, 0, true, "ab cd<^Z> x<^Y>", {"ab x", 4, 0}},
    {"UndosStopAtTheCap", "", 0, 0, true, "a b c d e f g<^Z><^Z><^Z><^Z><^Z><^Z>", {"a b", 3, 0}},
    {"BackspaceAtTheStartRemovesNothing", "ab", 0, 0, true, "<BS>", {"ab", 0, 0}},
    {"BackspaceRemovesTheCharacterBefore", "abc", 2, 0, true, "<BS>", {"ac", 1, 0}},
    {"BackspaceRemovesTheSelection", "abcd", 1, 2, true, "<BS>", {"ad", 1, 0}},
    {"BackspaceIsUndone", "abc", 3, 0, true, "<BS><BS><^Z>", {"ab", 2, 0}},
    {"TabInsertsNothing", "ab", 2, 0, true, "<TAB>", {"ab", 2, 0}},
    {"CommandWithAnotherLetterTypesIt", "", 0, 0, true, "<^B>", {"b", 1, 0}},
    {"ReturnSplitsTheLine", "ab", 1, 0, true, "<CR>", {"a|b", 2, 0}},
    {"EnterInsertsNothing", "ab", 1, 0, true, "<ENT>", {"ab", 1, 0}},
    {"CommandReturnInsertsNothing", "ab", 1, 0, true, "<^CR>", {"ab", 1, 0}},
    {"LeftStopsAtZero", "abc", 1, 0, true, "<L><L>", {"abc", 0, 0}},
    {"RightStopsAtTheEnd", "abc", 2, 0, true, "<R><R>", {"abc", 3, 0}},
    {"RightGoesToTheSelectionsEnd", "abcd", 1, 2, true, "<R>", {"abcd", 3, 0}},
    {"LeftKeepsTheSelectionsStart", "abcd", 1, 2, true, "<L>", {"abcd", 1, 0}},
    {"ShiftLeftSelectsBackward", "abc", 3, 0, true, "<+L><+L>", {"abc", 1, 2}},
    {"ShiftRightShrinksABackwardSelection", "abc", 3, 0, true, "<+L><+L><+R>", {"abc", 2, 1}},
    {"ShiftRightSelectsForward", "abc", 0, 0, true, "<+R><+R>", {"abc", 0, 2}},
    {"ShiftLeftShrinksAForwardSelection", "abc", 0, 0, true, "<+R><+R><+L>", {"abc", 0, 1}},
    {"ShiftRightStopsAtTheEnd", "ab", 1, 0, true, "<+R><+R><+R>", {"ab", 1, 1}},
    {"SelectAll", "abc", 1, 0, true, "<^A>", {"abc", 0, 3}},
    {"HomeAndEnd", "abc", 1, 0, true, "<E>", {"abc", 3, 0}},
    {"ShiftHomeSelectsToTheLineStart", "abc", 2, 0, true, "<+H>", {"abc", 0, 2}},
    {"PageDownStopsBeforeTheParagraphsReturn", "ab|cd|ef", 4, 0, true, "<PD>", {"ab|cd|ef", 5, 0}},
    {"PageDownAtAParagraphEndGoesOn", "ab|cd|ef", 5, 0, true, "<PD>", {"ab|cd|ef", 8, 0}},
    {"PageUpGoesToTheParagraphStart", "ab|cd|ef", 4, 0, true, "<PU>", {"ab|cd|ef", 3, 0}},
    {"PageUpAfterAReturnGoesToTheParagraphBefore", "ab|cd|ef", 3, 0, true, "<PU>", {"ab|cd|ef", 0, 0}},
    {"ShiftPageDownSelectsToTheParagraphEnd", "ab|cd|ef", 3, 0, true, "<+PD>", {"ab|cd|ef", 3, 2}},
    {"DownOnTheLastLineGoesToTheEnd", "ab|cd", 4, 0, true, "<D>", {"ab|cd", 5, 0}},
    {"UpOnTheFirstLineGoesToZero", "ab|cd", 1, 0, true, "<U>", {"ab|cd", 0, 0}},
    {"UpKeepsTheColumn", "ab|cd", 4, 0, true, "<U>", {"ab|cd", 1, 0}},
    {"DownKeepsTheColumn", "ab|cd", 1, 0, true, "<D>", {"ab|cd", 4, 0}},
    {"ShiftDownSelectsALine", "ab|cd", 1, 0, true, "<+D>", {"ab|cd", 1, 3}},
};

// The row's name becomes the test's suffix, so names must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, TextBoxKeys, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

// Enter and Command-Return ask the parent to accept; every other key tells
// it of a change.
TEST(TextBoxMessages, EnterAndCommandReturnAccept) {
  struct Case {
    std::string script;
    // The whole list in order. <^Z> sends a 0 ahead of its key message, even with nothing typed
    // before.
    std::vector<long> messages;
  };
  const Case cases[] = {
      {"<ENT>", {TorvaTextEdit::kMsgAccept}},
      {"<^CR>", {TorvaTextEdit::kMsgAccept}},
      {"a<L>", {TorvaTextEdit::kMsgKey, TorvaTextEdit::kMsgKey}},
      {"<^Z>", {0, TorvaTextEdit::kMsgKey}},
  };
  for (const Case& c : cases) {
    BoxPanel panel("ab", 400);
    // Drops anything recorded while the panel was built, as the comparison below takes in the full
    // list.
    panel.messages.clear();
    panel.play(c.script);
    EXPECT_EQ(panel.messages, c.messages) << c.script;
  }
}

}  // namespace
