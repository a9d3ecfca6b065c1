// Undo and redo of scene edits on each scene's undo ring.
//
// Every edit the user can take back is recorded just before it happens (just
// after, for creations) as one step: the members concerned, by name, and
// where needed copies of them in a snapshot scene of the step's own. Undo
// and redo each record the inverse of what they are about to do, so they
// alternate without limit. Running out of memory while recording clears the
// scene's history and lets the edit go ahead without undo.
#pragma once

#include "core/qrArrayClass.h"

class SceneMember;
class SceneX;

// What VeskUndo and VeskRedo answer besides a member's kind code.
constexpr int kVeskUndoNothing = -1;
constexpr int kVeskUndoDeleted = 11;
constexpr int kVeskUndoGrouped = 4;
constexpr int kVeskUndoText = 14;

// Sets the ring's depth, discarding every step; 0 or less turns undo off.
int VeskUndoStacksize(SceneX* scene, int depth);
// The undo and redo counts; 0 and 0 for a null scene or one without a ring.
void VeskUndoState(SceneX* scene, int* undoCount, int* redoCount);
void VeskUndoClear(SceneX* scene);

// Recorders (the ring of the first member's scene); empty lists record nothing.
void VeskUndoAddCreate(SceneMember* member);
void VeskUndoAddCreate(const qrArrayClass<SceneMember*>& members);
void VeskUndoAddDelete(SceneMember* member);
void VeskUndoAddDelete(const qrArrayClass<SceneMember*>& members);
void VeskUndoAddModify(SceneMember* member, bool altCopy);
void VeskUndoAddModify(const qrArrayClass<SceneMember*>& members, bool altCopy);
// The list holds the text block first.
void VeskUndoAddTextModify(const qrArrayClass<SceneMember*>& members, bool altCopy);
void VeskUndoAddRename(SceneX* scene, const char* oldName, const char* newName);
void VeskUndoAddSelect(SceneX* scene);
// Objects, named with their groups and places; a group in the list is kept
// as it is (status and transform), for a move that also changes the group.
void VeskUndoAddGroup(SceneMember* member);
void VeskUndoAddGroup(const qrArrayClass<SceneMember*>& members);

// Companions of the newest step, named just after it is recorded:
// the members a modify step's edit made (undo deletes them, redo brings
// them back; called after the edit), and the members a deletion's edit
// changes without deleting them (undo puts them back as they were; called
// before the edit). Nothing when the newest step is of another kind.
void VeskUndoAddMade(SceneX* scene, const qrArrayClass<SceneMember*>& made);
void VeskUndoAddChanged(SceneX* scene, const qrArrayClass<SceneMember*>& changed);

// Takes the newest step back / replays the step last taken back; -1 when
// there is none, else the kind code the step concerned (see the constants).
int VeskUndo(SceneX* scene);
int VeskRedo(SceneX* scene);
