// The animation window's track edits: adding a pose (also inside a
// transition, which it splits), adding a transition over a gap, a pose's
// starting position, reversing arches, converting a track, the Track
// Commands menu's items and the TRY buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "animation/AnimElementCache.h"
#include "animation/AnimPose.h"
#include "animation/AnimTrackSegment.h"
#include "app/undo/VeskUndo.h"
#include "tests/ui/animation/LaneTestSupport.h"
#include "tests/ui/animation/NotingAnimWindow.h"

namespace {

using lanetest::LaneTest;
using lanetest::told;

// Expected both when the marker lies inside an existing pose and when a transition is too short to
// be split, so the two refusals can't be told apart by their text.
constexpr char kNoPoseHere[] = "You cannot place a pose here.";

// Notes every command and takes the Track Commands menu to its handler, as
// the top-level group does. A choice in the animation preset menus is only
// noted: what applying a preset does is the preset menus' tests'.
class TrackCommandsWindow : public NotingAnimWindow {
 public:
  using NotingAnimWindow::NotingAnimWindow;
  // Returning false for the two preset menus keeps a TRY test from applying the preset it only
  // wants to see sent. The Track Commands menu has to run for real, because the camera TRY relies
  // on item 10032 creating its row.
  bool OnCommandTopEvents(qrEvent& event) override {
    if (event.m_SenderID == kObjectAnimMenuID || event.m_SenderID == kCameraAnimMenuID) return false;
    if (event.m_SenderID != kTrackMenuID) return NotingAnimWindow::OnCommandTopEvents(event);
    OnTrackCommandsMenu(event);
    return true;
  }
};

class TrackCommandsTest : public LaneTest {
 protected:
  // The base fixture's window is destroyed before its replacement is built on the same track
  // manager. The log is emptied after ShowWindow so that tests see only their own entries. Two
  // values set here are relied on later: the marker at 95, which gives "SetFrame 95" and the
  // camera pose P95-95, and 30 frames per second, which makes a one-second pose 30 frames long.
  void SetUp() override {
    LaneTest::SetUp();
    window.reset();
    qrRect frame(20, 40, 620, 340);
    window = std::make_unique<TrackCommandsWindow>(frame, "Animation", app.trackManager);
    window->ShowWindow();
    window->log.clear();
    viewFrames(47);
    park(95);
    timing()->setFPS(30);
    // The undo tests compare the count before and after an action, so the stack needs room to grow
    // during a test's loop.
    VeskUndoStacksize(timed.get(), 20);
  }
  // The cast holds only because SetUp put a TrackCommandsWindow in place; a test that swaps in
  // another window type must not call this or sent().
  TrackCommandsWindow* noting() { return static_cast<TrackCommandsWindow*>(window.get()); }
  int undoCount() {
    int undo = 0;
    VeskUndoState(timed.get(), &undo, nullptr);
    return undo;
  }
  bool logged(const std::string& line) {
    return std::find(window->log.begin(), window->log.end(), line) != window->log.end();
  }
  // Matches an exact pair of menu ID and item number anywhere in the noted commands, whatever
  // their order; tests clear the list first when earlier commands could match.
  bool sent(long id, long message) {
    const auto& c = noting()->commands;
    return std::find(c.begin(), c.end(), std::make_pair(id, message)) != c.end();
  }
  // Only this row selected.
  void selectRow(int row) { tracks().SelectTrack(lane(row), true, false); }
  // The camera track, first row, unselected and without segments.
  void addCameraRow() {
    qrArrayClass<SceneMember*> cameras;
    cameras.add(camera);
    // A fatal assertion in a helper returns from the helper only, so the calling test goes on even
    // if the track was not added. The expected 0 fits the camera track being row 0, with object
    // rows starting at 1.
    ASSERT_EQ(tracks().AddTrack("Camera Track", cameras, AnimTrack::kCameraTrack, true, false, false, false), 0);
  }
  // No rows, and no objects whose names new rows would take again.
  void clearRows() {
    tracks().DeleteAllTracks(true);
    while (timed->objectCount() > 0) timed->deleteMember(timed->object(0));
  }
  // Segments count from the left and transitions count too: in "P0-9 T10-19 P20-29" index 1 is the
  // transition and index 2 the second pose.
  AnimTrackSegment* segment(int row, int i) { return lane(row)->GetTrack()->getSegment(i); }
  qrEvent command(long id, long message, bool option = false) {
    qrEvent event(window.get(), nullptr, Point{0, 0}, 0, eEventPlatform);
    event.m_SenderID = id;
    event.m_Message = message;
    event.m_OptionDown = option;
    return event;
  }
  // Calls the handler directly instead of sending a command, so the item does not pass through
  // OnCommandTopEvents on its way in.
  void menu(long item) {
    qrEvent event = command(TorvaAnimWindow::kTrackMenuID, item);
    window->OnTrackCommandsMenu(event);
  }
};

// ---- Adding a pose ----

TEST_F(TrackCommandsTest, APoseGoesAtTheMarkerForASecondAndTheTrackStaysWellFormed) {
  // In the lane text, P is a pose and T a transition with first and last frame inclusive, and *
  // marks a selected segment. At 30 frames per second a full pose at 40 covers 40-69. In the last
  // case a full pose at 30 would reach 59, past the transition's end at 39, so it is cut to 30-38
  // and one frame, T39-39, still leads into the next pose.
  const struct {
    const char* what;
    const char* lane;
    int frame;
    const char* after;
  } cases[] = {
      {"an empty track", "", 40, "P40-69*!"},
      {"after a pose: a transition joins them", "P0-9", 40, "P0-9 T10-39 P40-69*!"},
      {"before a pose: cut at it", "P50-59", 40, "P40-49*! P50-59"},
      {"first split: the transition is cut around the pose", "P0-9 T10-89 P90-99", 20,
       "P0-9 T10-19 P20-49*! T50-89 P90-99"},
      {"first split near the transition's end: the pose is cut", "P0-9 T10-39 P40-49", 30,
       "P0-9 T10-29 P30-38*! T39-39 P40-49"},
  };
  // Every case adds its own row and the earlier ones stay, so selectRow must leave the new row as
  // the only selected one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int row = addRow(c.lane);
    selectRow(row);
    park(c.frame);
    told().clear();
    window->AddObjectPose(0);
    EXPECT_EQ(laneText(row), c.after);
    EXPECT_TRUE(told().empty());
  }
}

// The frame rate does not matter here: at 30 frames per second an object pose would fill 40-69,
// while the camera's covers just frame 40.
TEST_F(TrackCommandsTest, ACameraPoseLastsOneFrame) {
  addCameraRow();
  selectRow(0);
  park(40);
  window->AddObjectPose(0);
  EXPECT_EQ(laneText(0), "P40-40*!");
}

// In the first case the new pose at 60 also brings a transition T40-59, so the row holds P, T, P,
// T and the new pose at index 4. In the second case it is inserted at index 0, ahead of
// everything.
TEST_F(TrackCommandsTest, APoseCopiesTheNearestPoseBeforeItElseTheFirstAfterIt) {
  const struct {
    const char* what;
    const char* lane;
    int frame;
    int newIndex;
    double spread;  // the source's; 0 with no source
  } cases[] = {
      {"the pose before, past a transition", "P0-9 T10-29 P30-39", 60, 4, 30},
      {"the pose after, none before", "P30-39 T40-49 P50-59", 5, 0, 30},
      {"none at all", "", 5, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int row = addRow(c.lane);
    AnimTrack* track = lane(row)->GetTrack();
    for (int i = 0; i < track->getSegmentCount(); ++i)
      if (auto* pose = dynamic_cast<AnimPose*>(track->getSegment(i)))
        pose->getSettings().spread = pose->getFrameStart() == 30 ? 30 : 10;
    selectRow(row);
    park(c.frame);
    window->AddObjectPose(0);
    auto* made = dynamic_cast<AnimPose*>(track->getSegment(c.newIndex));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getFrameStart(), c.frame);
    EXPECT_EQ(made->getSettings().spread, c.spread);
  }
}

// A pose's first frame already counts as inside it, with or without a transition before it. The
// undo count rises by one even though the lane is unchanged, so the step is recorded before the
// refusal.
TEST_F(TrackCommandsTest, APoseInsideAPoseIsRefusedAfterTheUndoStep) {
  const struct {
    const char* lane;
    int frame;
  } cases[] = {
      {"P30-49", 40},
      {"P30-49", 30},
      // The first frame of a pose that a transition leads into.
      {"P0-9 T10-29 P30-49", 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lane) + " at " + std::to_string(c.frame));
    const int row = addRow(c.lane);
    selectRow(row);
    park(c.frame);
    told().clear();
    const int undo = undoCount();
    window->AddObjectPose(0);
    EXPECT_EQ(laneText(row), c.lane);
    EXPECT_EQ(told(), std::vector<std::string>{kNoPoseHere});
    EXPECT_EQ(undoCount(), undo + 1);
  }
}

// A split needs at least one frame each for the leading transition, the pose and the trailing
// transition. With T10-11 cut at 11, frame 10 goes to the first part and frame 11 to the pose,
// which leaves nothing for the second part.
TEST_F(TrackCommandsTest, ATransitionTooShortToSplitAroundAPoseIsRefusedAndComesBack) {
  const int row = addRow("P0-9 T10-11 P12-20");
  selectRow(row);
  park(11);
  window->AddObjectPose(0);
  EXPECT_EQ(told(), std::vector<std::string>{kNoPoseHere});
  EXPECT_EQ(laneText(row), "P0-9 T10-11 P12-20");
  // Counted on the lane itself in addition to its text, so a refused split must not leave the lane
  // with a missing or extra segment.
  EXPECT_EQ(lane(row)->GetNumSegments(), 3);
}

TEST_F(TrackCommandsTest, AddingAPoseNeedsASelectedTrack) {
  const int row = addRow("P0-9");
  lane(row)->SetSelected(false);
  park(40);
  window->AddObjectPose(0);
  EXPECT_EQ(told(), std::vector<std::string>{"First select a track, then use this command."});
  EXPECT_EQ(laneText(row), "P0-9");
}

// Message 0 records an undo step and goes to the frame, 5 records but stays, and 1 goes without
// recording. The pose itself comes out the same for all three.
TEST_F(TrackCommandsTest, TheMessageSaysWhetherToRecordAndWhetherToGoToTheFrame) {
  const struct {
    long message;
    bool undo;
    bool goes;  // to the ruler's frame afterwards
  } cases[] = {{0, true, true}, {5, true, false}, {1, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const int row = addRow("");
    selectRow(row);
    park(40);
    // Cleared after park, so a "SetFrame 40" found below comes from AddObjectPose and not from
    // placing the marker.
    window->log.clear();
    const int undo = undoCount();
    window->AddObjectPose(c.message);
    EXPECT_EQ(laneText(row), "P40-69*!");
    EXPECT_EQ(undoCount(), undo + (c.undo ? 1 : 0));
    EXPECT_EQ(logged("SetFrame 40"), c.goes);
  }
}

// The other tests call AddObjectPose directly; this one covers the route from SendMessage to it,
// with message 0.
TEST_F(TrackCommandsTest, TheAddPoseCommandReachesTheWindow) {
  const int row = addRow("P0-9");
  selectRow(row);
  park(40);
  window->SendMessage(TorvaAnimWindow::kAddPose, 0, eEventPlatform);
  EXPECT_EQ(laneText(row), "P0-9 T10-39 P40-69*!");
}

// ---- Adding a transition ----

TEST_F(TrackCommandsTest, ATransitionFillsTheGapAroundTheCurrentFrameBetweenTwoSegments) {
  const struct {
    const char* lane;
    int frame;
    const char* after;
  } cases[] = {
      {"P0-9 P30-39", 20, "P0-9 T10-29 P30-39"},
      {"P0-9 P30-39", 10, "P0-9 T10-29 P30-39"},
      {"P0-9", 20, "P0-9"},
      {"P30-39", 20, "P30-39"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lane) + " at " + std::to_string(c.frame));
    const int row = addRow(c.lane);
    selectRow(row);
    // The current frame is set on the track area directly, not with park as in the pose tests.
    tracks().SetCurrFrame(c.frame);
    const int undo = undoCount();
    window->AddTransitionAtFrame();
    EXPECT_EQ(laneText(row), c.after);
    EXPECT_EQ(undoCount(), undo) << "no step of its own";
  }
  EXPECT_TRUE(told().empty());
}

// With neither a track nor an object selected the user is told to select a track. Once an object
// is selected the same call stays silent, yet still adds nothing, since a selected object does not
// stand in for a selected track.
TEST_F(TrackCommandsTest, ATransitionWithoutATrackTellsOnlyWhenNothingIsSelected) {
  const int row = addRow("P0-9 P30-39");
  lane(row)->SetSelected(false);
  tracks().SetCurrFrame(20);
  window->AddTransitionAtFrame();
  EXPECT_EQ(told(), std::vector<std::string>{"First select a track, then use this command."});
  told().clear();
  timed->select(lane(row)->GetTrack()->getObjectList().data[0]);
  window->AddTransitionAtFrame();
  EXPECT_TRUE(told().empty());
  EXPECT_EQ(laneText(row), "P0-9 P30-39");
}

// ---- Starting position ----

TEST_F(TrackCommandsTest, TheStartingPositionIsWhereTheObjectsStandWithTheSettingsCleared) {
  // A second track rules out the shortcut for a lone segment on a lone track, so the pose has to
  // be found through the selection.
  addRow("P0-9");
  const int row = addRow("P0-9 T10-19 P20-29");
  tracks().SelectSegment(bar(row, 2), true, false, true);
  auto* pose = dynamic_cast<AnimPose*>(segment(row, 2));
  ASSERT_NE(pose, nullptr);
  pose->getSettings().spread = 40;
  pose->getPoseAction().amount1 = 90;
  AnimElementCache* record = pose->getElemList().data[0];
  // The tweak and the object's own position differ on purpose: the start must take x = 7 from
  // where the object stands, not 1 from the tweak, and the tweak must then be back at 0.
  record->tweakTransform.setTranslation(Vector3(1, 2, 3));
  Object* object = lane(row)->GetTrack()->getObjectList().data[0];
  object->localTransform().setTranslation(Vector3(7, 0, 0));
  const int undo = undoCount();
  window->SetAsStartingPosition();
  EXPECT_TRUE(told().empty());
  EXPECT_EQ(undoCount(), undo + 1);
  EXPECT_EQ(record->startTransform.translation().x, 7);
  EXPECT_EQ(pose->getSettings().spread, 0);
  EXPECT_EQ(pose->getPoseAction().amount1, 0);
  EXPECT_EQ(record->tweakTransform.translation().x, 0);
  EXPECT_TRUE(logged("UpdatePosePane"));
}

// A single segment on a single track is used without being selected. As soon as there are several,
// one must be selected, and a selected transition is refused although the track has poses.
TEST_F(TrackCommandsTest, TheStartingPositionNeedsAPose) {
  const struct {
    const char* what;
    const char* lane;
    bool primaryTransition;
    bool refused;
  } cases[] = {
      {"the only segment of the only track, unselected", "P0-9", false, false},
      {"two segments and none selected", "P0-9 T10-19 P20-29", false, true},
      {"a selected transition", "P0-9 T10-19 P20-29", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows left from an earlier case would make the first case's track no longer the only one.
    clearRows();
    const int row = addRow(c.lane);
    if (c.primaryTransition) tracks().SelectSegment(bar(row, 1), true, false, true);
    told().clear();
    window->log.clear();
    window->SetAsStartingPosition();
    EXPECT_EQ(told(),
              c.refused ? std::vector<std::string>{"Please select a Pose and try again."} : std::vector<std::string>{});
    EXPECT_EQ(logged("UpdatePosePane"), !c.refused);
  }
}

// ---- Reversing arches ----

TEST_F(TrackCommandsTest, ReversingArchesTogglesTheSelectedObjectsOfTheSelectedTransition) {
  const int row = addRow("P0-9 T10-19 P20-29");
  Object* own = lane(row)->GetTrack()->getObjectList().data[0];
  Object* stranger = object("Stranger");
  AnimElementCache* record = segment(row, 1)->getElemList().data[0];
  const struct {
    const char* what;
    int primary;  // the selected segment, -1 none
    Object* selected;
    bool reversed;
  } cases[] = {
      {"its object selected", 1, own, true},
      {"and back", 1, own, false},
      {"a pose selected", 0, own, false},
      {"no object selected", 1, nullptr, false},
      {"an object of no segment selected", 1, stranger, false},
      {"no segment selected", -1, own, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tracks().ClearSegmentSelections(nullptr);
    if (c.primary >= 0) tracks().SelectSegment(bar(row, c.primary), true, false, true);
    timed->deselectAll();
    if (c.selected) timed->select(c.selected);
    const bool before = record->reverseArch;
    // Both conditions are needed: segment 1 is the transition, and the selected object must be one
    // of its own.
    const bool changes = c.primary == 1 && c.selected == own;
    told().clear();
    window->ReverseArchDirection();
    EXPECT_EQ(record->reverseArch, c.reversed);
    EXPECT_EQ(record->reverseArch != before, changes);
    EXPECT_EQ(told(), changes ? std::vector<std::string>{}
                              : std::vector<std::string>{
                                    "Please select a Transition and some objects associated with that Transition."});
  }
}

// ---- Converting a track ----

TEST_F(TrackCommandsTest, ConvertingATrackAsksAndConvertsOnYesOnly) {
  const int row = addRow("P0-9 T10-19 P20-29");
  lane(row)->SetSelected(false);
  park(5);
  // Static, so that the hook can read it without capturing anything; 1 is yes and 2 is no.
  static long answer = 1;
  tracks().SetAskHook([](qrWindow*, const char* message, const char*, const char*) -> long {
    told().push_back(message);
    return answer;
  });
  for (long a : {2L, 1L}) {
    SCOPED_TRACE(a);
    answer = a;
    // Set back to the old version each round, so the result depends on that round's answer alone.
    for (int i = 0; i < 3; ++i) segment(row, i)->versionMajor = 3;
    told().clear();
    window->log.clear();
    window->ConvertTrack();
    EXPECT_EQ(told(), std::vector<std::string>{"Are you sure you want to convert this track?\rThis cannot be undone."});
    EXPECT_EQ(segment(row, 0)->versionMajor, a == 1 ? 4 : 3);
    EXPECT_EQ(logged("UpdatePanes -1"), a == 1);
  }
}

TEST_F(TrackCommandsTest, ConvertingNeedsASelectedTrackWhenThereAreSeveral) {
  addRow("P0-9");
  addRow("P0-9");
  window->ConvertTrack();
  EXPECT_EQ(told(), std::vector<std::string>{"Please select an object track first."});
}

// ---- The Track Commands menu ----

TEST_F(TrackCommandsTest, SelectAllSegmentsTakesOneTrackOrAll) {
  const int a = addRow("P0-9 T10-19 P20-29");
  const int b = addRow("P0-9*");
  menu(12000 + a);
  EXPECT_EQ(laneText(a), "P0-9* T10-19* P20-29*");
  EXPECT_EQ(laneText(b), "P0-9");
  const int undo = undoCount();
  menu(10039);
  EXPECT_EQ(laneText(a), "P0-9* T10-19* P20-29*");
  EXPECT_EQ(laneText(b), "P0-9*");
  EXPECT_EQ(undoCount(), undo + 1);
  EXPECT_TRUE(logged("SetFrame 95"));
}

// The camera track goes in at row 0 and pushes the object track to row 1. A second request leaves
// the track count alone and tells the user.
TEST_F(TrackCommandsTest, TheCameraTrackIsAddedOnce) {
  addRow("P0-9");
  menu(10032);
  ASSERT_EQ(area()->GetNumTracks(), 2);
  EXPECT_EQ(lane(0)->GetTrack()->trackType, AnimTrack::kCameraTrack);
  EXPECT_EQ(laneText(0), "P95-95*!") << "its first pose at the marker";
  EXPECT_TRUE(told().empty());
  menu(10032);
  EXPECT_EQ(area()->GetNumTracks(), 2);
  EXPECT_EQ(told(), std::vector<std::string>{"Only one camera track is allowed."});
}

// Item 11000 plus a row number moves the selected objects to that row, and 10035 moves them to a
// new one. Removing the emptied row a shifts b from row 1 to row 0, so the later checks look
// there. The second move asks nothing because its source track keeps an object.
TEST_F(TrackCommandsTest, SelectedObjectsMoveToAnotherTrackOrANewOneAndStaySelected) {
  const int a = addRow("P0-9");
  const int b = addRow("P0-9");
  Object* first = lane(a)->GetTrack()->getObjectList().data[0];
  Object* second = lane(b)->GetTrack()->getObjectList().data[0];
  timed->select(first);
  menu(11000 + b);
  // The emptied track went, after the question.
  ASSERT_EQ(area()->GetNumTracks(), 1);
  EXPECT_EQ(told().size(), 1u);
  qrArrayClass<Object*> objects = lane(0)->GetTrack()->getObjectList();
  ASSERT_EQ(objects.count, 2);
  EXPECT_EQ(timed->selectedCount(), 1);
  EXPECT_EQ(timed->selected(0), first);

  told().clear();
  menu(10035);
  ASSERT_EQ(area()->GetNumTracks(), 2);
  EXPECT_TRUE(told().empty());
  ASSERT_EQ(lane(1)->GetTrack()->getObjectList().count, 1);
  EXPECT_EQ(lane(1)->GetTrack()->getObjectList().data[0], first);
  ASSERT_EQ(lane(0)->GetTrack()->getObjectList().count, 1);
  EXPECT_EQ(lane(0)->GetTrack()->getObjectList().data[0], second);
  EXPECT_EQ(timed->selectedCount(), 1);
}

// Both move commands check the selection before recording an undo step or touching the tracks.
TEST_F(TrackCommandsTest, MovingObjectsNeedsASelection) {
  addRow("P0-9");
  const int undo = undoCount();
  for (long item : {11000L, 10035L}) menu(item);
  EXPECT_EQ(told(), std::vector<std::string>(2, "First select some objects, then use this command."));
  EXPECT_EQ(area()->GetNumTracks(), 1);
  EXPECT_EQ(undoCount(), undo);
}

// Two questions can stop a move, and each is declined in turn. Exactly one message per attempt
// shows that declining the conversion ends the move before the question about the emptied track.
// The version is then set to 4 by hand so that the second attempt gets that far.
TEST_F(TrackCommandsTest, DeclinedQuestionsMoveNothing) {
  const int a = addRow("P0-9");
  const int b = addRow("P0-9");
  Object* first = lane(a)->GetTrack()->getObjectList().data[0];
  timed->select(first);
  tracks().SetAskHook([](qrWindow*, const char* message, const char*, const char*) -> long {
    told().push_back(message);
    return 2;
  });
  // An old target track asks for its conversion first.
  segment(b, 0)->versionMajor = 3;
  menu(11000 + b);
  ASSERT_EQ(told().size(), 1u);
  EXPECT_EQ(told()[0].rfind("This operation requires track", 0), 0u) << told()[0];
  segment(b, 0)->versionMajor = 4;
  told().clear();
  menu(11000 + b);
  ASSERT_EQ(told().size(), 1u);
  EXPECT_NE(told()[0].find("will leave track"), std::string::npos) << told()[0];
  EXPECT_EQ(area()->GetNumTracks(), 2);
  EXPECT_EQ(lane(a)->GetTrack()->getObjectList().count, 1);
  EXPECT_EQ(timed->selectedCount(), 1) << "the selection comes back";
}

// Only the selected track is reset; its three segments give way to a single pose starting at 40,
// and the other track keeps all of its own.
TEST_F(TrackCommandsTest, ResetTheSelectedTracksLeavesAPoseAtTheMarker) {
  const int a = addRow("P0-9 T10-19 P20-29");
  const int b = addRow("P0-9 T10-19 P20-29");
  selectRow(b);
  park(40);
  menu(10037);
  EXPECT_EQ(laneText(a), "P0-9 T10-19 P20-29");
  ASSERT_EQ(lane(b)->GetTrack()->getSegmentCount(), 1);
  EXPECT_EQ(segment(b, 0)->getFrameStart(), 40);
}

// ---- TRY ----

class TryTest : public TrackCommandsTest {
 protected:
  // Five presets in the order 4, 2, 0, 3, 1.
  void fiveObjectPresets(int position) {
    qrArrayClass<int32_t> order;
    for (int32_t p : {4, 2, 0, 3, 1}) order.add(p);
    // False picks the object presets; the camera tests pass true. The position is an index into
    // the order, not a preset number.
    window->SetTryOrder(false, order, position);
  }
  void tryObject(bool option = false) {
    qrEvent event = command(TorvaAnimWindow::kObjectTryID, 0, option);
    window->TryPreset(event);
  }
  void tryCamera() {
    qrEvent event = command(TorvaAnimWindow::kCameraTryID, 0);
    window->TryPreset(event);
  }
};

// Option goes two entries back and wraps around: from 0 in five entries, (0 - 2 + 5) % 5 = 3, and
// order[3] is preset 3, sent as 10279 + 3 = 10282. Without Option the entry at the position itself
// is tried. Sending the command leaves the position on the tried entry.
TEST_F(TryTest, OptionStepsBackThroughTheOrder) {
  const struct {
    int position;
    bool option;
    int tried;  // index into the order
  } cases[] = {
      {0, true, 3}, {1, true, 4}, {2, true, 0}, {4, true, 2}, {2, false, 2}, {0, false, 0},
  };
  const int order[] = {4, 2, 0, 3, 1};
  addRow("P0-9");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.position) + (c.option ? " with Option" : ""));
    fiveObjectPresets(c.position);
    noting()->commands.clear();
    tryObject(c.option);
    EXPECT_EQ(noting()->commands,
              (std::vector<std::pair<long, long>>{{TorvaAnimWindow::kObjectAnimMenuID, 10279 + order[c.tried]}}));
    EXPECT_EQ(window->GetTryPosition(0), c.tried);
  }
}

// A lone object track is taken without a selection, and the camera track does not count as a
// second one. With several object tracks one must be selected, and a selected camera track gets
// its own message.
TEST_F(TryTest, TheObjectTrackIsFoundOrTheUserIsTold) {
  const struct {
    const char* what;
    bool camera;
    int objectRows;
    int selected;  // row, -1 none
    bool presets;
    const char* told;
    int tried;  // the row selected when a preset is tried, -1 none
  } cases[] = {
      {"one object track", false, 1, -1, true, nullptr, 0},
      {"the camera track and one object track", true, 1, -1, true, nullptr, 1},
      {"three tracks, one selected", true, 2, 2, true, nullptr, 2},
      {"three tracks, none selected", true, 2, -1, true, "Please select an object track first.", -1},
      {"no presets", false, 1, -1, false, "There are no animation presets.", -1},
      {"the camera track selected", true, 2, 0, true, "Please select an object track and try again.", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clearRows();
    if (c.camera) addCameraRow();
    for (int i = 0; i < c.objectRows; ++i) addRow("P0-9");
    for (int r = 0; r < area()->GetNumTracks(); ++r) lane(r)->SetSelected(r == c.selected);
    if (c.presets)
      fiveObjectPresets(0);
    else
      window->SetTryOrder(false, qrArrayClass<int32_t>(), 0);
    told().clear();
    noting()->commands.clear();
    window->log.clear();
    const int undo = undoCount();
    tryObject();
    // Expected in the refused cases too: playing stops whether or not a preset can be tried, while
    // the undo step comes only with a try.
    EXPECT_TRUE(logged("StopPlaying"));
    EXPECT_EQ(told(), c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{});
    // Position 0 holds preset 4, hence 10279 + 4 = 10283.
    EXPECT_EQ(sent(TorvaAnimWindow::kObjectAnimMenuID, 10283), c.tried >= 0);
    EXPECT_EQ(undoCount(), undo + (c.tried >= 0 ? 1 : 0));
    if (c.tried >= 0) {
      EXPECT_EQ(tracks().GetFirstSelectedTrackIndex(false), c.tried);
    }
  }
}

// The first round has to create the camera track through the Track Commands menu, giving three
// rows; the second must find it and send no 10032. Position 1 holds preset 0, so both rounds send
// 10279.
TEST_F(TryTest, TheCameraTryAddsTheCameraTrackWhenMissingAndSelectsIt) {
  addRow("P0-9");
  addRow("P0-9");
  qrArrayClass<int32_t> order;
  order.add(2);
  order.add(0);
  window->SetTryOrder(true, order, 1);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    noting()->commands.clear();
    tryCamera();
    EXPECT_EQ(sent(TorvaAnimWindow::kTrackMenuID, 10032), round == 0);
    ASSERT_EQ(area()->GetNumTracks(), 3);
    EXPECT_EQ(lane(0)->GetTrack()->trackType, AnimTrack::kCameraTrack);
    EXPECT_EQ(tracks().GetFirstSelectedTrackIndex(false), 0);
    EXPECT_EQ(tracks().GetLastSelectedTrackIndex(false), 0);
    EXPECT_TRUE(sent(TorvaAnimWindow::kCameraAnimMenuID, 10279));
    // Moves the selection to an object row, so the second round passes only if TRY selects the
    // camera track again by itself.
    selectRow(2);
  }
  EXPECT_TRUE(told().empty());
}

// No camera order is set here. The lack of presets is noticed before a camera track is added, so
// there is no command, no new row and no undo step.
TEST_F(TryTest, TheCameraTryNeedsPresets) {
  addRow("P0-9");
  const int undo = undoCount();
  noting()->commands.clear();
  tryCamera();
  EXPECT_EQ(told(), std::vector<std::string>{"There are no camera presets."});
  EXPECT_TRUE(noting()->commands.empty());
  EXPECT_EQ(area()->GetNumTracks(), 1);
  EXPECT_EQ(undoCount(), undo);
}

}  // namespace
