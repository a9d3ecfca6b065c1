// ProfileI: an outline taken from an artwork file.
//
// The artwork reader makes one per outline it keeps and records the file and
// layer it came from; the curves themselves are stored inline, so a scene
// loads without the artwork file.
#pragma once

#include "core/AFileSpec.h"
#include "scene/CachedProfile.h"

class ProfileI : public CachedProfile {
 public:
  static constexpr int kLayerSize = 256;
  static constexpr double kFirstTolerance = 1.5;

  ProfileI(Scene* scene, const char* name);
  // Copies take file, layer, outline, polylines and last tolerance; nothing
  // counts as built and the time stamp starts at 1.
  ProfileI(Scene* scene, const char* name, const ProfileI* source);
  ProfileI(Scene* scene, const ProfileI* source, int mode);

  // Joins the member factory: "begin ProfileI" makes "profile" and a number.
  static void registerKind();

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "ProfileI"; }
  SceneMember* copyNamed(Scene* target) const override;

  void setFileSpec(const AFileSpec* spec);
  void setDisplayableName(const char* name);
  void setLayer(const char* layer);
  const AFileSpec* getFileSpec() const { return &file; }
  const AFileSpec* getFilename() const { return &file; }
  const char* getLayer() const { return layer; }
  // Neither moves the time stamp.
  void validateDirection() { cache.outline().validateDirection(); }
  void computeLengths() { cache.outline().computeLengths(); }

  // Takes file, layer, outline, polylines and last tolerance; name and path
  // type stay. replaceRef does the same: an outline refers to nothing.
  ProfileI& operator=(const ProfileI& source);
  void replaceRef(const ProfileI& source) { *this = source; }

 private:
  void registerProfileICommands();
  static int filenameCommand(CommandIO& io, CommandEnabler* object);
  static int layerCommand(CommandIO& io, CommandEnabler* object);
  static int beginCommand(CommandIO& io, CommandEnabler* object);
  static int loadCommand(CommandIO& io, CommandEnabler* object);

  AFileSpec file;
  char layer[kLayerSize] = {};
};
