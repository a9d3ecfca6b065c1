/*
 * Keeps the pose of a set of objects or cameras as one track segment: a record per element with
 * its start transform, the groups over them, and the settings, action and visibility that go with
 * it. setObjects or setCameras fills the element list, after which setKey or updateKey reads the
 * current transforms from the scene into the records. The pose owns its records and groups, so
 * each path that replaces them deletes the old ones first. The copy methods share two helpers, one
 * for plain values and one for the lists, and differ in whether they take over the frame range and
 * how they rebuild groups and records.
 */
#include "animation/AnimPose.h"

#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "scene/Camera.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/Scene.h"
#include "scene/TextBlock.h"

AnimPose::AnimPose(Scene* home, AnimTrack* track) : AnimTrackSegment(home, track) {
  Initialize();
  registerSegmentCommands();
  registerCommand("startCenter", startCenterCommand);
  registerCommand("startBounds", startBoundsCommand);
  registerCommand("animateTextBy", animateTextByCommand);
}

void AnimPose::Initialize() {
  startCenter = Vector3(0.0, 0.0, 0.0);
  clearSettings(false);
  poseAction.clearSettings();
}

Registry& AnimPose::commandRegistry() const {
  static Registry commands(4093);
  return commands;
}

// The new list replaces the pose's records, which the pose owns.
void AnimPose::dropElems(int replacing) {
  // An empty selection deletes nothing, so the pose keeps the elements it had.
  if (replacing == 0) return;
  for (int i = elems.count - 1; i >= 0; --i) delete elems.data[i];
  elems.count = 0;
}

void AnimPose::setObjects(qrArrayClass<Object*>& objects) {
  dropElems(objects.count);
  createElemListForObjects(objects, elems);
}

void AnimPose::setCameras(qrArrayClass<Camera*>& cameras) {
  dropElems(cameras.count);
  createElemListForCameras(cameras, elems);
}

void AnimPose::clearSettings(bool flag) {
  poseVis.clearSettings();
  settings.clearSettings(flag);
}

// The first record answers for the whole list, since setObjects and setCameras each replace the
// list with elements of one kind.
bool AnimPose::isCameraPose() const { return elems.count > 0 && elems.data[0]->getCamera() != nullptr; }

// Sets up the hierarchy with an empty group list. The pose's own groups are not handed over, so
// they stay available for later lookups.
void AnimPose::flatten() {
  qrArrayClass<AnimGroup*> none;
  setUpGroupHierarchy(elems, none, nullptr);
}

// The grouping is settled before any transform is read. Cameras are left out of the object list,
// so the rotation centre comes from the objects alone. Settings and visibility are reset at the
// end, but poseAction keeps its values.
void AnimPose::recordStart(bool grouped, bool cameras) {
  if (grouped)
    setUpGroupHierarchy(elems, groups, nullptr);
  else
    flatten();
  qrArrayClass<SceneMember*> objects;
  for (int i = 0; i < elems.count; ++i) {
    AnimElementCache* e = elems.data[i];
    e->startTransform = e->getLocalTransform();
    if (Camera* camera = e->getCamera(); camera && cameras) camera->collectCacheValues(&e->cameraCache, false);
    if (Object* o = e->getObject()) objects.add(o);
  }
  startCenter = manipGetRotationCenter(scene, objects, nullptr, nullptr);
  clearSettings(false);
}

int AnimPose::setKey() {
  recordStart(true, true);
  return 0;
}

// Unlike setKey, this records the elements ungrouped and leaves the camera values cached earlier
// as they are.
int AnimPose::updateKey() {
  recordStart(false, false);
  return 0;
}

void AnimPose::resetTransforms() {
  for (int i = 0; i < elems.count; ++i) {
    AnimElementCache* e = elems.data[i];
    if (e->getCamera()) e->tweakCameraCacheUsed = false;
    Transform fresh("trs", "xyz");
    // The origin is carried over, so the element keeps its pivot while the rest of its start
    // transform returns to the default.
    fresh.setOrigin(e->startTransform.origin());
    e->startTransform = fresh;
  }
}

int AnimPose::compensateNonDefaultTransforms() {
  for (int i = 0; i < elems.count; ++i) {
    AnimElementCache* e = elems.data[i];
    if (!TextBlock::IsTextObject(e->getObject())) continue;
    // For text the start transform moves into the tweak before it is reset; in the opposite order
    // it would be lost. Other elements are skipped.
    e->tweakTransform = e->startTransform;
    e->startTransform = Transform("trs", "xyz");
  }
  return 0;
}

void AnimPose::resetEditedTextObject(Object* object, Transform& transform, bool clearTweak, bool recenterGroup) {
  flatten();
  AnimElementCache* e = findElem(elems, object, nullptr);
  if (!e) return;
  if (e->getCamera()) e->tweakCameraCacheUsed = false;
  e->startTransform = transform;
  if (clearTweak) e->tweakTransform = Transform("trs", "xyz");
  if (!recenterGroup) return;
  // Runs after the new start transform is stored, so that the recalculated centre can take it into
  // account.
  if (AnimGroup* group = findGroup(groups, object, nullptr)) group->calcAndStoreGroupCenter(true);
}

// Leaves out the frame range and cacheDirty, which the callers handle themselves; copyValuesFrom
// relies on this to keep its place on the track.
void AnimPose::copyNonLists(AnimPose& src) {
  selected = src.selected;
  primarySelected = src.primarySelected;
  startCenter = src.startCenter;
  startBounds = src.startBounds;
  settings = src.settings;
  poseAction = src.poseAction;
  poseVis = src.poseVis;
  setDescription(src.getDescription());
}

void AnimPose::copyListsFrom(AnimPose& src, bool named, bool almost) {
  // Without this test a pose copied onto itself would delete the very records it is about to read.
  if (&src == this) return;
  for (int i = groups.count - 1; i >= 0; --i) delete groups.data[i];
  for (int i = elems.count - 1; i >= 0; --i) delete elems.data[i];
  groups.count = 0;
  elems.count = 0;
  for (int i = 0; i < src.groups.count; ++i) {
    AnimGroup* from = src.groups.data[i];
    Group* node = from->getGroup();
    // Without the source's node the group is made without one, so that no
    // stray node appears in the scene.
    AnimGroup* group = named && node ? new AnimGroup(scene, node->name(), from->groupType)
                                     : new AnimGroup(scene, AnimGroup::ForReading{});
    *group = *from;
    groups.add(group);
  }
  for (int i = 0; i < src.elems.count; ++i) {
    AnimElementCache* record = addElem();
    if (almost)
      record->almostEqualOp(*src.elems.data[i]);
    else
      *record = *src.elems.data[i];
  }
}

AnimPose& AnimPose::operator=(AnimPose& src) {
  if (&src == this) return *this;
  cacheDirty = src.cacheDirty;
  frameStart = src.frameStart;
  frameCount = src.frameCount;
  copyNonLists(src);
  copyListsFrom(src, true, false);
  return *this;
}

// Takes the frame range like the assignment does, but makes its groups without scene nodes and
// copies the records with their own almostEqualOp.
AnimPose& AnimPose::almostEqualOp(AnimPose& src) {
  if (&src == this) return *this;
  cacheDirty = src.cacheDirty;
  frameStart = src.frameStart;
  frameCount = src.frameCount;
  copyNonLists(src);
  copyListsFrom(src, false, true);
  return *this;
}

void AnimPose::copyFrom(int mode, AnimTrackSegment* src) {
  auto* pose = dynamic_cast<AnimPose*>(src);
  if (!pose) return;
  if (mode == 1)
    almostEqualOp(*pose);
  else
    *this = *pose;
  // Overrides the flag just copied from the source, so the cache counts as out of date even if the
  // source's did not.
  cacheDirty = true;
}

void AnimPose::copyValuesFrom(AnimTrackSegment* src) {
  auto* pose = dynamic_cast<AnimPose*>(src);
  if (!pose || pose == this) return;
  copyNonLists(*pose);
  // copyNonLists has just brought over the source's selection; clearing it keeps the receiving
  // pose from appearing selected as well.
  selected = false;
  primarySelected = false;
  copyListsFrom(*pose, false, true);
  cacheDirty = true;
}
