#include "animation/AnimGlobalsSetup.h"

#include "animation/AnimGlobals.h"

namespace {

TimingMember* makeAnimGlobals(Scene* scene, const char* name) { return new AnimGlobals(scene, name); }

}  // namespace

void setUpAnimGlobals() { TimingMember::installMaker(makeAnimGlobals); }
