// Placeholder bodies: each answers a neutral value until its operations are built.
#include "app/TorvaObjectManager.h"

#include "core/Vector2.h"

// The scene, the file spec and the integer are all left untouched.
int TorvaObjectManager::ImportObjectFile(SceneX*, AFileSpec*, int*) { return 0; }
int TorvaObjectManager::GetImportObjectFileSpec(AFileSpec&, int&) { return 0; }
// Nothing is added to the member list or hung under the node, so the caller has nothing to undo.
int TorvaObjectManager::LoadImportedObjectFile(int, char*, AFileSpec&, DAGNode*, qrArrayClass<SceneMember*>&) {
  return 0;
}
int TorvaObjectManager::ExportObjectFile() { return 0; }
int TorvaObjectManager::ReplaceImportedObject() { return 0; }
int TorvaObjectManager::DoReplaceImportedObject(SceneX*, ObjectP*) { return 0; }
int TorvaObjectManager::ReloadImportedObject(SceneX**, AFileSpec&, ObjectP*) { return 0; }
int TorvaObjectManager::ReloadObjects() { return 0; }
// The buffer is not even terminated, so it must not be read as a string after false.
bool TorvaObjectManager::GetSelectionSourceFile(char*) { return false; }
