// The track manager without the animation editor: making tracks with their
// first pose, the camera track first, orphaned objects, frames and the
// conversion of old segments.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "animation/AnimTrackSegment.h"
#include "tests/app/tracks/TrackTestSupport.h"

namespace {

using TrackManagerTest = tracktest::TrackTest;

// The first pose starts at frame 0 and ends at 30 when the scene runs to 100, but is cut to 20
// when the scene ends there. Both passes share one scene and ask for the same track name, which
// lets the last check compare the names given.
TEST_F(TrackManagerTest, AFirstPoseLastsASecondOrToTheLastFrame) {
  struct Case {
    int lastFrame;
    int poseEnd;
  };
  for (Case c : {Case{100, 30}, Case{20, 20}}) {
    timing()->setFrameEnd(c.lastFrame);
    ObjectP* box = object("Box");
    ASSERT_EQ(tracks().AddTrack("Object Track", list({box}), AnimTrack::kObjectTrack, true, true, true, false), 0);
    // A new object track is appended, so the one just made is the last.
    AnimTrack* made = track(trackCount() - 1);
    ASSERT_EQ(made->getSegmentCount(), 1);
    EXPECT_EQ(made->getSegment(0)->getFrameStart(), 0);
    EXPECT_EQ(made->getSegment(0)->getFrameEnd(), c.poseEnd) << c.lastFrame;
  }
  EXPECT_STRNE(track(0)->name(), track(1)->name()) << "a new track takes a free name";
}

// An object is on one track at a time: giving ball to B takes it off A, while box stays. The
// camera track is then put at index 0 and shifts the object tracks up by one, so indexes held from
// before no longer match.
TEST_F(TrackManagerTest, ObjectsMoveToTheirNewTrackAndTheCameraTrackGoesFirst) {
  ObjectP* box = object("Box");
  ObjectP* ball = object("Ball");
  ASSERT_EQ(tracks().AddTrack("A", list({box, ball}), AnimTrack::kObjectTrack, true, true, false, false), 0);
  ASSERT_EQ(tracks().AddTrack("B", list({ball}), AnimTrack::kObjectTrack, true, true, false, false), 0);
  int at = -1;
  EXPECT_TRUE(track(0)->findObject(box, &at));
  EXPECT_FALSE(track(0)->findObject(ball, &at)) << "taken off its old track";
  EXPECT_TRUE(track(1)->findObject(ball, &at));

  // The list passed is empty, and the camera track still ends up holding the scene's own camera.
  qrArrayClass<SceneMember*> none;
  ASSERT_EQ(tracks().AddTrack("Camera Track", none, AnimTrack::kCameraTrack, true, true, false, false), 0);
  EXPECT_EQ(track(0)->trackType, AnimTrack::kCameraTrack);
  ASSERT_EQ(track(0)->getCameraList().count, 1);
  EXPECT_STREQ(track(0)->getCameraList()[0]->name(), "dflt_cam");

  // Deleting the camera track shifts the object tracks down again, so index 0 is an object track
  // once more.
  tracks().DeleteTrack(track(0), true, false);
  EXPECT_EQ(trackCount(), 2);
  EXPECT_EQ(track(0)->trackType, AnimTrack::kObjectTrack);
}

// The first call finds box already on a track and must add nothing. Of the three objects in the
// second call, only ball and cone are loose, and they share one new track with a single first
// pose.
TEST_F(TrackManagerTest, OnlyObjectsOnNoTrackGetTheNewTrack) {
  ObjectP* box = object("Box");
  ASSERT_EQ(tracks().AddTrack("A", list({box}), AnimTrack::kObjectTrack, true, true, false, false), 0);
  tracks().CreateTracksForOrphanObjects();
  EXPECT_EQ(trackCount(), 1) << "no orphan, no track";
  ObjectP* ball = object("Ball");
  ObjectP* cone = object("Cone");
  tracks().CreateTracksForOrphanObjects();
  ASSERT_EQ(trackCount(), 2);
  // rfind with position 0 is a test for the prefix, which leaves room for whatever is appended to
  // make the name free.
  EXPECT_EQ(std::string(track(1)->name()).rfind("Object Track", 0), 0u) << track(1)->name();
  int at = -1;
  EXPECT_TRUE(track(1)->findObject(ball, &at));
  EXPECT_TRUE(track(1)->findObject(cone, &at));
  EXPECT_FALSE(track(1)->findObject(box, &at));
  EXPECT_EQ(track(1)->getSegmentCount(), 1);
}

// SetFrame has to reach the scene's timing as well as the manager's own answer, so both are read.
TEST_F(TrackManagerTest, FramesAndConversionReachEveryTrack) {
  ObjectP* box = object("Box");
  ASSERT_EQ(tracks().AddTrack("A", list({box}), AnimTrack::kObjectTrack, true, true, true, false), 0);
  // Writing the version by hand makes the segment pass for an old one, which gives the conversion
  // something to do.
  track(0)->getSegment(0)->versionMajor = 3;
  tracks().SetFrame(12);
  EXPECT_EQ(tracks().GetCurrFrame(), 12);
  EXPECT_EQ(timing()->getCurrentFrame(), 12);
  // The conversion bakes the tracks and must leave the current frame at 12, not at whichever frame
  // it worked on last.
  tracks().ConvertToCurrentAnimationVersion(nullptr);
  EXPECT_EQ(track(0)->getSegment(0)->versionMajor, AnimTrackSegment::kVersionMajor);
  EXPECT_EQ(tracks().GetCurrFrame(), 12) << "baking keeps the frame";
}

}  // namespace

namespace {

// The passes share one scene, so the track numbers build up. Together: the old object's track is
// row 0 and the new one row 1, two in all. Separate: the old one is row 2 and the new ones are
// rows 3 to 5, six in all.
TEST_F(TrackManagerTest, NewObjectsGetOneTrackTogetherOrOneEach) {
  struct Case {
    bool separate;
    int newTracks;
  };
  for (Case c : {Case{false, 1}, Case{true, 3}}) {
    const int before = trackCount();
    // The prefix keeps the object names of the second pass apart from those of the first.
    const std::string tag = c.separate ? "s" : "t";
    ObjectP* old = object((tag + "old").c_str());
    ASSERT_EQ(tracks().AddTrack("Old", list({old}), AnimTrack::kObjectTrack, true, false, false, false), 0);
    // The count before the new objects are made is the index of the first of them, so it must be
    // taken after old and before made. Everything from that index on counts as new.
    const int firstNew = timed->objectCount();
    ObjectP* made[] = {object((tag + "1").c_str()), object((tag + "2").c_str()), object((tag + "3").c_str())};
    ASSERT_EQ(tracks().SetupForNewObjects(firstNew, false, c.separate), 0);
    ASSERT_EQ(trackCount(), before + 1 + c.newTracks) << "separate " << c.separate;
    for (ObjectP* o : made) {
      int row = -1;
      AnimTrack* on = tracks().GetTrackOf(o, &row);
      ASSERT_NE(on, nullptr) << o->name();
      EXPECT_GT(row, before) << "not on the old object's track";
      EXPECT_EQ(on->getSegmentCount(), 1) << "with its first pose";
    }
    int at = -1;
    EXPECT_EQ(tracks().GetTrackOf(old, &at), track(before));
    // The first and last new objects share a track exactly when separate tracks were not asked
    // for.
    EXPECT_EQ(tracks().GetTrackOf(made[0], nullptr) == tracks().GetTrackOf(made[2], nullptr), !c.separate);
  }
}

// A first index equal to the object count means that nothing is new. The call still succeeds and
// adds no track.
TEST_F(TrackManagerTest, SettingUpWithNoNewObjectOnlyMovesToTheCurrentFrame) {
  ObjectP* box = object("Box");
  ASSERT_EQ(tracks().AddTrack("A", list({box}), AnimTrack::kObjectTrack, true, false, true, false), 0);
  timing()->setCurrentFrame(7);
  ASSERT_EQ(tracks().SetupForNewObjects(timed->objectCount(), false, false), 0);
  EXPECT_EQ(trackCount(), 1);
  EXPECT_EQ(tracks().GetCurrFrame(), 7);
}

// Neither the camera track nor Empty has objects, but only Empty goes. Full then moves from index
// 2 to 1.
TEST_F(TrackManagerTest, EmptyObjectTracksGoAndTheCameraTrackStays) {
  qrArrayClass<SceneMember*> none;
  ASSERT_EQ(tracks().AddTrack("Camera Track", none, AnimTrack::kCameraTrack, true, false, false, false), 0);
  ASSERT_EQ(tracks().AddTrack("Empty", none, AnimTrack::kObjectTrack, true, false, false, false), 0);
  ObjectP* box = object("Box");
  ASSERT_EQ(tracks().AddTrack("Full", list({box}), AnimTrack::kObjectTrack, true, false, false, false), 0);
  ASSERT_EQ(trackCount(), 3);
  tracks().DeleteTracksWithNoObjects(false);
  ASSERT_EQ(trackCount(), 2);
  EXPECT_EQ(track(0)->trackType, AnimTrack::kCameraTrack);
  int at = -1;
  EXPECT_TRUE(track(1)->findObject(box, &at));
}

// The scene does have a track with a pose here, so the null and -1 answers to the row queries come
// from the absent window, not from an empty scene. Callers must be ready for these answers.
TEST_F(TrackManagerTest, WithoutAnAnimationWindowRowQueriesAnswerNothing) {
  ObjectP* box = object("Box");
  ASSERT_EQ(tracks().AddTrack("A", list({box}), AnimTrack::kObjectTrack, true, true, true, false), 0);
  EXPECT_EQ(tracks().GetTrackUI(), nullptr);
  EXPECT_EQ(tracks().GetTrackControl(0), nullptr);
  EXPECT_EQ(tracks().GetTrackControlOf(box, nullptr), nullptr);
  EXPECT_EQ(tracks().GetCameraTrack(), nullptr);
  EXPECT_EQ(tracks().GetFirstSelectedTrackIndex(true), -1);
  EXPECT_EQ(tracks().GetPrimarySelection(), nullptr);
  EXPECT_EQ(tracks().SetUpTrackInterface(), -1);
  EXPECT_TRUE(tracks().IsTrackAvailable(nullptr, 0, 10, -1, -1, true));
  // The two values are arbitrary marks that show whether the call writes to its arguments; callers
  // therefore need to set them beforehand.
  int first = 5, last = 6;
  tracks().GetSegmentExtents(&first, &last);
  EXPECT_EQ(first, 5) << "unchanged without a track area";
  EXPECT_EQ(last, 6);
  qrArrayClass<Object*> moved;
  moved.add(object("Ball"));
  // The result is 0 although nothing is created, so success here does not mean that ball got a
  // track.
  EXPECT_EQ(tracks().MoveObjectsToTrack(-1, moved, nullptr, false), 0);
  EXPECT_EQ(trackCount(), 1) << "no new track without a track area";
  EXPECT_EQ(tracks().GetFarthestFrame(), timing()->getFrameEnd());
}

}  // namespace
