// The one start-up of the process: every library's set-up, the services
// the lower libraries ask of the application, then the scene API's shared
// data.
#include "animation/AnimGlobalsSetup.h"
#include "app/AppStrings.h"
#include "app/TorvaApp.h"
#include "app/TorvaFontList.h"
#include "app/cameras/TorvaCameraManager.h"
#include "app/TorvaOptionsWindow.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/api/VeskApi.h"
#include "materials/MaterialsSetup.h"
#include "render/driver/TorvaRenderer.h"
#include "render/opengl/GLRenderHooks.h"
#include "render/software/SceneRenderHooks.h"
#include "scene/VeskInterrupt.h"
#include "ui/toolkit/qrAppString.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrServiceHooks.h"
#include "ui/toolkit/qrStringTable.h"

namespace {

// Menus are brought up to date by the front end that owns them; what every
// application does before a menu or a modal dialog takes over is to stop
// the animation's playback.
void stopPlayback() {
  if (const TorvaApp* app = GetApp()) app->StopPlaying();
}

ImageMap* backgroundMedia(SceneX*) {
  const TorvaApp* app = GetApp();
  return app && app->GetSceneManager() ? app->GetSceneManager()->GetBGMedia() : nullptr;
}

Camera* sceneCamera(SceneX*) {
  const TorvaApp* app = GetApp();
  return app && app->GetCameraManager() ? app->GetCameraManager()->GetSceneCamera() : nullptr;
}

qrWindow* cancelButton() {
  const TorvaApp* app = GetApp();
  return app && app->optionsWindow ? app->optionsWindow->GetCancelRenderButton() : nullptr;
}

Image* swatchBackground(eSwatchBackground kind) {
  switch (kind) {
    case eSwatchBackground::kMaterial: return VeskMaterialSwatchBackground();
    case eSwatchBackground::kLight: return VeskLightSwatchBackground();
    case eSwatchBackground::kDirection: return VeskDirectionSwatchBackground();
  }
  return nullptr;
}

void setUpLibraries() {
  setUpMaterials();
  setUpAnimGlobals();
  // The font list follows the application's naming and grouping rules.
  TorvaTextManager::SetListBuilder(fontlist::BuildInstalledFontList, fontlist::FillFontMenu);

  SetAdjustMenusForContextHook(stopPlayback);
  SetGlobalGetReadyForModalDialogHook(stopPlayback);
  // Long runs of the data layers stop when the user holds Command-period.
  VeskSetHaltKeyFunction(qrEvent::IsHaltKeyDown);

  TorvaRenderer::setBackgroundMediaHook(backgroundMedia);
  TorvaRenderer::setSceneCameraHook(sceneCamera);
  TorvaRenderer::setCancelButtonHook(cancelButton);
  SceneRenderHooks renderHooks = GetSceneRenderHooks();
  renderHooks.swatchBackground = swatchBackground;
  SetSceneRenderHooks(renderHooks);
  GLRenderHooks glHooks = GetGLRenderHooks();
  glHooks.presetObject = presetObjectP;
  glHooks.backgroundMedia = backgroundMedia;
  SetGLRenderHooks(glHooks);
}

}  // namespace

void HalvorenStartUp() {
  static const bool librariesSetUp = (setUpLibraries(), true);
  (void)librariesSetUp;
  // The process's texts, unless a front end installed its own table.
  static qrStringTable strings;
  static const bool stringsAdded = (AddAppStrings(strings), true);
  (void)stringsAdded;
  if (!GetAppStringTable()) SetAppStringTable(&strings);
  // Builds the shared data when it is missing (the first start, or after
  // VeskApiFree); otherwise leaves it as it is.
  VeskApiStart();
}
