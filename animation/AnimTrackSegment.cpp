/*
 * Keeps what poses and transitions have in common: a list of records, one for each animated
 * object, camera or group node, and a list of animation groups, both owned by the segment. Records
 * are found by a linear search for the member they point at. New ones are made under the segment's
 * version, so that version has to be set before they are added. Editing calls keep the two lists
 * in step, changing the groups along with the records.
 */
#include "animation/AnimTrackSegment.h"

#include <cstring>

#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "animation/AnimRefs.h"
#include "scene/Camera.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/Scene.h"

AnimTrackSegment::AnimTrackSegment(Scene* s, AnimTrack*) : scene(s) { Initialize(); }

AnimTrackSegment::~AnimTrackSegment() {
  for (int i = groups.count - 1; i >= 0; --i) delete groups.data[i];
  for (int i = elems.count - 1; i >= 0; --i) delete elems.data[i];
}

// Serves both to set up a new segment, whose lists are still empty, and to clear a used one. It
// also puts the version back to the current one, so a caller that needs an older version must set
// it afterwards, as AnimTrack::copyContents() does.
void AnimTrackSegment::Initialize() {
  versionMajor = kVersionMajor;
  versionMinor = kVersionMinor;
  cacheDirty = false;
  description[0] = 0;
  for (int i = groups.count - 1; i >= 0; --i) delete groups.data[i];
  for (int i = elems.count - 1; i >= 0; --i) delete elems.data[i];
  groups.count = 0;
  elems.count = 0;
}

void AnimTrackSegment::calculateTweakTransforms(int, qrArrayClass<SceneMember*>&, qrArrayClass<Transform>*) {}

// Each byte is checked by itself: a double quote becomes an apostrophe, and anything outside
// printable ASCII an underscore, so a two-byte UTF-8 letter turns into two underscores. Longer
// text is cut to fit, and null gives an empty description.
void AnimTrackSegment::setDescription(const char* text) {
  int n = 0;
  for (; text && text[n] && n < kDescriptionSize - 1; ++n) {
    const unsigned char c = static_cast<unsigned char>(text[n]);
    description[n] = c == '"' ? '\'' : (c < 0x20 || c > 0x7e) ? '_' : static_cast<char>(c);
  }
  description[n] = 0;
}

// The segment keeps ownership of the record; the pointer handed back is for filling it in.
AnimElementCache* AnimTrackSegment::addElem() {
  auto* record = new AnimElementCache(scene, versionMajor, versionMinor);
  elems.add(record);
  return record;
}

AnimGroup* AnimTrackSegment::addGroup(const char* name) {
  auto* group = new AnimGroup(scene, name ? name : "__grp", AnimGroup::kSoft);
  groups.add(group);
  return group;
}

namespace {

// Answers the first match, passing over null entries. `index` is written only on a hit, so a
// caller that reads it after a miss sees its own old value.
template <typename Match>
AnimElementCache* findRecord(qrArrayClass<AnimElementCache*>& list, int* index, Match match) {
  for (int i = 0; i < list.count; ++i)
    if (list.data[i] && match(list.data[i])) {
      if (index) *index = i;
      return list.data[i];
    }
  return nullptr;
}

}  // namespace

AnimElementCache* AnimTrackSegment::findElem(qrArrayClass<AnimElementCache*>& list, Object* object, int* index) {
  // getObject() can answer null, as for a record that has no object; without this test, a null
  // argument would match the first such record.
  if (!object) return nullptr;
  return findRecord(list, index, [&](AnimElementCache* r) { return r->getObject() == object; });
}

AnimElementCache* AnimTrackSegment::findElem(qrArrayClass<AnimElementCache*>& list, Camera* camera, int* index) {
  if (!camera) return nullptr;
  return findRecord(list, index, [&](AnimElementCache* r) { return r->getCamera() == camera; });
}

AnimElementCache* AnimTrackSegment::findElem(qrArrayClass<AnimElementCache*>& list, Group* node, int* index) {
  if (!node) return nullptr;
  return findRecord(list, index, [&](AnimElementCache* r) { return r->getGroup() == node; });
}

AnimElementCache* AnimTrackSegment::findCameraElem(qrArrayClass<AnimElementCache*>& list, DAGNode* node, int* index) {
  if (!node) return nullptr;
  return findRecord(list, index, [&](AnimElementCache* r) { return r->getCameraNode() == node; });
}

AnimElementCache* AnimTrackSegment::findSameElement(qrArrayClass<AnimElementCache*>& list,
                                                    const AnimElementCache* record) {
  // The first member the record answers decides the search: group node, then camera node, then
  // object. A record with none of them matches nothing.
  if (Group* node = record->getGroup()) return findElem(list, node, nullptr);
  if (DAGNode* camera = record->getCameraNode()) return findCameraElem(list, camera, nullptr);
  if (Object* object = record->getObject()) return findElem(list, object, nullptr);
  return nullptr;
}

bool AnimTrackSegment::hasObject(Object* object) { return findElem(elems, object, nullptr) != nullptr; }

namespace {

// These overloads let the template below serve objects and cameras alike.
void point(AnimElementCache* record, Object* object) { record->setObject(object); }
void point(AnimElementCache* record, Camera* camera) { record->setCamera(camera); }

// A new record for the member, starting where the member stands now.
template <class Member>
AnimElementCache* newRecord(AnimTrackSegment& segment, Member* member) {
  // The record is in no list yet, so the caller has to add it to one that will delete it.
  auto* record = new AnimElementCache(segment.scene, segment.versionMajor, segment.versionMinor);
  point(record, member);
  record->startTransform = member->localTransform();
  record->isAnimated = true;
  record->setIsInherited(&segment, true);
  return record;
}

template <class Member>
void fillRecords(AnimTrackSegment& segment, qrArrayClass<Member*>& members, qrArrayClass<AnimElementCache*>& out) {
  // With no members, `out` keeps its old content; otherwise it starts over. A list holding only
  // nulls therefore leaves it empty.
  if (members.count > 0) {
    qrArrayClass<AnimElementCache*> none;
    out.swap(none);
  }
  for (int i = 0; i < members.count; ++i)
    if (members.data[i]) out.add(newRecord(segment, members.data[i]));
}

}  // namespace

void AnimTrackSegment::createElemListForObjects(qrArrayClass<Object*>& objects, qrArrayClass<AnimElementCache*>& out) {
  fillRecords(*this, objects, out);
}

void AnimTrackSegment::createElemListForCameras(qrArrayClass<Camera*>& cameras, qrArrayClass<AnimElementCache*>& out) {
  fillRecords(*this, cameras, out);
}

void AnimTrackSegment::addIfNotFound(Object* object, Object* after, bool placeAfter) {
  if (!object || hasObject(object)) return;
  AnimElementCache* record = newRecord(*this, object);
  int last = -1;
  for (int i = 0; after && i < elems.count; ++i)
    if (elems.data[i]->getObject() == after) last = i;
  // Without an entry for `after` the record goes to the end and the groups stay as they are, since
  // there is no neighbour whose group the object could join.
  if (last < 0) {
    elems.add(record);
    return;
  }
  // insert() places the record behind the given index. With records A, B, C and `after` B, index 1
  // gives A, B, X, C, and index 0 gives A, X, B, C.
  elems.insert(record, placeAfter ? last : last - 1);
  for (int i = 0; i < groups.count; ++i) groups.data[i]->addObject(object, after, placeAfter);
}

void AnimTrackSegment::deleteObjects(qrArrayClass<Object*>& objects) {
  // The groups let go of the objects first, while the records still exist.
  removeObjectsFromGroups(objects);
  // Going backward keeps the indexes still to be visited valid when a record is removed.
  for (int i = elems.count - 1; i >= 0; --i) {
    Object* mine = elems.data[i]->getObject();
    for (int k = 0; mine && k < objects.count; ++k)
      if (objects.data[k] == mine) {
        delete elems.data[i];
        elems.del(i, 1, false);
        break;
      }
  }
}

// Records without an object are left out, so positions here need not match those in the record
// list.
qrArrayClass<Object*> AnimTrackSegment::getSegmentObjects() {
  qrArrayClass<Object*> out;
  for (int i = 0; i < elems.count; ++i)
    if (Object* o = elems.data[i]->getObject()) out.add(o);
  return out;
}

qrArrayClass<Group*> AnimTrackSegment::getSegmentGroups() {
  qrArrayClass<Group*> out;
  for (int i = 0; i < elems.count; ++i)
    if (Group* g = elems.data[i]->getGroup()) out.add(g);
  return out;
}

int AnimTrackSegment::setAllToInherited() {
  for (int i = 0; i < elems.count; ++i) elems.data[i]->setIsInherited(this, true);
  return 0;
}

void AnimTrackSegment::clearTweakTransforms() {
  for (int i = 0; i < elems.count; ++i) elems.data[i]->tweakTransform = Transform("trs", "xyz");
}

void AnimTrackSegment::clearPositionLists() {
  for (int i = 0; i < elems.count; ++i) elems.data[i]->clearPositions();
}

bool AnimTrackSegment::hasPositionLists(int i) {
  // An index past the last record answers true and a negative one false: with 3 records, 3 gives
  // true and -1 gives false. True is therefore no proof that record i exists.
  if (i >= elems.count) return true;
  return i >= 0 && elems.data[i]->positions.count > 0;
}
