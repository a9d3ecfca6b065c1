/*
 * Keeps the light menu, two checkboxes, the lighting viewer and the lights panel pointed at one
 * light of the current scene. SceneInit rebuilds the menu and ends in SetActiveLight or
 * clearActiveLight, the two places that change activeLight and activeIndex, which go together.
 * OnCommand turns menu choices into SetActiveLight and box presses into changes of the light or
 * the renderer, then redraws the scene preview. Menu items are matched to lights by position, so a
 * changed list of lights needs a fresh SceneInit.
 */
#include "ui/setup/TorvaLightTab.h"

#include <cstring>

#include "app/undo/VeskUndo.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/LightX.h"
#include "scene/SceneX.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/setup/TorvaLightTabsSupport.h"
#include "ui/setup/TorvaLightingTabR.h"
#include "ui/setup/TorvaLightingViewer.h"
#include "ui/setup/TorvaSceneViewer.h"
#include "ui/setup/TorvaTabSupport.h"
#include "ui/setup/manipulators/LightingManip.h"
#include "ui/setup/manipulators/Manipulator.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPaintDevice.h"
#include "ui/toolkit/qrShapes.h"

using namespace lighttabs;

namespace {

// The lighting viewer's place in the tab.
constexpr long kViewerLeft = 12, kViewerTop = 14, kViewerWidth = 108, kViewerHeight = 110;
// The bevel around the viewer, outermost ring first.
constexpr qrColor::eUIColor kBevel[] = {qrColor::eUIText, qrColor::eUISelectionFrame, qrColor::eUILightShadow,
                                        qrColor::eUISelection, qrColor::eUIText};
// The ambient light is known by this name alone: SetActiveLight compares the text of name() with
// it.
constexpr const char* kAmbient = "Ambient";

TorvaRenderer* sceneRenderer() {
  TorvaSceneManager* files = Files();
  return files ? files->GetRenderer() : nullptr;
}

void frame(long left, long top, long right, long bottom, const RGBColor& colour) {
  qrShapes::Line(left, top, right, top, colour);
  qrShapes::Line(right, top, right, bottom, colour);
  qrShapes::Line(right, bottom, left, bottom, colour);
  qrShapes::Line(left, bottom, left, top, colour);
}

}  // namespace

TorvaLightTab::TorvaLightTab(qrRect& rect, qrWindow* parent) : TorvaTabBase(rect, parent) {
  qrRect r = TorvaRect(kViewerLeft, kViewerTop, kViewerWidth, kViewerHeight);
  viewer.reset(Make<TorvaLightingViewer>(r, this));
  r = TorvaRect(150, 44, 130, 17);
  lightMenu.reset(Make<qrMenu>(r, this, kLightMenuID));
  r = TorvaRect(150, 74, 120, 20);
  turnOnBox.reset(Make<qrCheckbox>(r, this, "Turn On This Light", kTurnOnID, true));
  r = TorvaRect(160, 109, 118, 20);
  shadowsBox.reset(Make<qrCheckbox>(r, this, "Disable All Shadows", kDisableShadowsID, true));
  // Checked and disabled until there is a scene: SceneInit takes the check mark from the renderer,
  // and SetActiveLight enables the box for a light other than the ambient one.
  shadowsBox->SetCheckOn();
  shadowsBox->DisableControl();
  qrColor rule(qrColor::eUIBlack);
  for (long top : {35L, 101L}) {
    r = TorvaRect(140, top, 150, 1);
    CreateFill(r, this, rule);
  }
  // The etched line between the viewer and the controls.
  qrColor dark(qrColor::eUIDisabledText), light(qrColor::eUIWhite);
  r = TorvaRect(130, 9, 1, 122);
  CreateFill(r, this, dark);
  r = TorvaRect(131, 9, 1, 122);
  CreateFill(r, this, light);
}

TorvaLightTab::~TorvaLightTab() {
  viewer.reset();
  lightMenu.reset();
  turnOnBox.reset();
  shadowsBox.reset();
}

void TorvaLightTab::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaLightTab"); }

// activeLight is not owned and may point to a light that is gone, so it is matched against the
// scene before it is given out. A null activeLight is turned away before its index, -1 by then,
// reaches the scene.
LightX* TorvaLightTab::GetActiveLight() const {
  SceneX* scene = CurrentScene();
  // An undo or a new scene may have replaced the light: only the scene's
  // light at the stored index counts.
  if (!scene || !activeLight || scene->light(activeIndex) != static_cast<SceneMember*>(activeLight)) return nullptr;
  return activeLight;
}

void TorvaLightTab::SceneInit() {
  SceneX* scene = CurrentScene();
  if (!scene) return;
  // The menu is refilled first, because the flags and the selection set later address its items.
  // Light 2 gets item 10607, from which OnCommand gets back the 2.
  lightMenu->ClearItems();
  for (int i = 0; i < scene->lightCount(); ++i) lightMenu->AddMenuItem(scene->light(i)->name(), kFirstLightItemID + i);
  // The box says "disable", so it shows the opposite of the renderer's flag.
  if (TorvaRenderer* renderer = sceneRenderer()) SetCheck(shadowsBox.get(), !renderer->GetRenderShadows());
  UpdateLightMenuFlags();
  if (TorvaLightingTabR* panel = LightsPanel()) panel->SetupLightStyleControls(true);
  viewer->SceneInit();
  // A scene read from a file may hold fewer lights than the two it is set
  // up with: the first one there is, or none, is edited then.
  const int count = scene->lightCount();
  if (count > 0)
    SetActiveLight(count > 1 ? 1 : 0);
  else
    clearActiveLight();
}

void TorvaLightTab::clearActiveLight() {
  activeLight = nullptr;
  activeIndex = -1;
  // The scene's manipulator takes an index and gets 0 here, as it does for the ambient light; the
  // viewer's takes the light itself and gets null.
  if (Manipulator* sceneManip = SceneViewer() ? SceneViewer()->GetManipulator() : nullptr) sceneManip->setLight(0);
  if (LightingManip* turner = viewer->GetManipulator()) turner->setLight(nullptr);
  viewer->SetHasLight(false);
  turnOnBox->SetCheckOff();
  shadowsBox->DisableControl();
  if (TorvaLightingTabR* panel = LightsPanel()) panel->ClearEditLight();
  viewer->InvalidateWindowRect();
}

void TorvaLightTab::UpdateLightMenuFlags() {
  SceneX* scene = CurrentScene();
  if (!scene) return;
  // Item IDs follow scene positions, so a member that is not a LightX is passed over without
  // shifting the others.
  for (int i = 0; i < scene->lightCount(); ++i)
    if (auto* light = dynamic_cast<LightX*>(scene->light(i)))
      lightMenu->SetItemFlags(kFirstLightItemID + i, light->getCastsShadows(), !light->isEnabled(), false);
}

// The light is looked up before anything is assigned, so a missing light or a member of another
// type throws with the old light still active.
void TorvaLightTab::SetActiveLight(int index) {
  SceneX* scene = CurrentScene();
  auto* light = scene ? dynamic_cast<LightX*>(scene->light(index)) : nullptr;
  if (!light) throw Failure::memberMissing("light to edit");
  activeLight = light;
  activeIndex = index;
  lightMenu->SetItemSelected(index);
  Manipulator* sceneManip = SceneViewer() ? SceneViewer()->GetManipulator() : nullptr;
  LightingManip* turner = viewer->GetManipulator();
  // The ambient light has no direction to turn, nor shadows to switch.
  if (std::strcmp(light->name(), kAmbient) == 0) {
    if (sceneManip) sceneManip->setLight(0);
    viewer->SetHasLight(false);
    if (turner) turner->setLight(nullptr);
    shadowsBox->SetCheckOff();
    shadowsBox->DisableControl();
  } else {
    if (sceneManip) sceneManip->setLight(index);
    if (turner) turner->setLight(light);
    viewer->SetHasLight(true);
    shadowsBox->EnableControl();
  }
  SetCheck(turnOnBox.get(), light->isEnabled());
  if (TorvaLightingTabR* panel = LightsPanel()) panel->SetActiveLight(light);
  viewer->InvalidateWindowRect();
}

// activeIndex serves as the item's position too, since SceneInit adds one item per light in scene
// order.
void TorvaLightTab::RenameLight(const char* name) {
  lightMenu->SetItemTextByIndex(activeIndex, name);
  lightMenu->InvalidateWindowRect();
}

void TorvaLightTab::RefreshViewer() { RefreshEditedLight(); }

void TorvaLightTab::SetLightSource() {
  shadowsBox->EnableControl();
  if (TorvaRenderer* renderer = sceneRenderer()) renderer->SetRenderShadows(true);
  shadowsBox->SetCheckOff();
}

bool TorvaLightTab::OnCommand(qrEvent& event) {
  switch (event.m_SenderID) {
    case kTurnOnID:
      if (LightX* light = GetActiveLight()) {
        // Recorded before the status changes, so the undo step can hold the old state.
        VeskUndoAddModify(light, false);
        // The flag means disabled, hence the turn-round: a checked box writes 0, an unchecked one
        // 1.
        light->setStatus(turnOnBox->IsCheckOn() ? 0 : 1, DAGNode::kDisabled);
        UpdateLightMenuFlags();
        viewer->InvalidateWindowRect();
      }
      break;
    case kDisableShadowsID:
      if (TorvaRenderer* renderer = sceneRenderer()) renderer->SetRenderShadows(!shadowsBox->IsCheckOn());
      break;
    case kLightMenuID:
      // A negative message is no choice of an item; 10605 picks light 0.
      if (event.m_Message >= 0) {
        SetActiveLight(static_cast<int>(event.m_Message - kFirstLightItemID));
        viewer->InvalidateWindowRect();
      }
      break;
    default: break;
  }
  // Whatever the sender, the preview follows.
  RefreshSceneViewer();
  return false;
}

bool TorvaLightTab::OnPaint(qrEvent&) {
  qrPaintDevice device(this);
  DrawTopParentBGToChild(&device);
  qrRect r;
  GetClientRect(r);
  TorvaDrawTabFrame(r, 23, 47);
  const long L = r.left;
  // Ring 0 lies 5 units outside the viewer and ring 4 lies 1 outside. With the viewer over columns
  // 12 to 119, ring 0 runs from 7 to 124 and ring 4 from 11 to 120. The loop count must match the
  // entries in kBevel.
  for (int ring = 0; ring < 5; ++ring) {
    const long out = 5 - ring;
    frame(L + kViewerLeft - out, r.top + kViewerTop - out, L + kViewerLeft + kViewerWidth - 1 + out,
          r.top + kViewerTop + kViewerHeight - 1 + out, qrShapes::Rgb(qrColor(kBevel[ring])));
  }
  return true;
}
