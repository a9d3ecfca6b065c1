// The scene viewer controller as the viewer window sees it: settings reach
// the controller, presses go to the manipulator the controller has active,
// and the profile view draws the controller's profile manipulator.
#include "ui/setup/TorvaSceneViewerLink.h"

#include "tests/app/tracks/TrackTestSupport.h"
#include "ui/setup/TorvaSceneViewer.h"
#include "ui/setup/manipulators/Manipulator.h"
#include "ui/setup/manipulators/ProfileManip.h"

namespace {

class SceneViewerLinkTest : public tracktest::TrackTest {
 protected:
  void SetUp() override {
    TrackTest::SetUp();
    new CameraX(timed.get(), "profile_cam");
    // Comes after the camera is made, because the manipulators are built on the cameras found in
    // the scene at this point.
    viewer.SceneInit();
  }
  void TearDown() override {
    app.optionsWindow = nullptr;
    TrackTest::TearDown();
  }

  // The viewer is declared before the link that is built on it, so it is constructed first and
  // destroyed last.
  TorvaSceneViewer viewer{MViewport::ofSize(300, 200)};
  TorvaSceneViewerLink link{viewer};
};

TEST_F(SceneViewerLinkTest, SettingsReachTheController) {
  link.SetManipulatorMode(TorvaViewerLink::kObjectMode);
  link.SetManipulatorTool(TorvaViewerLink::kZoom);
  EXPECT_EQ(viewer.GetManipulatorMode(), TorvaSceneViewer::kObjectMode);
  // The link, the viewer and the manipulator each have their own constants, so the test reads the
  // setting back at all three levels.
  EXPECT_EQ(link.GetTool(), TorvaViewerLink::kZoom);
  // Zoom is a tool that does not take drags.
  EXPECT_FALSE(link.ToolTakesDrags());
  EXPECT_EQ(viewer.GetManipulator()->getTool(), Manipulator::kZoom);

  // No view is switched here: setting a profile mode is enough to change which manipulator is
  // active.
  link.SetProfileManipMode(TorvaViewerLink::kChipMode);
  EXPECT_EQ(link.GetActiveManipulator(), TorvaViewerLink::kProfileManip);
  ASSERT_NE(viewer.GetProfileManipulator(), nullptr);
  EXPECT_EQ(viewer.GetProfileManipulator()->getMode(), ProfileManip::kChipMode);
  // Tracking moves the profile camera, so the active manipulator changes from the one for the
  // style to the one for that camera, which must also receive the tool.
  link.SetProfileManipMode(TorvaViewerLink::kProfileTrack);
  EXPECT_EQ(link.GetActiveManipulator(), TorvaViewerLink::kProfileCameraManip);
  EXPECT_EQ(viewer.GetProfileCameraManipulator()->getTool(), Manipulator::kTrack);

  // The profile toolbar's display bits live in the profile manipulator.
  link.SetProfileDisplayFlags(0);
  EXPECT_EQ(link.GetProfileDisplayFlags(), 0);
  // Two different values are written and read back, so a getter that always gives the same answer
  // fails.
  link.SetProfileDisplayFlags(3);
  EXPECT_EQ(link.GetProfileDisplayFlags(), 3);
}

TEST_F(SceneViewerLinkTest, ADragGoesToTheSceneManipulatorAndBackRestoresTheCamera) {
  link.SetManipulatorMode(TorvaViewerLink::kCameraMode);
  link.SetManipulatorTool(TorvaViewerLink::kTrack);
  // Kept as a copy, since the drag changes the camera itself.
  const Vector3 before = camera->getTarget();
  link.MouseDown(TorvaViewerLink::kSceneManip, 150, 100, 0, 0, 0, 0);
  link.MouseMove(TorvaViewerLink::kSceneManip, 190, 80, 0, 0, 0, 0);
  EXPECT_NE(camera->getTarget(), before);
  // Returning to the point of the press must give the first target exactly, without a tolerance. A
  // drag that added up rounded steps from move to move could fail this.
  link.MouseMove(TorvaViewerLink::kSceneManip, 150, 100, 0, 0, 0, 0);
  EXPECT_EQ(camera->getTarget(), before);
  link.MouseUp(TorvaViewerLink::kSceneManip, false, false);
  // A press for no manipulator moves nothing.
  link.MouseDown(TorvaViewerLink::kNoManip, 150, 100, 0, 0, 0, 0);
  // 0 says that the move had no effect.
  EXPECT_EQ(link.MouseMove(TorvaViewerLink::kNoManip, 10, 10, 0, 0, 0, 0), 0);
  EXPECT_EQ(camera->getTarget(), before);
}

TEST_F(SceneViewerLinkTest, AligningTheLightingCameraMovesThePreviewCameraNotTheSceneCamera) {
  // Made after SceneInit, so the alignment has to find this camera at the time of the call.
  auto* preview = new CameraX(timed.get(), "lighting_cam");
  camera->setCameraMode(Camera::ORBIT);
  camera->setTarget(Vector3(0, 0, 0));
  camera->setDistance(500);
  // An angle that is easy to recognise; it must turn up in the preview camera below.
  camera->setTumbleLeftRight(30);
  const Vector3 eye = camera->getEye();
  const double distance = camera->getDistance();
  link.AlignLightingCamera();
  EXPECT_EQ(camera->getEye(), eye);
  EXPECT_EQ(camera->getDistance(), distance);
  // The preview looks from the scene camera's side.
  EXPECT_DOUBLE_EQ(preview->getTumbleLeftRight(), 30);
  // Only the direction is taken over: the preview must not end up at the scene camera's distance
  // of 500.
  EXPECT_NE(preview->getDistance(), distance);
}

}  // namespace
