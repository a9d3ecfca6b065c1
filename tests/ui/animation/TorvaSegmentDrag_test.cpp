// Segment drags between the track manager and the track area's bars: the
// protocol of forwarded events, snapping, edge, scale and block drags, and
// the segment selection with its primary bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/tracks/TorvaAnimEditorLink.h"
#include "tests/ui/animation/LaneTestSupport.h"
#include "ui/animation/TorvaAnimWindowLink.h"

namespace {

using lanetest::LaneTest;

// The window's link, noting every event the manager hands a bar: phase,
// row and bar, point, message code, the sender field as sent and as the
// bar left it.
class RecordingLink : public TorvaAnimWindowLink {
 public:
  // The base class gets the window, while the track area is kept here only so that where() can
  // turn a bar pointer into a row and an index. The pointer is not owned, so the track area must
  // outlive the recorder.
  RecordingLink(TorvaAnimWindow& window, TorvaMultiTrackControl* trackArea)
      : TorvaAnimWindowLink(window), area(trackArea) {}

  // Notes the event around the base class call, which does the real forwarding, and passes its
  // result back unchanged, so a drag through the recorder runs as it would through the window's
  // own link.
  bool ForwardMouse(TorvaTrackSegmentControl* bar, int phase, qrEvent& event) override {
    // Read before the call because the bar answers in this same field; afterwards the value sent
    // would be gone.
    const long sent = event.m_SenderID;
    std::string line = std::to_string(phase) + " " + where(bar) + " (" + std::to_string(event.m_Point.X()) + "," +
                       std::to_string(event.m_Point.Y()) + ") " + std::to_string(event.m_Message);
    const bool changed = TorvaAnimWindowLink::ForwardMouse(bar, phase, event);
    // Only the first phase carries an answer, so only its lines get the "sent>returned" ending,
    // such as "-10000>10" for a bar that was asked with the sentinel and can move 10 frames.
    if (phase == 1) line += " " + std::to_string(sent) + ">" + std::to_string(event.m_SenderID);
    calls.push_back(line);
    return changed;
  }

  std::vector<std::string> calls;

 private:
  // Finds the bar by comparing pointers over all rows, giving "row:index" as the lanes stand at
  // the time of the event. A bar found on no lane gives "?" instead of failing.
  std::string where(TorvaTrackSegmentControl* bar) {
    for (int r = 0; r < area->GetNumTracks(); ++r)
      for (int i = 0; i < area->GetTrack(r)->GetNumSegments(); ++i)
        if (area->GetTrack(r)->GetSegmentControl(i) == bar) return std::to_string(r) + ":" + std::to_string(i);
    return "?";
  }
  TorvaMultiTrackControl* area;
};

// Lanes are written as text for both setup and comparison: P for a pose and T for a transition,
// each with its first and last frame inclusive, then * for a selected bar and ! for the primary
// one. "P0-9 T10-19*" is a pose of ten frames followed by a selected transition of ten.
class SegmentDragTest : public LaneTest {};

TEST_F(SegmentDragTest, BarsReceiveTheSentinelReportInTheFirstPassAndApplyTheAgreedValue) {
  const int a = addRow("P0-9 P20-29* P40-49");
  const int b = addRow("P0-9 P30-39* P60-69");
  // Kept so that the manager can be given its own link back after the drag. The recorder is a
  // local object, and without that step the manager would be left pointing at it once the test
  // returns.
  TorvaAnimEditorLink* original = tracks().GetEditor();
  RecordingLink recorder(*window, area());
  tracks().SetTrackArea(&recorder);
  // Row a's bar may move 10 frames before its neighbour stops it, row b's
  // 20: both move the smaller.
  drag(a, 1, 3, 25);
  tracks().SetTrackArea(original);
  const std::vector<std::string> expected = {
      // Mouse-down: the other selected row's first selected bar, then the
      // clicked bar, each with the sentinel point.
      "0 1:1 (-10000,0) 0",
      "0 0:1 (-10000,0) 0",
      // First pass: asked with -10000, each reports its move in frames;
      // second pass: the agreed value in the sender field.
      "1 0:1 (-10000,0) 25 -10000>10",
      "1 1:1 (-10000,0) 25 -10000>20",
      "1 0:1 (-10000,0) 25 10>10",
      "1 1:1 (-10000,0) 25 10>10",
      // Mouse-up: every bar of the other row with code 0, of the clicked
      // bar's row with code 1.
      "2 1:0 (-10000,0) 0",
      "2 1:1 (-10000,0) 0",
      "2 1:2 (-10000,0) 0",
      "2 0:0 (-10000,0) 1",
      "2 0:1 (-10000,0) 1",
      "2 0:2 (-10000,0) 1",
  };
  EXPECT_EQ(recorder.calls, expected);
  // Both blocks move by the agreed 10 although 25 was asked: 20-29 becomes 30-39 in row a, and
  // 30-39 becomes 40-49 in row b. The gaps around them are filled with transitions, so row b, with
  // room left, also gets T50-59 behind its block.
  EXPECT_EQ(laneText(a), "P0-9 T10-29 P30-39* P40-49");
  EXPECT_EQ(laneText(b), "P0-9 T10-39 P40-49* T50-59 P60-69");
  EXPECT_NE(std::find(window->log.begin(), window->log.end(), "SetFrame -1"), window->log.end())
      << "the window shows the current frame again after a change";
}

TEST_F(SegmentDragTest, SnappingNeedsAVisibleSpanOfFiftyFramesAndPrefersTheEarlierPoint) {
  // With 49 frames in view no points are collected at all, and SnapTime then hands back the frame
  // it was given.
  viewFrames(49);
  EXPECT_EQ(tracks().CollectSnapPoints(12, true, false, nullptr), 0);
  EXPECT_EQ(tracks().GetSnapPoints().count, 0);
  EXPECT_EQ(tracks().SnapTime(11), 11);

  viewFrames(100);  // threshold 2
  addRow("P10-11 P12-20");
  ASSERT_GT(tracks().CollectSnapPoints(10, true, false, nullptr), 0);
  std::string points;
  for (int i = 0; i < tracks().GetSnapPoints().count; ++i)
    points += std::to_string(tracks().GetSnapPoints().data[i]) + " ";
  // The frame, the range's ends, each bar's first frame and the frame after
  // the last bar; a point equal to the one before it is left out.
  EXPECT_EQ(points, "10 0 100 10 12 21 ");
  // A point must be nearer than the threshold of 2: 14 is exactly two frames from 12 and stays,
  // while 9, 22 and 99 are one frame off and snap. Frame 11 is one frame from both 10 and 12 and
  // goes to 10.
  const struct { int frame, snapped; } cases[] = {{11, 10}, {12, 12}, {14, 14}, {9, 10}, {22, 21}, {99, 100}};
  for (const auto& c : cases) EXPECT_EQ(tracks().SnapTime(c.frame), c.snapped) << c.frame;
}

TEST_F(SegmentDragTest, SnapPointsSkipTheDraggedAndSelectedBars) {
  viewFrames(100);
  addRow("P10-19 P20-29* P30-39");
  TorvaTrackSegmentControl* dragged = bar(0, 0);
  // Frame 50 is passed with false this time and does not turn up among the points, whereas frame
  // 10 in the test before was passed with true and came first in the list.
  tracks().CollectSnapPoints(50, false, true, dragged);
  std::string points;
  for (int i = 0; i < tracks().GetSnapPoints().count; ++i)
    points += std::to_string(tracks().GetSnapPoints().data[i]) + " ";
  // 10 is the excluded bar, 20 selected, 30 follows a selected bar.
  EXPECT_EQ(points, "0 100 40 ");
}

// One drag on a single lane. The grab is 1 for the left edge, 2 for the right edge and 3 for the
// whole block; a pixel stands for one frame, and negative pixels go left. The marker is the frame
// the time marker is parked on, which matters because it can pull an edge; 95 lies far enough away
// to leave the other cases alone.
struct DragCase {
  const char* name;
  const char* before;
  int bar, grab, pixels;
  bool shift, option;
  int marker;
  const char* after;
};

class DragTable : public SegmentDragTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTable, MovesTheBarsAsTheRulesSay) {
  const DragCase& c = GetParam();
  // The marker has to be in place before the drag, since an edge that comes near it is pulled
  // there.
  park(c.marker);
  const int row = addRow(c.before);
  drag(row, c.bar, c.grab, c.pixels, c.shift, c.option);
  EXPECT_EQ(laneText(row), c.after);
}

// With the marker at 14, a right edge at 9 dragged by 3 or 9 pixels ends at 13, but 10 pixels get
// away and end it at 19. In the first scaling case the group gains 9 of the 10 frames asked,
// ending at 48 with T49-49 before the next pose. A block moved by 25 would cover 35-44 and hit
// P40-49, so it gets no further than with 9, where the pushed pose is down to one frame; moved by
// 45 it covers 55-64, which is free, and jumps there.
const DragCase kDrags[] = {
    {"TransitionShrinksToNothing", "P0-9 T10-19 P20-29", 1, 1, 15, false, false, 95, "P0-19 P20-29"},
    {"PoseKeepsOneFrame", "P0-9 P20-29", 0, 1, 20, false, false, 95, "P9-9 T10-19 P20-29"},
    {"RightEdgeStopsBeforeTheLastFrame", "P0-9 P20-29", 1, 2, 100, false, false, 95, "P0-9 T10-19 P20-99"},
    {"MarkerPullsFromThreePixels", "P0-9 P40-49", 0, 2, 3, false, false, 14, "P0-13 T14-39 P40-49"},
    {"MarkerPullsFromNinePixels", "P0-9 P40-49", 0, 2, 9, false, false, 14, "P0-13 T14-39 P40-49"},
    {"MarkerLetsGoAtTenPixels", "P0-9 P40-49", 0, 2, 10, false, false, 14, "P0-19 T20-39 P40-49"},
    {"NeighbourFollowsTheEdge", "P0-9 P10-19 P30-39", 1, 1, -5, false, false, 95, "P0-4 P5-19 T20-29 P30-39"},
    {"ShiftStopsAtANeighbouringPose", "P0-9 P10-19 P30-39", 1, 1, -5, true, false, 95, "P0-9 P10-19 P30-39"},
    {"ShiftStillPushesATransition", "P0-9 T10-19 P20-29", 2, 1, -5, true, false, 95, "P0-9 T10-14 P15-29"},
    {"OptionScalesTheSelectedGroup", "P0-9 P10-19* T20-29* P30-39* P50-59", 3, 2, 10, false, true, 95,
     "P0-9 P10-21* T22-35* P36-48* T49-49 P50-59"},
    {"OptionScalesFromTheLeft", "P0-9 P10-19* P20-29* P40-49", 1, 1, 5, false, true, 95,
     "P0-13 P14-21* P22-29* T30-39 P40-49"},
    {"BlockFirstInTheLaneStopsAtTheFirstFrame", "P10-19* P30-39", 0, 3, -20, false, false, 95, "P0-9* T10-29 P30-39"},
    {"BlockLeavesADistantNeighbour", "P0-9 P15-19* P30-39", 1, 3, 5, false, false, 95,
     "P0-9 T10-19 P20-24* T25-29 P30-39"},
    {"BlockPushesItsNeighbours", "P0-9 P10-19* P20-29 P40-49", 1, 3, 9, false, false, 95,
     "P0-18 P19-28* P29-29 T30-39 P40-49"},
    {"BlockHeldBackByABusyLane", "P0-9 P10-19* P20-29 P40-49", 1, 3, 25, false, false, 95,
     "P0-18 P19-28* P29-29 T30-39 P40-49"},
    {"BlockJumpsIntoFreeFrames", "P0-9 P10-19* P20-29 P40-49", 1, 3, 45, false, false, 95,
     "P0-9 T10-19 P20-29 T30-39 P40-49 T50-54 P55-64*"},
};

// The case name becomes the end of the test's name, so GoogleTest needs it to be unique in the
// table and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Drags, DragTable, ::testing::ValuesIn(kDrags),
                         [](const ::testing::TestParamInfo<DragCase>& caseInfo) { return caseInfo.param.name; });

TEST_F(SegmentDragTest, AnUnchangedDragRecalculatesNothing) {
  const int row = addRow("P0-9 P20-29");
  // Building the row may log lines of its own, so the log is emptied to leave only what the drag
  // causes.
  window->log.clear();
  drag(row, 0, 3, 0);
  // A press and release without a move is a click: it selects the bar.
  EXPECT_EQ(laneText(row), "P0-9*! P20-29");
  EXPECT_EQ(std::find(window->log.begin(), window->log.end(), "SetFrame -1"), window->log.end());
}

TEST_F(SegmentDragTest, AnEdgeOfABarOnNoLaneIsRefused) {
  const int row = addRow("P0-9");
  // Starts at the sentinel so that a refused call that still wrote an answer would show up in the
  // check below.
  int value = -10000;
  bool push = true;
  EXPECT_EQ(tracks().AdjustSegmentLeft(nullptr, 0, 9, -1, -1, true, true, 3, -1, 0, 0, nullptr), -1);
  EXPECT_EQ(tracks().AdjustSegmentRight(nullptr, 0, 9, -1, -1, true, true, 3, -1, 0, 0, &value), -1);
  EXPECT_EQ(
      tracks().AdjustSegmentAll(nullptr, 0, 9, nullptr, 0, nullptr, 0, 3, push, -1, -1, push, -1, -1, 0, 0, &value),
      -1);
  EXPECT_EQ(value, -10000);
  EXPECT_EQ(laneText(row), "P0-9");
}

TEST_F(SegmentDragTest, LaneEdgeChangesGoThroughTheSameRules) {
  const int row = addRow("P0-9 P10-19 T20-29 P30-39");
  // The end moves to frame - 1; the neighbour after follows.
  EXPECT_EQ(tracks().ChangeSegmentEnd(lane(row), 1, 25), 0);
  EXPECT_EQ(laneText(row), "P0-9 P10-24 T25-29 P30-39");
  // The start takes the given frame itself, unlike the end: 5 makes the pose begin at 5 and cuts
  // the neighbour before it from 0-9 to 0-4.
  EXPECT_EQ(tracks().ChangeSegmentStart(lane(row), 1, 5), 0);
  EXPECT_EQ(laneText(row), "P0-4 P5-24 T25-29 P30-39");
}

// ---- selection ----

TEST_F(SegmentDragTest, NextSegmentStepsOverEmptyBarsAndClearsPastTheEnd) {
  const int row = addRow("P0-9* T10-10 P11-19");
  // A count of 0 puts the last frame before the first, which is why the transition reads T10-9
  // from here on.
  lane(row)->GetTrack()->getSegment(1)->setFrameCount(0);
  tracks().SelectNextSegment(lane(row), false);
  EXPECT_EQ(laneText(row), "P0-9 T10-9 P11-19*!") << "the empty transition is passed over";
  window->log.clear();
  // The last bar is already selected, so there is nothing to step to: the selection and the
  // primary flag both go, and the panes are told.
  tracks().SelectNextSegment(lane(row), false);
  EXPECT_EQ(laneText(row), "P0-9 T10-9 P11-19");
  EXPECT_NE(std::find(window->log.begin(), window->log.end(), "UpdatePanes -1"), window->log.end());
  EXPECT_NE(std::find(window->log.begin(), window->log.end(), "SetFrame 95"), window->log.end());
  tracks().SelectPrevSegment(lane(row), false);
  EXPECT_EQ(laneText(row), "P0-9 T10-9 P11-19") << "no selection and nothing passed: nothing happens";
}

TEST_F(SegmentDragTest, SelectingNothingClearsEveryRowAndUpdatesThePanes) {
  const int a = addRow("P0-9* P10-19*");
  const int b = addRow("P0-9 P10-19*");
  window->log.clear();
  // The manager takes a null bar as a request to clear, even with true for selecting. The lane's
  // own SelectSegment differs: there a null bar changes nothing.
  tracks().SelectSegment(nullptr, true, false, true);
  EXPECT_EQ(laneText(a), "P0-9 P10-19");
  EXPECT_EQ(laneText(b), "P0-9 P10-19");
  EXPECT_NE(std::find(window->log.begin(), window->log.end(), "UpdatePanes -1"), window->log.end());
}

TEST_F(SegmentDragTest, ThePrimaryBarStaysWhileSelectedAndPassesToTheFirstSelected) {
  const int row = addRow("P0-9 P10-19 P20-29 P30-39");
  tracks().SelectSegment(bar(row, 2), true, false, false);
  EXPECT_EQ(laneText(row), "P0-9 P10-19 P20-29*! P30-39");
  // Extending from bar 2 back to bar 0 also takes in bar 1, as a lane's selection is kept as one
  // unbroken run.
  tracks().SelectSegment(bar(row, 0), true, true, false);
  EXPECT_EQ(laneText(row), "P0-9* P10-19* P20-29*! P30-39") << "the range grows; the primary stays";
  // The bar dropped here is the primary one, so the flag has to move; bar 0 is the first still
  // selected and receives it.
  tracks().SelectSegment(bar(row, 2), false, true, false);
  EXPECT_EQ(laneText(row), "P0-9*! P10-19* P20-29 P30-39") << "the range shrinks; the first selected takes over";
  EXPECT_TRUE(lane(row)->GetSelected());
}

TEST_F(SegmentDragTest, TheSceneSelectionPicksTheBarsUnderTheMarker) {
  const int a = addRow("P0-9 P10-19 P20-29");
  const int b = addRow("P0-14 P15-29");
  const int c = addRow("P0-29");
  // Frame 12 lies in P10-19 of row a and in P0-14 of row b, so those are the bars to be picked.
  // Row c also has a bar there, but its object is not selected and the row stays untouched.
  park(12);
  timed->select(timed->object("Obj0"));
  timed->selectAdd(timed->object("Obj1"));
  tracks().SelectSegmentsBasedOnCurrentSelection();
  EXPECT_EQ(laneText(a), "P0-9 P10-19*! P20-29");
  EXPECT_EQ(laneText(b), "P0-14* P15-29");
  EXPECT_EQ(laneText(c), "P0-29");
  // The primary bar stays primary when it is picked again, and keeps its
  // flag unselected when nothing is picked.
  timed->select(timed->object("Obj1"));
  tracks().SelectSegmentsBasedOnCurrentSelection();
  EXPECT_EQ(laneText(a), "P0-9 P10-19 P20-29");
  EXPECT_EQ(laneText(b), "P0-14*! P15-29");
  timed->deselectAll();
  tracks().SelectSegmentsBasedOnCurrentSelection();
  EXPECT_EQ(laneText(b), "P0-14! P15-29");
}

TEST_F(SegmentDragTest, SelectAllSegmentsOfOneRowOrOfAll) {
  const int a = addRow("P0-9 P10-19");
  const int b = addRow("P0-9* P10-19");
  // Selecting one whole row also clears the others, so row b loses the bar it had selected; -1
  // below takes in the rows together.
  tracks().SelectAllSegments(a);
  EXPECT_EQ(laneText(a), "P0-9* P10-19*");
  EXPECT_EQ(laneText(b), "P0-9 P10-19");
  EXPECT_TRUE(lane(a)->GetSelected());
  EXPECT_FALSE(lane(b)->GetSelected());
  tracks().SelectAllSegments(-1);
  EXPECT_EQ(laneText(b), "P0-9* P10-19*");
}

}  // namespace
