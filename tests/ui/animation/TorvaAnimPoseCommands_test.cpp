// The pose pane's commands: which record each control writes into the
// primary selected pose, the undo step each records (a drag one, at its
// start), the seeds the shuffle and randomize controls renew, the move typed
// as X, Y and Z, the resets over every selected pose of the object tracks
// and the switch between the action and visibility sub-panes.
#include <gtest/gtest.h>

#include <string>

#include "animation/AnimPose.h"
#include "tests/ui/animation/PosePaneTestSupport.h"
#include "ui/controls/TorvaDirectionControl.h"
#include "ui/controls/TorvaInteractionControls.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrMenu.h"

namespace {

using posepanetest::PosePaneTest;

// Stands in the message's place when a drag starts. In the table below 10180 records one undo step
// with it and none with 0.
constexpr long kDragBegins = -12345;

// The helpers find controls by identifier. A test sets a control's value and then sends the
// command with report(), because the window reads the control while it handles the command.
class PoseCommandsTest : public PosePaneTest {
 protected:
  // A row "P0-9* P20-29", its first pose primary and shown.
  AnimPose* primaryPose() {
    // An asterisk marks a selected segment. Here the first pose is selected and the second is not.
    const int row = addRow("P0-9* P20-29");
    makePrimary(row, 0);
    // The choice of the advanced panes and the primary selection come before UpdatePanes, which
    // refreshes the panes from both.
    useEasy(false);
    window->UpdatePanes(-1);
    return pose(row, 0);
  }
  TorvaSliderControl* slider(long id) { return find<TorvaSliderControl>(id); }
  void choose(long menu, long item) {
    // The item goes both ways: selected in the menu, for code that reads the control, and sent as
    // the message, for code that looks at the command.
    find<TorvaMenuControl>(menu)->SelectItemByID(item);
    report(menu, item);
  }
};

TEST_F(PoseCommandsTest, EachControlRecordsItsUndoStepAsTheTableSays) {
  primaryPose();
  struct Case {
    long id;
    long message;
    int steps;
  };
  // Columns are control, message and the undo steps expected. Sliders and dials record theirs at
  // the start of a drag, menus and buttons on the choice itself.
  const Case cases[] = {
      {10180, kDragBegins, 1}, {10180, 0, 0},           {10202, kDragBegins, 1}, {10209, kDragBegins, 1},
      {10219, kDragBegins, 1}, {10226, kDragBegins, 1}, {10244, kDragBegins, 1}, {10257, kDragBegins, 1},
      {10179, 0, 1},           {10182, 10186, 1},       {10190, 10192, 1},       {10230, 10232, 1},
      {10252, 10255, 1},       {10205, 10207, 0},       {10206, 0, 0},           {10213, 0, 0},
      {10214, 0, 0},           {10215, 0, 0},           {10216, 0, 0},           {10229, 0, 0},
      {10250, 0, 0},           {10071, 0, 1},           {10072, 0, 1},           {10074, 0, 1},
      {10088, 10096, 1},       {10266, 10270, 1},       {10267, 10270, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " message " + std::to_string(c.message));
    // Counted again for each row, since the rows run on one window and the steps of earlier rows
    // stay counted.
    const int before = undoCount();
    report(c.id, c.message);
    EXPECT_EQ(undoCount(), before + c.steps);
  }
}

TEST_F(PoseCommandsTest, ADragIsOneUndoStepAtItsStartAndItsValuesReachThePose) {
  AnimPose* p = primaryPose();
  const int before = undoCount();
  report(10180, kDragBegins);
  // These reports follow the start of the drag and so add no step. The last value, 75, is the one
  // that must remain in the pose.
  for (double value : {10.0, 40.0, 75.0}) {
    slider(10180)->SetValue(value);
    report(10180, static_cast<long>(value));
  }
  EXPECT_EQ(undoCount(), before + 1);
  EXPECT_DOUBLE_EQ(p->getSettings().spread, 75);
  EXPECT_TRUE(logged("SetFrame 95")) << "the window moves to the ruler's frame";
}

TEST_F(PoseCommandsTest, OnlyTheShuffleMenuAndTheRandomizeSliderAskForFreshSeeds) {
  primaryPose();
  struct Case {
    long id;
    int shuffleSeed, randomizeSeed;
  };
  // In a pose record 0 asks for a fresh seed and 1 leaves the seed alone: the Shuffle menu 10182
  // gives 0 and 1, the Randomize slider 10209 gives 1 and 0, and the other three give 1 for both.
  const Case cases[] = {{10182, 0, 1}, {10209, 1, 0}, {10180, 1, 1}, {10190, 1, 1}, {10214, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    AnimPoseSettings record;
    window->CollectPoseSettings(record, c.id);
    EXPECT_EQ(record.shuffleSeed, c.shuffleSeed);
    EXPECT_EQ(record.randomizeSeed, c.randomizeSeed);
  }
}

TEST_F(PoseCommandsTest, OtherControlsKeepThePosesSeeds) {
  AnimPose* p = primaryPose();
  // Numbers unlike the marks 0 and 1 that the collector writes, so a mark stored as if it were a
  // seed would show.
  p->getSettings().shuffleSeed = 777;
  p->getSettings().randomizeSeed = 888;
  report(10180, 0);
  report(10179, 0);
  EXPECT_EQ(p->getSettings().shuffleSeed, 777);
  EXPECT_EQ(p->getSettings().randomizeSeed, 888);
  // Item 10187 renews the shuffle seed alone; the randomize seed must still be 888 afterwards.
  choose(10182, 10187);
  EXPECT_EQ(p->getSettings().shuffleType, 4);
  EXPECT_NE(p->getSettings().shuffleSeed, 777) << "the shuffle is dealt anew";
  EXPECT_EQ(p->getSettings().randomizeSeed, 888);
}

TEST_F(PoseCommandsTest, TheShuffleItemGivesTheShuffleType) {
  AnimPose* p = primaryPose();
  // Between 10185 and 10188 the type is the item less 10183, so 10185 gives 2 and 10188 gives 5.
  // The two ends break that rule: 10184 gives 0 and 10189 gives -1.
  const std::pair<long, int> cases[] = {{10184, 0}, {10185, 2}, {10188, 5}, {10189, -1}};
  for (const auto& [item, type] : cases) {
    SCOPED_TRACE(item);
    choose(10182, item);
    EXPECT_EQ(p->getSettings().shuffleType, type);
  }
}

TEST_F(PoseCommandsTest, MoveTypedAsXYZSetsTheDistanceAndDirectionAndShowsAgainAsTyped) {
  AnimPose* p = primaryPose();
  find<TorvaCheckboxControl>(10213)->SetCheckOn();
  report(10213, 0);
  // Asserted rather than expected, because the typed fields below mean nothing unless the pose is
  // in this mode.
  ASSERT_TRUE(p->getSettings().moveXYZ);
  ASSERT_FALSE(find<qrEditField>(10214)->IsHidden()) << "the pane shows the fields again";
  const int before = undoCount();
  // The three fields are filled before the one report, which must read them together. The length
  // of (3, 0, 4) is 5, and dividing by it gives the direction (0.6, 0, 0.8).
  find<qrEditField>(10214)->SetText("3");
  find<qrEditField>(10215)->SetText("0");
  find<qrEditField>(10216)->SetText("4");
  report(10216, 0);
  EXPECT_EQ(undoCount(), before);
  const AnimPoseSettings& s = p->getSettings();
  EXPECT_NEAR(slider(10217)->GetValue(), 5, 1e-9);
  EXPECT_NEAR(s.moveDistance, 5, 1e-9);
  EXPECT_NEAR(s.moveDirectionVector.x, 0.6, 1e-6);
  EXPECT_NEAR(s.moveDirectionVector.y, 0, 1e-6);
  EXPECT_NEAR(s.moveDirectionVector.z, 0.8, 1e-6);
  // The stored pair must equal what the direction control now shows, so the typed move has to pass
  // through that control as well as into the vector.
  double a = 0, b = 0;
  find<TorvaDirectionControl>(10219)->GetValue(&a, &b);
  EXPECT_DOUBLE_EQ(s.moveDirection.x, a);
  EXPECT_DOUBLE_EQ(s.moveDirection.y, b);

  // Blanked first, so the numbers checked next can come only from UpdatePosePane, which works them
  // out from distance and direction: 5 times 0.6 is 3 and 5 times 0.8 is 4.
  for (long id : {10214, 10215, 10216}) find<qrEditField>(id)->SetText("");
  window->UpdatePosePane(p);
  EXPECT_NEAR(find<qrEditField>(10214)->GetFloat(), 3, 1e-4);
  EXPECT_NEAR(find<qrEditField>(10215)->GetFloat(), 0, 1e-4);
  EXPECT_NEAR(find<qrEditField>(10216)->GetFloat(), 4, 1e-4);
}

TEST_F(PoseCommandsTest, TheActionCollectorWritesTheAmountsTheActionUses) {
  primaryPose();
  // The controls show amount 5, rotation 6, offsets Y 7 and X 8; the record
  // held 1, 2, 3 and 4 before.
  struct Case {
    long action;
    double amount1, amount2, amount3, amount4;
  };
  // An amount the action doesn't use keeps its old number. Action 10240 leaves amount1 at 1 and
  // takes 5, 7 and 8; 10242 puts the rotation 6 in amount1 and the amount 5 in amount2; 10231
  // clears amount1 to 0.
  const Case cases[] = {
      {10231, 0, 2, 3, 4}, {10233, 5, 2, 3, 4}, {10238, 6, 2, 3, 4},
      {10240, 1, 5, 7, 8}, {10241, 1, 5, 3, 4}, {10242, 6, 5, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    find<TorvaMenuControl>(10230)->SelectItemByID(c.action);
    // The test gives the slider a wide range itself, so that 5 fits whatever range the slider had
    // before.
    slider(10246)->SetMinMaxDecimals(-500, 1000, 0);
    slider(10246)->SetValue(5);
    find<TorvaDirectionKnobControl>(10245)->SetStartValue(6);
    slider(10247)->SetValue(7);
    slider(10248)->SetValue(8);
    AnimPathAction record;
    record.amount1 = 1;
    record.amount2 = 2;
    record.amount3 = 3;
    record.amount4 = 4;
    window->CollectPoseAction(record, 10246);
    EXPECT_EQ(record.actionType, c.action);
    EXPECT_DOUBLE_EQ(record.amount1, c.amount1);
    EXPECT_DOUBLE_EQ(record.amount2, c.amount2);
    EXPECT_DOUBLE_EQ(record.amount3, c.amount3);
    EXPECT_DOUBLE_EQ(record.amount4, c.amount4);
    EXPECT_EQ(record.randomSeed, 0) << "only the Action menu asks for a fresh seed";
  }
  AnimPathAction record;
  // The same collector, called for the Action menu, marks the seed with 1. The sense is the
  // reverse of the pose record's seeds, where 0 asks for a new one.
  window->CollectPoseAction(record, 10230);
  EXPECT_EQ(record.randomSeed, 1);
}

TEST_F(PoseCommandsTest, TimesAreStoredInSinglePrecision) {
  primaryPose();
  slider(10244)->SetValue(33.3333333);
  slider(10244)->SetValue2(66.6666666);
  slider(10257)->SetValue(12.3456789);
  AnimPathAction action;
  window->CollectPoseAction(action, 10244);
  // Compared exactly: floats near 33 lie about 0.000004 apart, so a time kept in double precision
  // would differ from the rounded one and fail.
  EXPECT_EQ(action.startTime, static_cast<double>(33.3333333f));
  EXPECT_EQ(action.endTime, static_cast<double>(66.6666666f));
  AnimVis vis;
  window->CollectPoseVis(vis, 10257);
  EXPECT_EQ(vis.startTime, static_cast<double>(12.3456789f));
}

TEST_F(PoseCommandsTest, TheActionAndVisibilityMenusRebuildThePosesRecords) {
  AnimPose* p = primaryPose();
  // The knob 10245 is disabled when the pane is built. Choosing this action must enable it before
  // the rotation below can be set and reported.
  choose(10230, 10237);
  EXPECT_EQ(p->getPoseAction().actionType, AnimPathAction::ePoseSpin);
  EXPECT_FALSE(find<TorvaDirectionKnobControl>(10245)->IsDisabled()) << "the sliders are set up first";
  find<TorvaDirectionKnobControl>(10245)->SetStartValue(45);
  report(10245, 0);
  EXPECT_DOUBLE_EQ(p->getPoseAction().amount1, 45);

  // The invisible type stands between the two fades, so the last row also proves that the Timing
  // slider is enabled again.
  const std::pair<long, int> cases[] = {{10256, AnimVis::eFadeOff}, {10254, AnimVis::eOff}, {10255, AnimVis::eFadeOn}};
  for (const auto& [item, type] : cases) {
    SCOPED_TRACE(item);
    choose(10252, item);
    EXPECT_EQ(p->getPoseVis().visType, type);
    EXPECT_EQ(slider(10257)->IsDisabled(), type == AnimVis::eOff);
  }
}

TEST_F(PoseCommandsTest, WithATransitionPrimaryTheControlsChangeNoSegment) {
  // All three segments are selected but the transition in the middle is primary, so a command that
  // fell through to the neighbouring selected poses would be caught.
  const int row = addRow("P0-9* T10-19* P20-29*");
  makePrimary(row, 1);
  for (int i : {0, 2}) pose(row, i)->getSettings().spread = 30;
  struct Case {
    long id;
    long message;
  };
  const Case cases[] = {{10180, 0},     {10179, 0}, {10182, 10186}, {10190, 10193}, {10214, 0},
                        {10230, 10233}, {10244, 0}, {10252, 10255}, {10257, 0}};
  // The controls are set to differ from the poses before the loop. A command that wrote them would
  // turn the spread from 30 to 90 and set moveToCenter.
  find<TorvaSliderControl>(10180)->SetValue(90);
  find<TorvaCheckboxControl>(10179)->SetCheckOn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    window->log.clear();
    report(c.id, c.message);
    EXPECT_FALSE(logged("SetFrame 95"));
  }
  for (int i : {0, 2}) {
    EXPECT_DOUBLE_EQ(pose(row, i)->getSettings().spread, 30);
    EXPECT_FALSE(pose(row, i)->getSettings().moveToCenter);
    EXPECT_EQ(pose(row, i)->getPoseAction().actionType, AnimPathAction::eNone) << "as made";
    EXPECT_EQ(pose(row, i)->getPoseVis().visType, AnimVis::eOn);
  }
}

TEST_F(PoseCommandsTest, ResetPoseAndResetAllClearEverySelectedPoseOfTheObjectTracksOnly) {
  for (long id : {10072L, 10074L}) {
    SCOPED_TRACE(id);
    const int first = freshRow("P0-9* P20-29");
    const int second = addRow("P0-9 P20-29*");
    const int cameraRow = addRow("P0-9*");
    // The camera row's pose is selected too, so only the kind of its track can keep it from being
    // reset.
    lane(cameraRow)->GetTrack()->trackType = AnimTrack::kCameraTrack;
    makePrimary(first, 0);
    AnimPose* changed[] = {pose(first, 0), pose(second, 1)};
    AnimPose* kept[] = {pose(first, 1), pose(second, 0), pose(cameraRow, 0)};
    for (AnimPose* p : changed) p->getSettings().spread = 60;
    // The kept poses get the same 60, which makes an unwanted reset visible as 0.
    for (AnimPose* p : kept) p->getSettings().spread = 60;
    for (AnimPose* p : changed) p->getPoseAction().actionType = AnimPathAction::ePoseSpin;
    report(id, 0);
    for (AnimPose* p : changed) {
      EXPECT_DOUBLE_EQ(p->getSettings().spread, 0);
      EXPECT_NE(p->getPoseAction().actionType, AnimPathAction::ePoseSpin);
    }
    for (AnimPose* p : kept) EXPECT_DOUBLE_EQ(p->getSettings().spread, 60);
  }
}

TEST_F(PoseCommandsTest, ResetsNeedAPrimarySelection) {
  // Selected, but makePrimary is not called, so the reset has no primary segment to start from and
  // must leave 60.
  const int row = addRow("P0-9*");
  pose(row, 0)->getSettings().spread = 60;
  report(10072, 0);
  EXPECT_DOUBLE_EQ(pose(row, 0)->getSettings().spread, 60);
}

TEST_F(PoseCommandsTest, ResetTweaksKeepsThePosesSettings) {
  AnimPose* p = primaryPose();
  p->getSettings().spread = 60;
  // Setting up the pose may already have logged a pane update, so the log is emptied to leave the
  // one this command causes.
  window->log.clear();
  report(10071, 0);
  EXPECT_DOUBLE_EQ(p->getSettings().spread, 60);
  EXPECT_TRUE(logged("UpdatePosePane"));
  // The spread was set in the pose behind the pane's back; the slider shows 60 because the command
  // refreshes the pane.
  EXPECT_DOUBLE_EQ(slider(10180)->GetValue(), 60);
}

TEST_F(PoseCommandsTest, TheTabButtonsSwitchBetweenTheActionAndVisibilitySubPanes) {
  primaryPose();
  // 10229 stands on the action sub-pane and 10250 on the visibility one, so each press uses the
  // tab that leads to the other.
  report(10229, 0);
  EXPECT_TRUE(actionPane()->IsHidden());
  EXPECT_FALSE(visibilityPane()->IsHidden());
  report(10250, 0);
  EXPECT_FALSE(actionPane()->IsHidden());
  EXPECT_TRUE(visibilityPane()->IsHidden());
}

}  // namespace
