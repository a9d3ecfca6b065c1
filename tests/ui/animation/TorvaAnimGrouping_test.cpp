// The Pose Grouping and Transition Grouping menus: making, renaming, adding
// to and dissolving animation groups of the primary selected segment,
// grouping text by its structure, switching animation on and off, and
// selecting from the structure list; the guards and alerts of each command
// and the steps that close every command (the window back at the current
// frame, the lists rebuilt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "animation/AnimSequenceParams.h"
#include "animation/AnimTransition.h"
#include "app/TorvaOptionsWindow.h"
#include "core/Diagnostics.h"
#include "scene/Group.h"
#include "scene/ObjectX.h"
#include "scene/ProfileT.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "tests/ui/animation/LaneTestSupport.h"
#include "ui/animation/TorvaAnimPane.h"
#include "ui/toolkit/qrMenu.h"

namespace {

using lanetest::LaneTest;
using lanetest::told;

// Drives the window's grouping menu handler directly and checks what each command leaves behind. A
// test builds a row of segments with objects, picks a primary segment, selects scene members by
// name and sends one menu item through choose(). It then reads the outcome from the segment's
// groups, the scene selection, the alerts told, the window's log and the counters of the fake
// Set-Up window. SetUp must come first, because it swaps the base fixture's window for one with a
// scripted name prompt and parks it at frame 95, the frame the closing steps are expected to log.
// GroupedTest starts from a finished group called Pair, so its tests begin where making a group
// ends.
const char* const kSelectSomething = "First select some objects, then use this command.";
const char* const kDifferentTracks = "You cannot group objects that are on different tracks.";
const char* const kSelectText = "Please select a Text object first.";
const char* const kNotInTrack = "The selected object is not in this track.";
// The returns are part of the text, since alerts are compared as whole strings.
const char* const kEmptySelection = "Empty selection.\r\rPlease select objects to group and try again.";

using Lines = std::vector<std::string>;

// Answers the group-name prompt from a queue: an answer replaces the name,
// nullopt confirms the name shown; an empty queue cancels.
class NamingWindow : public TorvaAnimWindow {
 public:
  using TorvaAnimWindow::TorvaAnimWindow;
  // Returning false is the cancel, true the confirmation. The buffer belongs to the caller and is
  // written in place without a length check, so scripted answers have to stay short.
  bool GetGroupName(char* buffer) override {
    // Recorded before the answer is looked up, so a cancelled prompt counts as shown too and an
    // empty list proves that no prompt came up.
    shown.emplace_back(buffer);
    if (answers.empty()) return false;
    // Taken as a copy, because the erase below destroys the queue's front element.
    const std::optional<std::string> answer = answers.front();
    answers.erase(answers.begin());
    if (answer) std::strcpy(buffer, answer->c_str());
    return true;
  }
  // Used up from the front, one for each prompt. Tests assign the whole queue before choosing a
  // command.
  std::vector<std::optional<std::string>> answers;
  // The name each prompt started with.
  Lines shown;
};

// The Set-Up window's object list, preview and object tab, counted.
class CountingSetup : public TorvaOptionsWindow {
 public:
  // The three overrides count and do nothing else, so no real Set-Up window is needed behind
  // app.optionsWindow.
  void ReloadObjectList() override { ++reloads; }
  void RefreshViewer() override { ++redraws; }
  void ObjectTabSelectionChanged() override { ++selectionChanges; }
  int reloads = 0, redraws = 0, selectionChanges = 0;
};

// Builds scenes and reads results for the tests below. Its helpers address segments by row and
// index, counted from 0.
class GroupingTest : public LaneTest {
 protected:
  void SetUp() override {
    LaneTest::SetUp();
    // The base fixture's window goes away before its replacement is built, so the two do not exist
    // side by side.
    window.reset();
    qrRect frame(20, 40, 620, 340);
    auto made = std::make_unique<NamingWindow>(frame, "Animation", app.trackManager);
    // Taken before the move below, after which `made` is empty. The pointer does not own the
    // window and is valid as long as `window` holds it.
    naming = made.get();
    window = std::move(made);
    window->ShowWindow();
    viewFrames(47);
    // Frame 95 lies outside the segments the tests lay out, so a logged move to a segment's start
    // can be told from a return to the current frame.
    park(95);
    app.optionsWindow = &setup;
  }
  void TearDown() override {
    // The application must let go of the pointer here, since `setup` is a member and dies with the
    // fixture.
    app.optionsWindow = nullptr;
    LaneTest::TearDown();
  }

  // A row animating its own object Obj<row> and new objects of the given
  // names, its segments as `spec` says; segment `primary` (none when
  // negative) is the primary selection.
  int rowOf(const std::string& spec, const Lines& names, int primary) {
    // In a spec, P is a pose and T a transition, each with its first and last frame: "P0-9 T10-19"
    // makes segment 0 a pose on frames 0 to 9 and segment 1 a transition on 10 to 19.
    const int row = addRow(spec);
    qrArrayClass<Object*> more;
    for (const std::string& name : names) more.add(object(name.c_str()));
    tracks().MoveObjectsToTrack(row, more, nullptr, false);
    if (primary >= 0) pick(row, primary);
    return row;
  }
  void pick(int row, int i) {
    // Marks the bar, the name cell and the track together, as the commands may look at any of
    // them. Earlier picks are not cleared, so a second pick adds to the first.
    bar(row, i)->SetSelected(true);
    bar(row, i)->SetPrimarySelection(true);
    lane(row)->GetNameCell()->SetSelected(true);
    lane(row)->GetTrack()->selected = true;
  }
  // Text block T1 of `text` ('|' a return), one character object per
  // character (c0, c1, ...), on a row of its own whose segments animate the
  // characters other than spaces; the first segment is primary.
  int textRow(const std::string& text, const std::vector<int>& lines, const std::string& spec) {
    auto* block = new TextBlock(timed.get(), "T1");
    qrArrayClass<Object*> animated;
    // Each index yields a linked set: for index 3, character 3 of the block, profile "pc3"
    // pointing at it and object "c3" using that profile as its face. The link from object to
    // profile goes by name, so both strings have to match.
    for (size_t i = 0; i < text.size(); ++i) {
      auto* c = new TextChar;
      c->code = text[i] == '|' ? 13 : static_cast<unsigned char>(text[i]);
      block->AddChar(c);
      const std::string name = "c" + std::to_string(i);
      new ProfileT(timed.get(), ("p" + name).c_str(), block, static_cast<int>(i));
      auto* character = new ObjectX(timed.get(), name.c_str());
      character->setFaceProfile(("p" + name).c_str());
      // A space still gets its object, which can be selected but is not in the segment. A return
      // does count as animated, so in "ab cd|ef" c2 is left out and c5 is in.
      if (text[i] != ' ') animated.add(character);
    }
    // Each entry is the index of a line's first character: {0, 3, 6} on "ab cd|ef" starts lines at
    // a, c and e.
    for (int first : lines) block->AddLineStart(first);
    const int row = addRow(spec);
    tracks().MoveObjectsToTrack(row, animated, nullptr, false);
    pick(row, 0);
    return row;
  }

  // The window's pose grouping menu, found as a user finds it: in the
  // pose pane's action sub-pane.
  qrMenu* poseGroupingMenu() {
    // Keeps the panes among a window's children in child order and skips other controls, so the
    // indexes below count panes alone.
    auto panesOf = [](qrWindow* parent) {
      std::vector<qrWindow*> out;
      for (int i = 0; i < parent->ChildCount(); ++i)
        if (dynamic_cast<TorvaAnimPane*>(parent->ChildAt(i))) out.push_back(parent->ChildAt(i));
      return out;
    };
    // Goes down three levels: the window's first pane, the second pane inside it, then the first
    // pane inside that. at() throws if the layout has fewer panes, instead of reading past the
    // end.
    qrWindow* action = panesOf(panesOf(panesOf(window.get()).at(0)).at(1)).at(0);
    for (int i = 0; i < action->ChildCount(); ++i)
      if (auto* menu = dynamic_cast<qrMenu*>(action->ChildAt(i)); menu && menu->GetCommandID() == 10088) return menu;
    return nullptr;
  }
  // Fills a submenu of the pose grouping menu as the lists do: item i is
  // `texts[i]` under first + i.
  void fill(const char* submenu, long first, const Lines& texts) {
    qrMenu* sub = TorvaAnimWindow::FindSubMenu(poseGroupingMenu(), submenu);
    // A failed assertion leaves this helper but not the test that called it.
    ASSERT_NE(sub, nullptr) << submenu;
    sub->ClearItems();
    for (size_t i = 0; i < texts.size(); ++i) sub->AddMenuItem(texts[i].c_str(), first + static_cast<long>(i));
  }

  // Chooses the item, with a fresh log, alerts and counts.
  void choose(long item) {
    // Cleared right before the call, so what a test reads afterwards belongs to this one command
    // and not to its setup or to an earlier loop round.
    window->log.clear();
    told().clear();
    setup.reloads = setup.redraws = setup.selectionChanges = 0;
    qrEvent event(window.get(), nullptr, Point{0, 0}, 0, eEventCommand);
    // The sender is the menu's own command ID and the message is the chosen item. The handler is
    // called directly, without going through the window's command dispatch.
    event.m_SenderID = 10088;
    event.m_Message = item;
    window->OnGroupingMenu(event);
  }

  void selectOnly(std::initializer_list<const char*> names) {
    timed->deselectAll();
    for (const char* name : names) {
      // Objects are looked up before groups, so if both held the same name the object would be
      // selected.
      SceneMember* member = timed->object(name);
      if (!member) member = timed->group(name);
      ASSERT_NE(member, nullptr) << name;
      timed->selectAdd(member);
    }
  }
  std::string selection() { return selectionNames(*timed); }
  // For results whose order is not under test. The sort is by byte value, so capitals come before
  // small letters: "Obj0" stands before "c0".
  std::string sortedSelection() {
    Lines names;
    for (int i = 0; i < timed->selectedCount(); ++i) names.emplace_back(timed->selected(i)->name());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
  }
  AnimTrackSegment* segment(int row, int i) { return lane(row)->GetTrack()->getSegment(i); }
  // A segment's animation groups: "name kind [objects]", in order.
  static std::string groups(AnimTrackSegment* s) {
    // A group without a name is written as "?". Two groups read like "Pair hard [A B], Duo soft
    // [C]", and a segment without groups gives an empty string.
    std::string out;
    for (int g = 0; g < s->getGroupList().count; ++g) {
      AnimGroup* group = s->getGroupList().data[g];
      out += out.empty() ? "" : ", ";
      out += std::string(group->getGroupName() ? group->getGroupName() : "?") +
             (group->groupType == AnimGroup::kHard ? " hard [" : " soft [");
      qrArrayClass<Object*> objects = group->getObjectList();
      for (int k = 0; k < objects.count; ++k) out += (k ? " " : "") + std::string(objects.data[k]->name());
      out += "]";
    }
    return out;
  }
  // The closing steps alone: back to the current frame.
  Lines closingOnly() const { return {"SetFrame 95"}; }

  // Characters without a font build no outline; the tests need none.
  DiagnosticsCapture quiet;
  // Held by value and lent to the application from SetUp to TearDown.
  CountingSetup setup;
  NamingWindow* naming = nullptr;
};

// ---- guards shared by the commands ----

TEST_F(GroupingTest, WithNothingSelectedTheSelectionCommandsAlertAndClose) {
  // A primary segment is there, so the missing selection alone causes the alert. The single
  // SetFrame in the log shows that the command gives up before moving to the segment's start.
  rowOf("P0-9 T10-19", {"A", "B"}, 0);
  timed->deselectAll();
  struct Case {
    long item;
    Lines alerts;
  };
  const Case cases[] = {
      {10090, {kSelectSomething}}, {10094, {kSelectSomething}}, {10095, {kSelectSomething}},
      {10096, {kSelectSomething}}, {10097, {kSelectSomething}}, {10098, {kSelectSomething}},
      {10099, {kSelectSomething}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    choose(c.item);
    EXPECT_EQ(told(), c.alerts);
    EXPECT_EQ(window->log, closingOnly());
    EXPECT_EQ(groups(segment(0, 0)), "");
    EXPECT_TRUE(naming->shown.empty());
  }
}

TEST_F(GroupingTest, WithoutAPrimarySegmentOnlyMakeIndependentAlertsAndEveryCommandCloses) {
  rowOf("P0-9 T10-19", {"A", "B"}, -1);
  selectOnly({"A", "B"});
  struct Case {
    long item;
    Lines alerts;
  };
  // The objects are selected but no segment is primary. Item 10097 is the one that speaks up, and
  // the others close silently. The selection has to survive each round, because it is made once
  // before the loop.
  const Case cases[] = {
      {10090, {}}, {10093, {}}, {10095, {}}, {10096, {}},
      {10098, {}}, {10099, {}}, {10102, {}}, {10097, {kSelectSomething}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    choose(c.item);
    EXPECT_EQ(told(), c.alerts);
    EXPECT_EQ(window->log, closingOnly());
    EXPECT_EQ(selection(), "A B");
  }
  EXPECT_TRUE(naming->shown.empty());
}

TEST_F(GroupingTest, ASelectionOverTwoTracksAlertsAndReturnsWithoutTheClosingSteps) {
  rowOf("P0-9 T10-19", {"A"}, -1);
  rowOf("P0-9 T10-19", {"B"}, -1);
  pick(0, 0);
  selectOnly({"A", "B"});
  // A is on the primary segment's row and B on another. These commands return at once: the log
  // stays empty, where the other guards still log the return to frame 95.
  for (long item : {10090L, 10092L, 10094L, 10095L, 10096L}) {
    SCOPED_TRACE(item);
    choose(item);
    EXPECT_EQ(told(), Lines{kDifferentTracks});
    EXPECT_EQ(window->log, Lines{});
    EXPECT_EQ(setup.reloads, 0);
  }
  EXPECT_TRUE(naming->shown.empty());
  EXPECT_EQ(groups(segment(0, 0)), "");
  EXPECT_EQ(selection(), "A B");
}

TEST_F(GroupingTest, ItemsOfNoCommandDoNothing) {
  rowOf("P0-9 T10-19", {"A"}, 0);
  selectOnly({"A"});
  // The list includes the menu's own ID 10088 and numbers lying between real commands. Even the
  // closing steps are left out for them.
  for (long item : {0L, 999L, 10000L, 10088L, 10100L, 10101L, 10103L}) {
    SCOPED_TRACE(item);
    choose(item);
    EXPECT_TRUE(window->log.empty());
    EXPECT_TRUE(told().empty());
  }
}

// ---- make group ----

TEST_F(GroupingTest, MakeGroupAsksForTheNameGroupsTheSelectionAndSelectsTheGroup) {
  const int row = rowOf("P10-19 T20-29", {"A", "B", "C"}, 0);
  // Parked inside the segment, away from its first frame, so the move from 15 to 10 shows. The
  // closing step then logs 10 as well, since that has become the current frame.
  park(15);
  selectOnly({"A", "C"});
  naming->answers = {std::string("Pair")};
  choose(10096);
  EXPECT_TRUE(told().empty());
  EXPECT_EQ(naming->shown, Lines{"Torva Group.1"});
  EXPECT_EQ(groups(segment(row, 0)), "Pair hard [A C]");
  EXPECT_EQ(selection(), "Pair");
  ASSERT_FALSE(window->log.empty());
  EXPECT_EQ(window->log.front(), "SetFrame 10") << "to the segment's start first";
  EXPECT_EQ(window->log.back(), "SetFrame 10");
  EXPECT_EQ(setup.reloads, 1);
  // At least one, since these two may be notified more than once, while the object list must be
  // reloaded exactly once.
  EXPECT_GE(setup.selectionChanges, 1);
  EXPECT_GE(setup.redraws, 1);
}

TEST_F(GroupingTest, TheTransitionMenuMakesSoftOrHardGroups) {
  const int row = rowOf("P0-9 T10-19", {"A", "B", "C", "D"}, -1);
  // The second segment is the transition. Item 10095 makes a soft group and 10096 a hard one, and
  // both go into the picked segment while the earlier pose stays without groups.
  pick(row, 1);
  selectOnly({"A", "B"});
  naming->answers = {std::nullopt};
  choose(10095);
  selectOnly({"C", "D"});
  naming->answers = {std::nullopt};
  choose(10096);
  EXPECT_EQ(groups(segment(row, 1)), "Torva Group.1 soft [A B], Torva Group.2 hard [C D]");
  EXPECT_EQ(groups(segment(row, 0)), "");
}

TEST_F(GroupingTest, NamesTheSceneHoldsAlreadyBecomeTheNextUniqueName) {
  const int row = rowOf("P0-9 T10-19", {"A", "B", "C", "D", "E"}, 0);
  selectOnly({"A", "B"});
  naming->answers = {std::nullopt};
  choose(10096);
  selectOnly({"C", "D"});
  naming->answers = {std::nullopt};
  choose(10096);
  // A scene group of the user's, outside the segment, keeps its name too.
  new Group(timed.get(), "Spare");
  selectOnly({"E"});
  naming->answers = {std::string("Spare")};
  choose(10096);
  // Each prompt offers the first free number, so two confirmed names make the third offer "Torva
  // Group.3". The typed "Spare" is taken by a scene group and becomes "Spare.1".
  EXPECT_EQ(naming->shown, (Lines{"Torva Group.1", "Torva Group.2", "Torva Group.3"}));
  EXPECT_EQ(groups(segment(row, 0)), "Torva Group.1 hard [A B], Torva Group.2 hard [C D], Spare.1 hard [E]");
}

TEST_F(GroupingTest, OneSelectedGroupKeepsItsNameWithoutAPrompt) {
  const int row = rowOf("P0-9 T10-19", {"A", "B"}, -1);
  pick(row, 1);
  selectOnly({"A", "B"});
  naming->answers = {std::string("Pair")};
  choose(10096);
  ASSERT_EQ(groups(segment(row, 1)), "Pair hard [A B]");
  naming->shown.clear();
  selectOnly({"Pair"});
  // The answer queue is empty by now, so a prompt would count as cancelled and leave the group
  // hard. The change to soft under the old name therefore depends on no prompt being shown.
  choose(10095);
  EXPECT_TRUE(naming->shown.empty());
  EXPECT_TRUE(told().empty());
  EXPECT_EQ(groups(segment(row, 1)), "Pair soft [A B]");
  EXPECT_EQ(selection(), "Pair");
}

TEST_F(GroupingTest, CancelInThePromptChangesNothingButCloses) {
  const int row = rowOf("P0-9 T10-19", {"A", "B"}, 0);
  selectOnly({"A", "B"});
  // Two ways of giving up: an empty queue cancels the prompt, and an empty string confirms it with
  // no name. Both must leave the scene as it was.
  for (const std::vector<std::optional<std::string>>& answers :
       {std::vector<std::optional<std::string>>{}, {std::string("")}}) {
    naming->answers = answers;
    choose(10096);
    EXPECT_EQ(groups(segment(row, 0)), "");
    EXPECT_EQ(selection(), "A B");
    // The suggested name must not leave an empty group behind in the scene.
    EXPECT_EQ(timed->group("Torva Group.1"), nullptr);
    EXPECT_EQ(setup.reloads, 0);
    EXPECT_EQ(window->log, (Lines{"SetFrame 0", "SetFrame 0"})) << "the segment's start, then the closing steps";
  }
}

TEST_F(GroupingTest, ASelectionWithNoObjectsAlertsEmptySelection) {
  const int row = rowOf("P0-9 T10-19", {"A"}, 0);
  new Group(timed.get(), "G1");
  new Group(timed.get(), "G2");
  // Two groups are selected because a single one would take the path that keeps its name. Neither
  // has members, so the selection holds no objects to group.
  selectOnly({"G1", "G2"});
  naming->answers = {std::nullopt};
  choose(10096);
  EXPECT_EQ(told(), Lines{kEmptySelection});
  EXPECT_EQ(groups(segment(row, 0)), "");
  EXPECT_EQ(selection(), "G1 G2");
  EXPECT_EQ(window->log.back(), "SetFrame 0");
}

TEST_F(GroupingTest, AGroupInATransitionDropsItsLaunchOrderAndLaterSegmentsInherit) {
  const int row = rowOf("P0-9 T10-19 P20-29", {"A", "B"}, -1);
  pick(row, 1);
  auto* transition = dynamic_cast<AnimTransition*>(segment(row, 1));
  ASSERT_NE(transition, nullptr);
  // The three elements are Obj0, which comes with the row, and A and B.
  ASSERT_EQ(transition->getElemList().count, 3);
  // An order in selection order is kept until something clears it.
  transition->sequenceParams.launchType = AnimSequenceParams::eSelection;
  // Setting the count to 0 empties the array before the reversed order 2, 1, 0 is added.
  transition->launchOrder.count = 0;
  for (int i : {2, 1, 0}) transition->launchOrder.add(i);
  selectOnly({"A", "B"});
  naming->answers = {std::string("Pair")};
  choose(10095);
  ASSERT_EQ(groups(transition), "Pair soft [A B]");
  const std::vector<int> order(transition->launchOrder.data,
                               transition->launchOrder.data + transition->launchOrder.count);
  // Checks that the old order is gone, without fixing what replaces it.
  EXPECT_NE(order, (std::vector<int>{2, 1, 0}));
  // The group made in the transition must also turn up in the pose after it. The whole group text
  // is printed on failure.
  EXPECT_NE(groups(segment(row, 2)).find("Pair"), std::string::npos) << groups(segment(row, 2));
}

// ---- add to group and rename ----

class GroupedTest : public GroupingTest {
 protected:
  // Row 0: Obj0, A, B, C, D with "Pair" grouping A and B in its first pose.
  void SetUp() override {
    GroupingTest::SetUp();
    row = rowOf("P0-9 T10-19", {"A", "B", "C", "D"}, 0);
    selectOnly({"A", "B"});
    naming->answers = {std::string("Pair")};
    choose(10096);
    ASSERT_EQ(groups(segment(row, 0)), "Pair hard [A B]");
    naming->shown.clear();
    // Making the group moved the window to the segment's start at frame 0. Without parking again,
    // closingOnly() would not match in the tests that follow.
    park(95);
  }
  int row = 0;
};

TEST_F(GroupedTest, AddToGroupAddsTheSelectedObjectsAndTheObjectsOfSelectedGroups) {
  // A selected group gives its objects.
  new Group(timed.get(), "Holder");
  // D becomes a child of Holder by the group's name, so selecting Holder brings in D without D
  // itself being selected.
  dynamic_cast<DAGNode*>(timed->object("D"))->setParent("Holder");
  fill("Add To Group", 2000, {"Other", "Pair"});
  selectOnly({"C", "Holder"});
  // Item 2001 is index 1 of the filled list, "Pair". The group stays hard and takes C directly and
  // D through Holder. Unlike making a group, this does not go to the segment's start first.
  choose(2001);
  EXPECT_TRUE(told().empty());
  EXPECT_EQ(groups(segment(row, 0)), "Pair hard [A B C D]");
  EXPECT_EQ(selection(), "Pair");
  EXPECT_EQ(setup.reloads, 1);
  EXPECT_GE(setup.selectionChanges, 1);
  EXPECT_EQ(window->log, closingOnly());
}

TEST_F(GroupedTest, AddToGroupWithTheGroupOnAnotherTrackAlertsWithoutClosing) {
  rowOf("P0-9 T10-19", {"E"}, -1);
  // The primary segment is on the row that holds Pair, while the selected E is animated on the new
  // row.
  pick(row, 0);
  fill("Add To Group", 2000, {"Pair"});
  selectOnly({"E"});
  choose(2000);
  EXPECT_EQ(told(), Lines{kDifferentTracks});
  EXPECT_TRUE(window->log.empty());
  EXPECT_EQ(groups(segment(row, 0)), "Pair hard [A B]");
  EXPECT_EQ(selection(), "E");
}

TEST_F(GroupedTest, AnItemNamingNoGroupOrNoItemOnlyCloses) {
  selectOnly({"C"});
  // With the lists filled below, 2000 and 3000 name a group that does not exist, and 2002 and 3001
  // lie past the end. Item 2001 has to come last, because its round removes the primary selection
  // and nothing restores it.
  for (long item : {2000L, 2002L, 3000L, 3001L, 2001L}) {
    SCOPED_TRACE(item);
    // Stale lists: the closing steps rebuild them from the track each time.
    fill("Add To Group", 2000, {"Gone", "Pair"});
    fill("Rename Group...", 3000, {"Gone"});
    // The last adds to a group that is there, but with no primary segment
    // there is no segment to add to.
    if (item == 2001) {
      bar(row, 0)->SetSelected(false);
      bar(row, 0)->SetPrimarySelection(false);
    }
    choose(item);
    EXPECT_EQ(window->log, closingOnly());
    EXPECT_TRUE(told().empty());
    EXPECT_EQ(groups(segment(row, 0)), "Pair hard [A B]");
    EXPECT_EQ(selection(), "C");
  }
  EXPECT_TRUE(naming->shown.empty());
}

struct RenameCase {
  const char* what;
  std::vector<std::optional<std::string>> answers;
  // The group's name afterwards. "Pair" stands for a rename that did not happen.
  const char* named;
};

// Lets the test framework print the case by its description instead of its raw bytes.
void PrintTo(const RenameCase& c, std::ostream* os) { *os << c.what; }

class RenameGroup : public GroupedTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenameGroup, TakesTheAnswerOrTheNextUniqueName) {
  const RenameCase& c = GetParam();
  fill("Rename Group...", 3000, {"Other", "Pair"});
  selectOnly({"C"});
  naming->answers = c.answers;
  choose(3001);
  EXPECT_EQ(naming->shown, Lines{"Pair"});
  EXPECT_EQ(groups(segment(row, 0)), std::string(c.named) + " hard [A B]");
  // A rename selects the group and reloads the object list once. Without one, C stays selected and
  // nothing is reloaded, but the closing steps run either way. The group's kind and members are
  // the same in both.
  const bool renamed = std::strcmp(c.named, "Pair") != 0;
  EXPECT_EQ(selection(), renamed ? c.named : "C");
  EXPECT_EQ(setup.reloads, renamed ? 1 : 0);
  EXPECT_EQ(window->log, closingOnly());
}

// Confirming the offered name does count as a rename: Pair is already taken, by the group itself,
// so it becomes "Pair.1". Object names count as taken too.
INSTANTIATE_TEST_SUITE_P(Answers, RenameGroup,
                         ::testing::Values(RenameCase{"a new name", {std::string("Duo")}, "Duo"},
                                           // The group's own name is defined already.
                                           RenameCase{"its own name", {std::nullopt}, "Pair.1"},
                                           RenameCase{"an object's name", {std::string("C")}, "C.1"},
                                           RenameCase{"cancel", {}, "Pair"},
                                           RenameCase{"an emptied name", {std::string("")}, "Pair"}));

// ---- make independent, animation on and off, select all ----

TEST_F(GroupedTest, MakeIndependentDissolvesTheGroupAndSelectsItsObjects) {
  // A group and a loose object together: Pair is replaced in the selection by its members A and B,
  // and C stays selected.
  selectOnly({"Pair", "C"});
  choose(10097);
  EXPECT_TRUE(told().empty());
  EXPECT_EQ(groups(segment(row, 0)), "");
  EXPECT_EQ(sortedSelection(), "A B C");
  EXPECT_EQ(window->log.front(), "SetFrame 0");
  EXPECT_EQ(window->log.back(), "SetFrame 0");
  EXPECT_EQ(setup.reloads, 1);
  EXPECT_GE(setup.redraws, 1);
}

TEST_F(GroupedTest, AnimationOffAndOnMarkTheSelectedElements) {
  // Looks the element up anew on each call, so no record is kept across a command. An object the
  // segment does not have reads as not animated.
  auto animated = [&](const char* name) {
    int at = -1;
    AnimTrackSegment* s = segment(row, 0);
    AnimElementCache* record =
        AnimTrackSegment::findElem(s->getElemList(), dynamic_cast<Object*>(timed->object(name)), &at);
    return record && record->isAnimated;
  };
  ASSERT_TRUE(animated("C"));
  selectOnly({"C"});
  choose(10098);
  EXPECT_FALSE(animated("C"));
  EXPECT_TRUE(animated("D"));
  EXPECT_EQ(selection(), "C");
  EXPECT_EQ(setup.reloads, 1);
  // Nothing is selected again here: switching on works on C because switching off left it
  // selected.
  choose(10099);
  EXPECT_TRUE(animated("C"));
  EXPECT_EQ(window->log.front(), "SetFrame 0");
}

TEST_F(GroupedTest, SelectAllSelectsWhatTheSegmentAnimates) {
  park(40);
  selectOnly({"C"});
  choose(10102);
  // A and B are represented by their group and are not listed singly, while objects outside a
  // group appear themselves.
  EXPECT_EQ(sortedSelection(), "C D Obj0 Pair");
  EXPECT_EQ(window->log, (Lines{"SetFrame 0", "SetFrame 0"}));
  EXPECT_GE(setup.redraws, 1);
}

// ---- structure selection ----

TEST_F(GroupedTest, AStructureItemSelectsTheMemberItsDecoratedTextNames) {
  struct Case {
    const char* text;
    const char* selected;
  };
  // The texts combine a star, brackets and leading spaces around a name, and the command has to
  // strip them before looking it up. Where no member results, the earlier selection D must remain.
  const Case cases[] = {
      {"C", "C"},
      {"*C", "C"},
      {"( *C )", "C"},
      {"( C )", "C"},
      {"     ( *C )", "C"},
      {"     ( C )", "C"},
      {"     *C", "C"},
      {"     C", "C"},
      {"     Pair", "Pair"},
      {"( *Pair )", "Pair"},
      // Names of nothing, and a text too short for its decoration.
      {"Nobody", "D"},
      {"(", "D"},
      {"     ( ", "D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fill("Select \\ Structure", 1000, {"Other", c.text});
    selectOnly({"D"});
    choose(1001);
    EXPECT_EQ(selection(), c.selected);
    // Expected for the texts that name nothing as well: an item found in the menu triggers the
    // notice and the redraw even if the selection stays the same.
    EXPECT_EQ(setup.selectionChanges, 1);
    EXPECT_EQ(setup.redraws, 1);
    EXPECT_EQ(window->log, closingOnly());
    EXPECT_TRUE(told().empty());
  }
}

TEST_F(GroupedTest, AStructureItemThatIsNotInTheMenuOnlyCloses) {
  fill("Select \\ Structure", 1000, {"C"});
  selectOnly({"D"});
  // The list holds one item, number 1000, so 1001 is past its end. No selection notice is sent
  // here, unlike for an item that exists but names nothing.
  choose(1001);
  EXPECT_EQ(selection(), "D");
  EXPECT_EQ(setup.selectionChanges, 0);
  EXPECT_EQ(window->log, closingOnly());
}

// ---- group text by ----

struct TextCase {
  long item;
  // What is selected afterwards, sorted.
  const char* selected;
  // How many groups the first segment holds afterwards. 0 means that the characters are selected
  // singly.
  int groups;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.item; }

class GroupTextBy : public GroupingTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(GroupTextBy, GroupsTheTextAndSelectsTheGroupsOrTheCharacters) {
  const int row = textRow("ab cd|ef", {0, 3, 6}, "P0-9 T10-19");
  // One character is enough to stand for the whole text block.
  selectOnly({"c0"});
  choose(GetParam().item);
  EXPECT_TRUE(told().empty());
  EXPECT_EQ(segment(row, 0)->getGroupList().count, GetParam().groups);
  EXPECT_EQ(sortedSelection(), GetParam().selected);
  // The grouping ends at the frame where the window was parked, not at the segment's start as with
  // making a group.
  EXPECT_EQ(window->log.back(), "SetFrame 95");
  EXPECT_EQ(setup.reloads, 1);
  EXPECT_GE(setup.redraws, 1);
}

// "ab cd|ef" counts as one whole text, two parts around the return, three words and three lines.
// Words and lines both give three here, so these cases do not tell 10092 and 10093 apart. Item
// 10094 leaves no groups and selects what the segment animates, without the space c2.
INSTANTIATE_TEST_SUITE_P(Modes, GroupTextBy,
                         ::testing::Values(TextCase{10090, "T1 Group .1", 1},
                                           TextCase{10091, "T1 Group .1 T1 Group .2", 2},
                                           TextCase{10092, "T1 Group .1 T1 Group .2 T1 Group .3", 3},
                                           TextCase{10093, "T1 Group .1 T1 Group .2 T1 Group .3", 3},
                                           TextCase{10094, "Obj0 c0 c1 c3 c4 c5 c6 c7", 0}));

TEST_F(GroupingTest, GroupTextByWithASelectedGroupTakesItsFirstCharacter) {
  const int row = textRow("ab cd|ef", {0, 3, 6}, "P0-9 T10-19");
  selectOnly({"c0"});
  choose(10093);
  ASSERT_EQ(segment(row, 0)->getGroupList().count, 3);
  // The first command leaves its three groups selected, and they are the input of the second,
  // which has to find a character through a group.
  ASSERT_EQ(timed->selectedCount(), 3);
  choose(10091);
  EXPECT_TRUE(told().empty());
  // Two groups and not five: the new grouping replaces the earlier one.
  EXPECT_EQ(segment(row, 0)->getGroupList().count, 2);
}

TEST_F(GroupingTest, GroupTextByAlertsWithoutATextObjectOfTheSegment) {
  const int row = textRow("ab cd", {0}, "P0-9 T10-19");
  new Group(timed.get(), "Empty");
  struct Case {
    const char* select;
    const char* alert;
  };
  // Obj0 is no text character and the group Empty has no members to take one from. c2 does belong
  // to the text block, so it gets past the first check and fails on the segment.
  const Case cases[] = {
      {"Obj0", kSelectText},
      {"Empty", kSelectText},
      // The space is a character the segment does not animate.
      {"c2", kNotInTrack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.select);
    selectOnly({c.select});
    choose(10093);
    EXPECT_EQ(told(), Lines{c.alert});
    EXPECT_EQ(segment(row, 0)->getGroupList().count, 0);
    EXPECT_EQ(selection(), c.select);
    EXPECT_EQ(window->log, (Lines{"SetFrame 95", "SetFrame 95"})) << "to the current frame, then the closing steps";
  }
}

}  // namespace
