/*
 * Holds a scene's timing values and guards the ones that other code divides by or counts with.
 * Construction sets the defaults and registers the keywords, then optionally takes over another
 * instance's values. From then on changes go through setters that mark the values as set, which
 * tells an edited block from one still at its defaults.
 */
#include "animation/AnimGlobals.h"

#include <cmath>
#include <ostream>

AnimGlobals::AnimGlobals(Scene* scene, const char* name) : TimingMember(scene, name) { Initialize(); }

// Initialize runs first in any case, so a null `other` gives a usable instance with default
// values.
AnimGlobals::AnimGlobals(Scene* scene, const char* name, const AnimGlobals* other) : TimingMember(scene, name) {
  Initialize();
  if (other) copyValues(*other);
}

AnimGlobals::AnimGlobals(Scene* scene, const AnimGlobals* other, int mode) : TimingMember(scene, other, mode) {
  Initialize();
  if (other) copyValues(*other);
}

void AnimGlobals::Initialize() {
  frameStart = 0;
  frameEnd = 300;
  currentFrame = 0;
  workFrameStart = 0;
  workFrameEnd = 150;
  visibleFrameStart = 0;
  visibleFrameEnd = 300;
  framesPerSecond = 30.0f;
  displayAsFrames = false;
  motionBlurPasses = 1;
  motionBlurShutter = 180.0;
  areValuesSet = false;
  registerCommands();
}

AnimGlobals& AnimGlobals::operator=(const AnimGlobals& other) {
  if (this != &other) copyValues(other);
  return *this;
}

// Assigns the fields directly instead of using the setters, so the work range start is not dragged
// along and the set flag is taken from `o`, not forced to true.
void AnimGlobals::copyValues(const AnimGlobals& o) {
  frameStart = o.frameStart;
  frameEnd = o.frameEnd;
  currentFrame = o.currentFrame;
  workFrameStart = o.workFrameStart;
  workFrameEnd = o.workFrameEnd;
  visibleFrameStart = o.visibleFrameStart;
  visibleFrameEnd = o.visibleFrameEnd;
  framesPerSecond = o.framesPerSecond;
  displayAsFrames = o.displayAsFrames;
  motionBlurPasses = o.motionBlurPasses;
  motionBlurShutter = o.motionBlurShutter;
  areValuesSet = o.areValuesSet;
}

SceneMember* AnimGlobals::copyNamed(Scene* target) const { return new AnimGlobals(target, name(), this); }

int AnimGlobals::setFrameStart(int v) {
  // The comparison needs the old frameStart, so it comes before the assignment. With both at 0, a
  // new start of 10 moves both to 10; a work start of 5 would stay at 5.
  if (workFrameStart == frameStart) workFrameStart = v;
  frameStart = v;
  areValuesSet = true;
  return 0;
}

namespace {

// Shared body of the plain integer setters, which always succeed.
int store(int& field, int v, bool& set) {
  field = v;
  set = true;
  return 0;
}

}  // namespace

int AnimGlobals::setFrameEnd(int v) { return store(frameEnd, v, areValuesSet); }
int AnimGlobals::setCurrentFrame(int v) { return store(currentFrame, v, areValuesSet); }
int AnimGlobals::setWorkFrameStart(int v) { return store(workFrameStart, v, areValuesSet); }
int AnimGlobals::setWorkFrameEnd(int v) { return store(workFrameEnd, v, areValuesSet); }
int AnimGlobals::setVisibleFrameStart(int v) { return store(visibleFrameStart, v, areValuesSet); }
int AnimGlobals::setVisibleFrameEnd(int v) { return store(visibleFrameEnd, v, areValuesSet); }
int AnimGlobals::setMotionBlurPasses(int v) { return store(motionBlurPasses, v < 1 ? 1 : v, areValuesSet); }

int AnimGlobals::setFPS(float v) {
  // A refused rate also leaves the set flag unchanged.
  if (!(std::isfinite(v) && v > 0.0f)) return -1;
  framesPerSecond = v;
  areValuesSet = true;
  return 0;
}

int AnimGlobals::setDisplayAsFrames(bool v) {
  displayAsFrames = v;
  areValuesSet = true;
  return 0;
}

int AnimGlobals::setMotionBlurShutter(double v) {
  // Only finiteness is checked; negative or very large angles are stored as given.
  if (!std::isfinite(v)) return -1;
  motionBlurShutter = v;
  areValuesSet = true;
  return 0;
}

// GoogleTest finds a function of this name and signature by argument type and uses it to print
// values. Defaults give "AnimGlobals{frames 0..300 current 0 work 0..150 visible 0..300 fps 30
// timecode blur 1x180 unset}".
void PrintTo(const AnimGlobals& g, std::ostream* os) {
  *os << "AnimGlobals{frames " << g.getFrameStart() << ".." << g.getFrameEnd() << " current " << g.getCurrentFrame()
      << " work " << g.getWorkFrameStart() << ".." << g.getWorkFrameEnd() << " visible " << g.getVisibleFrameStart()
      << ".." << g.getVisibleFrameEnd() << " fps " << g.getFPS() << (g.getDisplayAsFrames() ? " frames" : " timecode")
      << " blur " << g.getMotionBlurPasses() << "x" << g.getMotionBlurShutter()
      << (g.getAreValuesSet() ? " set}" : " unset}");
}
