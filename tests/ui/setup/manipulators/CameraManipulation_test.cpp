// Camera drags and keyboard steps of the viewer's manipulator on a real
// camera, no window: every tool in every camera mode goes back to the
// camera it started from, the dolly limits hold, a hand-held camera tumbles
// slower, a roll reads only horizontal motion, a TRANSFORM camera keeps its
// placement, and a track step is one unit (ten with Shift).
#include <cmath>

#include "tests/ui/setup/manipulators/ManipulatorTestSupport.h"

using namespace maniptest;

namespace {

// The manipulator is first created in SetUp, after the cube, so it starts with an object in the
// scene. It serves the whole test: a tool or limit set in one pass of a loop is still there in the
// next.
class CameraManipulationTest : public ManipulatorTest {
 protected:
  void SetUp() override {
    ManipulatorTest::SetUp();
    cube("Box", Vector3(0, 0, 0), 20);
    manipulator().setMode(Manipulator::kCamera);
  }
  // The camera in a mode, placed off every axis so that no move is trivial.
  void place(int mode, int projection) {
    // Sets each value that CameraValues compares, so a pass inherits nothing from the drag before
    // it.
    camera->setCameraMode(mode);
    camera->setProjectionType(projection);
    camera->setEye(Vector3(10, 20, 100));
    camera->setTarget(Vector3(1, 2, 3));
    camera->setDistance(100);
    camera->setTumbleLeftRight(30);
    camera->setTumbleUpDown(20);
    camera->setRoll(5);
    camera->setOrthoWidth(400);
  }
  // Takes control before shift, while mouseDown and mouseMove take shift first; the two are
  // swapped in the call. The helpers put control first because the tests here pass it more often.
  void press(double x, double y, int control = 0, int shift = 0) {
    manipulator().mouseDown(x, y, shift, control, 0, 0, 0);
  }
  void move(double x, double y, int control = 0, int shift = 0) {
    manipulator().mouseMove(x, y, shift, control, 0, 0, 0, 0, 0);
  }
  void release() { manipulator().mouseUp(0, nullptr, false, false, false); }
};

// Labels for failure messages, indexed by the numeric mode and tool, so their order must follow
// the values of the Camera and Manipulator constants.
const char* const kModes[] = {"ORBIT", "HANDHELD", "LOOKAT", "TRANSFORM"};
const char* const kTools[] = {"tumble", "roll", "track", "dolly"};

TEST_F(CameraManipulationTest, BackAtThePressPointEveryToolRestoresTheCamera) {
  for (int mode = 0; mode < 4; ++mode)
    for (int projection : {Camera::PERSPECTIVE, Camera::ORTHOGRAPHIC})
      for (int tool = 0; tool < 4; ++tool)
        for (int control : {0, 1}) {
          SCOPED_TRACE(testing::Message() << kModes[mode] << " " << (projection ? "ortho " : "persp ") << kTools[tool]
                                          << (control ? " with control" : ""));
          place(mode, projection);
          // A drag must be worked out from the values stored at the press, not added up move by
          // move. The path goes to both sides of the press point before returning, and expectSame
          // allows only a few units in the last place, so a leftover from either side would show.
          const CameraValues before = CameraValues::of(camera);
          manipulator().setTool(tool);
          press(100, 50, control);
          move(170, 10, control);
          move(30, 95, control);
          move(100, 50, control);
          expectSame(CameraValues::of(camera), before);
          release();
        }
}

TEST_F(CameraManipulationTest, DollyingStopsAtTheDollyStopAndTheMinimumOrthoWidth) {
  // The rows with the default limits must stay first. The setters are called only for other
  // values, and the manipulator keeps its limits between passes, so a default row after the 5 and
  // 30 row would meet the wrong ones.
  const struct {
    int projection;
    double stop, minimumWidth, distance, width;
  } cases[] = {
      {Camera::PERSPECTIVE, 1.0, 2.0, 1.0, 2.0},  // the limits after reset
      {Camera::ORTHOGRAPHIC, 1.0, 2.0, 1.0, 2.0},
      {Camera::PERSPECTIVE, 5.0, 30.0, 5.0, 30.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stop " << c.stop << " minimum width " << c.minimumWidth);
    place(Camera::ORBIT, c.projection);
    if (c.stop != 1.0) manipulator().setDollyStop(c.stop);
    if (c.minimumWidth != 2.0) manipulator().setMinimumOrthoWidth(c.minimumWidth);
    manipulator().setTool(Manipulator::kDolly);
    press(100, 100);
    move(100, -5000);  // far upwards: closer and closer
    // Compared exactly, since a held value is the limit itself. Both distance and width reach
    // their limits, whichever projection the camera has.
    EXPECT_EQ(camera->getDistance(), c.distance);
    EXPECT_EQ(camera->getOrthoWidth(), c.width);
    release();
  }
}

TEST_F(CameraManipulationTest, AHandHeldCameraTumblesSixtySevenTwoHundredthsAsFarAsAnOrbitingOne) {
  // Indexed directly by camera mode, which works because ORBIT and HANDHELD are 0 and 1.
  double turned[2][2];
  for (int mode : {Camera::ORBIT, Camera::HANDHELD}) {
    place(mode, Camera::PERSPECTIVE);
    manipulator().setTool(Manipulator::kTumble);
    press(100, 50);
    move(140, 30);
    turned[mode][0] = camera->getTumbleLeftRight() - 30;
    turned[mode][1] = camera->getTumbleUpDown() - 20;
    release();
  }
  // The divisors are the view's last column and row, 200 and 100. Moving 40 right and 20 up gives
  // -200 * 40 / 200 = -40 and 200 * 20 / 100 = 40 degrees; hand-held, each becomes 40 * 67 / 200 =
  // 13.4 in size.
  EXPECT_DOUBLE_EQ(turned[Camera::ORBIT][0], -200.0 * 40 / 200);
  EXPECT_DOUBLE_EQ(turned[Camera::ORBIT][1], 200.0 * 20 / 100);
  EXPECT_DOUBLE_EQ(turned[Camera::HANDHELD][0], turned[Camera::ORBIT][0] * 67 / 200);
  EXPECT_DOUBLE_EQ(turned[Camera::HANDHELD][1], turned[Camera::ORBIT][1] * 67 / 200);
}

TEST_F(CameraManipulationTest, ARollReadsOnlyHorizontalMotion) {
  for (int mode = 0; mode < 4; ++mode) {
    SCOPED_TRACE(kModes[mode]);
    place(mode, Camera::PERSPECTIVE);
    manipulator().setTool(Manipulator::kRoll);
    press(100, 50);
    move(100, 0);
    EXPECT_EQ(camera->getRoll(), 5.0) << "vertical only";
    move(150, 0);
    // 50 of 200 columns add 200 * 50 / 200 = 50 to the starting roll of 5, making 55. The earlier
    // 50 rows of vertical travel add nothing.
    EXPECT_DOUBLE_EQ(camera->getRoll(), 5.0 + 200.0 * 50 / 200);
    release();
  }
}

TEST_F(CameraManipulationTest, ATransformCameraKeepsItsPlacementButRollsAndNarrows) {
  for (int tool = 0; tool < 4; ++tool) {
    SCOPED_TRACE(kTools[tool]);
    place(Camera::TRANSFORM, Camera::PERSPECTIVE);
    const CameraValues before = CameraValues::of(camera);
    manipulator().setTool(tool);
    press(100, 50);
    // Moves both across and up, so each tool has motion it could respond to.
    move(160, 20);
    const CameraValues after = CameraValues::of(camera);
    expectSame(after.eye, before.eye, "eye");
    expectSame(after.target, before.target, "target");
    EXPECT_EQ(after.leftRight, before.leftRight);
    EXPECT_EQ(after.upDown, before.upDown);
    EXPECT_EQ(after.distance, before.distance);
    // Compares two truth values, so it fails both when the roll tool does nothing and when another
    // tool changes the roll. The ortho width is held to the dolly in the same way.
    EXPECT_EQ(after.roll != before.roll, tool == Manipulator::kRoll);
    EXPECT_EQ(after.orthoWidth != before.orthoWidth, tool == Manipulator::kDolly);
    release();
  }
}

TEST_F(CameraManipulationTest, AnArrowKeyTracksOneUnitOrTenWithShift) {
  // Directions 0 and 1 move the target by plus and minus along the camera's x axis, 3 and 2
  // likewise along its y axis. Shift multiplies by ten, so direction 3 with Shift gives +10 in y.
  const struct {
    int direction, shift;
    double alongX, alongY;  // the target's move along the camera's axes
  } cases[] = {{1, 0, -1, 0}, {1, 1, -10, 0}, {0, 0, 1, 0}, {2, 0, 0, -1}, {3, 1, 0, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction << (c.shift ? " with shift" : ""));
    place(Camera::ORBIT, Camera::PERSPECTIVE);
    // Read before the step, since the expected move is given in the axes of the camera as it stood
    // then.
    const Matrix4 axes = camera->localTransform().matrix();
    const int before = undoSteps();
    manipulator().setTool(Manipulator::kTrack);
    manipulator().nudge(c.direction, c.shift, 0, 0, 0, 0);
    const Vector3 moved = camera->getTarget() - Vector3(1, 2, 3);
    EXPECT_NEAR(dot(moved, axes.axis(0)), c.alongX, 1e-12);
    EXPECT_NEAR(dot(moved, axes.axis(1)), c.alongY, 1e-12);
    // One of the two expected parts is always 0, so the size of their sum is the whole length.
    // This rules out a move along the third axis, which the two projections above would miss.
    EXPECT_NEAR(moved.length(), std::fabs(c.alongX + c.alongY), 1e-12);
    EXPECT_EQ(undoSteps(), before + 1) << "one step per key";
  }
}

TEST_F(CameraManipulationTest, ControlDuringADragKeepsTheMoveThePressChose) {
  // Pressed without Control: a tumble (and a track) whatever Control does later.
  place(Camera::ORBIT, Camera::PERSPECTIVE);
  manipulator().setTool(Manipulator::kTumble);
  press(100, 50);
  move(150, 50, 1);
  EXPECT_EQ(camera->getRoll(), 5.0) << "no roll from values the press did not store";
  // The tumble goes on as if Control were up: 30 - 200 * 50 / 200 = -20.
  EXPECT_DOUBLE_EQ(camera->getTumbleLeftRight(), 30 - 200.0 * 50 / 200);
  release();

  place(Camera::ORBIT, Camera::PERSPECTIVE);
  manipulator().setTool(Manipulator::kTrack);
  press(100, 50, 1);  // Control at the press: a dolly
  // Control is up again by now, yet the drag stays a dolly: moving up brings the camera closer,
  // and a track would have shifted the target.
  move(100, 20, 0);
  EXPECT_LT(camera->getDistance(), 100.0);
  expectSame(camera->getTarget(), Vector3(1, 2, 3), "the target stays");
  release();
}

TEST_F(CameraManipulationTest, WithoutObjectsHandHeldAndLookAtCamerasStillMoveAFiniteWay) {
  // Leaves the scene without the cube that SetUp made, so there is no object to take a distance
  // from.
  timed->deleteMember(timed->object("Box"));
  for (int mode : {Camera::HANDHELD, Camera::LOOKAT})
    for (int tool : {Manipulator::kTrack, Manipulator::kDolly}) {
      SCOPED_TRACE(testing::Message() << kModes[mode] << " " << kTools[tool]);
      place(mode, Camera::PERSPECTIVE);
      manipulator().setTool(tool);
      press(100, 50);
      move(120, 30);
      const double moved = (camera->getEye() - Vector3(10, 20, 100)).length();
      // The lower bound catches a drag that does nothing, the upper one a step that grows without
      // limit; NaN fails both comparisons.
      EXPECT_GT(moved, 0.0);
      EXPECT_LT(moved, 1000.0);
      release();
    }
}

TEST_F(CameraManipulationTest, ALookAtTumbleTurnsTheEyeAroundTheTarget) {
  place(Camera::LOOKAT, Camera::PERSPECTIVE);
  const double reach = (Vector3(10, 20, 100) - Vector3(1, 2, 3)).length();
  manipulator().setTool(Manipulator::kTumble);
  press(100, 50);
  move(200, 50);  // half the width: a turn of one radian about the camera's up axis
  // The eye may only circle the target, so its distance of about 99.07 must not change.
  EXPECT_NEAR((camera->getEye() - camera->getTarget()).length(), reach, 1e-9);
  const Vector3 before = unit(Vector3(10, 20, 100) - Vector3(1, 2, 3));
  const Vector3 after = unit(camera->getEye() - camera->getTarget());
  // The angle between the two directions equals the turn only because the up axis is at right
  // angles to the line of sight; about a slanted axis it would come out smaller than 1.
  EXPECT_NEAR(std::acos(dot(before, after)), 1.0, 1e-9);
  release();
}

}  // namespace
