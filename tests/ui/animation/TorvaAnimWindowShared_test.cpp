// What the animation window's command groups share: the two kinds of undo
// step, telling and asking the user through the track manager, and finding
// a menu's submenu by its item text.
#include <gtest/gtest.h>

#include <string>

#include "app/undo/VeskUndo.h"
#include "tests/ui/animation/LaneTestSupport.h"
#include "ui/toolkit/qrMenu.h"

namespace {

using lanetest::LaneTest;
using lanetest::told;

// These tests run on the lane fixture and go through the window's shared helpers, which the
// command groups use for undo steps, messages and menu lookups. SetUp runs the base first and then
// gives the undo stack room for five steps, so a step recorded by a test stays on it. undoCount
// reads how many undo steps are held, so a test can compare the count before and after a call.
class AnimWindowSharedTest : public LaneTest {
 protected:
  void SetUp() override {
    LaneTest::SetUp();
    VeskUndoStacksize(timed.get(), 5);
  }
  int undoCount() {
    int undo = 0;
    VeskUndoState(timed.get(), &undo, nullptr);
    return undo;
  }
};

TEST_F(AnimWindowSharedTest, ATrackStepUndoesTheTracksAndATimingStepTheFrameRange) {
  const int row = addRow("P0-9 T10-19");
  // Taken after the row is made, so that only the recorded step is measured.
  const int before = undoCount();
  window->RecordTrackStep();
  ASSERT_EQ(undoCount(), before + 1);
  area()->GetTrack(row)->GetTrack()->deleteSegment(1);
  VeskUndo(timed.get());
  EXPECT_EQ(area()->GetTrack(row)->GetTrack()->getSegmentCount(), 2);

  // The undo above took the count back to where it was, so this step makes it one more than before
  // again.
  window->RecordTimingStep();
  ASSERT_EQ(undoCount(), before + 1);
  timing()->setFrameEnd(40);
  VeskUndo(timed.get());
  EXPECT_EQ(timing()->getFrameEnd(), 100);
}

TEST_F(AnimWindowSharedTest, AlertsAndQuestionsReachTheUser) {
  window->Alert("Please select an object track first.");
  EXPECT_EQ(window->Ask("Replace?", "Yes", "No"), 1);
  EXPECT_EQ(told(), (std::vector<std::string>{"Please select an object track first.", "Replace?"}));
}

TEST_F(AnimWindowSharedTest, ASubMenuIsFoundByItsText) {
  qrRect off(-100, -100, 43, -82);
  qrMenu menu(off, window.get(), 10088);
  auto* first = new qrMenu(off, &menu, 10088, false, false, true);
  auto* second = new qrMenu(off, &menu, 10088, false, false, true);
  menu.AddMenuItem("Make Group...", 10096);
  menu.AddSubMenu("Add To Group", first);
  menu.AddDivider();
  menu.AddSubMenu("Rename Group...", second);
  EXPECT_EQ(TorvaAnimWindow::FindSubMenu(&menu, "Add To Group"), first);
  EXPECT_EQ(TorvaAnimWindow::FindSubMenu(&menu, "Rename Group..."), second);
  // An ordinary item matches by its text but has no submenu, so it gives null just as an unknown
  // text does.
  EXPECT_EQ(TorvaAnimWindow::FindSubMenu(&menu, "Make Group..."), nullptr);
  EXPECT_EQ(TorvaAnimWindow::FindSubMenu(&menu, "Select All"), nullptr);
  EXPECT_EQ(TorvaAnimWindow::FindSubMenu(nullptr, "Add To Group"), nullptr);
}

}  // namespace
