// The recording of undo steps shared by the recorders and by undo and redo,
// which record inverses into the ring's spare slot.
#pragma once

#include "core/NameTag.h"
#include "core/qrArrayClass.h"

class SceneMember;
class SceneX;
class UndoItem;

namespace vesk_undo {

// Where a recording goes: a new step (its slot taken, the undo count raised
// after) or the spare slot (an inverse).
enum class Target { kNewStep, kSpare };

// Each answers false when memory ran out: a new step then clears the
// scene's history; an inverse leaves only the spare slot empty, so that the
// step being undone or redone stays whole.
bool recordList(SceneX* scene, const qrArrayClass<SceneMember*>& list, int op, int listFlag, bool altCopy,
                Target target);
// An inverse from a step: its snapshot copied, each member taken from the
// live scene instead when one is given and bears the name.
bool recordFromStep(SceneX* scene, UndoItem& step, SceneX* live, int op, bool altCopy);
bool recordRename(SceneX* scene, const char* oldName, const char* newName, Target target);
bool recordSelect(SceneX* scene, Target target);
bool recordGroup(SceneX* scene, const qrArrayClass<SceneMember*>& list, int listFlag, Target target);

// Groups: the transfer carries none, so a step keeps copies of the groups it
// names (status and local transform) and puts them back itself.
// Copies every group of `from` into the snapshot, the live scene's group of
// the name instead when one is given and holds it.
void copyGroups(SceneX* snapshot, SceneX* from, SceneX* live);
// Each live group named like a group of the snapshot takes its status and
// local transform; its parent and children stay.
void restoreGroups(SceneX* scene, SceneX* snapshot);

// A step's names may end with companions after a marker entry: the members
// a modify step's edit made (undo deletes them, redo brings them back), and
// the members a deletion's edit changed without deleting them (undo puts
// them back as they were; redo, repeating the deletion, changes them
// again). The index of the marker, or the name count when there is none.
constexpr char kMadeMarker[] = "__TORVA_MADE__";
constexpr char kChangedMarker[] = "__TORVA_CHANGED__";
int markerIndex(const UndoItem& step, const char* marker);
// Appends the marker (once) and the members' names; a deletion's changed
// members are copied into its snapshot too.
void addCompanions(UndoItem& step, const char* marker, const qrArrayClass<SceneMember*>& members);

// An extra entry's number (group number or list index) read after its prefix.
int entryNumber(const NameTag& tag);
// Whether the member is an object that carries the two extra entries.
bool hasObjectEntries(const SceneMember* member);

}  // namespace vesk_undo
