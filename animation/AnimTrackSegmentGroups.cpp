// A segment's animation groups: making them, putting their objects under
// their nodes, moving objects between them and taking them apart.
#include <algorithm>

#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "animation/AnimRefs.h"
#include "animation/AnimTrackSegment.h"
#include "platform/toolbox/Dialogs.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/SceneX.h"

// The first match in list order wins. A null object finds nothing, and on failure the index is
// left untouched, so a caller that reads it has to preset it.
AnimGroup* AnimTrackSegment::findGroup(qrArrayClass<AnimGroup*>& list, Object* object, int* index) {
  for (int i = 0; object && i < list.count; ++i)
    if (list.data[i]->findObject(object, nullptr)) {
      if (index) *index = i;
      return list.data[i];
    }
  return nullptr;
}

AnimGroup* AnimTrackSegment::findGroup(qrArrayClass<AnimGroup*>& list, Group* node, int* index) {
  // Testing the node here keeps a null argument from matching a group that has no node.
  for (int i = 0; node && i < list.count; ++i)
    if (list.data[i]->getGroup() == node) {
      if (index) *index = i;
      return list.data[i];
    }
  return nullptr;
}

void AnimTrackSegment::setUpGroupHierarchy(qrArrayClass<AnimElementCache*>& records, qrArrayClass<AnimGroup*>& list,
                                           qrArrayClass<Object*>*) {
  for (int i = 0; i < records.count; ++i) {
    AnimElementCache* record = records.data[i];
    // A record's object is considered before its group node; a record with neither, such as a
    // camera's, is left where it is.
    if (Object* object = record->getObject()) {
      AnimGroup* holder = findGroup(list, object, nullptr);
      Group* node = holder ? holder->getGroup() : nullptr;
      if (node)
        animrefs::moveUnder(object, node);
      else
        animrefs::moveToRoot(object);
    } else if (Group* node = record->getGroup()) {
      animrefs::moveToRoot(node);
    }
  }
}

void AnimTrackSegment::putElementsAtStart() {
  for (int i = 0; i < elems.count; ++i)
    if (DAGNode* node = elems.data[i]->getElementNode()) node->localTransform() = elems.data[i]->startTransform;
}

// With a null group every record that has an element is stored; otherwise only the group's own
// record and those of its member objects.
void AnimTrackSegment::storeStartTransforms(AnimGroup* only) {
  Group* node = only ? only->getGroup() : nullptr;
  for (int i = 0; i < elems.count; ++i) {
    AnimElementCache* record = elems.data[i];
    DAGNode* element = record->getElementNode();
    if (!element) continue;
    // The node is tested first because a null node would equal the missing group of every object
    // record.
    if (only && !(node && record->getGroup() == node) && !only->findObject(record->getObject(), nullptr)) continue;
    record->startTransform = element->localTransform();
  }
}

void AnimTrackSegment::attachNewGroup(AnimGroup* group, int at) {
  auto* record = new AnimElementCache(scene, versionMajor, versionMinor);
  record->setIsInherited(this, false);
  record->isAnimated = true;
  record->setGroup(group->getGroup());
  if (at < 0 || at > elems.count) at = elems.count;
  // The list's insert places the new entry after the given index, so 2 is passed as 1 to land at
  // 2, and 0 as -1 to come first.
  elems.insert(record, at - 1);
  groups.add(group);
  // Local transforms are relative to the parent, so the objects have to be under their node before
  // their start placements are read back.
  setUpGroupHierarchy(elems, groups, nullptr);
  storeStartTransforms(group);
}

namespace {

void deleteNode(Scene* scene, SceneMember* node) {
  if (!node) return;
  if (auto* sceneX = dynamic_cast<SceneX*>(scene))
    sceneX->deleteMember(node);
  else
    delete node;
}

}  // namespace

// Finds or makes the animation group for the named node. When the group exists, the members are
// not added to it; only its centre is recalculated and the elements are put at their start. Null
// means that nothing could be grouped.
AnimGroup* AnimTrackSegment::makeGroup(SceneX* target, const char* name, qrArrayClass<SceneMember*>& members,
                                       int groupType) {
  Group* node = dynamic_cast<Group*>(target->group(name));
  // A single selected group node is a request to change the type of the named group, so no group
  // is made and the result is null if this segment has none under that name.
  if (members.count == 1 && members.data[0] && members.data[0]->memberType() == SceneMember::kGroup) {
    AnimGroup* existing = findGroup(groups, node, nullptr);
    if (existing) existing->groupType = groupType ? AnimGroup::kHard : AnimGroup::kSoft;
    SysBeep(1);
    cacheDirty = true;
    return existing;
  }
  cacheDirty = true;
  AnimGroup* group = findGroup(groups, node, nullptr);
  const bool isNew = group == nullptr;
  int at = 1000;
  if (isNew) {
    // Only a node made here may go with an empty group: a node the scene
    // had already is the user's own.
    const bool nodeWasThere = node != nullptr;
    group = new AnimGroup(target, name, groupType);
    animrefs::moveToRoot(group->getGroup());
    auto take = [&](Object* object) {
      // An object that addObject turns down does not affect the position of the new record.
      if (!object || group->addObject(object) != 0) return;
      int index = -1;
      findElem(elems, object, &index);
      // Keeps the lowest record index among the members, so that the group's record goes in before
      // the first of them: records at 5, 2 and 7 give 2.
      at = std::min(at, index);
    };
    for (int i = 0; i < members.count; ++i) {
      SceneMember* member = members.data[i];
      if (!member) continue;
      if (member->memberType() == SceneMember::kObject) {
        take(dynamic_cast<Object*>(member));
      } else if (auto* holder = dynamic_cast<Group*>(member)) {
        // Only direct children that are objects are taken; for other children the cast gives null,
        // which take ignores.
        for (int c = 0; c < holder->children(); ++c) take(dynamic_cast<Object*>(holder->child(c)));
      }
    }
    if (group->memberCount() == 0) {
      // The node is fetched before the group is deleted because it can no longer be asked for
      // afterwards.
      Group* made = group->getGroup();
      delete group;
      if (!nodeWasThere) deleteNode(target, made);
      return nullptr;
    }
    // The new group is not in the segment's list yet, so this takes the objects out of their
    // former groups and leaves the new one intact.
    qrArrayClass<Object*> objects = group->getObjectList();
    removeObjectsFromGroups(objects);
  }
  group->calcAndStoreGroupCenter(true);
  // Has to come before attachNewGroup, which stores live transforms as start placements; without
  // it the pose at the current frame would be recorded instead.
  putElementsAtStart();
  if (isNew) attachNewGroup(group, at);
  return group;
}

void AnimTrackSegment::recreateGroups() {
  // Works on a copy of the list because makeGroup can add to the segment's own.
  qrArrayClass<AnimGroup*> list = groups;
  for (int i = 0; i < list.count; ++i) {
    Group* node = list.data[i]->getGroup();
    auto* home = node ? dynamic_cast<SceneX*>(node->scene()) : nullptr;
    if (!home) continue;
    // With no members given, makeGroup refreshes the group it finds under the node's name and
    // keeps its type.
    qrArrayClass<SceneMember*> none;
    makeGroup(home, node->name(), none, list.data[i]->groupType);
  }
  setUpGroupHierarchy(elems, groups, nullptr);
  storeStartTransforms(nullptr);
}

void AnimTrackSegment::removeGroupAt(int i) {
  AnimGroup* group = groups.data[i];
  // A separate list is taken because the removal below changes the group's own.
  qrArrayClass<Object*> objects = group->getObjectList();
  removeObjectsFromGroups(objects);
  int at = -1;
  // The record is looked up through the group's node, so this has to happen before the group is
  // deleted.
  if (AnimElementCache* record = findElem(elems, group->getGroup(), &at)) {
    delete record;
    elems.del(at, 1, false);
  }
  delete group;
  groups.del(i, 1, false);
}

void AnimTrackSegment::addToGroup(Group* node, qrArrayClass<Object*>& objects) {
  AnimGroup* group = findGroup(groups, node, nullptr);
  if (!group) return;
  // Clears the objects from every group, the target included, so that none ends up in two groups
  // or twice in one.
  removeObjectsFromGroups(objects);
  for (int i = 0; i < objects.count; ++i) group->addObject(objects.data[i]);
  setUpGroupHierarchy(elems, groups, nullptr);
  for (int i = 0; i < elems.count; ++i) {
    Object* object = elems.data[i]->getObject();
    // Start placements are stored again for all the group's objects, not just the added ones, once
    // the hierarchy gives them their new parent.
    if (object && group->findObject(object, nullptr)) elems.data[i]->startTransform = object->localTransform();
  }
}

// Matches by node, so a group taken from another segment deletes this segment's group for the same
// node.
void AnimTrackSegment::deleteGroup(AnimGroup* group) {
  int at = -1;
  if (group && findGroup(groups, group->getGroup(), &at)) removeGroupAt(at);
}

// A null group, or one whose node has no group in this segment, also counts as empty.
bool AnimTrackSegment::isGroupEmpty(AnimGroup* group) {
  AnimGroup* mine = group ? findGroup(groups, group->getGroup(), nullptr) : nullptr;
  return !mine || mine->memberCount() == 0;
}

// Groups left without objects stay in the list, and the objects keep their records.
void AnimTrackSegment::removeObjectsFromGroups(qrArrayClass<Object*>& objects) {
  for (int i = 0; i < groups.count; ++i) groups.data[i]->removeObjects(objects);
}

void AnimTrackSegment::createGroupsIfNecessary() {
  for (int i = 0; i < groups.count; ++i) groups.data[i]->makeTheGroup();
}

// Adds to the nodes already in the list and skips those present, so calls can be accumulated over
// several segments.
void AnimTrackSegment::addGroupsBasedOnObjects(qrArrayClass<Group*>& nodes, qrArrayClass<Object*>& objects) {
  for (int i = 0; i < groups.count; ++i) {
    Group* node = groups.data[i]->getGroup();
    if (!node || !groups.data[i]->findAnyObject(objects, nullptr)) continue;
    if (std::find(nodes.data, nodes.data + nodes.count, node) == nodes.data + nodes.count) nodes.add(node);
  }
}

void AnimTrackSegment::addObjectsBasedOnGroups(qrArrayClass<Group*>& nodes, qrArrayClass<Object*>& objects) {
  for (int i = 0; i < nodes.count; ++i) {
    AnimGroup* group = findGroup(groups, nodes.data[i], nullptr);
    if (!group) continue;
    qrArrayClass<Object*> list = group->getObjectList();
    for (int k = 0; k < list.count; ++k)
      if (list.data[k] &&
          std::find(objects.data, objects.data + objects.count, list.data[k]) == objects.data + objects.count)
        objects.add(list.data[k]);
  }
}

void AnimTrackSegment::recalcGroupsFor(qrArrayClass<Group*>& nodes) {
  cacheDirty = true;
  // The hierarchy is restored first so that the centres and the stored group placements are taken
  // with the objects under their nodes.
  setUpGroupHierarchy(elems, groups, nullptr);
  for (int i = 0; i < nodes.count; ++i) {
    AnimGroup* group = findGroup(groups, nodes.data[i], nullptr);
    if (!group) continue;
    group->calcAndStoreGroupCenter(true);
    if (AnimElementCache* record = findElem(elems, nodes.data[i], nullptr))
      record->startTransform = nodes.data[i]->localTransform();
  }
}

void AnimTrackSegment::calcAndStoreGroupCenters() {
  for (int i = 0; i < groups.count; ++i) groups.data[i]->calcAndStoreGroupCenter(false);
}

// Moves the objects to their start or end placements just long enough to measure them, then puts
// them back. An object without a record is measured where it stands.
Vector3 AnimTrackSegment::cacheCalcAndReturnGroupCenter(qrArrayClass<Object*>& objects, bool atEnd) {
  qrArrayClass<Transform> saved;
  for (int i = 0; i < objects.count; ++i) {
    Object* object = objects.data[i];
    // A null object still gets an entry, which keeps the saved list in step with the objects for
    // the restore loop.
    saved.add(object ? object->localTransform() : Transform());
    AnimElementCache* record = findElem(elems, object, nullptr);
    if (!record) continue;
    // A record that has no end transform falls back to its start placement.
    Transform* end = atEnd ? record->getEndTransform() : nullptr;
    object->localTransform() = end ? *end : record->startTransform;
  }
  const Vector3 centre = SceneX::objectCenter(objects, nullptr);
  for (int i = 0; i < objects.count; ++i)
    if (objects.data[i]) objects.data[i]->localTransform() = saved.data[i];
  return centre;
}
