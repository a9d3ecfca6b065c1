// What the material editor's sources reach through the current application
// object: its material bin, scene, scene manager and Set-Up window. Each is
// null while there is none, so the tab does nothing rather than fail.
#pragma once

#include <new>
#include <utility>

#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/styles/TorvaMaterialManager.h"
#include "core/Failure.h"
#include "ui/setup/TorvaTabSupport.h"

namespace materialstab {

inline TorvaMaterialManager* Manager() {
  TorvaApp* app = GetApp();
  return app ? app->materialManager.get() : nullptr;
}

inline TorvaStyleList<TorvaMaterialStyle>* Bin() {
  TorvaMaterialManager* manager = Manager();
  return manager ? manager->bin : nullptr;
}

inline SceneX* CurrentScene() { return TorvaTabScene(); }
inline TorvaSceneManager* Files() { return TorvaTabSceneManager(); }

inline TorvaOptionsWindow* Window() {
  TorvaApp* app = GetApp();
  return app ? app->optionsWindow : nullptr;
}

// A control of the tab; a failed allocation escapes as the allocation
// failure.
template <class T, class... Args>
T* Make(Args&&... args) {
  return TorvaMakeControl<T>("material editor control", std::forward<Args>(args)...);
}

// The six palette docks show their selection again.
inline void ShowDockSelections() {
  if (TorvaOptionsWindow* window = Window())
    for (int dock = 0; dock <= TorvaMaterialManager::kLastDockID - TorvaMaterialManager::kFirstDockID; ++dock)
      window->ShowDockSelection(dock);
}

}  // namespace materialstab
