// The layer-cycling panel of the extruded-object tab: what it shows for an
// outline, the frame controls' limits, the outline's settings and the
// custom change interval asked for in its own dialog.
#include "ui/setup/TorvaProfileMPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/MacKeyCodes.h"
#include "scene/ProfileM.h"
#include "tests/ui/setup/ObjectTabsTestSupport.h"
#include "ui/setup/TorvaChangeIntervalDialog.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrPictureButton.h"

namespace {

using Panel = TorvaProfileMPanel;
using Tab = TorvaObjectXTabR;
using platform::HostKey;

// The fixture's tests fall into two groups: some send commands to the panel and check the selected
// outline and the shared frame values, others drive the interval dialog's filter and number parser
// directly. The current frame and the frame count are statics of ProfileM, not part of an outline,
// so they outlive a test and are put back to 0 and 30 on both sides of it.
class CyclingPanelTest : public setuptest::ObjectTabsTest {
 protected:
  void SetUp() override {
    ObjectTabsTest::SetUp();
    SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
    ProfileM::gCurrentFrame = 0;
    ProfileM::gTotalFrames = 30;
  }
  void TearDown() override {
    ProfileM::gCurrentFrame = 0;
    ProfileM::gTotalFrames = 30;
    SetDeliverableResourceFolder("");
    ObjectTabsTest::TearDown();
  }
  // The cast gives null when the tab holds some other panel. The first test asserts on that; the
  // helpers below dereference the result without a check.
  Panel* panel() const { return dynamic_cast<Panel*>(xtab()->Panel(Tab::kLayerCyclingPanel)); }
  // A layer-cycling object, selected.
  ProfileM* cycling(const char* name) {
    // With false the object comes without a face of its own, so the outline made below can be
    // attached to it by name. The outline has to exist and be named as the face before the
    // selection, because selecting is what makes the panel read it. For "Cycle" the face is "Cycle
    // outline".
    ObjectX* object = extruded(name, "cycle style", false);
    const std::string face = std::string(name) + " outline";
    auto* outline = new ProfileM(scene, face.c_str());
    object->setFaceProfile(face.c_str());
    select({object});
    return outline;
  }
  std::string field(long id) const {
    char text[qrEditField::kTextSize];
    panel()->Field(id)->GetText(text);
    return text;
  }
  // Types into a field and commits it, as Return does.
  void enter(long id, const char* text) {
    panel()->Field(id)->SetText(text);
    send(panel(), id, qrControl::eMsgCommit);
  }
  // The controls that are enabled and dimmed together. The frame and frame count fields belong to
  // the group although their values are not stored in the outline.
  std::vector<qrControl*> controls() const {
    return {panel()->PreviousButton(),
            panel()->NextButton(),
            panel()->Field(Panel::kCurrentFrameID),
            panel()->Field(Panel::kTotalFramesID),
            panel()->Field(Panel::kStartFrameID),
            panel()->Field(Panel::kRandomSeedID),
            panel()->ShowBeforeStartBox(),
            panel()->ChangeMenu(),
            panel()->SequenceMenu()};
  }
};

TEST_F(CyclingPanelTest, TheSelectedOutlineFillsEveryControl) {
  ASSERT_NE(panel(), nullptr) << "the tab holds the real panel";
  struct Case {
    int start, interval, option, seed, showBefore;
    long shownInterval;
  };
  // An interval with an item of its own in the menu is shown by that item, whose id is the
  // interval itself, as with 1 and 24. The intervals 6 and 31 have none and show the custom item.
  const Case cases[] = {
      {0, 1, ProfileM::kLoop, 1, 1, 1},
      {4, 24, ProfileM::kPingPong, 77, 0, 24},
      {9, 6, ProfileM::kReverseLoop, 3, 1, Panel::kCustomItem},
      {2, 31, ProfileM::kRandomize, 12, 0, Panel::kCustomItem},
  };
  // Frames count from 0 in the scene and from 1 in the fields: current frame 11 reads "12", and a
  // start of 4 reads "5". The frame count is shown unchanged.
  ProfileM::gTotalFrames = 40;
  ProfileM::gCurrentFrame = 11;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    ProfileM* outline = cycling(("Cycle" + std::to_string(n++)).c_str());
    outline->setStartFrame(c.start);
    outline->setChangeFrame(c.interval);
    outline->setCycleOption(c.option);
    outline->setRandomSeed(c.seed);
    outline->setShowBeforeStart(c.showBefore);
    // The setters above change the outline without telling the panel, which was last filled when
    // cycling() selected the object. This call makes it read the outline again.
    app.objectManager.ObjectSelectionChanged();
    EXPECT_FALSE(panel()->IsHidden());
    EXPECT_EQ(field(Panel::kCurrentFrameID), "12");
    EXPECT_EQ(field(Panel::kTotalFramesID), "40");
    EXPECT_EQ(field(Panel::kStartFrameID), std::to_string(c.start + 1));
    EXPECT_EQ(field(Panel::kRandomSeedID), std::to_string(c.seed));
    EXPECT_EQ(panel()->ShowBeforeStartBox()->IsCheckOn(), c.showBefore != 0);
    EXPECT_EQ(panel()->SequenceMenu()->CurrentID(), c.option);
    EXPECT_EQ(panel()->ChangeMenu()->CurrentID(), c.shownInterval);
    for (qrControl* control : controls()) EXPECT_FALSE(control->IsDisabled());
  }
  select({});
  for (qrControl* control : controls()) EXPECT_TRUE(control->IsDisabled());
}

TEST_F(CyclingPanelTest, TheFrameButtonsStayWithinTheFrames) {
  cycling("Cycle");
  ProfileM::gTotalFrames = 10;
  // Both numbers are as the user sees them, counted from 1. At frame 10 of 10 the next button
  // stays put, and at frame 1 the previous button does.
  const struct {
    int shown;
    long button;
    int after;
  } cases[] = {{10, Panel::kNextFrameID, 10},
               {1, Panel::kPreviousFrameID, 1},
               {5, Panel::kNextFrameID, 6},
               {5, Panel::kPreviousFrameID, 4}};
  for (const auto& c : cases) {
    // The static is set behind the panel's back, so the field still shows an older number. A step
    // must therefore start from the static: in the first case the field holds "1", yet the result
    // is 10.
    ProfileM::gCurrentFrame = c.shown - 1;
    send(panel(), c.button, 0);
    EXPECT_EQ(ProfileM::gCurrentFrame, c.after - 1) << c.shown << " " << c.button;
    EXPECT_EQ(field(Panel::kCurrentFrameID), std::to_string(c.after)) << c.shown << " " << c.button;
  }
}

TEST_F(CyclingPanelTest, FieldEntriesOutsideTheirRangeAreRefused) {
  ProfileM* outline = cycling("Cycle");
  ProfileM::gTotalFrames = 10;
  // A refused current frame leaves the frame alone but moves the field to the nearest limit, "0"
  // to "1" and "11" to "10". A refused start or seed stays in its field as typed. Accepted frames
  // and starts are stored one lower, so a start of "10" becomes 9.
  struct Case {
    long id;
    const char* typed;
    const char* message;  // none: taken
    std::string fieldAfter;
    int frame, start, seed;
  };
  const char* frameMessage = "Current frame must be between 1 and Total number of frames.";
  const char* startMessage = "Start frame must be between 1 and Total number of frames.";
  const char* seedMessage = "Random seed must be greater than 0.";
  const Case cases[] = {
      {Panel::kCurrentFrameID, "0", frameMessage, "1", 2, 0, 1},
      {Panel::kCurrentFrameID, "11", frameMessage, "10", 2, 0, 1},
      {Panel::kCurrentFrameID, "7", nullptr, "7", 6, 0, 1},
      {Panel::kStartFrameID, "0", startMessage, "0", 2, 0, 1},
      {Panel::kStartFrameID, "11", startMessage, "11", 2, 0, 1},
      {Panel::kStartFrameID, "10", nullptr, "10", 2, 9, 1},
      {Panel::kRandomSeedID, "0", seedMessage, "0", 2, 0, 1},
      {Panel::kRandomSeedID, "-4", seedMessage, "-4", 2, 0, 1},
      {Panel::kRandomSeedID, "9", nullptr, "9", 2, 0, 9},
  };
  // Every case begins from the same three values, so one accepted entry cannot colour the next.
  // Frame 2 is neither 0 nor 9, the frames that the corrected texts "1" and "10" stand for, so a
  // correction that reached the frame itself would be noticed.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + c.typed);
    ProfileM::gCurrentFrame = 2;
    outline->setStartFrame(0);
    outline->setRandomSeed(1);
    // The alert texts pile up over the whole test, so the ones already there are counted and cut
    // off before comparing.
    const size_t before = alerts.texts().size();
    enter(c.id, c.typed);
    std::vector<std::string> shown = alerts.texts();
    shown.erase(shown.begin(), shown.begin() + static_cast<long>(before));
    EXPECT_EQ(shown, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    EXPECT_EQ(field(c.id), c.fieldAfter);
    EXPECT_EQ(ProfileM::gCurrentFrame, c.frame);
    EXPECT_EQ(outline->getStartFrame(), c.start);
    EXPECT_EQ(outline->getRandomSeed(), c.seed);
  }
  // The frame count is taken as typed.
  enter(Panel::kTotalFramesID, "120");
  EXPECT_EQ(ProfileM::gTotalFrames, 120);
}

// The random order holds an entry for every frame of the range: a count
// below 1 or above the limit is refused and the field shows the count kept.
TEST_F(CyclingPanelTest, TheFrameCountStaysWithinItsLimits) {
  cycling("Cycle");
  const char* message = "Total number of frames must be between 1 and 1000000.";
  // Both limits are inclusive: 1 and 1000000 are taken, while 0 and 1000001 are refused.
  const struct {
    const char* typed;
    bool taken;
    int total;
  } cases[] = {
      {"0", false, 10},         {"-5", false, 10}, {"1000001", false, 10},
      {"999999999", false, 10}, {"1", true, 1},    {"1000000", true, Panel::kMaxTotalFrames},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Starting from 10 makes a refusal visible twice, as the count stays 10 and the field is
    // written back to "10" in place of what was typed.
    ProfileM::gTotalFrames = 10;
    const size_t before = alerts.texts().size();
    enter(Panel::kTotalFramesID, c.typed);
    std::vector<std::string> shown = alerts.texts();
    shown.erase(shown.begin(), shown.begin() + static_cast<long>(before));
    EXPECT_EQ(shown, c.taken ? std::vector<std::string>{} : std::vector<std::string>{message});
    EXPECT_EQ(ProfileM::gTotalFrames, c.total);
    EXPECT_EQ(field(Panel::kTotalFramesID), c.taken ? std::string(c.typed) : std::string("10"));
  }
}

TEST_F(CyclingPanelTest, TheBoxAndTheMenusSetTheOutline) {
  ProfileM* outline = cycling("Cycle");
  panel()->ShowBeforeStartBox()->SetCheckOff();
  send(panel(), Panel::kShowBeforeStartID, 0);
  EXPECT_EQ(outline->getShowBeforeStart(), 0);
  // A menu command carries the id of the chosen item. For the sequence that is the cycle option,
  // and for the interval menu below it is the number of frames.
  send(panel(), Panel::kSequenceID, ProfileM::kPingPong);
  EXPECT_EQ(outline->getCycleOption(), ProfileM::kPingPong);
  send(panel(), Panel::kChangeEveryID, 12);
  EXPECT_EQ(outline->getChangeFrame(), 12);
  // Nothing reaches an outline that is not selected.
  ProfileM* other = cycling("Other");
  // Selecting the primitive leaves both outlines in the scene but out of the selection. The first
  // must keep the 12 it was given and the second the 1 it was created with.
  select({box});
  send(panel(), Panel::kChangeEveryID, 20);
  EXPECT_EQ(outline->getChangeFrame(), 12);
  EXPECT_EQ(other->getChangeFrame(), 1);
}

TEST_F(CyclingPanelTest, ACustomIntervalIsAskedForAndShownByItsItemWhenThereIsOne) {
  app.SetQuiet(false);
  ProfileM* outline = cycling("Cycle");
  struct Case {
    const char* what;
    std::vector<HostKey> keys;
    int interval;
    long shown;
  };
  // The cases share one outline and build on each other. The interval goes from 1 to 24, then to
  // 9, stays 9 through the cancelled and refused entries, and ends at 5, so their order matters.
  const Case cases[] = {
      {"an offered value", {HostKey::Digit2, HostKey::Digit4, HostKey::Return}, 24, 24},
      {"another value", {HostKey::Digit9, HostKey::KeypadEnter}, 9, Panel::kCustomItem},
      {"cancelled", {HostKey::Digit3, HostKey::Escape}, 9, Panel::kCustomItem},
      {"zero is refused", {HostKey::Digit0, HostKey::Return}, 9, Panel::kCustomItem},
      {"an empty field is refused", {HostKey::Backspace, HostKey::Return}, 9, Panel::kCustomItem},
      {"back to an offered value", {HostKey::Digit5, HostKey::Return}, 5, 5},
  };
  const WindowRef front = FrontNonFloatingWindow();
  for (const Case& c : cases) {
    // The keys are queued before the command is sent, because the dialog runs inside send() and
    // must find its input, including the key that closes it, already waiting.
    for (HostKey k : c.keys) screen.typeKey(k);
    send(panel(), Panel::kChangeEveryID, Panel::kCustomItem);
    EXPECT_EQ(outline->getChangeFrame(), c.interval) << c.what;
    EXPECT_EQ(panel()->ChangeMenu()->CurrentID(), c.shown) << c.what;
    EXPECT_EQ(FrontNonFloatingWindow(), front) << c.what << ": the dialog is gone";
  }
}

// One key for the dialog's filter.
EventRecord keyEvent(char c, bool command = false) {
  EventRecord e{};
  e.what = keyDown;
  // The character code goes in the low byte of the message. The cast through an unsigned type
  // keeps a code above 127 from spreading its sign into the higher bytes.
  e.message = static_cast<uint8_t>(c);
  e.modifiers = command ? cmdKey : 0;
  return e;
}

TEST_F(CyclingPanelTest, AFullIntervalFieldTakesOnlyTheKeysThatEndTheDialog) {
  DialogRef dialog = BuildChangeIntervalDialog(6);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(GetDialogItemText(dialog, eIntervalField), "6");
  EventRecord click{};
  click.what = mouseDown;
  int16_t hit = 0;
  setValueModalFilter(dialog, &click, &hit);
  const std::string full(kIntervalFieldLimit, '1');
  SetDialogItemText(dialog, eIntervalField, full);
  struct Case {
    char key;
    bool command;
    int16_t hit;
  };
  // True from the filter means that the event is used up and the dialog will not see it. With the
  // field full, even Backspace and Command-X are swallowed with no item hit. Return and Enter
  // report OK, and a period reports Cancel only together with Command.
  const Case cases[] = {{'2', false, 0},
                        {char(kBackspaceCharCode), false, 0},
                        {'.', false, 0},
                        {'x', true, 0},
                        {char(kReturnCharCode), false, eIntervalOK},
                        {char(kEnterCharCode), false, eIntervalOK},
                        {'.', true, eIntervalCancel}};
  for (const Case& c : cases) {
    EventRecord e = keyEvent(c.key, c.command);
    // Cleared for each key, so an item reported for the previous one cannot pass for this one's.
    hit = 0;
    EXPECT_TRUE(setValueModalFilter(dialog, &e, &hit)) << int(c.key);
    EXPECT_EQ(hit, c.hit) << int(c.key);
    EXPECT_EQ(GetDialogItemText(dialog, eIntervalField), full) << int(c.key);
  }
  // Shorter, the field takes the key.
  SetDialogItemText(dialog, eIntervalField, "12");
  EventRecord e = keyEvent('3');
  // False hands the key on to the dialog, which does the typing; the filter does not insert it
  // itself.
  EXPECT_FALSE(setValueModalFilter(dialog, &e, &hit));
  DisposeDialog(dialog);
}

TEST_F(CyclingPanelTest, OKIsDimmedWhileTheFieldIsEmpty) {
  DialogRef dialog = BuildChangeIntervalDialog(6);
  ASSERT_NE(dialog, nullptr);
  // The second empty text checks that OK is dimmed again after it has been enabled, not just at
  // the start.
  for (const char* text : {"", "4", ""}) {
    SetDialogItemText(dialog, eIntervalField, text);
    EventRecord idle{};
    // The filter brings OK up to date on an idle event, and returns false so that the dialog still
    // gets the event.
    idle.what = nullEvent;
    int16_t hit = 0;
    EXPECT_FALSE(setValueModalFilter(dialog, &idle, &hit));
    EXPECT_EQ(IsDialogItemEnabled(dialog, eIntervalOK), *text != 0) << '"' << text << '"';
  }
  DisposeDialog(dialog);
}

TEST(ChangeIntervalText, TheLeadingIntegerIsTaken) {
  // Leading spaces are skipped and a sign counts only directly before a digit, so "- 4" gives 0.
  // Reading stops at the first other character, a text without a number gives 0, and a number too
  // large for an int gives the largest one.
  const struct {
    const char* text;
    int value;
  } cases[] = {{"24", 24}, {"  7 frames", 7},          {"-3", -3}, {"+8", 8}, {"abc", 0}, {"", 0}, {"12abc", 12},
               {"- 4", 0}, {"99999999999", 2147483647}};
  for (const auto& c : cases) EXPECT_EQ(LeadingInteger(c.text), c.value) << c.text;
}

}  // namespace
