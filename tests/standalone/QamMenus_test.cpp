// The standalone application's menu bar: its two layouts, the preparation
// before tracking and the items' commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/FileDialog.h"
#include "platform/toolbox/Gestalt.h"
#include "platform/toolbox/HelpMenu.h"
#include "tests/standalone/QamTestSupport.h"
#include "ui/panels/TorvaRenderWindow.h"
#include "ui/setup/TorvaStartupDialog.h"
#include "ui/toolkit/qrEventState.h"
#include "ui/toolkit/qrPicture.h"
#include "ui/toolkit/qrServiceHooks.h"

namespace {

using qamtest::QamTest;

// Each test builds the menu bar through QamSetupMenuBar, and what follows takes one of two routes.
// To check the look of the menus, a test changes the scene, the windows or the preferences, calls
// AdjustMenusForContext and reads the items back. To check a command, it passes a packed result to
// DoMenuResult, with no mouse or key event. Items are addressed by position, so inserting one in
// the File menu shifts the numbers the tests choose by.
class QamMenus : public QamTest {
 protected:
  // The layout and the done flag are global and outlive the fixture. Left set, they would give the
  // next test the Aqua menus or a program that has already quit.
  void TearDown() override {
    platform::SetAquaMenuLayout(false);
    qrEventState::gDone = false;
    QamTest::TearDown();
  }
  // Menu items count from 1, so the loop starts there and includes the last; separators come out
  // as "-".
  static std::vector<std::string> items(MenuRef menu) {
    std::vector<std::string> out;
    for (int i = 1; i <= CountMenuItems(menu); ++i) out.push_back(itemText(menu, i));
    return out;
  }
  // Answers 0 for an item without a command key, which is how the recent submenu is checked.
  static char key(MenuRef menu, int item) {
    int16_t c = 0;
    GetItemCmd(menu, int16_t(item), &c);
    return char(c);
  }
  // Packs a choice as MenuSelect reports it, the menu ID in the high word and the item in the low
  // one: menu 1001, item 9 gives 65601545. The cast to uint16_t keeps a negative menu ID from
  // spreading its sign over the upper bits.
  static long result(short menu, int item) { return (long(uint16_t(menu)) << 16) | item; }
  // The project at the path, loaded as the scene through the open request.
  void open(const std::string& path) {
    // This replaces the current scene with a new one holding "Box", so anything a test added
    // before calling open is gone. A failed assertion in here only leaves the helper, and the test
    // itself runs on.
    writeProject(path);
    FSSpec spec;
    std::string where, name;
    FSSplitPath(path, &where, &name);
    spec.folder = where;
    FSSpecSetName(spec, name.c_str());
    ASSERT_TRUE(app.DoLoadFileRequest(&spec));
  }
  // The window's rectangle is fixed, and width and height size only the picture. Selecting the
  // window matters as much as showing it, since Close and Save Rendering depend on what is in
  // front.
  TorvaRenderWindow* showRenderWindow(long width, long height) {
    qrRect rect(100, 100, 180, 160);
    auto* w = new TorvaRenderWindow(rect, "Render", new qrPicture(width, height, 0), false, Color(0, 0, 0));
    app.AddRenderWindow(w);
    w->ShowWindow();
    SelectWindow(w->GetPlatformWindow());
    return w;
  }
  void showMainWindow() {
    app.MainWindow()->ShowWindow();
    SelectWindow(app.MainWindow()->GetPlatformWindow());
  }
};

TEST_F(QamMenus, TheClassicLayoutEndsTheFileMenuWithPreferencesAndQuit) {
  ASSERT_TRUE(TorvaAppQam::QamSetupMenuBar());
  MenuBarHandle bar = GetMenuBar();
  EXPECT_EQ(MenuBarMenuIDs(bar), (std::vector<int16_t>{1000, 1001, 1002, 1003, 1004, kHMHelpMenuID}));
  // GetMenuBar hands out a copy of the menu list, so it is disposed here without touching the
  // installed bar.
  DisposeMenuBar(bar);
  EXPECT_EQ(items(gHAppleMenu), std::vector<std::string>{"About Kinemastral..."});
  ASSERT_EQ(CountMenuItems(gHFileMenu), 14);
  EXPECT_EQ(itemText(gHFileMenu, 12), "Preferences...");
  EXPECT_EQ(key(gHFileMenu, 12), ',');
  EXPECT_EQ(itemText(gHFileMenu, 14), "Quit");
  EXPECT_EQ(key(gHFileMenu, 14), 'Q');
  EXPECT_EQ(items(GetMenuHandle(kHMHelpMenuID)), std::vector<std::string>{"Kinemastral Help"});
}

TEST_F(QamMenus, TheAquaLayoutPutsPreferencesInTheApplicationMenuAndNoQuitInFile) {
  // The layout has to be chosen before the bar is built, because the setup decides then where
  // Preferences goes and whether File gets a Quit.
  platform::SetAquaMenuLayout(true);
  ASSERT_TRUE(TorvaAppQam::QamSetupMenuBar());
  EXPECT_EQ(items(gHAppleMenu), (std::vector<std::string>{"About Kinemastral...", "Preferences...", "-"}));
  EXPECT_EQ(key(gHAppleMenu, 2), ',');
  // Four fewer than the 14 of the classic layout, whose items 12 and 14 are Preferences and Quit.
  EXPECT_EQ(CountMenuItems(gHFileMenu), 10);
  for (const std::string& text : items(gHFileMenu)) EXPECT_NE(text, "Quit");
}

TEST_F(QamMenus, WithoutItsMenuBarResourceTheProgramHasNoMenus) {
  // The scratch projects folder holds no menu bar resource, so the setup must fail and leave the
  // menu globals null. The base TearDown sets the folder back.
  SetDeliverableResourceFolder(projectsFolder());
  EXPECT_FALSE(TorvaAppQam::QamSetupMenuBar());
  EXPECT_EQ(gHFileMenu, nullptr);
  EXPECT_EQ(GetMenuHandle(TorvaAppQam::kFileMenu), nullptr);
}

TEST_F(QamMenus, TheRecentSubmenuIsRebuiltWithNamesTakenLiterally) {
  ASSERT_TRUE(TorvaAppQam::QamSetupMenuBar());
  // With no recent projects the submenu still exists and stays attached to its File item; it is
  // merely empty.
  AdjustMenusForContext();
  ASSERT_NE(gHRecentMenu, nullptr);
  EXPECT_EQ(CountMenuItems(gHRecentMenu), 0);
  int16_t sub = 0;
  GetMenuItemHierarchicalID(gHFileMenu, TorvaAppQam::kRecentItem, &sub);
  EXPECT_EQ(sub, TorvaAppQam::kRecentMenu);

  // These names hold characters that AppendMenu treats as commands: "(" disables an item, ";"
  // starts another, "!" sets a mark, "/" a command key and "<" a style. Read that way, the first
  // name alone would make two items.
  const std::vector<std::string> names = {"(draft);v2!x.qra", "plain.qra", "a/Q<B.qra"};
  for (const std::string& name : names) {
    AFileSpec entry(projectPath(name.c_str()).c_str(), 0, 0);
    app.prefs.NewRecentProject(&entry);
  }
  // The second pass shows that the submenu is refilled and not extended: appending would give 6
  // items.
  for (int pass = 0; pass < 2; ++pass) {
    AdjustMenusForContext();
    ASSERT_EQ(CountMenuItems(gHRecentMenu), 3);
    // Newest first; a slash in a path leaves the file's own name.
    EXPECT_EQ(items(gHRecentMenu), (std::vector<std::string>{"Q<B.qra", "plain.qra", "(draft);v2!x.qra"}));
    for (int i = 1; i <= 3; ++i) {
      EXPECT_TRUE(IsMenuItemEnabled(gHRecentMenu, int16_t(i)));
      EXPECT_EQ(key(gHRecentMenu, i), 0);
    }
  }
}

TEST_F(QamMenus, UndoAndSelectionItemsFollowTheScene) {
  ASSERT_TRUE(TorvaAppQam::QamSetupMenuBar());
  // A freshly loaded scene has no undo step and nothing selected, so each item checked below
  // starts out disabled.
  open(projectPath("one.qra"));
  AdjustMenusForContext();
  EXPECT_EQ(itemText(gHEditMenu, 1), "Can't Undo");
  EXPECT_FALSE(IsMenuItemEnabled(gHEditMenu, 1));
  EXPECT_EQ(itemText(gHEditMenu, 2), "Can't Redo");
  EXPECT_FALSE(IsMenuItemEnabled(gHEditMenu, 2));
  for (auto [menu, item] : {std::pair{gHEditMenu, 4}, {gHEditMenu, 8}, {gHObjectMenu, 1}})
    EXPECT_FALSE(IsMenuItemEnabled(menu, int16_t(item)));

  // The undo step needs an object to record, which "Box" from the project supplies. The selection
  // is made on the scene directly, so the object manager is told of it separately before the menus
  // are adjusted.
  changeScene();
  manager->GetScene()->select(manager->GetScene()->object("Box"));
  app.objectManager.ObjectSelectionChanged();
  AdjustMenusForContext();
  EXPECT_EQ(itemText(gHEditMenu, 1), "Undo");
  EXPECT_TRUE(IsMenuItemEnabled(gHEditMenu, 1));
  for (auto [menu, item] : {std::pair{gHEditMenu, 4}, {gHEditMenu, 8}, {gHObjectMenu, 1}})
    EXPECT_TRUE(IsMenuItemEnabled(menu, int16_t(item)));
}

TEST_F(QamMenus, CloseAndSaveRenderingServeOnlyARenderWindowInFront) {
  ASSERT_TRUE(TorvaAppQam::QamSetupMenuBar());
  showMainWindow();
  AdjustMenusForContext();
  EXPECT_FALSE(IsMenuItemEnabled(gHFileMenu, 6));
  EXPECT_FALSE(IsMenuItemEnabled(gHFileMenu, 9));
  // Chosen anyway (by its key), Save Rendering refuses; Close does nothing.
  app.DoMenuResult(result(TorvaAppQam::kFileMenu, 9));
  EXPECT_EQ(alerts.texts(), std::vector<std::string>{"Rendering window must be selected to save picture."});
  app.DoMenuResult(result(TorvaAppQam::kFileMenu, 6));
  // Close was chosen with the main window in front, and that window must survive it.
  EXPECT_NE(app.MainWindow()->GetPlatformWindow(), nullptr);

  showRenderWindow(8, 8);
  AdjustMenusForContext();
  EXPECT_TRUE(IsMenuItemEnabled(gHFileMenu, 6));
  EXPECT_TRUE(IsMenuItemEnabled(gHFileMenu, 9));
  // The main window, the animation window, a separator and the render window make 4; closing the
  // last takes the count back to 3.
  EXPECT_EQ(CountMenuItems(gHWindowMenu), 4);
  app.DoMenuResult(result(TorvaAppQam::kFileMenu, 6));
  EXPECT_EQ(app.RenderWindowCount(), 0);
  EXPECT_EQ(CountMenuItems(gHWindowMenu), 3);
}

TEST_F(QamMenus, RevertReloadsASavedSceneWithoutAskingAndLeavesANewOneAlone) {
  ASSERT_TRUE(TorvaAppQam::QamSetupMenuBar());
  // A new scene has no file: nothing happens.
  app.DoMenuResult(result(TorvaAppQam::kFileMenu, 1));
  ASSERT_EQ(sceneFile(), "");
  // Serves as a witness: had Revert replaced the unsaved scene, this object would be gone.
  new ObjectP(manager->GetScene(), "Kept");
  app.DoMenuResult(result(TorvaAppQam::kFileMenu, 10));
  EXPECT_NE(manager->GetScene()->object("Kept"), nullptr);

  open(projectPath("one.qra"));
  new ObjectP(manager->GetScene(), "Added");
  // The undo step makes this a changed scene, the state in which Quit and New do ask, so the empty
  // alert list below means that Revert skips the question.
  changeScene();
  app.DoMenuResult(result(TorvaAppQam::kFileMenu, 10));
  EXPECT_EQ(manager->GetScene()->object("Added"), nullptr);
  EXPECT_NE(manager->GetScene()->object("Box"), nullptr);
  EXPECT_TRUE(alerts.asked().empty());
}

TEST_F(QamMenus, ASceneOpenedFromTheFirstActionDialogIsSavedAndRevertedUnderItsFile) {
  ASSERT_TRUE(TorvaAppQam::QamSetupMenuBar());
  const std::string path = projectPath("first.qra");
  writeProject(path);
  // Clears away the scene writeProject left behind, so that the file name checked below can only
  // come from the dialog.
  manager->ClearScene(false);
  platform::FileDialogAnswer chosen;
  chosen.path = path;
  // Both answers are queued ahead of StartupDialog because its dialogs run inside that one call. A
  // pending count of 0 afterwards shows that the file dialog took its answer.
  platform::queueFileDialogAnswer(chosen);
  TorvaStartupDialog::QueueChoice(TorvaStartupDialog::kOpenScene);
  ASSERT_EQ(app.StartupDialog(nullptr), 0);
  ASSERT_EQ(platform::pendingFileDialogAnswers(), 0u);
  EXPECT_EQ(sceneFile(), path);

  // Save writes to it without asking for a file.
  new ObjectP(manager->GetScene(), "Saved");
  app.DoMenuResult(result(TorvaAppQam::kFileMenu, 7));
  EXPECT_EQ(platform::pendingFileDialogAnswers(), 0u);
  // Revert reads it again, the saved object with it.
  new ObjectP(manager->GetScene(), "Dropped");
  changeScene();
  app.DoMenuResult(result(TorvaAppQam::kFileMenu, 10));
  EXPECT_NE(manager->GetScene()->object("Saved"), nullptr);
  EXPECT_EQ(manager->GetScene()->object("Dropped"), nullptr);
  EXPECT_TRUE(alerts.asked().empty());
  platform::clearFileDialogAnswers();
}

TEST_F(QamMenus, ARecentSceneThatCannotBeOpenedIsReportedAndDropped) {
  ASSERT_TRUE(TorvaAppQam::QamSetupMenuBar());
  const std::string kept = projectPath("kept.qra"), gone = projectPath("gone.qra");
  writeProject(kept);
  // A new scene reads the preferences again: the entries come after it.
  ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);
  AFileSpec keptEntry(kept.c_str(), 0, 0), goneEntry(gone.c_str(), 0, 0);
  app.prefs.NewRecentProject(&keptEntry);
  app.prefs.NewRecentProject(&goneEntry);
  // The newest entry comes first, so item 1 is gone.qra. Once that is dropped, kept.qra moves up
  // and the same choice below opens it.
  app.DoMenuResult(result(TorvaAppQam::kRecentMenu, 1));
  EXPECT_EQ(alerts.texts(), std::vector<std::string>{"Unable to open:\rgone.qra"});
  ASSERT_EQ(app.prefs.GetRecentProjectCount(), 1);
  EXPECT_EQ(app.prefs.GetRecentProject(0)->spec.folder + "/" + app.prefs.GetRecentProject(0)->name, kept);
  // The failed open must leave the current scene, which has no file, as it was.
  EXPECT_EQ(sceneFile(), "");

  app.DoMenuResult(result(TorvaAppQam::kRecentMenu, 1));
  EXPECT_EQ(sceneFile(), kept);
  EXPECT_NE(manager->GetScene()->object("Box"), nullptr);
}

TEST_F(QamMenus, QuitAndNewAskAboutAChangeAndStopOnCancel) {
  ASSERT_TRUE(TorvaAppQam::QamSetupMenuBar());
  open(projectPath("one.qra"));
  changeScene();
  // The third button is the save prompt's Cancel and the second its No. After Cancel neither Quit
  // nor New may go on, though each has asked once, hence the 2 alerts.
  alerts.answer = eUserAnswer::kButton3;
  qrEventState::gDone = false;
  app.DoMenuResult(result(TorvaAppQam::kFileMenu, 14));
  EXPECT_FALSE(qrEventState::gDone);
  app.DoMenuResult(result(TorvaAppQam::kFileMenu, 1));
  EXPECT_EQ(sceneFile(), projectPath("one.qra"));
  EXPECT_EQ(alerts.asked().size(), 2u);

  alerts.answer = eUserAnswer::kButton2;
  // Removing the file first means that finding it afterwards proves the quit wrote the
  // preferences.
  std::filesystem::remove(prefsPath());
  app.DoMenuResult(result(TorvaAppQam::kFileMenu, 14));
  EXPECT_TRUE(qrEventState::gDone);
  EXPECT_TRUE(exists(prefsPath()));
  // Quitting only sets the done flag, so the test can still choose New, which now discards the
  // changed scene.
  app.DoMenuResult(result(TorvaAppQam::kFileMenu, 1));
  EXPECT_EQ(sceneFile(), "");
  EXPECT_EQ(manager->GetScene()->object("Box"), nullptr);
}

}  // namespace
