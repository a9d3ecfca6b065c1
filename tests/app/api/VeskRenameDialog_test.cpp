// The rename dialog driven as a user drives it: keys queued on a headless
// screen before the dialog takes them.
#include "app/api/VeskRenameDialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/api/VeskValidateName.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/MacKeyCodes.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "platform/toolbox/WindowServer.h"
#include "platform/toolbox/Windows.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WhileWaiting.h"

using namespace apptest;
using platform::HostKey;

namespace {

// Runs the real rename dialog on a headless screen and compares the resulting name and answer.
// Input is queued first, because the calls that show the dialog do not return until it closes; the
// dialog then takes the keys as its event loop runs. Some tests go through GetNewName or
// VeskValidateName, while others build the dialog themselves and step its events with settle, or
// call its filter directly. The fixture points the dialog at its resources beforehand, and
// leftover input is drained between cases.
const std::string kResources = std::string(HALVOREN_FIXTURES) + "/../../resources";

// One piece of the user's input: text typed, or a key (with Command).
struct Input {
  // When set, this decides the input and the key is ignored.
  const char* text = nullptr;
  HostKey key = HostKey::None;
  bool command = false;
};

class RenameDialogTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The dialog is built from a resource, so the folder must be known before any test opens it.
    SetDeliverableResourceFolder(kResources);
    VeskSetRenameDialog(VeskRenameDialog);
  }
  void TearDown() override {
    VeskSetRenameDialog(VeskRenameDialog);
    SetDeliverableResourceFolder("");
    AppTest::TearDown();
  }

  void queue(const std::vector<Input>& inputs) {
    for (const Input& in : inputs) {
      if (in.text) {
        screen.typeText(in.text);
        continue;
      }
      // The left Control key stands for Command. It is released after the key so that the inputs
      // that follow arrive unmodified.
      if (in.command) screen.keyDown(HostKey::LeftCtrl);
      screen.typeKey(in.key);
      if (in.command) screen.keyUp(HostKey::LeftCtrl);
    }
  }
  // Runs the dialog's events until the queued input is taken and an idle
  // moment has passed.
  void settle() {
    // The bound keeps a dialog that never falls idle from hanging the test.
    for (int i = 0; i < 1000; ++i) {
      EventRecord next;
      // Checked before ModalDialog runs, so the loop ends only after one more pass that began with
      // nothing waiting. EventAvail looks at the next event without removing it.
      const bool waiting = screen.pendingInput() > 0 || EventAvail(everyEvent, &next);
      int16_t hit = 0;
      ModalDialog(renameModalFilter, &hit);
      if (!waiting) break;
    }
  }
  // Uses up events and keys the dialog left behind, which would otherwise reach the next one.
  void drain() { screen.runUntilIdle(nullptr); }

  platform::HeadlessScreen screen{640, 480};
};

Input typed(const char* text) { return {text}; }
Input key(HostKey k) { return {nullptr, k}; }
Input commandKey(HostKey k) { return {nullptr, k, true}; }

TEST_F(RenameDialogTest, TheNameIsWhatTheUserLeavesInTheFieldWhenOKIsPressed) {
  // The longest name the field takes: 255 characters, with one more byte for the terminator in the
  // buffer below.
  const std::string full(255, 'a');
  struct Case {
    const char* what;
    std::string start;
    std::vector<Input> inputs;
    std::string result;
  };
  // In the full field, Right drops the selection, "b" is refused, Backspace leaves 254 characters,
  // "c" fills the last place and "d" is refused, hence 254 times "a" and a "c". With the name
  // still selected whole, typing is allowed because it replaces the text. In the empty field the
  // first Return is ignored and the second one, after "x", closes the dialog.
  const Case cases[] = {
      {"Return takes the suggestion", "ball.1", {key(HostKey::Return)}, "ball.1"},
      {"Enter too", "ball.1", {key(HostKey::KeypadEnter)}, "ball.1"},
      {"typing replaces the name selected whole", "ball.1", {typed("other"), key(HostKey::Return)}, "other"},
      {"an arrow ends the selection", "ball", {key(HostKey::Right), typed("s"), key(HostKey::Return)}, "balls"},
      {"Return does nothing while the field is empty",
       "ball.1",
       {key(HostKey::Backspace), key(HostKey::Return), typed("x"), key(HostKey::Return)},
       "x"},
      {"a full field takes no more characters, but deleting shortens it",
       full,
       {key(HostKey::Right), typed("b"), key(HostKey::Backspace), typed("cd"), key(HostKey::Return)},
       std::string(254, 'a') + "c"},
      {"a full field selected whole is replaced by typing", full, {typed("n"), key(HostKey::Return)}, "n"},
  };
  for (const Case& c : cases) {
    queue(c.inputs);
    char name[SceneMember::kNameSize];
    std::strcpy(name, c.start.c_str());
    EXPECT_TRUE(GetNewName("'ball' already exists.", name)) << c.what;
    EXPECT_EQ(name, c.result) << c.what;
    EXPECT_EQ(FrontNonFloatingWindow(), nullptr) << c.what << ": the dialog is gone";
    drain();
  }
}

// Cancel, Escape, Command-period and a quit on its way give the name up:
// the name stays as it came and the caller hears of the refusal.
TEST_F(RenameDialogTest, CancelGivesTheNameUp) {
  struct Case {
    const char* what;
    std::vector<Input> inputs;
    bool quitting;
  };
  // The quit case queues no closing key, so only the pending quit can end the dialog.
  const Case cases[] = {
      {"Escape", {typed("other"), key(HostKey::Escape)}, false},
      {"Command-period", {typed("other"), commandKey(HostKey::Period)}, false},
      {"a quit on its way", {typed("other")}, true},
  };
  for (const Case& c : cases) {
    queue(c.inputs);
    platform::WindowServer::get().setQuitPending(c.quitting);
    char name[SceneMember::kNameSize] = "ball.1";
    EXPECT_FALSE(GetNewName("'ball' already exists.", name)) << c.what;
    // The flag belongs to the shared window server, so it is cleared at once, before it can close
    // the next dialog too.
    platform::WindowServer::get().setQuitPending(false);
    EXPECT_STREQ(name, "ball.1") << c.what;
    EXPECT_EQ(FrontNonFloatingWindow(), nullptr) << c.what << ": the dialog is gone";
    drain();
  }

  // A click on Cancel, as the name check asks.
  object("ball");
  DialogRef shown = nullptr;
  // VeskValidateName does not return while the dialog is open, so the click has to come from a
  // callback that runs during the wait.
  halvoren_test::WhileWaiting user(screen, [&] {
    shown = GetDialogFromWindow(FrontNonFloatingWindow());
    // There may be no dialog in front yet; then nothing is clicked.
    if (!shown) return;
    Rect box;
    GetDialogItemBox(shown, eRenameCancel, &box);
    // The item's box is relative to the dialog's content, so the content's corner is added to get
    // the screen position of the button's middle.
    const platform::IntRect& at = GetDialogWindow(shown)->content;
    screen.click(at.left + (box.left + box.right) / 2, at.top + (box.top + box.bottom) / 2);
  });
  char name[SceneMember::kNameSize] = "ball";
  EXPECT_FALSE(VeskValidateName(name, eNameScene));
  // Shows that the refusal came after a dialog had really appeared.
  EXPECT_NE(shown, nullptr);
  EXPECT_STREQ(name, "ball");
  EXPECT_EQ(FrontNonFloatingWindow(), nullptr);
}

TEST_F(RenameDialogTest, OKIsDimmedWhileTheFieldIsEmpty) {
  // Built without its modal loop, so the state of OK can be read between keys. The test has to
  // dispose of the dialog itself.
  DialogRef d = BuildRenameDialog(
      "'a:b' contains illegal characters.\r(\\ / : * ? \" < > |)\r\rPlease type a new name.\r\rSuggestion: a_b", "ab");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(GetDialogItemText(d, eRenameField), "ab");
  EXPECT_TRUE(IsDialogItemEnabled(d, eRenameOK));
  queue({key(HostKey::Backspace)});  // the name was selected whole: all of it goes
  // The queued key has no effect on the field until the dialog's events are run.
  settle();
  EXPECT_EQ(GetDialogItemText(d, eRenameField), "");
  EXPECT_FALSE(IsDialogItemEnabled(d, eRenameOK));
  queue({typed("c")});
  settle();
  EXPECT_EQ(GetDialogItemText(d, eRenameField), "c");
  EXPECT_TRUE(IsDialogItemEnabled(d, eRenameOK));
  DisposeDialog(d);

  d = BuildRenameDialog("Please type a new name.", "");
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(IsDialogItemEnabled(d, eRenameOK)) << "dimmed from the start";
  DisposeDialog(d);
}

// What the filter answers for a key (true: taken or swallowed).
bool filterKey(DialogRef d, char c) {
  EventRecord ev{};
  ev.what = keyDown;
  // The cast prevents a negative char from being sign-extended into the upper bits of the message.
  ev.message = uint8_t(c);
  int16_t hit = 0;
  return renameModalFilter(d, &ev, &hit);
}

TEST_F(RenameDialogTest, AFullFieldSwallowsCharactersButNotDeleting) {
  DialogRef d = BuildRenameDialog("Please type a new name.", std::string(255, 'a').c_str());
  ASSERT_NE(d, nullptr);
  // False leaves the key to the dialog, true keeps it from the field. These calls go to the filter
  // alone, without ModalDialog.
  EXPECT_FALSE(filterKey(d, kRightArrowCharCode)) << "the arrow is the field's own";
  EXPECT_TRUE(filterKey(d, 'b'));
  EXPECT_FALSE(filterKey(d, kBackspaceCharCode));
  // Sets the shorter text directly, since passing Backspace to the filter did not itself edit the
  // field. At 254 characters one more fits.
  SetDialogItemText(d, eRenameField, std::string(254, 'a'));
  EXPECT_FALSE(filterKey(d, 'b')) << "room for one more";
  DisposeDialog(d);
}

TEST_F(RenameDialogTest, QuietUseNeverShowsTheDialog) {
  app.SetQuiet(true);
  queue({typed("typed"), key(HostKey::Return)});
  char name[SceneMember::kNameSize] = "ball.1";
  // Quiet use counts as acceptance: the call succeeds with the suggestion it was given, and the
  // queued keys stay where they are.
  EXPECT_TRUE(GetNewName("'ball' already exists.", name));
  EXPECT_STREQ(name, "ball.1");
  EXPECT_GT(screen.pendingInput(), 0u) << "no key was taken";
  drain();
}

TEST_F(RenameDialogTest, WithoutItsResourceTheNameStaysAsItWas) {
  SetDeliverableResourceFolder(std::string(HALVOREN_TEST_TMP) + "/no-resources-here");
  char name[SceneMember::kNameSize] = "ball.1";
  // Called directly to see the answer kNotShown, which differs from a refusal by the user.
  EXPECT_EQ(VeskRenameDialog("'ball' already exists.", name), eRenameAnswer::kNotShown);
  EXPECT_STREQ(name, "ball.1");
  EXPECT_EQ(FrontNonFloatingWindow(), nullptr);
}

// The dialog as the name check asks it: the suggestion is taken with
// Return; the starting name typed back is a refusal.
TEST_F(RenameDialogTest, TheNameCheckAsksThroughTheDialog) {
  object("ball");
  struct Case {
    std::vector<Input> inputs;
    bool ok;
    const char* result;
  };
  // The buffer starts as "ball", which is taken, so "ball.1" is suggested. Typing "a/b" brings a
  // second dialog suggesting "a_b", and the second Return accepts it.
  const Case cases[] = {
      {{key(HostKey::Return)}, true, "ball.1"},
      {{typed("ball"), key(HostKey::Return)}, false, "ball"},
      {{typed("a/b"), key(HostKey::Return), key(HostKey::Return)}, true, "a_b"},
  };
  for (const Case& c : cases) {
    queue(c.inputs);
    char name[SceneMember::kNameSize] = "ball";
    EXPECT_EQ(VeskValidateName(name, eNameScene), c.ok) << c.result;
    EXPECT_STREQ(name, c.result);
    // Clears what a case left unread, so that its keys cannot answer the next case's dialog.
    drain();
  }
}

}  // namespace
