/*
 * Takes the current scene out of the scene manager so that another can take its place, and later
 * either puts it back or deletes it. Construction copies the camera views and render settings,
 * moves the two scene pointers here and leaves the manager's null. PutBack reverses this, and the
 * destructor deletes the scenes still held. Swatch bins emptied on the way are not refilled by
 * PutBack.
 */
#include "app/scenemanager/TorvaSceneStash.h"

#include "app/TorvaApp.h"
#include "app/cameras/TorvaCameraManager.h"
#include "app/TorvaOptionsWindow.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/styles/TorvaLightManager.h"
#include "app/styles/TorvaLightingStyleManager.h"
#include "app/styles/TorvaMaterialManager.h"
#include "app/styles/TorvaObjectStyleManager.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/SceneX.h"

namespace {

// The managers that keep pointers into the current scene drop them (the
// manager's scene is null by now), without touching the scene itself.
void letGoOfScene(TorvaSceneManager& manager) {
  // The renderer is detached before the application check, so this happens even when there is no
  // application.
  manager.renderer->ClearGL();
  manager.renderer->SetScene(nullptr, TorvaRenderer::kScene);
  TorvaApp* app = GetApp();
  if (!app) return;
  if (TorvaCameraManager* cameras = app->GetCameraManager()) cameras->ClearScene();
  app->objectManager.ClearSelection();
  app->objectManager.SceneInit();
  app->trackManager.SceneInit(false);
  if (app->optionsWindow) app->optionsWindow->SetCameraOffline(false);
}

}  // namespace

void TorvaSceneStash::ClearBins() {
  TorvaApp* app = GetApp();
  if (!app) return;
  if (app->materialManager && app->materialManager->bin) app->materialManager->bin->ClearList();
  if (app->objectStyleManager && app->objectStyleManager->bin) app->objectStyleManager->bin->ClearList();
  if (app->lightManager) app->lightManager->ClearScene();
  if (app->lightingStyleManager && app->lightingStyleManager->bin) app->lightingStyleManager->bin->ClearList();
}

TorvaSceneStash::TorvaSceneStash(TorvaSceneManager& owner, bool clearBins) : manager(owner) {
  // Without a current scene nothing is captured, clearBins has no effect, and PutBack will return
  // false.
  if (!manager.scene) return;
  if (TorvaApp* app = GetApp())
    if (TorvaCameraManager* cameras = app->GetCameraManager())
      for (int i = 0; i < cameras->GetViewCount(); ++i)
        views.push_back(std::make_unique<TorvaCameraView>(*cameras->GetView(i)));
  TorvaRenderer& renderer = *manager.renderer;
  renderParams = renderer.GetRenderParams();
  viewerParams = renderer.GetViewerParams();
  renderMethod = renderer.GetRenderMethod();
  renderShadows = renderer.GetRenderShadows();
  compositeBackgroundMedia = renderer.GetCompositeBackgroundMedia();
  olderFile = manager.olderFile;
  cameraOffline = manager.cameraOffline;
  savedCameraValid = manager.savedCameraValid;

  scene = manager.scene;
  lightBinScene = manager.lightBinScene;
  // Ownership moves to the stash here; this must precede letGoOfScene, which expects the manager's
  // scene to be null.
  manager.scene = nullptr;
  manager.lightBinScene = nullptr;
  letGoOfScene(manager);
  if (clearBins) ClearBins();
  manager.cameraOffline = false;
  manager.savedCameraValid = false;
}

TorvaSceneStash::~TorvaSceneStash() {
  // After a successful PutBack both pointers are null and these deletes do nothing.
  delete lightBinScene;
  delete scene;
}

bool TorvaSceneStash::PutBack() {
  // Also the answer to a second call, since the first one gives the scene away.
  if (!scene) return false;
  if (manager.scene)
    manager.ClearScene(true);
  else
    letGoOfScene(manager);  // a failed read may have left views or settings behind
  manager.scene = scene;
  manager.lightBinScene = lightBinScene;
  // Without this the destructor would delete scenes the manager is using again.
  scene = lightBinScene = nullptr;

  if (TorvaApp* app = GetApp())
    if (TorvaCameraManager* cameras = app->GetCameraManager())
      for (auto& view : views) cameras->AppendView(view.release());
  // Released entries are null by now; views that found no camera manager are deleted here.
  views.clear();
  TorvaRenderer& renderer = *manager.renderer;
  renderer.GetRenderParams() = renderParams;
  renderer.GetViewerParams() = viewerParams;
  renderer.SetRenderMethod(renderMethod);
  renderer.SetRenderShadows(renderShadows);
  renderer.SetCompositeBackgroundMedia(compositeBackgroundMedia);
  manager.olderFile = olderFile;
  manager.cameraOffline = cameraOffline;
  manager.savedCameraValid = savedCameraValid;
  // The version is not among the saved values: it becomes 4.0 whatever it was before.
  manager.fileVersionMajor = 4;
  manager.fileVersionMinor = 0;
  return true;
}
