/*
 * Checks the modal prompts that ask for an integer, a float or a text, both the dialog's layout
 * and what the three asking functions hand back. An asking call does not return until its prompt
 * ends, so each test sets up a scripted user first; that script runs while the prompt waits, reads
 * the field, types and ends the dialog. The tests then compare the returned flag and the result
 * variable with what was typed or with the default. One test runs with the app set to quiet, where
 * the default must come back without a wait.
 */
#include "ui/panels/TorvaValueDialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "app/TorvaApp.h"
#include "tests/ui/panels/PanelsTestSupport.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrEditField.h"

using namespace panelstest;

namespace {

long leftOf(qrWindow* w) {
  qrRect r;
  w->GetWindowRect(r);
  return r.left;
}

long widthOf(qrWindow* w) {
  qrRect r;
  w->GetWindowRect(r);
  return r.Width();
}

// How the user ends a prompt after typing.
enum class Ending { ClickOK, ClickCancel, Return, Enter, Escape, CommandPeriod };

// Types the text into the prompt in front (its field holds the focus with
// its text selected) and ends it.
std::function<void()> user(Screen& s, const std::string& typed, Ending ending, std::string* shown = nullptr) {
  // The screen is captured by reference, so it must outlive the script, while the typed text is
  // copied. A failed ASSERT_NE leaves the lambda alone, not the test that started it.
  return [&s, typed, ending, shown] {
    auto* dialog = front<TorvaValueDialog>();
    ASSERT_NE(dialog, nullptr);
    // Read before typing, so it holds the default text the prompt opened with.
    if (shown) *shown = dialog->FieldText();
    // With nothing typed the default stays in the field, which is how an empty case ended by
    // Return still yields 42.
    if (!typed.empty()) s.screen.typeText(typed);
    switch (ending) {
      case Ending::ClickOK: s.click(dialog->OKButton()); break;
      case Ending::ClickCancel: s.click(dialog->CancelButton()); break;
      case Ending::Return: s.press(DialogKey::Return); break;
      case Ending::Enter: s.press(DialogKey::Enter); break;
      case Ending::Escape: s.press(DialogKey::Escape); break;
      case Ending::CommandPeriod: s.press(DialogKey::CommandPeriod); break;
    }
  };
}

TEST(ValuePrompt, TheDialogIsAtLeast150WideWithItsButtonsAtAQuarterAndThreeQuarters) {
  Screen s;
  struct Case {
    const char* prompt;
    int fieldWidth;
  };
  const Case cases[] = {{"ab", 50}, {"", 10}, {"The new name of the camera view:", 200}};
  for (const Case& c : cases) {
    qrRect rect(0, 0, 300, 100);
    TorvaValueDialog dialog(rect, "Title", c.prompt, c.fieldWidth);
    long w = 0, h = 0;
    dialog.GetWindowSize(&w, &h);
    // The caption is 10 wider than the prompt's text.
    const long text = widthOf(dialog.PromptCaption()) - 10;
    // The field starts at text + 20 and 10 remain to its right, so the content needs text + 20 +
    // fieldWidth + 10. Below 150 the minimum wins.
    const long expected = std::max<long>(150, c.fieldWidth + text + 30);
    EXPECT_EQ(w, expected) << c.prompt;
    EXPECT_EQ(h, 68);
    // The constructor takes the caller's rectangle and must write the final width back into it,
    // replacing the 300 passed in.
    EXPECT_EQ(rect.Width(), expected);
    EXPECT_EQ(leftOf(dialog.CancelButton()), static_cast<long>(expected * 0.25 - 30)) << c.prompt;
    EXPECT_EQ(leftOf(dialog.OKButton()), static_cast<long>(expected * 0.75 - 30)) << c.prompt;
    EXPECT_EQ(leftOf(dialog.Field()), text + 20);
    EXPECT_EQ(widthOf(dialog.Field()), c.fieldWidth);
  }
  // The same layout with fixed numbers, so that an error shared with the formula above would show:
  // 150 * 0.25 - 30 = 7.5 is cut to 7, and 150 * 0.75 - 30 = 82.5 to 82.
  qrRect rect(0, 0, 300, 100);
  TorvaValueDialog narrow(rect, "Title", "ab", 50);
  EXPECT_EQ(leftOf(narrow.CancelButton()), 7);
  EXPECT_EQ(leftOf(narrow.OKButton()), 82);
}

TEST(ValuePrompt, IntegersAreReadAsAtoiDoesAndCancelGivesTheDefault) {
  struct Case {
    const char* typed;
    Ending ending;
    bool ok;
    int value;
  };
  // Text without leading digits counts as an accepted 0, not as a failure; just the cancelling
  // endings return false, and they discard the typed 99 for the default 42.
  const Case cases[] = {
      {"12abc", Ending::ClickOK, true, 12}, {"abc", Ending::Return, true, 0},
      {"-7", Ending::Enter, true, -7},      {"99", Ending::ClickCancel, false, 42},
      {"99", Ending::Escape, false, 42},    {"99", Ending::CommandPeriod, false, 42},
      {"", Ending::Return, true, 42},
  };
  for (const Case& c : cases) {
    Screen s;
    std::string shown;
    halvoren_test::WhileWaiting waiting(s.screen, user(s, c.typed, c.ending, &shown));
    // No case expects -1, so a call that left the result unwritten would fail.
    int value = -1;
    EXPECT_EQ(GetIntValue("Frames", "Passes:", 60, 42, &value), c.ok) << c.typed;
    EXPECT_EQ(value, c.value) << c.typed;
    EXPECT_EQ(shown, "42");
    EXPECT_EQ(front<TorvaValueDialog>(), nullptr);
  }
}

TEST(ValuePrompt, FloatsShowTheirShortestForm) {
  struct Case {
    double value;
    const char* shown;
  };
  const Case cases[] = {{25.0, "25"}, {29.97, "29.97"}, {0.5, "0.5"}, {-3.0, "-3"}};
  for (const Case& c : cases) {
    Screen s;
    std::string shown;
    halvoren_test::WhileWaiting waiting(s.screen, user(s, "", Ending::Escape, &shown));
    double value = 0;
    EXPECT_FALSE(GetFloatValue("Rate", "Frame rate:", 60, c.value, &value));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(value, c.value);
  }
  Screen s;
  halvoren_test::WhileWaiting waiting(s.screen, user(s, "2.5x", Ending::Return));
  double value = 0;
  EXPECT_TRUE(GetFloatValue("Rate", "Frame rate:", 60, 25.0, &value));
  EXPECT_EQ(value, 2.5);
}

TEST(ValuePrompt, TextNeverRunsPastTheResultBuffer) {
  struct Case {
    const char* typed;
    Ending ending;
    size_t size;
    bool ok;
    const char* result;
  };
  // The size includes the terminator: 6 leaves room for "Front", 3 cuts the default "view" to
  // "vi", and 1 holds nothing but the terminator.
  const Case cases[] = {
      {"Front Left", Ending::Return, 16, true, "Front Left"}, {"Front Left", Ending::Return, 6, true, "Front"},
      {"Front Left", Ending::Escape, 16, false, "view"},      {"Front Left", Ending::Escape, 3, false, "vi"},
      {"Front Left", Ending::ClickOK, 1, true, ""},
  };
  for (const Case& c : cases) {
    Screen s;
    halvoren_test::WhileWaiting waiting(s.screen, user(s, c.typed, c.ending));
    char buffer[32];
    // The filler shows which bytes were written. The loop below wants it intact right after the
    // terminator, so padding the rest of the buffer with zeros would fail too.
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(GetTextValue("View", "Name:", 120, "view", buffer, c.size), c.ok) << c.size;
    EXPECT_STREQ(buffer, c.result) << c.size;
    for (size_t i = std::strlen(c.result) + 1; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 'X') << c.size << " " << i;
  }
}

TEST(ValuePrompt, CancelWithOneBufferForDefaultAndResultLeavesItAlone) {
  for (Ending ending : {Ending::ClickCancel, Ending::Escape}) {
    Screen s;
    halvoren_test::WhileWaiting waiting(s.screen, user(s, "something else", ending));
    char name[32] = "Object Style 3";
    // Default and result are the same memory here, so the default must not be overwritten before
    // it has been used.
    EXPECT_FALSE(GetTextValue("Style", "Name:", 120, name, name, sizeof name));
    EXPECT_STREQ(name, "Object Style 3");
  }
}

TEST(ValuePrompt, NothingIsAskedInNonInteractiveUse) {
  Screen s;
  TorvaApp app;
  app.SetQuiet(true);
  SetApp(&app);
  halvoren_test::WhileWaiting nobody(s.screen);
  int value = 0;
  EXPECT_FALSE(GetIntValue("Frames", "Passes:", 60, 8, &value));
  EXPECT_EQ(value, 8);
  char text[16] = "";
  EXPECT_FALSE(GetTextValue("View", "Name:", 120, "view", text, sizeof text));
  EXPECT_STREQ(text, "view");
  EXPECT_EQ(nobody.waits(), 0);
  // The app is a local of this test; leaving it registered would hand later tests a dangling
  // pointer.
  SetApp(nullptr);
}

TEST(ValuePrompt, APromptOnTheScreenForALookByEye) {
  Screen s;
  std::string path;
  halvoren_test::WhileWaiting waiting(s.screen, [&] {
    path = s.save("value_prompt");
    s.press(DialogKey::Escape);
  });
  int value = 0;
  GetIntValue("Motion Blur", "Number of passes:", 60, 8, &value);
  EXPECT_FALSE(path.empty());
}

}  // namespace
