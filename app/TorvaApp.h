// TorvaApp: the least of the application object that the scene API needs
// until the application object is built whole: the scene and camera
// managers (Init makes them), the current scene, the quiet flag of
// non-interactive use, the preferences, the track, object and text
// managers, the four swatch-bin managers, the Set-Up window while it is
// open, and the hooks through which the animation editor is reached.
#pragma once

#include <memory>

#include "app/objects/TorvaObjectManager.h"
#include "app/TorvaPrefs.h"
#include "app/tracks/TorvaTrackManager.h"
#include "scene/TorvaTextManager.h"

class SceneX;
class TorvaCameraManager;
class TorvaLightManager;
class TorvaLightingStyleManager;
class TorvaMaterialManager;
class TorvaObjectStyleManager;
class TorvaOptionsWindow;
class TorvaRenderer;
class TorvaSceneManager;

class TorvaApp {
 public:
  using StopPlayingFn = void (*)();
  // The standalone application's window titles: with a new name the main
  // window takes it; with an old name every render window whose title
  // begins with it takes the new name in its place.
  using RenameSceneWindowsFn = void (*)(const char* oldName, const char* newName);
  // The style managers hear of a new object selection and of an object
  // style whose look changed (by name).
  using SelectionChangedFn = void (*)();
  using ObjStyleChangedFn = void (*)(const char* name);

  TorvaApp();
  virtual ~TorvaApp();
  TorvaApp(const TorvaApp&) = delete;
  TorvaApp& operator=(const TorvaApp&) = delete;

  // Builds the shared data of the process (once) and makes the scene and
  // camera managers. 0, or -1 when the shared data could not be built.
  int Init();

  // The scene every manager works on: the scene manager's current scene
  // once there is a scene manager, else the scene given here (not owned).
  SceneX* GetScene() const;
  void SetScene(SceneX* s) { scene = s; }
  // No alert or dialog is shown while set (a host render engine, the
  // importer); handed on to the scene manager.
  bool IsQuiet() const { return quiet; }
  void SetQuiet(bool q);
  TorvaSceneManager* GetSceneManager() const { return sceneManager.get(); }
  TorvaCameraManager* GetCameraManager() const { return cameraManager.get(); }
  // Takes a scene manager made elsewhere (tests); the application owns it.
  void AdoptSceneManager(TorvaSceneManager* manager);

  // Whether the swatch folder of a kind holds a swatch file of that name:
  // kind 1 materials, 2 object styles, 3 lights, 4 lighting styles; false
  // without a scene manager.
  bool DoesSwatchExist(int kind, const char* name) const;
  // Stops the animation editor's playback, when there is one.
  void StopPlaying() const;
  void RenameSceneWindows(const char* oldName, const char* newName) const;

  TorvaPrefs prefs;
  TorvaTrackManager trackManager;
  TorvaObjectManager objectManager;
  // The process has one text manager (the fonts are the installed ones).
  TorvaTextManager& textManager = TorvaTextManager::shared();
  // The keepers of the four swatch bins (made with the application).
  std::unique_ptr<TorvaMaterialManager> materialManager;
  std::unique_ptr<TorvaObjectStyleManager> objectStyleManager;
  std::unique_ptr<TorvaLightManager> lightManager;
  std::unique_ptr<TorvaLightingStyleManager> lightingStyleManager;
  // The Set-Up window while it is open; not owned.
  TorvaOptionsWindow* optionsWindow = nullptr;
  StopPlayingFn stopPlaying = nullptr;
  RenameSceneWindowsFn renameSceneWindows = nullptr;
  SelectionChangedFn materialSelectionChanged = nullptr;
  ObjStyleChangedFn objStyleChanged = nullptr;
  // The render driver of the picks (render size and pixel aspect): the
  // scene manager's once there is one, else this one (not owned).
  TorvaRenderer* renderer = nullptr;
  TorvaRenderer* GetRenderer() const;

 private:
  std::unique_ptr<TorvaSceneManager> sceneManager;
  std::unique_ptr<TorvaCameraManager> cameraManager;
  SceneX* scene = nullptr;
  bool quiet = false;
};

// The current application object (null when none); SetApp makes one current.
TorvaApp* GetApp();
void SetApp(TorvaApp* app);
