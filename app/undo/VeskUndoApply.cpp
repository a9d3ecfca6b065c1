// Undo and redo: each records the inverse of the step it takes into the
// ring's spare slot, applies the step, then puts the inverse in its place.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "animation/AnimTrack.h"
#include "app/TorvaApp.h"
#include "app/objects/TorvaObjectManager.h"
#include "app/tracks/TorvaTrackManager.h"
#include "app/api/VeskBottomsUp.h"
#include "app/api/VeskNames.h"
#include "app/api/VeskPutMember.h"
#include "app/undo/VeskUndo.h"
#include "app/undo/VeskUndoSteps.h"
#include "scene/DAGNode.h"
#include "scene/Object.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"
#include "scene/UndoItem.h"
#include "scene/UndoX.h"

using vesk_undo::entryNumber;
using vesk_undo::hasObjectEntries;
using vesk_undo::Target;

namespace {

enum class Direction { kUndo, kRedo };

SceneMember* liveMember(SceneX* scene, const NameTag& tag) { return scene->memberData(tag.name()); }

// The group an object was recorded in (by the number its name carries);
// none for number 0, which stands for no group.
DAGNode* recordedGroup(SceneX* scene, int number) {
  if (number <= 0) return nullptr;
  char name[48];
  VeskCreateGroupName(number, name);
  return DAGNode::asNode(scene->group(name));
}

// Hangs the node under the group with its present transform as its
// transform relative to the group.
void putIntoGroupKeepingLocal(DAGNode* node, DAGNode* group) {
  const Transform local = node->localTransform();
  node->setParent(group->getNameTag());
  node->localTransform() = local;
  node->rebuildTransform();
}

void moveInObjectList(SceneX* scene, SceneMember* object, int index) {
  scene->remove(object, SceneMember::kObject);
  scene->insert(object, SceneMember::kObject, index - 1);
}

// Puts the step's tracks back in their recorded order, in the places of the
// track list they hold now (a track put back comes last): the others stay.
void orderTracksAsRecorded(SceneX* scene, UndoItem& step) {
  std::vector<SceneMember*> recorded;
  for (int i = 0; i < step.names.count; ++i) {
    SceneMember* m = liveMember(scene, step.names.data[i]);
    if (m && m->memberType() == SceneMember::kAnimTrack) recorded.push_back(m);
  }
  std::vector<SceneMember*> order;
  for (int t = 0; t < scene->animTrackCount(); ++t) order.push_back(scene->animTrack(t));
  size_t next = 0;
  for (SceneMember*& m : order)
    if (std::find(recorded.begin(), recorded.end(), m) != recorded.end()) m = recorded[next++];
  for (size_t k = 0; k < order.size(); ++k) {
    scene->remove(order[k], SceneMember::kAnimTrack);
    scene->insert(order[k], SceneMember::kAnimTrack, static_cast<int>(k) - 1);
  }
}

// Puts the snapshot's members back (mode 4), each object into its recorded
// group, then into its recorded place in the object list, made active.
void restoreMembers(SceneX* scene, UndoItem& step, bool intoGroups) {
  std::vector<std::pair<int, SceneMember*>> placed;
  for (int i = 0; i < step.names.count; ++i) {
    SceneMember* copy = step.snapshot ? liveMember(step.snapshot, step.names.data[i]) : nullptr;
    if (!copy) continue;
    SceneMember* member = VeskPutMember(scene, copy, ePutReplace, nullptr);
    if (!member || !hasObjectEntries(member) || i + 2 >= step.names.count) continue;
    DAGNode* group = intoGroups ? recordedGroup(scene, entryNumber(step.names.data[i + 1])) : nullptr;
    if (group) putIntoGroupKeepingLocal(DAGNode::asNode(member), group);
    placed.emplace_back(entryNumber(step.names.data[i + 2]), member);
    i += 2;
  }
  orderTracksAsRecorded(scene, step);
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [index, member] : placed) {
    if (index >= 0) moveInObjectList(scene, member, index);
    scene->selectActive(member);
  }
}

// Deletes the live members named in [from, to) that are not objects, each
// kind before the kinds it refers to.
void deleteNamedMembers(SceneX* scene, UndoItem& step, int from, int to) {
  constexpr int kOrder[] = {SceneMember::kAnimTrack,   SceneMember::kProfile,  SceneMember::kTextBlock,
                            SceneMember::kObjectStyle, SceneMember::kGradient, SceneMember::kMaterial,
                            SceneMember::kImageMap,    SceneMember::kImageFile};
  for (int kind : kOrder)
    for (int i = from; i < to; ++i) {
      SceneMember* m = liveMember(scene, step.names.data[i]);
      if (!m || m->memberType() != kind) continue;
      // Styles, materials and maps leave a scene only when nothing uses
      // them (a swatch's lock counts as a use), as in a purge.
      if (kind == SceneMember::kObjectStyle || kind == SceneMember::kMaterial || kind == SceneMember::kImageMap ||
          kind == SceneMember::kImageFile) {
        if (!scene->isDependent(m)) delete m;
      } else {
        scene->deleteMember(m);
      }
    }
}

// Deletes the step's objects that are live, one by one as a selection;
// answers the kind of the last member of the step that was present. A
// deletion's changed members (after its marker) stay.
int deleteObjectsOf(SceneX* scene, UndoItem& step, int none) {
  int answer = none;
  const int end = vesk_undo::markerIndex(step, vesk_undo::kChangedMarker);
  scene->deselectAll();
  for (int i = 0; i < end; ++i) {
    SceneMember* m = liveMember(scene, step.names.data[i]);
    if (!m) continue;
    answer = m->memberType();
    if (answer != SceneMember::kObject) continue;
    scene->select(m);
    TorvaObjectManager::DeleteSelectionFromTextBlocks(scene, false);
    scene->deselectAll();
  }
  // A creation names everything it made (tracks, outlines, text blocks,
  // styles, materials and their maps); taking it back removes them all.
  if (step.kind == UndoItem::kCreate) deleteNamedMembers(scene, step, 0, end);
  return answer;
}

// Undoing a modify step that made members: its inverse (in the spare slot)
// keeps copies of them, so that redo brings them back; then, once the
// modified members are as they were, the made ones go.
void keepMadeMembers(SceneX* scene, UndoItem& step, UndoItem& inverse) {
  const int from = vesk_undo::markerIndex(step, vesk_undo::kMadeMarker);
  for (int i = from + 1; inverse.snapshot && i < step.names.count; ++i)
    if (SceneMember* m = liveMember(scene, step.names.data[i]))
      VeskPutMember(inverse.snapshot, m, ePutKeepExisting, nullptr);
}

void deleteMadeMembers(SceneX* scene, UndoItem& step) {
  const int from = vesk_undo::markerIndex(step, vesk_undo::kMadeMarker);
  deleteNamedMembers(scene, step, from + 1, step.names.count);
}

// Replaying a deletion also deletes the object tracks of the step that it
// left without objects, as the deletion itself did.
void deleteEmptiedTracks(SceneX* scene, UndoItem& step) {
  const int end = vesk_undo::markerIndex(step, vesk_undo::kChangedMarker);
  for (int i = 0; i < end; ++i) {
    auto* track = dynamic_cast<AnimTrack*>(liveMember(scene, step.names.data[i]));
    if (track && track->trackType == AnimTrack::kObjectTrack && track->getObjectNameCount() == 0)
      scene->deleteMember(track);
  }
}

int applySelect(SceneX* scene, UndoItem& step) {
  scene->deselectAll();
  for (int i = 0; i < step.names.count; ++i) scene->selectToggle(liveMember(scene, step.names.data[i]));
  return 0;
}

int applyModify(SceneX* scene, UndoItem& step) {
  if (step.snapshot) {
    VeskApiBottomsUp(scene, step.snapshot, ReplaceCallback, nullptr, step.stepFlag);
    vesk_undo::restoreGroups(scene, step.snapshot);
  }
  SceneMember* first = step.names.count > 0 ? liveMember(scene, step.names.data[0]) : nullptr;
  return first ? first->memberType() : kVeskUndoNothing;
}

int applyRename(SceneX* scene, UndoItem& step) {
  if (step.names.count < 2) return kVeskUndoNothing;
  SceneMember* m = liveMember(scene, step.names.data[1]);
  if (!m) return kVeskUndoNothing;
  m->rename(step.names.data[0].name());
  return m->memberType();
}

// The objects of a group step back into their recorded groups (or under the
// root for number 0), made active. The kept groups take their recorded
// transforms first on undo and last on redo, so that the objects come back
// where they were in the world: the move changed a group's transform after
// its objects went in.
int applyGroup(SceneX* scene, UndoItem& step, Direction direction) {
  if (step.snapshot && direction == Direction::kUndo) vesk_undo::restoreGroups(scene, step.snapshot);
  for (int i = 0; i + 2 < step.names.count; i += 3) {
    DAGNode* node = DAGNode::asNode(liveMember(scene, step.names.data[i]));
    if (!node) continue;
    DAGNode* group = recordedGroup(scene, entryNumber(step.names.data[i + 1]));
    if (group)
      node->setParent(group->getNameTag());
    else if (scene->DAGRoot())
      node->setParent(scene->DAGRoot()->getNameTag());
    scene->selectActive(node);
  }
  if (step.snapshot && direction == Direction::kRedo) vesk_undo::restoreGroups(scene, step.snapshot);
  return kVeskUndoGrouped;
}

// The triples of a group step's members and its kept groups as they are
// now, into the spare slot.
bool recordGroupInverse(SceneX* scene, UndoItem& step) {
  qrArrayClass<SceneMember*> members;
  for (int i = 0; i + 2 < step.names.count; i += 3)
    if (SceneMember* m = liveMember(scene, step.names.data[i])) members.add(m);
  for (int i = 0; step.snapshot && i < step.snapshot->groupCount(); ++i)
    if (SceneMember* group = scene->group(step.snapshot->group(i)->name())) members.add(group);
  return vesk_undo::recordGroup(scene, members, step.param, Target::kSpare);
}

int applyText(SceneX* scene, UndoItem& step, Direction direction, bool* inverseRecorded) {
  if (step.names.count < 1) return kVeskUndoText;
  const char* blockName = step.names.data[0].name();
  auto* block = dynamic_cast<TextBlock*>(scene->memberData(blockName));
  if (!block) block = new TextBlock(scene, blockName);
  qrArrayClass<Object*> objects;
  block->CollectAllObjects(objects);
  qrArrayClass<SceneMember*> list;
  list.add(block);
  list.add(TorvaTrackManager::TracksOf(scene));
  for (int i = 0; i < objects.count; ++i) list.add(objects.data[i]);
  *inverseRecorded = vesk_undo::recordList(scene, list, UndoItem::kTextModify, step.param, false, Target::kSpare);

  qrArrayClass<SceneMember*> characters;
  for (int i = 0; i < objects.count; ++i) characters.add(objects.data[i]);
  TorvaTrackManager::DeleteObjectsIn(scene, characters);
  scene->deselectAll();
  for (int i = 0; i < characters.count; ++i) scene->selectAdd(characters.data[i]);
  scene->selectedDelete();
  if (step.snapshot) VeskApiBottomsUp(scene, step.snapshot, ReplaceCallback, nullptr, false);

  if (direction == Direction::kUndo) {
    for (int i = 0; i + 2 < step.names.count; ++i) {
      auto* recorded = DAGNode::asNode(step.snapshot ? liveMember(step.snapshot, step.names.data[i]) : nullptr);
      if (!recorded || !hasObjectEntries(recorded)) continue;
      DAGNode* node = DAGNode::asNode(liveMember(scene, step.names.data[i]));
      if (node) {
        if (DAGNode* group = recordedGroup(scene, entryNumber(step.names.data[i + 1]))) {
          node->setParent(group->getNameTag());
          node->localTransform() = recorded->localTransform();
          node->rebuildTransform();
        }
        const int index = entryNumber(step.names.data[i + 2]);
        if (index >= 0) moveInObjectList(scene, node, index);
        scene->selectActive(node);
      }
      i += 2;
    }
  }
  block = dynamic_cast<TextBlock*>(scene->memberData(blockName));
  if (block && block->charCount() == 0) scene->deleteMember(block);
  // A track the edit made for the characters goes with them.
  for (int t = scene->animTrackCount() - 1; direction == Direction::kUndo && step.snapshot && t >= 0; --t) {
    auto* track = dynamic_cast<AnimTrack*>(scene->animTrack(t));
    if (track && track->trackType == AnimTrack::kObjectTrack && track->getObjectNameCount() == 0 &&
        !step.snapshot->animTrack(track->name()))
      scene->deleteMember(track);
  }
  if (direction == Direction::kRedo) TorvaTrackManager::DeleteTracksWithNoObjectsIn(scene);
  return kVeskUndoText;
}

int undoOrRedo(SceneX* scene, Direction direction) {
  if (!scene) return kVeskUndoNothing;
  UndoX* ring = scene->getUndoredo();
  const bool undo = direction == Direction::kUndo;
  if (undo && GetApp()) GetApp()->StopPlaying();
  if (undo ? ring->undoCount <= 0 : ring->redoCount <= 0) return kVeskUndoNothing;
  const int at = undo ? ring->undoCount - 1 : ring->undoCount;
  UndoItem* step = ring->slot(at);
  if (!step || step->kind < UndoItem::kCreate || step->kind > UndoItem::kTextModify) return kVeskUndoNothing;

  qrArrayClass<NameTag> before;
  for (int i = 0; i < scene->selectedCount(); ++i)
    before.add(NameTag(&scene->memberRegistry(), scene->selected(i)->name()));

  // The inverse goes to the spare slot first. Should memory run out there,
  // the step is still applied and the history cleared only afterwards: the
  // step being worked through is never freed under it.
  bool recorded = true;
  bool selfInverse = false;
  int answer = kVeskUndoNothing;
  auto countDown = [&] { undo ? --ring->undoCount : --ring->redoCount; };
  switch (step->kind) {
    case UndoItem::kCreate:
    case UndoItem::kDelete: {
      // The inverse of either is the step itself (same members, same
      // copies): it stays in its slot. A copy of its snapshot would not be
      // exact: copying a character object copies its outline anew.
      selfInverse = true;
      countDown();
      // Undoing a creation and replaying a deletion remove the objects;
      // the other two put the recorded members back.
      const bool removes = (step->kind == UndoItem::kCreate) == undo;
      if (removes) {
        answer = deleteObjectsOf(scene, *step, undo ? 0 : kVeskUndoNothing);
        if (step->kind == UndoItem::kDelete) deleteEmptiedTracks(scene, *step);
      } else {
        scene->deselectAll();
        restoreMembers(scene, *step, true);
        answer = undo ? kVeskUndoDeleted : answer;
        if (!undo) {
          for (int i = 0; i < step->names.count; ++i)
            if (SceneMember* m = liveMember(scene, step->names.data[i])) answer = m->memberType();
        }
      }
      break;
    }
    case UndoItem::kSelection:
      recorded = vesk_undo::recordSelect(scene, Target::kSpare);
      countDown();
      answer = applySelect(scene, *step);
      break;
    case UndoItem::kModify:
      recorded = vesk_undo::recordFromStep(scene, *step, scene, UndoItem::kModify, undo && step->stepFlag);
      if (recorded && undo) keepMadeMembers(scene, *step, *ring->slot(ring->getStacksize()));
      countDown();
      answer = applyModify(scene, *step);
      if (undo) deleteMadeMembers(scene, *step);
      break;
    case UndoItem::kRename:
      recorded = step->names.count < 2 ||
                 vesk_undo::recordRename(scene, step->names.data[1].name(), step->names.data[0].name(), Target::kSpare);
      countDown();
      answer = applyRename(scene, *step);
      break;
    case UndoItem::kGrouping:
      recorded = recordGroupInverse(scene, *step);
      countDown();
      answer = applyGroup(scene, *step, direction);
      break;
    case UndoItem::kTextModify:
      countDown();
      answer = applyText(scene, *step, direction, &recorded);
      break;
  }

  if (selfInverse) {
    // Slot `at` is now the first redo step (after an undo) or the last undo
    // step (after a redo).
    undo ? ++ring->redoCount : ++ring->undoCount;
  } else if (recorded) {
    ring->FreeSlot(at);
    ring->SwapUndos(ring->getStacksize(), ring->undoCount);
    undo ? ++ring->redoCount : ++ring->undoCount;
  } else {
    ring->Clear();
  }

  scene->deselectAll();
  for (int i = 0; i < before.count; ++i)
    if (auto* m = static_cast<SceneMember*>(before.data[i].data())) scene->selectAdd(m);
  return answer;
}

}  // namespace

int VeskUndo(SceneX* scene) { return undoOrRedo(scene, Direction::kUndo); }

int VeskRedo(SceneX* scene) { return undoOrRedo(scene, Direction::kRedo); }
