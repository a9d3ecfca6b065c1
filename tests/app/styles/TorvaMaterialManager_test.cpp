// The material bin's keeper: drags between the bin, the docks and the
// editor, the questions before a material would be copied or lost, the
// unused swatches, deleting the bin, and material libraries saved and
// appended.
#include "app/styles/TorvaMaterialManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>

#include "app/undo/VeskUndo.h"
#include "core/Diagnostics.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "scene/ObjectP.h"
#include "tests/app/styles/MaterialManagerTestSupport.h"

using namespace apptest;

namespace {

// The text carries the swatch's name, so it fits only a test whose swatch is called A.
constexpr const char* kCopyQuestion =
    "A swatch of this material (A) is already in the bin.  Would you like to make a copy?";

// Alerts answered by keys queued before they run: Return presses "Yes"
// (and the first button), Command-period "No" (the second).
class AnsweringTest : public MaterialManagerTest {
 protected:
  void SetUp() override {
    MaterialManagerTest::SetUp();
    SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
    // With quiet use off, alerts really run and wait for the keys that answer() has queued. The
    // resource folder has to be set as well, and TearDown puts it back to empty for the tests that
    // follow.
    app.SetQuiet(false);
  }
  void TearDown() override {
    SetDeliverableResourceFolder("");
    MaterialManagerTest::TearDown();
  }
  // Must be called before the action that raises the alert, because that action does not return
  // until the alert is answered. For the second button the control key is held around the period
  // and released again, so it does not affect later keys.
  void answer(bool first) {
    if (!first) screen.keyDown(platform::HostKey::LeftCtrl);
    screen.typeKey(first ? platform::HostKey::Return : platform::HostKey::Period);
    if (!first) screen.keyUp(platform::HostKey::LeftCtrl);
  }
  platform::HeadlessScreen screen{800, 600};
};

// --- drops inside the bin ----------------------------------------------------

TEST_F(MaterialManagerTest, ADropInTheBinPutsTheDraggedSwatchBeforeTheTargetAndLeavesNoHole) {
  // Columns count before the drop. For B on column 3 the target is D: B leaves, the rest is A C D
  // E, and B goes in before D, giving A C B D E. Dragging E to column 1 moves it left, before B.
  const struct {
    const char* dragged;
    int targetCol;
    const char* order;
  } cases[] = {{"E", 1, "A E B C D"}, {"B", 3, "A C B D E"}, {"A", 4, "B C D A E"}};
  for (const auto& c : cases) {
    bin().ClearList();
    // Clearing the bin leaves the last round's materials in the scene, so they are purged here
    // before fillRow makes materials of the same names again.
    scene.deleteUnusedMembers(1);
    fillRow("ABCDE");
    TorvaSwatchControl source = cell(0, named(c.dragged)->GetCol());
    TorvaSwatchControl target = cell(0, c.targetCol);
    drag(named(c.dragged));
    EXPECT_TRUE(mm().HandleMatDrag(&source, &target)) << c.dragged;
    EXPECT_EQ(placedNames(), c.order) << c.dragged;
    // The order alone would not reveal a gap, so each list index must also be the column: five
    // swatches in columns 0 to 4 of row 0.
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(bin().GetListStyle(i)->GetRow(), 0) << c.dragged << i;
      EXPECT_EQ(bin().GetListStyle(i)->GetCol(), i) << c.dragged << i;
    }
    EXPECT_EQ(bin().GetRows(), 1) << c.dragged;
  }
}

TEST_F(MaterialManagerTest, AnUnplacedSwatchDroppedOnTheBinIsInsertedAndShown) {
  fillRow("ABC");
  // Position (-1,-1) keeps the swatch in the bin's list but out of the grid. The drop gives it a
  // cell, and its material must end up locked, since a purge of unused materials takes unlocked
  // ones that nothing wears.
  TorvaMaterialStyle* kept = swatch("K", -1, -1);
  window.SetEditMaterial(kept);
  TorvaSwatchControl target = cell(0, 1);
  drag(kept);
  EXPECT_TRUE(mm().HandleMatDrag(&window.editor, &target));
  EXPECT_EQ(placedNames(), "A K B C");
  EXPECT_TRUE(kept->GetMaterial()->locked) << "a placed swatch keeps its material";
}

TEST_F(MaterialManagerTest, RefusedDropsChangeNothing) {
  fillRow("AB");
  TorvaSwatchControl source = cell(0, 0), onItself = cell(0, 0), other = cell(0, 1);
  TorvaSwatchControl lightCell(10946, TorvaSwatchControl::kLightDrag);
  // The light cell stands where B's cell stands, so only its kind can be the reason for a refusal.
  // A drop of a swatch on its own cell is refused here as well, while the lighting bin accepts
  // one.
  lightCell.SetDisplayPos(0, 1);
  drag(named("A"));
  const std::string before = binText();
  EXPECT_FALSE(mm().HandleMatDrag(nullptr, &other));
  EXPECT_FALSE(mm().HandleMatDrag(&lightCell, &other));
  EXPECT_FALSE(mm().HandleMatDrag(&source, &lightCell));
  EXPECT_FALSE(mm().HandleMatDrag(&source, &onItself));
  EXPECT_EQ(binText(), before);
  EXPECT_EQ(window.calls, "");
}

// --- docks and the editor ----------------------------------------------------

TEST_F(MaterialManagerTest, DockToDockMovesTheSwatchOrPutsACopyInTheTarget) {
  // Without the copy flag the very same swatch changes docks and the first dock is left empty.
  // With it the first dock keeps its swatch and the other receives a new one with its own name and
  // material.
  for (bool copy : {false, true}) {
    bin().ClearList();
    TorvaMaterialStyle* s = swatch(copy ? "copied" : "moved", 0, 0);
    window.SetDockStyle(0, s);
    window.SetDockStyle(2, nullptr);
    window.docks[0]->SetCopyFlag(copy);
    drag(s);
    EXPECT_TRUE(mm().HandleMatDrag(window.docks[0], window.docks[2])) << copy;
    TorvaStyle* moved = window.docks[2]->GetStyle();
    ASSERT_NE(moved, nullptr) << copy;
    if (!copy) {
      EXPECT_EQ(moved, s);
      EXPECT_EQ(window.docks[0]->GetStyle(), nullptr);
    } else {
      EXPECT_EQ(window.docks[0]->GetStyle(), s);
      EXPECT_NE(moved, s);
      EXPECT_STRNE(moved->GetName(), "copied") << "the copy has a name of its own";
      EXPECT_NE(scene.material(moved->GetName()), nullptr) << "its material is in the scene";
      // The copy has to be in the bin's list although no cell shows it, because the list is where
      // swatches are looked up by name.
      EXPECT_EQ(bin().GetNamedStyle(moved->GetNameTag()), moved) << "the bin keeps the copy";
      EXPECT_LT(moved->GetRow(), 0) << "out of the grid";
    }
    EXPECT_EQ(placedNames(), s->GetName()) << copy;
  }
}

TEST_F(MaterialManagerTest, TheEditorDroppedOnADockShowsItThereAndAppliesIt) {
  TorvaMaterialStyle* a = swatch("A", 0, 0);
  window.SetEditMaterial(a);
  // Cleared after the editor is set, so the search below sees only what the drop caused. Dock
  // index 3 appears in the log as 10804, and index 5 in the next test as 10806.
  window.calls.clear();
  drag(a);
  EXPECT_TRUE(mm().HandleMatDrag(&window.editor, window.docks[3]));
  EXPECT_EQ(window.docks[3]->GetStyle(), a);
  EXPECT_NE(window.calls.find("replaced10804"), std::string::npos) << window.calls;
}

TEST_F(MaterialManagerTest, ABinSwatchDroppedOnADockIsAppliedThereItselfOrAsACopy) {
  for (bool copy : {false, true}) {
    bin().ClearList();
    TorvaMaterialStyle* a = swatch(copy ? "copied" : "moved", 0, 0);
    window.SetDockStyle(5, nullptr);
    window.calls.clear();
    TorvaSwatchControl source = cell(0, 0);
    source.SetCopyFlag(copy);
    drag(a);
    EXPECT_TRUE(mm().HandleMatDrag(&source, window.docks[5])) << copy;
    TorvaStyle* docked = window.docks[5]->GetStyle();
    ASSERT_NE(docked, nullptr) << copy;
    // One line covers both rounds: the dock must hold the original when the flag is off and some
    // other swatch when it is on.
    EXPECT_EQ(docked == a, !copy);
    EXPECT_NE(window.calls.find("replaced10806"), std::string::npos) << window.calls;
    EXPECT_EQ(placedNames(), a->GetName()) << "a copy stays out of the grid";
    // The copy raises the count to 2 while the placed names still show one swatch, so it is in the
    // list without a cell.
    EXPECT_EQ(bin().count, copy ? 2 : 1);
  }
}

TEST_F(MaterialManagerTest, ADoubleClickedBinSwatchBecomesTheEditedOneOnTheMaterialTab) {
  fillRow("AB");
  TorvaSwatchControl source = cell(0, 1);
  drag(named("B"));
  // A null target stands for a double click, as in the lighting bin, but here it opens the swatch
  // for editing and applies it to nothing. The selection is empty afterwards.
  EXPECT_TRUE(mm().HandleMatDrag(&source, nullptr));
  EXPECT_EQ(window.edited, named("B"));
  EXPECT_NE(window.calls.find("tab edit"), std::string::npos) << window.calls;
  EXPECT_EQ(bin().GetSelectedCount(), 0);
}

TEST_F(MaterialManagerTest, ASwatchDroppedOnAnEmptyCellOfTheShownRowsGoesToTheEndOfTheBin) {
  // A row holds five swatches, so A to E fill row 0, and F and G start row 1. Scrolled by one, the
  // shown cell (0,3) is bin cell (1,3), which is empty; the dropped swatch then closes up to
  // (1,2), right behind G.
  fillRow("ABCDEFG");
  window.scroll = 1;  // the cells show bin rows 1 to 3
  TorvaSwatchControl target = cell(0, 3);
  ASSERT_EQ(target.GetStyle(), nullptr);
  // From a dock: an unplaced swatch is placed as it is (no copy asked for).
  TorvaMaterialStyle* loose = swatch("U", -1, -1);
  window.SetDockStyle(1, loose);
  drag(loose);
  EXPECT_TRUE(mm().HandleMatDrag(window.docks[1], &target));
  EXPECT_EQ(placedNames(), "A B C D E F G U");
  EXPECT_TRUE(loose->GetMaterial()->locked);
  EXPECT_EQ(window.docks[1]->GetStyle(), loose);
  // From the bin.
  TorvaSwatchControl source(TorvaMaterialManager::kFirstBinCellID, 1);
  source.SetStyle(named("A"), false);
  target = cell(1, 2);
  drag(named("A"));
  EXPECT_TRUE(mm().HandleMatDrag(&source, &target));
  EXPECT_EQ(placedNames(), "B C D E F G U A");
}

TEST_F(MaterialManagerTest, TheCopyQuestionIsAskedOnlyForAPlacedSwatchOfThatName) {
  TorvaMaterialStyle* a = swatch("A", -1, -1);
  DiagnosticsCapture messages;
  // An unplaced swatch comes straight back without a question, since no cell of the bin shows it
  // yet. Once it has a cell the question is asked, and quiet use answers no, which returns the
  // same swatch.
  EXPECT_EQ(mm().CheckUserCopyMaterial(a), a);
  EXPECT_TRUE(messages.messages().empty());
  a->SetBinPosition(0, 0);
  EXPECT_EQ(mm().CheckUserCopyMaterial(a), a) << "quiet use makes no copy";
  EXPECT_TRUE(messages.contains(kCopyQuestion));
}

TEST_F(AnsweringTest, TheEditorDroppedOnTheBinAsksWhetherToCopyAPlacedSwatch) {
  for (bool yes : {false, true}) {
    bin().ClearList();
    scene.deleteUnusedMembers(1);
    TorvaMaterialStyle* a = swatch("A", 0, 0);
    window.SetEditMaterial(a);
    TorvaSwatchControl target = cell(0, 3);
    drag(a);
    // The answer is queued before the drop because the question comes up inside HandleMatDrag.
    // With no, A itself moves to (0,3) and closes up to (0,0). With yes, A keeps its cell, and the
    // copy closes up from (0,3) to (0,1) and becomes the edited swatch.
    answer(yes);
    EXPECT_TRUE(mm().HandleMatDrag(&window.editor, &target)) << yes;
    screen.wait(2);
    if (!yes) {
      EXPECT_EQ(binText(), "A(0,0)") << "moved into the cell, then compacted";
      EXPECT_EQ(window.edited, a);
    } else {
      ASSERT_EQ(bin().count, 2);
      TorvaMaterialStyle* copy = bin().GetListStyle(1);
      EXPECT_EQ(window.edited, copy);
      EXPECT_STRNE(copy->GetName(), "A");
      EXPECT_EQ(copy->GetCol(), 1) << "(0,3) compacted behind A";
      EXPECT_EQ(a->GetCol(), 0);
      EXPECT_NE(scene.material(copy->GetName()), nullptr);
    }
  }
}

TEST_F(AnsweringTest, ADockDroppedOnTheBinGivesTheDockTheCopyItAgreedTo) {
  TorvaMaterialStyle* a = swatch("A", 0, 0);
  window.SetDockStyle(4, a);
  TorvaSwatchControl target = cell(0, 2);
  drag(a);
  answer(true);
  EXPECT_TRUE(mm().HandleMatDrag(window.docks[4], &target));
  screen.wait(2);
  TorvaStyle* docked = window.docks[4]->GetStyle();
  // The dock must switch to the copy, or later edits through it would still change the original in
  // the bin. The copy was dropped on (0,2) and moved up to (0,1), next to A.
  ASSERT_NE(docked, a);
  EXPECT_EQ(bin().GetStyleForPos(0, 1), docked) << "the copy took the cell, then was compacted";
  EXPECT_EQ(bin().GetStyleForPos(0, 0), a);
  EXPECT_NE(scene.material(docked->GetName()), nullptr);
}

TEST_F(MaterialManagerTest, ACopyDropOnTheEditorSendsTheSettingsToItsSwatchInOneStep) {
  // Gives the scene an undo history to record into, so the drop can be counted and taken back
  // below.
  VeskUndoStacksize(&scene, 5);
  TorvaMaterialStyle* a = swatch("A", 0, 0);
  TorvaMaterialStyle* b = swatch("B", 0, 1);
  a->GetMaterial()->setDiffuse(Color(0.25f, 0.5f, 0.75f));
  window.SetEditMaterial(b);
  // Read before the drop, as the value that undo must bring back. Only the green part is compared:
  // A has 0.5 there, and B has to show it after the drop and again after redo.
  const float before = b->GetMaterial()->getDiffuse().g;
  TorvaSwatchControl source = cell(0, 0);
  source.SetCopyFlag(true);
  drag(a);
  EXPECT_TRUE(mm().HandleMatDrag(&source, &window.editor));
  EXPECT_EQ(window.edited, b) << "the editor keeps its swatch";
  EXPECT_FLOAT_EQ(b->GetMaterial()->getDiffuse().g, 0.5f);
  EXPECT_EQ(bin().count, 2) << "no copy is made";
  int undo = 0, redo = 0;
  VeskUndoState(&scene, &undo, &redo);
  EXPECT_EQ(undo, 1);
  VeskUndo(&scene);
  EXPECT_FLOAT_EQ(b->GetMaterial()->getDiffuse().g, before) << "undone";
  VeskRedo(&scene);
  EXPECT_FLOAT_EQ(b->GetMaterial()->getDiffuse().g, 0.5f) << "redone";
}

// --- a material about to leave the editor -------------------------------------

TEST_F(MaterialManagerTest, AnUnplacedMaterialNothingUsesGoesWithTheNextPurgeUnlessKept) {
  TorvaMaterialStyle* loose = swatch("loose", -1, -1);
  TorvaMaterialStyle* worn = swatch("worn", -1, -1);
  object("ball")->setMtlListName(0, "worn", true);
  // Both start locked, so a purge would spare either of them. Refusing to save the loose one takes
  // its lock off, and that is what lets the next purge remove it; the worn one survives because
  // the ball uses it.
  loose->GetMaterial()->locked = worn->GetMaterial()->locked = true;
  DiagnosticsCapture messages;
  // False comes back for the used material as well as for the one given up, so the return value
  // alone does not tell whether the question was asked. The captured messages do.
  EXPECT_FALSE(mm().CheckUserSaveMaterial(worn));
  EXPECT_FALSE(messages.contains("(worn)")) << "a used material is not asked about";
  EXPECT_FALSE(mm().CheckUserSaveMaterial(loose));
  EXPECT_TRUE(messages.contains(
      "Do you want to save the material (loose) in the editor? If not it will be permanently removed."));
  EXPECT_FALSE(loose->GetMaterial()->locked);
  scene.deleteUnusedMembers(1);
  EXPECT_EQ(scene.material("loose"), nullptr);
  EXPECT_NE(scene.material("worn"), nullptr);
}

TEST_F(AnsweringTest, KeepingTheEditedMaterialPlacesItInTheFirstFreeCell) {
  fillRow("AB");
  TorvaMaterialStyle* loose = swatch("loose", -1, -1);
  answer(true);
  EXPECT_TRUE(mm().CheckUserSaveMaterial(loose));
  screen.wait(2);
  // A and B take columns 0 and 1 of row 0, so the first free cell is (0,2). The lock keeps the
  // saved material through later purges.
  EXPECT_EQ(loose->GetRow(), 0);
  EXPECT_EQ(loose->GetCol(), 2);
  EXPECT_TRUE(loose->GetMaterial()->locked);
}

// --- unused swatches and deleting the bin ------------------------------------

TEST_F(MaterialManagerTest, OnlyUnusedSwatchesOtherThanTheEditedOneAreSelected) {
  fillRow("ABCD");
  // Each swatch but B has its own reason to be left out: the tab reports A as used, C is in the
  // editor, and an object wears D. Selecting the unused ones must therefore ask the scene too and
  // not just the tab.
  window.used = {"A"};
  window.SetEditMaterial(named("C"));
  // The tab calls D unused but an object still wears it.
  object("ball")->setMtlListName(0, "D", true);
  mm().SelectUnusedMaterials();
  EXPECT_EQ(named("B")->GetSelectionState(), 1);
  for (const char* other : {"A", "C", "D"}) EXPECT_EQ(named(other)->GetSelectionState(), 0) << other;
  EXPECT_EQ(bin().GetSelectedCount(), 1);
  // Looking for unused materials must leave the locks as they were, or the next purge would take
  // materials whose swatches are still in the bin.
  for (const char* name : {"A", "B", "C", "D"}) EXPECT_TRUE(named(name)->GetMaterial()->locked) << name;
}

TEST_F(MaterialManagerTest, DeletingTheBinKeepsUsedAndEditedSwatchesOutOfTheGrid) {
  VeskUndoStacksize(&scene, 5);
  fillRow("ABCD");
  window.used = {"A"};
  window.SetEditMaterial(named("C"));
  bin().SetSelection(named("B"), false);
  // A is selected on purpose: even a chosen swatch stays when its material is in use, but it loses
  // its cell and its selection state.
  bin().SetSelection(named("A"), true);
  // Puts a change of A into the undo history. Deleting the bin purges materials, and a recorded
  // step could refer to a purged one, so the history has to be empty afterwards.
  VeskUndoAddModify(scene.material("A"), false);
  mm().DeleteMaterialBin(false, false);
  EXPECT_EQ(binText(), "A(-1,-1) C(-1,-1)");
  EXPECT_EQ(bin().GetSelectedCount(), 0);
  EXPECT_EQ(named("A")->GetSelectionState(), 0);
  EXPECT_EQ(scene.material("B"), nullptr) << "purged";
  EXPECT_EQ(scene.material("D"), nullptr) << "purged";
  EXPECT_NE(scene.material("C"), nullptr) << "the edited material stays locked";
  EXPECT_TRUE(scene.material("C")->locked);
  // The row count goes by placed swatches, so it is 0 although A and C are still in the list.
  EXPECT_EQ(bin().GetRows(), 0);
  int undo = 0, redo = 0;
  VeskUndoState(&scene, &undo, &redo);
  EXPECT_EQ(undo, 0) << "the history went with the purge";
}

TEST_F(MaterialManagerTest, DeletingTheSelectionLeavesTheRest) {
  fillRow("ABC");
  bin().SetSelection(named("B"), false);
  mm().DeleteMaterialBin(true, false);
  // C stays in column 2. Deleting a selection without files leaves the hole where B was, as it
  // does in the lighting bin.
  EXPECT_EQ(binText(), "A(0,0) C(0,2)");
  EXPECT_EQ(scene.material("B"), nullptr);
}

TEST_F(MaterialManagerTest, WithoutTheWindowEverySwatchIsKeptOutOfTheGridWithItsMaterial) {
  fillRow("AB");
  // With no window to report which materials are in use, none is treated as unused: the swatches
  // lose their cells but stay in the list, and their materials stay locked.
  app.optionsWindow = nullptr;
  mm().DeleteMaterialBin(false, false);
  EXPECT_EQ(binText(), "A(-1,-1) B(-1,-1)");
  for (const char* name : {"A", "B"}) {
    ASSERT_NE(scene.material(name), nullptr) << name;
    EXPECT_TRUE(scene.material(name)->locked) << name;
  }
}

// --- finding, adding and applying --------------------------------------------

TEST_F(MaterialManagerTest, AMaterialsSwatchIsFoundByItsNameAndAddedOutOfTheGrid) {
  MaterialX* red = material("red");
  MaterialX* blue = material("blue");
  EXPECT_EQ(mm().FindMaterial(red), nullptr);
  TorvaMaterialStyle* added = mm().AddMaterial(red);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(mm().FindMaterial(red), added);
  EXPECT_EQ(mm().FindMaterial(blue), nullptr);
  EXPECT_EQ(binText(), "red(-1,-1)");
  EXPECT_EQ(bin().GetRows(), 0);
  // The lookup goes by name, so the swatch's name has to change along with the material's for the
  // search to succeed after this.
  red->rename("crimson");
  EXPECT_EQ(mm().FindMaterial(red), added) << "the swatch follows the rename";
}

TEST_F(MaterialManagerTest, ANewSelectionTellsTheLeftTab) {
  mm().ObjectSelectionChanged();
  EXPECT_EQ(window.calls, "palette ");
}

// --- libraries ---------------------------------------------------------------

TEST_F(MaterialManagerTest, ALibraryOfUnplacedSwatchesHoldsAnEmptySceneBlockOnly) {
  swatch("A", -1, -1);
  const std::string path = libraryPath("empty.lib");
  // Unplaced swatches are left out, and their materials with them. The scene block is still
  // written, under the name MaterialLib, so the file has its usual opening even with nothing in
  // it.
  saveLibrary(path);
  const std::string text = readText(path);
  EXPECT_NE(text.find("begin SceneX"), std::string::npos) << text;
  EXPECT_NE(text.find("MaterialLib"), std::string::npos) << text;
  EXPECT_EQ(text.find("MaterialX"), std::string::npos) << text;
  EXPECT_EQ(text.find("TorvaMaterialStyle"), std::string::npos) << text;
  EXPECT_EQ(mm().libraryScene, nullptr);
}

TEST_F(MaterialManagerTest, AnAppendedLibraryStartsOnTheRowBelowTheLastUsedOne) {
  SceneX other("other");
  // The library is made in a second scene, so its materials are not already in the test's own
  // scene when the file is read back. The app returns to the first scene before appending.
  app.SetScene(&other);
  swatch("L1", 0, 0, &other)->GetMaterial()->setDiffuse(Color(0.1f, 0.2f, 0.3f));
  swatch("L2", 0, 1, &other);
  // A name with a blank checks that names are read back whole and not cut at the first word.
  swatch("two words", 0, 2, &other);
  swatch("hidden", -1, -1, &other);
  const std::string path = libraryPath("three.lib");
  saveLibrary(path);
  bin().ClearList();
  app.SetScene(&scene);

  fillRow("ABCDEFG");  // rows 0 and 1
  appendLibrary(path, false);
  // The bin's last used row is 1, so the library starts in row 2. The free cells (1,2) to (1,4)
  // stay empty.
  EXPECT_EQ(binText(), "A(0,0) B(0,1) C(0,2) D(0,3) E(0,4) F(1,0) G(1,1) L1(2,0) L2(2,1) two words(2,2)");
  ASSERT_NE(scene.material("L1"), nullptr);
  EXPECT_FLOAT_EQ(dynamic_cast<MaterialX*>(scene.material("L1"))->getDiffuse().b, 0.3f);
  EXPECT_EQ(scene.material("hidden"), nullptr) << "unplaced swatches stay out of a library";
  EXPECT_TRUE(scene.material("L2")->locked);
  EXPECT_EQ(mm().libraryScene, nullptr);
  EXPECT_NE(window.calls.find("palette setup"), std::string::npos) << window.calls;
}

TEST_F(MaterialManagerTest, AppendingWithReplaceDeletesTheFormerSwatchesFirst) {
  SceneX other("other");
  app.SetScene(&other);
  swatch("L1", 0, 0, &other);
  const std::string path = libraryPath("one.lib");
  saveLibrary(path);
  bin().ClearList();
  app.SetScene(&scene);

  fillRow("AB");
  // A is in use, so replacing the bin only takes it out of the grid, while B goes with its
  // material. No cell is taken any more, and L1 therefore starts at (0,0).
  window.used = {"A"};
  appendLibrary(path, true);
  EXPECT_EQ(binText(), "A(-1,-1) L1(0,0)");
  EXPECT_EQ(scene.material("B"), nullptr);
}

TEST_F(MaterialManagerTest, IgnoreNewLeavesOutOnlyTheConflictingSwatches) {
  SceneX other("other");
  app.SetScene(&other);
  swatch("A", 0, 0, &other)->GetMaterial()->setDiffuse(Color(0.9f, 0.9f, 0.9f));
  swatch("fresh", 0, 1, &other);
  const std::string path = libraryPath("conflict.lib");
  saveLibrary(path);
  bin().ClearList();
  app.SetScene(&scene);

  swatch("A", 0, 0)->GetMaterial()->setDiffuse(Color(0.1f, 0.1f, 0.1f));
  // A swatch that was replaced may leave its address to its successor: the
  // identity tells them apart.
  const uint64_t oldA = named("A")->GetIdentity();
  // Quiet use answers the conflict question with "Ignore new".
  appendLibrary(path, false);
  EXPECT_EQ(TorvaMaterialManager::dupOption, 17);
  ASSERT_NE(named("A"), nullptr);
  EXPECT_EQ(named("A")->GetIdentity(), oldA);
  EXPECT_FLOAT_EQ(named("A")->GetMaterial()->getDiffuse().r, 0.1f) << "the old material stays";
  // The library starts in row 1, below the old A. The newcomer fresh keeps its column 1 from the
  // library, and (1,0), where the ignored A would have gone, stays empty.
  EXPECT_EQ(binText(), "A(0,0) fresh(1,1)");
  // A newcomer that had been renamed instead of left out would show here as a material named A
  // with a dot and a suffix.
  EXPECT_EQ(materialNames(scene).find("A."), std::string::npos) << materialNames(scene);
}

TEST_F(AnsweringTest, AReplacingLibrarySwatchTakesTheCellOfItsNamesakeAndTheEditor) {
  SceneX other("other");
  app.SetScene(&other);
  swatch("fresh", 0, 0, &other);
  swatch("B", 0, 1, &other)->GetMaterial()->setDiffuse(Color(0.9f, 0.8f, 0.7f));
  const std::string path = libraryPath("replace.lib");
  saveLibrary(path);
  bin().ClearList();
  app.SetScene(&scene);

  fillRow("AB");
  // The editor holds the swatch about to be replaced, so it has to be given the new one, or it
  // would go on pointing at a swatch that is gone.
  window.SetEditMaterial(named("B"));
  const uint64_t oldB = named("B")->GetIdentity();
  answer(true);  // "Replace old"
  appendLibrary(path, false);
  screen.wait(2);
  EXPECT_EQ(TorvaMaterialManager::dupOption, 18);
  // The text follows the list and not the grid: the new B comes last although it took the old cell
  // (0,1). The swatch without a conflict, fresh, starts row 1 as in a plain append.
  EXPECT_EQ(binText(), "A(0,0) fresh(1,0) B(0,1)");
  ASSERT_NE(named("B"), nullptr);
  EXPECT_NE(named("B")->GetIdentity(), oldB) << "replaced";
  EXPECT_EQ(window.edited, named("B")) << "the editor shows the new swatch";
  EXPECT_FLOAT_EQ(named("B")->GetMaterial()->getDiffuse().r, 0.9f);
  EXPECT_TRUE(named("B")->GetMaterial()->locked);
}

// A library written by hand: a scene block of plain materials, then a
// swatch block naming each of `swatches`.
std::string libraryText(std::initializer_list<const char*> materials, std::initializer_list<const char*> swatches) {
  // The materials come first because a swatch block holds just a name, which is looked up among
  // the materials already read. Passing different names in the two lists makes a library with a
  // swatch that has no material.
  std::string text = "begin SceneX\n  name \"MaterialLib\"\n";
  for (const char* m : materials) text += "  begin MaterialX\n    name \"" + std::string(m) + "\"\n  end MaterialX\n";
  text += "end SceneX\n";
  for (const char* s : swatches)
    text += "begin TorvaMaterialStyle\n  Name \"" + std::string(s) + "\"\nend TorvaMaterialStyle\n";
  return text;
}

TEST_F(MaterialManagerTest, ALibrarySwatchWithoutItsMaterialEndsTheReadWithWhatCameBefore) {
  const std::string path = libraryPath("damaged.lib");
  // The second swatch names a material the file does not hold. Reading ends there, so the swatch
  // for "late" is not added although its own material is present and reaches the scene.
  std::ofstream(path, std::ios::binary) << libraryText({"good", "late"}, {"good", "absent", "late"});
  appendLibrary(path, false);
  EXPECT_EQ(binText(), "good(0,0)");
  EXPECT_NE(scene.material("late"), nullptr) << "the library's materials still arrive";
  EXPECT_EQ(mm().libraryScene, nullptr);
}

TEST_F(MaterialManagerTest, ALibraryOpeningWithAnUnknownBlockAddsNothing) {
  const std::string path = libraryPath("unknown.lib");
  std::ofstream(path, std::ios::binary) << "begin Palette\nend Palette\n" << libraryText({"stray"}, {"stray"});
  fillRow("A");
  // The valid blocks after the unknown one must not be read either, so the scene's list of
  // materials is compared as well as the bin.
  const std::string before = materialNames(scene);
  appendLibrary(path, false);
  EXPECT_EQ(binText(), "A(0,0)");
  EXPECT_EQ(materialNames(scene), before);
  EXPECT_EQ(mm().libraryScene, nullptr);
}

}  // namespace

// The object manager's word that the selection changed reaches the left
// material tab through the material manager.
TEST_F(MaterialManagerTest, ANewObjectSelectionRefreshesTheMaterialPalette) {
  app.SetScene(&scene);
  // Cleared after the scene is set, so that a palette call found below can come only from the
  // selection change.
  window.calls.clear();
  app.objectManager.ObjectSelectionChanged();
  EXPECT_NE(window.calls.find("palette"), std::string::npos) << window.calls;
}
