#include "app/TorvaObjectManager.h"

#include "app/TorvaApp.h"
#include "scene/Object.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"

bool TorvaObjectManager::DeleteSelectionFromTextBlocks(SceneX* scene, bool) {
  if (!scene) return true;
  qrArrayClass<SceneMember*> selected;
  for (int i = 0; i < scene->selectedCount(); ++i) selected.add(scene->selected(i));
  TorvaTrackManager::DeleteObjectsIn(scene, selected);
  scene->selectedDelete();
  return true;
}

qrArrayClass<Object*> TorvaObjectManager::GetObjectListForTextBlock(TextBlock* block) const {
  qrArrayClass<Object*> out;
  if (block && block->scene() == app.GetScene()) block->CollectAllObjects(out);
  return out;
}

void TorvaObjectManager::ClearSelection() {
  if (SceneX* scene = app.GetScene()) scene->deselectAll();
}

void TorvaObjectManager::SelectAll(bool enabled) {
  SceneX* scene = app.GetScene();
  ClearSelection();
  for (int i = 0; scene && i < scene->objectCount(); ++i) {
    auto* object = dynamic_cast<Object*>(scene->object(i));
    if (object && app.trackManager.IsObjectVisible(object) == enabled) scene->selectAdd(object);
  }
}

int TorvaObjectManager::DeleteSelection(bool ask, bool) {
  DeleteSelectionFromTextBlocks(app.GetScene(), ask);
  return 0;
}
