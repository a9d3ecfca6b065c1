// Placeholder: the scene manager's services are not built yet.
#include "app/TorvaSceneManager.h"

void TorvaSceneManager::CreateDefaultMembers() {}
int TorvaSceneManager::LoadMissingComponents(qrArrayClass<SceneMember*>&, const char*) { return 3; }
void TorvaSceneManager::SetBGMedia(AFileSpec*, qrPicture*) {}
void TorvaSceneManager::SetBGMedia(const char*) {}
ImageMap* TorvaSceneManager::GetBGMedia() const { return nullptr; }
void TorvaSceneManager::SetSavedCameraCache(Camera*) {}
void TorvaSceneManager::GetSavedCameraCache(Camera*) {}
void TorvaSceneManager::RememberOfflineCamera(Camera*) {}
void TorvaSceneManager::RestoreOfflineCamera(Camera*) {}
int TorvaSceneManager::SaveStateInfo() { return 0; }
void TorvaSceneManager::SetUpOptionsWindowControls() {}
void TorvaSceneManager::ClearObjects() {}
int QueryImageLocation(char*, AFileSpec&, qrPicture**) { return -1; }
bool TryThisImageLocation(AFileSpec&, AFileSpec&, qrPicture**) { return false; }
