// Placeholder: merging, saving and memory streams are not built yet.
#include "app/TorvaSceneManager.h"

int TorvaSceneManager::MergeSceneFromFile(AFile&, bool, bool) { return -1; }
bool TorvaSceneManager::MergeScene(qrFileSpec&) { return false; }
int TorvaSceneManager::SaveSceneToFile(AFile&) { return -1; }
int TorvaSceneManager::SaveScene(qrFileSpec&, bool) { return -1; }
int TorvaSceneManager::SavePrefsScene() { return -1; }
// Answers -1 and leaves the buffer pointer and the size as they were, so a caller has to check the
// answer before using either.
int TorvaSceneManager::SaveSceneToMemory(char**, int, int, int*, bool, bool, bool) { return -1; }
int TorvaSceneManager::LoadSceneFromMemory(char**, bool, int, bool) { return -1; }
