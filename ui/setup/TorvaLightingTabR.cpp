/*
 * Edits one light of the scene and shows the light bin above it. The light tab calls
 * SetActiveLight, which builds editLight, the style behind the edited swatch, and loads the
 * controls. An event then runs the other way: OnCommand fetches the active light from the tab,
 * editLightValue records undo and changes that light, and the swatch, the tab and the scene
 * preview are refreshed. Bin cells are filled by SetupLightStyleControls from the scroll position.
 */
#include "app/AppStrings.h"
#include "ui/setup/TorvaLightingTabR.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/api/VeskValidateName.h"
#include "app/styles/TorvaSwatches.h"
#include "app/undo/VeskUndo.h"
#include "scene/LightX.h"
#include "scene/SceneX.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/panels/swatches/TorvaSwatchCell.h"
#include "ui/setup/TorvaLightTab.h"
#include "ui/setup/TorvaLightTabsSupport.h"
#include "ui/setup/TorvaTabSupport.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrColorControl.h"
#include "ui/toolkit/qrDropper.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPictureButton.h"
#include "ui/toolkit/qrScrollbar.h"
#include "ui/toolkit/qrSlider.h"

using namespace lighttabs;

namespace {

constexpr long kCellSize = 60;
constexpr long kDividerPicture = 20269;
constexpr const char* kAmbient = "Ambient";

// Scales 0..1 to a 16-bit channel with rounding: 0.5 gives 32768. The clamp keeps the cast in
// range, as 1.0 comes to 65535.5 before it.
unsigned short channel(float v) {
  const float scaled = v * 65535.0f + 0.5f;
  return static_cast<unsigned short>(scaled < 0 ? 0 : scaled > 65535 ? 65535 : scaled);
}

// Null also when the scene no longer holds the light, so an edit cannot reach a replaced one.
LightX* activeLight() {
  TorvaLightTab* tab = LightTab();
  return tab ? tab->GetActiveLight() : nullptr;
}

void saveIndexFile() {
  if (TorvaSceneManager* files = Files()) files->SaveLightingSwatches(nullptr, true);
}

}  // namespace

TorvaLightingTabR::TorvaLightingTabR(qrRect& rect, qrWindow* parent) : TorvaTabBase(rect, parent) { createControls(); }

void TorvaLightingTabR::createControls() {
  for (int row = 0; row < kBinRows; ++row)
    for (int column = 0; column < kBinColumns; ++column) {
      qrRect r = TorvaRect(column * kCellSize, row * kCellSize, kCellSize, kCellSize);
      // Cells are added row by row, so a cell's place in binCells equals its ID less
      // kFirstBinCellID; BinCell and OnCommand both count on that.
      auto* cell = Make<TorvaSwatchCell>(r, this, kFirstBinCellID + kBinColumns * row + column,
                                         qrDragCtl::eDragLightSwatch, true, false, true, true);
      cell->SetDisplayPos(row, column);
      binCells.add(cell);
    }
  qrRect r = TorvaRect(300, 0, 16, kBinRows * kCellSize);
  scrollBar = Make<qrScrollbar>(r, this, kScrollBarID, true);
  r = TorvaRect(-2, kBinRows * kCellSize, 318, 6);
  divider = Make<qrPictureButton>(r, this, -1L);
  divider->SetOffPictureID(kDividerPicture);
  divider->SetOnPictureID(kDividerPicture);
  divider->SetOverPictureID(kDividerPicture);
  divider->SetDownPictureID(kDividerPicture);
  r = TorvaRect(6, 191, 140, 18);
  nameField = Make<qrEditField>(r, this, kNameFieldID);
  r = TorvaRect(181, 191, 121, 17);
  lightMenu = Make<qrMenu>(r, this, kLightMenuID);
  lightMenu->AddMenuItem(GetAppText(213, "Save Light To Bin"), kSaveLightItem);
  lightMenu->MakeCommandMenu(GetAppText(212, "Light Commands..."), false, false);
  // Item 0 is the resting choice, to which editLightValue returns the menu after a command.
  lightMenu->SetItemSelected(0);
  r = TorvaRect(205, 215, kCellSize, kCellSize);
  editCell = Make<TorvaSwatchCell>(r, this, kEditCellID, qrDragCtl::eDragLightSwatch, true, true, false, true);
  r = TorvaRect(57, 217, 28, 20);
  colorControl = Make<qrColorControl>(r, this, "", kColorControlID, qrColor(qrColor::eUIWhite));
  r = TorvaRect(88, 217, 20, 20);
  // The dropper is handed the colour control, so it is made after it and deleted before it.
  dropper = Make<qrDropper>(r, this, kDropperID, colorControl);
  r = TorvaRect(27, 223, 28, 20);
  CreateCaption(r, this, "Color", qrCaption::eSmallFont, 1, nullptr, false);
  r = TorvaRect(18, 260, 148, 28);
  intensity = Make<qrSlider>("Light Intensity", r, this, kIntensityID, 0, 100, 100, 0L, qrSlider::eTextAbove, true);
  r = TorvaRect(10, 305, 92, 15);
  castsShadows = Make<qrCheckbox>(r, this, "Shadow Casting", kShadowCastingID, true);
  // The frame that groups the two shadow sliders under the box.
  qrColor grey(qrColor::eUIDisabledText);
  const long frameLines[][4] = {{100, 312, 71, 1}, {170, 312, 1, 75}, {16, 386, 155, 1}, {16, 322, 1, 65}};
  for (const auto& line : frameLines) {
    r = TorvaRect(line[0], line[1], line[2], line[3]);
    CreateFill(r, this, grey);
  }
  r = TorvaRect(18, 326, 148, 24);
  darkness = Make<qrSlider>("Shadow Darkness", r, this, kDarknessID, 0, 100, 70, 0L, qrSlider::eTextAbove, false);
  r = TorvaRect(18, 350, 148, 24);
  // Softness is a whole number from 1 to 20, whereas the other two sliders show percentages of the
  // light's fractions.
  softness = Make<qrSlider>("Shadow Softness", r, this, kSoftnessID, 1, 20, 8, 0L, qrSlider::eTextAbove, false);
}

TorvaLightingTabR::~TorvaLightingTabR() {
  // First, because it still needs editCell, which is deleted further down.
  ClearEditLight();
  for (int i = 0; i < binCells.count; ++i) delete binCells[i];
  binCells.del(0, binCells.count, true);
  delete scrollBar;
  delete divider;
  delete nameField;
  delete lightMenu;
  delete editCell;
  delete dropper;
  delete colorControl;
  delete intensity;
  delete castsShadows;
  delete darkness;
  delete softness;
}

void TorvaLightingTabR::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaLightingTabR"); }

TorvaSwatchCell* TorvaLightingTabR::BinCell(int row, int col) const {
  if (row < 0 || row >= kBinRows || col < 0 || col >= kBinColumns) return nullptr;
  return binCells[row * kBinColumns + col];
}

bool TorvaLightingTabR::SetupLightStyleControls(bool redraw) {
  TorvaStyleList<TorvaLightStyle>* bin = LightBin();
  if (!bin) return true;
  ResetScrollBar();
  const int top = static_cast<int>(scrollBar->GetPos());
  for (int row = 0; row < kBinRows; ++row)
    for (int column = 0; column < kBinColumns; ++column) {
      TorvaSwatchCell* cell = BinCell(row, column);
      cell->SetStyle(bin->GetStyleForPos(top + row, column), redraw);
      if (redraw) cell->UpdateControl();
    }
  return true;
}

void TorvaLightingTabR::ResetScrollBar() {
  TorvaStyleList<TorvaLightStyle>* bin = LightBin();
  const int rows = bin ? bin->RecalcRowCount() : 0;
  // Five rows give a range of 0 to 3; two or fewer leave 0 alone.
  scrollBar->SetMinMax(0, rows > 2 ? rows - 2 : 0);
  scrollBar->SetPageSize(kBinRows);
}

void TorvaLightingTabR::UpdateLightSelection() {
  for (int i = 0; i < binCells.count; ++i) binCells[i]->ShowSelection();
}

void TorvaLightingTabR::UpdateLightControls() {
  for (int i = 0; i < binCells.count; ++i) binCells[i]->UpdateControl();
}

void TorvaLightingTabR::ClearEditLight() {
  if (!editLight) return;
  // The cell lets go of the style before it is destroyed, or it would point at freed memory.
  editCell->SetStyle(nullptr, true);
  editLight.reset();
}

void TorvaLightingTabR::RefreshEditLight() {
  if (!editLight) return;
  editLight->SetRenderingDirty(true);
  editCell->UpdateControl();
}

void TorvaLightingTabR::enableShadowControls(bool on) {
  SetEnabled(darkness, on);
  SetEnabled(softness, on);
}

// Called by the tab when its active light is set. With no light or no scene it stops after
// clearing, so the cell is empty and the other controls keep what they showed. editLight owns the
// new style and the cell borrows it.
void TorvaLightingTabR::SetActiveLight(LightX* light) {
  ClearEditLight();
  SceneX* scene = CurrentScene();
  if (!light || !scene) return;
  editLight.reset(Make<TorvaLightStyle>(scene, light, 1));
  editCell->SetStyle(editLight.get(), true);
  nameField->SetText(light->name());
  nameField->UpdateControl();
  const Color& c = light->getColor();
  colorControl->SetColor(qrColor(channel(c.r), channel(c.g), channel(c.b), qrColor::eRGB));
  colorControl->UpdateControl();
  // The light keeps a fraction and the slider a percentage: 0.5 shows as 50. editLightValue
  // divides by 100 on the way back.
  intensity->SetValue(light->getIntensity() * 100);
  darkness->SetValue(light->getShadowDarkness() * 100);
  softness->SetValue(light->getShadowSoftness());
  // The ambient light has a colour and a strength, nothing else.
  const bool ambient = std::strcmp(light->name(), kAmbient) == 0;
  // With the name field disabled the ambient light keeps the name it is recognised by.
  SetEnabled(nameField, !ambient);
  SetEnabled(castsShadows, !ambient);
  // The ambient light counts as casting none, whatever its own flag holds, so both shadow sliders
  // go off with the box.
  const bool shadows = !ambient && light->getCastsShadows();
  SetCheck(castsShadows, shadows);
  enableShadowControls(shadows);
}

bool TorvaLightingTabR::OnMouseDown(qrEvent&) {
  if (TorvaStyleList<TorvaLightStyle>* bin = LightBin()) bin->SetSelection(nullptr, false);
  UpdateLightSelection();
  return false;
}

bool TorvaLightingTabR::OnCommand(qrEvent& event) {
  // Tab moves the focus on from the name field.
  if (event.m_Message == qrControl::eMsgTab && qrTabbedWindow::OnCommand(event)) return false;
  const long sender = event.m_SenderID;
  LightX* light = activeLight();
  // Without an active light the panel answers nothing but Tab, so the bin cells and the scroll bar
  // are idle too.
  if (!light || sender == kEditCellID) return false;
  // IDs from kFirstBinCellID up stop here, so an editing control must have a lower one to reach
  // editLightValue.
  if (sender >= kFirstBinCellID) {
    if (sender > kLastBinCellID) return false;
    TorvaSwatchCell* cell = binCells[static_cast<int>(sender - kFirstBinCellID)];
    if (TorvaStyleList<TorvaLightStyle>* bin = LightBin())
      bin->SetSelection(dynamic_cast<TorvaLightStyle*>(cell->GetStyle()), event.m_ShiftDown);
    UpdateLightSelection();
    return false;
  }
  if (editLightValue(light, event)) {
    RefreshEditLight();
    if (TorvaLightTab* tab = LightTab()) tab->RefreshViewer();
    RefreshSceneViewer();
  }
  // Every other sender, handled or not, ends with the bin's index written.
  saveIndexFile();
  return false;
}

// Returns whether the views need drawing again: a changed value of the light does, while saving to
// the bin, renaming and scrolling do not. Values are changed on the scene's light itself, not on
// the panel's style.
bool TorvaLightingTabR::editLightValue(LightX* light, qrEvent& event) {
  const bool begins = event.m_Message == qrControl::eMsgBeginInteraction;
  switch (event.m_SenderID) {
    case kLightMenuID:
      if (event.m_Message == kSaveLightItem) {
        if (TorvaLightManager* lights = Lights())
          lights->AddLight(light, TorvaStyle::kFirstFree, TorvaStyle::kFirstFree);
        SetupLightStyleControls(true);
      }
      lightMenu->SetItemSelected(0);
      return false;
    case kNameFieldID:
      if (event.m_Message == qrControl::eMsgCommit) renameFromField(light);
      return false;
    case kColorControlID:
    case kDropperID: {
      // Recorded at each event here, unlike the sliders, which record at the start of a drag.
      VeskUndoAddModify(light, false);
      const qrColor& chosen = colorControl->GetColor();
      // 65535 becomes 1.0; alpha is not taken from the control, so the light's own is kept.
      light->setColor(Color(chosen.R() / 65535.0f, chosen.G() / 65535.0f, chosen.B() / 65535.0f, light->getColor().a));
      return true;
    }
    case kIntensityID:
      // A drag is one step: it is recorded when the drag begins.
      if (begins) VeskUndoAddModify(light, false);
      light->setIntensity(intensity->GetValue() / 100);
      return true;
    case kDarknessID:
      if (begins) VeskUndoAddModify(light, false);
      light->setShadowDarkness(darkness->GetValue() / 100);
      return true;
    case kSoftnessID:
      if (begins) VeskUndoAddModify(light, false);
      light->setShadowSoftness(static_cast<int>(softness->GetValue()));
      return true;
    case kShadowCastingID:
      VeskUndoAddModify(light, false);
      light->setCastsShadows(castsShadows->IsCheckOn());
      // The sliders follow the box, and the tab's menu shows shadow casters in bold, so both are
      // brought up to date.
      enableShadowControls(castsShadows->IsCheckOn());
      if (TorvaLightTab* tab = LightTab()) tab->UpdateLightMenuFlags();
      return true;
    case kScrollBarID:
      if (event.m_Message < 0) return false;
      if (TorvaScrollBin(*scrollBar, event)) SetupLightStyleControls(true);
      return false;
    default: return false;
  }
}

void TorvaLightingTabR::renameFromField(LightX* light) {
  const std::string typed = nameField->Text();
  const std::string old = light->name();
  // Empty or unchanged text is passed over; a name refused below gives the field the focus again
  // with the text still in it.
  if (typed.empty() || typed == old) return;
  char name[SceneMember::kNameSize];
  std::snprintf(name, sizeof name, "%s", typed.substr(0, 255).c_str());
  if (!VeskValidateName(name, eNameScene)) {
    nameField->Activate(true);
    return;
  }
  // The undo entry takes both names and is added while the light still has the old one.
  VeskUndoAddRename(CurrentScene(), old.c_str(), name);
  light->rename(name);
  // The menu and the field take the name back from the light, so all three agree.
  if (TorvaLightTab* tab = LightTab()) tab->RenameLight(light->name());
  nameField->SetText(light->name());
  nameField->UpdateControl();
}
