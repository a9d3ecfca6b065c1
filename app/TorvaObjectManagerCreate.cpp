// Placeholder bodies: each answers a neutral value until its operations are built.
#include "app/TorvaObjectManager.h"

#include "core/Vector2.h"

// The window pointer passed in is left unwritten, so a caller has to set it beforehand if it reads
// it afterwards.
int TorvaObjectManager::CreateAIObject(bool, bool, OpaqueWindowPtr**) { return 0; }
// None of the five flags, the character buffer or the file spec is written; their values after the
// call are those the caller put in.
int TorvaObjectManager::GetUserAIFile(AFileSpec&, bool*, bool*, bool*, bool*, bool*, bool, char*, bool,
                                      OpaqueWindowPtr**) {
  return 0;
}
// The list gets no entries, so its count is the same before and after.
int TorvaObjectManager::LoadAIFile(AFileSpec&, bool, bool, bool, bool, bool, bool, qrArrayClass<SceneMember*>*) {
  return 0;
}
int TorvaObjectManager::CreateTextObject(TextBlock*, bool) { return 0; }
int TorvaObjectManager::CreatePrimitive(SceneX*, bool) { return 0; }
void TorvaObjectManager::SetupForNewObjects(bool) {}
int TorvaObjectManager::ReplaceAIObject() { return 0; }
int TorvaObjectManager::ReplaceSelection(AFileSpec&) { return 0; }
// The object passed in is neither changed nor deleted, so the caller's pointer stays good.
int TorvaObjectManager::ReplaceObject(const AFileSpec&, ObjectX*) { return 0; }
int TorvaObjectManager::ReplaceWithLayer(const AFileSpec&, ObjectX*, const char*) { return 0; }
int TorvaObjectManager::ReloadLayerCycle(const AFileSpec&, ProfileM*) { return 0; }
