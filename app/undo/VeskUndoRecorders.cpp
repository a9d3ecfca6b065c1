// The recorders the managers call around their edits.
#include "app/undo/VeskUndo.h"
#include "app/undo/VeskUndoSteps.h"
#include "scene/SceneX.h"
#include "scene/UndoItem.h"
#include "scene/UndoX.h"

using vesk_undo::Target;

namespace {

// Only the first entry is asked for its scene. An empty list or a null first entry gives null, and
// the recording functions then return without touching any history, even if later entries are
// valid.
SceneX* sceneOf(const qrArrayClass<SceneMember*>& members) {
  return members.count > 0 && members.data[0] ? dynamic_cast<SceneX*>(members.data[0]->scene()) : nullptr;
}

// Passes list flag 0 where recordMany passes 1; the flag is stored with the step, so a list of one
// member still differs from a single member.
void recordOne(SceneMember* member, int op, bool altCopy) {
  if (!member) return;
  qrArrayClass<SceneMember*> one;
  one.add(member);
  vesk_undo::recordList(dynamic_cast<SceneX*>(member->scene()), one, op, 0, altCopy, Target::kNewStep);
}

void recordMany(const qrArrayClass<SceneMember*>& members, int op, bool altCopy) {
  vesk_undo::recordList(sceneOf(members), members, op, 1, altCopy, Target::kNewStep);
}

}  // namespace

int VeskUndoStacksize(SceneX* scene, int depth) {
  // With a depth below 1 the recorders return early and store no step.
  if (scene) scene->getUndoredo()->setStacksize(depth);
  return 0;
}

void VeskUndoState(SceneX* scene, int* undoCount, int* redoCount) {
  UndoX* ring = scene ? scene->getUndoredo() : nullptr;
  if (undoCount) *undoCount = ring ? ring->undoCount : 0;
  if (redoCount) *redoCount = ring ? ring->redoCount : 0;
}

void VeskUndoClear(SceneX* scene) {
  if (UndoX* ring = scene ? scene->getUndoredo() : nullptr) ring->Clear();
}

void VeskUndoAddCreate(SceneMember* member) { recordOne(member, UndoItem::kCreate, false); }
void VeskUndoAddCreate(const qrArrayClass<SceneMember*>& members) { recordMany(members, UndoItem::kCreate, false); }
// Call this while the member still exists, since its name and a copy of its state are taken here.
void VeskUndoAddDelete(SceneMember* member) { recordOne(member, UndoItem::kDelete, false); }
void VeskUndoAddDelete(const qrArrayClass<SceneMember*>& members) { recordMany(members, UndoItem::kDelete, false); }
void VeskUndoAddModify(SceneMember* member, bool altCopy) { recordOne(member, UndoItem::kModify, altCopy); }

void VeskUndoAddModify(const qrArrayClass<SceneMember*>& members, bool altCopy) {
  recordMany(members, UndoItem::kModify, altCopy);
}

void VeskUndoAddTextModify(const qrArrayClass<SceneMember*>& members, bool altCopy) {
  recordMany(members, UndoItem::kTextModify, altCopy);
}

void VeskUndoAddRename(SceneX* scene, const char* oldName, const char* newName) {
  if (oldName && newName) vesk_undo::recordRename(scene, oldName, newName, Target::kNewStep);
}

void VeskUndoAddSelect(SceneX* scene) { vesk_undo::recordSelect(scene, Target::kNewStep); }

// Group number and list index are read from an object as it stands at this call, while a group is
// kept as a copy.
void VeskUndoAddGroup(SceneMember* member) {
  if (!member) return;
  qrArrayClass<SceneMember*> one;
  one.add(member);
  vesk_undo::recordGroup(dynamic_cast<SceneX*>(member->scene()), one, 0, Target::kNewStep);
}

void VeskUndoAddGroup(const qrArrayClass<SceneMember*>& members) {
  vesk_undo::recordGroup(sceneOf(members), members, 1, Target::kNewStep);
}

namespace {

// The newest step of the scene's ring when it is of that kind.
UndoItem* newestStep(SceneX* scene, int kind) {
  UndoX* ring = scene ? scene->getUndoredo() : nullptr;
  if (!ring || ring->getStacksize() < 1 || ring->undoCount < 1) return nullptr;
  // undoCount is raised only after a new step is filled, so the newest step sits one below it:
  // with a count of 3 it is slot 2.
  UndoItem* step = ring->slot(ring->undoCount - 1);
  return step && step->kind == kind ? step : nullptr;
}

}  // namespace

// Attaches to the newest step, so the edit's modify step must be recorded first, with no other
// step in between; otherwise nothing is added. Only names are stored here, not copies.
void VeskUndoAddMade(SceneX* scene, const qrArrayClass<SceneMember*>& made) {
  if (UndoItem* step = newestStep(scene, UndoItem::kModify))
    vesk_undo::addCompanions(*step, vesk_undo::kMadeMarker, made);
}

// Unlike made members, these are also copied into the deletion's snapshot unless the name is
// already there. The copy holds their state at this call, so call it after recording the deletion
// but before changing them.
void VeskUndoAddChanged(SceneX* scene, const qrArrayClass<SceneMember*>& changed) {
  if (UndoItem* step = newestStep(scene, UndoItem::kDelete))
    vesk_undo::addCompanions(*step, vesk_undo::kChangedMarker, changed);
}
