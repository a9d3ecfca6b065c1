// Profile: an outline member (kind 8).
//
// Declared here is what the scene asks of every profile: to rebuild its
// geometry when the flattening settings change.
#pragma once

#include "scene/SceneMember.h"

class Profile : public SceneMember {
 public:
  Profile(Scene* scene, const char* name) : SceneMember(scene, kProfile, name) {}
  Profile(Scene* scene, const Profile* source, int mode) : SceneMember(scene, kProfile, source, mode) {}

  int memberType() const override { return kProfile; }
  virtual void forceRebuild() = 0;
};
