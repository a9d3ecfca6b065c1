/*
 * Checks a member's kind before cross-casting it to the material interface; null or another kind
 * gives null.
 */
#include "scene/SurfaceMaterial.h"

#include "scene/SceneMember.h"

SurfaceMaterial* SurfaceMaterial::of(void* memberData) {
  auto* member = static_cast<SceneMember*>(memberData);
  if (!member || member->memberType() != SceneMember::kMaterial) return nullptr;
  return dynamic_cast<SurfaceMaterial*>(member);
}
