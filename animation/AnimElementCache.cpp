/*
 * Keeps one element's record within a segment: which scene node it stands for, its start placement
 * and tweak, and its baked frames. References are held as name tags and resolved again on each
 * access, so any getter can answer null and the methods here test for that. The tweak helpers
 * change the transform they are given, while getLocalTransform, copyPivotFrom and setVisibility
 * reach through to the live scene node. Two kinds of copy share copyInfo and differ in how they
 * treat references and baked transforms.
 */
#include "animation/AnimElementCache.h"

#include <cstring>

#include "animation/AnimGroup.h"
#include "animation/AnimRefs.h"
#include "animation/AnimTrackSegment.h"
#include "scene/Camera.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/Scene.h"

namespace {

// Per component: multiplies by the factor, or divides by it where `divide`;
// a zero divisor leaves the component as it is.
Vector3 scaled(const Vector3& v, const Vector3& f, bool divide) {
  // Starting from a copy is what lets a component with a zero divisor keep its value.
  Vector3 out = v;
  for (int i = 0; i < 3; ++i) {
    if (!divide)
      out[i] = v[i] * f[i];
    else if (f[i] != 0.0)
      out[i] = v[i] / f[i];
  }
  return out;
}

// Changes `t` in place and only reads `w`. Translation and rotation are subtracted and scale is
// divided, component by component; the origin is not touched.
Transform& removeFrom(Transform& t, Transform& w) {
  t.setTranslation(t.translation() - w.translation());
  t.setRotation(t.rotation() - w.rotation());
  t.setScale(scaled(t.scale(), w.scale(), true));
  return t;
}

}  // namespace

AnimElementCache::AnimElementCache(Scene* s, int major, int minor)
    : scene(s),
      versionMajor(major),
      versionMinor(minor),
      group(animrefs::unnamed()),
      object(animrefs::unnamed()),
      camera(animrefs::unnamed()) {
  Initialize();
}

// The references, the start and tweak transforms and the baked positions are left alone. The
// commands are registered here, so a record can read its block as soon as it is constructed.
void AnimElementCache::Initialize() {
  isInherited = true;
  isAnimated = true;
  clearTransforms();
  tweakCameraCacheUsed = false;
  reverseArch = false;
  registerCommands();
}

void AnimElementCache::setObject(Object* o) { object = animrefs::to(o); }
void AnimElementCache::setCamera(Camera* c) { camera = animrefs::to(c); }
void AnimElementCache::setGroup(Group* g) { group = animrefs::to(g); }
Object* AnimElementCache::getObject() const { return animrefs::object(object); }
Camera* AnimElementCache::getCamera() const { return animrefs::camera(camera); }
DAGNode* AnimElementCache::getCameraNode() const { return animrefs::cameraNode(camera); }
Group* AnimElementCache::getGroup() const { return animrefs::group(group); }

// The camera step asks for the node, not for a Camera, so a record that names a light resolves
// here too.
DAGNode* AnimElementCache::getElementNode() const {
  if (Object* o = getObject()) return o;
  if (DAGNode* c = getCameraNode()) return c;
  return getGroup();
}

// The record's own flag is set before any lookup, so it holds even without a segment or a group
// node. The recursion ends one level down, because an object's record has no group node and
// returns early.
void AnimElementCache::setIsInherited(AnimTrackSegment* segment, bool b) {
  isInherited = b;
  Group* node = getGroup();
  if (!node || !segment) return;
  AnimGroup* animGroup = segment->findGroup(segment->getGroupList(), node, nullptr);
  if (!animGroup) return;
  qrArrayClass<Object*> objects = animGroup->getObjectList();
  for (int i = 0; i < objects.count; ++i) {
    AnimElementCache* record =
        objects.data[i] ? segment->findElem(segment->getElemList(), objects.data[i], nullptr) : nullptr;
    if (record && record != this) record->setIsInherited(segment, b);
  }
}

bool AnimElementCache::getIsAnimated(qrArrayClass<AnimTrackSegment*>& segments, int index) const {
  // An index past the end starts at the last segment. With an empty list it becomes -1, the loop
  // does not run and the answer is true.
  if (index >= segments.count) index = segments.count - 1;
  const AnimElementCache* last = nullptr;
  for (int k = index; k >= 0; --k) {
    AnimTrackSegment* segment = segments.data[k];
    AnimElementCache* found = segment ? segment->findSameElement(segment->getElemList(), this) : nullptr;
    // A segment without a record of this element breaks the chain, and the element then counts as
    // moving.
    if (!found) return true;
    if (!found->isInherited) return isAnimated;
    last = found;
  }
  // Reached with a record only when every segment back to the first one inherits; `last` is then
  // the first segment's record, and its flag decides.
  return last ? last->isAnimated : true;
}

bool AnimElementCache::copyInheritedItems(AnimElementCache* from) {
  if (isAnimated == from->isAnimated) return false;
  isAnimated = from->isAnimated;
  return true;
}

// Out of range gives null here, where evaluate would clamp a high index.
Transform* AnimElementCache::getTransform(int i) {
  return i >= 0 && i < transforms.count ? &transforms.data[i] : nullptr;
}

// With 10 baked entries, index 25 gives entry 9, so the element holds its last pose past the end.
Transform* AnimElementCache::evaluate(int i) {
  if (i < 0 || transforms.count == 0) return nullptr;
  return &transforms.data[i < transforms.count ? i : transforms.count - 1];
}

// Never null: before baking the start placement stands in. getEndTransform has no such fallback.
Transform* AnimElementCache::getFirstOrStartTransform() {
  return transforms.count > 0 ? &transforms.data[0] : &startTransform;
}

Transform* AnimElementCache::getEndTransform() {
  return transforms.count > 0 ? &transforms.data[transforms.count - 1] : nullptr;
}

Vector3* AnimElementCache::getPosition(int i) { return i >= 0 && i < positions.count ? &positions.data[i] : nullptr; }

// The swap hands the old entries to a local list that is destroyed on return, whereas
// clearPositions only resets its count.
void AnimElementCache::clearTransforms() {
  qrArrayClass<Transform> none;
  transforms.swap(none);
}

Transform& AnimElementCache::getLocalTransform() {
  if (DAGNode* node = getElementNode()) return node->localTransform();
  static Transform shared("trs", "xyz");
  return shared;
}

// Writes the origin of the live scene node; this record's own startTransform stays as it is.
void AnimElementCache::copyPivotFrom(AnimElementCache* from) {
  getLocalTransform().setOrigin(from->startTransform.origin());
}

// For a group, its direct children are visited and those that are not an Object are skipped. With
// neither group nor object nothing happens.
void AnimElementCache::setVisibility(double v) {
  if (Group* node = getGroup()) {
    for (int i = 0; i < node->children(); ++i)
      if (auto* o = dynamic_cast<Object*>(node->child(i))) o->setVisibility(v);
  } else if (Object* o = getObject()) {
    o->setVisibility(v);
  }
}

// Works in place. With a tweak of translation 2 and scale 2, a translation of 5 becomes 7 and a
// scale of 1.5 becomes 3; undoTweak with the same tweak brings back 5 and 1.5.
Transform& AnimElementCache::applyTweak(Transform& t) {
  t.setTranslation(t.translation() + tweakTransform.translation());
  t.setRotation(t.rotation() + tweakTransform.rotation());
  t.setScale(scaled(t.scale(), tweakTransform.scale(), false));
  return t;
}

Transform& AnimElementCache::undoTweak(Transform& t) { return removeFrom(t, tweakTransform); }

Transform& AnimElementCache::undoAction(Transform& t, Transform& action) { return removeFrom(t, action); }

// Leaves out versions, references and baked lists, which operator= and almostEqualOp each handle
// in their own way.
void AnimElementCache::copyInfo(AnimElementCache& from, bool) {
  isInherited = from.isInherited;
  isAnimated = from.isAnimated;
  cameraCache = from.cameraCache;
  tweakCameraCache = from.tweakCameraCache;
  tweakCameraCacheUsed = from.tweakCameraCacheUsed;
  reverseArch = from.reverseArch;
  startTransform = from.startTransform;
  tweakTransform = from.tweakTransform;
}

namespace {

// The reference taken again by name in `scene`; the placeholder stays one.
NameTag retaken(Scene* scene, const NameTag& source) {
  if (!source.registry() || source.registry() == &NameTag::defaultRegistry) return animrefs::unnamed();
  return animrefs::byName(scene, source.name());
}

}  // namespace

// The self test matters: the loop below would otherwise keep growing the list it is reading.
AnimElementCache& AnimElementCache::operator=(AnimElementCache& from) {
  if (&from == this) return *this;
  versionMajor = from.versionMajor;
  versionMinor = from.versionMinor;
  group = retaken(scene, from.group);
  object = retaken(scene, from.object);
  camera = retaken(scene, from.camera);
  copyInfo(from);
  // Entries are appended, so the target's list has to be empty beforehand.
  for (int i = 0; i < from.transforms.count; ++i) transforms.add(from.transforms.data[i]);
  return *this;
}

// An assignment, not a comparison. The tags are copied without a new lookup, which is right only
// while both records belong to the same scene.
void AnimElementCache::almostEqualOp(AnimElementCache& from) {
  if (&from == this) return;
  versionMajor = from.versionMajor;
  versionMinor = from.versionMinor;
  group = from.group;
  object = from.object;
  camera = from.camera;
  copyInfo(from);
  transforms = from.transforms;
}

// Points the record at the duplicate of its element. The lists run in parallel: with old objects
// A, B and new ones A1, B1, a record of B ends up on B1. Without a matching name the reference
// stays, and a camera's record is not changed.
void AnimElementCache::clone(qrArrayClass<Object*>& oldObjects, qrArrayClass<Object*>& newObjects,
                             qrArrayClass<AnimGroup*>& oldGroups, qrArrayClass<NameTag>& newGroupNames) {
  if (Object* current = getObject()) {
    const char* name = current->name();
    for (int i = 0; i < oldObjects.count && i < newObjects.count; ++i)
      if (oldObjects.data[i] && newObjects.data[i] && std::strcmp(oldObjects.data[i]->name(), name) == 0)
        object = animrefs::byName(scene, newObjects.data[i]->name());
    return;
  }
  if (Group* node = getGroup()) {
    const std::string name = node->name();
    for (int i = 0; i < oldGroups.count && i < newGroupNames.count; ++i) {
      const char* oldName = oldGroups.data[i] ? oldGroups.data[i]->getGroupName() : nullptr;
      if (oldName && name == oldName) group = animrefs::byName(scene, newGroupNames.data[i].name());
    }
  }
}
