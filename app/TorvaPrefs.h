// TorvaPrefs: the application's preferences as the scene manager keeps
// them: read from and written to the preferences file and every project's
// settings lines, with the defaults a first run starts from.
#pragma once

#include <memory>
#include <vector>

#include "core/AFileSpec.h"
#include "core/Vector3.h"

class SceneX;

class TorvaPrefs {
 public:
  static constexpr int kDefaultNumUndos = 5;
  static constexpr int kMaxRecentProjects = 10;

  int GetNumUndos() const { return numUndos; }
  void SetNumUndos(int n) { numUndos = n; }

  int GetDefaultGroup() const { return defaultGroup; }
  void SetDefaultGroup(int g) { defaultGroup = g; }
  int GetShadowQuality() const { return shadowQuality; }
  void SetShadowQuality(int q) { shadowQuality = q; }
  const Vector3& GetDuplicationOffset() const { return duplicationOffset; }
  void SetDuplicationOffset(const Vector3& v) { duplicationOffset = v; }
  bool GetGroundPlaneOn() const { return groundPlaneOn; }
  int GetGroundPlaneValue() const { return groundPlaneValue; }
  void SetGroundPlane(bool on, int value) {
    groundPlaneOn = on;
    groundPlaneValue = value;
  }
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

  // The scene of the user's custom edge profiles; null when there is none.
  SceneX* GetCustomEdgeScene() const { return customEdgeScene; }
  void SetCustomEdgeScene(SceneX* scene) { customEdgeScene = scene; }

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
  SceneX* customEdgeScene = nullptr;
};
