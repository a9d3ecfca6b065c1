// The manipulator's mouse protocol on a small scene: click selection (a
// group for its objects, Shift toggling, empty clicks), the selection
// rectangle (one pixel at least, a group once), zoom clicks, a locked
// camera track that beeps once and records nothing, one undo step per
// drag, and the release's pose tweaks and new evaluation of the frame.
#include "tests/ui/setup/manipulators/ManipulatorTestSupport.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/toolkit/qrEvent.h"

using namespace maniptest;

namespace {

// Drives a manipulator with viewport pixels and reads the outcome from the scene's selection, the
// camera, the undo count and the screen's beeps. SetUp puts two cubes in a group and leaves a
// third free, all on the x axis, and pixelX turns their positions into click columns. Tests use
// click and drag for whole gestures, and separate mouseDown, mouseMove and mouseUp calls where the
// state between them matters. The derived fixtures add to this in order: first the base scene,
// then a window on its track manager, then a locked camera track.
class MouseProtocolTest : public ManipulatorTest {
 protected:
  void SetUp() override {
    ManipulatorTest::SetUp();
    // Visible at the depth of the origin: 70 units across, 35 down; a unit
    // is 200 / 70 pixels.
    group = new Group(timed.get(), "|TORVA_GROUP1");
    a = cube("a", Vector3(-20, 0, 0));
    a2 = cube("a2", Vector3(-10, 0, 0));
    // Both cubes hang from the group's name tag, which is why a click on either is expected to
    // yield the group's name and not a or a2.
    a->attachTo(group->getNameTag());
    a2->attachTo(group->getNameTag());
    b = cube("b", Vector3(20, 0, 0));
    // Object mode with the track tool is the common start. Tests that change it need not put it
    // back, since googletest builds a new fixture for each test.
    manipulator().setMode(Manipulator::kObjects);
    manipulator().setTool(Manipulator::kTrack);
  }
  // Column of a point at depth z = 0: x = 0 is column 100, and x = 20 gives 100 + 20 * 200 / 70,
  // about 157.1. The scale does not hold for points nearer to the camera or farther away. Row 50
  // is y = 0.
  static double pixelX(double x) { return 100 + x * 200 / 70; }
  // Names are joined by spaces in the order of selection, so the expected strings check that order
  // too.
  std::string selection() { return selectionNames(*timed); }

  // Plain pointers into the scene, good only as long as its members live; nothing in this fixture
  // deletes them.
  Group* group = nullptr;
  ObjectP *a = nullptr, *a2 = nullptr, *b = nullptr;
};

// The steps share one scene with no reset between them, so each expected string builds on the row
// before. The third click adds the group through a2, and the fourth removes it through a, which
// shows that either cube stands for the whole group.
TEST_F(MouseProtocolTest, ClicksSelectGroupsToggleWithShiftAndClearOnEmptySpace) {
  const struct {
    double x, y;
    int shift;
    const char* selected;
  } steps[] = {
      {pixelX(-20), 50, 0, "|TORVA_GROUP1"},    // an object in a group selects the group
      {pixelX(20), 50, 0, "b"},                 // a plain click selects only it
      {pixelX(-10), 50, 1, "b |TORVA_GROUP1"},  // Shift adds
      {pixelX(-20), 50, 1, "b"},                // and takes away
      {100, 3, 1, "b"},                         // Shift on empty space keeps the selection
      {100, 3, 0, ""},                          // a plain click there clears it
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << "click at " << s.x << (s.shift ? " with shift" : ""));
    click(s.x, s.y, {.shift = s.shift});
    EXPECT_EQ(selection(), s.selected);
  }
  EXPECT_EQ(undoSteps(), 0) << "clicks record nothing";
}

// The same click selects b in object mode, so the empty result comes from the mode.
TEST_F(MouseProtocolTest, AClickInLightModeSelectsNothing) {
  manipulator().setMode(Manipulator::kLight);
  click(pixelX(20), 50);
  EXPECT_EQ(selection(), "");
}

// At the release the rectangle has shrunk back to no width and no height. Unless it is widened to
// a pixel it could hold nothing, and b would be missed.
TEST_F(MouseProtocolTest, ARectangleBackAtItsPressPointIsOnePixelAcross) {
  manipulator().setTool(Manipulator::kSelect);
  manipulator().mouseDown(pixelX(20), 50, 0, 0, 0, 0, 0);
  EXPECT_EQ(manipulator().mouseMove(pixelX(20) + 30, 70, 0, 0, 0, 0, 0, 0, 0), 1) << "the caller draws it";
  manipulator().mouseMove(pixelX(20), 50, 0, 0, 0, 0, 0, 0, 0);
  manipulator().mouseUp(0, nullptr, false, false, false);
  EXPECT_EQ(selection(), "b");
}

// Without Shift a rectangle replaces the selection. With Shift it adds but does not toggle as a
// click does: the third drag covers the selected group again, and the group stays. Rows 30 to 70
// reach 7 units either side of y = 0, while rows 10 to 30 lie 7 to 14 units up, clear of the
// cubes.
TEST_F(MouseProtocolTest, ARectangleSelectsAGroupOnceHoweverManyOfItsObjectsItHolds) {
  manipulator().setTool(Manipulator::kSelect);
  drag({{pixelX(-30), 30}, {pixelX(-5), 70}});
  EXPECT_EQ(selection(), "|TORVA_GROUP1");
  drag({{pixelX(-30), 30}, {pixelX(30), 70}});
  EXPECT_EQ(selection(), "|TORVA_GROUP1 b");
  drag({{pixelX(-30), 30}, {pixelX(-15), 70}}, {.shift = 1});
  EXPECT_EQ(selection(), "|TORVA_GROUP1 b") << "Shift adds what is not selected yet";
  drag({{pixelX(-30), 30}, {pixelX(30), 10}});
  EXPECT_EQ(selection(), "") << "above the objects";
}

// In perspective a click halves the eye's distance and an option click doubles it. In the
// orthographic view the distance stays and the width is multiplied or divided by 0.6: 400 becomes
// 240 or about 666.7. For the perspective click at column 150, the point under it is 17.5 units
// right at distance 100; moving eye and target by 8.75 keeps that point at column 150 when the
// distance is 50.
TEST_F(MouseProtocolTest, ZoomClicksMoveTheCameraAndRecordAStep) {
  const struct {
    int projection;
    double distance;  // the camera's eye on the z axis at this distance
    double x;         // click column (row 50)
    int option;
    Vector3 eye, target;
    double orthoWidth;
  } cases[] = {
      {Camera::PERSPECTIVE, 100, 100, 0, Vector3(0, 0, 50), Vector3(0, 0, 0), 400},  // half way in
      {Camera::PERSPECTIVE, 100, 150, 0, Vector3(8.75, 0, 50), Vector3(8.75, 0, 0), 400},
      {Camera::PERSPECTIVE, 100, 100, 1, Vector3(0, 0, 200), Vector3(0, 0, 0), 400},  // the whole way out
      {Camera::PERSPECTIVE, 40, 100, 0, Vector3(0, 0, 40), Vector3(0, 0, 0), 400},    // not beyond the lens value
      {Camera::PERSPECTIVE, 40, 100, 1, Vector3(0, 0, 80), Vector3(0, 0, 0), 400},
      {Camera::ORTHOGRAPHIC, 100, 100, 0, Vector3(0, 0, 100), Vector3(0, 0, 0), 240},
      {Camera::ORTHOGRAPHIC, 100, 150, 0, Vector3(30, 0, 100), Vector3(30, 0, 0), 240},
      {Camera::ORTHOGRAPHIC, 100, 100, 1, Vector3(0, 0, 100), Vector3(0, 0, 0), 400 * 1.6666666666666667},
  };
  manipulator().setMode(Manipulator::kCamera);
  manipulator().setTool(Manipulator::kZoom);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.projection ? "ortho" : "persp") << " distance " << c.distance << " at " << c.x
                                    << (c.option ? " with option" : ""));
    // The whole camera is set again for each case because the zoom before it has changed it. Eye,
    // target and distance have to agree with one another.
    camera->setProjectionType(c.projection);
    camera->setEye(Vector3(0, 0, c.distance));
    camera->setTarget(Vector3(0, 0, 0));
    camera->setDistance(c.distance);
    camera->setOrthoWidth(400);
    const int before = undoSteps();
    click(c.x, 50, {.option = c.option});
    EXPECT_EQ(undoSteps(), before + 1);
    expectSame(camera->getEye(), c.eye, "eye");
    expectSame(camera->getTarget(), c.target, "target");
    EXPECT_DOUBLE_EQ(camera->getOrthoWidth(), c.orthoWidth);
  }
  EXPECT_EQ(screen.beeps(), 0);
}

TEST_F(MouseProtocolTest, EveryDragRecordsOneUndoStep) {
  timed->select(b);
  for (int tool :
       {Manipulator::kTumble, Manipulator::kRoll, Manipulator::kTrack, Manipulator::kDolly, Manipulator::kScale}) {
    manipulator().setTool(tool);
    const int before = undoSteps();
    drag({{100, 50}, {110, 45}, {120, 40}, {130, 35}, {140, 30}});
    EXPECT_EQ(undoSteps(), before + 1) << "tool " << tool;
  }
  manipulator().setMode(Manipulator::kCamera);
  // One count serves both checks below: the camera drag raises it by one, and the selection
  // rectangle must leave it there. No tool is chosen for the camera drag; the last one set was the
  // loop's kScale.
  const int before = undoSteps();
  drag({{100, 50}, {110, 45}, {120, 40}});
  EXPECT_EQ(undoSteps(), before + 1) << "camera";
  manipulator().setTool(Manipulator::kSelect);
  drag({{100, 50}, {110, 45}, {120, 40}});
  EXPECT_EQ(undoSteps(), before + 1) << "a selection rectangle records none";
}

TEST_F(MouseProtocolTest, TheReleaseTurnsTheMoveIntoAPoseTweakAndEvaluatesTheFrame) {
  AnimTrack* track = trackOf("b track", b);
  qrArrayClass<Object*> objects = track->getObjectList();
  qrArrayClass<Camera*> none;
  // The segment spans frames 0 to 9, so frame 5, set next, falls inside it and the release has a
  // pose segment to tweak.
  ASSERT_EQ(track->addSegment(objects, none, AnimTrack::kPose, 0, 9), 0);
  timing()->setCurrentFrame(5);
  timed->select(b);
  manipulator().mouseDown(100, 50, 0, 0, 0, 0, 0);
  manipulator().mouseMove(150, 50, 0, 0, 0, 0, 0, 0, 0);
  const Vector3 moved = b->localTransform().translation();
  // The object has already moved here, yet the track holds no tweak: moves change the object
  // alone, and the release writes to the track.
  EXPECT_FALSE(tracks().AnythingHaveTweaks());
  manipulator().mouseUp(0, nullptr, false, false, false);
  EXPECT_TRUE(tracks().AnythingHaveTweaks());
  // Evaluated again at the frame, the tweak keeps the object where it was dropped.
  tracks().SetFrame(tracks().GetCurrFrame());
  EXPECT_NEAR((b->localTransform().translation() - moved).length(), 0.0, 1e-9);
  // Rules out a pass without motion. The object starts at x = 20, and 50 pixels are 17.5 units at
  // its depth.
  EXPECT_GT(moved.x, 20.0);
}

TEST_F(MouseProtocolTest, AClickOnAnObjectOfALockedTrackBeepsAndSelectsNothing) {
  AnimTrack* track = trackOf("b track", b);
  // Zero is the locked value of this field, contrary to what its name suggests; the camera fixture
  // below confirms it through IsCameraTrackLocked.
  track->lock = 0;
  click(pixelX(20), 50);
  EXPECT_EQ(screen.beeps(), 1);
  EXPECT_EQ(selection(), "");
  click(pixelX(-20), 50);
  EXPECT_EQ(selection(), "|TORVA_GROUP1") << "other objects still answer";
}

// With the animation window's track area.
class WindowedProtocolTest : public MouseProtocolTest {
 protected:
  void SetUp() override {
    qrEvent::ResetDispatcherState();
    MouseProtocolTest::SetUp();
    qrRect frame(20, 40, 620, 340);
    window = std::make_unique<TorvaAnimWindow>(frame, "Animation", app.trackManager);
  }
  void TearDown() override {
    // The window goes before the base teardown because it was built with app.trackManager. Left to
    // the unique_ptr, it would live until the fixture's destructor, which runs after TearDown.
    window.reset();
    MouseProtocolTest::TearDown();
    qrEvent::ResetDispatcherState();
  }
  std::unique_ptr<TorvaAnimWindow> window;
};

TEST_F(WindowedProtocolTest, ACommandClickSelectsTheObjectsTrackAlone) {
  ObjectP* c = cube("c", Vector3(0, 10, 0));
  ASSERT_EQ(tracks().AddTrack("B", list({b, c}), AnimTrack::kObjectTrack, true, false, false, false), 0);
  ASSERT_EQ(tracks().AddTrack("A", list({a, a2}), AnimTrack::kObjectTrack, true, true, false, false), 0);
  // The selection starts at index 1, so the click has to move it to reach index 0. First and last
  // index both being 0 then shows that one track is selected.
  ASSERT_EQ(tracks().GetFirstSelectedTrackIndex(true), 1);
  click(pixelX(20), 50, {.command = 1});
  EXPECT_EQ(tracks().GetFirstSelectedTrackIndex(false), 0);
  EXPECT_EQ(tracks().GetLastSelectedTrackIndex(false), 0) << "that track alone";
  EXPECT_EQ(selection(), "b c") << "its objects, the clicked one first";
}

class LockedCameraTest : public WindowedProtocolTest {
 protected:
  void SetUp() override {
    WindowedProtocolTest::SetUp();
    qrArrayClass<SceneMember*> noMembers;
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
    // camera track that was not added or not locked.
    ASSERT_EQ(tracks().AddTrack("Camera Track", noMembers, AnimTrack::kCameraTrack, true, false, false, false), 0);
    track(0)->lock = 0;
    ASSERT_TRUE(tracks().IsCameraTrackLocked());
    manipulator().setMode(Manipulator::kCamera);
  }
};

// The press alone reports the lock. The two moves and the release that follow must stay silent and
// leave the camera and the undo count as they were. Beeps add up over the four tools, hence the
// comparison with the count before each press.
TEST_F(LockedCameraTest, ADragBeepsOnceAtThePressAndChangesNothing) {
  for (int tool : {Manipulator::kTumble, Manipulator::kRoll, Manipulator::kTrack, Manipulator::kDolly}) {
    SCOPED_TRACE(testing::Message() << "tool " << tool);
    const CameraValues before = CameraValues::of(camera);
    const int beeps = screen.beeps(), steps = undoSteps();
    manipulator().setTool(tool);
    manipulator().mouseDown(100, 50, 0, 0, 0, 0, 0);
    EXPECT_EQ(screen.beeps(), beeps + 1);
    manipulator().mouseMove(150, 20, 0, 0, 0, 0, 0, 0, 0);
    manipulator().mouseMove(160, 10, 0, 0, 0, 0, 0, 0, 0);
    manipulator().mouseUp(0, nullptr, false, false, false);
    EXPECT_EQ(screen.beeps(), beeps + 1) << "once, at the press";
    expectSame(CameraValues::of(camera), before);
    EXPECT_EQ(undoSteps(), steps);
  }
}

TEST_F(LockedCameraTest, AZoomClickBeepsAndRecordsNothing) {
  manipulator().setTool(Manipulator::kZoom);
  const CameraValues before = CameraValues::of(camera);
  click(100, 50);
  EXPECT_EQ(screen.beeps(), 1);
  expectSame(CameraValues::of(camera), before);
  EXPECT_EQ(undoSteps(), 0);
}

// The lock guards the camera, not the selection: even in camera mode the rectangle from x = 10 to
// 30 is drawn and picks b at x = 20.
TEST_F(LockedCameraTest, ASelectionRectangleStillSelects) {
  manipulator().setTool(Manipulator::kSelect);
  manipulator().mouseDown(pixelX(10), 30, 0, 0, 0, 0, 0);
  EXPECT_EQ(manipulator().mouseMove(pixelX(30), 70, 0, 0, 0, 0, 0, 0, 0), 1);
  manipulator().mouseUp(0, nullptr, false, false, false);
  EXPECT_EQ(selection(), "b");
  EXPECT_EQ(screen.beeps(), 0);
}

}  // namespace
