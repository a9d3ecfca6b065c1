// Placeholder: the scene manager's services are not built yet.
#include "app/TorvaSceneManager.h"

#include "materials/ImageMap.h"
#include "scene/SceneX.h"

void TorvaSceneManager::CreateDefaultMembers() {}
int TorvaSceneManager::LoadMissingComponents(qrArrayClass<SceneMember*>&, const char*) { return 3; }
void TorvaSceneManager::SetBGMedia(AFileSpec*, qrPicture*) {}
// The name is not used: the scene holds at most one background map.
void TorvaSceneManager::SetBGMedia(const char*) {
  if (ImageMap* map = GetBGMedia()) map->premultiplied = true;
}

ImageMap* TorvaSceneManager::GetBGMedia() const {
  return scene ? static_cast<ImageMap*>(scene->imageMap(kBGImageMapName)) : nullptr;
}
void TorvaSceneManager::SetSavedCameraCache(Camera*) {}
void TorvaSceneManager::GetSavedCameraCache(Camera*) {}
void TorvaSceneManager::RememberOfflineCamera(Camera*) {}
void TorvaSceneManager::RestoreOfflineCamera(Camera*) {}
int TorvaSceneManager::SaveStateInfo() { return 0; }
void TorvaSceneManager::SetUpOptionsWindowControls() {}
void TorvaSceneManager::ClearObjects() {}
int QueryImageLocation(char*, AFileSpec&, qrPicture**) { return -1; }
bool TryThisImageLocation(AFileSpec&, AFileSpec&, qrPicture**) { return false; }
