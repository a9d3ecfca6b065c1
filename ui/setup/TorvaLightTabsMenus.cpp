// The light bin's and the lighting-style bin's "Swatch..." menus, which the
// Set-Up window holds and hands to the two panels.
#include "app/TorvaOptionsWindow.h"
#include "app/styles/TorvaMaterialManager.h"
#include "app/styles/TorvaObjectStyleManager.h"
#include "app/styles/TorvaSwatches.h"
#include "scene/SceneX.h"
#include "ui/setup/TorvaLightTab.h"
#include "ui/setup/TorvaLightTabsSupport.h"
#include "ui/setup/TorvaLightingStylesTabR.h"
#include "ui/setup/TorvaLightingTabR.h"
#include "ui/toolkit/qrEvent.h"

using namespace lighttabs;

namespace {

// Passing false empties the whole bin, where the menu's delete command passes true for the
// selection. The panel is refilled afterwards so that its cells let go of the deleted styles.
void clearLightBin() {
  if (TorvaLightManager* lights = Lights()) lights->DeleteLightBin(false, true);
  if (TorvaLightingTabR* panel = LightsPanel()) panel->SetupLightStyleControls(true);
}

// Same steps as for the light bin, with the list cleared as well before the panel reads it again.
void clearLightingStyleBin() {
  if (TorvaLightingStyleManager* styles = Styles()) {
    styles->DeleteStyleBin(false, true);
    if (styles->bin) styles->bin->ClearList();
  }
  if (TorvaLightingStylesTabR* panel = StylesPanel()) panel->SetupLightingStyleControls(true);
}

// Option held on "Clear Bin" empties the material and object-style bins too.
void clearObjectBins() {
  TorvaApp* app = GetApp();
  if (!app) return;
  TorvaOptionsWindow* window = app->optionsWindow;
  // A bin's controls are set up again after the bin is emptied; a manager or window that is not
  // there is passed over.
  if (app->materialManager) app->materialManager->DeleteMaterialBin(false, true);
  if (window) window->SetupMaterialControls(true, false);
  if (TorvaObjectStyleManager* styles = app->objectStyleManager.get()) {
    styles->DeleteStyleBin(false, true);
    if (styles->bin) styles->bin->ClearList();
  }
  if (window) window->SetupObjStyleControls(true);
}

// Each copy of a duplicated selection gets its swatch file.
template <class T, class Save>
void saveCopies(const qrArrayClass<T*>& copies, Save save) {
  // Without a scene manager the copies stay in the bin unsaved. save is a TorvaSceneManager
  // member, so one loop serves both kinds of swatch.
  if (TorvaSceneManager* files = Files())
    for (int i = 0; i < copies.count; ++i) (files->*save)(copies[i], false);
}

}  // namespace

void TorvaLightingTabR::HandleSwatchMenu(qrEvent& event) {
  TorvaLightManager* lights = Lights();
  TorvaStyleList<TorvaLightStyle>* bin = LightBin();
  if (!lights || !bin) return;
  switch (event.m_Message) {
    case kApplySwatchItem: {
      TorvaLightStyle* chosen = bin->GetMainSelection();
      TorvaLightTab* tab = LightTab();
      if (!chosen || !editLight || !tab) break;
      // The style goes to the panel's working style. The tab's SetActiveLight then leads back to
      // this panel, which replaces editLight, so its old pointer must not be kept past that call.
      chosen->SendStyle(editLight.get());
      // The controls show the light's new values.
      tab->SetActiveLight(tab->GetActiveIndex());
      tab->RefreshViewer();
      RefreshSceneViewer();
      break;
    }
    case kDuplicateSwatchItem:
      saveCopies(bin->DuplicateSelection(), &TorvaSceneManager::SaveLightingSwatches);
      SetupLightStyleControls(true);
      break;
    case kDeleteSelectedItem:
      if (ConfirmDeletion()) lights->DeleteLightBin(true, true);
      break;
    case kClearBinItem:
      // One answer covers the wider clearing below too; a no leaves the bins untouched.
      if (!ConfirmDeletion()) break;
      clearLightBin();
      if (event.m_OptionDown) {
        clearLightingStyleBin();
        clearObjectBins();
      }
      break;
    default: break;
  }
}

// Makes a style from the current scene and lets the bin place it. The bin refuses a name it
// already holds; the entry of that name is then selected and saved in place of the new style.
void TorvaLightingStylesTabR::saveNewStyle() {
  TorvaStyleList<TorvaLightingStyle>* bin = StyleBin();
  SceneX* scene = CurrentScene();
  if (!bin || !scene) return;
  auto* style = Make<TorvaLightingStyle>(scene, scene);
  if (!bin->AddStyle(style, TorvaStyle::kFirstFree, TorvaStyle::kFirstFree)) {
    // An entry of that name took the place: the new one is not needed.
    TorvaLightingStyle* entry = bin->GetNamedStyle(style->GetNameTag());
    // The lookup reads the new style's own name tag, so the delete has to wait until after it.
    delete style;
    style = entry;
  }
  // style is null here if the lookup found no entry; the save below then does nothing.
  bin->SetSelection(style, false);
  SetupLightingStyleControls(true);
  if (TorvaSceneManager* files = Files(); files && style) files->SaveLightingStyleSwatches(style, false);
}

void TorvaLightingStylesTabR::HandleSwatchMenu(qrEvent& event) {
  TorvaLightingStyleManager* styles = Styles();
  TorvaStyleList<TorvaLightingStyle>* bin = StyleBin();
  if (!styles || !bin) return;
  switch (event.m_Message) {
    case kSaveStyleItem: saveNewStyle(); break;
    case kApplyStyleItem:
      if (TorvaLightingStyle* chosen = bin->GetMainSelection()) styles->ApplyLightingStyle(chosen, CurrentScene());
      break;
    case kDuplicateStyleItem:
      saveCopies(bin->DuplicateSelection(), &TorvaSceneManager::SaveLightingStyleSwatches);
      SetupLightingStyleControls(true);
      break;
    case kDeleteSelectedItem:
      if (ConfirmDeletion()) styles->DeleteStyleBin(true, true);
      break;
    case kClearBinItem:
      if (!ConfirmDeletion()) break;
      clearLightingStyleBin();
      // Option widens the clearing to the light, material and object-style bins, the same set the
      // lights panel's menu clears with Option held.
      if (event.m_OptionDown) {
        clearLightBin();
        clearObjectBins();
      }
      break;
    default: break;
  }
}
