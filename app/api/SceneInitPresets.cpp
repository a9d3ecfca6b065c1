/*
 * Finds preset objects and profile positions by name, through an installed function or else in the
 * scene PresetProfiles holds. That scene is fetched anew on each call, so installing another takes
 * effect at once.
 */
#include "app/api/SceneInitPresets.h"

#include <cstring>

#include "scene/Object.h"
#include "scene/PresetProfiles.h"
#include "scene/Scene.h"
#include "scene/SceneMember.h"

namespace {

Object* installedObject(const char* name) {
  Scene* presets = PresetProfiles::presetsScene();
  return presets && name ? dynamic_cast<Object*>(presets->object(name)) : nullptr;
}

int installedProfileIndex(const char* name) {
  Scene* presets = PresetProfiles::presetsScene();
  if (!presets || !name) return -1;
  // Of two profiles with the same name, the lower position wins.
  for (int i = 0; i < presets->profileCount(); ++i)
    if (std::strcmp(presets->profile(i)->name(), name) == 0) return i;
  return -1;
}

SceneInitPresets current;

}  // namespace

// Replaces both look-ups together; a default-constructed value restores both defaults.
void SetSceneInitPresets(const SceneInitPresets& presets) { current = presets; }

Object* sceneInitPresetObject(const char* name) {
  return current.object ? current.object(name) : installedObject(name);
}

int sceneInitPresetProfileIndex(const char* name) {
  return current.profileIndex ? current.profileIndex(name) : installedProfileIndex(name);
}
