// The Set-Up window's lights panel: the active light's values in the
// controls, each control's edit reaching the light with its undo step, the
// light bin's cells, scrolling and index file, and the light swatch menu.
#include "ui/setup/TorvaLightingTabR.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/api/VeskPutMember.h"
#include "app/styles/TorvaMaterialManager.h"
#include "app/styles/TorvaObjectStyleManager.h"
#include "materials/MaterialX.h"
#include "scene/ObjectXStyle.h"
#include "tests/ui/setup/LightTabsTestSupport.h"
#include "ui/panels/swatches/TorvaSwatchCell.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrColorControl.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrScrollbar.h"
#include "ui/toolkit/qrSlider.h"

namespace {

using Panel = TorvaLightingTabR;
using setuptest::LightTabsTest;

// Tests that choose no light themselves expect light 1 to be the active one and check their edits
// on it. A control is first given its new value and then send() delivers the message that makes
// the panel act on it. Undo steps are compared with a count taken beforehand, so the steps made by
// the setup don't matter.
class LightsPanelTest : public LightTabsTest {
 protected:
  // Option is passed on here because clearing the bin and similar commands read modifier keys;
  // Shift extends a cell selection.
  void send(long sender, long code, bool shift = false, bool option = false, long type = eEventCommand) {
    LightTabsTest::send(lights(), sender, code, shift, option, type);
  }
  std::string indexFile() { return lightFile(swatchfiles::kLights.index); }
};

TEST_F(LightsPanelTest, TheControlsShowTheActiveLightAndOnlyWhatItCanChange) {
  struct Case {
    int index;
    bool casts;
    bool nameEnabled, castingEnabled, slidersEnabled;
  };
  // Light 3 casts no shadows, which switches off the two shadow sliders but leaves the box
  // enabled, or casting could not be turned on again.
  const Case cases[] = {
      {0, true, false, false, false},  // the ambient light: colour and intensity only
      {2, true, true, true, true},
      {3, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    LightX* l = light(c.index);
    l->setColor(Color(1.0f, 0.5f, 0.0f, 1.0f));
    l->setIntensity(0.37);
    l->setShadowDarkness(0.42);
    l->setShadowSoftness(11);
    l->setCastsShadows(c.casts);
    // The light is prepared before it becomes active, so the checks below see what choosing a
    // light loads into the controls.
    lightTab()->SetActiveLight(c.index);
    EXPECT_EQ(lights()->NameField()->Text(), l->name());
    const qrColor& shown = lights()->ColorControl()->GetColor();
    EXPECT_EQ(shown.R(), 65535);
    // Half of 65535 is 32767.5, which is rounded up here.
    EXPECT_EQ(shown.G(), 32768);
    EXPECT_EQ(shown.B(), 0);
    // Intensity and darkness are shown as percentages, so 0.37 reads 37 and 0.42 reads 42.
    // Softness is shown unscaled.
    EXPECT_DOUBLE_EQ(lights()->IntensitySlider()->GetValue(), 37);
    EXPECT_DOUBLE_EQ(lights()->DarknessSlider()->GetValue(), 42);
    EXPECT_DOUBLE_EQ(lights()->SoftnessSlider()->GetValue(), 11);
    // For the ambient light the box has to stay unchecked although the light itself was set to
    // cast shadows.
    EXPECT_EQ(lights()->ShadowCastingBox()->IsCheckOn(), c.casts && c.castingEnabled);
    EXPECT_EQ(!lights()->NameField()->IsDisabled(), c.nameEnabled);
    EXPECT_EQ(!lights()->ShadowCastingBox()->IsDisabled(), c.castingEnabled);
    EXPECT_EQ(!lights()->DarknessSlider()->IsDisabled(), c.slidersEnabled);
    EXPECT_EQ(!lights()->SoftnessSlider()->IsDisabled(), c.slidersEnabled);
    EXPECT_FALSE(lights()->IntensitySlider()->IsDisabled());
    EXPECT_FALSE(lights()->ColorControl()->IsDisabled());
    // The edit swatch refers to the light itself and not to a copy, so edits through it reach the
    // scene.
    EXPECT_EQ(lights()->GetEditLight()->GetLight(), l);
  }
}

TEST_F(LightsPanelTest, EachControlEditsTheLightWithItsUndoStepAndRedrawsTheSwatch) {
  LightX* l = light(1);
  struct Case {
    const char* what;
    long sender;
    std::function<void()> set;
    std::function<bool()> applied;
  };
  // All cases work on the same light, so their order counts: shadow casting comes before darkness
  // and softness, whose sliders are disabled for a light without shadows. The dropper reports
  // under its own ID but delivers its colour through the colour control, and its blue differs from
  // the green set before it.
  const Case cases[] = {
      {"colour", Panel::kColorControlID,
       [&] { lights()->ColorControl()->SetColor(qrColor(0, 65535, 0, qrColor::eRGB)); },
       [&] { return l->getColor().r == 0 && l->getColor().g == 1.0f; }},
      {"dropper", Panel::kDropperID, [&] { lights()->ColorControl()->SetColor(qrColor(0, 0, 65535, qrColor::eRGB)); },
       [&] { return l->getColor().b == 1.0f && l->getColor().g == 0; }},
      {"shadow casting", Panel::kShadowCastingID, [&] { lights()->ShadowCastingBox()->SetCheckOn(); },
       [&] { return l->getCastsShadows() && !lights()->DarknessSlider()->IsDisabled(); }},
      {"darkness", Panel::kDarknessID, [&] { lights()->DarknessSlider()->SetValue(25); },
       [&] { return l->getShadowDarkness() == 0.25; }},
      {"softness", Panel::kSoftnessID, [&] { lights()->SoftnessSlider()->SetValue(17); },
       [&] { return l->getShadowSoftness() == 17; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both flags are cleared before each edit, otherwise one left over from the previous case
    // would satisfy the checks below.
    lights()->GetEditLight()->SetRenderingDirty(false);
    viewer()->ClearNeedsRedraw();
    // Counted before the control is set, so setting it and sending the message together may add
    // only one step.
    const int steps = undoSteps();
    c.set();
    // The sliders record their step as the drag begins.
    send(c.sender, qrControl::eMsgBeginInteraction);
    EXPECT_TRUE(c.applied());
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_TRUE(lights()->GetEditLight()->IsRenderingDirty());
    EXPECT_TRUE(viewer()->NeedsRedraw());
  }
  // Shadow casting shows in the light tab's menu.
  EXPECT_TRUE(lightTab()->LightMenu()->GetMenuInfoByID(TorvaLightTab::kFirstLightItemID + 1)->bold);
}

TEST_F(LightsPanelTest, ASliderDragRecordsOneUndoStep) {
  const int steps = undoSteps();
  qrSlider* slider = lights()->IntensitySlider();
  slider->SetValue(90);
  // The start of the drag records the undo step; the three changes after it must add none.
  send(Panel::kIntensityID, qrControl::eMsgBeginInteraction);
  for (double v : {80.0, 60.0, 45.0}) {
    slider->SetValue(v);
    send(Panel::kIntensityID, qrControl::eMsgChanged);
  }
  EXPECT_EQ(undoSteps(), steps + 1);
  // The last slider value, 45, divided by 100.
  EXPECT_DOUBLE_EQ(light(1)->getIntensity(), 0.45);
  VeskUndo(scene);
  // Undo restores the scene only; the window has to be told before its controls show the restored
  // light.
  window()->ResetAfterUndo(SceneMember::kLight);
  // Undo goes back to the value before the drag and not to 0.9, so the step must have been
  // recorded before the first slider value was applied.
  EXPECT_DOUBLE_EQ(light(1)->getIntensity(), 1.0);
  EXPECT_DOUBLE_EQ(lights()->IntensitySlider()->GetValue(), 100);
}

TEST_F(LightsPanelTest, EverySenderButABinCellRewritesTheIndexFile) {
  binLight("Spot", 0, 0);
  struct Case {
    long sender;
    bool writes;
  };
  // The edit cell counts as a cell here too: neither it nor the first bin cell may cause a write.
  for (const Case c : {Case{Panel::kFirstBinCellID, false}, Case{Panel::kEditCellID, false}, Case{10700, true},
                       Case{Panel::kNameFieldID, true}}) {
    SCOPED_TRACE(c.sender);
    // Removing a file that is not there is no error, so the cases that write nothing need no
    // special handling.
    std::filesystem::remove(indexFile());
    send(c.sender, 0);
    EXPECT_EQ(std::filesystem::exists(indexFile()), c.writes);
  }
}

TEST_F(LightsPanelTest, WithoutAnActiveLightTheControlsDoNothing) {
  // A new scene replaces the light the tab had chosen.
  ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);
  // Read through the manager's current scene, since the light the fixture began with belongs to
  // the scene that was just replaced.
  const double before = dynamic_cast<LightX*>(manager->GetScene()->light(1))->getIntensity();
  // Had the edit reached a light, its intensity would now be 0.03.
  lights()->IntensitySlider()->SetValue(3);
  send(Panel::kIntensityID, qrControl::eMsgBeginInteraction);
  EXPECT_EQ(dynamic_cast<LightX*>(manager->GetScene()->light(1))->getIntensity(), before);
  // The edit swatch is empty instead of pointing at the light of the old scene.
  EXPECT_EQ(lights()->GetEditLight(), nullptr);
}

TEST_F(LightsPanelTest, ACommittedNameRenamesTheLightAndItsMenuItem) {
  const int steps = undoSteps();
  lights()->NameField()->SetText("Key");
  // While the user is typing the light keeps its name; the commit below renames it and records the
  // step.
  send(Panel::kNameFieldID, qrControl::eMsgChanged);
  EXPECT_STREQ(light(1)->name(), "Light 1");
  send(Panel::kNameFieldID, qrControl::eMsgCommit);
  EXPECT_STREQ(light(1)->name(), "Key");
  EXPECT_EQ(undoSteps(), steps + 1);
  char text[qrMenu::kItemTextSize];
  lightTab()->LightMenu()->GetItemTextByIndex(1, text);
  EXPECT_STREQ(text, "Key");
  // A name another member has is made unique.
  lights()->NameField()->SetText("Light 2");
  // Light 2 already has this name, so the light gets a different one, and the field has to show
  // the name it really received instead of the typed one.
  send(Panel::kNameFieldID, qrControl::eMsgCommit);
  EXPECT_STRNE(light(1)->name(), "Light 2");
  EXPECT_EQ(lights()->NameField()->Text(), light(1)->name());
  // An empty field changes nothing.
  const std::string kept = light(1)->name();
  // Counted after both renames, so that only the empty commit is measured.
  const int after = undoSteps();
  lights()->NameField()->SetText("");
  send(Panel::kNameFieldID, qrControl::eMsgCommit);
  EXPECT_EQ(light(1)->name(), kept);
  EXPECT_EQ(undoSteps(), after);
}

// The last position is the number of rows minus two, but not below zero: 1 row gives 0 instead of
// -1, 3 rows give 1 and 6 give 4.
TEST_F(LightsPanelTest, TheBinScrollsOneRowFurtherThanAFullPage) {
  struct Case {
    int rows;
    long last;
  };
  for (const Case c : {Case{1, 0}, Case{3, 1}, Case{6, 4}}) {
    SCOPED_TRACE(c.rows);
    // The bin is emptied without asking, so each case starts with exactly its own rows.
    app.lightManager->DeleteLightBin(false, false);
    for (int r = 0; r < c.rows; ++r) binLight(("L" + std::to_string(r)).c_str(), r, 0);
    // The scroll range follows from the bin's contents, so the controls are set up again before
    // scrolling.
    lights()->SetupLightStyleControls(true);
    send(Panel::kScrollBarID, 1000, false, false, qrScrollbar::eScrollOther);
    EXPECT_EQ(lights()->ScrollBar()->GetPos(), c.last);
    EXPECT_EQ(window()->GetBinScroll(TorvaOptionsWindow::kLightTab), c.last);
    // The first row shown is the one at the scroll position.
    EXPECT_EQ(lights()->BinCell(0)->GetStyle(), lightBin()->GetStyleForPos(int(c.last), 0));
  }
  // The loop ended at position 4. A line step goes one row back to 3 whatever position 0 might
  // suggest, while the same step sent with -1 moves nothing.
  send(Panel::kScrollBarID, 0, false, false, qrScrollbar::eScrollLineToMin);
  EXPECT_EQ(lights()->ScrollBar()->GetPos(), 3);
  send(Panel::kScrollBarID, -1, false, false, qrScrollbar::eScrollLineToMin);
  EXPECT_EQ(lights()->ScrollBar()->GetPos(), 3);
}

TEST_F(LightsPanelTest, CellsSelectTheirSwatchesAndAPressOutsideClearsTheSelection) {
  TorvaLightStyle* a = binLight("A", 0, 0);
  TorvaLightStyle* b = binLight("B", 0, 1);
  lights()->SetupLightStyleControls(true);
  send(Panel::kFirstBinCellID, 0);
  send(Panel::kFirstBinCellID + 1, 0, true);
  EXPECT_EQ(a->GetSelectionState(), 1);
  EXPECT_EQ(b->GetSelectionState(), 2);
  // A second Shift click on a swatch in the extra selection takes it out again.
  send(Panel::kFirstBinCellID + 1, 0, true);
  EXPECT_EQ(b->GetSelectionState(), 0);
  // The press is given to the panel itself, at a point away from the cells, and it clears the main
  // selection as well.
  qrEvent press(lights(), nullptr, Point{400, 300}, 0, eEventMouseDown);
  lights()->OnMouseDown(press);
  EXPECT_EQ(a->GetSelectionState(), 0);
  EXPECT_EQ(lightBin()->GetSelectedCount(), 0);
}

TEST_F(LightsPanelTest, SaveLightToBinAddsACopyAtTheFirstFreeCell) {
  // Occupies row 0, column 0, which makes column 1 of the same row the first free cell.
  binLight("A", 0, 0);
  light(1)->setIntensity(0.3);
  send(Panel::kLightMenuID, Panel::kSaveLightItem);
  TorvaLightStyle* saved = lightBin()->GetStyleForPos(0, 1);
  ASSERT_NE(saved, nullptr);
  // The swatch needs a light of its own; sharing the scene's light would let later edits change
  // what was saved.
  ASSERT_NE(saved->GetLight(), light(1));
  EXPECT_DOUBLE_EQ(saved->GetLight()->getIntensity(), 0.3);
  EXPECT_EQ(lights()->BinCell(1)->GetStyle(), saved);
  EXPECT_TRUE(std::filesystem::exists(indexFile()));
}

TEST_F(LightsPanelTest, ApplyingASwatchGivesTheLightItsSettingsButKeepsItSwitchedOn) {
  TorvaLightStyle* swatch = binLight("Dim", 0, 0, 0.2);
  // The swatch's light is switched off on purpose: applying it must bring the intensity over but
  // not the disabled state.
  swatch->GetLight()->setStatus(1, DAGNode::kDisabled);
  // Taken before the first attempt, so the single step expected at the end also proves that
  // applying without a selection recorded none.
  const int steps = undoSteps();
  chooseSwatchItem(TorvaSetupWindow::kLightMenu, Panel::kApplySwatchItem);
  EXPECT_DOUBLE_EQ(light(1)->getIntensity(), 1.0) << "nothing is selected";
  lightBin()->SetSelection(swatch, false);
  chooseSwatchItem(TorvaSetupWindow::kLightMenu, Panel::kApplySwatchItem);
  EXPECT_DOUBLE_EQ(light(1)->getIntensity(), 0.2);
  EXPECT_TRUE(light(1)->isEnabled());
  EXPECT_STREQ(light(1)->name(), "Light 1");
  EXPECT_EQ(undoSteps(), steps + 1);
  // Applying has to refresh the controls too: 0.2 shows as 20.
  EXPECT_DOUBLE_EQ(lights()->IntensitySlider()->GetValue(), 20);
}

TEST_F(LightsPanelTest, DuplicatedSwatchesGetFilesAndDeletionAsksFirst) {
  TorvaLightStyle* a = binLight("A", 0, 0);
  lightBin()->SetSelection(a, false);
  chooseSwatchItem(TorvaSetupWindow::kLightMenu, Panel::kDuplicateSwatchItem);
  ASSERT_EQ(lightBin()->count, 2);
  // The duplicate goes to the next free cell, beside the original.
  TorvaLightStyle* copy = lightBin()->GetStyleForPos(0, 1);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(std::filesystem::exists(lightFile(swatchfiles::FileName(copy->GetName(), swatchfiles::kLights).c_str())));
  EXPECT_EQ(lights()->BinCell(1)->GetStyle(), copy);
  // Only the copy is selected, so the deletion has to spare the original, as the last check
  // confirms.
  lightBin()->SetSelection(copy, false);
  // Answering no leaves both swatches and the selection in place, which is why the second pass can
  // delete without selecting again.
  for (bool yes : {false, true}) {
    answerNextAlert(yes);
    chooseSwatchItem(TorvaSetupWindow::kLightMenu, Panel::kDeleteSelectedItem);
    EXPECT_TRUE(alertShown());
    EXPECT_EQ(lightBin()->count, yes ? 1 : 2);
  }
  EXPECT_EQ(lightBin()->GetStyleForPos(0, 0), a);
}

TEST_F(LightsPanelTest, ClearBinWithOptionEmptiesAllFourBinsAfterOneQuestion) {
  auto* style = dynamic_cast<ObjectXStyle*>(scene->objectStyle("defaultObjXStyle"));
  ASSERT_NE(style, nullptr);
  // Each of the other three bins gets one item, so that emptying it can be seen.
  styleBin()->AddStyle(new TorvaLightingStyle(scene, scene), 0, 0);
  app.materialManager->bin->AddStyle(app.materialManager->AddMaterial(new MaterialX(scene, "Red")), 0, 0);
  app.objectStyleManager->bin->AddStyle(new TorvaObjectStyle(scene, style, true, ePutKeepExisting), 0, 0);
  struct Case {
    bool yes, option;
    int lights, others;
  };
  // "No" changes nothing; Option reaches the other three bins.
  for (const Case c : {Case{false, true, 1, 1}, Case{true, false, 0, 1}, Case{true, true, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.yes) + std::to_string(c.option));
    // The second case has emptied the light bin, so the third needs a new swatch to clear.
    if (lightBin()->count == 0) binLight("B", 0, 0);
    lights()->SetupLightStyleControls(true);
    answerNextAlert(c.yes);
    chooseSwatchItem(TorvaSetupWindow::kLightMenu, Panel::kClearBinItem, c.option);
    EXPECT_TRUE(alertShown());
    EXPECT_EQ(lightBin()->count, c.lights);
    EXPECT_EQ(styleBin()->count, c.others);
    EXPECT_EQ(app.objectStyleManager->bin->count, c.others);
    // The material bin's count can include materials without a place, so only those with a row of
    // 0 or more are counted.
    int placedMaterials = 0;
    for (int i = 0; i < app.materialManager->bin->count; ++i)
      placedMaterials += app.materialManager->bin->GetListStyle(i)->GetRow() >= 0;
    EXPECT_EQ(placedMaterials, c.others);
    EXPECT_EQ(lights()->BinCell(0)->GetStyle() != nullptr, c.lights == 1);
  }
}

}  // namespace
