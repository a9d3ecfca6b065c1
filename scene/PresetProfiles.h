// PresetProfiles: the library bevel profiles of the presets scene, which the
// scene manager installs once it has read that scene; until then there are
// no presets and every look-up answers none.
#pragma once

class Profile;
class ProfileL;
class Scene;
class SceneX;

class PresetProfiles {
 public:
  // The presets scene (null takes it away again); the caller keeps it alive.
  static void install(Scene* presets);
  static Scene* presetsScene();
};

// The profile at position i of the presets scene's profile list, or none.
Profile* presetProfile(int i);
// The scene's profile of preset i's name when there is one, else a new
// library profile of that name holding a copy of the preset's outline; none
// when there is no such preset or no scene.
Profile* VeskLibProfile(SceneX* scene, int i);
// Copies base into out (SceneMember::kNameSize bytes) and makes it unique
// among the member names of `scene` (and of `other`, when given).
void VeskGetUniqueName(SceneX* scene, const char* base, char* out, Scene* other);
