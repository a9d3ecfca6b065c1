// The track manager with the animation window's track area: rows made for
// tracks, selection over rows, states from the buttons, the rows rebuilt
// from a scene, and the track area forgotten when the window goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "animation/AnimTrackSegment.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "tests/app/tracks/TrackTestSupport.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/animation/TorvaTrackControl.h"
#include "ui/animation/TorvaTrackEditControl.h"
#include "ui/animation/TorvaTrackPictureButtonControl.h"
#include "ui/animation/TorvaTrackTriPictureButtonControl.h"
#include "ui/toolkit/qrEvent.h"

namespace {

// These tests drive the track manager together with a real animation window on a headless screen.
// Calls go in through tracks(), and the results are read back from the rows of the window's track
// area, from the scene's tracks and from the window's log of what it was asked to do. Track fields
// can also be written directly, in which case the rows show the change only after a rebuild or
// redraw. The window must be open for the rows to exist, and it is closed before the base fixture
// is torn down.
class AnimWindowTest : public tracktest::TrackTest {
 protected:
  // The dispatcher state is reset before anything else so that no event state from an earlier test
  // remains. The window comes last because it is built on the track manager the base has set up.
  void SetUp() override {
    qrEvent::ResetDispatcherState();
    TrackTest::SetUp();
    app.SetQuiet(true);
    openWindow();
  }
  // The window was built with the track manager, so it goes before the base takes that apart.
  void TearDown() override {
    window.reset();
    TrackTest::TearDown();
    qrEvent::ResetDispatcherState();
  }
  // The new window is fully built before the assignment destroys the one held so far. When a test
  // calls this twice, the old window therefore goes after the new one has announced its track
  // area.
  void openWindow() {
    qrRect frame(20, 40, 620, 340);
    window = std::make_unique<TorvaAnimWindow>(frame, "Animation", app.trackManager);
    // The tests read what the window is asked after it is built.
    window->log.clear();
  }
  TorvaMultiTrackControl* area() { return window->GetTrackArea(); }
  int rows() { return area()->GetNumTracks(); }
  // The whole line must match, so the arguments in it count: "AddPose 1" does not match "AddPose
  // 0".
  bool logged(const std::string& line) {
    return std::find(window->log.begin(), window->log.end(), line) != window->log.end();
  }
  // Each row's selection, e.g. "x.x".
  std::string selection() {
    std::string out;
    for (int r = 0; r < rows(); ++r) out += area()->GetTrack(r)->GetSelected() ? 'x' : '.';
    return out;
  }

  // Declared before the window so that it is destroyed after it.
  platform::HeadlessScreen screen{800, 600};
  std::unique_ptr<TorvaAnimWindow> window;
};

TEST_F(AnimWindowTest, TheTrackAreaIsForgottenWhenTheWindowGoes) {
  ObjectP* box = object("Box");
  ASSERT_EQ(tracks().AddTrack("A", list({box}), AnimTrack::kObjectTrack, true, true, false, false), 0);
  ASSERT_NE(tracks().GetTrackUI(), nullptr);
  ASSERT_NE(tracks().GetTrackControl(0), nullptr);
  window.reset();
  EXPECT_EQ(tracks().GetTrackUI(), nullptr);
  EXPECT_EQ(tracks().GetTrackControl(0), nullptr);
  // Passing true makes a lone row count as selected, but with no track area there are no rows, so
  // even that gives -1.
  EXPECT_EQ(tracks().GetFirstSelectedTrackIndex(true), -1);
  // Everything goes on as without a track area.
  ObjectP* ball = object("Ball");
  ASSERT_EQ(tracks().AddTrack("B", list({ball}), AnimTrack::kObjectTrack, true, true, true, false), 0);
  EXPECT_EQ(trackCount(), 2);
  EXPECT_EQ(track(1)->getSegmentCount(), 1);
  tracks().SetFrame(3);
  tracks().DeleteTracksWithNoObjects(true);
  EXPECT_EQ(trackCount(), 2);
  // A new window takes over, and the old one's going does not clear it.
  openWindow();
  TorvaMultiTrackControl* first = tracks().GetTrackUI();
  openWindow();
  // The manager must clear its track area only if it belongs to the window that is going. Clearing
  // it regardless would leave null here, since the first window goes after the second has taken
  // over.
  EXPECT_NE(tracks().GetTrackUI(), nullptr);
  EXPECT_NE(tracks().GetTrackUI(), first);
  EXPECT_EQ(tracks().GetTrackUI(), area());
}

TEST_F(AnimWindowTest, AddingATrackAddsItsRowSelectedAloneWithAPoseAtTheFirstFrame) {
  timing()->setFrameStart(0);
  timing()->setFrameEnd(100);
  window->SetTimeMarker(12);
  ObjectP* box = object("Box");
  ObjectP* ball = object("Ball");
  ASSERT_EQ(tracks().AddTrack("A", list({box}), AnimTrack::kObjectTrack, true, true, false, false), 0);
  ASSERT_EQ(tracks().AddTrack("B", list({ball}), AnimTrack::kObjectTrack, true, true, true, true), 0);
  ASSERT_EQ(rows(), 2);
  // A was selected when it was added, so B's arrival must also have deselected it.
  EXPECT_EQ(selection(), ".x");
  EXPECT_TRUE(logged("AddPose 1"));
  EXPECT_TRUE(logged("UpdatePosePane"));
  EXPECT_TRUE(logged("SetupTrackMenu"));
  EXPECT_EQ(window->GetTimeMarker(), 12) << "the marker goes back";
  AnimTrack* b = area()->GetTrack(1)->GetTrack();
  ASSERT_EQ(b->getSegmentCount(), 1);
  // Both ends of a segment are included, so frames 0 to 29 make 30 frames. The pose starts at the
  // first frame of the range although the marker stood at 12.
  EXPECT_EQ(b->getSegment(0)->getFrameStart(), 0);
  EXPECT_EQ(b->getSegment(0)->getFrameEnd(), 29) << "one second at 30 frames a second";
  EXPECT_EQ(area()->GetTrack(1)->GetNumSegments(), 1) << "its bar";
  EXPECT_EQ(area()->GetTrack(0)->GetTrack()->getSegmentCount(), 0) << "the other lane gets no pose";
  int row = -1;
  EXPECT_EQ(tracks().GetTrackControlOf(ball, &row), area()->GetTrack(1));
  EXPECT_EQ(row, 1);
  // The index can be looked up by a control's sub-identifier as well as by the control itself.
  EXPECT_EQ(tracks().GetTrackIndexOf(area()->GetSoloButton(1)->GetSubID()), 1);
  EXPECT_EQ(tracks().GetTrackIndexOf(area()->GetNameCell(0)), 0);
}

TEST_F(AnimWindowTest, TheCameraTrackIsTheFirstRowAndLockedWhileTheHostCameraDrives) {
  ObjectP* box = object("Box");
  ASSERT_EQ(tracks().AddTrack("A", list({box}), AnimTrack::kObjectTrack, true, false, false, false), 0);
  // Set before the camera track is added, because the new track takes its lock of 2 from this.
  tracks().SetHasRemoteCamera(true);
  qrArrayClass<SceneMember*> none;
  ASSERT_EQ(tracks().AddTrack("Camera Track", none, AnimTrack::kCameraTrack, true, false, false, false), 0);
  // Added second, yet it stands at index 0, which moves A to index 1.
  EXPECT_EQ(track(0)->trackType, AnimTrack::kCameraTrack);
  EXPECT_EQ(track(0)->lock, 2);
  EXPECT_TRUE(tracks().IsCameraTrackLocked());
  ASSERT_EQ(rows(), 2);
  EXPECT_EQ(tracks().GetCameraTrack(), area()->GetTrack(0));
  tracks().DeleteTracksWithNoObjects(false);
  EXPECT_EQ(rows(), 2) << "the camera track is never deleted as empty";
}

TEST_F(AnimWindowTest, RebuildingTheRowsKeepsTheSelectionTheStatesAndGivesOrphansATrack) {
  ObjectP* box = object("Box");
  ObjectP* ball = object("Ball");
  ASSERT_EQ(tracks().AddTrack("A", list({box}), AnimTrack::kObjectTrack, true, true, true, false), 0);
  ASSERT_EQ(tracks().AddTrack("B", list({ball}), AnimTrack::kObjectTrack, true, false, false, false), 0);
  // The fields are written straight into the tracks, past the buttons, so the button states
  // checked below can only come from the rebuild. For vis 0 is shown and 1 hidden; for lock 1 is
  // unlocked, 0 is locked and 2 is locked by the host camera.
  track(0)->vis = 1;
  track(1)->solo = 2;
  track(1)->lock = 0;
  ObjectP* orphan = object("Orphan");
  timed->select(ball);
  timed->selectAdd(orphan);
  window->log.clear();
  ASSERT_EQ(tracks().SceneInit(false), 0);
  ASSERT_EQ(trackCount(), 3) << "the orphan's track";
  ASSERT_EQ(rows(), 3);
  EXPECT_FALSE(area()->GetVisButton(0)->IsButtonOn()) << "hidden: released";
  EXPECT_TRUE(area()->GetVisButton(1)->IsButtonOn()) << "shown: pressed";
  EXPECT_EQ(area()->GetSoloButton(1)->GetState(), 2);
  EXPECT_TRUE(area()->GetLockButton(1)->IsButtonOn()) << "locked: pressed";
  EXPECT_EQ(area()->GetTrack(0)->GetNumSegments(), 1);
  EXPECT_EQ(timed->selectedCount(), 2);
  // The rebuild adds a track for the orphan but leaves the objects and their order alone.
  EXPECT_EQ(objectNames(*timed), "Box Ball Orphan");
  EXPECT_TRUE(logged("SetupInterface"));
  EXPECT_TRUE(logged("SetFrame 0"));
  // With discardTracks the tracks leave the scene.
  tracks().SceneInit(true);
  EXPECT_EQ(trackCount(), 1) << "the orphan track for the remaining objects";
}

TEST_F(AnimWindowTest, SelectionOverRows) {
  ObjectP* a = object("a");
  ASSERT_EQ(tracks().AddTrack("A", list({a}), AnimTrack::kObjectTrack, true, false, false, false), 0);
  EXPECT_EQ(tracks().GetFirstSelectedTrackIndex(true), 0) << "one row counts as selected";
  EXPECT_EQ(tracks().GetLastSelectedTrackIndex(true), 0);
  // With false, the lone row is not counted unless it is really selected.
  EXPECT_EQ(tracks().GetFirstSelectedTrackIndex(false), -1);
  for (const char* name : {"b", "c", "d"})
    ASSERT_EQ(tracks().AddTrack(name, list({object(name)}), AnimTrack::kObjectTrack, true, false, false, false), 0);
  ASSERT_EQ(selection(), "....");
  // The last argument extends the selection; without it the row is selected alone.
  tracks().SelectTrack(area()->GetTrack(2), false, true);
  EXPECT_EQ(selection(), "xxx.") << "extending from nothing selects from the top";
  tracks().SelectTrack(area()->GetTrack(1), false, false);
  EXPECT_EQ(selection(), ".x..");
  // Extends from row 1, the one selected so far, down to row 3.
  tracks().SelectTrack(area()->GetTrack(3), false, true);
  EXPECT_EQ(selection(), ".xxx");
  EXPECT_TRUE(track(2)->selected) << "mirrored into the track";
  int first = 0, last = 0;
  tracks().GetSegmentExtents(&first, &last);
  // No track here has a segment, and -1 stands for that in both ends.
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -1);
  tracks().SelectAllObjectsForSelectedTracks(nullptr);
  // Rows 1 to 3 hold b, c and d; the selection lists them from the last row up.
  EXPECT_EQ(selectionNames(*timed), "d c b");
}

TEST_F(AnimWindowTest, LockingInAnyStateButUnlockedDeselects) {
  ObjectP* a = object("a");
  ASSERT_EQ(tracks().AddTrack("A", list({a}), AnimTrack::kObjectTrack, true, true, false, false), 0);
  for (int state : {0, 2}) {
    // Each pass starts unlocked and selected, so that the lock state under test is what causes the
    // deselection.
    tracks().SetLock(area()->GetTrack(0), 1);
    tracks().SelectTrack(area()->GetTrack(0), false, false);
    timed->select(a);
    window->log.clear();
    tracks().SetLock(area()->GetTrack(0), state);
    EXPECT_EQ(track(0)->lock, state);
    EXPECT_EQ(timed->selectedCount(), 0) << state;
    EXPECT_EQ(selection(), ".") << state;
    EXPECT_TRUE(logged("UpdatePanes -1")) << state;
    EXPECT_EQ(tracks().GetLock(a), state);
  }
}

TEST_F(AnimWindowTest, DeletingSelectedTracksAsksOnceAndTakesTheirObjects) {
  // The hook captures nothing, so it can reach only statics. They outlive a run of the test, which
  // is why the count is set back to 0 below.
  static int asked = 0;
  static long answer = 2;
  asked = 0;
  tracks().SetAskHook([](qrWindow*, const char*, const char*, const char*) -> long {
    ++asked;
    return answer;
  });
  for (const char* name : {"a", "b", "c"})
    ASSERT_EQ(tracks().AddTrack(name, list({object(name)}), AnimTrack::kObjectTrack, true, false, false, false), 0);
  tracks().SelectTrack(area()->GetTrack(0), false, false);
  tracks().SelectTrack(area()->GetTrack(1), false, true);
  answer = 2;
  // A null row stands for the selected rows, here 0 and 1.
  tracks().DeleteTrack(static_cast<TorvaTrackControl*>(nullptr), true, true);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(rows(), 3) << "No keeps them";
  answer = 1;
  tracks().DeleteTrack(static_cast<TorvaTrackControl*>(nullptr), true, true);
  EXPECT_EQ(asked, 2) << "one question for two tracks";
  ASSERT_EQ(rows(), 1);
  EXPECT_EQ(trackCount(), 1);
  EXPECT_EQ(objectNames(*timed), "c");
  tracks().SetAskHook(nullptr);
}

}  // namespace

namespace {

TEST_F(AnimWindowTest, TheFarthestFrameIsTheLastSegmentsWhenItPassesTheLastFrame) {
  timing()->setFrameEnd(100);
  ObjectP* a = object("a");
  ASSERT_EQ(tracks().AddTrack("A", list({a}), AnimTrack::kObjectTrack, true, true, true, false), 0);
  // The pose ends before frame 100, so the end of the frame range wins.
  EXPECT_EQ(tracks().GetFarthestFrame(), 100) << "every segment inside the frame range";
  qrArrayClass<Object*> objects = track(0)->getObjectList();
  qrArrayClass<Camera*> none;
  ASSERT_GE(track(0)->addSegment(objects, none, AnimTrack::kPose, 120, 140), 0);
  EXPECT_EQ(tracks().GetFarthestFrame(), 140);
  // Neither value is an answer expected here, so the call must write both; -1 would look like the
  // result for no segments.
  int first = -5, last = -5;
  // The second pose went straight into the track, so the rows are redrawn before the extents are
  // asked for.
  tracks().RedrawTracks(nullptr);
  tracks().GetSegmentExtents(&first, &last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 140);
}

}  // namespace
