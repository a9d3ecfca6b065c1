/*
 * Runs the toolkit's alerts on a headless screen and checks their answers, layout and position. A
 * running alert does not return until it is answered, so those tests put their input in a
 * WhileWaiting callback, which acts from inside the call and stores what it saw in locals that are
 * checked afterwards. Tests of layout alone call BuildAlert, inspect the dialog without any input
 * and dispose of it themselves. All of them depend on the global resource folder, which the
 * fixture sets before each test and clears after it.
 */
#include "ui/toolkit/qrAlert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include <string>

#include "platform/quickdraw/QuickDraw.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "platform/toolbox/TextBox.h"
#include "platform/toolbox/Windows.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WhileWaiting.h"
#include "ui/toolkit/qrServiceHooks.h"

using halvoren_test::WhileWaiting;
using platform::HostKey;

namespace {

const std::string kResources = std::string(HALVOREN_FIXTURES) + "/../../resources";

// Every alert runs on a fresh screen with the deliverable's resources; the
// test gives the input once the alert waits for it (WhileWaiting), after a
// look at what the screen shows then, so that an alert that never shows
// gets no answer and fails the test.
struct AlertTest : ::testing::Test {
  AlertTest() { SetDeliverableResourceFolder(kResources); }
  // The folder is global state. Clearing it here also undoes the change made by tests that point
  // it at a missing folder.
  ~AlertTest() override { SetDeliverableResourceFolder(""); }
  platform::HeadlessScreen screen{640, 480};

  // The alert's item under test, found as the front dialog.
  static DialogRef front() { return GetDialogFromWindow(FrontNonFloatingWindow()); }
};

// What the screen showed while an alert waited for its answer.
struct Shown {
  size_t windows = 0;
  bool visible = false;
  std::vector<std::string> buttons;  // the visible buttons' titles, by item
  platform::IntRect frame{};         // the alert's content, global
};

// With no dialog in front only the window count is filled in. The other fields keep their
// defaults, so a check for a visible alert or its buttons then fails.
Shown look(platform::HeadlessScreen& screen) {
  Shown out;
  out.windows = screen.windowsFrontToBack().size();
  DialogRef d = AlertTest::front();
  if (!d) return out;
  WindowRef w = GetDialogWindow(d);
  out.visible = IsWindowVisible(w);
  out.frame = w->content;
  platform::DialogItemKind kind;
  // Dialog items are numbered from 1, so the count itself is the last valid item.
  for (short item = 1; item <= CountDITL(d); ++item)
    if (GetDialogItemKind(d, item, &kind) && kind == platform::DialogItemKind::Button && IsDialogItemVisible(d, item))
      out.buttons.push_back(GetDialogItemText(d, item));
  return out;
}

// Clicks the middle of the front alert's item.
void clickItem(platform::HeadlessScreen& screen, short item) {
  DialogRef d = AlertTest::front();
  // A failed ASSERT leaves only this function; the caller carries on without a click having been
  // made.
  ASSERT_NE(d, nullptr);
  Rect box;
  GetDialogItemBox(d, item, &box);
  // Item boxes are relative to the dialog's content, while clicks take global coordinates, hence
  // the added corner.
  const platform::IntRect& at = GetDialogWindow(d)->content;
  screen.click(at.left + (box.left + box.right) / 2, at.top + (box.top + box.bottom) / 2);
}

struct Keys {
  bool command = false;
  HostKey key;
};

// The host's left Ctrl acts as the Command key. It is held around the typed key so that the key
// press arrives with the modifier down.
void press(platform::HeadlessScreen& screen, Keys k) {
  if (k.command) screen.keyDown(HostKey::LeftCtrl);
  screen.typeKey(k.key);
  if (k.command) screen.keyUp(HostKey::LeftCtrl);
}

// A null b2 or b3 leaves that button hidden. The keys are typed in order, and answer is the number
// of the button expected to end the alert.
struct KeyCase {
  const char* b2;
  const char* b3;
  std::vector<Keys> keys;
  long answer;
};

TEST_F(AlertTest, KeyRulesPressTheFirstOrSecondButton) {
  const KeyCase cases[] = {
      {nullptr, nullptr, {{false, HostKey::Return}}, 1},
      {"Cancel", nullptr, {{false, HostKey::KeypadEnter}}, 1},
      {"Cancel", nullptr, {{true, HostKey::Period}}, 2},
      {"Cancel", "Don't Save", {{true, HostKey::Period}}, 2},
      // Command-period does nothing while button 2 is hidden.
      {nullptr, nullptr, {{true, HostKey::Period}, {false, HostKey::Return}}, 1},
      // Other keys are not handled.
      {"Cancel", nullptr, {{false, HostKey::A}, {false, HostKey::Escape}, {false, HostKey::Return}}, 1},
  };
  for (const KeyCase& c : cases) {
    Shown shown;
    {
      // The callback runs while ShowAlert below is still waiting. In the cases with several keys,
      // the last one ends the alert; an earlier key wrongly taken as button 2 would change the
      // answer from 1.
      WhileWaiting waiting(screen, [&] {
        shown = look(screen);
        for (Keys k : c.keys) press(screen, k);
      });
      EXPECT_EQ(qrAlert::ShowAlert(nullptr, "Message", "OK", c.b2, c.b3, qrAlert::eAlertCaution), c.answer)
          << (c.b2 ? c.b2 : "-") << " / " << (c.b3 ? c.b3 : "-");
      // Shows that the alert really waited for input and did not return the right number on its
      // own.
      EXPECT_GE(waiting.waits(), 1);
    }
    EXPECT_EQ(shown.windows, 1u);
    EXPECT_TRUE(shown.visible);
    // Each comparison with null counts as 0 or 1, so "Cancel" with "Don't Save" gives 1 + 1 + 1 =
    // 3 buttons.
    EXPECT_EQ(shown.buttons.size(), 1u + (c.b2 != nullptr) + (c.b3 != nullptr));
    screen.wait(2);  // the last key's release
    EXPECT_EQ(FrontNonFloatingWindow(), nullptr) << "the alert is gone";
  }
}

TEST_F(AlertTest, AClickOnAButtonAnswersItsNumber) {
  // The dialog lies centred across, a third down: 420 x 140 on 640 x 480.
  const int left = (640 - 420) / 2, top = (480 - 140) / 3;
  Shown shown;
  {
    WhileWaiting waiting(screen, [&] {
      shown = look(screen);
      screen.click(left + 20 + 10, top + 110);  // button 3
    });
    EXPECT_EQ(qrAlert::ShowAlert(nullptr, "Message", "OK", "Cancel", "Don't Save", qrAlert::eAlertStop), 3);
  }
  EXPECT_EQ(shown.buttons, (std::vector<std::string>{"OK", "Cancel", "Don't Save"}));
  // The expected corner is 110, 113: (640 - 420) / 2 is exact, and (480 - 140) / 3 drops its
  // remainder.
  EXPECT_EQ(shown.frame.left, left);
  EXPECT_EQ(shown.frame.top, top);
  EXPECT_EQ(shown.frame.right - shown.frame.left, 420);
  {
    WhileWaiting waiting(screen, [&] {
      // This click hits no item and must leave the alert open; only then can the second click, at
      // 360, 223 on the screen, give the answer 2.
      screen.click(left + 5, top + 5);      // nothing there
      screen.click(left + 250, top + 110);  // button 2
    });
    EXPECT_EQ(qrAlert::ShowAlert(nullptr, "Message", "OK", "Cancel", nullptr, qrAlert::eAlertStop), 2);
    EXPECT_GE(waiting.waits(), 1);
  }
}

// Items 1 to 3 are the buttons and item 4 is expected in every case. Items 5, 6 and 7 belong to
// the caution, note and stop styles in that order; the plain style shows none of them.
struct LayoutCase {
  const char* b2;
  const char* b3;
  qrAlert::eAlertStyle style;
  bool visible[7];  // items 1 to 7
};

TEST_F(AlertTest, ButtonsAndIconsShowAsAsked) {
  const LayoutCase cases[] = {
      {nullptr, nullptr, qrAlert::eAlertPlain, {true, false, false, true, false, false, false}},
      {"Cancel", nullptr, qrAlert::eAlertCaution, {true, true, false, true, true, false, false}},
      {"Cancel", "Don't Save", qrAlert::eAlertNote, {true, true, true, true, false, true, false}},
      {nullptr, "Other", qrAlert::eAlertStop, {true, false, true, true, false, false, true}},
  };
  for (const LayoutCase& c : cases) {
    DialogRef d = qrAlert::BuildAlert("Message", "OK", c.b2, c.b3, c.style);
    ASSERT_NE(d, nullptr);
    for (short item = 1; item <= 7; ++item)
      EXPECT_EQ(IsDialogItemVisible(d, item), c.visible[item - 1]) << "item " << item << " style " << c.style;
    EXPECT_EQ(GetDialogItemText(d, 1), "OK");
    // A hidden second button has no title to compare with, as b2 is null then.
    if (c.b2) {
      EXPECT_EQ(GetDialogItemText(d, 2), c.b2);
    }
    DisposeDialog(d);
  }
}

TEST_F(AlertTest, AWideTitleGrowsItsButtonOnBothSides) {
  DialogRef narrow = qrAlert::BuildAlert("Message", "OK", nullptr, nullptr, qrAlert::eAlertPlain);
  ASSERT_NE(narrow, nullptr);
  Rect before;
  GetDialogItemBox(narrow, 1, &before);
  DisposeDialog(narrow);

  const char* title = "A much longer first button title";
  DialogRef wide = qrAlert::BuildAlert("Message", title, nullptr, nullptr, qrAlert::eAlertPlain);
  ASSERT_NE(wide, nullptr);
  Rect after;
  GetDialogItemBox(wide, 1, &after);
  // TextWidth measures with the current port's font, so the dialog's port is selected and set to
  // font 0, plain, 12 point before the title is measured.
  SetPort(GetDialogPort(wide));
  TextFont(0);
  TextFace(0);
  TextSize(12);
  const int w = TextWidth(title, 0, int16_t(std::strlen(title)));
  // The growth is the title plus 14, less the old width, plus another 14, and half goes to each
  // side. A title 180 wide in a button 58 wide would give 194 - 58 + 14 = 150, so 75 a side; an
  // odd growth loses one pixel to the division.
  const int g = (w + 14) - (before.right - before.left) + 14;
  EXPECT_EQ(before.left - after.left, g / 2);
  EXPECT_EQ(after.right - before.right, g / 2);
  EXPECT_EQ(after.top, before.top);
  DisposeDialog(wide);
}

TEST_F(AlertTest, AnAlertSitsCentredAcrossAndAThirdDown) {
  DialogRef d = qrAlert::BuildAlert("Message", "OK", nullptr, nullptr, qrAlert::eAlertPlain);
  ASSERT_NE(d, nullptr);
  WindowRef w = GetDialogWindow(d);
  const Rect s = GetMainDevice()->gdRect;
  // Move it away first: centring places it wherever it was.
  MoveWindow(w, 3, 70, false);
  qrAlert::CenterDlg(d);
  // The screen's own corner is added after the division, so the formula also holds for a main
  // screen that does not start at 0, 0.
  EXPECT_EQ(w->content.left, s.left + ((s.right - s.left) - w->width()) / 2);
  EXPECT_EQ(w->content.top, s.top + ((s.bottom - s.top) - w->height()) / 3);
  DisposeDialog(d);
}

TEST_F(AlertTest, ScreenshotOfAnAlert) {
  DialogRef d = qrAlert::BuildAlert("The scene has changed. Save the changes before closing?", "Save", "Cancel",
                                    "Don't Save", qrAlert::eAlertCaution);
  ASSERT_NE(d, nullptr);
  // The whole screen is compared, so the alert's position counts as well as its drawing.
  EXPECT_TRUE(halvoren_test::matchesReferenceImage("toolkit", "alert-three-buttons", screen.screen()));
  DisposeDialog(d);
}

TEST_F(AlertTest, AnAlertThatCannotBeBuiltAnswersNoButton) {
  SetDeliverableResourceFolder(std::string(HALVOREN_TEST_TMP) + "/no-resources-here");
  // No input is prepared here: the call has to return by itself, without waiting for an answer.
  EXPECT_EQ(qrAlert::ShowAlert(nullptr, "Message", "OK", "Cancel", nullptr, qrAlert::eAlertCaution),
            qrAlert::eAlertNotShown);
}

TEST_F(AlertTest, TheModalDialogHookStopsPlaybackFirst) {
  static int calls;
  // A static keeps its value when the test is repeated in one process, so it is reset on each run.
  calls = 0;
  // Starts at -1 so that a callback that never ran cannot pass for a count of hook calls.
  int callsBeforeShown = -1;
  SetGlobalGetReadyForModalDialogHook([] { ++calls; });
  {
    WhileWaiting waiting(screen, [&] {
      callsBeforeShown = calls;
      screen.typeKey(HostKey::Return);
    });
    EXPECT_EQ(qrAlert::ShowAlert(nullptr, "Message", "OK", nullptr, nullptr, qrAlert::eAlertPlain), 1);
  }
  // The hook is global; left in place it would go on counting during later alerts.
  SetGlobalGetReadyForModalDialogHook(nullptr);
  EXPECT_EQ(callsBeforeShown, 1) << "stopped before the alert waits";
  EXPECT_EQ(calls, 1);
}

// The one-button caution alert stays on the screen, showing its message,
// until its button is clicked.
TEST_F(AlertTest, ShowAlertRunsTheCautionAlertUntilItsButtonIsClicked) {
  Shown shown;
  platform::PixelBuffer picture;
  int clicks = 0;
  {
    WhileWaiting waiting(screen, [&] {
      shown = look(screen);
      // The picture is taken before the click, because the alert has left the screen by the time
      // the images are compared.
      picture = screen.screen();
      clickItem(screen, 1);
      ++clicks;
    });
    EXPECT_TRUE(qrShowAlert("No file format selected - Please try again."));
    // A single click was enough: the callback was not called again for an alert that stayed open.
    EXPECT_EQ(clicks, 1);
  }
  EXPECT_EQ(shown.windows, 1u);
  EXPECT_TRUE(shown.visible);
  EXPECT_EQ(shown.buttons, std::vector<std::string>{"OK"});
  // 400 x 120, centred across and a third down, clear of the menu bar.
  EXPECT_EQ(shown.frame.left, (640 - 400) / 2);
  EXPECT_EQ(shown.frame.top, (480 - 120) / 3);
  EXPECT_EQ(shown.frame.right - shown.frame.left, 400);
  EXPECT_EQ(shown.frame.bottom - shown.frame.top, 120);
  EXPECT_TRUE(halvoren_test::matchesReferenceImage("toolkit", "caution-alert-waiting", picture));
  EXPECT_EQ(FrontNonFloatingWindow(), nullptr) << "the alert is gone";
}

TEST_F(AlertTest, ShowAlertGrowsDownToShowEveryLineOfALongMessage) {
  struct Case {
    const char* message;
    bool taller;
  };
  const Case cases[] = {
      {"No file format selected - Please try again.", false},
      {"You are about to Tweak something. Using Tweaks may make it difficult to make changes or apply the "
       "animation to other objects. We recommend that you use the Pose controls for positioning objects. See the "
       "User Guide for more about Tweaks.",
       true},
      {"One\rTwo\rThree\rFour\rFive\rSix\rSeven", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Shown shown;
    Rect text{}, button{};
    size_t lines = 0;
    int lineHeight = 0;
    // The two colours start out different, so the comparison at the end fails if the callback
    // never filled them in.
    uint32_t corner = 0, top = 1;
    WhileWaiting waiting(screen, [&] {
      shown = look(screen);
      DialogRef d = front();
      ASSERT_NE(d, nullptr);
      GetDialogItemBox(d, 2, &text);
      GetDialogItemBox(d, 1, &button);
      // The message as the alert's font wraps it in the text's width.
      GrafPtr saved = nullptr;
      // The callback runs inside the alert's own loop, so the current port is saved and put back
      // after measuring, leaving the alert's drawing undisturbed.
      GetPort(&saved);
      SetPort(GetDialogPort(d));
      TextFont(0);
      TextFace(0);
      TextSize(12);
      FontInfo font;
      GetFontInfo(&font);
      lineHeight = font.ascent + font.descent + font.leading;
      lines = platform::wrapText(c.message, text.right - text.left).size();
      SetPort(saved);
      // The alert's background reaches its bottom corner.
      const platform::PixelBuffer& pixels = GetDialogWindow(d)->port.pixels;
      // Samples two pixels in from the left and two rows up from the end: row 118 of a 120-high
      // alert. A part added by growing but left unpainted would differ from the top corner.
      corner = pixels.rgb(2, pixels.height() - 2);
      top = pixels.rgb(2, 2);
      clickItem(screen, 1);
    });
    EXPECT_TRUE(qrShowAlert(c.message));
    const int height = shown.frame.bottom - shown.frame.top;
    EXPECT_EQ(height > 120, c.taller) << height;
    EXPECT_EQ(shown.frame.right - shown.frame.left, 400);
    // The text box must hold every wrapped line. The third message has six carriage returns, so it
    // needs room for at least seven lines.
    EXPECT_GE(text.bottom - text.top, int(lines) * lineHeight);
    // The button keeps its place under the text and at the bottom.
    EXPECT_GE(button.top, text.bottom);
    EXPECT_EQ(height - button.bottom, 20);
    // The position follows the final height: an alert grown to 180 starts at 100, where the usual
    // 120-high one starts at 120.
    EXPECT_EQ(shown.frame.top, (480 - height) / 3);
    EXPECT_EQ(corner, top);
  }
}

TEST_F(AlertTest, ShowAlertWithoutItsResourceShowsNothing) {
  SetDeliverableResourceFolder(std::string(HALVOREN_TEST_TMP) + "/no-resources-here");
  // Without a callback the object gives no input; it is used only to count waits that happened
  // with a window on the screen.
  WhileWaiting waiting(screen);
  EXPECT_FALSE(qrShowAlert("Message"));
  EXPECT_EQ(waiting.waitsWithAWindow(), 0);
  EXPECT_TRUE(screen.windowsFrontToBack().empty());
}

}  // namespace
