// TorvaLightingStyleManager: keeps the bin of lighting styles (each a scene
// of lights of its own), applies a lighting style to a scene, handles the
// drags of the lighting-style tab, deletes the bin and saves and appends
// lighting-style libraries.
#pragma once

#include "app/styles/TorvaStyleList.h"
#include "app/styles/TorvaSwatches.h"
#include "core/CommandEnabler.h"

class AFile;
class SceneX;
class TorvaSwatchControl;

class TorvaLightingStyleManager : public CommandEnabler {
 public:
  TorvaLightingStyleManager();
  ~TorvaLightingStyleManager() override;
  TorvaLightingStyleManager(const TorvaLightingStyleManager&) = delete;
  TorvaLightingStyleManager& operator=(const TorvaLightingStyleManager&) = delete;

  // The placed swatches' blocks only.
  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "TorvaLightingStyleManager"; }

  bool ApplyLightingStyle(TorvaLightingStyle* style, SceneX* scene);
  bool HandleStyleDrag(TorvaSwatchControl* source, TorvaSwatchControl* target);
  void DeleteStyleBin(bool onlySelected, bool withFiles);
  void SaveLibrary(AFile& file);
  void AppendLibrary(AFile& file, bool replace);

  TorvaStyleList<TorvaLightingStyle>* bin = nullptr;
  SceneX* libraryScene = nullptr;

 private:
  static int beginCmd(CommandIO& io, CommandEnabler* object);
  // The swatches a library read made (the bin keeps those it took).
  qrArrayClass<TorvaStyle*> readSwatches;
};
