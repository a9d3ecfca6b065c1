// Placeholder bodies: each answers a neutral value until its operations are built.
#include "app/TorvaObjectManager.h"

#include "core/Vector2.h"
#include "app/TorvaApp.h"
#include "scene/Object.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"

TorvaObjectManager::TorvaObjectManager(TorvaApp& owner) : app(owner) {}
TorvaObjectManager::~TorvaObjectManager() = default;

// The selected members are first copied into a list of their own, which the track manager works
// through while the scene's selection is still whole. A null scene counts as nothing to delete and
// gives true as well.
bool TorvaObjectManager::DeleteSelectionFromTextBlocks(SceneX* scene, bool) {
  if (!scene) return true;
  qrArrayClass<SceneMember*> selected;
  for (int i = 0; i < scene->selectedCount(); ++i) selected.add(scene->selected(i));
  // This has to run before selectedDelete: the list holds plain pointers, and the tracks must let
  // go of the objects while these still exist.
  TorvaTrackManager::DeleteObjectsIn(scene, selected);
  scene->selectedDelete();
  return true;
}

void TorvaObjectManager::ClearSelection() {
  if (SceneX* scene = app.GetScene()) scene->deselectAll();
}

// The flag is compared with each object's visibility, so true selects the objects reported visible
// and false those reported not visible. The old selection is dropped first, so the result replaces
// it and is not added to it.
void TorvaObjectManager::SelectAll(bool enabled) {
  SceneX* scene = app.GetScene();
  ClearSelection();
  // The scene is tested in the loop condition, so without a current scene the count is not asked
  // for and nothing is selected.
  for (int i = 0; scene && i < scene->objectCount(); ++i) {
    // Scene members that are not an Object give null here and are passed over.
    auto* object = dynamic_cast<Object*>(scene->object(i));
    if (object && app.trackManager.IsObjectVisible(object) == enabled) scene->selectAdd(object);
  }
}

int TorvaObjectManager::DeleteSelection(bool ask, bool) {
  // The result can be dropped because it is true on every path; the answer is 0 even without a
  // current scene.
  DeleteSelectionFromTextBlocks(app.GetScene(), ask);
  return 0;
}

qrArrayClass<SceneMember*> TorvaObjectManager::GetExpandedGroupObjectListFrom(const qrArrayClass<SceneMember*>&) {
  return {};
}
qrArrayClass<SceneMember*> TorvaObjectManager::GetExpandedObjectSceneMemberListFrom(const qrArrayClass<SceneMember*>&) {
  return {};
}
qrArrayClass<Object*> TorvaObjectManager::GetExpandedObjectListFrom(const qrArrayClass<SceneMember*>&) { return {}; }
// Null on the first call ends a walk at once, and the caller's index is left as it was.
Object* TorvaObjectManager::GetNextSelectedObject(int*) { return nullptr; }
Object* TorvaObjectManager::GetPrimarySelection() { return nullptr; }
int TorvaObjectManager::GetSelectedObjectCount() { return 0; }
bool TorvaObjectManager::GetPrimarySelectionName(char*) { return false; }
int TorvaObjectManager::GetPrimarySelectionGroup() { return 0; }
int TorvaObjectManager::GetObjectGroup(Object*) { return 0; }
int TorvaObjectManager::GetObjectCount() const { return 0; }
Object* TorvaObjectManager::GetNextObject(int*) const { return nullptr; }
// The transform is not written, so a caller may use it only after an answer of true.
bool TorvaObjectManager::GetSelectionTransform(Transform&) { return false; }
bool TorvaObjectManager::SelectObjectByName(char*, bool) { return false; }
bool TorvaObjectManager::SelectTextBlockByName(char*, bool) { return false; }
bool TorvaObjectManager::SelectGroupNum(int) { return false; }
void TorvaObjectManager::SaveSelection() {}
void TorvaObjectManager::RestoreSelection() {}
void TorvaObjectManager::ObjectSelectionChanged() {}
void TorvaObjectManager::SceneInit() {}
void TorvaObjectManager::ProfileChanged() {}
void TorvaObjectManager::SetObjectGroup(int, Object*, bool, bool) {}
void TorvaObjectManager::GetGroupTransform(int, Transform&) {}
void TorvaObjectManager::SetGroupTransform(int, Transform&, bool) {}
void TorvaObjectManager::MoveGroupToCenter() {}
void TorvaObjectManager::SetTransform(Transform&, Object*) {}
void TorvaObjectManager::ApplyTransform(Object*, Transform&, bool*, bool*, bool*) {}
void TorvaObjectManager::ResetSelectionTransforms() {}
void TorvaObjectManager::MoveSelectionToCenter(bool) {}
