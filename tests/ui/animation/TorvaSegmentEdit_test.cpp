// Segment editing through the track manager over the track area's lanes:
// adding, deleting, flipping and rescaling segments, well-formed tracks,
// labels and old tracks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "animation/AnimTrackSegment.h"
#include "tests/ui/animation/LaneTestSupport.h"
#include "ui/toolkit/qrEditField.h"

namespace {

using lanetest::LaneTest;
using lanetest::told;

// Drives the manager's editing calls on lanes written as text and checks the lanes, the messages
// shown to the user through told(), and the calls the window logged.
class SegmentEditTest : public LaneTest {
 protected:
  // Matches a whole log line, not a part of one. The log keeps growing until it is cleared, so a
  // test that wants to know what one call caused must clear it just before that call.
  bool logged(const std::string& line) {
    return std::find(window->log.begin(), window->log.end(), line) != window->log.end();
  }
};

TEST_F(SegmentEditTest, APoseNeverStartsInsideASegmentAndANewBarTakesItsPlace) {
  const int row = addRow("P0-9 P20-29");
  // Frame 5 lies inside P0-9, so the pose is refused with -1 and not moved to the next free frame;
  // the lane stays as it was.
  EXPECT_EQ(tracks().AddPose(lane(row), 5, 8, -1, false), -1);
  EXPECT_EQ(laneText(row), "P0-9 P20-29");
  // Asked for 10 to 25, but the next pose starts at 20, so the transition ends at 19 and the pose
  // keeps its frames.
  EXPECT_EQ(tracks().AddTransition(lane(row), 10, 25, false), 0);
  EXPECT_EQ(laneText(row), "P0-9 T10-19 P20-29") << "cut at the next segment";
  EXPECT_EQ(lane(row)->GetNumSegments(), 3);
  // The new segment landed between two others, so its bar must sit at the same index as the
  // segment; a bar appended at the end would show the wrong one.
  EXPECT_EQ(lane(row)->GetSegmentControl(1)->GetSegment(), lane(row)->GetTrack()->getSegment(1));
  window->log.clear();
  // With true as the last argument the new pose is selected and made primary, and the panes are
  // updated.
  EXPECT_EQ(tracks().AddPose(lane(row), 30, 35, -1, true), 0);
  EXPECT_EQ(laneText(row), "P0-9 T10-19 P20-29 P30-35*!");
  EXPECT_TRUE(logged("UpdatePanes -1"));
  EXPECT_EQ(tracks().AddPose(nullptr, 40, 45, -1, true), -1);
}

TEST_F(SegmentEditTest, ACopiedPoseTakesTheSourceSettingsAtItsOwnFrames) {
  const int row = addRow("P0-9 P20-29");
  lane(row)->GetTrack()->getSegment(0)->setDescription("start");
  EXPECT_EQ(tracks().AddSegment(lane(row), AnimTrack::kPose, 40, 49, bar(row, 0), false, true), 0);
  EXPECT_EQ(laneText(row), "P0-9 P20-29 P40-49");
  EXPECT_STREQ(lane(row)->GetTrack()->getSegment(2)->getDescription(), "start") << "quiet keeps the label";
  EXPECT_EQ(tracks().AddSegment(lane(row), AnimTrack::kPose, 60, 69, bar(row, 0), false, false), 0);
  EXPECT_STREQ(lane(row)->GetTrack()->getSegment(3)->getDescription(), "");
}

// Row b could be deleted from without trouble, yet it stays whole as well: the check covers all
// rows before anything is removed, and a single message names the track that stopped it.
TEST_F(SegmentEditTest, ALoneSelectedTransitionRefusesTheWholeDeletion) {
  const int a = addRow("P0-9 T10-19* P20-29");
  const int b = addRow("P0-9* P10-19* P20-29");
  tracks().DeleteSelection();
  EXPECT_EQ(laneText(a), "P0-9 T10-19* P20-29");
  EXPECT_EQ(laneText(b), "P0-9* P10-19* P20-29");
  ASSERT_EQ(told().size(), 1u);
  EXPECT_EQ(told()[0], "Before deleting, you must select more than just a transition in track: " +
                           std::string(lane(a)->GetTrack()->name()));
}

// Taking P20-29 out of row a leaves T10-19 and T30-39 next to each other, and they are joined into
// one transition reaching from 10 to 39. Row b loses both of its segments and is given a new pose,
// since a track is not left empty.
TEST_F(SegmentEditTest, DeletingLeavesTracksWellFormedAndAnEmptiedTrackGetsAPose) {
  const int a = addRow("P0-9 T10-19 P20-29* T30-39 P40-49");
  const int b = addRow("P0-9* P10-19*");
  park(40);
  tracks().DeleteSelection();
  EXPECT_EQ(laneText(a), "P0-9 T10-39 P40-49") << "the two transitions become one";
  EXPECT_TRUE(logged("AddPose 5"));
  ASSERT_EQ(lane(b)->GetTrack()->getSegmentCount(), 1);
  EXPECT_EQ(lane(b)->GetTrack()->getSegment(0)->getFrameStart(), 40) << "at the time marker";
  EXPECT_TRUE(logged("SetFrame 40"));
}

TEST_F(SegmentEditTest, ResettingATrackLeavesOneNewPose) {
  const int row = addRow("P0-9 T10-19 P20-29");
  // The new pose starts where the marker stands, so frame 5 is expected below although the old
  // first pose began at 0.
  park(5);
  tracks().ResetTrack(lane(row));
  ASSERT_EQ(lane(row)->GetTrack()->getSegmentCount(), 1);
  EXPECT_EQ(lane(row)->GetTrack()->getSegment(0)->getFrameStart(), 5);
}

// Four rows are filled in one call. A gap between poses gets a transition, a transition at either
// end of a lane is removed, T12-15 is stretched to fill 10-19, and two transitions in a row become
// one.
TEST_F(SegmentEditTest, FillingPoseGapsOnThreeLanes) {
  const struct {
    const char *before, *after;
  } lanes[] = {
      {"P0-9 P20-29", "P0-9 T10-19 P20-29"},
      {"T0-4 P5-9 T10-14", "P5-9"},
      {"P0-9 T12-15 P20-29", "P0-9 T10-19 P20-29"},
      {"P0-9 T10-14 T15-19 P20-29", "P0-9 T10-19 P20-29"},
  };
  for (const auto& l : lanes) addRow(l.before);
  // A frame that none of the lanes' edges touches, so that the later check can tell whether the
  // call put the current frame back.
  park(33);
  EXPECT_TRUE(tracks().FillInPoseGaps());
  for (int row = 0; row < 4; ++row) EXPECT_EQ(laneText(row), lanes[row].after) << lanes[row].before;
  EXPECT_EQ(tracks().GetCurrFrame(), 33) << "the current frame comes back";
  // The result tells whether anything was changed, so a second call on lanes that are already well
  // formed gives false.
  EXPECT_FALSE(tracks().FillInPoseGaps()) << "nothing left to do";
}

// Start and end are each multiplied and rounded on their own, so neighbours need not stay flush.
// Doubling P3-7 P8-10 gives 6-14 and 16-20 with frame 15 left open; halving turns 1.5 into 2 and
// 3.5 into 4, and both poses then hold frame 4.
TEST_F(SegmentEditTest, ScalingAllSegmentsRoundsEachEnd) {
  const struct {
    double factor;
    const char* after;
  } cases[] = {{2.0, "P6-14 P16-20"}, {0.5, "P2-4 P4-5"}, {1.0, "P3-7 P8-10"}};
  for (const auto& c : cases) {
    const int row = addRow("P3-7 P8-10");
    tracks().ScaleAllSegments(c.factor);
    EXPECT_EQ(laneText(row), c.after) << c.factor;
    // The scaling call works on all rows, so the row is removed to let the next factor start with
    // a single fresh one.
    tracks().DeleteTrack(lane(row), false, false);
  }
}

TEST_F(SegmentEditTest, FlippingIsRefusedForEveryLaneWhenOneSelectionMixesTypes) {
  const int a = addRow("P0-4* T5-19* P20-29*");
  const int b = addRow("P0-9* T10-19* P20-29");
  // Row a could flip, as its run begins and ends with a pose, but row b's run goes from a pose to
  // a transition. That one row is enough to hold back both.
  EXPECT_EQ(tracks().FlipSelectedSegments(), -1);
  EXPECT_EQ(laneText(a), "P0-4* T5-19* P20-29*");
  ASSERT_EQ(told().size(), 1u);
  EXPECT_EQ(told()[0].rfind("The selected segments cannot be flipped.", 0), 0u);
  // Clearing row b's selection removes the obstacle. Row a's segments of 5, 15 and 10 frames then
  // follow each other in reverse from frame 0, giving 0-9, 10-24 and 25-29.
  bar(b, 1)->SetSelected(false);
  bar(b, 0)->SetSelected(false);
  EXPECT_EQ(tracks().FlipSelectedSegments(), 0);
  EXPECT_EQ(laneText(a), "P0-9* T10-24* P25-29*") << "mirrored within the frames the selection spans";
}

TEST_F(SegmentEditTest, TheLabelEditorOpensOnThePrimaryBarOnly) {
  const int row = addRow("P0-9 P10-19");
  tracks().EditLabel();
  ASSERT_EQ(told().size(), 1u);
  EXPECT_EQ(told()[0].rfind("Please select a Pose or a Transition and try again.", 0), 0u);
  // This makes the bar primary, which EditLabel needs; without a primary bar it only shows the
  // message checked above.
  tracks().SelectSegment(bar(row, 1), true, false, false);
  tracks().EditLabel();
  EXPECT_TRUE(bar(row, 1)->IsDescriptionEditShown());
  EXPECT_FALSE(bar(row, 0)->IsDescriptionEditShown());
  EXPECT_EQ(told().size(), 1u);
}

TEST_F(SegmentEditTest, TheDescriptionEditorOpensOverTheBarAndCommitsACleanedText) {
  const int row = addRow("P0-9* P10-39");
  TorvaTrackSegmentControl* labelled = bar(row, 1);
  labelled->GetSegment()->setDescription("Slide");
  tracks().SelectSegment(labelled, true, false, false);
  window->log.clear();
  tracks().EditLabel();
  qrEditField* editor = labelled->DescriptionEdit();
  ASSERT_TRUE(labelled->IsDescriptionEditShown());
  EXPECT_EQ(laneText(row), "P0-9 P10-39") << "every selection cleared first";
  EXPECT_TRUE(logged("UpdatePanes -1"));
  qrRect box, barBox;
  editor->GetWindowRect(box);
  labelled->GetWindowRect(barBox);
  // The bar begins at frame 10, so a left of 4 is counted from the bar's own edge. The width is 8
  // less than the bar's, which leaves 4 pixels on either side.
  EXPECT_EQ(box.Left(), 4);
  EXPECT_EQ(box.Top(), 0);
  EXPECT_EQ(box.Width(), barBox.Width() - 8);
  EXPECT_EQ(box.Height(), 16);
  char text[qrEditField::kTextSize];
  editor->GetText(text);
  EXPECT_STREQ(text, "Slide");

  editor->SetText("Fly \"in\"\tfast");
  // A message with the editor's own ID makes the bar take over the text and close the editor.
  // Double quotes become single ones and the tab becomes an underscore on the way into the
  // segment.
  labelled->SendMessage(TorvaTrackSegmentControl::kDescriptionEditID, 0, eEventPlatform);
  EXPECT_STREQ(labelled->GetSegment()->getDescription(), "Fly 'in'_fast");
  EXPECT_FALSE(labelled->IsDescriptionEditShown());
  editor->GetText(text);
  EXPECT_STREQ(text, "Fly 'in'_fast") << "the editor shows what the segment kept";
}

TEST_F(SegmentEditTest, HidingTheDescriptionEditorKeepsWhatWasTyped) {
  const int row = addRow("P0-9 P10-39");
  TorvaTrackSegmentControl* labelled = bar(row, 1);
  tracks().SelectSegment(labelled, true, false, false);
  tracks().EditLabel();
  ASSERT_TRUE(labelled->IsDescriptionEditShown());
  labelled->DescriptionEdit()->SetText("Hold");
  // Closing a visible editor counts as accepting its text; there is no need for the editor's
  // message to have been sent first.
  labelled->HideDescriptionEdit();
  EXPECT_STREQ(labelled->GetSegment()->getDescription(), "Hold");
  EXPECT_FALSE(labelled->IsDescriptionEditShown());
  labelled->DescriptionEdit()->SetText("Not this");
  labelled->HideDescriptionEdit();
  EXPECT_STREQ(labelled->GetSegment()->getDescription(), "Hold") << "a hidden editor commits nothing";
}

TEST_F(SegmentEditTest, OldObjectTracksAreConvertedAfterAskingAndCameraTracksAtOnce) {
  qrArrayClass<SceneMember*> none;
  // Added before the object row, so the camera track is row 0, the index used in the first check
  // below.
  ASSERT_EQ(tracks().AddTrack("Camera", none, AnimTrack::kCameraTrack, true, false, false, false), 0);
  const int row = addRow("P0-9");
  AnimTrackSegment* old = lane(row)->GetTrack()->getSegment(0);
  old->versionMajor = 3;
  EXPECT_TRUE(tracks().CheckConvertToCurrentAnimationVersion(0));
  EXPECT_TRUE(told().empty()) << "the camera track is not asked about";
  // Static because the hook's lambda captures nothing: a local with static storage can be read
  // there without a capture, so the test can change the reply between calls.
  static long answer;
  tracks().SetAskHook([](qrWindow*, const char* message, const char*, const char*) -> long {
    told().push_back(message);
    return answer;
  });
  // An answer of 2 declines: the check gives false and the segment stays at version 3. An answer
  // of 1 further down converts that same segment in place, so the pointer taken earlier shows
  // version 4.
  answer = 2;
  EXPECT_FALSE(tracks().CheckConvertToCurrentAnimationVersion(row));
  EXPECT_EQ(old->versionMajor, 3);
  ASSERT_EQ(told().size(), 1u);
  EXPECT_EQ(told()[0], "This operation requires track '" + std::string(lane(row)->GetTrack()->name()) +
                           "' to be converted to the new animation format.\rConversion may cause slight changes in "
                           "position.");
  answer = 1;
  EXPECT_TRUE(tracks().CheckConvertToCurrentAnimationVersion(row));
  EXPECT_EQ(old->versionMajor, 4);
  EXPECT_TRUE(tracks().CheckConvertToCurrentAnimationVersion(row)) << "now current";
  EXPECT_EQ(told().size(), 2u);
}

}  // namespace
