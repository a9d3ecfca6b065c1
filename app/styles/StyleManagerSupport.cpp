/*
 * Clears the current scene's undo history before deleting its unused members; without a scene,
 * does nothing.
 */
#include "app/styles/StyleManagerSupport.h"

#include "app/undo/VeskUndo.h"
#include "scene/SceneX.h"

namespace styles {

void ForgetDeletedMembers() {
  if (SceneX* scene = CurrentScene()) {
    VeskUndoClear(scene);
    scene->deleteUnusedMembers(1);
  }
}

}  // namespace styles
