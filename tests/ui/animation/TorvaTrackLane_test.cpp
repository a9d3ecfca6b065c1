// One track lane on its own: where its bars stand, how it orders, flips,
// checks and deletes its segments, which frames are free, the nearest
// segment edge and its selection rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/AnimTrackSegment.h"
#include "animation/AnimTransition.h"
#include "animation/AnimElementCache.h"
#include "tests/ui/animation/LaneTestSupport.h"
#include "ui/animation/qrTimeline.h"

namespace {

using lanetest::LaneTest;

// Works on lanes directly and looks at two things that must stay in step: the track's segments and
// the bars that show them.
class TrackLaneTest : public LaneTest {
 protected:
  // The bars' selection as text, "x" for a selected bar, "." otherwise.
  std::string selection(int row) {
    // One character per bar in lane order, so position i in the text is bar i, and the same
    // strings can be used to set a selection up.
    std::string out;
    for (int i = 0; i < lane(row)->GetNumSegments(); ++i) out += bar(row, i)->GetSelected() ? "x" : ".";
    return out;
  }
  // Every bar shows the track's segment at its position.
  void expectBarsFollowTheTrack(int row) {
    AnimTrack* track = lane(row)->GetTrack();
    // The counts are compared first because the loop uses one index for both lists. A failed
    // ASSERT leaves only this helper, not the test that called it, and it needs a function
    // returning void.
    ASSERT_EQ(lane(row)->GetNumSegments(), track->getSegmentCount());
    for (int i = 0; i < track->getSegmentCount(); ++i) EXPECT_EQ(bar(row, i)->GetSegment(), track->getSegment(i)) << i;
  }
};

TEST_F(TrackLaneTest, BarsStandInsideTheLaneUnderTheFramesTheRulerShows) {
  const int row = addRow("P0-9 T10-19 P20-29 P40-47");
  qrRect client;
  lane(row)->GetClientRect(client);
  for (int i = 0; i < lane(row)->GetNumSegments(); ++i) {
    qrRect rect;
    bar(row, i)->GetWindowRect(rect);
    AnimTrackSegment* segment = bar(row, i)->GetSegment();
    EXPECT_EQ(rect.Top(), client.Top() + 2) << i;
    EXPECT_EQ(rect.Bottom(), client.Bottom() - 2) << i;
    // A pixel a frame: the bar covers its frames exactly.
    EXPECT_EQ(rect.Left(), segment->getFrameStart()) << i;
    EXPECT_EQ(rect.Right(), segment->getFrameEnd() + 1) << i;
    // The ruler must turn the bar's left pixel back into the segment's first frame, or the bars
    // and the ruler above them would disagree.
    EXPECT_EQ(area()->GetTimeline()->GetTrackFrameFromPos(rect.Left()), segment->getFrameStart()) << i;
  }
  // Scrolled and zoomed: two frames a pixel from frame 4; the frame range
  // changes nothing.
  const int width = client.Width();
  tracks().SetVisibleFrameStart(4);
  // The last visible frame is inclusive, so from 4 on this shows 2 * width frames over width
  // pixels.
  tracks().SetVisibleFrameEnd(4 + 2 * width - 1);
  tracks().RecalcSegmentSizes(nullptr);
  qrRect rect, same;
  bar(row, 2)->GetWindowRect(rect);
  // P20-29 starts at (20 - 4) / 2 = 8 and ends at (30 - 4) / 2 = 13, the right side being counted
  // from the frame after the last.
  EXPECT_EQ(rect.Left(), 8);
  EXPECT_EQ(rect.Right(), 13);
  lane(row)->CalcSegmentRect(same, 20, 29, 4, 4 + 2 * width - 1, 7, 3000);
  EXPECT_EQ(same.Left(), rect.Left());
  EXPECT_EQ(same.Right(), rect.Right());
  // The way back from pixel to frame: pixel 5 at two frames a pixel from frame 4 is 4 + 5 * 2 =
  // 14. In the unscrolled view of the next line pixel 5 is simply frame 5.
  EXPECT_EQ(lane(row)->CalcFrameVal(5, 4, 4 + 2 * width - 1, 0, 100), 14);
  EXPECT_EQ(lane(row)->CalcFrameVal(5, 0, width - 1, 0, 100), 5);
  // A segment that starts before the view starts left of the lane.
  bar(row, 0)->GetWindowRect(rect);
  EXPECT_EQ(rect.Left(), -2);
}

TEST_F(TrackLaneTest, SortingPutsAnEmptySegmentBeforeTheOneStartingWithIt) {
  const int row = addRow("P0-9 P10-19 T20-29");
  AnimTrack* track = lane(row)->GetTrack();
  AnimTrackSegment *a = track->getSegment(0), *b = track->getSegment(1), *c = track->getSegment(2);
  // Two segments now start at frame 10 and one at 0, in the wrong order. Between the two at 10 the
  // start cannot decide, so the one with no frames goes first; otherwise it would stand behind a
  // segment that covers its frame.
  a->setFrameStart(10);
  b->setFrameStart(0);
  c->setFrameStart(10);
  c->setFrameCount(0);
  lane(row)->SortSegments();
  EXPECT_EQ(track->getSegment(0), b);
  EXPECT_EQ(track->getSegment(1), c);
  EXPECT_EQ(track->getSegment(2), a);
  expectBarsFollowTheTrack(row);
}

// The run keeps its first frame and its total length, and only the order of the segments is
// reversed. In the first case lengths 10, 5 and 8 become 8, 5 and 10 from frame 20. In the second
// the unselected T12-19 takes part too, because it lies between the first and the last selected
// bar.
TEST_F(TrackLaneTest, FlippingPlaysTheSelectedRunBackwardsEndToEnd) {
  struct Case {
    const char* before;
    const char* after;
  } const cases[] = {
      {"P20-29* T30-34* P35-42*", "P20-27* T28-32* P33-42*"},
      {"P0-9 P10-11* T12-19 P20-29* P40-49", "P0-9 P10-19* T20-27 P28-29* P40-49"},
  };
  for (const Case& c : cases) {
    const int row = addRow(c.before);
    ASSERT_TRUE(lane(row)->AreSelectedSegmentsFlippable()) << c.before;
    // Set by hand so that the test can see where the flag goes: the segments change places beneath
    // the bars, and the flag does not travel with its segment.
    bar(row, lane(row)->GetFirstSelectedSegmentIndex())->SetPrimarySelection(true);
    lane(row)->FlipSelectedSegments();
    std::string expected = c.after;
    // The primary flag stays with the first bar.
    expected.insert(expected.find('*') + 1, "!");
    EXPECT_EQ(laneText(row), expected) << c.before;
    expectBarsFollowTheTrack(row);
  }
}

// Only the kinds of the first and last selected bars are compared, so what lies between them may
// be unselected, as in the last case. A lane with no selection counts as flippable and so does not
// hold others back, while a single selected bar does not.
TEST_F(TrackLaneTest, OnlyARunWithEndsOfOneKindFlips) {
  struct Case {
    const char* lane;
    bool flippable;
  } const cases[] = {
      {"P0-9 T10-19 P20-29", true},    {"P0-9* T10-19 P20-29", false}, {"P0-9* T10-19* P20-29*", true},
      {"P0-9* T10-19* P20-29", false}, {"T0-9* P10-19 T20-29*", true},
  };
  for (const Case& c : cases) EXPECT_EQ(lane(addRow(c.lane))->AreSelectedSegmentsFlippable(), c.flippable) << c.lane;
}

// A transition at either end of the lane lacks a pose on one side and is marked. Where transitions
// stand next to each other, each one of the group is marked, not only the surplus.
TEST_F(TrackLaneTest, ATransitionIsValidOnlyAloneBetweenTwoPoses) {
  struct Case {
    const char* lane;
    const char* invalid;
  } const cases[] = {
      {"P0-9 T10-19 P20-29", "..."},
      {"T0-9 P10-19", "x."},
      {"P0-9 T10-19", ".x"},
      {"P0-9 T10-19 T20-29 P30-39", ".xx."},
      {"P0-9 T10-19 P20-29 T30-39 T40-49 T50-59 P60-69", "...xxx."},
  };
  for (const Case& c : cases) {
    const int row = addRow(c.lane);
    // Reading the flags alone would not be enough; this call works them out from the segments as
    // they stand now.
    lane(row)->ValidateSegments();
    std::string flags;
    for (int i = 0; i < lane(row)->GetNumSegments(); ++i) flags += bar(row, i)->GetInvalid() ? "x" : ".";
    EXPECT_EQ(flags, c.invalid) << c.lane;
  }
}

// Frames 10-20 are free while the selected P15-19 is ignored and busy once it counts. The second
// pair of frames names a stretch that is taken as free whatever stands in it, with -1 leaving that
// side open. The range asked for must then lie within it: 0-21 fails against an end of 20 although
// no bar holds frame 21.
TEST_F(TrackLaneTest, FreeFramesIgnoreSelectedBarsAndSeeDraggedOnesWhereTheyBegan) {
  const int row = addRow("P0-9 P15-19* P30-39");
  struct Case {
    int first, last, freeStart, freeEnd;
    bool includeSelected, free;
  } const cases[] = {
      {10, 14, -1, -1, false, true}, {10, 20, -1, -1, false, true},  {10, 20, -1, -1, true, false},
      {8, 12, -1, -1, false, false}, {25, 45, -1, -1, false, false}, {40, 50, -1, -1, false, true},
      {0, 50, 0, 50, true, true},    {0, 20, -1, 20, true, true},    {5, 90, 5, -1, true, true},
      {0, 21, -1, 20, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lane(row)->IsTrackAvailable(c.first, c.last, c.freeStart, c.freeEnd, c.includeSelected), c.free)
        << c.first << ".." << c.last << " in " << c.freeStart << ".." << c.freeEnd << " " << c.includeSelected;
  // The last bar is being dragged from 50..60.
  bar(row, 2)->SetDragFrames(50, 60);
  EXPECT_TRUE(lane(row)->IsTrackAvailable(35, 38, -1, -1, false));
  EXPECT_FALSE(lane(row)->IsTrackAvailable(55, 56, -1, -1, false));
}

// Both ends of the range belong to it. A segment that shares even one frame with 10-20 goes as a
// whole and is not cut, as P5-12 and P18-40 show, while P0-9 and P21-30 only touch the range and
// stay.
TEST_F(TrackLaneTest, DeletingARangeTakesEverySegmentThatMeetsIt) {
  struct Case {
    const char* before;
    const char* after;
  } const cases[] = {
      {"P0-9 P15-16 P21-30", "P0-9 P21-30"},
      {"P0-4 P5-12 P21-30", "P0-4 P21-30"},
      {"P0-9 P18-40", "P0-9"},
      {"P0-50", ""},
      {"P0-9 T10-20 P21-30", "P0-9 P21-30"},
  };
  for (const Case& c : cases) {
    const int row = addRow(c.before);
    lane(row)->DeleteSegmentsInRange(10, 20);
    EXPECT_EQ(laneText(row), c.after) << c.before;
    expectBarsFollowTheTrack(row);
  }
}

// Edges are a segment's first and last frames. Frame 14 is four from 10 and five from 9 and 19, so
// it gives 10; frame 11 is two from both 9 and 13 and gives the earlier.
TEST_F(TrackLaneTest, TheNearestSegmentEdgeKeepsTheEarlierOnATie) {
  struct Case {
    const char* lane;
    int frame, edge;
  } const cases[] = {
      {"P0-9 P10-19", 14, 10}, {"P0-9 P10-19", 5, 9}, {"P0-9 P13-19", 11, 9},
      {"P0-9 P13-19", 12, 13}, {"P20-29", 0, 20},     {"P0-9 P10-19", 40, 19},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lane(addRow(c.lane))->GetClosestSegmentBoundary(c.frame), c.edge) << c.lane << " " << c.frame;
  const int empty = addRow("P0-9");
  lane(empty)->DeleteAllSegments(true);
  EXPECT_EQ(lane(empty)->GetClosestSegmentBoundary(5), -1);
  const int hostCamera = addRow("P0-9 P10-19");
  // The same lane and frame gave 10 in the first case, so the -1 comes from the lock value alone.
  lane(hostCamera)->GetTrack()->lock = 2;
  EXPECT_EQ(lane(hostCamera)->GetClosestSegmentBoundary(14), -1);
}

TEST_F(TrackLaneTest, DeletedObjectsLeaveTheListAndTheLaunchOrders) {
  const int row = addRow("P0-9 T10-19 P20-29");
  AnimTrack* track = lane(row)->GetTrack();
  ObjectP* stranger = object("Stranger");
  auto* transition = dynamic_cast<AnimTransition*>(track->getSegment(1));
  ASSERT_NE(transition, nullptr);
  // Gives the transition a launch entry for the track's only object, so that the test can see it
  // disappear together with the object.
  transition->launchOrder.add(0);
  qrArrayClass<Object*> gone;
  gone.add(stranger);
  lane(row)->DeleteObjects(gone);
  EXPECT_EQ(track->getObjectList().count, 1) << "an object not on the track changes no list";
  // The list now holds the stranger and the track's own object; the stranger does not keep the
  // other from being removed.
  gone.add(track->getObjectList().data[0]);
  lane(row)->DeleteObjects(gone);
  EXPECT_EQ(track->getObjectList().count, 0);
  EXPECT_EQ(transition->launchOrder.count, 0);
  // A track that has lost its last object still keeps its segments and their frames.
  EXPECT_EQ(laneText(row), "P0-9 T10-19 P20-29");
}

// Each segment's elements by object name, in order.
std::string elementsOf(AnimTrack* track) {
  // Each segment's part begins with a bar, as in "| Obj0 B A | Obj0 B A", so one comparison covers
  // both the order inside each segment and the sameness of all segments.
  std::string out;
  for (int s = 0; s < track->getSegmentCount(); ++s) {
    out += s ? " |" : "|";
    qrArrayClass<AnimElementCache*>& elems = track->getSegment(s)->getElemList();
    for (int i = 0; i < elems.count; ++i) out += std::string(" ") + elems.data[i]->getObject()->name();
  }
  return out;
}

TEST_F(TrackLaneTest, ObjectsJoiningATrackGetAnElementInEverySegmentInListOrder) {
  const int row = addRow("P0-9 T10-19 P20-29");
  AnimTrack* track = lane(row)->GetTrack();
  // Fetched before the lists are changed, since the object at index 0 is a different one
  // afterwards.
  Object* own = track->getObjectList().data[0];
  ObjectP* a = object("A");
  ObjectP* b = object("B");
  qrArrayClass<Object*> list;
  list.add(a);
  list.add(own);
  list.add(b);
  lane(row)->SetObjectList(list);
  // A has no predecessor and goes last; B goes right after its predecessor.
  EXPECT_EQ(elementsOf(track), "| Obj0 B A | Obj0 B A | Obj0 B A");
  EXPECT_EQ(track->getObjectList().count, 3);
  // The track's list keeps the order it was given, A first, although A's elements went to the end
  // of the segments; the two orders are separate.
  EXPECT_EQ(track->getObjectList().data[0], a);

  // Replacing gives every listed object a fresh element at the end, in
  // list order.
  qrArrayClass<Object*> again;
  again.add(a);
  again.add(b);
  // Obj0 is missing from this list, yet its elements stay where they were, ahead of the fresh ones
  // for A and B.
  lane(row)->SetObjectList(again, true);
  EXPECT_EQ(elementsOf(track), "| Obj0 A B | Obj0 A B | Obj0 A B");

  ObjectP* c = object("C");
  qrArrayClass<Object*> more;
  more.add(c);
  // Obj0 is named as the object to follow, so C's element goes right behind it in every segment
  // and not to the end.
  lane(row)->AddToObjectList(more, own, true);
  EXPECT_EQ(elementsOf(track), "| Obj0 C A B | Obj0 C A B | Obj0 C A B");
  EXPECT_EQ(track->getObjectList().count, 3);
}

// Extending fills the bars between the old run and the new bar. Dropping the first bar of a run
// shortens it from the front, but dropping one inside keeps only the part before it: from bars 2
// to 5, dropping 4 leaves 2 and 3, and 5 goes as well.
TEST_F(TrackLaneTest, SelectionKeepsOneRun) {
  struct Case {
    const char* what;
    const char* before;
    int bar;
    bool select, extend;
    const char* after;
  } const cases[] = {
      {"extending from bar 2 to bar 5", "..x....", 5, true, true, "..xxxx."},
      {"extending backwards", "....x..", 1, true, true, ".xxxx.."},
      {"extending with nothing selected", ".......", 3, true, true, "...x..."},
      {"dropping the run's first bar", "..xxxx.", 2, false, true, "...xxx."},
      {"dropping a bar inside the run cuts it", "..xxxx.", 4, false, true, "..xx..."},
      {"dropping the only bar", "...x...", 3, false, true, "......."},
      {"a plain select leaves the bar alone selected", "xx.xx..", 6, true, false, "......x"},
      {"a plain deselect clears the lane", "xx.xx..", 0, false, false, "......."},
  };
  for (const Case& c : cases) {
    const int row = addRow("P0-4 P5-9 P10-14 P15-19 P20-24 P25-29 P30-34");
    // Set bar by bar and not through the lane's selection rules, so a case can start from a broken
    // run such as "xx.xx..".
    for (int i = 0; i < 7; ++i) bar(row, i)->SetSelected(c.before[i] == 'x');
    EXPECT_EQ(lane(row)->SelectSegment(bar(row, c.bar), c.select, c.extend), 0) << c.what;
    EXPECT_EQ(selection(row), c.after) << c.what;
  }
  const int row = addRow("P0-4* P5-9");
  lane(row)->SelectSegment(nullptr, true, false);
  EXPECT_EQ(selection(row), "x.") << "no bar to select changes nothing";
  // Deselecting the lane itself takes its bars along, so no bar stays selected on an unselected
  // lane.
  lane(row)->SetSelected(false);
  EXPECT_EQ(selection(row), "..");
}

}  // namespace
