// What the four style managers share of the application around them: the
// Set-Up window while it is open, the current scene and scene manager, and
// allocation that fails with the engine's null-pointer throw.
#pragma once

#include <new>
#include <utility>

#include "app/TorvaApp.h"
#include "core/Failure.h"

class SceneX;
class TorvaOptionsWindow;
class TorvaSceneManager;

namespace styles {

inline TorvaOptionsWindow* SetUpWindow() { return GetApp() ? GetApp()->optionsWindow : nullptr; }
inline SceneX* CurrentScene() { return GetApp() ? GetApp()->GetScene() : nullptr; }
inline TorvaSceneManager* CurrentSceneManager() { return GetApp() ? GetApp()->GetSceneManager() : nullptr; }

// Out of memory (or a copy that made nothing) is an allocation Failure.
template <class T>
T* Made(T* made) {
  if (!made) throw Failure::allocation("swatch or swatch part");
  return made;
}
template <class T, class... Args>
T* Make(Args&&... args) {
  return Made(new (std::nothrow) T(std::forward<Args>(args)...));
}

// After swatches were deleted from a bin: undo steps may name the members
// that went, so the history goes, and with it the members nothing uses any
// more; the bin counts its rows again and, with files, closes its gaps and
// saves its index (saveIndex()).
void ForgetDeletedMembers();
template <class Bin, class SaveIndex>
void FinishBinDeletion(Bin& bin, bool withFiles, SaveIndex saveIndex) {
  ForgetDeletedMembers();
  bin.RecalcRowCount();
  if (withFiles) {
    bin.CompressBin();
    saveIndex();
  }
}

}  // namespace styles
