// TimingMember: a scene's animation timing member (kind 10, class word
// "AnimGlobals"), named "Animation Globals" and held apart from the lists.
//
// The animation model derives its timing class from this one and installs
// a maker for it; until it does, scenes hold this plain member, whose
// values are never set, so it is never written and reads only its "end".
#pragma once

#include "scene/SceneMember.h"

class Registry;

class TimingMember : public SceneMember {
 public:
  static constexpr char kName[] = "Animation Globals";
  using Maker = TimingMember* (*)(Scene* scene, const char* name);

  // The maker every new scene calls for its timing member; null restores the plain one.
  static void installMaker(Maker maker);
  static TimingMember* make(Scene* scene);

  TimingMember(Scene* scene, const char* name);
  // The member copy of `source` into `scene` (mode as SceneMember's).
  TimingMember(Scene* scene, const TimingMember* source, int mode);

  // Whether any timing value was set since construction: only then does
  // the scene block write the member.
  virtual bool getAreValuesSet() const { return false; }

  Registry& commandRegistry() const override;
  const char* className() const override { return "AnimGlobals"; }
  int memberType() const override { return kAnimGlobals; }
  void determineUsed() override { used = true; }
};
