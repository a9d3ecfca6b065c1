// Placeholder bodies: each answers a neutral value until its operations are built.
#include "app/TorvaObjectManager.h"

#include "core/Vector2.h"

// Null ends a walk over the styles on its first step, with the index unchanged.
ObjectXStyle* TorvaObjectManager::GetNextSelectedObjectStyle(int*) { return nullptr; }
// False tells the caller that no material was set; the selection is left as it was.
bool TorvaObjectManager::SetSelectionMaterialByIndex(int, const NameTag&) { return false; }
bool TorvaObjectManager::SetObjectMaterialByIndex(Object*, int, const NameTag&) { return false; }
SceneMember* TorvaObjectManager::GetCurrentMaterialByIndex(int) { return nullptr; }
void TorvaObjectManager::ClearAllMaterials() {}
bool TorvaObjectManager::ApplyObjectStyle(ObjectXStyle*, bool) { return false; }
void TorvaObjectManager::RemoveStyleFromSelection() {}
void TorvaObjectManager::UnlinkStyleFromSelection() {}
bool TorvaObjectManager::CheckSameSelectedProfiles() { return false; }
bool TorvaObjectManager::GetPartOnOff(unsigned) { return false; }
void TorvaObjectManager::SetPartOnOff(unsigned, bool) {}
// The answer is 0 for every attribute, so a 0 from here says nothing about the selected objects.
double TorvaObjectManager::GetObjAttribFloat(eObjAttrib) { return 0; }
void TorvaObjectManager::SetObjAttribFloat(eObjAttrib, double, bool) {}
// The vector, the number and the flag are left unwritten, so they hold meaningful values only if
// the caller set them before the call.
bool TorvaObjectManager::GetSelectionMeshing(bool, Vector2&, double&, bool&) { return false; }
void TorvaObjectManager::SetSelectionMeshing(bool, Vector2, double, bool) {}
bool TorvaObjectManager::GetSelectionHardShadingAngle(double&) { return false; }
void TorvaObjectManager::SetSelectionHardShadingAngle(double) {}
void TorvaObjectManager::SetSelectionEnable(bool) {}
void TorvaObjectManager::ApplyProfileToSelection(eEdgeType, int) {}
void TorvaObjectManager::ApplyHoleTracking(eTrackType, bool) {}
void TorvaObjectManager::ClearAllSplits() {}
void TorvaObjectManager::SetCurrentSplitsByElement(int, int, bool) {}
// False stops a loop over the names before its first pass, and neither the name buffer nor the two
// flags are filled.
bool TorvaObjectManager::GetNextObjectName(int*, char*, bool*, bool*) { return false; }
SceneMember* TorvaObjectManager::GetUserProfile(int) { return nullptr; }
SceneMember* TorvaObjectManager::GetEdgeProfile(Scene*, int) { return nullptr; }
// The answer is null and not the buffer passed in, which stays unwritten, so the result must be
// tested before it is used as a string.
char* TorvaObjectManager::MakeUserProfileName(void*, char*) { return nullptr; }
