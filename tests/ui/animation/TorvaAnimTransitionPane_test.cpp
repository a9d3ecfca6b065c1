// The transition pane loaded from a transition: every layout's values, the
// controls Keyframe-Based swaps, the path action controls each action asks
// for, and which panes show in the easy and advanced layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/ui/animation/TransitionTestSupport.h"
#include "ui/animation/TorvaTrackSegmentControl.h"
#include "ui/toolkit/qrCaption.h"

namespace {

using transtest::TransitionTest;

// Each test sets fields on an AnimTransition in the window's tracks, has the window load it, then
// finds controls by command ID and reads them back. The row text in addRow lists the segments in
// order, so "P0-9 T10-19* P20-29" puts the transition at index 1, between two poses.
class TransitionPaneTest : public TransitionTest {
 protected:
  // An object lane with a selected transition at bar 1, chosen.
  AnimTransition* objectTransition() {
    const int row = addRow("P0-9 T10-19* P20-29");
    choose(row, 1);
    showPanes();
    // Building the row and showing the panes may write to the log too. Emptying it here lets a
    // test compare the whole log with just the calls it made itself.
    window->log.clear();
    return transition(row, 1);
  }
  // Selects the action and fits the controls to it.
  void pickAction(long action, bool reset) {
    // SetUpTransitionSliders takes no action, so the menu has to hold the new one before the call.
    // The reset flag says whether amounts may go back to their starting values.
    menu(10144)->SelectItemByID(action);
    window->SetUpTransitionSliders(reset);
  }
};

// The values set here all differ, so a control loaded from the wrong field fails instead of
// matching by chance.
TEST_F(TransitionPaneTest, TimingAndSmoothingLoadIntoEveryLayout) {
  AnimTransition* t = objectTransition();
  AnimSequenceParams& s = t->getSequenceParams();
  s.minimizeRotations = true;
  s.launchType = 10111;
  s.overlap = 55;
  s.startGaps = 5;
  s.endGaps = 6;
  s.clumps = 3;
  s.startEase = 10;
  s.endEase = 30;
  s.easeAmount = 40;
  t->getSmoothingParams().startSmooth = 20;
  t->getSmoothingParams().endSmooth = 80;
  window->UpdateTransitionPane(t);

  // The Ease sliders' second knob shows the ease end as a position: 100 - 30.
  const struct {
    long id;
    // NAN marks a slider whose second value isn't checked. It has to be tested with isnan, because
    // NAN compares unequal even to itself.
    double value, value2;
  } cases[] = {
      {10137, 10, 70},  {10138, 10, 70},  {10139, 10, 70},  {10140, 40, NAN}, {10141, 40, NAN}, {10132, 55, NAN},
      {10133, 55, NAN}, {10134, 5, NAN},  {10135, 6, NAN},  {10136, 3, NAN},  {10116, 20, NAN}, {10119, 80, NAN},
      {10117, 20, NAN}, {10120, 80, NAN}, {10118, 20, NAN}, {10121, 80, NAN},
  };
  // IDs that repeat the same numbers are the copies of one setting in different layouts. For
  // example 10137, 10138 and 10139 all show the ease as 10 and 70, so one update must fill them
  // together.
  for (const auto& c : cases) {
    TorvaSliderControl* shown = slider(c.id);
    // Stops the test before the pointer is used, should the window have no slider with this ID.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetValue(), c.value) << c.id;
    if (!std::isnan(c.value2)) {
      EXPECT_EQ(shown->GetValue2(), c.value2) << c.id;
    }
  }
  // The launch type is stored as the menu item's own ID, so the 10111 set above comes back from
  // both menus without any mapping.
  EXPECT_EQ(menu(10104)->GetItemSelected(nullptr), 10111);
  EXPECT_EQ(menu(10105)->GetItemSelected(nullptr), 10111);
  EXPECT_TRUE(box(10103)->IsCheckOn());
  // The log is compared whole: filling the controls must not set off a further logged call, such
  // as one that writes values back to the transition.
  EXPECT_EQ(window->log, (std::vector<std::string>{"UpdateTransitionPane"}));
}

// Follows the arguments of setPathParams into the controls. With these numbers 30 and 60 become
// the arch slider's two values, 45 and 120 become -45 and -120 on the direction knob, and 10 and 5
// to 9 go to single sliders unchanged.
TEST_F(TransitionPaneTest, PathLoadsWithNegatedDirectionsAndKnobsByStyle) {
  AnimTransition* t = objectTransition();
  const struct {
    int archStyle, directionStyle;
    // The second knob depends on the arch style and the second pointer on the direction style. The
    // rows 6/1 and 1/5 turn on one without the other, so a flag taken from the wrong style is
    // caught.
    bool twoArchKnobs, twoPointers;
  } cases[] = {{1, 1, false, false}, {2, 3, true, true}, {6, 1, true, false}, {1, 5, false, true}};
  for (const auto& c : cases) {
    t->getPath().setPathParams(30, 60, c.archStyle, 10, 45, 120, c.directionStyle, 5, 6, 7, 8, 9);
    window->UpdateTransitionPane(t);
    const std::string at = std::to_string(c.archStyle) + "/" + std::to_string(c.directionStyle);
    for (long id : {10122L, 10123L}) {
      EXPECT_EQ(slider(id)->GetDoubleSlider(), c.twoArchKnobs) << id << " " << at;
      EXPECT_EQ(slider(id)->GetValue(), 30) << id;
      // The second value is loaded even when the style shows a single knob, so 60 is expected in
      // every case.
      EXPECT_EQ(slider(id)->GetValue2(), 60) << id;
    }
    for (long id : {10125L, 10126L}) {
      EXPECT_EQ(knob(id)->GetDoubleKnob(), c.twoPointers) << id << " " << at;
      EXPECT_EQ(knob(id)->GetStartValue(), -45) << id;
      EXPECT_EQ(knob(id)->GetEndValue(), -120) << id;
    }
    EXPECT_EQ(menu(10258)->GetItemSelected(nullptr), c.archStyle);
    EXPECT_EQ(menu(10259)->GetItemSelected(nullptr), c.directionStyle);
  }
  // Checked once after the loop, since the four cases pass the same numbers for these sliders and
  // differ just in the two styles.
  const struct {
    long id;
    double value;
  } values[] = {{10124, 10}, {10127, 5}, {10128, 6}, {10129, 7}, {10130, 8}, {10131, 9}};
  for (const auto& v : values) EXPECT_EQ(slider(v.id)->GetValue(), v.value) << v.id;
}

// The smoothing and arch controls are opposites: whichever set the flag picks is shown and the
// other is hidden. The cases alternate the flag, so controls hidden by one case have to be shown
// again by the next.
TEST_F(TransitionPaneTest, KeyframeBasedSwapsSmoothingForTheArchControls) {
  // Added before the object lane so that the camera is row 0, which the transition lookup in the
  // loop counts on.
  addCameraRow();
  const int row = addRow("P0-9 T10-19 P20-29");
  showPanes();
  const std::vector<long> smoothing = {10116, 10119, 10117, 10120};
  const std::vector<long> arch = {10122, 10258, 10124, 10125, 10259, 10127, 10128, 10129, 10130, 10131, 10123, 10126};
  const struct {
    // The last field covers 10133 and 10105. They stay visible for an object whatever the flag,
    // and disappear for a camera transition that is keyframed.
    bool camera, keyframed, cascadeShown;
  } cases[] = {{false, false, true}, {false, true, true}, {true, false, true}, {true, true, false}};
  for (const auto& c : cases) {
    AnimTransition* t = transition(c.camera ? 0 : row, 1);
    // This one flag on the transition drives both the check box 10115 and the swap of the two
    // sets.
    t->doAutoSmooth = c.keyframed;
    window->UpdateTransitionPane(t);
    const std::string at = std::string(c.camera ? "camera" : "object") + (c.keyframed ? " keyframed" : " arched");
    EXPECT_EQ(box(10115)->IsCheckOn(), c.keyframed) << at;
    for (long id : smoothing) EXPECT_EQ(findControl(window.get(), id)->IsHidden(), !c.keyframed) << id << " " << at;
    for (long id : arch) EXPECT_EQ(findControl(window.get(), id)->IsHidden(), c.keyframed) << id << " " << at;
    for (long id : {10133L, 10105L}) EXPECT_EQ(findControl(window.get(), id)->IsHidden(), !c.cascadeShown) << at;
  }
}

// Amounts 1 to 4 go in order to knob 10155 and sliders 10156, 10157 and 10158. Unlike the path
// directions they keep their sign: 90 stays 90 and -20 stays -20.
TEST_F(TransitionPaneTest, ActionAndVisibilityLoad) {
  AnimTransition* t = objectTransition();
  AnimPathAction& a = t->getPathAction();
  a.actionType = AnimPathAction::eFollow3DTwirl;
  a.faceValue = AnimPathAction::eTop;
  a.startTime = 15;
  a.endTime = 85;
  a.amount1 = 90;
  a.amount2 = 35;
  a.amount3 = -20;
  a.amount4 = 25;
  a.useCommonCenter = true;
  AnimVis& v = t->getTransVis();
  v.visType = AnimVis::eFadeOn;
  v.startTime = 20;
  v.endTime = 60;
  window->UpdateTransitionPane(t);
  EXPECT_EQ(menu(10144)->GetItemSelected(nullptr), AnimPathAction::eFollow3DTwirl);
  EXPECT_EQ(menu(10160)->GetItemSelected(nullptr), AnimPathAction::eTop);
  EXPECT_EQ(slider(10154)->GetValue(), 15);
  EXPECT_EQ(slider(10154)->GetValue2(), 85);
  EXPECT_EQ(knob(10155)->GetStartValue(), 90);
  EXPECT_EQ(slider(10156)->GetValue(), 35);
  EXPECT_EQ(slider(10157)->GetValue(), -20);
  EXPECT_EQ(slider(10158)->GetValue(), 25);
  EXPECT_TRUE(box(10159)->IsCheckOn()) << "set whatever the action";
  EXPECT_EQ(menu(10173)->GetItemSelected(nullptr), 10176);
  EXPECT_EQ(slider(10178)->GetValue(), 20);
  EXPECT_EQ(slider(10178)->GetValue2(), 60);

  const struct {
    int type;
    long item;
    // The timing slider is usable for the two fades alone, since plain on and off have no span to
    // set. It is disabled then, and this test doesn't ask for it to be hidden.
    bool timingOn;
  } fades[] = {{AnimVis::eOn, 10174, false},
               {AnimVis::eOff, 10175, false},
               {AnimVis::eFadeOn, 10176, true},
               {AnimVis::eFadeOff, 10177, true}};
  for (const auto& f : fades) {
    // v is a reference into the transition, so changing it here is enough for the next update to
    // load the new type.
    v.visType = f.type;
    window->UpdateTransitionPane(t);
    EXPECT_EQ(menu(10173)->GetItemSelected(nullptr), f.item);
    EXPECT_EQ(slider(10178)->IsDisabled(), !f.timingOn) << f.type;
  }
}

// The rows run one after another on the same window, so each also proves that the state left by
// the previous action is undone. After 10149 hides the amount slider, for instance, 10150 must
// show it, enable it and label it "Banking".
TEST_F(TransitionPaneTest, EachActionShowsItsOwnControls) {
  objectTransition();
  const struct {
    long action;
    const char* label;
    double minimum, maximum;
    // "On" means enabled and "shown" means not hidden, and the two are independent: for 10145 the
    // amount slider and the knob are both visible but disabled.
    bool amountOn, amountShown, knobOn, knobShown, offsetsShown, faceOn, timingOn, minimizeOn, centreShown;
  } cases[] = {
      {10145, "", 0, 100, false, true, false, true, false, false, false, true, false},
      {10146, "", 0, 100, false, false, true, true, false, false, true, false, true},
      {10149, "", 0, 100, false, false, true, true, false, false, true, false, true},
      {10150, "Banking", 0, 100, true, true, false, true, false, true, true, false, false},
      {10151, "Banking", 0, 100, true, true, false, true, false, true, true, false, false},
      {10152, "Banking", 0, 100, true, true, true, true, false, true, true, false, false},
      {10153, "", 0, 100, false, true, false, true, false, false, true, false, false},
      {10167, "Offset Z", -500, 500, true, true, false, false, true, false, true, false, false},
      {10168, "Maximum Distance", -500, 500, true, true, false, true, false, false, true, false, false},
      {10169, "Maximum Distance", -500, 500, true, true, true, true, false, false, true, false, false},
  };
  for (const auto& c : cases) {
    // No reset is asked, so this test covers labels, ranges and visibility and leaves the values
    // to the next one.
    pickAction(c.action, false);
    TorvaSliderControl* amount = slider(10156);
    EXPECT_STREQ(amount->GetWindowName(), c.label) << c.action;
    // The slider changes its range with its meaning: 0 to 100 as banking, -500 to 500 as an offset
    // or distance. A wrong range would clip or refuse amounts that are valid for the action.
    EXPECT_EQ(amount->GetMin(), c.minimum) << c.action;
    EXPECT_EQ(amount->GetMax(), c.maximum) << c.action;
    EXPECT_EQ(!amount->IsDisabled(), c.amountOn) << c.action;
    EXPECT_EQ(!amount->IsHidden(), c.amountShown) << c.action;
    EXPECT_EQ(!knob(10155)->IsDisabled(), c.knobOn) << c.action;
    EXPECT_EQ(!knob(10155)->IsHidden(), c.knobShown) << c.action;
    // Sliders 10157 and 10158 appear together, and among these actions just for 10167, whose first
    // amount is "Offset Z".
    EXPECT_EQ(!slider(10157)->IsHidden(), c.offsetsShown) << c.action;
    EXPECT_EQ(!slider(10158)->IsHidden(), c.offsetsShown) << c.action;
    EXPECT_EQ(!menu(10160)->IsDisabled(), c.faceOn) << c.action;
    EXPECT_EQ(!slider(10154)->IsDisabled(), c.timingOn) << c.action;
    EXPECT_EQ(!box(10103)->IsDisabled(), c.minimizeOn) << c.action;
    EXPECT_EQ(!box(10159)->IsHidden(), c.centreShown) << c.action;
  }
}

// A reset happens when two things hold: the caller asks for it, and the new action uses the amount
// differently from the last one. The steps below vary one at a time, so their order matters.
TEST_F(TransitionPaneTest, AmountsStartOverOnlyWhenTheActionKindChanges) {
  objectTransition();
  TorvaSliderControl* amount = slider(10156);
  pickAction(AnimPathAction::eNone, false);
  // Any face but eFront would do here, because eFront is what the reset chooses and a reset must
  // be visible.
  menu(10160)->SelectItemByID(AnimPathAction::eBack);
  pickAction(AnimPathAction::eFollow2D, false);
  EXPECT_EQ(amount->GetValue(), 0) << "no reset asked";
  EXPECT_EQ(menu(10160)->GetItemSelected(nullptr), AnimPathAction::eBack);

  // Going back to eNone makes the next pick a change of kind again. Picking eFollow2D twice in a
  // row would count as staying within the follows and keep the amount.
  pickAction(AnimPathAction::eNone, false);
  pickAction(AnimPathAction::eFollow2D, true);
  EXPECT_EQ(amount->GetValue(), 100) << "banking starts full";
  EXPECT_EQ(menu(10160)->GetItemSelected(nullptr), AnimPathAction::eFront);

  // 40 is neither the 0 nor the 100 a restart could give, so finding it afterwards proves it was
  // kept.
  amount->SetValue(40);
  pickAction(AnimPathAction::eFollow3D, true);
  EXPECT_EQ(amount->GetValue(), 40) << "one follow to another keeps the banking";

  // Both offsets are moved off zero first, otherwise the zeros expected below would prove nothing.
  slider(10157)->SetValue(30);
  slider(10158)->SetValue(-30);
  pickAction(AnimPathAction::ePathWander, true);
  EXPECT_EQ(amount->GetValue(), 0);
  EXPECT_EQ(slider(10157)->GetValue(), 0);
  EXPECT_EQ(slider(10158)->GetValue(), 0);
  // 200 fits because the slider now runs to 500, and it would be out of range for banking.
  amount->SetValue(200);
  pickAction(AnimPathAction::ePathFreeWander, true);
  EXPECT_EQ(amount->GetValue(), 200) << "one offset kind to another keeps the distance";

  // The knob starts over only when it was off.
  pickAction(AnimPathAction::eFollow3DTwirl, true);
  // The twirl and the spin both have the knob enabled, so 90 has to survive the change between
  // them even with a reset asked.
  knob(10155)->SetStartValue(90);
  pickAction(AnimPathAction::eSpin, true);
  EXPECT_EQ(knob(10155)->GetStartValue(), 90);
  pickAction(AnimPathAction::eFaceCamera, true);
  // Set while the knob is off, so the next two picks show both outcomes: ePitch without a reset
  // keeps 45, and after returning to eFaceCamera, ePitch with a reset gives 0.
  knob(10155)->SetStartValue(45);
  pickAction(AnimPathAction::ePitch, false);
  EXPECT_EQ(knob(10155)->GetStartValue(), 45);
  pickAction(AnimPathAction::eFaceCamera, true);
  pickAction(AnimPathAction::ePitch, true);
  EXPECT_EQ(knob(10155)->GetStartValue(), 0);
}

// The easy layout uses one pane for objects and cameras alike, while the advanced one pairs the
// segment pane with a pane for the kind of lane. The caption and reset buttons are checked in the
// advanced cases, where the segment pane is visible.
TEST_F(TransitionPaneTest, EasyAndAdvancedLayoutsShowTheirPanes) {
  addCameraRow();
  const int row = addRow("P0-9 T10-19 P20-29");
  const struct {
    bool easy, camera;
    std::vector<bool> shown;  // easy transition, segment, transition, camera transition
    const char* caption;
  } cases[] = {
      {true, false, {true, false, false, false}, nullptr},
      {true, true, {true, false, false, false}, nullptr},
      {false, false, {false, true, true, false}, "Object\rTransition"},
      {false, true, {false, true, false, true}, "Camera\rTransition"},
  };
  for (const auto& c : cases) {
    // Every pane shown first, so that the ones hidden are hidden by it.
    for (qrWindow* pane : {segmentPane(), easyConvertPane(), easyPosePane(), convertPane(), posePane(),
                           cameraPosePane(), easyTransPane(), transPane(), cameraTransPane()})
      pane->ShowWindow();
    (c.easy ? window->EasyRadio() : window->AdvancedRadio())->SetCheckOn();
    (c.easy ? window->AdvancedRadio() : window->EasyRadio())->SetCheckOff();
    // Emptied after the radios are set, so the single entry expected below comes from
    // ShowTransitionPane itself.
    window->log.clear();
    window->ShowTransitionPane(transition(c.camera ? 0 : row, 1));
    const std::string at = std::string(c.easy ? "easy " : "advanced ") + (c.camera ? "camera" : "object");
    EXPECT_EQ(window->log, (std::vector<std::string>{"ShowTransitionPane"})) << at;
    // The order must match the shown lists in the table, because the two are compared by index.
    const std::vector<qrWindow*> checked = {easyTransPane(), segmentPane(), transPane(), cameraTransPane()};
    for (size_t i = 0; i < checked.size(); ++i) EXPECT_EQ(!checked[i]->IsHidden(), c.shown[i]) << at << " " << i;
    for (qrWindow* pane : {easyConvertPane(), easyPosePane(), convertPane(), posePane(), cameraPosePane()})
      EXPECT_TRUE(pane->IsHidden()) << at;
    if (!c.caption) continue;
    EXPECT_STREQ(window->SegmentCaption()->GetWindowName(), c.caption) << at;
    EXPECT_TRUE(window->SegmentCaption()->FillColor() == (c.camera ? TorvaTrackSegmentControl::Color_Camera_Transition
                                                                   : TorvaTrackSegmentControl::Color_Transition))
        << at;
    // The transition and pose resets sit at the same place in the segment pane, so exactly one of
    // the two may be visible.
    EXPECT_FALSE(window->ResetTransButton()->IsHidden());
    for (qrButton* reset : {window->ResetAllButton(), window->ResetPoseButton(), window->ResetTweaksButton()})
      EXPECT_TRUE(reset->IsHidden()) << at;
  }
}

}  // namespace
