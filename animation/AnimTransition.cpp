#include "animation/AnimTransition.h"

// Placeholder bodies: the record, its block and its copies come next.
AnimTransition::AnimTransition(Scene* home, AnimTrack* track) : AnimTrackSegment(home, track) {
  Initialize();
  registerSegmentCommands();
}

AnimTransition::~AnimTransition() = default;

void AnimTransition::Initialize() {
  doAutoSmooth = false;
  launchOrder.count = 0;
}

Registry& AnimTransition::commandRegistry() const {
  static Registry commands(4093);
  return commands;
}

int AnimTransition::saveState(CommandIO& io) const { return AnimTrackSegment::saveState(io); }

CommandEnabler* AnimTransition::nestedRecord(const char*) { return nullptr; }

void AnimTransition::setObjects(qrArrayClass<Object*>& objects) { createElemListForObjects(objects, elems); }

void AnimTransition::setCameras(qrArrayClass<Camera*>& cameras) { createElemListForCameras(cameras, elems); }

void AnimTransition::copyFrom(int, AnimTrackSegment* src) {
  *this = *static_cast<AnimTransition*>(src);
  cacheDirty = true;
}

void AnimTransition::copyValuesFrom(AnimTrackSegment*) { cacheDirty = true; }

void AnimTransition::clearSettings() {}

bool AnimTransition::reverseArchDirections(qrArrayClass<SceneMember*>&) { return false; }

void AnimTransition::copyNonLists(AnimTransition& src) {
  doAutoSmooth = src.doAutoSmooth;
  smoothingParams = src.smoothingParams;
  path = src.path;
  sequenceParams = src.sequenceParams;
  pathAction = src.pathAction;
  transVis = src.transVis;
}

AnimTransition& AnimTransition::operator=(AnimTransition& src) {
  cacheDirty = src.cacheDirty;
  frameStart = src.frameStart;
  frameCount = src.frameCount;
  copyNonLists(src);
  return *this;
}
