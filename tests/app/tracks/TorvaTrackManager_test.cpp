// The track manager without the animation editor: making tracks with their
// first pose, the camera track first, orphaned objects, frames and the
// conversion of old segments.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "animation/AnimGlobals.h"
#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "scene/CameraX.h"
#include "tests/app/AppTestSupport.h"

using namespace apptest;

namespace {

class TrackManagerTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    AnimTrack::registerKind();
    // Made after the set-up, so that its timing is the animation's.
    timed = std::make_unique<SceneX>("tracks");
    app.SetScene(timed.get());
    new CameraX(timed.get(), "dflt_cam");
  }
  void TearDown() override {
    app.SetScene(nullptr);
    timed.reset();
    AppTest::TearDown();
  }
  AnimGlobals* timing() { return dynamic_cast<AnimGlobals*>(timed->getAnimGlobals()); }
  ObjectP* object(const char* name) { return AppTest::object(name, timed.get()); }
  int trackCount() const { return timed->animTrackCount(); }
  AnimTrack* track(int i) { return app.trackManager.GetTrack(i); }
  static qrArrayClass<SceneMember*> list(std::initializer_list<SceneMember*> members) {
    qrArrayClass<SceneMember*> out;
    for (SceneMember* m : members) out.add(m);
    return out;
  }
  TorvaTrackManager& tracks() { return app.trackManager; }

  std::unique_ptr<SceneX> timed;
};

TEST_F(TrackManagerTest, AFirstPoseLastsASecondOrToTheLastFrame) {
  struct Case {
    int lastFrame;
    int poseEnd;
  };
  for (Case c : {Case{100, 30}, Case{20, 20}}) {
    timing()->setFrameEnd(c.lastFrame);
    ObjectP* box = object("Box");
    ASSERT_EQ(tracks().AddTrack("Object Track", list({box}), AnimTrack::kObjectTrack, true, true, true, false), 0);
    AnimTrack* made = track(trackCount() - 1);
    ASSERT_EQ(made->getSegmentCount(), 1);
    EXPECT_EQ(made->getSegment(0)->getFrameStart(), 0);
    EXPECT_EQ(made->getSegment(0)->getFrameEnd(), c.poseEnd) << c.lastFrame;
  }
  EXPECT_STRNE(track(0)->name(), track(1)->name()) << "a new track takes a free name";
}

TEST_F(TrackManagerTest, ObjectsMoveToTheirNewTrackAndTheCameraTrackGoesFirst) {
  ObjectP* box = object("Box");
  ObjectP* ball = object("Ball");
  ASSERT_EQ(tracks().AddTrack("A", list({box, ball}), AnimTrack::kObjectTrack, true, true, false, false), 0);
  ASSERT_EQ(tracks().AddTrack("B", list({ball}), AnimTrack::kObjectTrack, true, true, false, false), 0);
  int at = -1;
  EXPECT_TRUE(track(0)->findObject(box, &at));
  EXPECT_FALSE(track(0)->findObject(ball, &at)) << "taken off its old track";
  EXPECT_TRUE(track(1)->findObject(ball, &at));

  qrArrayClass<SceneMember*> none;
  ASSERT_EQ(tracks().AddTrack("Camera Track", none, AnimTrack::kCameraTrack, true, true, false, false), 0);
  EXPECT_EQ(track(0)->trackType, AnimTrack::kCameraTrack);
  ASSERT_EQ(track(0)->getCameraList().count, 1);
  EXPECT_STREQ(track(0)->getCameraList()[0]->name(), "dflt_cam");

  tracks().DeleteTrack(track(0), true, false);
  EXPECT_EQ(trackCount(), 2);
  EXPECT_EQ(track(0)->trackType, AnimTrack::kObjectTrack);
}

TEST_F(TrackManagerTest, OnlyObjectsOnNoTrackGetTheNewTrack) {
  ObjectP* box = object("Box");
  ASSERT_EQ(tracks().AddTrack("A", list({box}), AnimTrack::kObjectTrack, true, true, false, false), 0);
  tracks().CreateTracksForOrphanObjects();
  EXPECT_EQ(trackCount(), 1) << "no orphan, no track";
  ObjectP* ball = object("Ball");
  ObjectP* cone = object("Cone");
  tracks().CreateTracksForOrphanObjects();
  ASSERT_EQ(trackCount(), 2);
  EXPECT_EQ(std::string(track(1)->name()).rfind("Object Track", 0), 0u) << track(1)->name();
  int at = -1;
  EXPECT_TRUE(track(1)->findObject(ball, &at));
  EXPECT_TRUE(track(1)->findObject(cone, &at));
  EXPECT_FALSE(track(1)->findObject(box, &at));
  EXPECT_EQ(track(1)->getSegmentCount(), 1);
}

TEST_F(TrackManagerTest, FramesAndConversionReachEveryTrack) {
  ObjectP* box = object("Box");
  ASSERT_EQ(tracks().AddTrack("A", list({box}), AnimTrack::kObjectTrack, true, true, true, false), 0);
  track(0)->getSegment(0)->versionMajor = 3;
  tracks().SetFrame(12);
  EXPECT_EQ(tracks().GetCurrFrame(), 12);
  EXPECT_EQ(timing()->getCurrentFrame(), 12);
  tracks().ConvertToCurrentAnimationVersion(nullptr);
  EXPECT_EQ(track(0)->getSegment(0)->versionMajor, AnimTrackSegment::kVersionMajor);
  EXPECT_EQ(tracks().GetCurrFrame(), 12) << "baking keeps the frame";
}

}  // namespace
