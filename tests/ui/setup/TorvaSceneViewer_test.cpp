// The stand-in scene viewer controller: its manipulators made on the
// scene's two cameras, the viewer's mode and tool numbering translated for
// the manipulator, which manipulator a press goes to, and the toolbar
// refreshed only while a Set-Up window exists.
#include <vector>

#include "app/TorvaOptionsWindow.h"
#include "scene/ObjectX.h"
#include "tests/app/tracks/TrackTestSupport.h"
#include "tests/support/ChamferStyle.h"
#include "ui/setup/TorvaSceneViewer.h"
#include "ui/setup/manipulators/Manipulator.h"

namespace {

class SceneViewerTest : public tracktest::TrackTest {
 protected:
  void SetUp() override {
    TrackTest::SetUp();
    profileCamera = new CameraX(timed.get(), "profile_cam");
    // Both cameras must exist by now. The style and the selection may follow, since they are
    // needed only when the profile view is entered.
    viewer.SceneInit();
    // The material set-up view edits the selection's extrusion style.
    chamfer::makeStyle(*timed);
    extruded = new ObjectX(timed.get(), "Extruded");
    extruded->setStyle("style");
    timed->select(extruded);
    app.objectManager.ObjectSelectionChanged();
  }
  void TearDown() override {
    // A test may have pointed this at a window on its own stack, which is gone by now, so it is
    // cleared before the base class tears down.
    app.optionsWindow = nullptr;
    TrackTest::TearDown();
  }
  // Fetches the manipulator on each call because SceneInit replaces it; a reference kept across
  // SceneInit would point at the old one. Needs SceneInit to have run.
  Manipulator& main() { return *viewer.GetManipulator(); }

  CameraX* profileCamera = nullptr;
  ObjectX* extruded = nullptr;
  TorvaSceneViewer viewer{MViewport::ofSize(300, 200)};
};

TEST_F(SceneViewerTest, SceneInitPutsTheManipulatorsOnTheScenesTwoCameras) {
  ASSERT_NE(viewer.GetManipulator(), nullptr);
  ASSERT_NE(viewer.GetProfileCameraManipulator(), nullptr);
  EXPECT_EQ(viewer.GetCamera(), camera);
  EXPECT_EQ(viewer.GetProfileCameraManipulator()->getCamera(), profileCamera);
  // The manipulator's view is given by its outermost pixels, so a 300 x 200 viewport ends at 299
  // and 199.
  EXPECT_EQ(main().getView(), MViewport(0, 299, 199, 0));

  // A new scene: new manipulators that keep the viewer's settings.
  viewer.SetManipulatorMode(TorvaSceneViewer::kObjectMode);
  viewer.SetManipulatorTool(TorvaSceneViewer::kZoomTool);
  viewer.SetObjectAxisMode(true);
  SceneX other("other");
  // This scene has the main camera but no "profile_cam", so the new set-up must drop the old
  // profile camera manipulator and not keep one on a camera of another scene.
  auto* otherCamera = new CameraX(&other, "dflt_cam");
  app.SetScene(&other);
  viewer.SceneInit();
  EXPECT_EQ(viewer.GetCamera(), otherCamera);
  EXPECT_EQ(viewer.GetProfileCameraManipulator(), nullptr) << "no profile camera in that scene";
  // The manipulator is new, so these values can only come from the viewer, which hands its
  // settings on whenever it makes one.
  EXPECT_EQ(main().getMode(), Manipulator::kObjects);
  EXPECT_EQ(main().getTool(), Manipulator::kZoom);
  EXPECT_EQ(main().getObjectAxisMode(), 1);
  // The other scene is a local and ends with this test. The application and the viewer must be
  // moved back to the fixture's scene first, or they would keep pointing into a destroyed one.
  app.SetScene(timed.get());
  viewer.SceneInit();
}

TEST_F(SceneViewerTest, ModesAndToolsReachTheManipulatorInItsNumbering) {
  const struct {
    // The viewer counts objects, camera, light from 0. The raw numbers are used on purpose, so
    // that a change in the viewer's numbering is noticed.
    int mode, manipulatorMode;
  } modes[] = {{0, Manipulator::kObjects}, {1, Manipulator::kCamera}, {2, Manipulator::kLight}};
  for (const auto& m : modes) {
    viewer.SetManipulatorMode(m.mode);
    EXPECT_EQ(viewer.GetManipulatorMode(), m.mode);
    EXPECT_EQ(main().getMode(), m.manipulatorMode) << "viewer mode " << m.mode;
  }
  viewer.SetManipulatorMode(TorvaSceneViewer::kObjectMode);
  const struct {
    // stored is what the viewer reports afterwards. It differs from tool only in the last case,
    // where 9 is beyond the known tools and is kept as 7, a tool that takes no drags.
    int tool, stored, manipulatorTool;
    bool takesDrags;
  } tools[] = {
      {0, 0, Manipulator::kTumble, true}, {1, 1, Manipulator::kRoll, true},
      {2, 2, Manipulator::kTrack, true},  {3, 3, Manipulator::kDolly, true},
      {4, 4, Manipulator::kSelect, true}, {5, 5, Manipulator::kZoom, false},
      {6, 6, Manipulator::kScale, true},  {9, 7, 7, false},
  };
  for (const auto& t : tools) {
    viewer.SetManipulatorTool(t.tool);
    EXPECT_EQ(viewer.GetManipulatorTool(), t.stored) << "viewer tool " << t.tool;
    EXPECT_EQ(main().getTool(), t.manipulatorTool) << "viewer tool " << t.tool;
    EXPECT_EQ(viewer.ToolTakesDrags(), t.takesDrags) << "viewer tool " << t.tool;
  }
}

TEST_F(SceneViewerTest, ViewsAndProfileModesChooseTheActiveManipulator) {
  const struct {
    int profileMode, active, cameraTool;  // -1: the profile camera is not involved
  } cases[] = {
      {0, TorvaSceneViewer::kProfileManipulator, -1},
      {2, TorvaSceneViewer::kProfileManipulator, -1},
      {3, TorvaSceneViewer::kProfileCameraManipulator, Manipulator::kDolly},
      {4, TorvaSceneViewer::kProfileCameraManipulator, Manipulator::kTrack},
      {5, TorvaSceneViewer::kProfileCameraManipulator, Manipulator::kZoom},
      {6, TorvaSceneViewer::kNoManipulator, -1},
  };
  for (const auto& c : cases) {
    // The scene view is still showing during this loop; the profile mode alone decides the active
    // manipulator.
    viewer.SetProfileManipMode(c.profileMode);
    EXPECT_EQ(viewer.GetActiveManipulator(), c.active) << "profile mode " << c.profileMode;
    // Modes 0, 2 and 6 give the profile camera no tool, so there is nothing more to check for
    // them.
    if (c.cameraTool < 0) continue;
    EXPECT_EQ(viewer.GetProfileCameraManipulator()->getMode(), Manipulator::kCamera);
    EXPECT_EQ(viewer.GetProfileCameraManipulator()->getTool(), c.cameraTool);
  }
  viewer.SetViewerState(TorvaSceneViewer::kProfileView, false);
  // The loop ended in mode 6, which has no manipulator, so entering the view must replace the mode
  // with the starting one.
  EXPECT_EQ(viewer.GetProfileManipMode(), viewer.GetStartProfileMode());
  EXPECT_EQ(viewer.GetActiveManipulator(), TorvaSceneViewer::kProfileManipulator);
  viewer.SetViewerState(TorvaSceneViewer::kSceneView, true);
  EXPECT_EQ(viewer.GetActiveManipulator(), TorvaSceneViewer::kSceneManipulator);
  EXPECT_TRUE(viewer.NeedsRedraw());
}

TEST_F(SceneViewerTest, TheToolbarIsRefreshedOnlyWhileASetUpWindowExists) {
  std::vector<int> shown;
  // Each call of the hook adds two numbers, the mode and then the tool, so the length of the list
  // is twice the number of calls.
  viewer.SetToolbarHook([&shown](int mode, int tool, bool) {
    shown.push_back(mode);
    shown.push_back(tool);
  });
  int redraws = 0;
  viewer.SetRedrawHook([&redraws] { ++redraws; });
  viewer.SetManipulatorMode(TorvaSceneViewer::kLightMode);
  viewer.RefreshSettings();
  // The hook was already set when the mode changed, so this covers both the change and the
  // refresh.
  EXPECT_TRUE(shown.empty()) << "no Set-Up window";
  // Lives on the stack only until the test ends; the fixture's TearDown clears the pointer set on
  // the next line.
  TorvaOptionsWindow window;
  app.optionsWindow = &window;
  viewer.RefreshSettings();
  // No tool was chosen in this test, so the second number is the one the viewer starts with.
  EXPECT_EQ(shown, (std::vector<int>{TorvaSceneViewer::kLightMode, TorvaSceneViewer::kTumbleTool}));
  viewer.ShowToolOnToolbar(false);
  EXPECT_EQ(shown.size(), 4u);
  // A mode of -1 takes the place of the real one when only the tool is to be shown.
  EXPECT_EQ(shown[2], -1) << "the tool alone";
  viewer.RefreshViewer();
  // Exactly one also means that none of the earlier calls ran the redraw hook.
  EXPECT_EQ(redraws, 1);
}

}  // namespace
