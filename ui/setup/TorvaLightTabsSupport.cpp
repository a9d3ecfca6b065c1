/*
 * Finds the Set-Up window and its parts afresh on each call, starting from GetApp, so callers need
 * not keep pointers to one another. A missing step gives null, which the refresh helpers take as
 * nothing to do.
 */
#include "ui/setup/TorvaLightTabsSupport.h"

#include "ui/panels/TorvaDialogSupport.h"
#include "ui/setup/TorvaLightTab.h"
#include "ui/setup/TorvaLightingStylesTabR.h"
#include "ui/setup/TorvaLightingTabR.h"
#include "ui/setup/TorvaSceneViewer.h"
#include "ui/setup/TorvaSetupWindow.h"
#include "ui/toolkit/qrAlert.h"
#include "ui/toolkit/qrCheckbox.h"

namespace lighttabs {

// The cast also gives null when the application's options window is of another type.
TorvaSetupWindow* Window() {
  TorvaApp* app = GetApp();
  return app ? dynamic_cast<TorvaSetupWindow*>(app->optionsWindow) : nullptr;
}

TorvaLightTab* LightTab() {
  TorvaSetupWindow* window = Window();
  return window ? dynamic_cast<TorvaLightTab*>(window->LightTab()) : nullptr;
}

TorvaLightingTabR* LightsPanel() {
  TorvaSetupWindow* window = Window();
  return window ? dynamic_cast<TorvaLightingTabR*>(window->RightTab(TorvaSetupWindow::kLightingTab)) : nullptr;
}

TorvaLightingStylesTabR* StylesPanel() {
  TorvaSetupWindow* window = Window();
  return window ? dynamic_cast<TorvaLightingStylesTabR*>(window->RightTab(TorvaSetupWindow::kLightingStylesTab))
                : nullptr;
}

TorvaSceneViewer* SceneViewer() {
  TorvaSetupWindow* window = Window();
  return window ? window->SceneViewer() : nullptr;
}

void RefreshSceneViewer() {
  if (TorvaSceneViewer* viewer = SceneViewer()) viewer->RefreshViewer();
}

void RefreshEditedLight() {
  if (TorvaLightingTabR* panel = LightsPanel()) panel->RefreshEditLight();
}

// Null is not tested for here, unlike in the refresh helpers: the control must exist.
void SetEnabled(qrControl* control, bool on) {
  if (on)
    control->EnableControl();
  else
    control->DisableControl();
}

void SetCheck(qrCheckbox* box, bool on) {
  if (on)
    box->SetCheckOn();
  else
    box->SetCheckOff();
}

bool ConfirmDeletion() {
  // With no windows allowed the answer is no, so a quiet run deletes nothing through the swatch
  // menus.
  if (!TorvaWindowsMayShow()) return false;
  // Yes is the first button; every other result, No included, counts as a refusal.
  return qrAlert::ShowAlert(nullptr,
                            "Are you sure you want to delete the swatches\rfrom the bin?\r\r"
                            "This will also delete them from the disk.\r\rThis cannot be undone.",
                            "Yes", "No", nullptr, qrAlert::eAlertStop) == qrAlert::eAlertButton1;
}

}  // namespace lighttabs
