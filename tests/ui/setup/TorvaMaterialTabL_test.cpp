// The Set-Up window's material palette: its docks and chips, the docks
// loaded from the current object's slots and shown by a primitive's kind,
// drops and clicks on the docks, swapping and clearing the selected
// docks, and what the material manager asks of it.
#include "ui/setup/TorvaMaterialTabL.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <cstdint>
#include <string>
#include <utility>

#include "app/styles/TorvaSwatches.h"
#include "materials/MaterialX.h"
#include "scene/ObjectP.h"
#include "tests/support/WhileWaiting.h"
#include "tests/ui/setup/MaterialsTabTestSupport.h"
#include "ui/panels/TorvaProfToolbar.h"
#include "ui/panels/swatches/TorvaSwatchCell.h"
#include "ui/setup/TorvaSceneViewer.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrPictureButton.h"

namespace {

using Palette = TorvaMaterialTabL;

class PaletteTest : public setuptest::MaterialsTabTest {
 protected:
  Palette* palette() { return window()->PaletteTab(); }

  // The box, of that primitive kind, as the only selected object.
  void selectBox(int kind) {
    box->setPrimitiveType(kind);
    scene->select(box);
    app.objectManager.ObjectSelectionChanged();
  }
  // A material in the scene, with a swatch in the bin when placed.
  TorvaMaterialStyle* swatchFor(const char* name) { return placed(name, 0, bin()->RecalcRowCount()); }
  void setSlot(int slot, const char* name) { box->setMtlListName(slot, name, true); }
  // The box as a selected cube whose slots hold these materials, each with
  // a swatch in the bin.
  void dockOnCube(std::initializer_list<std::pair<int, const char*>> slots) {
    for (const auto& [slot, name] : slots) {
      if (!bin()->GetNamedStyle(name)) swatchFor(name);
      setSlot(slot, name);
    }
    selectBox(ObjectP::kCube);
  }
  TorvaMaterialStyle* swatch(const char* name) { return bin()->GetNamedStyle(name); }
  // The material editor's bin cells.
  qrArrayClass<TorvaSwatchCell*>* binCells() {
    cells.del(0, cells.count, true);
    for (int i = 0; i < TorvaMaterialsTabR::kBinCellCount; ++i) cells.add(tab()->BinCell(i));
    return &cells;
  }
  qrArrayClass<TorvaSwatchCell*> cells;
  // The bin's main and (when given) extra selection.
  void selectInBin(const char* main, const char* extra) {
    bin()->SetSelection(swatch(main), false);
    if (extra) bin()->SetSelection(swatch(extra), true);
  }
  std::string slotOf(ObjectP* object, int slot) {
    NameTag* tag = object->getMtlListName(slot, true);
    return tag && tag->name() ? tag->name() : "";
  }
  int shownDocks() {
    int n = 0;
    for (int i = 0; i < Palette::kDockCount; ++i) {
      EXPECT_EQ(palette()->Dock(i)->IsHidden(), palette()->Chip(i)->IsHidden()) << i;
      n += !palette()->Dock(i)->IsHidden();
    }
    return n;
  }
  // A click on a dock as the dock reports it.
  void clickDock(int slot, bool shift) {
    qrEvent event(palette(), nullptr, Point{0, 0}, 0, eEventCommand);
    event.m_SenderID = Palette::kFirstDockID + slot;
    event.m_ShiftDown = shift;
    palette()->OnCommand(event);
  }
};

using setuptest::rectIn;

TEST_F(PaletteTest, DocksAndChipsStandInTwoRowsOfThree) {
  ASSERT_NE(palette(), nullptr);
  EXPECT_EQ(window()->MaterialPalette(), palette());
  const long docks[Palette::kDockCount][2] = {{13, 6}, {112, 6}, {211, 6}, {13, 74}, {112, 74}, {211, 74}};
  const long chips[Palette::kDockCount][2] = {{80, 50}, {179, 50}, {278, 50}, {80, 118}, {179, 118}, {278, 118}};
  for (int i = 0; i < Palette::kDockCount; ++i) {
    const qrRect d = rectIn(palette()->Dock(i), palette());
    EXPECT_EQ(d.left, docks[i][0]) << i;
    EXPECT_EQ(d.top, docks[i][1]) << i;
    EXPECT_EQ(d.Width(), 60) << i;
    EXPECT_EQ(d.Height(), 60) << i;
    const qrRect c = rectIn(palette()->Chip(i), palette());
    EXPECT_EQ(c.left, chips[i][0]) << i;
    EXPECT_EQ(c.top, chips[i][1]) << i;
    EXPECT_EQ(c.Width(), 13) << i;
    EXPECT_EQ(c.Height(), 13) << i;
    EXPECT_EQ(palette()->Dock(i)->GetID(), 10801 + i);
    EXPECT_EQ(palette()->Dock(i)->GetDragKind(), qrDragCtl::eDragMaterialSwatch);
    EXPECT_EQ(palette()->Chip(i)->GetCommandID(), 10807 + i);
    EXPECT_EQ(palette()->Chip(i)->GetDragKind(), qrDragCtl::eDragMaterialChip);
    EXPECT_NE(palette()->Chip(i)->GetOffPicture(), nullptr) << i;
  }
}

TEST_F(PaletteTest, APrimitiveShowsTheDocksItsKindUsesWhileThePaletteIsShown) {
  struct Case {
    int kind;
    int docks;
  };
  const Case cases[] = {{ObjectP::kCube, 6},     {ObjectP::kCylinder, 3}, {ObjectP::kCone, 2},  {ObjectP::kPyramid3, 4},
                        {ObjectP::kPyramid4, 5}, {ObjectP::kSphere, 1},   {ObjectP::kTorus, 1}, {ObjectP::kCustom, 1}};
  window()->ShowWindow();
  window()->HandlePaletteCheck(true);
  for (const Case& c : cases) {
    selectBox(c.kind);
    EXPECT_EQ(shownDocks(), c.docks) << c.kind;
    EXPECT_FALSE(palette()->IsHidden()) << c.kind;
  }
  // An extruded object and no selection show all six.
  selectExtruded();
  EXPECT_EQ(shownDocks(), 6);
  selectBox(ObjectP::kCone);
  scene->select(nullptr);
  app.objectManager.ObjectSelectionChanged();
  EXPECT_EQ(shownDocks(), 6);
  // With the box off, a primitive leaves all six shown (looked at with the
  // tab itself shown, which the box would hide).
  selectBox(ObjectP::kCone);
  window()->HandlePaletteCheck(false);
  selectBox(ObjectP::kSphere);
  palette()->ShowWindow();
  EXPECT_EQ(shownDocks(), 6);
  // Turning it on sizes the palette at once.
  window()->HandlePaletteCheck(true);
  EXPECT_EQ(shownDocks(), 1);
}

TEST_F(PaletteTest, DocksShowTheSwatchesOfTheCurrentObjectsSlots) {
  TorvaMaterialStyle* gold = swatchFor("Gold");
  new MaterialX(scene, "Loose");
  setSlot(0, "Gold");
  setSlot(1, "defaultMtl");
  setSlot(2, "Loose");
  setSlot(3, "Gold");
  const int before = bin()->count;
  selectBox(ObjectP::kCube);
  EXPECT_EQ(palette()->Dock(0)->GetStyle(), gold);
  EXPECT_EQ(palette()->Dock(1)->GetStyle(), nullptr);
  EXPECT_EQ(palette()->Dock(3)->GetStyle(), gold);
  // A material without a swatch gets one, in the bin's list but no cell.
  auto* loose = dynamic_cast<TorvaMaterialStyle*>(palette()->Dock(2)->GetStyle());
  ASSERT_NE(loose, nullptr);
  EXPECT_STREQ(loose->GetName(), "Loose");
  EXPECT_EQ(bin()->GetNamedStyle("Loose"), loose);
  EXPECT_LT(loose->GetRow(), 0);
  EXPECT_EQ(bin()->count, before + 1);
  // Loaded again, it is found rather than made twice.
  window()->MaterialPaletteChanged();
  EXPECT_EQ(palette()->Dock(2)->GetStyle(), loose);
  EXPECT_EQ(bin()->count, before + 1);
  // Without a current object every dock is empty.
  scene->select(nullptr);
  app.objectManager.ObjectSelectionChanged();
  for (int i = 0; i < Palette::kDockCount; ++i) EXPECT_EQ(window()->GetDockStyle(i), nullptr) << i;
}

TEST_F(PaletteTest, ADropOnADockGivesItsSlotToEverySelectedObject) {
  // Two alike cubes, so that nobody is asked before both change.
  auto* other = new ObjectP(scene, "Other");
  other->setPrimitiveType(ObjectP::kCube);
  TorvaMaterialStyle* gold = swatchFor("Gold");
  setSlot(4, "Blue");
  other->setMtlListName(4, "Blue", true);
  selectBox(ObjectP::kCube);
  scene->selectAdd(other);
  const int steps = undoSteps();
  // The material manager puts the dropped swatch in, then tells the palette.
  palette()->Dock(4)->SetStyle(gold, true);
  window()->ReplacedDock(Palette::kFirstDockID + 4);
  EXPECT_EQ(slotOf(box, 4), "Gold");
  EXPECT_EQ(slotOf(other, 4), "Gold");
  EXPECT_EQ(undoSteps(), steps + 1);
  // The viewer empties a dock it filled: the slot goes back to the default.
  window()->SetDockStyle(4, nullptr);
  EXPECT_EQ(slotOf(box, 4), "defaultMtl");
  EXPECT_EQ(slotOf(other, 4), "defaultMtl");
  window()->SetDockStyle(1, gold);
  EXPECT_EQ(window()->GetDockStyle(1), gold);
  EXPECT_EQ(slotOf(box, 1), "Gold");
  EXPECT_EQ(undoSteps(), steps + 3);
}

// Drags the material manager carries out end in the palette: a bin
// swatch dropped on a dock, and a dock's swatch moved to another dock.
TEST_F(PaletteTest, SwatchesDraggedOntoDocksReachTheSelectedObjects) {
  struct Case {
    bool fromDock;
    const char* dragged;
    const char* slot0;
  };
  for (const Case& c : {Case{false, "Gold", "Blue"}, Case{true, "Silver", "defaultMtl"}}) {
    dockOnCube({{0, "Blue"}, {3, "Red"}});
    TorvaMaterialStyle* dragged = swatchFor(c.dragged);
    TorvaSwatchCell* source = nullptr;
    if (c.fromDock) {
      window()->SetDockStyle(0, dragged);
      source = palette()->Dock(0);
    } else {
      window()->SetupMaterialControls(true, false);
      source = TorvaSwatchCell::GetControlWithStyle(*binCells(), dragged);
    }
    ASSERT_NE(source, nullptr) << c.dragged;
    qrDragCtl::m_DragContents = reinterpret_cast<uintptr_t>(static_cast<TorvaStyle*>(dragged));
    EXPECT_TRUE(app.materialManager->HandleMatDrag(source, palette()->Dock(3))) << c.dragged;
    qrDragCtl::m_DragContents = 0;
    EXPECT_EQ(slotOf(box, 3), c.dragged);
    EXPECT_EQ(slotOf(box, 0), c.slot0) << c.dragged;
    EXPECT_EQ(palette()->Dock(3)->GetStyle(), dragged) << c.dragged;
  }
}

TEST_F(PaletteTest, ClickingDocksSelectsTheirSwatchesInTheBin) {
  dockOnCube({{0, "Gold"}, {1, "Blue"}});
  TorvaMaterialStyle* gold = swatch("Gold");
  TorvaMaterialStyle* blue = swatch("Blue");
  clickDock(0, false);
  EXPECT_EQ(gold->GetSelectionState(), 1);
  clickDock(1, true);
  EXPECT_EQ(blue->GetSelectionState(), 2);
  // Shift on an empty dock changes nothing; a plain click on one clears.
  clickDock(5, true);
  EXPECT_EQ(gold->GetSelectionState(), 1);
  EXPECT_EQ(blue->GetSelectionState(), 2);
  clickDock(5, false);
  EXPECT_EQ(gold->GetSelectionState() + blue->GetSelectionState(), 0);
  // A click on the background clears as well.
  clickDock(1, false);
  qrEvent press(palette(), nullptr, Point{0, 0}, 0, eEventMouseDown);
  palette()->OnMouseDown(press);
  EXPECT_EQ(blue->GetSelectionState(), 0);
}

TEST_F(PaletteTest, SwapExchangesTheMainAndTheExtraSelectedDocks) {
  dockOnCube({{1, "Gold"}, {2, "Blue"}, {3, "Red"}, {4, "Gold"}});
  selectInBin("Gold", "Blue");
  // Docks 1 and 4 both hold the main selection: the scan stops at dock 2
  // with dock 1 as the main one.
  window()->SwapMaterials();
  EXPECT_EQ(slotOf(box, 1), "Blue");
  EXPECT_EQ(slotOf(box, 2), "Gold");
  EXPECT_EQ(slotOf(box, 3), "Red");
  EXPECT_EQ(slotOf(box, 4), "Gold");
  EXPECT_EQ(palette()->Dock(1)->GetStyle(), swatch("Blue"));
  EXPECT_EQ(palette()->Dock(2)->GetStyle(), swatch("Gold"));
}

TEST_F(PaletteTest, SwapWithoutBothSelectionsTellsTheUserAndChangesNothing) {
  dockOnCube({{0, "Gold"}, {1, "Blue"}});
  selectInBin("Gold", nullptr);
  const int steps = undoSteps();
  app.SetQuiet(false);
  halvoren_test::WhileWaiting user(screen, [this] { screen.typeKey(platform::HostKey::Return); });
  window()->SwapMaterials();
  EXPECT_EQ(user.waitsWithAWindow(), 1);
  app.SetQuiet(true);
  EXPECT_EQ(slotOf(box, 0), "Gold");
  EXPECT_EQ(slotOf(box, 1), "Blue");
  EXPECT_EQ(undoSteps(), steps);
}

TEST_F(PaletteTest, DeleteSelectedMaterialsResetsOnlyTheSelectedDocks) {
  dockOnCube({{0, "Gold"}, {1, "Red"}, {2, "Blue"}});
  selectInBin("Gold", "Blue");
  // The profile toolbar's palette menu, through the material manager.
  TorvaProfToolbar* profile = window()->ProfileToolbar();
  qrEvent e(profile, nullptr, Point{0, 0}, 0, eEventPlatform);
  e.m_SenderID = TorvaProfToolbar::kPaletteMenuID;
  e.m_Message = TorvaProfToolbar::kDeleteMaterialsID;
  profile->OnCommand(e);
  EXPECT_EQ(slotOf(box, 0), "defaultMtl");
  EXPECT_EQ(slotOf(box, 1), "Red");
  EXPECT_EQ(slotOf(box, 2), "defaultMtl");
  EXPECT_EQ(palette()->Dock(0)->GetStyle(), nullptr);
  EXPECT_NE(palette()->Dock(1)->GetStyle(), nullptr);
  EXPECT_EQ(palette()->Dock(2)->GetStyle(), nullptr);
  EXPECT_EQ(swatch("Gold")->GetSelectionState() + swatch("Blue")->GetSelectionState(), 0);
}

TEST_F(PaletteTest, DockedMaterialsCountAsUsed) {
  TorvaMaterialStyle* spare = swatchFor("Spare");
  dockOnCube({{3, "Gold"}});
  TorvaMaterialStyle* gold = swatch("Gold");
  EXPECT_TRUE(window()->CheckMaterialUsed(gold->GetNameTag()));
  EXPECT_FALSE(window()->CheckMaterialUsed(spare->GetNameTag()));
  // "Select All Unused" passes over the docked one.
  app.materialManager->SelectUnusedMaterials();
  EXPECT_EQ(gold->GetSelectionState(), 0);
  EXPECT_NE(spare->GetSelectionState(), 0);
}

TEST_F(PaletteTest, AnEditOfADockedMaterialRedrawsThePreview) {
  bin()->AddStyle(edited(), 0, 4);
  setSlot(2, edited()->GetName());
  selectBox(ObjectP::kCube);
  ASSERT_EQ(palette()->Dock(2)->GetStyle(), edited());
  window()->ClearCalls();
  auto* viewer = window()->SceneViewer();
  for (bool docked : {true, false}) {
    if (!docked) setSlot(2, "defaultMtl");
    viewer->ClearNeedsRedraw();
    send(TorvaMaterialsTabR::kTransparencyID, 0);
    EXPECT_EQ(viewer->NeedsRedraw(), docked) << docked;
  }
}

}  // namespace
