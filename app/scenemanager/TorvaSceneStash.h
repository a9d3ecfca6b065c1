// TorvaSceneStash: the scene manager's current scene held aside while
// another is read in its place, so that a read that fails can give the user
// back what was there instead of leaving nothing: the scene, its light bin
// scene, the named camera views, the render settings and the camera state.
#pragma once

#include <memory>
#include <vector>

#include "render/driver/ViewerParams.h"
#include "render/software/RenderParams.h"

class SceneX;
class TorvaCameraView;
class TorvaSceneManager;

class TorvaSceneStash {
 public:
  // Takes the manager's scene out (nothing when it has none); the other
  // managers let go of it without changing it. With clearBins the swatch
  // bins are emptied as clearing the scene would (they are not kept).
  TorvaSceneStash(TorvaSceneManager& manager, bool clearBins);
  // Deletes what is still held.
  ~TorvaSceneStash();
  TorvaSceneStash(const TorvaSceneStash&) = delete;
  TorvaSceneStash& operator=(const TorvaSceneStash&) = delete;

  bool HoldsScene() const { return scene != nullptr; }
  // Clears whatever scene the manager has now and puts the held one back
  // with its views and settings; the caller then sets the scene up. False
  // when nothing was held.
  bool PutBack();

  // Empties the four swatch bins and the light manager's scene state.
  static void ClearBins();

 private:
  TorvaSceneManager& manager;
  SceneX* scene = nullptr;
  SceneX* lightBinScene = nullptr;
  std::vector<std::unique_ptr<TorvaCameraView>> views;
  RenderParams renderParams;
  ViewerParams viewerParams;
  unsigned char renderMethod = 0;
  bool renderShadows = false;
  bool compositeBackgroundMedia = false;
  bool olderFile = false;
  bool cameraOffline = false;
  bool savedCameraValid = false;
};
