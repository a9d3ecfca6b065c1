// What the light tab, the lighting viewer and the two light panels reach
// through the current application object: the scene, the managers, the
// Set-Up window and its three light tabs. Each is null while there is
// none, so the tabs do nothing rather than fail.
#pragma once

#include <new>
#include <utility>

#include "app/TorvaApp.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/styles/TorvaLightManager.h"
#include "app/styles/TorvaLightingStyleManager.h"
#include "core/Failure.h"
#include "ui/setup/TorvaTabSupport.h"

class TorvaLightTab;
class TorvaLightingStylesTabR;
class TorvaLightingTabR;
class TorvaSceneViewer;
class TorvaSetupWindow;
class qrCheckbox;
class qrControl;

namespace lighttabs {

inline SceneX* CurrentScene() { return TorvaTabScene(); }
inline TorvaSceneManager* Files() { return TorvaTabSceneManager(); }

inline TorvaLightManager* Lights() {
  TorvaApp* app = GetApp();
  return app ? app->lightManager.get() : nullptr;
}

inline TorvaStyleList<TorvaLightStyle>* LightBin() {
  TorvaLightManager* manager = Lights();
  return manager ? manager->bin : nullptr;
}

inline TorvaLightingStyleManager* Styles() {
  TorvaApp* app = GetApp();
  return app ? app->lightingStyleManager.get() : nullptr;
}

inline TorvaStyleList<TorvaLightingStyle>* StyleBin() {
  TorvaLightingStyleManager* manager = Styles();
  return manager ? manager->bin : nullptr;
}

TorvaSetupWindow* Window();
TorvaLightTab* LightTab();
TorvaLightingTabR* LightsPanel();
TorvaLightingStylesTabR* StylesPanel();
TorvaSceneViewer* SceneViewer();
// Asks the scene viewer to draw the preview again.
void RefreshSceneViewer();
// The lights panel's edited swatch shows the light's new state.
void RefreshEditedLight();
void SetEnabled(qrControl* control, bool on);
void SetCheck(qrCheckbox* box, bool on);
// Asks before swatch files are deleted; nobody to ask (quiet use) is a no.
bool ConfirmDeletion();

// A control of a tab; a failed allocation escapes as the allocation failure.
template <class T, class... Args>
T* Make(Args&&... args) {
  return TorvaMakeControl<T>("light tab control", std::forward<Args>(args)...);
}

}  // namespace lighttabs
