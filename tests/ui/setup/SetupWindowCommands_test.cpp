// The Set-Up window's commands and keys in an editing run on the headless
// screen: the offline camera keeps the user's placement apart from the
// animation's, OK closes or (with Command) renders a test frame, a render
// is stopped by its own button, the frame keys stay in the frame range, the
// swatch menus list their bins' items and the radio pair and the palette
// switch the viewer's view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenemanager/TorvaSceneManager.h"
#include "core/ScopeGuard.h"
#include "platform/resources/DeliverableResources.h"
#include "app/tracks/TorvaTrackManager.h"
#include "scene/Camera.h"
#include "scene/ObjectX.h"
#include "ui/setup/TorvaPane.h"
#include "tests/ui/setup/CameraTabTestSupport.h"
#include "tests/ui/setup/SetupTestSupport.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/panels/TorvaTabBase.h"
#include "ui/setup/TorvaSceneViewer.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrTabs.h"

namespace {

using platform::HostKey;

// Drives the Set-Up window with command messages and key events and checks what follows in its log
// of calls, its buttons and boxes, the camera and the current frame. The fixture makes tracks and
// window over the one-box scene, lets the waiting events run, then empties the log, so a test
// finds just what its own commands caused. Input sent through the screen reaches the window only
// once the events are pumped, while command() and key() call the window directly. Two window
// subclasses replace the render with one that only notes its start, which holds the window in its
// rendering state until a command stops it.
class SetupCommandsTest : public setuptest::BoxSceneTest {
 protected:
  // The order counts: the box gets its tracks before the window is made, and the log is cleared
  // after the pump, so that calls made while starting up cannot satisfy a later logged() check.
  // The cast leaves camera null when the scene's first camera is of another class.
  void SetUp() override {
    BoxSceneTest::SetUp();
    app.trackManager.CreateTracksForOrphanObjects();
    app.InitOptionsWindow();
    window()->ViewerSceneInit();
    window()->SetUpForRunning();
    window()->ShowForRun();
    pump();
    window()->ClearCalls();
    camera = dynamic_cast<Camera*>(scene->camera(0));
  }
  // Skips the control itself: no click takes place, so a box or strip has whatever state the test
  // or the handler gives it.
  void command(long id, long code = 0) { window()->SendMessage(id, code, eEventPlatform); }
  // A key as the window receives it, with the modifiers given.
  void key(long code, bool command, bool shift = false) {
    // The code goes in both as the event's message and as its key. All three modifiers are set
    // outright, so the event carries exactly those asked for, and Option never.
    qrEvent event(window(), nullptr, Point{0, 0}, code, eEventPlatform);
    event.m_Key = code;
    event.m_CommandDown = command;
    event.m_ShiftDown = shift;
    event.m_OptionDown = false;
    window()->OnKeyDown(event);
  }
  // Compares whole entries, so "render scene 1" would not match "render scene 1 frame". The log
  // grows until ClearCalls, so an entry from an earlier step still counts.
  bool logged(const std::string& call) {
    for (const std::string& c : window()->Calls())
      if (c == call) return true;
    return false;
  }
  bool offline() { return manager->GetCameraOffline(); }
  // Relies on GetItemTextByIndex giving false past the last item to end the loop. Separators are
  // listed too, as "---", so their places are compared along with the labels.
  std::vector<std::string> items(qrMenu* menu) {
    std::vector<std::string> out;
    char text[qrMenu::kItemTextSize];
    for (long i = 0; menu->GetItemTextByIndex(i, text); ++i) out.push_back(text);
    return out;
  }

  Camera* camera = nullptr;
};

TEST_F(SetupCommandsTest, GoingOfflineTwiceKeepsTheAnimationsPlacementAndForceSendsAgain) {
  ASSERT_NE(camera, nullptr);
  // A copy, taken before anything moves the camera; it stands for the animation's placement in the
  // checks below.
  const Vector3 live = camera->getEye();
  window()->SetCameraOffline(true, false, false, true);
  EXPECT_TRUE(offline());
  EXPECT_TRUE(window()->OfflineCameraBox()->IsCheckOn());
  // The user moves the offline camera; asking again changes nothing.
  const Vector3 own = live + Vector3(0, 0, 50);
  camera->setEye(own);
  // Without force (the third argument) a repeated request must do nothing. If it stored the camera
  // again, own would replace live as the animation's placement, and going online would end 50
  // units off in z.
  window()->SetCameraOffline(true, false, false, true);
  window()->SetCameraOffline(false, false, false, true);
  EXPECT_FALSE(offline());
  EXPECT_FALSE(window()->OfflineCameraBox()->IsCheckOn());
  EXPECT_NEAR((camera->getEye() - live).length(), 0, 1e-9) << "back on the animation's placement";
  // Offline again: the user's placement comes back.
  window()->SetCameraOffline(true, false, false, true);
  // The user's placement has to outlast the time online, so the window keeps two placements and
  // swaps them at each change.
  EXPECT_NEAR((camera->getEye() - own).length(), 0, 1e-9);
  // With force the command goes again: the placement now held is taken
  // for the animation's.
  window()->SetCameraOffline(true, false, true, true);
  // The same step online gave live before; now it gives own, since the forced call stored the eye
  // held at that moment, live plus 50 in z, as the animation's.
  window()->SetCameraOffline(false, false, false, true);
  EXPECT_NEAR((camera->getEye() - own).length(), 0, 1e-9);
}

TEST_F(SetupCommandsTest, TheOfflineCameraMarksThePreviewWithItsLabel) {
  // The label picture is one of the deliverable's resources.
  SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
  // Runs however the test ends, a failed ASSERT included. This fixture's TearDown does not reset
  // the resource folder, so without this it would stay set for the tests that follow.
  ScopeExit noResources([] { SetDeliverableResourceFolder(""); });
  window()->RefreshViewer();
  pump();
  // Taken after a refresh and a pump, so the picture to compare with is a finished drawing of the
  // online view. The samples are every third pixel each way.
  const std::vector<uint32_t> online = previewPixels();
  window()->SetCameraOffline(true, false, false, true);
  pump();
  EXPECT_NE(previewPixels(), online);
  // The label is the placeholder picture, read when first drawn.
  EXPECT_EQ(window()->GetOfflineTexWidth(), 128);
  EXPECT_EQ(window()->GetOfflineTexHeight(), 16);
  window()->SetCameraOffline(false, false, false, true);
  pump();
  // Exact equality: going online must remove the label and leave nothing else changed in the
  // sampled pixels.
  EXPECT_EQ(previewPixels(), online);
  window()->ClearTextures();
  EXPECT_EQ(window()->GetOfflineTexWidth(), 0);
}

TEST_F(SetupCommandsTest, GoingOnlineCanLeaveTheBoxDisabled) {
  window()->SetCameraOffline(true, false, false, false);
  // The second argument is what leaves the box disabled on the way online. Going offline again
  // must enable it, or the user would have no box to return with.
  window()->SetCameraOffline(false, true, false, false);
  EXPECT_FALSE(offline());
  EXPECT_TRUE(window()->OfflineCameraBox()->IsDisabled());
  window()->SetCameraOffline(true, false, false, false);
  EXPECT_FALSE(window()->OfflineCameraBox()->IsDisabled());
  EXPECT_TRUE(offline());
}

TEST_F(SetupCommandsTest, OKClosesKeepingEditsAndWithCommandRendersATestFrameInstead) {
  // The screen's left Ctrl counts as Command here. The dispatcher learns of it only when the pump
  // handles the event, and the label changes only at the next OnIdle, so both steps are needed.
  screen.keyDown(HostKey::LeftCtrl);
  pump();
  ASSERT_TRUE(qrEvent::IsCommandDown());
  window()->OnIdle();
  EXPECT_TRUE(window()->IsTestLabelShown());
  EXPECT_STREQ(window()->OKButton()->GetWindowName(), "Test");
  command(TorvaSetupWindow::kOKID);
  EXPECT_TRUE(logged("render scene 0"));
  EXPECT_FALSE(window()->WasOK());
  EXPECT_STREQ(window()->OKButton()->GetWindowName(), "OK") << "the render ended and gave the title back";
  // Command let go with Shift held keeps the label until Shift goes too.
  screen.keyDown(HostKey::LeftShift);
  pump();
  screen.keyUp(HostKey::LeftCtrl);
  pump();
  // The render has already put "OK" back, so the test sets the title by hand to see whether the
  // idle step keeps it while Shift alone is held.
  window()->OKButton()->SetName("Test");
  window()->OnIdle();
  EXPECT_TRUE(window()->IsTestLabelShown());
  screen.keyUp(HostKey::LeftShift);
  pump();
  window()->OnIdle();
  EXPECT_FALSE(window()->IsTestLabelShown());
  EXPECT_STREQ(window()->OKButton()->GetWindowName(), "OK");

  // The first OK logged "render scene 0"; without clearing the log, the check that a plain OK
  // renders nothing would fail.
  window()->ClearCalls();
  command(TorvaSetupWindow::kOKID);
  EXPECT_FALSE(logged("render scene 0"));
  EXPECT_TRUE(window()->WasOK());
  // WasOK is true from the line before, so this shows that Cancel takes an earlier OK back.
  command(TorvaSetupWindow::kCancelID);
  EXPECT_FALSE(window()->WasOK());
}

TEST_F(SetupCommandsTest, CommandRRendersTheFrameAndTheOfflineCameraIsSuspendedAroundIt) {
  window()->SetCameraOffline(true, false, false, false);
  // The render begins and ends within this call, so its end state can be checked at once, with the
  // camera offline again and its box checked.
  key('r', true);
  EXPECT_TRUE(logged("render scene 1 frame"));
  EXPECT_FALSE(window()->IsRendering());
  EXPECT_TRUE(offline()) << "back offline after the render";
  EXPECT_TRUE(window()->OfflineCameraBox()->IsCheckOn());
}

// A render that runs until it is stopped.
class RunningRenderWindow : public TorvaSetupWindow {
 public:
  using TorvaSetupWindow::TorvaSetupWindow;
  // Returns without ending the render, so IsRendering stays true after the command, which the
  // window's own render would not allow a test to see.
  void DoRenderScene(int what, bool) override { started.push_back(what); }
  std::vector<int> started;
};

TEST_F(SetupCommandsTest, ASecondRenderCommandOrOKStopsARunningRender) {
  RunningRenderWindow running({10, 50, 950, 557}, "Renders");
  running.SendMessage(TorvaSetupWindow::kRenderID, 1, eEventPlatform);
  EXPECT_TRUE(running.IsRendering());
  EXPECT_STREQ(running.OKButton()->GetWindowName(), "Stop");
  // The same message now means stop. The list of starts still holds a single 1 afterwards, which
  // proves that no second render was begun.
  running.SendMessage(TorvaSetupWindow::kRenderID, 1, eEventPlatform);
  EXPECT_FALSE(running.IsRendering());
  EXPECT_STREQ(running.OKButton()->GetWindowName(), "OK");
  EXPECT_EQ(running.started, (std::vector<int>{1}));
  // OK while a render runs only stops it.
  running.SendMessage(TorvaSetupWindow::kRenderID, 1, eEventPlatform);
  // While a render runs, OK is used up by stopping it, so WasOK stays false and the window does
  // not count as closed with OK.
  running.SendMessage(TorvaSetupWindow::kOKID, 0, eEventPlatform);
  EXPECT_FALSE(running.IsRendering());
  EXPECT_FALSE(running.WasOK());
  EXPECT_STREQ(running.OKButton()->GetWindowName(), "OK");
}

// The standalone application's window: "Render Frame" and "Render Movie"
// only, and its OK button renders the frame range instead of closing.
class StandaloneButtonsTest : public setuptest::StandaloneCameraTabTest {};

// Like the window above, it leaves the render running, but it also notes the extent, so "1 range"
// and "1 frame" tell the two buttons' renders apart.
class RecordingRenderWindow : public TorvaSetupWindow {
 public:
  using TorvaSetupWindow::TorvaSetupWindow;
  void DoRenderScene(int what, bool frameOnly) override {
    started.push_back(std::to_string(what) + (frameOnly ? " frame" : " range"));
  }
  std::vector<std::string> started;
};

TEST_F(StandaloneButtonsTest, RenderMovieRendersTheRangeAndEachButtonStopsItsOwnRender) {
  RecordingRenderWindow window({10, 50, 950, 557}, "Renders");
  // The getters give null for buttons this window does not make, so code shared with the plug-in's
  // window must check them before use.
  for (qrButton* absent : {window.UndoButton(), window.RedoButton(), window.HelpButton(), window.CancelButton()})
    EXPECT_EQ(absent, nullptr);
  ASSERT_NE(window.RenderButton(), nullptr);
  EXPECT_STREQ(window.RenderButton()->GetWindowName(), "Render Frame");
  EXPECT_STREQ(window.OKButton()->GetWindowName(), "Render Movie");

  window.SendMessage(TorvaSetupWindow::kOKID, 0, eEventPlatform);
  EXPECT_EQ(window.started, (std::vector<std::string>{"1 range"}));
  EXPECT_TRUE(window.IsRendering());
  EXPECT_STREQ(window.OKButton()->GetWindowName(), "Stop");
  // The button that started the render is the one that stops it and carries "Stop"; the other
  // keeps its own title.
  EXPECT_EQ(window.GetCancelRenderButton(), window.OKButton());
  window.SendMessage(TorvaSetupWindow::kOKID, 0, eEventPlatform);
  EXPECT_FALSE(window.IsRendering());
  EXPECT_FALSE(window.WasOK()) << "the standalone's window never closes through this button";
  EXPECT_STREQ(window.OKButton()->GetWindowName(), "Render Movie");

  window.SendMessage(TorvaSetupWindow::kRenderID, 1, eEventPlatform);
  // The message that stopped the range added no entry; only real starts are listed.
  EXPECT_EQ(window.started, (std::vector<std::string>{"1 range", "1 frame"}));
  EXPECT_STREQ(window.RenderButton()->GetWindowName(), "Stop");
  EXPECT_STREQ(window.OKButton()->GetWindowName(), "Render Movie");
  EXPECT_EQ(window.GetCancelRenderButton(), window.RenderButton());
  window.SendMessage(TorvaSetupWindow::kRenderID, 1, eEventPlatform);
  EXPECT_FALSE(window.IsRendering());
  EXPECT_STREQ(window.RenderButton()->GetWindowName(), "Render Frame");
}

TEST_F(SetupCommandsTest, FrameKeysStayInsideTheFrameRange) {
  ASSERT_NE(window()->AnimWindow(), nullptr);
  TorvaTrackManager& tracks = app.trackManager;
  tracks.SetFrameStart(0);
  tracks.SetFrameEnd(40);
  // In these rows keys 28 and 30 go back and 29 and 31 go forward, by one frame or by ten with
  // Shift, held within 0 to 40. So 15 with Shift gives 5, 3 gives 0 rather than -7, and 37 gives
  // 40 rather than 47.
  const struct {
    int from;
    long key;
    bool shift;
    int to;
  } cases[] = {
      {0, 28, false, 0},  {0, 30, true, 0},    {5, 28, false, 4},   {15, 30, true, 5},  {3, 28, true, 0},
      {37, 29, true, 40}, {40, 31, false, 40}, {10, 31, false, 11}, {10, 29, true, 20},
  };
  for (const auto& c : cases) {
    window()->AnimWindow()->SetFrame(c.from, false);
    ASSERT_EQ(tracks.GetCurrFrame(), c.from);
    key(c.key, true, c.shift);
    EXPECT_EQ(tracks.GetCurrFrame(), c.to) << "from " << c.from << " key " << c.key << (c.shift ? " shift" : "");
  }
  // Home goes to the first frame.
  tracks.SetFrameStart(6);
  key(1, false);
  EXPECT_EQ(tracks.GetCurrFrame(), 6);
}

TEST_F(SetupCommandsTest, ASpaceTapPlaysTheWorkAreaAndTheNextTapStopsWhatPlays) {
  TorvaAnimWindow* anim = window()->AnimWindow();
  ASSERT_NE(anim, nullptr);
  // A tap is a press followed by a release, so both handlers must run.
  auto tap = [&] {
    key(' ', false);
    qrEvent up(window(), nullptr, Point{0, 0}, ' ', eEventPlatform);
    up.m_Key = ' ';
    window()->OnKeyUp(up);
  };
  tap();
  EXPECT_TRUE(anim->AmIPlaying());
  EXPECT_TRUE(anim->AmIPlayingWorkspace());
  tap();
  EXPECT_FALSE(anim->AmIPlaying()) << "the work area was playing";
  // Starts the frame range instead of the work area; the next tap must stop it, not switch to
  // playing the work area.
  anim->PlayCommand(TorvaAnimWindow::kPlay);
  tap();
  EXPECT_FALSE(anim->AmIPlaying()) << "the frame range was playing";
}

TEST_F(SetupCommandsTest, KeysReachTheObjectTabAndUndo) {
  key(127, false);
  key(8, false);
  key('a', true);
  std::vector<std::string> tab;
  // The commands sent, not what the tab then does with them.
  for (const std::string& c : window()->Calls())
    if (c.rfind("object tab 1", 0) == 0) tab.push_back(c);
  EXPECT_EQ(tab, (std::vector<std::string>{"object tab 11008 0", "object tab 11008 0", "object tab 11017 1002"}));
  window()->ClearCalls();
  key('z', true);
  key('Z', true, true);
  key('y', true);
  std::vector<std::string> steps;
  for (const std::string& c : window()->Calls())
    if (c == "undo" || c == "redo") steps.push_back(c);
  // Redo has two keys, Command-Shift-Z and Command-Y, hence two entries for it after the one undo.
  EXPECT_EQ(steps, (std::vector<std::string>{"undo", "redo", "redo"}));
}

TEST_F(SetupCommandsTest, TheSwatchMenusListTheirBinsItems) {
  const struct {
    int menu;
    std::vector<std::string> items;
  } cases[] = {
      {TorvaSetupWindow::kMaterialMenu,
       {"Duplicate Selected Materials", "Select All Unused", "Delete Selected Materials", "---", "Clear Bin"}},
      {TorvaSetupWindow::kObjectStyleMenu,
       {"Save Object Style", "Apply Object Style", "Unlink Object Style", "Remove Object Style", "---",
        "Duplicate Object Style", "Select All Unused", "Delete Selected Object Styles", "---", "Show Names and Notes",
        "Clear Bin"}},
      {TorvaSetupWindow::kLightMenu,
       {"Apply Swatch to Light", "---", "Duplicate Light Swatch", "Delete Selected Swatches", "---", "Clear Bin"}},
      {TorvaSetupWindow::kLightingStyleMenu,
       {"Save Lighting Style", "Apply Lighting Style", "---", "Duplicate Lighting Style",
        "Delete Selected Lighting Styles", "---", "Clear Bin"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(items(window()->SwatchMenu(c.menu)), c.items) << "menu " << c.menu;
  }
  // A menu of another identifier is left as it is.
  qrRect r(0, 0, 100, 17);
  // 4242 is none of the swatch menus' identifiers, so loading must neither clear this menu nor add
  // to it.
  qrMenu other(r, window()->RightPane(), 4242);
  other.AddMenuItem("Mine", 1);
  window()->LoadSwatchMenu(&other);
  EXPECT_EQ(items(&other), (std::vector<std::string>{"Mine"}));
}

TEST_F(SetupCommandsTest, TheRadioPairAndThePaletteSwitchTheViewersView) {
  TorvaSceneViewer* viewer = window()->SceneViewer();
  // Without a styled selection the material set-up keeps the scene view.
  command(TorvaSetupWindow::kMaterialSetUpID);
  EXPECT_TRUE(window()->MaterialSetUpBox()->IsCheckOn());
  EXPECT_FALSE(window()->ScenePreviewBox()->IsCheckOn());
  EXPECT_TRUE(window()->IsPaletteShowing());
  // The palette can show while the viewer stays in the scene view; the two are separate states,
  // and the profile view needs a selected object with a style.
  EXPECT_EQ(viewer->GetViewerState(), TorvaSceneViewer::kSceneView);
  command(TorvaSetupWindow::kScenePreviewID);
  EXPECT_FALSE(window()->IsPaletteShowing());
  EXPECT_TRUE(window()->ScenePreviewBox()->IsCheckOn());

  selectExtruded();
  command(TorvaSetupWindow::kMaterialSetUpID);
  EXPECT_EQ(viewer->GetViewerState(), TorvaSceneViewer::kProfileView);
  EXPECT_TRUE(window()->PaletteBox()->IsCheckOn());
  EXPECT_FALSE(window()->MaterialPalette()->IsHidden());
  // The palette takes the left tab's place, so one is hidden whenever the other shows in these
  // checks.
  EXPECT_TRUE(window()->CurrentLeftTab()->IsHidden());
  // Unchecking "Palette" returns to the scene view.
  window()->PaletteBox()->SetCheckOff();
  command(TorvaSetupWindow::kPaletteID);
  EXPECT_EQ(viewer->GetViewerState(), TorvaSceneViewer::kSceneView);
  EXPECT_TRUE(window()->MaterialPalette()->IsHidden());
  EXPECT_FALSE(window()->CurrentLeftTab()->IsHidden());
}

TEST_F(SetupCommandsTest, TheStripsAndTheObjectKindShowTheirRightTabs) {
  command(TorvaSetupWindow::kLightStripID, 1);
  EXPECT_EQ(window()->GetRightTab(), TorvaSetupWindow::kLightingStylesTab);
  EXPECT_EQ(window()->LightStrip()->GetCurrentTab(), 1);
  command(TorvaSetupWindow::kObjectStripID, 1);
  EXPECT_EQ(window()->GetRightTab(), TorvaSetupWindow::kMaterialsTab);
  EXPECT_TRUE(logged("extruded object tab selection changed"));
  // A primitive selection shows its tab under the strip's first tab.
  command(TorvaSetupWindow::kObjectKindID, 3);
  EXPECT_EQ(window()->GetRightTab(), TorvaSetupWindow::kPrimitiveObjectTab);
  // The strip was last sent to its second tab; choosing the object kind must move it back as well,
  // or it would disagree with the tab on view. The primitive tab has no swatch menu, so the
  // current one is null.
  EXPECT_EQ(window()->ObjectStrip()->GetCurrentTab(), 0);
  EXPECT_EQ(window()->CurrentSwatchMenu(), nullptr);
}

}  // namespace
