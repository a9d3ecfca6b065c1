// The object styles tab: the cells over the one-column bin and its scroll
// range in both layouts, selection by clicks, names, notes and the update
// button, and the bin's "Swatch..." menu.
#include "ui/setup/TorvaObjectStylesTabR.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/api/VeskPutMember.h"
#include "app/styles/TorvaLightingStyleManager.h"
#include "app/styles/TorvaMaterialManager.h"
#include "app/styles/TorvaObjectStyleManager.h"
#include "app/styles/TorvaSwatches.h"
#include "platform/resources/DeliverableResources.h"
#include "tests/support/WhileWaiting.h"
#include "tests/ui/setup/ObjectTabsTestSupport.h"
#include "ui/panels/swatches/TorvaSwatchCell.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrPictureButton.h"
#include "ui/toolkit/qrScrollbar.h"

namespace {

using Tab = TorvaObjectStylesTabR;
using W = TorvaSetupWindow;
using platform::HostKey;

// Drives the tab with hand-made events instead of a real mouse, and reads the outcome back from
// the bin, the cells, the scroll bar and the fields. Swatches are placed straight in the bin, so
// tests that go on to check cells have SetupObjStyleControls refill the tab from it first.
class ObjectStylesTabTest : public setuptest::ObjectTabsTest {
 protected:
  void SetUp() override {
    ObjectTabsTest::SetUp();
    // The toolkit's alert.
    SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
    window()->SetRightTab(TorvaSetupWindow::kObjectStylesTab, true);
  }
  void TearDown() override {
    // The waiting user was built on the base fixture's screen, so it has to go before the base is
    // torn down.
    user.reset();
    ObjectTabsTest::TearDown();
    SetDeliverableResourceFolder("");
  }

  Tab* styles() const { return window()->ObjectStylesTab(); }
  TorvaStyleList<TorvaObjectStyle>* bin() const { return app.objectStyleManager->bin; }
  // A swatch of a new style of that name at a bin position (-1: in the
  // bin's list, in no cell).
  TorvaObjectStyle* placed(const char* name, int position) {
    auto* style = new ObjectXStyle(scene, name, ObjectXStyle::kAllParts);
    auto* swatch = new TorvaObjectStyle(scene, style, true, ePutKeepExisting);
    // The bin has a single column: a real position goes with column 0, and -1 goes with column -1.
    bin()->AddStyle(swatch, position, position < 0 ? -1 : 0);
    return swatch;
  }
  // The bin positions the cells show, -1 for an empty cell, up to the
  // cells the layout shows.
  std::vector<int> shownPositions() const {
    std::vector<int> out;
    // Five large cells take the place of twenty small ones and the rest are hidden, so the length
    // of the result depends on the layout and an expected vector must match it.
    const int cells = styles()->LargeCells() ? Tab::kLargeCellCount : Tab::kCellCount;
    for (int i = 0; i < cells; ++i) {
      TorvaStyle* s = styles()->Cell(i)->GetStyle();
      out.push_back(s ? s->GetRow() : -1);
    }
    return out;
  }
  void scrollTo(long position) {
    // The event imitates the scroll bar's own report: its type is the scroll bar's code, the
    // sender is the bar's ID and the message carries the new position. It goes straight to the
    // tab's OnCommand.
    qrEvent event(styles(), nullptr, Point{0, 0}, 0, static_cast<e_qrEventTypes>(qrScrollbar::eScrollOther));
    event.m_SenderID = Tab::kScrollBarID;
    event.m_Message = position;
    styles()->OnCommand(event);
  }
  void menu(long item, bool option = false, bool command = false) {
    // Calls the menu's handler directly, so no menu has to pop up. The item travels as the message
    // and the modifier keys as flags.
    qrEvent event(styles(), nullptr, Point{0, 0}, 0, eEventCommand);
    event.m_Message = item;
    event.m_OptionDown = option;
    event.m_CommandDown = command;
    styles()->HandleSwatchMenu(event);
  }
  // Commits a field's text, as Return does.
  void commit(qrEditField* field, long id, const char* text) {
    // SetText alone stands for typing; it is the commit message under the field's ID that has the
    // tab act on the text.
    field->SetText(text);
    send(styles(), id, qrControl::eMsgCommit);
  }
  // The names-and-notes item of the Set-Up window's swatch menu.
  void toggleFromTheWindowsMenu() {
    // The window gives its swatch menus consecutive IDs by kind of style, so the object style
    // menu's ID is the first one plus its kind.
    const long menuID = TorvaSetupWindow::kFirstSwatchMenuID + long(TorvaSetupWindow::kObjectStyleMenu);
    window()->SendMessage(menuID, W::kToggleNamesItem, eEventPlatform);
  }
  void answerNextAlert(bool yes) {
    // In quiet use a prompt is cancelled without being shown, so quiet use must be off for the
    // alert to appear. The answer has to be set up before the command that asks, because that
    // command does not return until the alert is answered. Callers reset user afterwards.
    app.SetQuiet(false);
    user = halvoren_test::AnswerNextAlert(screen, yes);
  }
  std::unique_ptr<halvoren_test::WhileWaiting> user;
};

TEST_F(ObjectStylesTabTest, TheScrollRangeEndsWithAnEmptyRowInEitherLayout) {
  ASSERT_NE(styles(), nullptr) << "the window holds the real tab";
  // The last scroll position leaves one empty row after the last swatch. Small cells show 5 rows
  // of 4: position 13 is in row 3, the empty row 4 still fits and the range ends at 0, while
  // position 16 is in row 4 and needs one step. Large cells show 5 rows of 1: position 12 needs
  // rows 0 to 13, so the range ends at 14 - 5 = 9.
  struct Case {
    std::vector<int> positions;
    bool large;
    long last;
  };
  const Case cases[] = {
      {{}, false, 0}, {{0, 12}, false, 0}, {{0, 13}, false, 0}, {{0, 16}, false, 1}, {{3, 23}, false, 2},
      {{}, true, 0},  {{0, 3}, true, 0},   {{0, 4}, true, 1},   {{0, 12}, true, 9},
  };
  // Counts on over all the cases, so that style names stay unique in a scene that is not emptied
  // in between. The trace therefore shows the number of the case's first style, not the number of
  // the case.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    bin()->ClearList();
    // The item flips the layout, so it is sent only when the case wants the other one; sending it
    // for each case would alternate them.
    if (styles()->LargeCells() != c.large) menu(W::kToggleNamesItem);
    for (int position : c.positions) placed(("Style" + std::to_string(n++)).c_str(), position);
    window()->SetupObjStyleControls(true);
    EXPECT_EQ(styles()->ScrollBar()->GetMin(), 0);
    EXPECT_EQ(styles()->ScrollBar()->GetMax(), c.last);
  }
}

TEST_F(ObjectStylesTabTest, ScrollingOneStepShowsTheNextFourPositions) {
  for (int position : {0, 5, 16}) placed(("At" + std::to_string(position)).c_str(), position);
  window()->SetupObjStyleControls(true);
  std::vector<int> expected(Tab::kCellCount, -1);
  expected[0] = 0;
  expected[5] = 5;
  expected[16] = 16;
  EXPECT_EQ(shownPositions(), expected);
  scrollTo(1);
  EXPECT_EQ(window()->GetBinScroll(TorvaOptionsWindow::kObjectStyleTab), 1);
  std::fill(expected.begin(), expected.end(), -1);
  // One step moves the view by 4 positions, so a swatch's cell is its position minus 4: 5 goes to
  // cell 1, 16 to cell 12, and position 0 has scrolled out of view.
  expected[1] = 5;
  expected[12] = 16;
  EXPECT_EQ(shownPositions(), expected) << "positions 4 to 23, the last row empty";
  // The manager turns a dropped cell into a bin position with the same step.
  EXPECT_EQ(app.objectStyleManager->swatchesPerScrollStep, 4);
}

TEST_F(ObjectStylesTabTest, LargeCellsShowNamesAndNotesFromTheFirstPosition) {
  TorvaObjectStyle* a = placed("Alpha", 0);
  placed("Beta", 1)->SetDescription("shiny");
  placed("Gamma", 6);
  window()->SetupObjStyleControls(true);
  // Scrolls away from the top first, so that the position of 0 after the switch shows that
  // changing the layout resets the scroll.
  scrollTo(1);
  toggleFromTheWindowsMenu();
  ASSERT_TRUE(styles()->LargeCells());
  EXPECT_TRUE(window()->GetShowObjectStyleNamesAndNotes());
  EXPECT_EQ(styles()->ScrollBar()->GetPos(), 0);
  // Gamma at position 6 needs rows 0 to 7 with the empty row, and five are shown: 8 - 5 = 3.
  EXPECT_EQ(styles()->ScrollBar()->GetMax(), 3);
  EXPECT_EQ(app.objectStyleManager->swatchesPerScrollStep, 1);
  EXPECT_EQ(shownPositions(), (std::vector<int>{0, 1, -1, -1, -1}));
  EXPECT_EQ(styles()->Cell(0)->GetStyle(), a);
  const std::vector<std::string> names = {"Alpha", "Beta", "", "", ""};
  const std::vector<std::string> notes = {"", "shiny", "", "", ""};
  // Empty cells show their fields too, but with no text in them.
  for (int i = 0; i < Tab::kLargeCellCount; ++i) {
    EXPECT_FALSE(styles()->NameField(i)->IsHidden());
    EXPECT_EQ(styles()->NameField(i)->Text(), names[i]);
    EXPECT_EQ(styles()->NotesField(i)->Text(), notes[i]);
  }
  for (int i = Tab::kLargeCellCount; i < Tab::kCellCount; ++i) EXPECT_TRUE(styles()->Cell(i)->IsHidden()) << i;
  scrollTo(3);
  // Large cells scroll by one position a step, so the view now covers 3 to 7 and Gamma stands in
  // cell 6 - 3 = 3.
  EXPECT_EQ(shownPositions(), (std::vector<int>{-1, -1, -1, 6, -1}));
  EXPECT_EQ(styles()->NameField(3)->Text(), "Gamma");

  // Back to small cells.
  toggleFromTheWindowsMenu();
  EXPECT_FALSE(styles()->LargeCells());
  EXPECT_EQ(styles()->ScrollBar()->GetPos(), 0);
  EXPECT_EQ(app.objectStyleManager->swatchesPerScrollStep, 4);
  for (int i = 0; i < Tab::kCellCount; ++i) EXPECT_FALSE(styles()->Cell(i)->IsHidden()) << i;
  for (int i = 0; i < Tab::kLargeCellCount; ++i) EXPECT_TRUE(styles()->NameField(i)->IsHidden()) << i;
}

// The selection states are 0 for unselected, 1 for the main selection and 2 for a further selected
// swatch. A Shift-click adds Alpha as 2 and leaves Beta as the main selection.
TEST_F(ObjectStylesTabTest, ClicksSelectShiftTogglesAndEmptyPlacesClear) {
  TorvaObjectStyle* a = placed("Alpha", 0);
  TorvaObjectStyle* b = placed("Beta", 1);
  window()->SetupObjStyleControls(true);
  const auto states = [&] { return std::vector<int>{a->GetSelectionState(), b->GetSelectionState()}; };
  send(styles(), Tab::kFirstCellID + 1, 0);
  EXPECT_EQ(states(), (std::vector<int>{0, 1}));
  send(styles(), Tab::kFirstCellID + 0, 0, true);
  EXPECT_EQ(states(), (std::vector<int>{2, 1}));
  send(styles(), Tab::kFirstCellID + 0, 0, true);
  EXPECT_EQ(states(), (std::vector<int>{0, 1})) << "Shift toggles it out again";
  send(styles(), Tab::kFirstCellID + 7, 0);
  EXPECT_EQ(states(), (std::vector<int>{0, 0})) << "an empty cell clears the selection";
  // Selects Alpha again, so that the press on the background has a selection to clear.
  send(styles(), Tab::kFirstCellID + 0, 0);
  qrEvent press(styles(), nullptr, Point{300, 300}, 0, eEventCommand);
  styles()->OnMouseDown(press);
  EXPECT_EQ(states(), (std::vector<int>{0, 0})) << "so does the background";
}

// The four rounds work on the same swatch, so each starts from what the one before left. An empty
// name or empty notes are refused and the old text stays, which is why the second round still
// expects Chrome and bright.
TEST_F(ObjectStylesTabTest, TheNameAndNotesFieldsRenameAndDescribeTheirSwatch) {
  ObjectX* logo = extruded("Logo", "Alpha");
  TorvaObjectStyle* a = placed("Beta", 0);
  a->SetDescription("old notes");
  // The object must use the swatch's style by its old name, or the renaming could not be followed
  // through to it.
  logo->setStyle("Beta");
  // Switches to large cells, the layout that shows the name and notes fields.
  menu(W::kToggleNamesItem);
  struct Case {
    const char* name;
    const char* notes;
    std::string nameAfter, notesAfter;
  };
  const Case cases[] = {
      {"Chrome", "bright", "Chrome", "bright"},
      {"", "", "Chrome", "bright"},
      {"Chrome", "bright", "Chrome", "bright"},
      {"Steel", "dull", "Steel", "dull"},
  };
  for (const Case& c : cases) {
    commit(styles()->NameField(0), Tab::kFirstNameID, c.name);
    commit(styles()->NotesField(0), Tab::kFirstNotesID, c.notes);
    EXPECT_STREQ(a->GetName(), c.nameAfter.c_str()) << c.name;
    EXPECT_STREQ(a->GetDescription(), c.notesAfter.c_str()) << c.notes;
    // The swatch stands for the scene's style: the object follows it.
    EXPECT_STREQ(logo->getStyle()->name(), c.nameAfter.c_str()) << c.name;
    // Committing a field also makes its swatch the main selection, even when the text was empty or
    // unchanged; nothing else here selects it.
    EXPECT_EQ(a->GetSelectionState(), 1);
  }
}

TEST_F(ObjectStylesTabTest, TheUpdateButtonShowsWhileTheSwatchNeedsAnUpdate) {
  TorvaObjectStyle* a = placed("Alpha", 0);
  TorvaObjectStyle* b = placed("Beta", 6);
  window()->SetupObjStyleControls(true);
  for (int i = 0; i < Tab::kCellCount; ++i) EXPECT_TRUE(styles()->UpdateButton(i)->IsHidden()) << i;
  for (TorvaObjectStyle* s : {a, b}) {
    // Setting the flag and showing the button are separate steps: the flag lives on the swatch,
    // and the window is then told to bring up the button of the cell that shows it.
    s->SetNeedsUpdate(true);
    window()->ShowUpdateButton(s);
  }
  EXPECT_FALSE(styles()->UpdateButton(0)->IsHidden());
  EXPECT_FALSE(styles()->UpdateButton(6)->IsHidden()) << "a later cell gets its button at once";
  // Pressing the button in cell 6 updates Beta alone; Alpha's flag and button must survive it.
  send(styles(), Tab::kFirstUpdateID + 6, 0);
  EXPECT_FALSE(b->GetNeedsUpdate());
  EXPECT_TRUE(styles()->UpdateButton(6)->IsHidden());
  EXPECT_FALSE(styles()->UpdateButton(0)->IsHidden());
  // A refill shows the button from the flag alone.
  window()->SetupObjStyleControls(true);
  EXPECT_FALSE(styles()->UpdateButton(0)->IsHidden());
  EXPECT_TRUE(styles()->UpdateButton(6)->IsHidden());
}

TEST_F(ObjectStylesTabTest, SavingAStyleWithASwatchReplacesItWithoutAsking) {
  ObjectX* logo = extruded("Logo", "Alpha");
  // Keeps the identity and not the pointer, since the save replaces the swatch and a new one could
  // even be given the same address.
  const uint64_t old = placed("Alpha", 3)->GetIdentity();
  placed("Beta", 0);
  select({logo});
  // Quiet use: a name prompt would answer Cancel, so a save here asked none.
  menu(W::kSaveStyleItem);
  TorvaObjectStyle* saved = bin()->GetNamedStyle("Alpha");
  ASSERT_NE(saved, nullptr);
  EXPECT_NE(saved->GetIdentity(), old) << "a new swatch";
  EXPECT_EQ(bin()->count, 2);
  EXPECT_EQ(saved->GetSelectionState(), 1);
  // With small cells and no scrolling, a swatch's row in the bin is also the number of its cell.
  EXPECT_EQ(styles()->Cell(saved->GetRow())->GetStyle(), saved);
}

TEST_F(ObjectStylesTabTest, SavingANewStyleAsksForItsNameAndCancelSavesNothing) {
  // The style has no swatch in the bin, which is what makes the save ask for a name.
  ObjectX* logo = extruded("Logo", "logo style");
  select({logo});
  menu(W::kSaveStyleItem);
  EXPECT_EQ(bin()->count, 0) << "quiet use cancels the prompt";

  app.SetQuiet(false);
  // The save does not return while its prompt is open, so the typing is set up beforehand and runs
  // during the wait.
  user = std::make_unique<halvoren_test::WhileWaiting>(screen, [this] {
    screen.typeText("Chrome");
    screen.typeKey(HostKey::Return);
  });
  menu(W::kSaveStyleItem);
  user.reset();
  TorvaObjectStyle* saved = bin()->GetNamedStyle("Chrome");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->GetRow(), 0);
  // The name typed for the swatch becomes the name of the object's own style as well.
  EXPECT_STREQ(logo->getStyle()->name(), "Chrome");
  EXPECT_TRUE(saved->GetUseDefaultScene());
}

TEST_F(ObjectStylesTabTest, ApplyingTheMainSelectionGivesTheSelectionItsStyle) {
  ObjectX* logo = extruded("Logo", "logo style");
  TorvaObjectStyle* chrome = placed("Chrome", 0);
  select({logo});
  menu(W::kApplyItem, true);
  EXPECT_STREQ(logo->getStyle()->name(), "logo style") << "nothing is selected in the bin";
  // Makes Chrome the main selection in the bin itself, without a click on its cell.
  bin()->SetSelection(chrome, false);
  menu(W::kApplyItem, true);
  EXPECT_STREQ(logo->getStyle()->name(), "Chrome");
}

TEST_F(ObjectStylesTabTest, DeletingAndClearingAskFirstAndOptionClearsTheOtherBins) {
  struct Case {
    long item;
    bool yes, option;
    std::vector<bool> left;  // Alpha, Beta still in the bin
    bool othersLeft;
  };
  // Answering No keeps everything, even with Option held. Delete takes the selected Alpha and
  // leaves Beta. Clearing takes both, and the lighting bin goes with them only when Option is held
  // as well.
  const Case cases[] = {{W::kClearBinItem, false, true, {true, true}, true},
                        {W::kDeleteItem, true, false, {false, true}, true},
                        {W::kClearBinItem, true, false, {false, false}, true},
                        {W::kClearBinItem, true, true, {false, false}, false}};
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(round);
    // The counter goes up after both names are built, so a round's pair shares its number and no
    // name comes back in a later round.
    const std::string alpha = "Alpha" + std::to_string(round), beta = "Beta" + std::to_string(round++);
    bin()->SetSelection(placed(alpha.c_str(), 0), false);
    placed(beta.c_str(), 1);
    window()->SetupObjStyleControls(true);
    // The lighting bin stands for the other bins. Its swatch survives until a round clears it, so
    // one is added only when none is left.
    if (app.lightingStyleManager->bin->count == 0)
      app.lightingStyleManager->bin->AddStyle(new TorvaLightingStyle(scene, nullptr), 0, 0);
    answerNextAlert(c.yes);
    menu(c.item, c.option);
    user.reset();
    app.SetQuiet(true);
    const std::vector<bool> left = {bin()->GetNamedStyle(alpha.c_str()) != nullptr,
                                    bin()->GetNamedStyle(beta.c_str()) != nullptr};
    EXPECT_EQ(left, c.left);
    // The tab must have followed the bin without a refill from the test; when position 0 is empty,
    // both sides are null.
    EXPECT_EQ(styles()->Cell(0)->GetStyle(), bin()->GetStyleForPos(0, 0));
    EXPECT_EQ(app.lightingStyleManager->bin->count > 0, c.othersLeft);
    // Frees positions 0 and 1 for the next round's swatches.
    bin()->ClearList();
  }
}

}  // namespace
