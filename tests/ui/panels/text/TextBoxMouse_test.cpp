// The text box's points and caret: hit tests, drags by characters and by
// words, the caret on a wrapped line, and the caret's blink and focus.
#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "platform/toolbox/IdleTime.h"
#include "scene/TextBlock.h"
#include "tests/ui/panels/text/TextBoxHarness.h"

using namespace textboxtest;

namespace {

constexpr int kM = TorvaTextEdit::kMargin;

// A point in box coordinates from text coordinates given in advances of
// the mono face and in lines of its automatic leading (24 at size 20).
struct At {
  double column;  // advances from the left
  double line;    // lines from the top (0.5: the middle of line 0)
};

struct HitCase {
  const char* name;
  std::string text;
  int maxWidthColumns;  // the wrap width in advances, plus 5
  At at;
  bool pastLineEnd;
  int expected;
};

TEST(TextBoxMouse, PointsMapToCaretPositions) {
  const HitCase cases[] = {
      {"LeftMarginGivesTheLineStart", "abc|def", 20, {-0.2, 1.5}, false, 4},
      {"BelowTheLastLineGivesTheEnd", "abc|def", 20, {1, 3.5}, false, 7},
      {"TopMarginGivesZero", "abc|def", 20, {1, -0.1}, false, 0},
      {"RightHalfOfACharacterIsAfterIt", "abc", 20, {1.75, 0.5}, false, 2},
      {"LeftHalfOfACharacterIsBeforeIt", "abc", 20, {1.25, 0.5}, false, 1},
      {"PastTheEndOfALineStopsBeforeItsReturn", "abc|def", 20, {6, 0.5}, false, 3},
      {"PastTheEndOfAWrappedLineGoesToTheNext", "ab cd", 3, {2.9, 0.5}, true, 3},
      {"PastTheEndOfAParagraphLineStopsAtItsReturn", "abc|def", 20, {6, 0.5}, true, 4},
      {"AnEmptyLineGivesItsReturn", "ab||cd", 20, {0.5, 1.5}, false, 3},
  };
  for (const HitCase& c : cases) {
    BoxPanel panel(c.text, 0);
    const int w = panel.mono.width;
    panel.box->SetMaxWidth(5 + c.maxWidthColumns * w, false);
    panel.box->Relayout();
    const int x = kM + int(c.at.column * w), y = kM + int(c.at.line * 24);
    EXPECT_EQ(panel.box->MousePosToCaretPos(x, y, c.pastLineEnd), c.expected) << c.name;
  }
}

// Presses and drags on the screen select by characters, and after a double
// click by whole words in either direction, keeping the first word.
TEST(TextBoxMouse, DragsSelect) {
  struct Case {
    const char* name;
    bool byWords;
    At from, to;
    BoxState expected;
  };
  const Case cases[] = {
      {"ClickPlacesTheCaret", false, {1.2, 0.5}, {1.2, 0.5}, {"one two three", 1, 0}},
      {"DragForward", false, {1.2, 0.5}, {5.2, 0.5}, {"one two three", 1, 4}},
      {"DragBackward", false, {5.2, 0.5}, {1.2, 0.5}, {"one two three", 1, 4}},
      {"DoubleClickSelectsAWord", true, {5.2, 0.5}, {5.2, 0.5}, {"one two three", 4, 3}},
      {"WordDragForward", true, {5.2, 0.5}, {9.2, 0.5}, {"one two three", 4, 9}},
      {"WordDragBackward", true, {5.2, 0.5}, {1.2, 0.5}, {"one two three", 0, 7}},
  };
  for (const Case& c : cases) {
    BoxPanel panel("one two three", 400);
    const int w = panel.mono.width;
    const int x0 = kM + int(c.from.column * w), y0 = kM + int(c.from.line * 24);
    const int x1 = kM + int(c.to.column * w), y1 = kM + int(c.to.line * 24);
    if (c.byWords)
      panel.doubleClickDrag(x0, y0, x1, y1);
    else
      panel.drag(x0, y0, x1, y1);
    EXPECT_EQ(panel.state(), c.expected) << c.name;
  }
}

TEST(TextBoxMouse, DoubleClickOnASpace) {
  struct Case {
    std::string text;
    double column;
    BoxState expected;
  };
  const Case cases[] = {
      {"ab cd", 2.3, {"ab cd", 0, 2}},    // the space after a word selects the word
      {"ab  cd", 3.3, {"ab  cd", 3, 0}},  // between two spaces nothing
  };
  for (const Case& c : cases) {
    BoxPanel panel(c.text, 400);
    panel.doubleClick(kM + int(c.column * panel.mono.width), kM + 12);
    EXPECT_EQ(panel.state(), c.expected) << c.text;
  }
}

// The caret at the start of a wrapped line stands at that line's start, on
// its baseline, with its ascent; at the end of the line before it stands
// after that line's last character.
TEST(TextBoxMouse, CaretOnAWrappedLine) {
  BoxPanel panel("ab cd", 0);
  const int w = panel.mono.width;
  panel.box->SetMaxWidth(5 + 3 * w, false);
  struct Case {
    int caret;
    int x, y, line;
  };
  const Case cases[] = {{3, 0, 48, 1}, {2, 2 * w, 24, 0}, {5, 2 * w, 48, 1}, {0, 0, 24, 0}};
  for (const Case& c : cases) {
    panel.box->SetSelection(c.caret, 0, true);
    panel.box->Relayout();
    int x = -1, y = -1, ascent = -1;
    panel.box->GetCaretInfo(&x, &y, &ascent);
    EXPECT_EQ(x, c.x) << c.caret;
    EXPECT_EQ(y, c.y) << c.caret;
    EXPECT_EQ(ascent, panel.mono.ascent) << c.caret;
    EXPECT_EQ(panel.box->GetCaretLine(), c.line) << c.caret;
  }
}

// The caret is drawn only while the box has the focus, and toggles once
// more than 25 ticks have passed.
TEST(TextBoxMouse, CaretBlinksOnlyWithTheFocus) {
  BoxPanel panel("ab", 400);
  const int w = panel.mono.width;
  const int caretX = kM + 2 * w, caretY = kM + 24 - 4;
  panel.box->SetSelection(2, 0, true);
  std::vector<int> toggles;
  bool was = panel.box->IsCaretOn();
  for (int t = 1; t <= 80; ++t) {
    panel.s.screen.wait(1);
    panel.run();
    if (panel.box->IsCaretOn() != was) toggles.push_back(t);
    was = panel.box->IsCaretOn();
  }
  ASSERT_GE(toggles.size(), 2u);
  EXPECT_EQ(toggles[1] - toggles[0], 26);

  // Drawn black while on, in the box's grey while off.
  while (!panel.box->IsCaretOn()) {
    panel.s.screen.wait(1);
    panel.run();
  }
  EXPECT_EQ(panel.pixel(caretX, caretY), 0x000000u);
  panel.box->SetFocusWindow(nullptr);
  panel.box->ForceWindowUpdate();
  panel.run();
  EXPECT_FALSE(panel.box->IsCaretOn());
  EXPECT_EQ(panel.pixel(caretX, caretY), 0xEEEEEEu);
}

// A focused box asks for the idle pass of its caret's next blink, so that
// a loop that sleeps until idle work is due blinks it on time; without the
// focus it asks for none.
TEST(TextBoxMouse, AFocusedCaretAsksForTheIdlePassOfItsNextBlink) {
  BoxPanel panel("ab", 400);
  panel.box->SetSelection(2, 0, true);
  BeginIdlePass();
  panel.box->OnIdle();
  const double now = panel.s.screen.now(), due = platform::idleSchedule().due;
  EXPECT_GT(due, now);
  EXPECT_LE(due, now + 26 / 60.0 + 1e-9);
  panel.box->SetFocusWindow(nullptr);
  BeginIdlePass();
  panel.box->OnIdle();
  EXPECT_EQ(platform::idleSchedule().due, std::numeric_limits<double>::infinity());
}

// Right of the wrap width the box is shaded and a line marks the width; a
// width of 0 draws neither.
TEST(TextBoxMouse, WrapWidthIsShaded) {
  for (int maxWidth : {200, 0}) {
    BoxPanel panel("", maxWidth);
    const uint32_t beyond = panel.pixel(maxWidth + 40, 100);
    if (maxWidth > 0)
      EXPECT_NE(beyond, 0xEEEEEEu);
    else
      EXPECT_EQ(panel.pixel(200 + 40, 100), 0xEEEEEEu);
    EXPECT_EQ(panel.pixel(20, 100), 0xEEEEEEu);
  }
}

}  // namespace
