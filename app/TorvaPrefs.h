// TorvaPrefs: the application's preferences as the scene manager keeps
// them (read from and written to the preferences file and every project's
// settings lines, with the defaults a first run starts from), with what
// goes with them: the recent projects, the scene of the user's custom
// edges, the three small scenes that draw swatch thumbnails with their
// render drivers, and the folders of the animation presets.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/AFileSpec.h"
#include "core/Vector3.h"

class SceneX;
class TorvaRenderer;

class TorvaPrefs {
 public:
  static constexpr int kDefaultNumUndos = 5;
  static constexpr int kMaxRecentProjects = 10;

  TorvaPrefs();
  virtual ~TorvaPrefs();
  TorvaPrefs(const TorvaPrefs&) = delete;
  TorvaPrefs& operator=(const TorvaPrefs&) = delete;
  // Takes another's values and parts; its own parts go first.
  TorvaPrefs& operator=(TorvaPrefs&& other) noexcept;

  // Builds the thumbnail scenes with their renderers, then reads the
  // custom edges; true. A part that cannot be made throws.
  bool LoadPrefData();
  // Deletes the thumbnail renderers and scenes and the custom edges.
  void ReleasePrefData();
  // The thumbnail scenes and renderers (null before LoadPrefData).
  SceneX* GetRenderBallsScene() const { return ballScene.get(); }
  SceneX* GetDirectionScene() const { return directionScene.get(); }
  SceneX* GetObjectStyleScene() const { return objectStyleScene.get(); }
  TorvaRenderer* GetRenderBallsRenderer() const { return ballRenderer.get(); }
  TorvaRenderer* GetDirectionRenderer() const { return directionRenderer.get(); }
  TorvaRenderer* GetObjectStyleRenderer() const { return objectStyleRenderer.get(); }

  int GetNumUndos() const { return numUndos; }
  // Also resizes the current scene's undo ring.
  void SetNumUndos(int n);

  int GetDefaultGroup() const { return defaultGroup; }
  void SetDefaultGroup(int g) { defaultGroup = g; }
  int GetShadowQuality() const { return shadowQuality; }
  // Also the shadow-map size of the scene manager's render driver.
  void SetShadowQuality(int q);
  const Vector3& GetDuplicationOffset() const { return duplicationOffset; }
  void SetDuplicationOffset(const Vector3& v) { duplicationOffset = v; }
  bool GetGroundPlaneOn() const { return groundPlaneOn; }
  int GetGroundPlaneValue() const { return groundPlaneValue; }
  // Also the floor grid of the scene manager's render driver's viewers.
  void SetGroundPlane(bool on, int value);
  double GetHardShadingAngle() const { return hardShadingAngle; }
  void SetHardShadingAngle(double a) { hardShadingAngle = a; }
  bool GetAdvancedGLLighting() const { return advancedGLLighting; }
  void SetAdvancedGLLighting(bool on) { advancedGLLighting = on; }

  // The flags, each read and written under the keyword of its name.
  bool HighQualityGLTextures = false;
  bool HideGLRenderWindows = true;
  bool ShowTexturesECW = false;
  bool ShowTexturesComp = false;
  bool ShowTexturesSetup = false;
  bool SaveMode = false;
  bool RetainTexturesBetweenRenders = false;
  bool RealtimeSliders = true;
  bool AlertUsersOfOffscreenWindows = true;

  // Recent projects, newest first.
  void ClearRecentProjects() { recent.clear(); }
  int GetRecentProjectCount() const { return static_cast<int>(recent.size()); }
  AFileSpec* GetRecentProject(int i) const {
    return i >= 0 && i < GetRecentProjectCount() ? recent[static_cast<size_t>(i)].get() : nullptr;
  }
  // Appends (as the preferences file lists them), up to the list's length.
  void AddRecentProject(AFileSpec* project);
  // Puts a project first; an equal entry further down is taken out, and the
  // list keeps its length.
  void NewRecentProject(AFileSpec* project);
  // Removes entry i; an index outside the list does nothing.
  void DelRecentProject(int i);

  // The scene of the user's custom edge profiles; null when there is none.
  // One set here is not owned (tests); LoadUserEdgeStyles makes an owned one.
  SceneX* GetCustomEdgeScene() const { return customEdgeScene; }
  void SetCustomEdgeScene(SceneX* scene);
  // Rebuilds the custom edges from the "Custom Edges" support folder (none
  // when it is missing); true.
  bool LoadUserEdgeStyles();
  // Reads one artwork file's paths into the custom-edge scene.
  void LoadUserEdgeFile(AFileSpec* file);

  // Environment files: nothing fills the list.
  bool LoadEnvironments() { return true; }
  bool GetEnvironmentFileName(long i, char* name) const;
  void ClearEnvFileList() { environments.clear(); }

  // The preset files of one preset folder, folders made when missing;
  // names that begin with a full stop are left out. True.
  bool LoadPresetsList(const char* folderName, std::vector<std::string>& names) const;
  // Where a preset file is (nothing is made); `out` is left as it was when
  // the presets folder or its sub-folder cannot be found.
  void GetPresetFile(const char* folderName, const char* fileName, AFileSpec& out) const;

 private:
  int numUndos = kDefaultNumUndos;
  int defaultGroup = 1;
  int shadowQuality = 512;
  Vector3 duplicationOffset{50, -50, 0};
  bool groundPlaneOn = true;
  int groundPlaneValue = 0;
  double hardShadingAngle = 40;
  bool advancedGLLighting = false;
  std::vector<std::unique_ptr<AFileSpec>> recent;
  std::vector<std::string> environments;
  SceneX* customEdgeScene = nullptr;
  std::unique_ptr<SceneX> ownedEdgeScene;
  std::unique_ptr<SceneX> ballScene, directionScene, objectStyleScene;
  std::unique_ptr<TorvaRenderer> ballRenderer, directionRenderer, objectStyleRenderer;
};
