// The transition record: construction, its reset operations and its copies.
// The stream block is in AnimTransitionStream.cpp.
#include "animation/AnimTransition.h"

#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "scene/Object.h"

AnimTransition::AnimTransition(Scene* home, AnimTrack* track) : AnimTrackSegment(home, track) {
  Initialize();
  registerSegmentCommands();
  registerCommand("animateTextBy", animateTextByCommand);
  registerCommand("launchOrder", launchOrderCommand);
  registerCommand("doAutoSmooth", doAutoSmoothCommand);
  registerCommand("end", endCommand);
}

AnimTransition::~AnimTransition() = default;

void AnimTransition::Initialize() {
  doAutoSmooth = false;
  clearLaunchOrder();
}

Registry& AnimTransition::commandRegistry() const {
  static Registry commands(4093);
  return commands;
}

namespace {

// The records a new list replaces are the segment's own.
void deleteRecords(qrArrayClass<AnimElementCache*>& list, int replacing) {
  if (replacing == 0) return;
  for (int i = list.count - 1; i >= 0; --i) delete list.data[i];
  list.count = 0;
}

}  // namespace

void AnimTransition::setObjects(qrArrayClass<Object*>& objects) {
  deleteRecords(elems, objects.count);
  createElemListForObjects(objects, elems);
}

void AnimTransition::setCameras(qrArrayClass<Camera*>& cameras) {
  deleteRecords(elems, cameras.count);
  createElemListForCameras(cameras, elems);
}

void AnimTransition::clearSettings() {
  smoothingParams.clearSettings();
  path.clearSettings();
  sequenceParams.clearSettings();
  pathAction.clearSettings();
  transVis.clearSettings();
  smoothCurves.count = 0;
  launchOrder.count = 0;
  for (int i = 0; i < elems.count; ++i) elems.data[i]->reverseArch = false;
}

bool AnimTransition::reverseArchDirections(qrArrayClass<SceneMember*>& members) {
  bool toggled = false;
  for (int i = 0; i < elems.count; ++i) {
    AnimElementCache* e = elems.data[i];
    const SceneMember* object = e->getObject();
    if (!object) continue;
    for (int m = 0; m < members.count; ++m)
      if (members.data[m] == object) {
        e->reverseArch = !e->reverseArch;
        toggled = true;
        break;
      }
  }
  return toggled;
}

void AnimTransition::replaceListsFrom(AnimTransition& src) {
  for (int i = groups.count - 1; i >= 0; --i) delete groups.data[i];
  groups.count = 0;
  deleteRecords(elems, -1);
  // Groups are made without a node of their own: the copy takes the
  // source's node by name, and no stray "__grp" node appears in the scene.
  for (int i = 0; i < src.groups.count; ++i) {
    auto* group = new AnimGroup(scene, AnimGroup::ForReading{});
    groups.add(group);
    *group = *src.groups.data[i];
  }
  for (int i = 0; i < src.elems.count; ++i) *addElem() = *src.elems.data[i];
}

void AnimTransition::copyNonLists(AnimTransition& src) {
  if (&src == this) return;
  selected = src.selected;
  primarySelected = src.primarySelected;
  doAutoSmooth = src.doAutoSmooth;
  smoothingParams = src.smoothingParams;
  path = src.path;
  sequenceParams = src.sequenceParams;
  pathAction = src.pathAction;
  transVis = src.transVis;
  copyLaunchOrderFrom(src);
  setDescription(src.getDescription());
}

AnimTransition& AnimTransition::operator=(AnimTransition& src) {
  if (&src == this) return *this;
  cacheDirty = src.cacheDirty;
  frameStart = src.frameStart;
  frameCount = src.frameCount;
  // The lists first: the launch order is fitted to the new element count.
  replaceListsFrom(src);
  copyNonLists(src);
  return *this;
}

void AnimTransition::copyFrom(int, AnimTrackSegment* src) {
  // Only a transition's settings fit a transition.
  auto* from = dynamic_cast<AnimTransition*>(src);
  if (!from) return;
  *this = *from;
  cacheDirty = true;
}

void AnimTransition::copyValuesFrom(AnimTrackSegment* src) {
  auto* from = dynamic_cast<AnimTransition*>(src);
  if (!from || from == this) return;
  replaceListsFrom(*from);
  copyNonLists(*from);
  selected = false;
  primarySelected = false;
  cacheDirty = true;
}
