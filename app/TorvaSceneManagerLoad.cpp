// Placeholder: new scenes and loading are not built yet.
#include "app/TorvaSceneManager.h"

int TorvaSceneManager::NewScene(AFileSpec*, bool, bool, bool) { return -1; }
void TorvaSceneManager::InitScene(bool) {}
void TorvaSceneManager::ClearScene(bool) {}
int TorvaSceneManager::LoadSceneFromFile(AFile&, bool, bool, bool, bool) { return -1; }
bool TorvaSceneManager::LoadScene(qrFileSpec&, bool) { return false; }
