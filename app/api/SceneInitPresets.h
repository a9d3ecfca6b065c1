// What scene set-up and the swatch scenes take from the presets scene: its
// objects by name and the position of a library bevel profile. By default
// both read the presets scene installed in PresetProfiles (the scene API's
// start-up installs its presets scene there), and without one answer none;
// tests may install look-ups of their own.
#pragma once

class Object;

struct SceneInitPresets {
  // The presets scene's object of that name, or null.
  Object* (*object)(const char* name) = nullptr;
  // The position of the named library profile, as VeskLibProfile takes it,
  // or -1.
  int (*profileIndex)(const char* name) = nullptr;
};

// Installs the look-ups (a null member keeps that look-up's default).
void SetSceneInitPresets(const SceneInitPresets& presets);
Object* sceneInitPresetObject(const char* name);
int sceneInitPresetProfileIndex(const char* name);
