// Moving the scene to a time: the clamp, the whole current frame and the
// unrounded evaluation, the offline camera and the host camera's samples.
#include <gtest/gtest.h>

#include "animation/AnimTransition.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "render/driver/TorvaRenderer.h"
#include "tests/app/tracks/TrackTestSupport.h"

namespace {

// The fixture runs each test over a scene whose frames go from 0 to 30. Tests that need the
// offline camera or the renderer call useSceneManager first. The box's track and the host's
// samples are built on request, and the tests then call SetFrame and read back the stored frame,
// the box and the camera. TearDown undoes what would outlive a test before the base class destroys
// the scene.
class TrackFrameTest : public tracktest::TrackTest {
 protected:
  void SetUp() override {
    TrackTest::SetUp();
    timing()->setFrameStart(0);
    timing()->setFrameEnd(30);
  }
  void TearDown() override {
    // The manager only borrows the scene, which the base fixture owns and destroys in its own
    // TearDown, so the pointer has to be cleared before that call.
    if (manager) manager->scene = nullptr;  // the fixture's scene
    // The flag is static and would carry over into the next test, so it is reset here even when a
    // test stopped at a failed assertion.
    TorvaSceneManager::SetStandaloneApplication(false);
    TrackTest::TearDown();
  }
  // A scene manager over the fixture's scene (for the offline camera and
  // the render driver).
  void useSceneManager() {
    manager = new TorvaSceneManager;
    app.AdoptSceneManager(manager);
    manager->scene = timed.get();
  }
  // A box that flies from x 0 (frames 0 to 1) to x 100 (frames 29 to 30).
  ObjectP* flyingBox() {
    // Each pose takes the box's translation at the moment its segment is added, so the moves and
    // the addSegment calls must stay interleaved.
    ObjectP* box = object("box");
    AnimTrack* flight = trackOf("flight", box);
    qrArrayClass<Object*> objects = flight->getObjectList();
    qrArrayClass<Camera*> none;
    box->localTransform().setTranslation(Vector3(0, 0, 0));
    EXPECT_EQ(flight->addSegment(objects, none, AnimTrack::kPose, 0, 1), 0);
    box->localTransform().setTranslation(Vector3(100, 0, 0));
    EXPECT_EQ(flight->addSegment(objects, none, AnimTrack::kPose, 29, 30), 1);
    // addSegment answers the index the segment got: the transition for frames 2 to 28 lands at 1,
    // between the poses, and pushes the second pose to 2.
    EXPECT_EQ(flight->addSegment(objects, none, AnimTrack::kTransition, 2, 28), 1);
    flight->calculateCache(-1);
    return box;
  }
  // Samples for frames 0 to 29: the camera at x = frame, a field of view
  // of 20 + frame degrees.
  void hostSamples() {
    // There are 30 samples, for frames 0 to 29, while the scene's range ends at 30, so the last
    // frame has no sample of its own.
    tracks().SetHasRemoteCamera(true);
    for (int f = 0; f < 30; ++f) {
      camera->setCameraMode(Camera::TRANSFORM);
      camera->localTransform().setTranslation(Vector3(f, 0, 0));
      camera->setFieldOfView(20 + f);
      tracks().AddRemoteCameraSizes(720, 480, 0.9);
      tracks().AddRemoteCamera(camera);
    }
    // No sample has x -50, so a later match in position can only come from a sample being applied.
    camera->localTransform().setTranslation(Vector3(-50, 0, 0));
    camera->setFieldOfView(45);
  }

  TorvaSceneManager* manager = nullptr;
};

// The expected x comes from evaluating the track directly at the clamped time, so the test needs
// no knowledge of the easing. For 7.6 the stored frame is 7 but the track is evaluated at 7.6; -3
// becomes 0 and 45 becomes 30 for both.
TEST_F(TrackFrameTest, TheTimeIsClampedTheFrameStoredWholeAndTracksEvaluatedUnrounded) {
  ObjectP* box = flyingBox();
  AnimTrack* flight = track(0);
  struct Case {
    double time;
    int stored;
    double evaluatedAt;
  };
  for (Case c : {Case{7.6, 7, 7.6}, Case{-3.0, 0, 0.0}, Case{45.0, 30, 30.0}, Case{12.0, 12, 12.0}}) {
    flight->evaluate(c.evaluatedAt);
    const double expected = box->localTransform().translation().x;
    // The direct evaluation already left the box in the expected place, so it is moved away;
    // otherwise a SetFrame that did nothing would pass.
    box->localTransform().setTranslation(Vector3(-1, 0, 0));
    ASSERT_EQ(tracks().SetFrame(c.time), 0);
    EXPECT_EQ(tracks().GetCurrFrame(), c.stored) << c.time;
    EXPECT_DOUBLE_EQ(box->localTransform().translation().x, expected) << c.time;
  }
  // The table alone would also hold if evaluate itself dropped the fraction, so this shows that
  // 7.6 and 7.0 give different places.
  flight->evaluate(7.0);
  const double whole = box->localTransform().translation().x;
  tracks().SetFrame(7.6);
  EXPECT_GT(box->localTransform().translation().x, whole) << "between frames the box moves on";
}

// Samples are picked by whole frame, unlike tracks: time 12.5 takes sample 12, with x 12 and a
// field of view of 20 + 12 = 32. Frame 30 has no sample and takes number 29, with 49 degrees.
TEST_F(TrackFrameTest, HostSamplesPlaceTheCameraAndAFramePastThemTakesTheLast) {
  useSceneManager();
  hostSamples();
  struct Case {
    double time;
    double x, fov;
  };
  for (Case c : {Case{12.5, 12, 32}, Case{0.0, 0, 20}, Case{29.0, 29, 49}, Case{30.0, 29, 49}}) {
    // Starting each case from orbit shows that SetFrame itself switches the mode.
    camera->setCameraMode(Camera::ORBIT);
    ASSERT_EQ(tracks().SetFrame(c.time), 0);
    EXPECT_EQ(camera->getCameraMode(), Camera::TRANSFORM) << c.time;
    EXPECT_NEAR(camera->localTransform().translation().x, c.x, 1e-9) << c.time;
    EXPECT_NEAR(camera->getFieldOfView(), c.fov, 1e-6) << c.time;
  }
  double w = 0, h = 0;
  manager->GetRenderer()->GetRenderSize(w, h);
  EXPECT_EQ(w, 720);
  EXPECT_EQ(h, 480);
  EXPECT_FLOAT_EQ(manager->GetRenderer()->GetRenderPixelAspectRatio(), 0.9f);

  tracks().ClearRemoteCamera();
  EXPECT_FALSE(tracks().HasRemoteCamera());
  // The sample for frame 5 would give 25 degrees, so a view still at 45 shows that the cleared
  // samples are no longer used.
  camera->setFieldOfView(45);
  tracks().SetFrame(5);
  EXPECT_EQ(camera->getCameraMode(), Camera::ORBIT) << "no host camera: orbit";
  EXPECT_NEAR(camera->getFieldOfView(), 45, 1e-6) << "no sample applied";
}

// Both possible drivers are present, a camera track and host samples, so that going offline has to
// silence the two of them.
TEST_F(TrackFrameTest, AnOfflineCameraIsMovedByNoTrackAndNoSample) {
  useSceneManager();
  qrArrayClass<SceneMember*> none;
  camera->setCameraMode(Camera::TRANSFORM);
  camera->localTransform().setTranslation(Vector3(0, 0, 0));
  ASSERT_EQ(tracks().AddTrack("Camera Track", none, AnimTrack::kCameraTrack, true, false, true, false), 0);
  hostSamples();
  tracks().SetFrame(3);
  EXPECT_EQ(camera->getCameraMode(), Camera::TRANSFORM) << "the host camera drives it";
  manager->SetCameraOffline(true);
  // 77 lies outside the samples' 20 to 49 degrees; frame 5 would otherwise set 25. The frame
  // itself is still stored, as the last check shows.
  camera->setFieldOfView(77);
  tracks().SetFrame(5);
  EXPECT_EQ(camera->getCameraMode(), Camera::ORBIT);
  EXPECT_NEAR(camera->getFieldOfView(), 77, 1e-6) << "neither the camera track nor a sample";
  EXPECT_EQ(tracks().GetCurrFrame(), 5);
}

// The standalone flag wins over an explicit request: the host camera is asked for after the flag
// is set and is still reported as absent.
TEST_F(TrackFrameTest, TheStandaloneBuildHasNoHostCamera) {
  useSceneManager();
  TorvaSceneManager::SetStandaloneApplication(true);
  tracks().SetHasRemoteCamera(true);
  EXPECT_FALSE(tracks().HasRemoteCamera());
  EXPECT_FALSE(tracks().IsCameraTrackLocked());
}

TEST_F(TrackFrameTest, TheBackgroundCallbackHearsOfEachFrameWhileTheBackgroundIsAHostLayer) {
  // The lambdas capture nothing, so they can reach only static variables. These keep their values
  // if the test runs again in one process, hence the resets below.
  static int heard = -1;
  static bool hostLayer = false;
  static int base = 1000;
  heard = -1;
  tracks().SetHostLayerBackgroundHook([] { return hostLayer; });
  tracks().SetReplaceBgImage([](void* data, int frame) { heard = frame + *static_cast<int*>(data); }, &base);
  hostLayer = false;
  tracks().SetFrame(4.5);
  EXPECT_EQ(heard, -1) << "not while the background is no host layer";
  hostLayer = true;
  // The same time is set again, so the callback runs even though the frame did not change. It gets
  // the whole frame, 4, and adds the 1000 passed through the data pointer.
  tracks().SetFrame(4.5);
  EXPECT_EQ(heard, 1004);
}

}  // namespace

namespace {

// Each of the three selected objects has poses at 0 to 9 and 20 to 29 with a transition between
// them. Frame 15 is in all three transitions, yet the question comes once for the whole call.
TEST_F(TrackFrameTest, AMoveAwayFromAPoseWarnsOnceHoweverManyTracksTakePart) {
  static int warnings = 0;
  warnings = 0;
  tracks().SetAskHook([](qrWindow*, const char*, const char*, const char*) -> long {
    ++warnings;
    return 2;
  });
  qrArrayClass<Camera*> none;
  for (const char* name : {"a", "b", "c"}) {
    ObjectP* o = object(name);
    AnimTrack* t = trackOf(name, o);
    qrArrayClass<Object*> objects = t->getObjectList();
    ASSERT_EQ(t->addSegment(objects, none, AnimTrack::kPose, 0, 9), 0);
    ASSERT_EQ(t->addSegment(objects, none, AnimTrack::kPose, 20, 29), 1);
    ASSERT_EQ(t->addSegment(objects, none, AnimTrack::kTransition, 10, 19), 1);
    timed->selectAdd(o);
  }
  timing()->setCurrentFrame(15);
  ASSERT_EQ(tracks().CalculateTweakTransforms(false, true, false, nullptr, nullptr, true), 0);
  EXPECT_EQ(warnings, 1);
  // Only the last argument differs from the call before, so it alone decides whether the question
  // is asked.
  ASSERT_EQ(tracks().CalculateTweakTransforms(false, true, false, nullptr, nullptr, false), 0);
  EXPECT_EQ(warnings, 1) << "no warning unless asked for";
  // Frame 5 lies within the first pose, 0 to 9, so nothing is asked even with the warning
  // requested.
  timing()->setCurrentFrame(5);
  ASSERT_EQ(tracks().CalculateTweakTransforms(false, true, false, nullptr, nullptr, true), 0);
  EXPECT_EQ(warnings, 1) << "on a pose the move becomes a tweak";
  EXPECT_EQ(tracks().GetCurrFrame(), 5);
  tracks().SetAskHook(nullptr);
}

}  // namespace
