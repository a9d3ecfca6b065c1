// Inheritance between consecutive segments: elements that inherit start as
// the previous segment left them and keep its answer to whether they move;
// groups follow their inheriting objects from segment to segment.
#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "animation/AnimRefs.h"
#include "animation/AnimTrackSegment.h"
#include "scene/Group.h"
#include "scene/Object.h"

namespace {

// Gives null for a null member or one of another kind, so callers can try this and asObject in
// turn and pass over everything else.
Group* asGroupNode(SceneMember* member) {
  return member && member->memberType() == SceneMember::kGroup ? dynamic_cast<Group*>(member) : nullptr;
}

Object* asObject(SceneMember* member) {
  return member && member->memberType() == SceneMember::kObject ? dynamic_cast<Object*>(member) : nullptr;
}

// Calls `set` with the record of each object of the node's animation group
// that has one, then with the group's own record; false, calling nothing,
// when the node has no animation group in the segment.
template <class Set>
bool forGroupRecords(AnimTrackSegment& segment, Group* node, Set set) {
  AnimGroup* group = AnimTrackSegment::findGroup(segment.getGroupList(), node, nullptr);
  if (!group) return false;
  qrArrayClass<Object*> objects = group->getObjectList();
  for (int i = 0; i < objects.count; ++i)
    if (AnimElementCache* record = AnimTrackSegment::findElem(segment.getElemList(), objects.data[i], nullptr))
      set(record);
  if (AnimElementCache* record = AnimTrackSegment::findElem(segment.getElemList(), node, nullptr)) set(record);
  return true;
}

// An object with a record leaves every group of the segment and moves on
// its own: inheriting nothing, animated or not.
void moveOnItsOwn(AnimTrackSegment& segment, Object* object, bool animate) {
  AnimElementCache* record = AnimTrackSegment::findElem(segment.getElemList(), object, nullptr);
  // Without a record there is nothing to set, and the object stays in its groups.
  if (!record) return;
  qrArrayClass<Object*> one;
  one.add(object);
  segment.removeObjectsFromGroups(one);
  segment.cacheDirty = true;
  record->setIsInherited(&segment, false);
  record->isAnimated = animate;
}

}  // namespace

int AnimTrackSegment::inheritedGroupType() { return getType() == 0 ? AnimGroup::kHard : AnimGroup::kSoft; }

// One loose inheriting object is enough. An object without a record here does not count.
bool AnimTrackSegment::doIInheritGroupMembers(AnimGroup* group) {
  if (!group) return false;
  qrArrayClass<Object*> objects = group->getObjectList();
  for (int i = 0; i < objects.count; ++i) {
    Object* object = objects.data[i];
    if (!object || findGroup(groups, object, nullptr)) continue;
    AnimElementCache* record = findElem(elems, object, nullptr);
    if (record && record->isInherited) return true;
  }
  return false;
}

// The group must have a node, which is used here without a test; the caller found the group by its
// node.
void AnimTrackSegment::carryGroupOver(AnimGroup* from, AnimElementCache* fromRecord, int at) {
  Group* node = from->getGroup();
  cacheDirty = true;
  auto* group = new AnimGroup(node->scene(), node->name(), from->groupType);
  *group = *from;
  animrefs::moveToRoot(group->getGroup());
  // Set after the assignment, which could otherwise bring back the type used in the previous
  // segment.
  group->groupType = inheritedGroupType();
  groups.add(group);
  auto* record = new AnimElementCache(scene, versionMajor, versionMinor);
  record->setIsInherited(this, true);
  record->isAnimated = fromRecord->isAnimated;
  record->setObject(nullptr);
  record->setGroup(group->getGroup());
  // Comes before the live origin is read below, so that the origin reflects the newly calculated
  // centre.
  group->calcAndStoreGroupCenter(true);
  if (Group* carried = group->getGroup()) {
    Transform& live = carried->localTransform();
    const Vector3 t = fromRecord->startTransform.translation();
    const Vector3 o = fromRecord->startTransform.origin();
    // Read before setOrigin overwrites it, because live refers to the node's own transform. On one
    // axis, a previous origin of 2 and translation of 1 with a live origin of 5 give origin 2 and
    // translation 5 - (2 + 1) = 2.
    const Vector3 o2 = live.origin();
    live.setOrigin(o);
    live.setTranslation(o2 - (o + t));
    record->startTransform = live;
  }
  if (at < 0 || at > elems.count) at = elems.count;
  elems.insert(record, at - 1);
}

// Walks the previous segment's records, updating or carrying over what inherits here, and then
// drops inherited groups that the previous segment no longer has. Elements that do not inherit
// keep their own settings.
bool AnimTrackSegment::updateBasedOnInheritance(AnimTrackSegment* previous) {
  // Besides having nothing to inherit, a segment compared with itself would grow the list being
  // walked when a group is carried over.
  if (!previous || previous == this) return false;
  bool changed = false;
  auto markChanged = [&] {
    cacheDirty = true;
    changed = true;
  };
  // Starts from this segment's stored placements, so that the result does not depend on the frame
  // the scene happens to show.
  putElementsAtStart();

  qrArrayClass<AnimElementCache*>& before = previous->elems;
  for (int i = 0; i < before.count; ++i) {
    AnimElementCache* from = before.data[i];
    if (Group* node = from->getGroup()) {
      AnimGroup* earlier = findGroup(previous->groups, node, nullptr);
      if (AnimGroup* mine = findGroup(groups, node, nullptr)) {
        AnimElementCache* record = findElem(elems, node, nullptr);
        // A group that has stopped inheriting keeps its own type, members and placement.
        if (!record || !record->isInherited) continue;
        mine->groupType = inheritedGroupType();
        if (earlier && earlier->memberCount() != mine->memberCount()) {
          qrArrayClass<Object*> objects = earlier->getObjectList();
          mine->setObjects(objects);
          markChanged();
        }
        if (record->copyInheritedItems(from)) markChanged();
      } else if (earlier && doIInheritGroupMembers(earlier)) {
        // The previous record's index is used as the position, which keeps the order similar;
        // carryGroupOver puts it at the end if this list is shorter. It also marks the cache dirty
        // itself, so only the result flag is set here.
        carryGroupOver(earlier, from, i);
        changed = true;
      }
      continue;
    }
    Object* object = from->getObject();
    if (!object) continue;
    AnimElementCache* record = findElem(elems, object, nullptr);
    if (record && record->isInherited && record->copyInheritedItems(from)) markChanged();
  }

  // Groups that ended with the previous segment.
  for (int i = elems.count - 1; i >= 0; --i) {
    // The walk runs backwards so that removing record i does not shift the records still to be
    // visited.
    AnimElementCache* record = elems.data[i];
    Group* node = record->getGroup();
    // Groups carried over above pass this test because the previous segment has them.
    if (!node || !record->isInherited || findGroup(previous->groups, node, nullptr)) continue;
    int at = -1;
    AnimGroup* mine = findGroup(groups, node, &at);
    if (!mine) continue;
    markChanged();
    mine->dismantle();
    delete mine;
    // The group and its record sit at different indexes in their two lists, hence at here and i
    // below.
    groups.del(at, 1, false);
    delete record;
    elems.del(i, 1, false);
  }

  for (int i = 0; i < groups.count; ++i)
    if (doIInheritGroupMembers(groups.data[i])) groups.data[i]->groupType = inheritedGroupType();
  return changed;
}

// Taking a group node dissolves its animation group: the members that have records become animated
// and stop inheriting, and the group's own record goes. A single object just leaves its groups.
int AnimTrackSegment::makeIndependent(qrArrayClass<SceneMember*>& members) {
  for (int m = 0; m < members.count; ++m) {
    if (Group* node = asGroupNode(members.data[m])) {
      int at = -1;
      for (int g = groups.count - 1; g >= 0 && at < 0; --g)
        if (groups.data[g]->getGroup() == node) at = g;
      // A node that has no animation group in this segment is skipped.
      if (at < 0) continue;
      AnimGroup* group = groups.data[at];
      group->dismantle();
      qrArrayClass<Object*> objects = group->getObjectList();
      for (int i = 0; i < objects.count; ++i) {
        AnimElementCache* record = findElem(elems, objects.data[i], nullptr);
        if (!record) continue;
        cacheDirty = true;
        record->setIsInherited(this, false);
        record->isAnimated = true;
      }
      int recordAt = -1;
      if (AnimElementCache* record = findElem(elems, node, &recordAt)) {
        delete record;
        elems.del(recordAt, 1, false);
      }
      delete group;
      groups.del(at, 1, false);
    } else if (Object* object = asObject(members.data[m])) {
      moveOnItsOwn(*this, object, true);
    }
  }
  return 0;
}

// Unlike makeIndependent, this keeps a selected group together and sets the flag on its members
// and its own record. A singly selected object still leaves its groups, even when animate is
// false.
int AnimTrackSegment::makeDoAnimate(qrArrayClass<SceneMember*>& members, bool animate) {
  auto set = [&](AnimElementCache* record) {
    record->setIsInherited(this, false);
    record->isAnimated = animate;
    cacheDirty = true;
  };
  for (int m = 0; m < members.count; ++m) {
    if (Group* node = asGroupNode(members.data[m])) {
      forGroupRecords(*this, node, set);
    } else if (Object* object = asObject(members.data[m])) {
      moveOnItsOwn(*this, object, animate);
    }
  }
  return 0;
}

// Changes the inheritance flag alone: group membership and the animated flag stay as they are, for
// single objects too.
int AnimTrackSegment::setInheritOn(qrArrayClass<SceneMember*>& members, bool inherit) {
  auto set = [&](AnimElementCache* record) {
    record->setIsInherited(this, inherit);
    // Set per record, so a selection with no records here leaves the cache as it was.
    cacheDirty = true;
  };
  for (int m = 0; m < members.count; ++m) {
    if (Group* node = asGroupNode(members.data[m])) {
      forGroupRecords(*this, node, set);
    } else if (Object* object = asObject(members.data[m])) {
      if (AnimElementCache* record = findElem(elems, object, nullptr)) set(record);
    }
  }
  return 0;
}
