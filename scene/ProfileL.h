// ProfileL: a copy of one of the library bevel profiles of the presets
// scene. Only its index is stored; reading the member copies the outline
// again from the presets scene.
#pragma once

#include "scene/CachedProfile.h"

class ProfileL : public CachedProfile {
 public:
  ProfileL(Scene* scene, const char* name);
  // Copies take library index, outline, polylines and last tolerance;
  // nothing counts as built and the time stamp starts at 1.
  ProfileL(Scene* scene, const char* name, const ProfileL* source);
  ProfileL(Scene* scene, const ProfileL* source, int mode);

  static void registerKind();

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "ProfileL"; }
  SceneMember* copyNamed(Scene* target) const override;

  // Stores the index and advances the time stamp; the outline stays.
  void setLibidx(int index);
  int getLibidx() const { return libIdx; }

  ProfileL& operator=(const ProfileL& source);
  void replaceRef(const ProfileL& source) { *this = source; }

 private:
  void registerProfileLCommands();
  static int libIdxCommand(CommandIO& io, CommandEnabler* object);
  static int loadCommand(CommandIO& io, CommandEnabler* object);

  int libIdx = -1;
};
