// The transition pane's commands: what each control writes into the primary
// transition, the undo step each records, the launch orders that need a
// selection, the arch and direction styles' knob modes, Keyframe-Based and
// Reset Transition across the tracks, the sub-pane tabs, and the collectors
// that read the path action and visibility sub-panes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/AppStrings.h"
#include "tests/ui/animation/TransitionTestSupport.h"
#include "ui/toolkit/qrAppString.h"
#include "ui/toolkit/qrStringTable.h"

namespace {

using lanetest::told;
using transtest::TransitionTest;

// The message a control sends when the user takes hold of it. The tests pass it to send() to begin
// a drag; send() with the identifier alone stands for the changes that follow.
constexpr long kBegin = qrControl::eMsgBeginInteraction;

class TransCommandsTest : public TransitionTest {
 protected:
  // An object lane whose transition (bar 1) is the primary selection.
  AnimTransition* chosenTransition() {
    // Bar 0 is a pose, bar 1 the transition from 10 to 19 and bar 2 a pose. The star alone does
    // not make the transition primary: ResetWithoutAPrimarySegmentOnlyRecords builds the same row
    // without choose(), and Reset then leaves it unchanged.
    row = addRow("P0-9 T10-19* P20-29");
    choose(row, 1);
    showPanes();
    return transition(row, 1);
  }
  // The whole entry must match, at any place in the log. A test that wants to tie an entry to one
  // command has to clear the log just before sending it.
  bool logged(const std::string& line) { return std::count(window->log.begin(), window->log.end(), line) > 0; }

  // Stays -1 until a test adds its row. Tests that need the lane again, such as the one that
  // selects its object, read the index from here.
  int row = -1;
};

// A control made to show a value, the transition's field it goes to, and
// the value the field should then hold.
struct ControlCase {
  // The identifier serves both as the command to send and as the label of a failed check. Every
  // stored value is read as a double, so integer, float, enumeration and boolean fields fit one
  // table.
  long id;
  std::function<void()> set;
  std::function<double()> stored;
  double expected;
};

// Rounds through float and back, which gives the exact value a single precision field returns when
// it is compared as a double.
double single(double value) { return static_cast<double>(static_cast<float>(value)); }

// The collectors are called directly on a local action and visibility, with no command sent, so
// this covers only the reading of the controls and not the undo step or the write into the
// transition.
TEST_F(TransCommandsTest, CollectorsReadTheSubPanesInSinglePrecision) {
  chosenTransition();
  slider(10154)->SetValue(33.3333333);
  slider(10154)->SetValue2(66.6666667);
  knob(10155)->SetStartValue(12.3456789);
  slider(10156)->SetValue(44.4444444);
  slider(10157)->SetValue(-5.5555555);
  slider(10158)->SetValue(7.7777777);
  box(10159)->SetCheckOn();
  menu(10144)->SelectItemByID(AnimPathAction::eSpin);
  menu(10160)->SelectItemByID(AnimPathAction::eLeft);

  AnimPathAction action;
  // A marker that collecting must leave alone while a slider is named as the changed control. When
  // the action menu 10144 is named instead, the collector replaces it, here with 1.
  action.randomSeed = 7;
  window->CollectPathAction(action, 10154);
  // Guards the checks below: if this number came through float unchanged, they could not tell a
  // single precision field from a double one.
  ASSERT_NE(single(33.3333333), 33.3333333);
  EXPECT_EQ(action.startTime, single(33.3333333));
  EXPECT_EQ(action.endTime, single(66.6666667));
  EXPECT_EQ(action.amount1, single(12.3456789));
  EXPECT_EQ(action.amount2, single(44.4444444));
  EXPECT_EQ(action.amount3, single(-5.5555555));
  EXPECT_EQ(action.amount4, single(7.7777777));
  EXPECT_TRUE(action.useCommonCenter);
  EXPECT_EQ(action.actionType, AnimPathAction::eSpin);
  EXPECT_EQ(action.faceValue, AnimPathAction::eLeft);
  EXPECT_EQ(action.randomSeed, 7) << "only a new action asks for a seed";
  window->CollectPathAction(action, 10144);
  EXPECT_EQ(action.randomSeed, 1);

  // The visibility type is not the menu's item number, so the collector has to translate it: item
  // 10177 becomes type 3. The action menu differs, since its item 10147 is stored as 10147.
  const struct {
    long item;
    int type;
  } fades[] = {{10174, AnimVis::eOn}, {10175, AnimVis::eOff}, {10176, AnimVis::eFadeOn}, {10177, AnimVis::eFadeOff}};
  slider(10178)->SetValue(33.3333333);
  slider(10178)->SetValue2(90.1234567);
  for (const auto& f : fades) {
    menu(10173)->SelectItemByID(f.item);
    AnimVis visibility;
    window->CollectTransVis(visibility, 10173);
    EXPECT_EQ(visibility.visType, f.type) << f.item;
    EXPECT_EQ(visibility.startTime, single(33.3333333));
    EXPECT_EQ(visibility.endTime, single(90.1234567));
  }
}

// Dragged controls: one undo step as the drag begins, the change on the
// messages after it.
TEST_F(TransCommandsTest, ADragRecordsOneStepAtItsStartAndAppliesAfter) {
  // The pointer stays in use for the whole table, because the lambdas read the transition's fields
  // afresh through it at each check.
  AnimTransition* t = chosenTransition();
  // The expected values show how a control's value is converted. Sequence fields drop the
  // fraction, so 42.7 gives 42 and 4.5 gives 4. The end ease counts back from 100, so a second
  // knob at 30 gives 70. The arch direction changes sign, so 30 gives -30. The path action's start
  // time keeps its fraction in single precision.
  const ControlCase cases[] = {
      {10132, [&] { slider(10132)->SetValue(42.7); }, [&] { return t->getSequenceParams().overlap; }, 42},
      {10137, [&] { slider(10137)->SetValue2(30); }, [&] { return t->getSequenceParams().endEase; }, 70},
      {10137, [&] { slider(10137)->SetValue(12.9); }, [&] { return t->getSequenceParams().startEase; }, 12},
      {10136, [&] { slider(10136)->SetValue(4.5); }, [&] { return t->getSequenceParams().clumps; }, 4},
      {10124, [&] { slider(10124)->SetValue(-33); }, [&] { return t->getPath().bowCenter; }, -33},
      {10125, [&] { knob(10125)->SetStartValue(30); }, [&] { return t->getPath().bowDirection; }, -30},
      {10131, [&] { slider(10131)->SetValue(180); }, [&] { return t->getPath().twist; }, 180},
      {10116, [&] { slider(10116)->SetValue(25); }, [&] { return t->getSmoothingParams().startSmooth; }, 25},
      {10119, [&] { slider(10119)->SetValue(65); }, [&] { return t->getSmoothingParams().endSmooth; }, 65},
      {10154, [&] { slider(10154)->SetValue(33.3333333); }, [&] { return t->getPathAction().startTime; },
       single(33.3333333)},
      {10178, [&] { slider(10178)->SetValue2(80); }, [&] { return t->getTransVis().endTime; }, 80},
  };
  for (const auto& c : cases) {
    const int before = undoCount();
    const double was = c.stored();
    // The control already shows the new value when the drag begins. That makes the next check
    // meaningful: a begin message that collected the controls would change the field at once, and
    // the undo step could then hold the new value.
    c.set();
    send(c.id, kBegin);
    EXPECT_EQ(undoCount(), before + 1) << c.id;
    EXPECT_EQ(c.stored(), was) << c.id << ": the drag start changes nothing";
    // Cleared after the begin message, so that the SetFrame entry found below must come from the
    // two change messages.
    window->log.clear();
    send(c.id);
    send(c.id);
    EXPECT_EQ(undoCount(), before + 1) << c.id << ": no step while dragging";
    EXPECT_EQ(c.stored(), c.expected) << c.id;
    EXPECT_TRUE(logged("SetFrame 95")) << c.id << ": the frame is shown again";
  }
}

// Menus and check boxes: one undo step each time, then the change.
TEST_F(TransCommandsTest, MenusAndCheckBoxesRecordBeforeTheyApply) {
  AnimTransition* t = chosenTransition();
  // A marker value for the seed. The Random case (10108) in the table must replace it, which is
  // checked after the loop.
  t->getSequenceParams().launchSeed = 5000;
  // Most menus store the chosen item's number as it is, but Fade Off (10177) is stored as type 3.
  // The checks after the loop rely on the last choices made here, Spin Y for the action and Fade
  // Off for the visibility, so a later case for either menu would alter them.
  const ControlCase cases[] = {
      {10103, [&] { box(10103)->SetCheckOn(); }, [&] { return t->getSequenceParams().minimizeRotations; }, 1},
      {10104, [&] { menu(10104)->SelectItemByID(10113); }, [&] { return t->getSequenceParams().launchType; }, 10113},
      {10104, [&] { menu(10104)->SelectItemByID(10108); }, [&] { return t->getSequenceParams().launchType; }, 10108},
      {10258, [&] { menu(10258)->SelectItemByID(4); }, [&] { return t->getPath().bowAmountStyle; }, 4},
      {10259, [&] { menu(10259)->SelectItemByID(6); }, [&] { return t->getPath().bowDirectionStyle; }, 6},
      {10144, [&] { menu(10144)->SelectItemByID(10147); }, [&] { return t->getPathAction().actionType; }, 10147},
      {10160, [&] { menu(10160)->SelectItemByID(10166); }, [&] { return t->getPathAction().faceValue; }, 10166},
      {10159, [&] { box(10159)->SetCheckOn(); }, [&] { return t->getPathAction().useCommonCenter; }, 1},
      {10173, [&] { menu(10173)->SelectItemByID(10177); }, [&] { return t->getTransVis().visType; }, 3},
      {10115, [&] { box(10115)->SetCheckOn(); }, [&] { return t->doAutoSmooth; }, 1},
  };
  for (const auto& c : cases) {
    const int before = undoCount();
    c.set();
    // Sent without a begin message: for these controls the plain command both records the step and
    // applies the change.
    send(c.id);
    EXPECT_EQ(undoCount(), before + 1) << c.id;
    EXPECT_EQ(c.stored(), c.expected) << c.id;
  }
  EXPECT_NE(t->getSequenceParams().launchSeed, 5000) << "Random takes a fresh seed";
  // The path action's menus keep the controls fitted to the action.
  EXPECT_FALSE(box(10159)->IsHidden()) << "Spin Y turns about a common centre on request";
  EXPECT_FALSE(slider(10178)->IsDisabled()) << "a fade has a timing";
}

TEST_F(TransCommandsTest, SelectionOrdersWithNothingSelected) {
  AnimTransition* t = chosenTransition();
  // Texts numbered "#n", so that the warning shows the text it was fetched as.
  qrStringTable texts;
  // Covers numbers 0 to 599. The warning's number depends on the deliverable, so it is worked out
  // through AppTextNumber rather than written as a fixed text.
  for (long n = 0; n < 600; ++n) texts.AddStringToTable(n, ("#" + std::to_string(n)).data());
  qrStringTable* before = GetAppStringTable();
  SetAppStringTable(&texts);
  const std::string warning = "#" + std::to_string(AppTextNumber(static_cast<eAppText>(444), app.Deliverable()));

  const int steps = undoCount();
  menu(10104)->SelectItemByID(10109);
  send(10104);
  // The table is a local object, so the former one goes back before any check can end the test and
  // leave the application pointing at a destroyed table.
  SetAppStringTable(before);
  EXPECT_EQ(told(), (std::vector<std::string>{warning}));
  EXPECT_EQ(t->getSequenceParams().launchType, AnimSequenceParams::eBirth) << "the launch type stays";
  // The step is recorded before the selection is looked at, so a refused order still adds one to
  // the undo list although the transition is unchanged.
  EXPECT_EQ(undoCount(), steps + 1) << "the step is already recorded";

  told().clear();
  // With an order already stored, Reverse Selection needs no selected objects: it raises no
  // warning and turns the stored 0, 1, 2 into 2, 1, 0.
  t->launchOrder.add(0);
  t->launchOrder.add(1);
  t->launchOrder.add(2);
  menu(10104)->SelectItemByID(10110);
  send(10104);
  EXPECT_TRUE(told().empty());
  EXPECT_EQ(t->getSequenceParams().launchType, 10110);
  // Must stop the test on failure, because the next line reads three entries straight from the
  // list's memory.
  ASSERT_EQ(t->launchOrder.count, 3);
  EXPECT_EQ(std::vector<int>(t->launchOrder.data, t->launchOrder.data + 3), (std::vector<int>{2, 1, 0}));
}

TEST_F(TransCommandsTest, SelectionOrderWithObjectsSelectedStartsTheOrderAgain) {
  AnimTransition* t = chosenTransition();
  // An order is already stored before the object is selected, so the command meets both an old
  // entry and a live selection.
  t->launchOrder.add(0);
  timed->select(lane(row)->GetTrack()->getObjectList().data[0]);
  menu(10104)->SelectItemByID(10109);
  send(10104);
  EXPECT_TRUE(told().empty());
  EXPECT_EQ(t->getSequenceParams().launchType, 10109);
}

TEST_F(TransCommandsTest, StylesSwitchTheArchAndDirectionKnobModes) {
  AnimTransition* t = chosenTransition();
  // Neither value is sent as a command of its own. The style commands below have to pick them up
  // from the controls when they collect the path.
  slider(10122)->SetValue(30);
  knob(10125)->SetStartValue(40);

  menu(10258)->SelectItemByID(AnimPath::eEven);
  send(10258);
  EXPECT_TRUE(slider(10122)->GetDoubleSlider());
  // Going from one knob to two places the second from the first: 30 + 20 = 50. The same command
  // also stores it, as the next check shows.
  EXPECT_EQ(slider(10122)->GetValue2(), 50) << "the second knob starts 20 above the first";
  EXPECT_EQ(t->getPath().bowAmount2, 50);
  EXPECT_EQ(t->getPath().bowAmountStyle, AnimPath::eEven);
  EXPECT_FALSE(knob(10125)->GetDoubleKnob()) << "the direction keeps its mode";

  // Moved away from 50 so that a second placing would show. Even and Random both use two knobs, so
  // changing between them must leave the user's 70 in place.
  slider(10122)->SetValue2(70);
  menu(10258)->SelectItemByID(AnimPath::eRandom);
  send(10258);
  EXPECT_EQ(slider(10122)->GetValue2(), 70) << "no mode change, no move";

  menu(10258)->SelectItemByID(AnimPath::eSame);
  send(10258);
  EXPECT_FALSE(slider(10122)->GetDoubleSlider());
  EXPECT_EQ(t->getPath().bowAmountStyle, AnimPath::eSame);

  menu(10259)->SelectItemByID(AnimPath::eTwoPoint);
  send(10259);
  EXPECT_TRUE(knob(10125)->GetDoubleKnob());
  // 40 + 90 = 130. Both pointers are stored with their sign changed, as -40 and -130, while the
  // knob itself keeps the positive values.
  EXPECT_EQ(knob(10125)->GetEndValue(), 130) << "the second pointer starts a quarter turn on";
  EXPECT_EQ(t->getPath().bowDirection, -40);
  EXPECT_EQ(t->getPath().bowDirection2, -130);
  EXPECT_EQ(t->getPath().bowDirectionStyle, AnimPath::eTwoPoint);
}

TEST_F(TransCommandsTest, KeyframeBasedReachesTheCameraTrackAndResetDoesNot) {
  // Added before the object rows, so the camera lane has index 0, which the calls below use
  // directly.
  addCameraRow();
  AnimTransition* object = chosenTransition();
  const int other = addRow("P0-9 T10-19 P20-29");
  // Joins the camera's transition to the selection while the object's stays primary. The third row
  // is left out, to show that neither command touches an unselected transition.
  alsoSelect(0, 1);
  AnimTransition* cameraPath = transition(0, 1);
  AnimTransition* unselected = transition(other, 1);

  box(10115)->SetCheckOn();
  send(10115);
  EXPECT_TRUE(object->doAutoSmooth);
  EXPECT_TRUE(cameraPath->doAutoSmooth);
  EXPECT_FALSE(unselected->doAutoSmooth);
  EXPECT_TRUE(box(10115)->IsCheckOn());

  // The same starting value in all three transitions shows which of them Reset reaches: only the
  // object's goes back to 0.
  for (AnimTransition* t : {object, cameraPath, unselected}) t->getSequenceParams().overlap = 50;
  const int before = undoCount();
  window->log.clear();
  send(TorvaAnimWindow::kResetTransID);
  EXPECT_EQ(undoCount(), before + 1);
  EXPECT_EQ(object->getSequenceParams().overlap, 0);
  EXPECT_TRUE(cameraPath->doAutoSmooth) << "the camera track is left";
  EXPECT_EQ(cameraPath->getSequenceParams().overlap, 50);
  EXPECT_EQ(unselected->getSequenceParams().overlap, 50);
  EXPECT_TRUE(logged("UpdateTransitionPane"));
  EXPECT_TRUE(logged("SetFrame 95"));
}

TEST_F(TransCommandsTest, ResetWithoutAPrimarySegmentOnlyRecords) {
  row = addRow("P0-9 T10-19* P20-29");
  AnimTransition* t = transition(row, 1);
  t->getSequenceParams().overlap = 50;
  const int before = undoCount();
  send(TorvaAnimWindow::kResetTransID);
  // The undo step does not depend on there being anything to reset: it is recorded, and the
  // overlap keeps its 50.
  EXPECT_EQ(undoCount(), before + 1);
  EXPECT_EQ(t->getSequenceParams().overlap, 50);
}

TEST_F(TransCommandsTest, APoseChosenTakesNoTransitionSettings) {
  row = addRow("P0-9 T10-19 P20-29");
  // Bar 0 is a pose, so the primary selection is not a transition. The commands must not fall
  // through to the neighbouring bar 1, which keeps its defaults.
  choose(row, 0);
  AnimTransition* t = transition(row, 1);
  slider(10132)->SetValue(70);
  send(10132);
  menu(10144)->SelectItemByID(AnimPathAction::eSpin);
  send(10144);
  EXPECT_EQ(t->getSequenceParams().overlap, 0);
  EXPECT_EQ(t->getPathAction().actionType, AnimPathAction::eNone);
}

TEST_F(TransCommandsTest, TabsSwitchTheSubPanesWithoutAStep) {
  chosenTransition();
  const int before = undoCount();
  // Each sub-pane carries its own pair of tabs. 10143 is the visibility tab on the action
  // sub-pane, and 10171 is the action tab on the visibility sub-pane, so this goes there and back.
  send(10143);
  EXPECT_TRUE(actionPane()->IsHidden());
  EXPECT_FALSE(visibilityPane()->IsHidden());
  send(10171);
  EXPECT_FALSE(actionPane()->IsHidden());
  EXPECT_TRUE(visibilityPane()->IsHidden());
  EXPECT_EQ(undoCount(), before);
}

TEST_F(TransCommandsTest, PresetMenusRecordAStepFirst) {
  chosenTransition();
  // The commands are sent with no item chosen first, so the step is recorded whatever the menu
  // then does.
  for (long id : {10268L, 10269L}) {
    const int before = undoCount();
    send(id);
    EXPECT_EQ(undoCount(), before + 1) << id;
  }
}

}  // namespace
