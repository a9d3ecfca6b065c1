#include "app/TorvaApp.h"

#include "app/cameras/TorvaCameraManager.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/styles/TorvaLightManager.h"
#include "app/styles/TorvaLightingStyleManager.h"
#include "app/styles/TorvaMaterialManager.h"
#include "app/styles/TorvaObjectStyleManager.h"
#include "app/api/VeskApi.h"
#include "app/api/VeskValidateName.h"

namespace {

TorvaApp* currentApp = nullptr;

}  // namespace

TorvaApp::TorvaApp()
    : trackManager(*this),
      objectManager(*this),
      materialManager(std::make_unique<TorvaMaterialManager>()),
      objectStyleManager(std::make_unique<TorvaObjectStyleManager>()),
      lightManager(std::make_unique<TorvaLightManager>()),
      lightingStyleManager(std::make_unique<TorvaLightingStyleManager>()) {
  // A new application object remembers no dialog place until its
  // preferences give one.
  textManager.ResetDialogPlace();
  // The object manager's word that the selection or a style changed
  // reaches the material and style bins.
  materialSelectionChanged = [] {
    if (TorvaApp* app = GetApp(); app && app->materialManager) app->materialManager->ObjectSelectionChanged();
  };
  objStyleChanged = [](const char* name) {
    if (TorvaApp* app = GetApp(); app && app->objectStyleManager) app->objectStyleManager->ObjStyleChanged(name);
  };
}

TorvaApp::~TorvaApp() {
  // The managers may reach the application while they go.
  TorvaApp* previous = currentApp;
  currentApp = this;
  // Swatches unlock their members as they go: the bins go before the
  // scenes that hold those members.
  materialManager.reset();
  objectStyleManager.reset();
  lightManager.reset();
  lightingStyleManager.reset();
  sceneManager.reset();
  cameraManager.reset();
  currentApp = previous == this ? nullptr : previous;
  VeskApiEnd();
}

int TorvaApp::Init() {
  HalvorenStartUp();
  const int status = getPresetsScene() ? 0 : -1;
  if (!cameraManager) cameraManager = std::make_unique<TorvaCameraManager>();
  if (!sceneManager) AdoptSceneManager(new TorvaSceneManager);
  return status;
}

SceneX* TorvaApp::GetScene() const { return sceneManager ? sceneManager->GetScene() : scene; }

void TorvaApp::SetQuiet(bool q) {
  quiet = q;
  if (sceneManager) sceneManager->SetQuiet(q);
}

void TorvaApp::AdoptSceneManager(TorvaSceneManager* manager) {
  sceneManager.reset(manager);
  if (sceneManager) sceneManager->SetQuiet(quiet);
  if (!cameraManager) cameraManager = std::make_unique<TorvaCameraManager>();
}

TorvaRenderer* TorvaApp::GetRenderer() const { return sceneManager ? sceneManager->GetRenderer() : renderer; }

bool TorvaApp::DoesSwatchExist(int kind, const char* name) const {
  if (!sceneManager) return false;
  switch (kind) {
    case eNameMaterial: return sceneManager->DoesMaterialSwatchExist(name);
    case eNameObjectStyle: return sceneManager->DoesObjectStyleSwatchExist(name);
    case eNameLight: return sceneManager->DoesLightingSwatchExist(name);
    case eNameLightingStyle: return sceneManager->DoesLightingStyleSwatchExist(name);
    default: return false;
  }
}

void TorvaApp::StopPlaying() const {
  if (stopPlaying) stopPlaying();
}

void TorvaApp::RenameSceneWindows(const char* oldName, const char* newName) const {
  if (renameSceneWindows) renameSceneWindows(oldName ? oldName : "", newName ? newName : "");
}

TorvaApp* GetApp() { return currentApp; }

void SetApp(TorvaApp* app) { currentApp = app; }
