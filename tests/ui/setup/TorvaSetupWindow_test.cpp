// The viewer placed in the Set-Up window's stand-in, worked by the mouse on
// the headless screen: the toolbar over the preview chooses the
// controller's mode and tool, a drag in the preview moves the camera with
// one undo step, a click selects, the profile view shows its own toolbar.
#include "ui/setup/TorvaSetupWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/tracks/TorvaTrackManager.h"
#include "demo/scenerender/TitleScene.h"
#include "app/undo/VeskUndo.h"
#include "scene/Camera.h"
#include "scene/DAGNode.h"
#include "scene/ObjectP.h"
#include "scene/ObjectX.h"
#include "scene/SceneX.h"
#include "tests/ui/setup/SetupTestSupport.h"
#include "ui/panels/TorvaPanelsLink.h"
#include "ui/panels/TorvaProfToolbar.h"
#include "ui/panels/TorvaToolbar.h"
#include "ui/panels/TorvaViewerWindow.h"
#include "ui/setup/TorvaPane.h"
#include "ui/setup/TorvaSceneViewer.h"
#include "ui/setup/manipulators/Manipulator.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPictureButton.h"

namespace {

using platform::HostKey;

class SetupViewerTest : public setuptest::BoxSceneTest {
 protected:
  void SetUp() override {
    BoxSceneTest::SetUp();
    // A cube 200 across at the origin, where the new scene's camera looks.
    box->setPrimitiveType(ObjectP::kCube);
    box->setPrimVal1(200);
    box->setPrimVal2(200);
    box->setPrimVal3(200);
    box->makeDirty(Object::kMeshStale | Object::kBoundsStale);
    app.trackManager.CreateTracksForOrphanObjects();
    VeskUndoStacksize(scene, 20);
    // The tests drag on purpose: no tweak notice.
    TorvaTrackManager::m_HaveINotifiedAboutTweaks = true;
    openForRun();
    window()->ClearCalls();
  }
  // The Set-Up window made and shown as an editing run shows it.
  void openForRun() {
    app.InitOptionsWindow();
    window()->ViewerSceneInit();
    window()->SetViewerState(0, false);
    window()->SetUpForRunning();
    window()->ShowForRun();
    pump();
  }
  // The screen point of a point of a window of the Set-Up window.
  int sx(qrWindow* w, int x) {
    qrRect r;
    w->GetWindowRectGlobal(&r);
    return static_cast<int>(window()->GetPlatformWindow()->content.left + r.left + x);
  }
  int sy(qrWindow* w, int y) {
    qrRect r;
    w->GetWindowRectGlobal(&r);
    return static_cast<int>(window()->GetPlatformWindow()->content.top + r.top + y);
  }
  TorvaViewerWindow* preview() { return window()->ViewerWindow(); }
  TorvaSceneViewer* controller() { return window()->SceneViewer(); }
  TorvaToolbar* toolbar() { return window()->Toolbar(); }
  qrRect previewSize() {
    qrRect r;
    preview()->GetClientRect(r);
    return r;
  }
  // A press in the preview at (x, y), moved by (dx, dy) in steps, released.
  void drag(int x, int y, int dx, int dy, const std::vector<HostKey>& held = {}) {
    // Long enough after the last press not to make a double click.
    screen.wait(120);
    for (HostKey k : held) screen.keyDown(k);
    screen.mouseDown(sx(preview(), x), sy(preview(), y));
    for (int step = 1; step <= 4; ++step)
      screen.mouseMove(sx(preview(), x + dx * step / 4), sy(preview(), y + dy * step / 4));
    screen.mouseUp(sx(preview(), x + dx), sy(preview(), y + dy));
    pump();
    for (HostKey k : held) screen.keyUp(k);
    pump();
  }
  void clickButton(qrWindow* button) {
    click(button);
    pump();
  }
  int undoSteps() {
    int undo = 0, redo = 0;
    VeskUndoState(scene, &undo, &redo);
    return undo;
  }
  bool logged(const std::string& call) {
    for (const std::string& c : window()->Calls())
      if (c == call) return true;
    return false;
  }
};

TEST_F(SetupViewerTest, TheToolbarStandsUnderThePreviewInTheBottomPane) {
  qrRect bar, view, pane;
  toolbar()->GetWindowRectGlobal(&bar);
  preview()->GetWindowRectGlobal(&view);
  window()->BottomPane()->GetWindowRectGlobal(&pane);
  EXPECT_GE(bar.top, view.bottom);
  EXPECT_GE(bar.top, pane.top);
  EXPECT_LE(bar.bottom, pane.bottom);
  EXPECT_GE(bar.left, pane.left);
  EXPECT_LE(bar.right, pane.right);
  // The profile toolbar takes the same place.
  qrRect profile;
  window()->ProfileToolbar()->GetWindowRectGlobal(&profile);
  EXPECT_EQ(profile.left, bar.left);
  EXPECT_EQ(profile.top, bar.top);
  EXPECT_EQ(profile.right, bar.right);
  EXPECT_EQ(profile.bottom, bar.bottom);
  // The controller measures drags in the preview's own pixels.
  const qrRect size = previewSize();
  EXPECT_EQ(controller()->GetView(), MViewport::ofSize(int(size.right - size.left), int(size.bottom - size.top)));
  // The toolbar shows the window's starting mode and tool.
  EXPECT_EQ(toolbar()->CurrentModeButton(), toolbar()->Button(TorvaToolbar::kObjectModeID));
  EXPECT_EQ(toolbar()->CurrentToolButton(), toolbar()->Button(TorvaToolbar::kTumbleID));
}

TEST_F(SetupViewerTest, ThePreviewShowsTheSceneAndRepaintsWhenTheControllerAsks) {
  window()->RefreshViewer();
  pump();
  const std::vector<uint32_t> shown = previewPixels();
  // The box stands out of the preview's background.
  const long drawn = std::count_if(shown.begin(), shown.end(), [&](uint32_t p) { return p != shown.front(); });
  EXPECT_GT(drawn, long(shown.size() / 50));
  // The camera turned: the controller's redraw shows it at once.
  Camera* camera = window()->GetViewerCamera();
  ASSERT_NE(camera, nullptr);
  camera->setTumbleLeftRight(camera->getTumbleLeftRight() + 40);
  controller()->RefreshViewer();
  EXPECT_NE(previewPixels(), shown);
  // So does the viewer set up for the scene again.
  const std::vector<uint32_t> turned = previewPixels();
  box->localTransform().setTranslation(Vector3(150, 0, 0));
  window()->ViewerSceneInit();
  pump();
  EXPECT_NE(previewPixels(), turned);
}

TEST_F(SetupViewerTest, PointingAtAToolbarButtonShowsItsHelpAndKeepsTheButtons) {
  qrRect bar;
  toolbar()->GetWindowRectGlobal(&bar);
  // The toolbar's pixels: the help strip above the buttons, and the row.
  const auto strip = [&](long top, long bottom) {
    std::vector<uint32_t> out;
    for (long y = bar.top + top; y < bar.top + bottom; ++y)
      for (long x = bar.left; x < bar.left + 140; ++x)
        out.push_back(window()->GetPlatformPort()->pixels.rgb(int(x), int(y)));
    return out;
  };
  const std::vector<uint32_t> help = strip(0, TorvaToolbar::kButtonTop);
  const std::vector<uint32_t> row = strip(TorvaToolbar::kButtonTop, TorvaToolbar::kButtonTop + 22);
  qrWindow* camera = toolbar()->Button(TorvaToolbar::kCameraModeID);
  screen.mouseMove(sx(camera, 12), sy(camera, 11));
  pump();
  EXPECT_NE(strip(0, TorvaToolbar::kButtonTop), help) << "the help text shows";
  EXPECT_EQ(strip(TorvaToolbar::kButtonTop, TorvaToolbar::kButtonTop + 22), row) << "the buttons stay";
}

TEST_F(SetupViewerTest, AToolbarClickSetsTheControllersToolAndTheManipulatorsTranslation) {
  struct Case {
    long button;
    int tool;       // the controller's
    int manipTool;  // the manipulator's
  };
  const Case cases[] = {
      {TorvaToolbar::kRollID, TorvaSceneViewer::kRollTool, Manipulator::kRoll},
      {TorvaToolbar::kTrackID, TorvaSceneViewer::kTrackTool, Manipulator::kTrack},
      {TorvaToolbar::kDollyID, TorvaSceneViewer::kDollyTool, Manipulator::kDolly},
      {TorvaToolbar::kScaleID, TorvaSceneViewer::kScaleTool, Manipulator::kScale},
      {TorvaToolbar::kSelectionID, TorvaSceneViewer::kSelectionTool, Manipulator::kSelect},
      {TorvaToolbar::kZoomID, TorvaSceneViewer::kZoomTool, Manipulator::kZoom},
      {TorvaToolbar::kTumbleID, TorvaSceneViewer::kTumbleTool, Manipulator::kTumble},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    clickButton(toolbar()->Button(c.button));
    EXPECT_EQ(controller()->GetManipulatorTool(), c.tool);
    EXPECT_EQ(window()->GetViewerTool(), c.tool);
    ASSERT_NE(controller()->GetManipulator(), nullptr);
    EXPECT_EQ(controller()->GetManipulator()->getTool(), c.manipTool);
    EXPECT_EQ(toolbar()->CurrentToolButton(), toolbar()->Button(c.button));
  }
}

TEST_F(SetupViewerTest, TheModeButtonsReachTheWindowsControlsAndTheController) {
  struct Case {
    long button;
    int mode;
    const char* call;  // what the window was asked
  };
  // From object mode: entering light mode swaps the right-hand tabs, and
  // so does leaving it.
  const Case cases[] = {
      {TorvaToolbar::kCameraModeID, TorvaSceneViewer::kCameraMode, "camera controls"},
      {TorvaToolbar::kLightModeID, TorvaSceneViewer::kLightMode, "light controls swap"},
      {TorvaToolbar::kObjectModeID, TorvaSceneViewer::kObjectMode, "object controls swap"},
      {TorvaToolbar::kLightModeID, TorvaSceneViewer::kLightMode, "light controls swap"},
      {TorvaToolbar::kCameraModeID, TorvaSceneViewer::kCameraMode, "camera controls swap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    window()->ClearCalls();
    clickButton(toolbar()->Button(c.button));
    EXPECT_TRUE(logged(c.call));
    EXPECT_EQ(controller()->GetManipulatorMode(), c.mode);
  }
  // Clicking the current mode again asks nothing.
  window()->ClearCalls();
  clickButton(toolbar()->Button(TorvaToolbar::kCameraModeID));
  EXPECT_FALSE(logged("camera controls"));
}

TEST_F(SetupViewerTest, ADragInThePreviewMovesTheCameraWithOneUndoStep) {
  clickButton(toolbar()->Button(TorvaToolbar::kCameraModeID));
  Camera* camera = window()->GetViewerCamera();
  ASSERT_NE(camera, nullptr);
  // What the camera tools change: the orbit's angles, roll, distance and
  // target.
  const auto placement = [camera] {
    return std::vector<double>{camera->getTumbleLeftRight(), camera->getTumbleUpDown(), camera->getRoll(),
                               camera->getDistance(),        camera->getTarget().x,     camera->getTarget().y,
                               camera->getTarget().z};
  };
  for (long button : {TorvaToolbar::kTumbleID, TorvaToolbar::kRollID, TorvaToolbar::kTrackID, TorvaToolbar::kDollyID}) {
    SCOPED_TRACE(button);
    clickButton(toolbar()->Button(button));
    const std::vector<double> before = placement();
    const int steps = undoSteps();
    const qrRect size = previewSize();
    drag(int(size.right / 2), int(size.bottom / 2), 40, 30);
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_NE(placement(), before);
    EXPECT_FALSE(preview()->IsPressed());
    // The step takes the camera back.
    window()->DoUndo();
    EXPECT_EQ(placement(), before);
  }
  // The objects did not move.
  EXPECT_EQ(box->localTransform().translation(), Vector3(0, 0, 0));
}

TEST_F(SetupViewerTest, UndoingAnObjectDragShowsTheObjectBackInThePreview) {
  clickButton(toolbar()->Button(TorvaToolbar::kObjectModeID));
  clickButton(toolbar()->Button(TorvaToolbar::kTrackID));
  scene->deselectAll();
  const qrRect size = previewSize();
  drag(int(size.right / 2), int(size.bottom / 2), 0, 0);
  ASSERT_EQ(scene->selectedCount(), 1);
  const std::vector<uint32_t> before = previewPixels();
  drag(int(size.right / 2), int(size.bottom / 2), 60, 0);
  EXPECT_NE(previewPixels(), before);
  window()->DoUndo();
  pump();
  EXPECT_EQ(previewPixels(), before);
}

TEST_F(SetupViewerTest, AnObjectDragMovesTheSelectionAndKeepsTheMoveAfterTheRelease) {
  clickButton(toolbar()->Button(TorvaToolbar::kObjectModeID));
  clickButton(toolbar()->Button(TorvaToolbar::kTrackID));
  scene->deselectAll();
  scene->select(box);
  const int steps = undoSteps();
  const qrRect size = previewSize();
  drag(int(size.right / 2), int(size.bottom / 2), 60, 0);
  EXPECT_EQ(undoSteps(), steps + 1);
  EXPECT_NE(box->localTransform().translation(), Vector3(0, 0, 0));
  // The step puts the box back, in the scene and in the pose.
  window()->DoUndo();
  EXPECT_EQ(box->localTransform().translation(), Vector3(0, 0, 0));
  app.trackManager.SetFrame(app.trackManager.GetCurrFrame());
  EXPECT_EQ(box->localTransform().translation(), Vector3(0, 0, 0));
}

TEST_F(SetupViewerTest, TheSpaceBarWithCommandTumblesTheCameraInObjectModeAndGivesTheSettingBack) {
  clickButton(toolbar()->Button(TorvaToolbar::kScaleID));
  Camera* camera = window()->GetViewerCamera();
  ASSERT_NE(camera, nullptr);
  const double leftRight = camera->getTumbleLeftRight();
  const Vector3 boxScale = box->localTransform().scale();
  drag(50, 50, 40, 0, {HostKey::Space, HostKey::LeftCtrl});
  EXPECT_NE(camera->getTumbleLeftRight(), leftRight);
  EXPECT_EQ(box->localTransform().scale(), boxScale);
  EXPECT_EQ(controller()->GetManipulatorMode(), TorvaSceneViewer::kObjectMode);
  EXPECT_EQ(controller()->GetManipulatorTool(), TorvaSceneViewer::kScaleTool);
  EXPECT_EQ(toolbar()->CurrentToolButton(), toolbar()->Button(TorvaToolbar::kScaleID));
}

TEST_F(SetupViewerTest, AClickSelectsTheObjectUnderItAndOnEmptySpaceDeselects) {
  const qrRect size = previewSize();
  scene->deselectAll();
  drag(int(size.right / 2), int(size.bottom / 2), 0, 0);
  ASSERT_EQ(scene->selectedCount(), 1);
  EXPECT_EQ(scene->selected(0), static_cast<SceneMember*>(box));
  // The release re-read the selection for the tabs.
  EXPECT_TRUE(logged("object tab selection changed"));
  // The release kept the camera where it was (the light tab's preview
  // camera follows it, not the other way round).
  Camera* camera = window()->GetViewerCamera();
  ASSERT_NE(camera, nullptr);
  const double distance = camera->getDistance();
  drag(3, 3, 0, 0);
  EXPECT_EQ(camera->getDistance(), distance);
  EXPECT_EQ(scene->selectedCount(), 0);
}

// The example title's characters in the viewer: a click selects the
// character under it, an Option-click every character of its text.
class SetupViewerTextTest : public SetupViewerTest {
 protected:
  void SetUp() override {
    SetupViewerTest::SetUp();
    app.DeleteOptionsWindow();
    // The title brings its own viewing camera, framing the text.
    scene->deleteMember(box);
    scene->deleteMember(scene->camera("dflt_cam"));
    TitleOptions options;
    options.lines = {"XXX"};
    options.shadows = false;
    std::string error;
    ASSERT_TRUE(buildTitleScene(*scene, options, &error)) << error;
    app.trackManager.CreateTracksForOrphanObjects();
    openForRun();
  }
  std::string selection() {
    std::string out;
    for (int i = 0; i < scene->selectedCount(); ++i)
      out += (out.empty() ? "" : ", ") + std::string(scene->selected(i)->name());
    return out;
  }
};

TEST_F(SetupViewerTextTest, AClickSelectsACharacterAndAnOptionClickTheWholeText) {
  ASSERT_EQ(scene->objectCount(), 3);
  clickButton(toolbar()->Button(TorvaToolbar::kObjectModeID));
  const qrRect size = previewSize();
  scene->deselectAll();
  drag(int(size.right / 2), int(size.bottom / 2), 0, 0);
  ASSERT_EQ(scene->selectedCount(), 1) << selection();
  const SceneMember* middle = scene->selected(0);
  scene->deselectAll();
  drag(int(size.right / 2), int(size.bottom / 2), 0, 0, {HostKey::LeftAlt});
  EXPECT_EQ(scene->selectedCount(), 3) << selection();
  // The clicked character comes first.
  EXPECT_EQ(scene->selected(0), middle);
}

// The first-action dialog's primitive, made as the dialog makes it, in
// the viewer of the run that follows.
class SetupViewerPrimitiveTest : public SetupViewerTest {
 protected:
  void SetUp() override {
    SetupViewerTest::SetUp();
    app.DeleteOptionsWindow();
    ASSERT_EQ(manager->NewScene(nullptr, true, true, false), 0);
    ASSERT_EQ(app.objectManager.CreatePrimitive(nullptr, true), 0);
    scene = manager->GetScene();
    box = nullptr;
    VeskUndoStacksize(scene, 20);
    TorvaTrackManager::m_HaveINotifiedAboutTweaks = true;
    openForRun();
  }
  // What the preview shows now, and what a paint made afresh for the
  // scene as it stands shows: the selection's box and the object drawn
  // where the scene has them.
  void expectShownAsPaintedAfresh(const char* when) {
    SCOPED_TRACE(when);
    const std::vector<uint32_t> shown = previewPixels();
    window()->ViewerSceneInit();
    pump();
    EXPECT_EQ(previewPixels(), shown);
  }
};

TEST_F(SetupViewerPrimitiveTest, AKeptDragUndoAndRedoShowTheSphereAndItsBoxWhereTheSceneHasThem) {
  clickButton(toolbar()->Button(TorvaToolbar::kObjectModeID));
  clickButton(toolbar()->Button(TorvaToolbar::kTrackID));
  ASSERT_EQ(scene->selectedCount(), 1);
  auto* sphere = DAGNode::asNode(scene->selected(0));
  ASSERT_NE(sphere, nullptr);
  const std::vector<uint32_t> before = previewPixels();
  const qrRect size = previewSize();
  drag(int(size.right / 2), int(size.bottom / 2), 60, 20);
  const Vector3 moved = sphere->localTransform().translation();
  EXPECT_NE(moved, Vector3(0, 0, 0));
  const std::vector<uint32_t> dragged = previewPixels();
  EXPECT_NE(dragged, before);
  expectShownAsPaintedAfresh("after the drag");
  window()->DoUndo();
  pump();
  EXPECT_EQ(sphere->localTransform().translation(), Vector3(0, 0, 0));
  EXPECT_EQ(previewPixels(), before);
  expectShownAsPaintedAfresh("after the undo");
  window()->DoRedo();
  pump();
  EXPECT_EQ(sphere->localTransform().translation(), moved);
  EXPECT_EQ(previewPixels(), dragged);
  expectShownAsPaintedAfresh("after the redo");
}

// Undo and redo put back the sphere's track as a new set of poses: the
// animation window's lanes are built again on them, so that the clicks that
// follow (which select the segments of what they select) find the track as
// it stands.
TEST_F(SetupViewerPrimitiveTest, ClicksAfterUndoingAndRedoingADragSelectTheSpheresTrackAsItStands) {
  clickButton(toolbar()->Button(TorvaToolbar::kObjectModeID));
  clickButton(toolbar()->Button(TorvaToolbar::kTrackID));
  ASSERT_EQ(scene->selectedCount(), 1);
  SceneMember* sphere = scene->selected(0);
  const qrRect size = previewSize();
  const int middleX = int(size.right / 2), middleY = int(size.bottom / 2);
  drag(middleX, middleY, 60, 20);
  struct Case {
    bool undo;
    int dx, dy;  // where the sphere shows after the step, from the middle
  };
  for (const Case& c : {Case{true, 0, 0}, Case{false, 60, 20}}) {
    SCOPED_TRACE(c.undo ? "undo" : "redo");
    window()->ClearCalls();
    if (c.undo)
      window()->DoUndo();
    else
      window()->DoRedo();
    pump();
    EXPECT_TRUE(logged("reload object list"));
    // A click on empty space selects nothing, and no segment.
    drag(4, 4, 0, 0);
    EXPECT_EQ(scene->selectedCount(), 0);
    EXPECT_EQ(app.trackManager.GetPrimarySelection(), nullptr);
    // A click on the sphere selects it and its track's segment.
    drag(middleX + c.dx, middleY + c.dy, 0, 0);
    ASSERT_EQ(scene->selectedCount(), 1);
    EXPECT_EQ(scene->selected(0), sphere);
    EXPECT_NE(app.trackManager.GetPrimarySelection(), nullptr);
  }
}

TEST_F(SetupViewerTest, TheProfileViewShowsItsOwnToolbar) {
  // The view edits the bevel profile of the selection's extrusion style.
  selectExtruded();
  TorvaProfToolbar* profile = window()->ProfileToolbar();
  EXPECT_FALSE(toolbar()->IsHidden());
  EXPECT_TRUE(profile->IsHidden());
  window()->SetViewerState(TorvaSceneViewer::kProfileView, true);
  EXPECT_TRUE(toolbar()->IsHidden());
  EXPECT_FALSE(profile->IsHidden());
  EXPECT_EQ(profile->StateButton(), profile->Button(TorvaProfToolbar::kSplitToolID));
  // Its buttons reach the controller's profile mode.
  pump();
  clickButton(profile->Button(TorvaProfToolbar::kDollyToolID));
  EXPECT_EQ(controller()->GetProfileManipMode(), TorvaSceneViewer::kProfileDolly);
  EXPECT_EQ(controller()->GetActiveManipulator(), TorvaSceneViewer::kProfileCameraManipulator);
  // A mode set on the controller shows on the profile toolbar.
  controller()->SetProfileManipMode(TorvaSceneViewer::kProfileZoom);
  EXPECT_EQ(profile->StateButton(), profile->Button(TorvaProfToolbar::kZoomToolID));
  window()->SetViewerState(TorvaSceneViewer::kSceneView, true);
  EXPECT_FALSE(toolbar()->IsHidden());
  EXPECT_TRUE(profile->IsHidden());
  EXPECT_EQ(controller()->GetActiveManipulator(), TorvaSceneViewer::kSceneManipulator);
}

TEST_F(SetupViewerTest, ThePaletteMenusSwapAndDeleteReachThePanelsThroughTheMaterialManager) {
  ASSERT_NE(app.materialManager, nullptr);
  TorvaProfToolbar* profile = window()->ProfileToolbar();
  struct Case {
    long item;
    const char* call;
  };
  for (const Case& c : {Case{TorvaProfToolbar::kSwapMaterialsID, "swap materials"},
                        Case{TorvaProfToolbar::kDeleteMaterialsID, "clear selected docks"}}) {
    SCOPED_TRACE(c.call);
    TorvaPanelsLink::Current().log.clear();
    // What the menu sends when the item is chosen.
    qrEvent e(profile, nullptr, Point{0, 0}, 0, eEventPlatform);
    e.m_SenderID = TorvaProfToolbar::kPaletteMenuID;
    e.m_Message = c.item;
    profile->OnCommand(e);
    EXPECT_EQ(TorvaPanelsLink::Current().log, std::vector<std::string>{c.call});
  }
}

TEST_F(SetupViewerTest, TheViewerModeAndToolSetOnTheWindowShowOnTheToolbar) {
  window()->SetViewerMode(TorvaSceneViewer::kCameraMode);
  window()->SetViewerTool(TorvaSceneViewer::kDollyTool);
  EXPECT_EQ(toolbar()->CurrentModeButton(), toolbar()->Button(TorvaToolbar::kCameraModeID));
  EXPECT_EQ(toolbar()->CurrentToolButton(), toolbar()->Button(TorvaToolbar::kDollyID));
  EXPECT_EQ(controller()->GetManipulatorTool(), TorvaSceneViewer::kDollyTool);
  // Camera mode has no scale tool.
  EXPECT_TRUE(toolbar()->Button(TorvaToolbar::kScaleID)->IsDisabled());
}

TEST_F(SetupViewerTest, TheViewersLettersPressTheToolbarsButtons) {
  auto key = [this](long code) {
    qrEvent event(window(), nullptr, Point{0, 0}, code, eEventPlatform);
    event.m_Key = code;
    return controller()->DoKbdShortcut(event);
  };
  // A mode letter presses the mode button, which brings its left tab.
  EXPECT_EQ(key('l'), 1);
  EXPECT_EQ(toolbar()->CurrentModeButton(), toolbar()->Button(TorvaToolbar::kLightModeID));
  EXPECT_EQ(window()->CurrentLeftTab(), window()->LightTab());
  EXPECT_EQ(key('O'), 1);
  EXPECT_EQ(controller()->GetManipulatorMode(), TorvaSceneViewer::kObjectMode);
  EXPECT_EQ(window()->CurrentLeftTab(), window()->ObjectTab());
  EXPECT_EQ(key('d'), 1);
  EXPECT_EQ(toolbar()->CurrentToolButton(), toolbar()->Button(TorvaToolbar::kDollyID));
  EXPECT_EQ(controller()->GetManipulatorTool(), TorvaSceneViewer::kDollyTool);
  // A tool whose button is disabled in the mode is not chosen.
  EXPECT_EQ(key('C'), 1);
  EXPECT_EQ(key('s'), 1);
  EXPECT_EQ(controller()->GetManipulatorTool(), TorvaSceneViewer::kDollyTool);
  EXPECT_EQ(toolbar()->CurrentToolButton(), toolbar()->Button(TorvaToolbar::kDollyID));
}

TEST_F(SetupViewerTest, ASimplifiedViewerHasNoProfileToolbarAndStaysInTheSceneView) {
  selectExtruded();
  qrRect view(10, 30, 210, 170), bar(10, 2, 313, 36);
  TorvaSceneViewer simple(view, window()->PreviewPane(), bar, window()->BottomPane(), true, nullptr);
  simple.SceneInit();
  EXPECT_EQ(simple.GetProfToolbar(), nullptr);
  ASSERT_NE(simple.GetToolbar(), nullptr);
  simple.SetViewerState(TorvaSceneViewer::kProfileView, true);
  EXPECT_EQ(simple.GetViewerState(), TorvaSceneViewer::kSceneView);
  EXPECT_FALSE(simple.GetToolbar()->IsHidden());
  // The window's own viewer enters the view on the same selection.
  controller()->SetViewerState(TorvaSceneViewer::kProfileView, true);
  EXPECT_EQ(controller()->GetViewerState(), TorvaSceneViewer::kProfileView);
}

}  // namespace
