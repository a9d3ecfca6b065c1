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

void TorvaObjectManager::SelectAll(bool replace) {
  SceneX* scene = app.GetScene();
  if (!scene) return;
  if (replace) scene->deselectAll();
  for (int i = 0; i < scene->objectCount(); ++i) {
    SceneMember* object = scene->object(i);
    bool selected = false;
    for (int k = 0; k < scene->selectedCount() && !selected; ++k) selected = scene->selected(k) == object;
    if (!selected) scene->selectAdd(object);
  }
}

bool TorvaObjectManager::DeleteSelection(bool, bool) { return DeleteSelectionFromTextBlocks(app.GetScene(), true); }
