/*
 * Hands TimingMember a plain function that builds an AnimGlobals, and lets AnimTrack register its
 * own kind.
 */
#include "animation/AnimGlobalsSetup.h"

#include "animation/AnimGlobals.h"
#include "animation/AnimTrack.h"

namespace {

TimingMember* makeAnimGlobals(Scene* scene, const char* name) { return new AnimGlobals(scene, name); }

}  // namespace

void setUpAnimGlobals() {
  TimingMember::installMaker(makeAnimGlobals);
  AnimTrack::registerKind();
}
