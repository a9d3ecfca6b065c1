/*
 * Creates scene timing members through a replaceable maker function, so that a derived class can
 * take the plain one's place; installing a maker affects later make calls only.
 */
#include "scene/TimingMember.h"

#include "core/Registry.h"

namespace {

TimingMember* makePlain(Scene* scene, const char* name) { return new TimingMember(scene, name); }

TimingMember::Maker& maker() {
  // A function-local static is initialised on first use, so a maker can be installed even during
  // static initialisation.
  static TimingMember::Maker installed = makePlain;
  return installed;
}

}  // namespace

void TimingMember::installMaker(Maker m) { maker() = m ? m : makePlain; }

TimingMember* TimingMember::make(Scene* scene) { return maker()(scene, kName); }

TimingMember::TimingMember(Scene* scene, const char* name) : SceneMember(scene, kAnimGlobals, name) {
  registerCommand("end", endCommand);
}

TimingMember::TimingMember(Scene* scene, const TimingMember* source, int mode)
    : SceneMember(scene, kAnimGlobals, source, mode) {
  registerCommand("end", endCommand);
}

Registry& TimingMember::commandRegistry() const {
  static Registry commands(16);
  return commands;
}
