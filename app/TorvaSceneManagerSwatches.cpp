// Swatch files and index files of the four swatch folders.
#include "app/TorvaSceneManager.h"
#include "core/AFileSpec.h"
#include "core/CString.h"
#include "core/qrArrayClass.h"

void TorvaSceneManager::SetSwatchRootFolder(const AFileSpec*) {}
// Answers -1 with the spec untouched: it still holds whatever the caller had in it.
int TorvaSceneManager::GetSwatchFile(const char*, const char*, AFileSpec&) { return -1; }
// Adds nothing to the list and does not clear it, so earlier entries stay.
int TorvaSceneManager::GetSwatchIndexList(const char*, const char*, const char*, qrArrayClass<CString>&) { return 0; }
int TorvaSceneManager::SaveMaterialSwatches(TorvaStyle*, bool, bool) { return 0; }
int TorvaSceneManager::SaveObjectStyleSwatches(TorvaStyle*, bool, bool) { return 0; }
int TorvaSceneManager::SaveLightingSwatches(TorvaStyle*, bool) { return 0; }
int TorvaSceneManager::SaveLightingStyleSwatches(TorvaStyle*, bool) { return 0; }
// The count is optional and null is accepted. Otherwise it is set to 0, so a caller's
// uninitialised variable is safe to read afterwards; the three loaders below keep the same rule.
int TorvaSceneManager::LoadMaterialSwatches(int* reported, bool, bool) {
  if (reported) *reported = 0;
  return 0;
}
int TorvaSceneManager::LoadObjectStyleSwatches(int* reported, bool, bool) {
  if (reported) *reported = 0;
  return 0;
}
int TorvaSceneManager::LoadLightingSwatches(int* reported, bool, bool) {
  if (reported) *reported = 0;
  return 0;
}
int TorvaSceneManager::LoadLightingStyleSwatches(int* reported, bool, bool) {
  if (reported) *reported = 0;
  return 0;
}
// Answers by itself and does not go through the four loaders above.
int TorvaSceneManager::LoadAllSwatches(bool) { return 0; }
int TorvaSceneManager::UpdateSwatchesIfNecessary() { return 0; }
int TorvaSceneManager::SaveAllSwatchesWithTextures() { return 0; }
int TorvaSceneManager::ClearAllSwatches() { return 0; }
// False for any name, null included, as the name is not read.
bool TorvaSceneManager::DoesMaterialSwatchExist(const char*) { return false; }
bool TorvaSceneManager::DoesObjectStyleSwatchExist(const char*) { return false; }
bool TorvaSceneManager::DoesLightingSwatchExist(const char*) { return false; }
bool TorvaSceneManager::DoesLightingStyleSwatchExist(const char*) { return false; }
int TorvaSceneManager::RenameMaterialSwatch(const char*, const char*) { return 0; }
int TorvaSceneManager::RenameObjectStyleSwatch(const char*, const char*) { return 0; }
int TorvaSceneManager::RenameLightingSwatch(const char*, const char*) { return 0; }
int TorvaSceneManager::RenameLightingStyleSwatch(const char*, const char*) { return 0; }
// The style is neither changed nor freed, so it stays with the caller.
int TorvaSceneManager::DeleteMaterialSwatch(TorvaStyle*) { return 0; }
int TorvaSceneManager::DeleteObjectStyleSwatch(TorvaStyle*) { return 0; }
int TorvaSceneManager::DeleteLightingSwatch(TorvaStyle*) { return 0; }
int TorvaSceneManager::DeleteLightingStyleSwatch(TorvaStyle*) { return 0; }
// Null is a normal answer that callers must be ready for; the argument is not read.
MaterialX* TorvaSceneManager::FindMaterialSimilarTo(MaterialX*) { return nullptr; }
ObjectXStyle* TorvaSceneManager::FindObjectXStyleSimilarTo(ObjectXStyle*) { return nullptr; }
