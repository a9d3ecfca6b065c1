// The Set-Up window's calls that the light tab, the lights panel and the
// lighting-styles panel answer.
#include "app/TorvaApp.h"
#include "scene/LightX.h"
#include "scene/SceneX.h"
#include "ui/panels/swatches/TorvaSwatchCell.h"
#include "ui/setup/TorvaLightTab.h"
#include "ui/setup/TorvaLightingStylesTabR.h"
#include "ui/setup/TorvaLightingTabR.h"
#include "ui/setup/TorvaLightingViewer.h"
#include "ui/setup/TorvaSceneViewer.h"
#include "ui/setup/TorvaSceneViewerLink.h"
#include "ui/setup/TorvaSetupWindow.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrScrollbar.h"

// Passes the window's light requests on to the light tab in lightTab and to two panels in
// rightTabs, one for lights and one for lighting styles. Three lookups cast the stored base
// pointers on each call, and a slot that is empty or holds another type yields null. Callers test
// that null, so a request made before its panel exists does nothing or returns null. The active
// light is an index kept by the light tab, while the light style being edited belongs to the
// lights panel.
TorvaLightTab* TorvaSetupWindow::LightEditorTab() const { return dynamic_cast<TorvaLightTab*>(lightTab.get()); }

TorvaLightingTabR* TorvaSetupWindow::LightsPanel() const {
  return dynamic_cast<TorvaLightingTabR*>(rightTabs[kLightingTab].get());
}

TorvaLightingStylesTabR* TorvaSetupWindow::LightingStylesPanel() const {
  return dynamic_cast<TorvaLightingStylesTabR*>(rightTabs[kLightingStylesTab].get());
}

void TorvaSetupWindow::LightTabSceneInit() {
  log("light tab scene init");
  if (TorvaLightTab* tab = LightEditorTab()) tab->SceneInit();
}

void TorvaSetupWindow::SetupLightStyleControls(bool rebuild) {
  if (TorvaLightingTabR* panel = LightsPanel()) panel->SetupLightStyleControls(rebuild);
}

void TorvaSetupWindow::SetupLightingStyleControls(bool rebuild) {
  if (TorvaLightingStylesTabR* panel = LightingStylesPanel()) panel->SetupLightingStyleControls(rebuild);
}

// Turns the pointer into the index that the tab works with, by comparing addresses along the
// scene's list. A light that is not in the current scene matches nothing and leaves the selection
// as it was.
void TorvaSetupWindow::SetActiveLight(LightX* light) {
  TorvaApp* app = GetApp();
  SceneX* scene = app ? app->GetScene() : nullptr;
  TorvaLightTab* tab = LightEditorTab();
  if (!scene || !light || !tab) return;
  // The tab picks lights by their place in the scene.
  for (int i = 0; i < scene->lightCount(); ++i)
    if (scene->light(i) == static_cast<SceneMember*>(light)) tab->SetActiveLight(i);
}

TorvaLightStyle* TorvaSetupWindow::GetActiveLightStyle() const {
  TorvaLightingTabR* panel = LightsPanel();
  return panel ? panel->GetEditLight() : nullptr;
}

TorvaSwatchControl* TorvaSetupWindow::GetLightEditorControl() const {
  TorvaLightingTabR* panel = LightsPanel();
  return panel ? panel->EditCell() : nullptr;
}

TorvaSwatchControl* TorvaSetupWindow::GetLightBinCell(int row, int col) const {
  TorvaLightingTabR* panel = LightsPanel();
  return panel ? panel->BinCell(row, col) : nullptr;
}

void TorvaSetupWindow::UpdateLightSelection() {
  if (TorvaLightingTabR* panel = LightsPanel()) panel->UpdateLightSelection();
}

void TorvaSetupWindow::ResetLightScrollBar() {
  if (TorvaLightingTabR* panel = LightsPanel()) panel->ResetScrollBar();
}

void TorvaSetupWindow::LightTabRefreshViewer() {
  TorvaLightTab* tab = LightEditorTab();
  if (!tab) return;
  tab->RefreshViewer();
  // A light turned in the preview shows in the light tab's view too.
  tab->Viewer()->InvalidateWindowRect();
}

void TorvaSetupWindow::UpdateLightingStyleSelection() {
  if (TorvaLightingStylesTabR* panel = LightingStylesPanel()) panel->UpdateLightingStyleSelection();
}

// The result says whether the tab is one of the two handled here, not whether anything was
// rebuilt: a missing panel still gives true. clearEdited affects the lights panel alone.
bool TorvaSetupWindow::refreshLightTab(eTab tab, bool clearEdited) {
  if (tab == kLightTab) {
    TorvaLightingTabR* panel = LightsPanel();
    if (!panel) return true;
    // The scene that held the edited light is going.
    if (clearEdited) panel->ClearEditLight();
    // Must follow the clearing above, so that the rebuild does not start from an edited light of
    // the old scene.
    panel->SetupLightStyleControls(true);
    return true;
  }
  if (tab == kLightingStyleTab) {
    SetupLightingStyleControls(true);
    return true;
  }
  return false;
}

// Null means either that the tab is neither of these two or that its panel does not exist.
qrScrollbar* TorvaSetupWindow::lightScrollBar(eTab tab) const {
  if (tab == kLightTab) return LightsPanel() ? LightsPanel()->ScrollBar() : nullptr;
  if (tab == kLightingStyleTab) return LightingStylesPanel() ? LightingStylesPanel()->ScrollBar() : nullptr;
  return nullptr;
}

void TorvaSetupWindow::handleLightSwatchMenu(qrEvent& event) {
  // Menu IDs run on from kFirstSwatchMenuID, so the difference is an index into swatchMenus: a
  // sender of kFirstSwatchMenuID + 1 gives 1.
  const long menu = event.m_SenderID - kFirstSwatchMenuID;
  if (menu == kLightMenu) {
    if (TorvaLightingTabR* panel = LightsPanel()) panel->HandleSwatchMenu(event);
  } else if (menu == kLightingStyleMenu) {
    if (TorvaLightingStylesTabR* panel = LightingStylesPanel()) panel->HandleSwatchMenu(event);
  } else {
    // Leaving here keeps an unrelated sender's number from being used as an index below.
    return;
  }
  // Runs after the panel has handled the event, and also when the panel is missing.
  swatchMenus[menu]->SetItemSelected(0);
}

void TorvaSetupWindow::reselectLight() {
  TorvaLightTab* tab = LightEditorTab();
  TorvaApp* app = GetApp();
  SceneX* scene = app ? app->GetScene() : nullptr;
  // Nothing to select before the tab was set up for the scene.
  if (!tab || !scene || tab->GetActiveIndex() < 0 || tab->GetActiveIndex() >= scene->lightCount()) return;
  // Setting the same index again makes the tab take up the light now at that place; with 3 lights,
  // indexes 0 to 2 get this far.
  tab->SetActiveLight(tab->GetActiveIndex());
}

void TorvaSetupWindow::alignLightingView() {
  sceneViewer->GetLink()->AlignLightingCamera();
  if (TorvaLightTab* tab = LightEditorTab()) tab->Viewer()->InvalidateWindowRect();
}
