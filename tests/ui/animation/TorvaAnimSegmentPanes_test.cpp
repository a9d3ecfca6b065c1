// The segment pane's choice of pane for the selected segment in the Easy
// and Advanced layouts, the Start and End fields (a segment's frames, or
// the gap a new segment would fill), the pose pane loaded from a pose and
// the distribution and action controls set up for the chosen kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "animation/AnimElementCache.h"
#include "animation/AnimPose.h"
#include "tests/ui/animation/PosePaneTestSupport.h"
#include "ui/animation/TorvaTrackSegmentControl.h"
#include "ui/controls/TorvaDirectionControl.h"
#include "ui/controls/TorvaInteractionControls.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPictureButton.h"

namespace {

using posepanetest::PosePaneTest;

// Drives a test window's segment and pose panes and reads back what its controls show, finding
// most of them by numeric id. A typical test adds a row from text, makes one segment primary,
// chooses the Easy or Advanced layout and calls UpdatePanes, which picks the panes and fills the
// Start and End fields. Tests of the pose pane then change the pose and call UpdatePosePane to
// load it into the controls, or set a menu and call SetUpPoseSliders to relabel and limit the
// sliders. The window's log shows which updates ran, so tests clear it before the call they check.
std::string text(qrEditField* field) {
  char buffer[256] = {};
  field->GetText(buffer);
  return buffer;
}

class SegmentPanesTest : public PosePaneTest {
 protected:
  // Joins both fields as "start..end", so a bare ".." means that both are empty.
  std::string fields() { return text(window->SegStartField()) + ".." + text(window->SegEndField()); }
  // The caption breaks its line with a carriage return, shown here as a bar, so "Segment|Time"
  // stands for two lines.
  std::string caption() {
    std::string out = window->SegmentCaption()->GetWindowName();
    for (char& c : out)
      if (c == '\r') c = '|';
    return out;
  }
  TorvaSliderControl* slider(long id) { return find<TorvaSliderControl>(id); }
  // A slider as "label low..high", with "off" when disabled and "hidden".
  std::string sliderText(long id) {
    TorvaSliderControl* s = slider(id);
    // The limits are cut to whole numbers, so a fractional limit would not show. A slider without
    // a label gives text that starts with a space, as in " 0..100 off".
    std::string out = std::string(s->GetWindowName()) + " " + std::to_string(static_cast<int>(s->GetMin())) + ".." +
                      std::to_string(static_cast<int>(s->GetMax()));
    if (s->IsDisabled()) out += " off";
    if (s->IsHidden()) out += " hidden";
    return out;
  }
  // The pose of a new row "P0-9*" made primary, its pane shown in the
  // Advanced layout.
  AnimPose* onePose() {
    // The primary segment and the layout are both set before UpdatePanes, which chooses the panes
    // from them.
    const int row = addRow("P0-9*");
    makePrimary(row, 0);
    useEasy(false);
    window->UpdatePanes(-1);
    return pose(row, 0);
  }
  void chooseDistribution(long item) {
    // Selecting the item changes the menu alone; the report then tells the window about it, so the
    // window resets the sliders and stores the type in the pose as it would for a user's choice.
    find<TorvaMenuControl>(10190)->SelectItemByID(item);
    report(10190, item);
  }
};

TEST_F(SegmentPanesTest, WithoutASelectedSegmentTheFieldsEmptyAndOnlyTheAdvancedLayoutShowsTheEmptySegmentPane) {
  addRow("P0-9 T10-19");
  window->log.clear();
  for (bool easy : {true, false}) {
    SCOPED_TRACE(easy ? "easy" : "advanced");
    useEasy(easy);
    // Old values are put in first, so empty fields afterwards prove that the update cleared them.
    window->SegStartField()->SetText("10");
    window->SegEndField()->SetText("40");
    window->UpdatePanes(-1);
    EXPECT_EQ(fields(), "..");
    EXPECT_EQ(shownPanes(), easy ? "" : "segment");
    EXPECT_EQ(caption(), "Segment|Time");
    EXPECT_TRUE(window->ResetPoseButton()->IsHidden());
  }
  EXPECT_EQ(window->log.front(), "UpdatePanes -1");
}

TEST_F(SegmentPanesTest, EachKindOfSegmentShowsItsOwnPaneInEachLayout) {
  struct Case {
    const char* name;
    const char* lane;
    int version;
    bool easy;
    const char* panes;
    const char* caption;
    bool convertButton;
  };
  // The same lanes appear with major version 4 and 3. Version 3 leads to the convert pane in place
  // of the pose or transition pane, while the segment's frames are still shown.
  const Case cases[] = {
      {"pose, easy", "P0-9*", 4, true, "easy pose", "Segment|Time", false},
      {"pose, advanced", "P0-9*", 4, false, "segment, pose", "Object|Pose", false},
      {"old pose, easy", "P0-9*", 3, true, "easy convert", "Segment|Time", true},
      {"old pose, advanced", "P0-9*", 3, false, "segment, convert", "Object|Pose", true},
      {"old transition, easy", "T0-9*", 3, true, "easy convert", "Segment|Time", true},
      {"old transition, advanced", "T0-9*", 3, false, "segment, convert", "Object|Transition", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int row = freshRow(c.lane);
    makePrimary(row, 0);
    // The version is set on the segment after the row is built and before the update, which reads
    // it to choose the pane.
    segment(row, 0)->versionMajor = c.version;
    useEasy(c.easy);
    window->log.clear();
    window->UpdatePanes(-1);
    EXPECT_EQ(shownPanes(), c.panes);
    EXPECT_EQ(caption(), c.caption);
    EXPECT_EQ(fields(), "0..9");
    // The convert button sits in the segment pane, which the Easy layout does not show, so the
    // button counts as visible in the Advanced cases alone.
    EXPECT_EQ(!window->SegmentPane()->IsHidden() && !find<qrButton>(10070)->IsHidden(), c.convertButton && !c.easy);
    const bool transition = c.lane[0] == 'T';
    // The update for the segment's kind runs for old segments too; what is held back for an old
    // transition is showing its pane.
    EXPECT_EQ(logged("UpdateTransitionPane"), transition);
    EXPECT_EQ(logged("UpdatePosePane"), !transition);
    EXPECT_FALSE(logged("ShowTransitionPane")) << "an old track is converted first";
  }
}

TEST_F(SegmentPanesTest, ACurrentTransitionGoesToTheTransitionPaneAndAPoseShowsItsResetButtons) {
  // Both segments are selected, so the primary one alone decides what the panes show: first the
  // transition at 10-19, then the pose.
  const int row = addRow("P0-9* T10-19*");
  makePrimary(row, 1);
  useEasy(false);
  window->log.clear();
  window->UpdatePanes(-1);
  // The whole log is compared, so an extra call or a different order fails as well.
  EXPECT_EQ(window->log, (std::vector<std::string>{"UpdatePanes -1", "UpdateTransitionPane", "ShowTransitionPane"}));
  EXPECT_EQ(fields(), "10..19");

  // The same window now goes from a transition to a pose, so buttons left over from the transition
  // would be noticed.
  makePrimary(row, 0);
  window->UpdatePanes(-1);
  for (qrButton* button : {window->ResetPoseButton(), window->ResetAllButton(), window->ResetTweaksButton()})
    EXPECT_FALSE(button->IsHidden());
  EXPECT_TRUE(find<qrButton>(10070)->IsHidden());
  EXPECT_TRUE(window->ResetTransButton()->IsHidden());
}

TEST_F(SegmentPanesTest, ACameraPoseShowsTheCameraPanesAndHidesTheObjectControls) {
  ASSERT_EQ(tracks().AddTrack("Cam", list({camera}), AnimTrack::kCameraTrack, true, false, false, false), 0);
  AnimTrack* track = lane(0)->GetTrack();
  qrArrayClass<Object*> objects;
  qrArrayClass<Camera*> cameras;
  // The segment gets an empty object list and one camera, which makes it a camera pose on a camera
  // track.
  cameras.add(camera);
  ASSERT_GE(track->addSegment(objects, cameras, AnimTrack::kPose, 0, 9), 0);
  // The segment was added straight to the track, so the lanes are redrawn and their segment sizes
  // worked out before one is made primary.
  tracks().RedrawTracks(nullptr);
  tracks().RecalcSegmentSizes(nullptr);
  // The pose must hold an element for the camera, or the pane checks below would say nothing about
  // a camera pose.
  ASSERT_GT(pose(0, 0)->getElemList().count, 0);
  makePrimary(0, 0);

  useEasy(false);
  window->UpdatePanes(-1);
  EXPECT_EQ(shownPanes(), "segment, camera pose");
  EXPECT_EQ(caption(), "Camera|Pose");
  EXPECT_TRUE(window->ResetPoseButton()->IsHidden());
  EXPECT_TRUE(window->ResetAllButton()->IsHidden());

  useEasy(true);
  window->UpdatePanes(-1);
  EXPECT_EQ(shownPanes(), "easy pose");
  qrWindow* pane = easyPosePane();
  // Counts the visible children of the Easy pane, so a control that should have been hidden fails
  // the test without being named.
  int shown = 0;
  for (int i = 0; i < pane->ChildCount(); ++i)
    if (!pane->ChildAt(i)->IsHidden()) ++shown;
  EXPECT_EQ(shown, 3) << "the camera caption and the first pair of lines";
  // The button passes if it is hidden or if it belongs to another pane, since either way this pane
  // does not show it.
  EXPECT_TRUE(find<qrButton>(10072)->IsHidden() || find<qrButton>(10072)->GetParentWindow() != pane);
  EXPECT_TRUE(find<TorvaSliderControl>(10181)->IsHidden());
  EXPECT_TRUE(find<qrPictureButton>(10224)->IsHidden());
}

TEST_F(SegmentPanesTest, AFrameInAGapProposesTheSpanANewSegmentWouldTake) {
  timing()->setFrameEnd(1000);
  struct Case {
    const char* lane;
    int frame;
    const char* expected;
  };
  // Between two segments the whole gap is proposed: frame 15 gives 10 to 19, and frame 2 before
  // P5-9 gives 0 to 4. After the last segment the span starts at the frame itself, not at the
  // first free frame 30. Frame 25 is no gap, so the segment there gives its own 20 to 29, although
  // P0-9 is primary.
  const Case cases[] = {
      {"P0-9* P20-29", 15, "10..19"},    {"P5-9* P20-29", 2, "0..4"},    {"P0-9* P20-29", 480, "480..500"},
      {"P0-9* P20-29", 100, "100..130"}, {"P0-9* P20-29", 25, "20..29"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lane) + " at " + std::to_string(c.frame));
    const int row = freshRow(c.lane);
    makePrimary(row, 0);
    // The current frame is parked and also passed to UpdatePanes, so both agree on the place in
    // the lane.
    park(c.frame);
    window->SegStartField()->SetText("10");
    window->SegEndField()->SetText("40");
    window->UpdatePanes(c.frame);
    EXPECT_EQ(fields(), c.expected);
  }
}

TEST_F(SegmentPanesTest, TimesShowAsTimecodeWhenFramesAreNotShown) {
  const int row = addRow("P30-59*");
  makePrimary(row, 0);
  tracks().SetDisplayAsFrames(false);
  window->UpdatePanes(-1);
  char first[64], last[64];
  // The expected text comes from the track manager's own conversion, so the test does not depend
  // on a frame rate or a timecode layout.
  tracks().FramesToTimecode(30, first, true);
  tracks().FramesToTimecode(59, last, true);
  EXPECT_EQ(fields(), std::string(first) + ".." + last);
}

TEST_F(SegmentPanesTest, LoadingAPoseReplacesTheOldNoneCodesInThePose) {
  AnimPose* p = onePose();
  // Zero and eNone are the old ways of saying none. Loading the pane also writes to the pose: both
  // codes are replaced there, so the menus have an item to select.
  p->getSettings().distributeType = 0;
  p->getPoseAction().actionType = AnimPathAction::eNone;
  window->UpdatePosePane(p);
  EXPECT_EQ(p->getSettings().distributeType, AnimPoseSettings::eDistributeNone);
  EXPECT_EQ(p->getPoseAction().actionType, AnimPathAction::ePoseNone);
  EXPECT_EQ(find<TorvaMenuControl>(10190)->GetItemSelected(nullptr), 10191);
  EXPECT_EQ(find<TorvaMenuControl>(10230)->GetItemSelected(nullptr), 10231);
  EXPECT_TRUE(logged("UpdatePosePane"));
}

TEST_F(SegmentPanesTest, TheShuffleTypeSelectsItsItemInBothShuffleMenus) {
  AnimPose* p = onePose();
  // Types 1 and up map to 10183 plus the type, so 2 gives 10185 and 5 gives 10188. Zero shares the
  // item of type 1, and a negative type of whatever size goes to 10189.
  const std::pair<int, long> cases[] = {{-1, 10189}, {0, 10184}, {1, 10184}, {2, 10185}, {5, 10188}, {-7, 10189}};
  for (const auto& [type, item] : cases) {
    SCOPED_TRACE(type);
    p->getSettings().shuffleType = type;
    window->UpdatePosePane(p);
    EXPECT_EQ(find<TorvaMenuControl>(10182)->GetItemSelected(nullptr), item);
    EXPECT_EQ(find<TorvaMenuControl>(10183)->GetItemSelected(nullptr), item);
  }
}

TEST_F(SegmentPanesTest, TheDirectionLightsOneEasyMoveButtonAtMost) {
  AnimPose* p = onePose();
  struct Case {
    double a, b;
    long lit;
  };
  // Four single quarter turns light one button each, and both no turn and a half turn in the
  // second angle light the fifth. A slanted direction such as 45, 10 lights none, which the 0
  // stands for because no button has that id.
  const Case cases[] = {{90, 0, 10220}, {0, 90, 10221},  {-90, 0, 10222}, {0, -90, 10223},
                        {0, 0, 10224},  {0, 180, 10224}, {45, 10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
    p->getSettings().moveDirection = Vector3(c.a, c.b, 0);
    window->UpdatePosePane(p);
    // All five buttons are checked each time, so one left on from the previous case fails.
    for (long id = 10220; id <= 10224; ++id) EXPECT_EQ(find<qrPictureButton>(id)->IsButtonOn(), id == c.lit) << id;
  }
}

TEST_F(SegmentPanesTest, TheMoveShowsAsDistanceAndDirectionOrAsXYZFields) {
  AnimPose* p = onePose();
  AnimPoseSettings& s = p->getSettings();
  s.moveDistance = 10;
  s.moveDirection = Vector3(0, 90, 0);
  for (bool xyz : {false, true}) {
    SCOPED_TRACE(xyz);
    s.moveXYZ = xyz;
    window->UpdatePosePane(p);
    // The slider with the direction control and the three fields take turns: just one of the two
    // sets is visible at a time.
    EXPECT_EQ(find<TorvaSliderControl>(10217)->IsHidden(), xyz);
    EXPECT_EQ(find<TorvaDirectionControl>(10219)->IsHidden(), xyz);
    for (long id : {10214, 10215, 10216}) EXPECT_EQ(find<qrEditField>(id)->IsHidden(), !xyz);
    // Both distance sliders get the value 10 in either mode, even the one that is hidden.
    EXPECT_DOUBLE_EQ(find<TorvaSliderControl>(10217)->GetValue(), 10);
    EXPECT_DOUBLE_EQ(find<TorvaSliderControl>(10218)->GetValue(), 10);
  }
  double x = 0, y = 0, z = 0;
  find<TorvaDirectionControl>(10219)->GetValueAsVector(&x, &y, &z);
  // Each field is the distance times that part of the direction vector, so a distance of 10 along
  // x = 1 would show 10.
  EXPECT_NEAR(find<qrEditField>(10214)->GetFloat(), 10 * x, 1e-4);
  EXPECT_NEAR(find<qrEditField>(10215)->GetFloat(), 10 * y, 1e-4);
  EXPECT_NEAR(find<qrEditField>(10216)->GetFloat(), 10 * z, 1e-4);
  // With a second angle of 90 the move lies along a single axis, so the absolute x and z add up to
  // the full distance of 10.
  EXPECT_NEAR(std::abs(find<qrEditField>(10214)->GetFloat()) + std::abs(find<qrEditField>(10216)->GetFloat()), 10, 1e-3)
      << "a quarter turn lies in the x-z plane";
}

TEST_F(SegmentPanesTest, TheActionAmountsGoToTheControlsTheActionUses) {
  AnimPose* p = onePose();
  // The pose holds amounts 11, 22, 33 and 44; what each control shows.
  struct Case {
    long action;
    double amount, rotation, offsetY, offsetX;
  };
  // The amounts differ so that a mix-up shows. The wander action puts amount 2 in the amount
  // slider and amounts 3 and 4 in the offsets, giving 22, 33 and 44, while a spin sends amount 1
  // to the rotation knob. The last case fills both the slider and the knob.
  const Case cases[] = {
      {AnimPathAction::ePoseNone, 0, 0, 0, 0},        {AnimPathAction::ePoseTitleRollUp, 11, 0, 0, 0},
      {AnimPathAction::ePoseSpin, 0, 11, 0, 0},       {AnimPathAction::ePoseWander, 22, 0, 33, 44},
      {AnimPathAction::ePoseFreeWander, 22, 0, 0, 0}, {AnimPathAction::ePoseFreeWanderTumble2, 22, 11, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    AnimPathAction& a = p->getPoseAction();
    a.actionType = static_cast<int>(c.action);
    a.amount1 = 11;
    a.amount2 = 22;
    a.amount3 = 33;
    a.amount4 = 44;
    a.startTime = 10;
    a.endTime = 70;
    // The offsets are zeroed before each case, so the 33 and 44 of the wander case do not carry
    // over. The amount slider and the knob are not, so the update itself has to bring them back to
    // 0.
    find<TorvaSliderControl>(10247)->SetValue(0);
    find<TorvaSliderControl>(10248)->SetValue(0);
    window->UpdatePosePane(p);
    EXPECT_DOUBLE_EQ(find<TorvaSliderControl>(10246)->GetValue(), c.amount);
    EXPECT_DOUBLE_EQ(find<TorvaDirectionKnobControl>(10245)->GetStartValue(), c.rotation);
    EXPECT_DOUBLE_EQ(find<TorvaSliderControl>(10247)->GetValue(), c.offsetY);
    EXPECT_DOUBLE_EQ(find<TorvaSliderControl>(10248)->GetValue(), c.offsetX);
    EXPECT_DOUBLE_EQ(find<TorvaSliderControl>(10244)->GetValue(), 10);
    EXPECT_DOUBLE_EQ(find<TorvaSliderControl>(10244)->GetValue2(), 70);
  }
}

TEST_F(SegmentPanesTest, TheVisibilityTypePicksTheItemAndFadesEnableTheTiming) {
  AnimPose* p = onePose();
  const std::pair<int, long> cases[] = {
      {AnimVis::eOn, 10253}, {AnimVis::eOff, 10254}, {AnimVis::eFadeOn, 10255}, {AnimVis::eFadeOff, 10256}};
  for (const auto& [type, item] : cases) {
    SCOPED_TRACE(type);
    p->getPoseVis().visType = type;
    p->getPoseVis().startTime = 20;
    p->getPoseVis().endTime = 80;
    window->UpdatePosePane(p);
    EXPECT_EQ(find<TorvaMenuControl>(10252)->GetItemSelected(nullptr), item);
    // The comparison relies on the order of the values, with on and off before the two fades.
    EXPECT_EQ(find<TorvaSliderControl>(10257)->IsDisabled(), type < AnimVis::eFadeOn);
    // The times are loaded for on and off as well, although the slider is then disabled.
    EXPECT_DOUBLE_EQ(find<TorvaSliderControl>(10257)->GetValue(), 20);
    EXPECT_DOUBLE_EQ(find<TorvaSliderControl>(10257)->GetValue2(), 80);
  }
}

TEST_F(SegmentPanesTest, EachDistributionLabelsAndLimitsItsSliders) {
  onePose();
  struct Case {
    long item;
    const char* size;
    const char* first;
    const char* second;
    bool twoKnobs;
    bool bendShown;
  };
  // The cylinder comes before the vertical lines on purpose of coverage: it hides two sliders, and
  // the next case needs them visible again with their own labels and limits.
  const Case cases[] = {
      {10191, " 0..100 off", " 0..100 off", " 0..100 off", false, false},
      {10192, "Size 100..1000", "Num Lines 1..10", "Line Spacing 0..1000", false, false},
      {10196, "Size 100..1000", "Shape -500..500", "Range -360..360", true, false},
      {10201, "Bend -100..100", " 0..100 off hidden", " 0..100 off hidden", false, true},
      {10193, "Size 100..1000", "Num Lines 1..10", "Line Spacing 0..1000", false, false},
      {10197, "Size 100..1000", "Shape -500..500", "Range -360..360", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // The menu is set without a report, so SetUpPoseSliders alone is tested, and it takes the kind
    // from the menu, not from the pose.
    find<TorvaMenuControl>(10190)->SelectItemByID(c.item);
    window->SetUpPoseSliders(false, false);
    EXPECT_EQ(sliderText(10202), c.size);
    EXPECT_EQ(sliderText(10203), c.first);
    EXPECT_EQ(sliderText(10204), c.second);
    // The ring and the square have a range with two ends, so their third slider has two knobs;
    // lines, the cylinder and no distribution have one.
    EXPECT_EQ(slider(10204)->GetDoubleSlider(), c.twoKnobs);
    EXPECT_EQ(!find<TorvaMenuControl>(10205)->IsHidden(), c.bendShown);
    EXPECT_EQ(!find<TorvaCheckboxControl>(10206)->IsHidden(), c.bendShown);
  }
}

TEST_F(SegmentPanesTest, ChangingTheKindOfDistributionResetsTheSlidersAndTheSameKindKeepsThem) {
  AnimPose* p = onePose();
  struct Case {
    long from, to;
    double size, first, second, secondEnd;
  };
  // Each row gives the old and the new item, then the values expected after the change. All start
  // from a size of 300, a second value of 40 and an end of 200, so values that are kept differ
  // clearly from the defaults of a reset.
  const Case cases[] = {
      {10194, 10197, 300, -20, 40, 200},  // a ring to a square keeps them
      {10194, 10192, 100, 1, 500, 200},   // a ring to lines resets them
      {10192, 10193, 300, 5, 40, 200},    // horizontal to vertical lines keeps them
      {10192, 10195, 100, 0, 0, 360},     // lines to a ring
      {10195, 10201, 25, 0, 0, 200},      // a ring to the cylinder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    AnimPoseSettings& s = p->getSettings();
    // The distribution types use the same numbers as the menu items, so an item id can be stored
    // in the pose directly.
    s.distributeType = static_cast<int>(c.from);
    s.distributeSize = 300;
    // The first value has to suit the old kind: 5 fits the 1 to 10 lines, and -20 fits the shape
    // range of a ring.
    s.distributeParam1 = c.from == 10192 ? 5 : -20;
    s.distributeParam2 = 40;
    s.distributeParam2b = 200;
    // Loading the pose first makes the old kind the window's current one, so the choice below is
    // seen as a change from it.
    window->UpdatePosePane(p);
    chooseDistribution(c.to);
    EXPECT_DOUBLE_EQ(slider(10202)->GetValue(), c.size);
    EXPECT_DOUBLE_EQ(slider(10203)->GetValue(), c.first);
    EXPECT_DOUBLE_EQ(slider(10204)->GetValue(), c.second);
    // The end value is compared for the rings and squares alone, as the other kinds have no second
    // knob.
    if (c.to >= 10194 && c.to <= 10197) {
      EXPECT_DOUBLE_EQ(slider(10204)->GetValue2(), c.secondEnd);
    }
    EXPECT_EQ(p->getSettings().distributeType, c.to);
  }
  // The cylinder is the last case above, so its bend controls can still be read here after the
  // loop.
  EXPECT_EQ(find<TorvaMenuControl>(10205)->GetItemSelected(nullptr), 10208) << "the cylinder starts bent horizontally";
  EXPECT_TRUE(find<TorvaCheckboxControl>(10206)->IsCheckOn());
}

TEST_F(SegmentPanesTest, EachActionSetsUpItsAmountRotationAndTimingControls) {
  onePose();
  struct Case {
    long action;
    const char* amount;
    bool knobOn, timingOn, offsetsShown, commonCenterShown;
  };
  // No action turns everything off, and the third action hides the amount but keeps the knob and
  // the timing. The last two share the amount's label and limits and differ in whether the knob is
  // on.
  const Case cases[] = {
      {10231, " 0..100 off", false, false, false, false},
      {10232, "Rate 0..1000", false, true, false, false},
      {10236, " 0..100 off hidden", true, true, false, true},
      {10240, "Offset Z -500..500", false, true, true, false},
      {10241, "Maximum Distance -500..500", false, true, false, false},
      {10243, "Maximum Distance -500..500", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    find<TorvaMenuControl>(10230)->SelectItemByID(c.action);
    window->SetUpPoseSliders(false, false);
    EXPECT_EQ(sliderText(10246), c.amount);
    auto* knob = find<TorvaDirectionKnobControl>(10245);
    // Being disabled and being hidden are checked apart: where the offsets show, the knob is
    // expected to be both.
    EXPECT_EQ(!knob->IsDisabled(), c.knobOn);
    EXPECT_EQ(knob->IsHidden(), c.offsetsShown) << "the offsets take the knob's place";
    EXPECT_EQ(!slider(10244)->IsDisabled(), c.timingOn);
    EXPECT_EQ(!slider(10247)->IsHidden(), c.offsetsShown);
    EXPECT_EQ(!slider(10248)->IsHidden(), c.offsetsShown);
    EXPECT_EQ(!find<TorvaCheckboxControl>(10249)->IsHidden(), c.commonCenterShown);
  }
}

TEST_F(SegmentPanesTest, ANewActionKindResetsTheAmountsOnlyWhenAskedAndNotWithinTheOffsetKinds) {
  onePose();
  struct Case {
    long from, to;
    bool resetAction;
    double amount;
  };
  // From 10232 to 10240 the 250 survives unless a reset is asked for. From 10241 to 10242 it
  // survives even then, as both are offset kinds. Going from no action to 10232 gives 0 without
  // being asked.
  const Case cases[] = {
      {10232, 10240, true, 0},  {10232, 10240, false, 250}, {10241, 10242, true, 250},
      {10231, 10232, false, 0}, {10236, 10241, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    find<TorvaMenuControl>(10230)->SelectItemByID(c.from);
    // This first call makes the old action the current kind, so the second call has something to
    // compare with. The amount is set between them because the first call may change the slider.
    window->SetUpPoseSliders(false, false);
    slider(10246)->SetValue(250);
    find<TorvaMenuControl>(10230)->SelectItemByID(c.to);
    window->SetUpPoseSliders(false, c.resetAction);
    EXPECT_DOUBLE_EQ(slider(10246)->GetValue(), c.amount);
  }
}

TEST_F(SegmentPanesTest, ClearingThePosePanePutsTheControlsBackToNeutral) {
  AnimPose* p = onePose();
  AnimPoseSettings& s = p->getSettings();
  // Each setting is moved off its neutral value and loaded into the controls first, so a control
  // that clearing misses would still show the old one.
  s.spread = 80;
  s.shuffleType = 3;
  s.distributeType = AnimPoseSettings::eCircleY;
  s.moveXYZ = true;
  s.moveDistance = 40;
  s.moveDirection = Vector3(30, 60, 0);
  s.globalCenterRotation = Vector3(10, 20, 30);
  window->UpdatePosePane(p);
  window->ClearPosePane();
  EXPECT_DOUBLE_EQ(slider(10180)->GetValue(), 0);
  EXPECT_DOUBLE_EQ(slider(10181)->GetValue(), 0);
  // Shuffle type 3 had selected 10186, so the menu has to return to its first item.
  EXPECT_EQ(find<TorvaMenuControl>(10182)->GetItemSelected(nullptr), 10184);
  EXPECT_EQ(find<TorvaMenuControl>(10190)->GetItemSelected(nullptr), 10191);
  // Neutral is not zero throughout: the size goes back to 100 and the second distribution value to
  // 50.
  EXPECT_DOUBLE_EQ(slider(10202)->GetValue(), 100);
  EXPECT_DOUBLE_EQ(slider(10204)->GetValue(), 50);
  EXPECT_DOUBLE_EQ(slider(10217)->GetValue(), 0);
  EXPECT_FALSE(find<TorvaCheckboxControl>(10213)->IsCheckOn());
  // Clearing also leaves the XYZ mode, so the separate fields hide again.
  EXPECT_TRUE(find<qrEditField>(10214)->IsHidden());
  // Both angles start at 1, so the sum can be 0 only if the control writes its values.
  double a = 1, b = 1;
  find<TorvaDirectionControl>(10219)->GetValue(&a, &b);
  EXPECT_EQ(a + b, 0);
  EXPECT_EQ(find<TorvaRotationControl>(10225)->GetValue(), Vector3(0, 0, 0));
}

TEST_F(SegmentPanesTest, TheAdvancedPaneShowsWhileTheAdvancedRadioIsOn) {
  // No pane update runs between the switch and the question, so the answer has to follow the radio
  // button directly.
  useEasy(true);
  EXPECT_FALSE(window->AmIShowingAdvancedPane());
  useEasy(false);
  EXPECT_TRUE(window->AmIShowingAdvancedPane());
}

}  // namespace
