// TorvaLightManager: keeps the bin of single lights, whose lights live in
// the scene manager's light bin scene; saves and restores a scene's seven
// standard lights for callers that change them for a while; handles the
// drags of the light tab, deletes the bin and saves and appends light
// libraries.
#pragma once

#include "app/styles/TorvaStyleList.h"
#include "app/styles/TorvaSwatches.h"
#include "core/CommandEnabler.h"

class AFile;
class LightX;
class SceneX;
class TorvaSwatchControl;

class TorvaLightManager : public CommandEnabler {
 public:
  static constexpr int kColumns = 5;
  // The standard lights a push and a pop carry.
  static constexpr int kStandardLights = 7;

  TorvaLightManager();
  ~TorvaLightManager() override;
  TorvaLightManager(const TorvaLightManager&) = delete;
  TorvaLightManager& operator=(const TorvaLightManager&) = delete;

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "TorvaLightManager"; }

  void SceneInit() {}
  void ClearScene();
  // The first seven lights into and back from a holding scene; with
  // everyLight, every light of the scene, and on the way back a light the
  // holding scene has no copy of (one added since the push) goes dark and off.
  // A pop from a holding scene without lights (never pushed into) changes nothing.
  void PushState(SceneX* holding, bool everyLight = false);
  void PopState(SceneX* holding, bool everyLight = false);
  TorvaLightStyle* AddLight(LightX* light, int row, int col);
  bool HandleStyleDrag(TorvaSwatchControl* source, TorvaSwatchControl* target);
  void DeleteLightBin(bool onlySelected, bool withFiles);
  void SaveLibrary(AFile& file);
  void AppendLibrary(AFile& file, bool replace);

  TorvaStyleList<TorvaLightStyle>* bin = nullptr;
  // While saving, the light bin scene (not owned); while appending, a new
  // scene (owned).
  SceneX* libraryScene = nullptr;

 private:
  static int beginCmd(CommandIO& io, CommandEnabler* object);
  // The swatches an append's read made, so that those left out of the bin
  // are destroyed after it.
  qrArrayClass<TorvaStyle*> readSwatches;
};
