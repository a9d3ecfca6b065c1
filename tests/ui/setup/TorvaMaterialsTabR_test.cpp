// The Set-Up window's material editor: the edit material it makes and
// leaves, the controls loaded from it, each control's edit reaching the
// material with its undo step, the swatch file and the palette, the bin's
// cells and scrolling, and the renaming of the material.
#include "ui/setup/TorvaMaterialsTabR.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/scenemanager/TorvaSwatchFiles.h"
#include "app/styles/TorvaSwatches.h"
#include "app/undo/VeskUndo.h"
#include "materials/MaterialX.h"
#include "scene/ObjectP.h"
#include "tests/ui/setup/MaterialsTabTestSupport.h"
#include "ui/panels/swatches/TorvaSwatchCell.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrColorControl.h"
#include "ui/toolkit/qrDropper.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPictureButton.h"
#include "ui/toolkit/qrPictureChooser.h"
#include "ui/toolkit/qrScrollbar.h"
#include "ui/toolkit/qrSlider.h"

namespace {

using Tab = TorvaMaterialsTabR;
using setuptest::MaterialsTabTest;

// An object that remembers being told to rebuild.
class DirtyProbe : public ObjectP {
 public:
  DirtyProbe(Scene* scene, const char* name) : ObjectP(scene, name) {}
  void makeDirty(int bits) override {
    // Bits are gathered with OR, so several calls in a row leave the union of them; a test sets
    // dirtied back to 0 before the step it wants to watch.
    dirtied |= bits;
    // The base still gets the call, so the probe goes stale just as a plain ObjectP would.
    ObjectP::makeDirty(bits);
  }
  int dirtied = 0;
};

using setuptest::rectIn;

TEST_F(MaterialsTabTest, ControlsStandWhereTheEditorPutsThem) {
  struct Place {
    const char* what;
    qrWindow* control;
    long left, top, width, height;
  };
  Tab* t = tab();
  const Place places[] = {
      {"first bin cell", t->BinCell(0), 0, 0, 60, 60},
      {"last bin cell", t->BinCell(14), 240, 120, 60, 60},
      {"scroll bar", t->ScrollBar(), 300, 0, 16, 180},
      {"name field", t->NameField(), 6, 196, 176, 18},
      {"command menu", t->MaterialMenu(), 185, 197, 125, 17},
      {"edit swatch", t->EditSwatch(), 235, 221, 60, 60},
      {"colour", t->ColorControl(), 37, 222, 26, 20},
      {"eyedropper", t->Dropper(), 68, 222, 20, 20},
      {"sharpness", t->Slider(0), 1, 245, 128, 24},
      {"reflectivity", t->Slider(4), 1, 376, 128, 24},
      {"colour well", t->Chooser(Tab::kColorRow), 129, 221, 37, 32},
      {"bump switch", t->MapBox(Tab::kBumpRow), 169, 299, 16, 14},
      {"reflection options", t->MapOptionsButton(Tab::kReflectionRow), 192, 374, 17, 13},
      {"specular layers", t->LayerMenu(Tab::kSpecularRow), 169, 275, 40, 17},
      {"standard", t->StyleRadio(MaterialX::STANDARD), 225, 285, 116, 15},
      {"wireframe", t->StyleRadio(MaterialX::WIREFRAME), 225, 330, 116, 15},
      {"shadow catcher", t->StyleRadio(MaterialX::SHADOW_CATCHER), 225, 375, 116, 15},
      {"options", t->OptionsButton(), 225, 392, 80, 15},
  };
  for (const Place& p : places) {
    const qrRect r = rectIn(p.control, t);
    EXPECT_EQ(r.left, p.left) << p.what;
    EXPECT_EQ(r.top, p.top) << p.what;
    EXPECT_EQ(r.Width(), p.width) << p.what;
    EXPECT_EQ(r.Height(), p.height) << p.what;
  }
  // Cells are numbered along the rows, five to a row: cell 7 stands at row 1, column 2 and sends
  // command 10953. The first ID is written out as a number here, so moving the cells' command
  // range fails this test.
  for (int k = 0; k < Tab::kBinCellCount; ++k) {
    int row = -1, col = -1;
    t->BinCell(k)->GetDisplayPos(&row, &col);
    EXPECT_EQ(row, k / 5);
    EXPECT_EQ(col, k % 5);
    EXPECT_EQ(t->BinCell(k)->GetCommandID(), 10946 + k);
  }
  // The window shows the tab in the materials tab's place.
  EXPECT_EQ(window()->RightTab(TorvaSetupWindow::kMaterialsTab), t);
}

TEST_F(MaterialsTabTest, AFreshEditMaterialCopiesTheDefaultAndStaysOutOfTheCells) {
  auto* base = dynamic_cast<MaterialX*>(scene->material("defaultMtl"));
  ASSERT_NE(base, nullptr);
  // The default is changed before InitMaterialTab because the copy is taken there. 0.25 comes back
  // below as the material's transparency and as 25 on slider 3.
  base->setTransparency(0.25);
  tab()->InitMaterialTab();
  TorvaMaterialStyle* swatch = edited();
  ASSERT_NE(swatch, nullptr);
  // rfind with position 0 can match only at the start, so this is a prefix test; the next line
  // then demands that something follows the prefix.
  EXPECT_EQ(std::string(swatch->GetName()).rfind("New Material.", 0), 0u) << swatch->GetName();
  EXPECT_NE(std::string(swatch->GetName()), "New Material.");
  EXPECT_DOUBLE_EQ(material()->getTransparency(), 0.25);
  EXPECT_TRUE(material()->locked);
  EXPECT_TRUE(tab()->IsScratch());
  // A negative row means the swatch has no cell, yet the bin's list still finds it by its name tag
  // on the next line.
  EXPECT_LT(swatch->GetRow(), 0);
  EXPECT_EQ(bin()->GetNamedStyle(swatch->GetNameTag()), swatch);
  EXPECT_EQ(tab()->EditSwatch()->GetStyle(), swatch);
  EXPECT_EQ(window()->GetMaterialEditorControl(), tab()->EditSwatch());
  EXPECT_EQ(tab()->NameField()->Text(), swatch->GetName());
  EXPECT_DOUBLE_EQ(tab()->Slider(3)->GetValue(), 25);

  // A second fresh one gets a name of its own; the untouched first one is
  // let go (unlocked) but stays in the scene until a purge.
  const std::string first = swatch->GetName();
  // The pointer is kept before the second InitMaterialTab, since material() follows whatever is
  // being edited at the time of the call.
  MaterialX* firstMaterial = material();
  tab()->InitMaterialTab();
  EXPECT_NE(edited()->GetName(), first);
  EXPECT_FALSE(firstMaterial->locked);
}

// What leaving the edit material does to its lock: a scratch material and
// one left out of the bin are let go, one in a cell keeps its lock.
TEST_F(MaterialsTabTest, LeavingAMaterialUnlocksItUnlessItIsInTheBin) {
  struct Case {
    const char* what;
    bool edited, inCell;
    bool lockedAfter;
  };
  const Case cases[] = {{"untouched scratch", false, false, false},
                        {"edited, in no cell", true, false, false},
                        {"edited, in a cell", true, true, true}};
  for (const Case& c : cases) {
    tab()->InitMaterialTab();
    TorvaMaterialStyle* left = edited();
    // The message alone makes the material count as edited; the slider need not have moved.
    if (c.edited) send(Tab::kTransparencyID, 0);
    if (c.inCell) bin()->AddStyle(left, 0, 0);
    MaterialX* leftMaterial = left->GetMaterial();
    // The next swatch goes to row 1 so that it never meets the one the third case puts in cell 0,
    // 0.
    TorvaMaterialStyle* next = placed("Next", 1, 0);
    tab()->SetEditMaterial(next);
    EXPECT_EQ(edited(), next) << c.what;
    EXPECT_TRUE(next->GetMaterial()->locked) << c.what;
    EXPECT_EQ(leftMaterial->locked, c.lockedAfter) << c.what;
    // Each pass places its own "Next" in the same cell, so this one is removed before the loop
    // comes round.
    bin()->DeleteItem(next);
  }
}

TEST_F(MaterialsTabTest, ASwatchOfTheSameNameOnlyReloadsTheControls) {
  TorvaMaterialStyle* shown = edited();
  // The value is set on the material directly and no control hears of it. Slider 4 reading 40
  // afterwards shows that the call with the twin did load the controls again.
  material()->setReflectivity(0.4);
  auto* twin = new TorvaMaterialStyle(scene);
  // The equal name tag is what makes SetEditMaterial treat the twin as the swatch already shown;
  // the two are different objects with that name in common.
  twin->SetNameTag(shown->GetNameTag(), nullptr);
  tab()->SetEditMaterial(twin);
  EXPECT_EQ(edited(), shown);
  EXPECT_TRUE(tab()->IsScratch());
  EXPECT_DOUBLE_EQ(tab()->Slider(4)->GetValue(), 40);
  // The bin's list held the name: the twin stayed the caller's.
  EXPECT_EQ(bin()->GetNamedStyle(shown->GetNameTag()), shown);
  delete twin;
}

TEST_F(MaterialsTabTest, EachSliderReachesItsValueInTheMaterial) {
  // read fetches the one material value a slider stands for. The lambdas below capture nothing,
  // which is what lets them convert to this plain function pointer.
  struct Case {
    int slider;
    double value;
    double (*read)(MaterialX&);
    double expected;
  };
  // Sharpness goes into the material as it stands, 80 to 80. The other four sliders are
  // percentages, so 70 becomes 0.7, and the bump height also takes negative values, -30 becoming
  // -0.3.
  const Case cases[] = {
      {0, 80,
       [](MaterialX& m) {
         double e = 0, s = 0;
         m.getSpecular(&e, &s);
         return e;
       },
       80},
      {1, 70,
       [](MaterialX& m) {
         double e = 0, s = 0;
         m.getSpecular(&e, &s);
         return s;
       },
       0.7},
      {2, -30, [](MaterialX& m) { return m.getBumpHeight(); }, -0.3},
      {3, 45, [](MaterialX& m) { return m.getTransparency(); }, 0.45},
      {4, 15, [](MaterialX& m) { return m.getReflectivity(); }, 0.15},
  };
  for (const Case& c : cases) {
    tab()->Slider(c.slider)->SetValue(c.value);
    // The slider IDs run on from kSharpnessID in slider order, so adding the index addresses the
    // right one; index 4 is reflectivity.
    send(Tab::kSharpnessID + c.slider, 0);
    EXPECT_NEAR(c.read(*material()), c.expected, 1e-9) << c.slider;
    // Loaded back into the controls, the slider shows what it set.
    tab()->MaterialToSliders();
    EXPECT_NEAR(tab()->Slider(c.slider)->GetValue(), c.value, 1e-9) << c.slider;
  }
  EXPECT_FALSE(tab()->IsScratch());
}

TEST_F(MaterialsTabTest, ASliderDragIsOneUndoStepAndEveryChangeIsSavedAndShown) {
  bin()->AddStyle(edited(), 0, 2);
  const std::string file = swatchFile(edited()->GetName());
  const int before = undoSteps();
  // The slider already stands at 5 when the press is reported. The undo step has to hold the
  // material as it was before that 5 is written, or the undo at the end would give 0.05 instead of
  // 0.
  tab()->Slider(3)->SetValue(5);
  send(Tab::kTransparencyID, qrControl::eMsgBeginInteraction);
  for (int i = 1; i <= 10; ++i) {
    // The file is removed before every change, so finding it again proves that this very message
    // wrote it and not an earlier one.
    std::filesystem::remove(file);
    // The drag runs from 10 at i = 1 to 55 at i = 10, which the material holds as 0.10 to 0.55.
    tab()->Slider(3)->SetValue(5 + 5 * i);
    send(Tab::kTransparencyID, qrControl::eMsgChanged);
    EXPECT_NEAR(material()->getTransparency(), (5 + 5 * i) / 100.0, 1e-9) << i;
    EXPECT_TRUE(std::filesystem::exists(file)) << i;
  }
  // Only the message that begins the interaction records a step; the ten changes after it add
  // none.
  EXPECT_EQ(undoSteps(), before + 1);
  // Eleven updates are the one at the press and the ten during the drag.
  EXPECT_EQ(callCount(std::string("palette updates ") + edited()->GetName()), 11);
  // Undone, the material and the slider are back where the drag began.
  window()->DoUndo();
  EXPECT_NEAR(material()->getTransparency(), 0.0, 1e-9);
  EXPECT_NEAR(tab()->Slider(3)->GetValue(), 0.0, 1e-9);
}

TEST_F(MaterialsTabTest, TheDrawingStyleDecidesWhichControlsWork) {
  // transparencyOnly leaves just slider 3 working, and colourAndTransparencyRows just map rows 0
  // and 3. Both matter only where allSliders and allRows are false, as with the absolute style.
  struct Case {
    int style;
    bool options, allSliders, transparencyOnly, allRows, colourAndTransparencyRows, colour;
  };
  const Case cases[] = {
      {MaterialX::STANDARD, false, true, false, true, false, true},
      {MaterialX::CARTOON, false, true, false, true, false, true},
      {MaterialX::ABSOLUTE, false, false, true, false, true, true},
      {MaterialX::MATTE, false, false, false, false, false, false},
      {MaterialX::SHADOW_CATCHER, false, false, false, false, false, false},
      {MaterialX::WIREFRAME, true, true, false, true, false, true},
      {MaterialX::HIDDENLINE, true, true, false, true, false, true},
      {8, false, true, false, true, false, true},
  };
  for (const Case& c : cases) {
    // setStyle changes only the material, so MaterialToSliders must follow before the controls can
    // be checked.
    material()->setStyle(c.style);
    tab()->MaterialToSliders();
    // A style number at or above kStyleCount has no radio of its own; the standard radio is
    // expected to be lit for it, and the controls to work as they do for the standard style.
    const int shown = c.style < MaterialX::kStyleCount ? c.style : MaterialX::STANDARD;
    for (int k = 0; k < MaterialX::kStyleCount; ++k)
      EXPECT_EQ(tab()->StyleRadio(k)->IsCheckOn(), k == shown) << c.style << " radio " << k;
    EXPECT_EQ(!tab()->OptionsButton()->IsDisabled(), c.options) << c.style;
    for (int i = 0; i < Tab::kSliderCount; ++i)
      EXPECT_EQ(!tab()->Slider(i)->IsDisabled(), c.allSliders || (c.transparencyOnly && i == 3))
          << c.style << " slider " << i;
    for (int row = 0; row < Tab::kMapRowCount; ++row) {
      const bool on = c.allRows || (c.colourAndTransparencyRows && (row == 0 || row == 3));
      EXPECT_EQ(!tab()->Chooser(row)->IsDisabled(), on) << c.style << " row " << row;
      EXPECT_EQ(!tab()->MapBox(row)->IsDisabled(), on) << c.style << " row " << row;
      EXPECT_EQ(!tab()->LayerMenu(row)->IsDisabled(), on) << c.style << " row " << row;
    }
    EXPECT_EQ(!tab()->ColorControl()->IsDisabled(), c.colour) << c.style;
    EXPECT_EQ(!tab()->Dropper()->IsDisabled(), c.colour) << c.style;
  }
}

// Cartoon shading changes the users' geometry: switching to or from it
// rebuilds the objects whose material list names the material.
TEST_F(MaterialsTabTest, LeavingOrTakingCartoonRebuildsTheMaterialsUsers) {
  struct Case {
    int from, to;
    bool rebuilt;
  };
  const Case cases[] = {{MaterialX::CARTOON, MaterialX::STANDARD, true},
                        {MaterialX::STANDARD, MaterialX::CARTOON, true},
                        {MaterialX::STANDARD, MaterialX::MATTE, false}};
  auto* user = new DirtyProbe(scene, "User");
  // Naming the material in slot 0 of the list is what makes this object a user of it. The other
  // probe is given no such name and must stay untouched.
  user->setMtlListName(0, edited()->GetName(), true);
  auto* other = new DirtyProbe(scene, "Other");
  for (const Case& c : cases) {
    // The starting style is set on the material itself and the probes are cleared after that, so
    // the bits read below can come only from the radio's message.
    material()->setStyle(c.from);
    user->dirtied = other->dirtied = 0;
    // A style's radio has the first radio's ID plus the style number.
    send(Tab::kFirstStyleRadioID + c.to, 0);
    EXPECT_EQ(material()->getStyle(), c.to);
    // Only the mesh bit is looked at for the user, so the change to matte may mark other things
    // stale. For the other probe a single bit of any sort is a failure.
    EXPECT_EQ((user->dirtied & Object::kMeshStale) != 0, c.rebuilt) << c.from << " to " << c.to;
    EXPECT_EQ(other->dirtied, 0) << c.from << " to " << c.to;
    EXPECT_TRUE(tab()->StyleRadio(c.to)->IsCheckOn());
  }
}

TEST_F(MaterialsTabTest, TheColourWellAndTheEyedropperSetTheDiffuseColour) {
  for (long sender : {long(Tab::kColorControlID), long(Tab::kDropperID)}) {
    // Red differs between the passes, 0 for the colour control and then full for the eyedropper,
    // so the second pass cannot succeed on the colour left by the first.
    const unsigned short red = sender == Tab::kDropperID ? 65535 : 0;
    // The eyedropper's case puts its colour in the colour control as well, since that is where the
    // tab reads it from. 32768 of 65535 is 0.500008, not quite a half, hence the tolerance of
    // 1e-4.
    tab()->ColorControl()->SetColor(qrColor(red, 32768, 65535, qrColor::eRGB));
    const int before = undoSteps();
    send(sender, 0);
    EXPECT_NEAR(material()->getDiffuse().r, red / 65535.0, 1e-4) << sender;
    EXPECT_NEAR(material()->getDiffuse().g, 0.5, 1e-4) << sender;
    EXPECT_NEAR(material()->getDiffuse().b, 1.0, 1e-4) << sender;
    EXPECT_EQ(undoSteps(), before + 1) << sender;
  }
}

TEST_F(MaterialsTabTest, TheBinScrollsOverItsRowsAndShowsTheirSwatches) {
  // The maximum is the highest used row less one, and never below 0: row 4 gives 3, row 2 gives 1,
  // and row 0 or an empty bin gives 0. Three rows show at once, so the last position always has an
  // empty row within view.
  struct Case {
    int highestRow;  // -1: an empty bin
    int maximum;
  };
  for (const Case& c : {Case{-1, 0}, Case{0, 0}, Case{2, 1}, Case{4, 3}}) {
    bin()->ClearList();
    // Clearing the list takes the edited swatch too, so the tab must drop its pointer before the
    // controls are set up again.
    tab()->ForgetEditMaterial();
    // One swatch goes in each row, along a diagonal: row 3 has its swatch in column 3. A cell
    // showing the wrong row or column therefore shows up as a mismatch.
    for (int row = 0; row <= c.highestRow; ++row) placed(("Row" + std::to_string(row)).c_str(), row, row % 5);
    window()->SetupMaterialControls(true, false);
    EXPECT_EQ(tab()->ScrollBar()->GetMin(), 0) << c.highestRow;
    EXPECT_EQ(tab()->ScrollBar()->GetMax(), c.maximum) << c.highestRow;
    for (int k = 0; k < Tab::kBinCellCount; ++k) {
      const int row = k / 5, col = k % 5;
      TorvaStyle* expected = row <= c.highestRow && col == row % 5 ? bin()->GetStyleForPos(row, col) : nullptr;
      EXPECT_EQ(tab()->BinCell(k)->GetStyle(), expected) << c.highestRow << " cell " << k;
    }
  }
  // At the last position rows 3 and 4 show above an empty row; the arrows
  // and pages move by one row and by three, held to the range.
  const struct {
    // These steps build on each other and on the bin the last case above left, with rows 0 to 4
    // and a maximum of 3. From 3 a line back gives 2, a line on gives 3, a further line stays at
    // 3, a page back gives 0 and a page on gives 3. The code carries the position only for
    // eScrollOther.
    long type, code, position;
  } steps[] = {{qrScrollbar::eScrollOther, 3, 3},     {qrScrollbar::eScrollLineToMin, 0, 2},
               {qrScrollbar::eScrollLineToMax, 0, 3}, {qrScrollbar::eScrollLineToMax, 0, 3},
               {qrScrollbar::eScrollPageToMin, 0, 0}, {qrScrollbar::eScrollPageToMax, 0, 3}};
  for (const auto& s : steps) {
    send(Tab::kScrollBarID, s.code, false, false, s.type);
    EXPECT_EQ(tab()->ScrollBar()->GetPos(), s.position) << s.type;
    EXPECT_EQ(window()->GetBinScroll(TorvaOptionsWindow::kMaterialTab), s.position);
  }
  // At position 3 the top cells show bin row 3, so cell 3 is row 3, column 3, and cell 9, in the
  // second line, is row 4, column 4.
  EXPECT_EQ(tab()->BinCell(3)->GetStyle(), bin()->GetStyleForPos(3, 3));
  EXPECT_EQ(tab()->BinCell(9)->GetStyle(), bin()->GetStyleForPos(4, 4));
  // The comparison above would also hold if both sides were null, so this makes sure there is a
  // swatch.
  EXPECT_NE(tab()->BinCell(9)->GetStyle(), nullptr);
  for (int k = 10; k < 15; ++k) EXPECT_EQ(tab()->BinCell(k)->GetStyle(), nullptr) << k;
}

TEST_F(MaterialsTabTest, ClickingCellsSelectsSwatchesAndShiftTogglesThem) {
  TorvaMaterialStyle* a = placed("A", 0, 0);
  TorvaMaterialStyle* b = placed("B", 0, 1);
  window()->SetupMaterialControls(true, false);
  send(Tab::kFirstBinCellID, 0);
  EXPECT_EQ(a->GetSelectionState(), 1);
  send(Tab::kFirstBinCellID + 1, 0, true);
  // B joins while A is selected and gets 2 where A has 1; a swatch out of the selection has 0.
  EXPECT_EQ(b->GetSelectionState(), 2);
  send(Tab::kFirstBinCellID + 1, 0, true);
  EXPECT_EQ(b->GetSelectionState(), 0);
  EXPECT_EQ(a->GetSelectionState(), 1);
  // Each of the three clicks so far has told the dock once, the one that took B out included.
  EXPECT_EQ(callCount("dock selection 5"), 3);
  // A plain click on an empty cell, then one on the background, clear it.
  send(Tab::kFirstBinCellID + 1, 0, true);
  // Cell 7 is row 1, column 2, where nothing was placed. The shift click before it put B back, so
  // two swatches have to be cleared.
  send(Tab::kFirstBinCellID + 7, 0);
  EXPECT_EQ(a->GetSelectionState() + b->GetSelectionState(), 0);
  send(Tab::kFirstBinCellID + 1, 0);
  qrEvent press(tab(), nullptr, Point{0, 0}, 0, eEventMouseDown);
  tab()->OnMouseDown(press);
  EXPECT_EQ(b->GetSelectionState(), 0);
  // None of it is an edit.
  EXPECT_EQ(callCount(std::string("palette updates ") + edited()->GetName()), 0);
}

TEST_F(MaterialsTabTest, CommittingANameRenamesTheMaterialAndItsSwatchFile) {
  bin()->AddStyle(edited(), 0, 0);
  const std::string old = edited()->GetName();
  send(Tab::kReflectivityID, 0);  // writes its swatch file
  ASSERT_TRUE(std::filesystem::exists(swatchFile(old.c_str())));
  // Counted after the edit above, so that only steps made through the name field are measured.
  const int steps = undoSteps();

  // Typing, Tab without a change, and an empty commit change nothing.
  tab()->NameField()->SetText("Gold");
  // A changed message while "Gold" is in the field must not rename; only a commit may.
  send(Tab::kNameFieldID, qrControl::eMsgChanged);
  tab()->NameField()->SetText(old.c_str());
  send(Tab::kNameFieldID, qrControl::eMsgCommit);
  tab()->NameField()->SetText("");
  send(Tab::kNameFieldID, qrControl::eMsgCommit);
  EXPECT_EQ(edited()->GetName(), old);
  EXPECT_EQ(undoSteps(), steps);

  tab()->NameField()->SetText("Gold");
  send(Tab::kNameFieldID, qrControl::eMsgCommit);
  EXPECT_STREQ(edited()->GetName(), "Gold");
  EXPECT_NE(scene->material("Gold"), nullptr);
  EXPECT_EQ(scene->material(old.c_str()), nullptr);
  EXPECT_TRUE(std::filesystem::exists(swatchFile("Gold")));
  EXPECT_FALSE(std::filesystem::exists(swatchFile(old.c_str())));
  EXPECT_EQ(tab()->NameField()->Text(), "Gold");
  EXPECT_EQ(undoSteps(), steps + 1);

  // A name another member bears is made unique.
  new ObjectP(scene, "Silver");
  tab()->NameField()->SetText("Silver");
  send(Tab::kNameFieldID, qrControl::eMsgCommit);
  EXPECT_STRNE(edited()->GetName(), "Silver");
  EXPECT_EQ(std::string(edited()->GetName()).rfind("Silver", 0), 0u) << edited()->GetName();
  // The field must show the name actually given, not the "Silver" that was typed.
  EXPECT_EQ(tab()->NameField()->Text(), edited()->GetName());
}

TEST_F(MaterialsTabTest, OptionsOpenTheLineStylesOptionsAndEndAsAnEdit) {
  // The options button works only for the line styles, so one of them has to be picked first.
  send(Tab::kFirstStyleRadioID + MaterialX::WIREFRAME, 0);
  ASSERT_FALSE(tab()->OptionsButton()->IsDisabled());
  // Picking the style is an edit with calls of its own; clearing the log leaves the counts below
  // to the options button.
  window()->ClearCalls();
  send(Tab::kOptionsButtonID, 0);
  EXPECT_EQ(callCount("material options"), 1);
  EXPECT_EQ(callCount(std::string("palette updates ") + edited()->GetName()), 1);
  EXPECT_TRUE(tab()->StyleRadio(MaterialX::WIREFRAME)->IsCheckOn());
}

TEST_F(MaterialsTabTest, TheWindowHandsItsMaterialCallsToTheTab) {
  TorvaMaterialStyle* first = edited();
  // The run's start gives the tab a fresh material.
  window()->InitTabs();
  EXPECT_NE(edited(), first);
  EXPECT_EQ(window()->GetEditMaterial(), edited());
  TorvaMaterialStyle* cell = placed("Cell", 0, 0);
  window()->SetEditMaterial(cell);
  EXPECT_EQ(tab()->GetEditMaterial(), cell);
  window()->ShowMaterialTab();
  EXPECT_EQ(window()->GetRightTab(), TorvaSetupWindow::kMaterialsTab);
  EXPECT_EQ(window()->CurrentRightTab(), tab());
  // An emptied bin took the edited swatch with it: the tab lets go of it.
  bin()->ClearList();
  // Clearing the list does not reach the tab by itself here; the refresh is what makes it notice
  // that its swatch is gone.
  window()->RefreshTab(TorvaOptionsWindow::kMaterialTab, true);
  EXPECT_EQ(window()->GetEditMaterial(), nullptr);
  EXPECT_EQ(tab()->EditSwatch()->GetStyle(), nullptr);
  EXPECT_EQ(tab()->BinCell(0)->GetStyle(), nullptr);
}

TEST_F(MaterialsTabTest, ClosingTheWindowDropsAnEditedSwatchThatHasNoCell) {
  for (bool inCell : {false, true}) {
    tab()->InitMaterialTab();
    if (inCell) bin()->AddStyle(edited(), 0, 0);
    // The name is copied because the first pass deletes the swatch with the window, and a pointer
    // to its text would then be left dangling.
    const std::string name = edited()->GetName();
    app.DeleteOptionsWindow();
    EXPECT_EQ(bin()->GetNamedStyle(name.c_str()) != nullptr, inCell) << inCell;
    // The window is made again so that the next pass has a tab to work with.
    app.InitOptionsWindow();
  }
}

}  // namespace
