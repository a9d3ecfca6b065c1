// Grouping 3D text by paragraphs, lines or words, and taking such groupings
// (and groups that lost every object) apart again.
#include <cstdio>

#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "animation/AnimRefs.h"
#include "animation/AnimTrackSegment.h"
#include "core/Failure.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/ObjectX.h"
#include "scene/ProfileT.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"

namespace {

// The units of the block for the mode, one object list each.
qrArrayClass<qrArrayClass<Object*>> textUnits(const TextBlock& block, int mode) {
  qrArrayClass<qrArrayClass<Object*>> units;
  if (mode == AnimTrackSegment::kByAll) {
    qrArrayClass<Object*> all;
    block.GetAllObjects(all);
    // Added even when the block has no objects. The caller skips units that end up empty.
    units.add(all);
    return units;
  }
  // Points to the walker for the mode. It stays null for a mode not listed below, and the result
  // is then an empty list.
  bool (TextBlock::*next)(qrArrayClass<Object*>&) const = nullptr;
  if (mode == AnimTrackSegment::kByParagraphs) next = &TextBlock::GetNextParagraph;
  if (mode == AnimTrackSegment::kByLines) next = &TextBlock::GetNextLine;
  if (mode == AnimTrackSegment::kByWords) next = &TextBlock::GetNextWord;
  if (!next) return units;
  // Every unit holds at least one object, so there are no more units than
  // objects; the bound keeps a walk that repeats itself from running on.
  qrArrayClass<Object*> all;
  block.CollectAllObjects(all);
  qrArrayClass<Object*> unit;
  // With three objects the guard runs from 0 to 3, so at most four units are taken before the loop
  // ends by itself.
  for (int guard = 0; guard <= all.count && (block.*next)(unit); ++guard) units.add(unit);
  return units;
}

}  // namespace

// Replaces the segment's groups by one automatic group per text unit. The old groups are removed
// before the text block is looked up, so when Failure is thrown for a missing block they are
// already gone.
void AnimTrackSegment::createAnimateByGroups(int mode, ObjectX* text, qrArrayClass<AnimTrackSegment*>& segments,
                                             int index) {
  qrArrayClass<AnimGroup*> found;
  deleteAnimateByGroups(segments, index, found, true);
  auto* face = text ? dynamic_cast<ProfileT*>(text->getFaceProfile()) : nullptr;
  TextBlock* block = face ? face->getTextBlock() : nullptr;
  if (!block) throw Failure::memberMissing("object has no text block to group");
  cacheDirty = true;
  qrArrayClass<qrArrayClass<Object*>> units = textUnits(*block, mode);
  for (int u = 0; u < units.count; ++u) {
    qrArrayClass<Object*>& unit = units.data[u];
    int at = elems.count;
    // Walks backwards so that deleting an entry does not shift those still to be visited. It also
    // leaves `at` on the record of the first object kept: for A at record 5, B without a record
    // and C at 7, `at` becomes 7, B is dropped, and `at` ends as 5, where the group is attached.
    for (int k = unit.count - 1; k >= 0; --k) {
      int record = -1;
      if (findElem(elems, unit.data[k], &record))
        at = record;
      else
        unit.del(k, 1, false);
    }
    if (unit.count == 0) continue;
    char name[SceneMember::kNameSize];
    std::snprintf(name, sizeof name, "%s Group ", block->name());
    scene->getNextUniqueName(name);
    auto* group = new AnimGroup(scene, name, getType() == 0 ? AnimGroup::kHard : AnimGroup::kSoft);
    // This mark is what deleteAnimateByGroups collects by when it looks for the same groups in
    // later segments.
    group->autoGroup = true;
    animrefs::moveToRoot(group->getGroup());
    // The objects leave their former groups before the new group takes them.
    removeObjectsFromGroups(unit);
    group->setObjects(unit);
    putElementsAtStart();
    group->calcAndStoreGroupCenter(true);
    attachNewGroup(group, at);
  }
}

// Works in two roles. The call with `first` set collects this segment's automatic groups, has each
// later segment drop its groups on the same nodes, and then removes all of its own groups. The
// calls it makes with `first` false only search and remove.
void AnimTrackSegment::deleteAnimateByGroups(qrArrayClass<AnimTrackSegment*>& segments, int index,
                                             qrArrayClass<AnimGroup*>& found, bool first) {
  if (first) {
    found.count = 0;
    for (int i = 0; i < groups.count; ++i)
      if (groups.data[i]->autoGroup) found.add(groups.data[i]);
    // The later segments go first because `found` points at this segment's groups, which must
    // still be there for the comparison. The list is emptied afterwards so that it does not keep
    // pointers to removed groups.
    for (int k = index + 1; k < segments.count; ++k)
      if (segments.data[k] && segments.data[k] != this)
        segments.data[k]->deleteAnimateByGroups(segments, k, found, false);
    found.count = 0;
    for (int i = groups.count - 1; i >= 0; --i) removeGroupAt(i);
    return;
  }
  for (int i = groups.count - 1; i >= 0; --i) {
    Group* node = groups.data[i]->getGroup();
    // Compares scene nodes and not AnimGroup pointers, since each segment has its own record for a
    // shared node. The break is needed because entry i is gone after the removal.
    for (int k = 0; node && k < found.count; ++k)
      if (found.data[k]->getGroup() == node) {
        removeGroupAt(i);
        break;
      }
  }
}

void AnimTrackSegment::removeEmptyGroups(qrArrayClass<AnimTrackSegment*>& segments, int index) {
  // Treats the slot at `index` as this segment, whatever the array holds there. Other slots may be
  // null and are tested by the callers.
  auto laterOrThis = [&](int k) { return k == index ? this : segments.data[k]; };
  for (int i = groups.count - 1; i >= 0; --i) {
    // Protects the access below in case an earlier turn removed more than one group from the list.
    if (i >= groups.count) continue;
    AnimGroup* group = groups.data[i];
    Group* node = group->getGroup();
    if (!node) {
      // The node is gone: nothing can hang below it any more.
      if (group->memberCount() == 0) removeGroupAt(i);
      continue;
    }
    // A group counts as empty only if this segment and all later ones say so; one that still uses
    // it keeps it everywhere.
    bool empty = true;
    for (int k = index; k < segments.count && empty; ++k)
      if (laterOrThis(k)) empty = laterOrThis(k)->isGroupEmpty(group);
    if (!empty) continue;
    for (int k = index; k < segments.count; ++k) {
      AnimTrackSegment* segment = laterOrThis(k);
      int at = -1;
      if (segment && findGroup(segment->groups, node, &at)) segment->removeGroupAt(at);
    }
    // Earlier segments were not asked above, so the whole list is searched here. If one of them
    // still has a group on the node, the node stays in the scene.
    bool stillUsed = false;
    for (int k = 0; k < segments.count && !stillUsed; ++k) {
      AnimTrackSegment* segment = k == index ? this : segments.data[k];
      stillUsed = segment && findGroup(segment->groups, node, nullptr) != nullptr;
    }
    if (stillUsed) continue;
    // The children are copied to a list first, because moving one to the root changes the node's
    // own child list during the walk. They have to be moved before the node is deleted.
    qrArrayClass<DAGNode*> children;
    for (int c = 0; c < node->children(); ++c) children.add(node->child(c));
    for (int c = 0; c < children.count; ++c) animrefs::moveToRoot(children.data[c]);
    // A SceneX deletes the node through its own deleteMember; in any other scene it is deleted
    // directly.
    if (auto* home = dynamic_cast<SceneX*>(node->scene()))
      home->deleteMember(node);
    else
      delete node;
  }
}
