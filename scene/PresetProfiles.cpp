/*
 * Keeps one pointer to the presets scene for the whole program and serves its profiles by
 * position. VeskLibProfile brings a preset into another scene, looking there for a profile of that
 * name before making one.
 */
#include "scene/PresetProfiles.h"

#include <cstring>

#include "scene/ProfileL.h"
#include "scene/SceneX.h"

namespace {

Scene* gPresets = nullptr;

}  // namespace

void PresetProfiles::install(Scene* presets) { gPresets = presets; }

Scene* PresetProfiles::presetsScene() { return gPresets; }

Profile* presetProfile(int i) {
  if (!gPresets || i < 0 || i >= gPresets->profileCount()) return nullptr;
  return dynamic_cast<Profile*>(gPresets->profile(i));
}

Profile* VeskLibProfile(SceneX* scene, int i) {
  Profile* preset = presetProfile(i);
  if (!preset || !scene) return nullptr;
  if (auto* existing = dynamic_cast<Profile*>(scene->profile(preset->name()))) return existing;
  auto* made = new ProfileL(scene, preset->name());
  made->setLibidx(i);
  if (InputProfile2* curves = preset->profileGeom()) *made->profileGeom() = *curves;
  return made;
}

void VeskGetUniqueName(SceneX* scene, const char* base, char* out, Scene* other) {
  std::strncpy(out, base ? base : "", SceneMember::kMaxName);
  // strncpy adds no terminator when base fills the whole count, so the last byte is set here.
  out[SceneMember::kMaxName] = 0;
  if (!scene) return;
  if (other)
    scene->getNextUniqueName(other, out);
  else
    scene->getNextUniqueName(out);
}
