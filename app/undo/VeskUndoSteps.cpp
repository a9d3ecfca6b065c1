#include "app/undo/VeskUndoSteps.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/api/VeskBottomsUp.h"
#include "app/api/VeskPutMember.h"
#include "app/undo/VeskUndo.h"
#include "core/Failure.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/SceneX.h"
#include "scene/TimingMember.h"
#include "scene/UndoItem.h"
#include "scene/UndoX.h"

namespace vesk_undo {

namespace {

constexpr char kGroupEntry[] = "__TORVA_GROUP_";
constexpr char kIndexEntry[] = "__TORVA_INDEX_";
constexpr int kEntryPrefixLength = 14;

void addEntry(qrArrayClass<NameTag>& names, Registry& registry, const char* prefix, int number) {
  char text[48];
  std::snprintf(text, sizeof text, "%s%d", prefix, number);
  names.add(NameTag(&registry, text));
}

// The member's own name, then, for an object, its group and index entries
// from its present state.
void addMemberNames(qrArrayClass<NameTag>& names, Registry& registry, SceneMember* m) {
  names.add(NameTag(&registry, m->name()));
  if (!hasObjectEntries(m)) return;
  auto* home = dynamic_cast<SceneX*>(m->scene());
  addEntry(names, registry, kGroupEntry, static_cast<Object*>(m)->getGroupNum());
  addEntry(names, registry, kIndexEntry, home ? home->objectIndex(m->name()) : -1);
}

Group* asGroup(SceneMember* m) {
  return m && m->memberType() == SceneMember::kGroup ? dynamic_cast<Group*>(m) : nullptr;
}

void copyGroupInto(SceneX* snapshot, Group* group) {
  if (group && !snapshot->memberData(group->name())) new Group(snapshot, group->name(), group);
}

// Fills a slot; memory running out on the way is settled as the target asks.
template <class Fill>
bool record(SceneX* scene, Target target, Fill fill) {
  if (!scene) return true;
  UndoX* ring = scene->getUndoredo();
  if (ring->getStacksize() < 1) return true;
  const int slot = target == Target::kSpare ? ring->getStacksize() : ring->GetUndoStackSlot();
  if (slot < 0) return true;
  try {
    ring->FreeSlot(slot);
    UndoItem* item = ring->slot(slot);
    item->stepFlag = false;
    fill(*ring, slot, *item);
    if (target == Target::kNewStep) ++ring->undoCount;
    return true;
  } catch (const Failure& failure) {
    if (!failure.isAllocation()) throw;
  } catch (const std::bad_alloc&) {
  }
  if (target == Target::kSpare)
    ring->FreeSlot(slot);
  else
    VeskUndoClear(scene);
  return false;
}

}  // namespace

bool hasObjectEntries(const SceneMember* m) {
  return m && (std::strcmp(m->className(), "ObjectX") == 0 || std::strcmp(m->className(), "ObjectP") == 0);
}

int entryNumber(const NameTag& tag) {
  const char* name = tag.name();
  return std::strlen(name) > static_cast<size_t>(kEntryPrefixLength) ? std::atoi(name + kEntryPrefixLength) : 0;
}

bool recordList(SceneX* scene, const qrArrayClass<SceneMember*>& list, int op, int listFlag, bool altCopy,
                Target target) {
  return record(scene, target, [&](UndoX& ring, int slot, UndoItem& item) {
    ring.SetSlot(slot, op, listFlag, new SceneX("undo"));
    item.stepFlag = altCopy;
    Registry& registry = item.snapshot->memberRegistry();
    for (int i = 0; i < list.count; ++i) {
      SceneMember* m = list.data[i];
      if (!m) continue;
      // A member an earlier one brought along (its face, its style) is in
      // the snapshot already: a second copy would take a new name, perhaps
      // the name of a member still to come.
      // The snapshot has a timing member of its own from the start: it
      // takes the scene's values rather than being skipped as present.
      if (Group* group = asGroup(m))
        copyGroupInto(item.snapshot, group);
      else if (m == static_cast<SceneMember*>(scene->getAnimGlobals()) || !item.snapshot->memberData(m->name()))
        VeskPutMember(item.snapshot, m, altCopy ? ePutNewCopyAlt : ePutNewCopy, nullptr);
      addMemberNames(item.names, registry, m);
    }
  });
}

int markerIndex(const UndoItem& step, const char* marker) {
  for (int i = 0; i < step.names.count; ++i)
    if (std::strcmp(step.names.data[i].name(), marker) == 0) return i;
  return step.names.count;
}

void addCompanions(UndoItem& step, const char* marker, const qrArrayClass<SceneMember*>& members) {
  if (members.count == 0 || !step.snapshot) return;
  Registry& registry = step.snapshot->memberRegistry();
  if (markerIndex(step, marker) == step.names.count) step.names.add(NameTag(&registry, marker));
  for (int i = 0; i < members.count; ++i) {
    SceneMember* m = members.data[i];
    if (!m) continue;
    // Mode 4 binds what the copy refers to (a character's face) to the
    // snapshot's copy of that name, which the step holds already.
    if (std::strcmp(marker, kChangedMarker) == 0 && !step.snapshot->memberData(m->name()))
      VeskPutMember(step.snapshot, m, ePutReplace, nullptr);
    addMemberNames(step.names, registry, m);
  }
}

bool recordFromStep(SceneX* scene, UndoItem& step, SceneX* live, int op, bool altCopy) {
  return record(scene, Target::kSpare, [&](UndoX& ring, int slot, UndoItem& item) {
    ring.SetSlot(slot, op, step.param, new SceneX("undo"));
    item.stepFlag = altCopy;
    if (step.snapshot) {
      VeskApiBottomsUp(item.snapshot, step.snapshot, nullptr, live, altCopy);
      copyGroups(item.snapshot, step.snapshot, live);
    }
    Registry& registry = item.snapshot->memberRegistry();
    for (int i = 0; i < step.names.count; ++i) item.names.add(NameTag(&registry, step.names.data[i].name()));
  });
}

void copyGroups(SceneX* snapshot, SceneX* from, SceneX* live) {
  for (int i = 0; i < from->groupCount(); ++i) {
    SceneMember* group = from->group(i);
    SceneMember* there = live ? live->group(group->name()) : nullptr;
    copyGroupInto(snapshot, asGroup(there ? there : group));
  }
}

void restoreGroups(SceneX* scene, SceneX* snapshot) {
  for (int i = 0; i < snapshot->groupCount(); ++i) {
    Group* recorded = asGroup(snapshot->group(i));
    Group* group = recorded ? asGroup(scene->group(recorded->name())) : nullptr;
    if (!group) continue;
    group->assign(*recorded);
    group->rebuildTransform();
  }
}

bool recordRename(SceneX* scene, const char* oldName, const char* newName, Target target) {
  return record(scene, target, [&](UndoX& ring, int slot, UndoItem& item) {
    ring.SetSlot(slot, UndoItem::kRename, 0, new SceneX("undo"));
    Registry& registry = item.snapshot->memberRegistry();
    item.names.add(NameTag(&registry, oldName));
    item.names.add(NameTag(&registry, newName));
  });
}

bool recordSelect(SceneX* scene, Target target) {
  return record(scene, target, [&](UndoX& ring, int slot, UndoItem& item) {
    ring.SetSlot(slot, UndoItem::kSelection, 1, nullptr);
    for (int i = 0; i < scene->selectedCount(); ++i)
      item.names.add(NameTag(&scene->memberRegistry(), scene->selected(i)->name()));
  });
}

bool recordGroup(SceneX* scene, const qrArrayClass<SceneMember*>& list, int listFlag, Target target) {
  return record(scene, target, [&](UndoX& ring, int slot, UndoItem& item) {
    bool withGroups = false;
    for (int i = 0; i < list.count && !withGroups; ++i) withGroups = asGroup(list.data[i]) != nullptr;
    ring.SetSlot(slot, UndoItem::kGrouping, listFlag, withGroups ? new SceneX("undo") : nullptr);
    // The steps read their names as triples: members other than objects
    // would break them, so only objects are named; groups are kept as
    // copies instead.
    for (int i = 0; i < list.count; ++i) {
      if (hasObjectEntries(list.data[i]))
        addMemberNames(item.names, scene->memberRegistry(), list.data[i]);
      else if (Group* group = asGroup(list.data[i]))
        copyGroupInto(item.snapshot, group);
    }
  });
}

}  // namespace vesk_undo
