/*
 * Shows the current object's front materials in six docks and writes dock changes back to the
 * selection. Data runs two ways: MaterialPaletteChanged loads the docks from the object manager,
 * while UpdateDock sends a dock's style to it and refreshes the viewer. Which docks count as
 * selected is not stored here: it is the selection state of the styles, set through the bin, so a
 * click goes to the bin first and the docks are redrawn afterwards.
 */
#include "app/AppStrings.h"
#include "ui/setup/TorvaMaterialTabL.h"

#include <cstring>

#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/styles/TorvaMaterialManager.h"
#include "app/styles/TorvaSwatches.h"
#include "core/NameTag.h"
#include "materials/MaterialX.h"
#include "scene/Object.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/panels/swatches/TorvaSwatchCell.h"
#include "ui/setup/TorvaMaterialsTabSupport.h"
#include "ui/setup/TorvaSetupWindow.h"
#include "ui/setup/TorvaTabSupport.h"
#include "ui/toolkit/qrAlert.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPictureButton.h"

using namespace materialstab;

namespace {

constexpr long kDockSize = 60, kChipSize = 13;
// The docks stand in two rows of three; each chip sits at its dock's lower
// right.
constexpr long kDockLefts[3] = {13, 112, 211}, kDockTops[2] = {6, 74};
// Measured from the dock's left and top: dock 0 spans 13 to 73 across, its chip spans 80 to 93,
// and the next dock starts at 112.
constexpr long kChipOffsetX = 67, kChipOffsetY = 44;
constexpr long kSwapRefusedText = 239;

// The name in slot i of the current object's front material list, or null.
const char* slotMaterialName(int slot) {
  TorvaApp* app = GetApp();
  SceneMember* material = app ? app->objectManager.GetCurrentMaterialByIndex(slot) : nullptr;
  return material ? material->name() : nullptr;
}

// Null matches nothing, not even another null, so an empty slot never counts as holding a
// material.
bool sameName(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// The primitive the palette sizes itself by: the current object when it is
// one.
const ObjectP* currentPrimitive() {
  TorvaApp* app = GetApp();
  Object* object = app ? app->objectManager.primaryObject() : nullptr;
  // The class name is compared exactly, and the static_cast relies on that match.
  return object && std::strcmp(object->className(), "ObjectP") == 0 ? static_cast<const ObjectP*>(object) : nullptr;
}

// The box belongs to the Set-Up window; when the current options window is of another type, it
// counts as off.
bool paletteBoxOn() {
  auto* window = dynamic_cast<TorvaSetupWindow*>(Window());
  return window && window->PaletteBox() && window->PaletteBox()->IsCheckOn();
}

}  // namespace

TorvaMaterialTabL::TorvaMaterialTabL(qrRect& rect, qrWindow* parent) : TorvaTabBase(rect, parent) {
  for (int i = 0; i < kDockCount; ++i) {
    // Column is i % 3 and row is i / 3: dock 4 gets column 1 and row 1, so left 112 and top 74.
    qrRect r = TorvaRect(kDockLefts[i % 3], kDockTops[i / 3], kDockSize, kDockSize);
    m_Docks[i] =
        Make<TorvaSwatchCell>(r, this, kFirstDockID + i, qrDragCtl::eDragMaterialSwatch, true, true, false, true);
  }
  for (int i = 0; i < kDockCount; ++i) {
    qrRect r = TorvaRect(kDockLefts[i % 3] + kChipOffsetX, kDockTops[i / 3] + kChipOffsetY, kChipSize, kChipSize);
    m_Chips[i] = Make<qrPictureButton>(r, this, kFirstChipID + i, qrDragCtl::eDragMaterialChip);
    m_Chips[i]->SetOffPictureID(kFirstChipPicture + i);
  }
}

TorvaMaterialTabL::~TorvaMaterialTabL() {
  for (TorvaSwatchCell*& dock : m_Docks) {
    delete dock;
    dock = nullptr;
  }
  for (qrPictureButton*& chip : m_Chips) {
    delete chip;
    chip = nullptr;
  }
}

void TorvaMaterialTabL::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaMaterialTabL"); }

// One dock for each surface of the solid: a cylinder has its side and two ends, so 3, and a
// four-sided pyramid has its base too, so 5. A kind not listed gets a single dock.
int TorvaMaterialTabL::DocksForPrimitive(int kind) {
  switch (kind) {
    case ObjectP::kCube: return 6;
    case ObjectP::kCylinder: return 3;
    case ObjectP::kCone: return 2;
    case ObjectP::kPyramid3: return 4;
    case ObjectP::kPyramid4: return 5;
    default: return 1;
  }
}

// Reloads the docks from the current object. It calls SetStyle directly and not SetDockStyle,
// which would write each style back to the selection while it is being read.
void TorvaMaterialTabL::MaterialPaletteChanged() {
  TorvaMaterialManager* manager = Manager();
  TorvaStyleList<TorvaMaterialStyle>* bin = Bin();
  SceneX* scene = CurrentScene();
  for (int i = 0; i < kDockCount; ++i) {
    const char* name = slotMaterialName(i);
    TorvaStyle* style = nullptr;
    // An empty slot and the default material both leave style null, so both show as an empty dock.
    if (name && !sameName(name, kDefaultMaterial) && manager && bin) {
      style = bin->GetNamedStyle(name);
      // A material the bin has no swatch for gets one, kept out of the cells.
      if (!style && scene)
        if (auto* material = dynamic_cast<MaterialX*>(scene->material(name))) style = manager->AddMaterial(material);
    }
    m_Docks[i]->SetStyle(style, true);
  }
  // Docks are hidden only when the palette box is on and the current object is a primitive;
  // otherwise all six are shown.
  const ObjectP* primitive = paletteBoxOn() ? currentPrimitive() : nullptr;
  if (!primitive) {
    showDocks(kDockCount);
    return;
  }
  showDocks(DocksForPrimitive(primitive->getPrimitiveType()));
  // The tab is drawn again whole, the places of hidden docks too.
  HideWindow();
  ShowWindow();
}

// Shows the first count docks with their chips and hides the others: a cone's 2 leaves docks 0 and
// 1. Hidden docks keep their style.
void TorvaMaterialTabL::showDocks(int count) {
  for (int i = 0; i < kDockCount; ++i) {
    qrWindow* controls[] = {m_Docks[i], m_Chips[i]};
    for (qrWindow* control : controls) {
      if (i < count)
        control->ShowWindow();
      else
        control->HideWindow();
    }
  }
}

// Writes one dock to the selection's material slot of the same number. An empty dock writes the
// default material, the reverse of how MaterialPaletteChanged reads it.
void TorvaMaterialTabL::UpdateDock(int slot) {
  TorvaApp* app = GetApp();
  SceneX* scene = CurrentScene();
  if (!validSlot(slot) || !app || !scene) return;
  if (TorvaStyle* style = m_Docks[slot]->GetStyle()) {
    app->objectManager.SetSelectionMaterialByIndex(slot, style->GetNameTag());
  } else {
    const NameTag defaultMaterial(&scene->memberRegistry(), kDefaultMaterial);
    app->objectManager.SetSelectionMaterialByIndex(slot, defaultMaterial);
  }
  TorvaTabRefreshViewer();
}

void TorvaMaterialTabL::ReplacedDock(int commandId) { UpdateDock(commandId - kFirstDockID); }

void TorvaMaterialTabL::SetDockStyle(int slot, TorvaStyle* style) {
  if (!validSlot(slot)) return;
  // The dock has to hold the new style first, because UpdateDock reads it back from there.
  m_Docks[slot]->SetStyle(style, true);
  UpdateDock(slot);
}

TorvaStyle* TorvaMaterialTabL::GetDockStyle(int slot) const {
  return validSlot(slot) ? m_Docks[slot]->GetStyle() : nullptr;
}

void TorvaMaterialTabL::SwapMaterials() {
  int mainDock = -1, extraDock = -1;
  for (int i = 0; i < kDockCount && (mainDock < 0 || extraDock < 0); ++i) {
    TorvaStyle* style = m_Docks[i]->GetStyle();
    // State 1 marks the primary material and 2 the secondary; an empty dock counts as 0,
    // unselected.
    const int state = style ? style->GetSelectionState() : 0;
    if (state == 1) mainDock = i;
    if (state == 2) extraDock = i;
  }
  if (mainDock < 0 || extraDock < 0) {
    if (TorvaWindowsMayShow())
      qrAlert::ShowAlert(
          FindTopParent(),
          GetAppText(kSwapRefusedText, "Primary and secondary materials must be selected in the palette for swapping."),
          "Ok", nullptr, nullptr, qrAlert::eAlertCaution);
    return;
  }
  // Both styles are read before either dock is set; reading the second one later would return the
  // style just moved in.
  TorvaStyle* mainStyle = m_Docks[mainDock]->GetStyle();
  TorvaStyle* extraStyle = m_Docks[extraDock]->GetStyle();
  SetDockStyle(mainDock, extraStyle);
  SetDockStyle(extraDock, mainStyle);
}

void TorvaMaterialTabL::ClearSelectedDocks() {
  TorvaApp* app = GetApp();
  SceneX* scene = CurrentScene();
  if (!app || !scene) return;
  // The tag lets go of the name on every way out.
  const NameTag defaultMaterial(&scene->memberRegistry(), kDefaultMaterial);
  // This loop must come before the bin's selection is cleared, since the selection states tell it
  // which slots to reset.
  for (int i = 0; i < kDockCount; ++i) {
    TorvaStyle* style = m_Docks[i]->GetStyle();
    if (style && style->GetSelectionState() != 0) app->objectManager.SetSelectionMaterialByIndex(i, defaultMaterial);
  }
  if (TorvaStyleList<TorvaMaterialStyle>* bin = Bin()) bin->SetSelection(nullptr, false);
  // The reset slots now name the default material, so this reload empties their docks.
  MaterialPaletteChanged();
  if (TorvaOptionsWindow* window = Window()) window->UpdateMaterialSelectionRight();
  TorvaTabRefreshViewer();
}

// Redraws each dock whose slot has this material, as several slots may share one, and refreshes
// the viewer once at the end, only if there was a match.
void TorvaMaterialTabL::UpdateMaterial(const NameTag& material) {
  bool shown = false;
  for (int i = 0; i < kDockCount; ++i) {
    if (!sameName(slotMaterialName(i), material.name())) continue;
    m_Docks[i]->UpdateControl();
    shown = true;
  }
  if (shown) TorvaTabRefreshViewer();
}

// Asks the current object's slots and not the docks, so a material in a slot whose dock is hidden
// still counts as used.
bool TorvaMaterialTabL::CheckMaterialUsed(const NameTag& material) const {
  for (int i = 0; i < kDockCount; ++i)
    if (sameName(slotMaterialName(i), material.name())) return true;
  return false;
}

void TorvaMaterialTabL::UpdateMaterialSelection() {
  for (TorvaSwatchCell* dock : m_Docks) dock->ShowSelection();
}

void TorvaMaterialTabL::ShowDockSelection(int slot) {
  if (validSlot(slot)) m_Docks[slot]->ShowSelection();
}

// Run after each change of the bin's selection, so that the docks and the options window's right
// side show the same marks.
void TorvaMaterialTabL::selectionChanged() {
  UpdateMaterialSelection();
  if (TorvaOptionsWindow* window = Window()) window->UpdateMaterialSelectionRight();
}

// Makes the clicked dock's style the bin's selection, passing on whether Shift was down. An empty
// dock passes null, since dynamic_cast of null is null.
bool TorvaMaterialTabL::OnCommand(qrEvent& event) {
  const long sender = event.m_SenderID;
  if (sender < kFirstDockID || sender > kLastDockID) return false;
  TorvaStyle* style = m_Docks[sender - kFirstDockID]->GetStyle();
  if (TorvaStyleList<TorvaMaterialStyle>* bin = Bin())
    bin->SetSelection(dynamic_cast<TorvaMaterialStyle*>(style), event.m_ShiftDown);
  selectionChanged();
  return false;
}

// A press that reaches the tab itself clears the selection, with the same call as
// ClearSelectedDocks, but leaves the object's materials alone.
bool TorvaMaterialTabL::OnMouseDown(qrEvent&) {
  if (TorvaStyleList<TorvaMaterialStyle>* bin = Bin()) bin->SetSelection(nullptr, false);
  selectionChanged();
  return false;
}
