// TorvaApp: the least of the application object that the scene API needs
// until the application object is built whole: the current scene (standing
// in for the scene manager's), the quiet flag of non-interactive use, the
// preferences, the track and object managers, and the hooks through which
// the swatch bins and the animation editor are reached.
#pragma once

#include "app/TorvaObjectManager.h"
#include "app/TorvaPrefs.h"
#include "app/TorvaTrackManager.h"

class SceneX;
class TorvaRenderer;

class TorvaApp {
 public:
  // Whether a swatch of that name exists in a bin: kind 1 materials,
  // 2 object styles, 3 lights, 4 lighting styles.
  using SwatchExistsFn = bool (*)(int kind, const char* name);
  using StopPlayingFn = void (*)();

  TorvaApp();
  virtual ~TorvaApp();
  TorvaApp(const TorvaApp&) = delete;
  TorvaApp& operator=(const TorvaApp&) = delete;

  // The scene every manager works on; not owned.
  SceneX* GetScene() const { return scene; }
  void SetScene(SceneX* s) { scene = s; }
  // No alert or dialog is shown while set (a host render engine, the importer).
  bool IsQuiet() const { return quiet; }
  void SetQuiet(bool q) { quiet = q; }

  bool DoesSwatchExist(int kind, const char* name) const;
  // Stops the animation editor's playback, when there is one.
  void StopPlaying() const;

  TorvaPrefs prefs;
  TorvaTrackManager trackManager;
  TorvaObjectManager objectManager;
  SwatchExistsFn swatchExists = nullptr;
  StopPlayingFn stopPlaying = nullptr;
  // The scene manager's render driver (render size and pixel aspect of the
  // picks); not owned, none until one is given.
  TorvaRenderer* renderer = nullptr;

 private:
  SceneX* scene = nullptr;
  bool quiet = false;
};

// The current application object (null when none); SetApp makes one current.
TorvaApp* GetApp();
void SetApp(TorvaApp* app);
