// The pose's block: the segment's lines, the start centre and bounds, then
// the settings, action and visibility records nested one level deeper.
#include <cstring>

#include "animation/AnimPose.h"
#include "animation/AnimRefs.h"
#include "core/CommandIO.h"

namespace {

AnimPose* asPose(CommandEnabler* object) { return static_cast<AnimPose*>(object); }

}  // namespace

// The base class lines come first and the three nested blocks last. The numbers go out with %f, so
// six decimals are kept and a centre of 0.0000004 is written as 0.000000.
int AnimPose::saveState(CommandIO& io) const {
  AnimTrackSegment::saveState(io);
  io.writeLine("startCenter %f %f %f\n", startCenter.x, startCenter.y, startCenter.z);
  const Vector3 lo = startBounds.minCorner();
  const Vector3 hi = startBounds.maxCorner();
  io.writeLine("startBounds %f %f %f  %f %f %f\n", lo.x, lo.y, lo.z, hi.x, hi.y, hi.z);
  settings.saveWrappedState(io);
  poseAction.saveWrappedState(io);
  poseVis.saveWrappedState(io);
  return 0;
}

// Hands out pointers to members that live inside this pose, so the caller must not delete them.
// The match is case-sensitive, and any other word gives null.
CommandEnabler* AnimPose::nestedRecord(const char* word) {
  if (std::strcmp(word, "AnimPoseSettings") == 0) return &settings;
  if (std::strcmp(word, "AnimPathAction") == 0) return &poseAction;
  if (std::strcmp(word, "AnimVis") == 0) return &poseVis;
  return nullptr;
}

int AnimPose::startCenterCommand(CommandIO& io, CommandEnabler* object) {
  return animrefs::readFiniteVector(io, &asPose(object)->startCenter);
}

int AnimPose::startBoundsCommand(CommandIO& io, CommandEnabler* object) {
  Vector3 lo, hi;
  // Both corners go into locals first, so a line that fails at the second corner leaves
  // startBounds untouched.
  if (animrefs::readFiniteVector(io, &lo) != 0 || animrefs::readFiniteVector(io, &hi) != 0) return -1;
  asPose(object)->startBounds.set(lo, hi);
  return 0;
}

int AnimPose::animateTextByCommand(CommandIO& io, CommandEnabler* object) {
  // The number has to be present, but its value is dropped. All the line changes is that the cache
  // is marked dirty.
  int unused = 0;
  if (io.getInt(&unused) != 0) return -1;
  asPose(object)->cacheDirty = true;
  return 0;
}
