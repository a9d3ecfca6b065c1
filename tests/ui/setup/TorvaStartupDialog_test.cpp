/*
 * Checks the startup dialog at two levels. Some tests build the dialog from a frame and a
 * deliverable, then read its button places, drawn pixels, position or final choice; others go
 * through app.StartupDialog and look at its result and at the scene left behind. Where the modal
 * loop needs a user, a WhileWaiting object supplies clicks and keys from inside the loop, and
 * where it must not run, the same object counts the waits. The string table, the quiet flag and
 * the menu bar outlive a dialog, so a test that changes one puts it back before it ends.
 */
#include "ui/setup/TorvaStartupDialog.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/quickdraw/PascalString.h"
#include "platform/quickdraw/QDState.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Windows.h"
#include "tests/support/WhileWaiting.h"
#include "tests/ui/setup/SetupTestSupport.h"
#include "ui/toolkit/qrAppString.h"
#include "ui/toolkit/qrStringTable.h"

namespace {

using setuptest::EditingRunTest;
using StartupDialog = EditingRunTest;

// A button reduced to its title and rectangle. Whole lists are compared with it, so a missing,
// extra or reordered button fails just as a moved one does.
struct Placed {
  std::string title;
  long left, top, right, bottom;
  bool operator==(const Placed& o) const {
    return title == o.title && left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// Found by GoogleTest through argument-dependent lookup, so a failed comparison prints "Cancel" at
// 185,180,245,198 instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Placed& p) {
  return out << '"' << p.title << "\" at " << p.left << ',' << p.top << ',' << p.right << ',' << p.bottom;
}

// Keeps the order of Buttons(), which the expected lists below depend on.
std::vector<Placed> buttonsOf(const TorvaStartupDialog& dialog) {
  std::vector<Placed> out;
  for (const TorvaStartupDialog::Button& b : dialog.Buttons()) {
    qrRect r;
    b.button->GetWindowRect(r);
    out.push_back({b.button->GetWindowName(), r.Left(), r.Top(), r.Right(), r.Bottom()});
  }
  return out;
}

// The creating buttons in one column with a gap above the new scene's row,
// Cancel smaller, to the right below the last.
TEST_F(StartupDialog, EachDeliverableOffersItsButtonsInTheirPlaces) {
  struct Case {
    eDeliverable deliverable;
    long height;
    std::vector<Placed> buttons;
  };
  // Rows are 24 high and 36 apart (18, 54, 90); the new scene's row comes 49 after the third, at
  // 139, which leaves room for the dividing line. Cancel is 18 high and starts 17 below the last
  // row: 163 + 17 = 180, or 199 + 17 = 216. The height adds 16 below Cancel: 198 + 16 = 214, 234 +
  // 16 = 250.
  const Case cases[] = {
      {eDeliverable::kEffect,
       214,
       {{"Create 3D Text", 45, 18, 245, 42},
        {"Open Illustrator File", 45, 54, 245, 78},
        {"Create 3D Primitive", 45, 90, 245, 114},
        {"Create a New Scene", 45, 139, 245, 163},
        {"Cancel", 185, 180, 245, 198}}},
      {eDeliverable::kStandalone,
       250,
       {{"Create 3D Text", 45, 18, 245, 42},
        {"Open Illustrator File", 45, 54, 245, 78},
        {"Create 3D Primitive", 45, 90, 245, 114},
        {"Create a New Scene", 45, 139, 245, 163},
        {"Open a Scene", 45, 175, 245, 199},
        {"Cancel", 185, 216, 245, 234}}},
  };
  for (const Case& c : cases) {
    // The table lives only for this pass, so the previous one must be current again before the
    // pass ends. It is declared ahead of the dialog and therefore also outlives it.
    qrStringTable table;
    LoadTorvaStrings(&table, c.deliverable);
    qrStringTable* before = GetAppStringTable();
    SetAppStringTable(&table);
    qrRect frame(0, 0, 294, c.height);
    TorvaStartupDialog dialog(frame, "Kinemastral", c.deliverable);
    EXPECT_EQ(buttonsOf(dialog), c.buttons);
    // Every button lies inside the dialog.
    for (const Placed& p : buttonsOf(dialog)) EXPECT_LE(p.bottom, c.height) << p;
    SetAppStringTable(before);
  }
}

// A line under the three creating buttons, over the plain background.
TEST_F(StartupDialog, ALineDividesTheCreatingButtonsFromTheRest) {
  qrRect frame(0, 0, 294, 250);
  TorvaStartupDialog dialog(frame, "Kinemastral", eDeliverable::kStandalone);
  dialog.ShowWindow();
  dialog.UpdateTopWindow(true);
  auto pixel = [&](int x, int y) { return dialog.GetPlatformPort()->pixels.rgb(x, y); };
  // Row 126 lies midway between the third button's bottom, 114, and the next one's top, 139.
  // Column 10 is left of the line, so it gives the plain background on the very row being tested.
  const uint32_t background = pixel(10, 126);
  EXPECT_EQ(pixel(10, 10), background);
  // The line is inset 20 from the button column: 45 + 20 = 65 is its first pixel, and 226 is
  // already past its end. The rows above and below are plain, so it is one pixel thick.
  for (int x : {65, 145, 224}) EXPECT_NE(pixel(x, 126), background) << x;
  for (int x : {64, 226}) EXPECT_EQ(pixel(x, 126), background) << x;
  EXPECT_EQ(pixel(145, 125), background);
  EXPECT_EQ(pixel(145, 127), background);
}

TEST_F(StartupDialog, OpensCentredAcrossAndAThirdDownClearOfTheMenuBar) {
  qrRect frame(0, 0, 294, 214);
  TorvaStartupDialog dialog(frame, "Kinemastral", eDeliverable::kEffect);
  WindowRef w = dialog.GetPlatformWindow();
  ASSERT_NE(w, nullptr);
  const Rect s = GetMainDevice()->gdRect;
  // The frame passed in starts at 0, 0, so the place comes from the dialog itself. On a 640 by 480
  // screen a 294 by 214 window would stand at (640 - 294) / 2 = 173 and (480 - 214) / 3 = 88, the
  // division dropping the fraction.
  EXPECT_EQ(w->content.left, s.left + ((s.right - s.left) - w->width()) / 2);
  EXPECT_EQ(w->content.top, s.top + ((s.bottom - s.top) - w->height()) / 3);
  EXPECT_GT(w->content.top, 20);  // below the menu bar
}

TEST_F(StartupDialog, AQueuedChoiceIsCarriedOutWithoutAsking) {
  struct Case {
    int choice;
    int result;
  };
  // 99 matches no choice and must end like Cancel, with -1 and no scene.
  const Case cases[] = {{TorvaStartupDialog::kNewScene, 0}, {TorvaStartupDialog::kCancel, -1}, {99, -1}};
  for (const Case& c : cases) {
    halvoren_test::WhileWaiting nobody(screen);
    // Starts from no scene, so one found afterwards can only come from the choice.
    manager->ClearScene(false);
    TorvaStartupDialog::QueueChoice(c.choice);
    EXPECT_EQ(app.StartupDialog(nullptr), c.result) << c.choice;
    EXPECT_EQ(nobody.waits(), 0);
    EXPECT_EQ(manager->GetScene() != nullptr, c.result == 0) << c.choice;
  }
}

TEST_F(StartupDialog, QuietUseAsksNothing) {
  // Nothing is queued here, so the answer must be Cancel's -1, reached without a single wait.
  halvoren_test::WhileWaiting nobody(screen);
  EXPECT_EQ(app.StartupDialog(nullptr), -1);
  EXPECT_EQ(nobody.waits(), 0);
}

TEST_F(StartupDialog, TheUsersChoiceIsCarriedOut) {
  app.SetQuiet(false);
  manager->ClearScene(false);
  // Runs inside the modal loop of app.StartupDialog, which creates the dialog itself; the front
  // window is the test's only way to reach it. A failed ASSERT leaves just this lambda, not the
  // test.
  halvoren_test::WhileWaiting user(screen, [&] {
    auto* dialog = dynamic_cast<TorvaStartupDialog*>(qrWindow::GetFrontWindow());
    ASSERT_NE(dialog, nullptr);
    // The effect plug-in's dialog is 36 points shorter than the standalone's.
    long w = 0, h = 0;
    dialog->GetWindowSize(&w, &h);
    EXPECT_EQ(w, 294);
    EXPECT_EQ(h, 214);
    for (const TorvaStartupDialog::Button& b : dialog->Buttons())
      if (b.choice == TorvaStartupDialog::kNewScene) click(b.button);
  });
  EXPECT_EQ(app.StartupDialog(nullptr), 0);
  EXPECT_GT(user.waitsWithAWindow(), 0);
  EXPECT_NE(manager->GetScene(), nullptr);
  app.SetQuiet(true);
}

// Command and a lower-case letter choose, also where no button offers the
// choice, even with a menu bar whose items have the same keys; anything
// else leaves the choice to the click that follows.
TEST_F(StartupDialog, CommandKeysChoose) {
  using platform::HostKey;
  Str255 title, items;
  c2pstrcpy(title, "File");
  // In AppendMenu's notation a semicolon separates items and a slash gives the Command key, so
  // this menu claims Command-N and Command-O too.
  c2pstrcpy(items, "New Scene/N;Open Scene.../O");
  MenuRef menu = NewMenu(1001, title);
  AppendMenu(menu, items);
  InsertMenu(menu, 0);
  app.SetQuiet(false);
  // LeftCtrl acts as Command. The handler always clicks the primitive button after typing, so
  // kPrimitive in the J row and the bare N row means that the key chose nothing.
  const struct {
    std::vector<HostKey> held;
    HostKey key;
    int choice;
  } cases[] = {
      {{HostKey::LeftCtrl}, HostKey::N, TorvaStartupDialog::kNewScene},
      {{HostKey::LeftCtrl}, HostKey::O, TorvaStartupDialog::kOpenScene},
      {{HostKey::LeftCtrl}, HostKey::T, TorvaStartupDialog::kText},
      {{HostKey::LeftCtrl}, HostKey::F, TorvaStartupDialog::kIllustrator},
      {{HostKey::LeftCtrl}, HostKey::I, TorvaStartupDialog::kImportModel},
      {{HostKey::LeftCtrl}, HostKey::L, TorvaStartupDialog::kLayerCycling},
      {{HostKey::LeftCtrl}, HostKey::Period, TorvaStartupDialog::kCancel},
      {{HostKey::LeftCtrl, HostKey::LeftShift}, HostKey::N, TorvaStartupDialog::kPrimitive},
      {{HostKey::LeftCtrl}, HostKey::J, TorvaStartupDialog::kPrimitive},
      {{}, HostKey::N, TorvaStartupDialog::kPrimitive},
  };
  for (const auto& c : cases) {
    qrRect frame(0, 0, 294, 250);
    TorvaStartupDialog dialog(frame, "Kinemastral", eDeliverable::kStandalone);
    // The modifiers stay down until the loop ends: Command is read from the
    // keyboard as the key is handled.
    halvoren_test::WhileWaiting user(screen, [&] {
      for (HostKey k : c.held) screen.keyDown(k);
      screen.typeKey(c.key);
      for (const TorvaStartupDialog::Button& b : dialog.Buttons())
        if (b.choice == TorvaStartupDialog::kPrimitive) click(b.button);
    });
    dialog.RunModal();
    // What the ended loop left (the click after a key that chose) goes
    // nowhere, not to the next dialog.
    for (HostKey k : c.held) screen.keyUp(k);
    screen.runUntilIdle([](EventRecord&) {});
    EXPECT_EQ(dialog.Choice(), c.choice) << static_cast<int>(c.key) << " with " << c.held.size() << " held";
  }
  app.SetQuiet(true);
  DisposeMenu(menu);
}

}  // namespace
