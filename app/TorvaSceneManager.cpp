// Placeholder: the project's keyword table is not built yet.
#include "app/TorvaSceneManager.h"

#include "app/TorvaApp.h"
#include "core/Registry.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrAlert.h"

namespace {
// One set of hooks for the whole program, not one for each scene manager. SetSwatchHooks replaces
// all of them together.
TorvaSceneManager::SwatchHooks swatchHooks;
}

void TorvaSceneManager::SetSwatchHooks(const SwatchHooks& hooks) { swatchHooks = hooks; }
const TorvaSceneManager::SwatchHooks& TorvaSceneManager::GetSwatchHooks() { return swatchHooks; }

TorvaSceneManager::TorvaSceneManager() : renderer(std::make_unique<TorvaRenderer>()) {}

TorvaSceneManager::~TorvaSceneManager() {
  // Both pointers are owned here. Deleting null does nothing, so either may be unset.
  delete lightBinScene;
  delete scene;
}

int TorvaSceneManager::saveState(CommandIO&) const { return 0; }

Registry& TorvaSceneManager::commandRegistry() const {
  // Built on the first call and then shared by every scene manager, so a change made through one
  // is seen by all.
  static Registry registry(64);
  return registry;
}

long TorvaSceneManager::Alert(const char* message, const char* button1, const char* button2, const char* button3,
                              long style, const char*) const {
  // In quiet mode nothing is shown and 0 comes back at once, so TorvaReadSceneStream can pass on
  // its complaints without waiting for a user.
  if (quiet) return 0;
  return qrAlert::ShowAlert(nullptr, message, button1, button2, button3, static_cast<qrAlert::eAlertStyle>(style));
}

void TorvaSceneManager::GetOptionsWindowInfo(int& x, int& y, int& w, int& h) const {
  x = optionsX, y = optionsY, w = optionsW, h = optionsH;
}
void TorvaSceneManager::SetOptionsWindowInfo(int, int, int, int) {}
void TorvaSceneManager::GetAnimWindowInfo(int& x, int& y, int& w, int& h) const {
  x = animX, y = animY, w = animW, h = animH;
}
void TorvaSceneManager::SetAnimWindowInfo(int, int, int, int) {}
