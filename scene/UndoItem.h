// UndoItem: one slot of a scene's undo ring, able to hold one recorded step.
//
// The recorder of the scene API gives the fields their meaning. The names
// are entries of the snapshot's registry (or, for a selection step, the live
// scene's), so they are always released before the snapshot is deleted.
#pragma once

#include "core/NameTag.h"
#include "core/qrArrayClass.h"

class SceneX;

class UndoItem {
 public:
  // What a step did, as the recorder codes it.
  enum Kind { kCreate = 0, kDelete = 1, kSelection = 2, kModify = 3, kRename = 4, kGrouping = 5, kTextModify = 6 };

  UndoItem();
  ~UndoItem();
  UndoItem(const UndoItem&) = delete;

  // Copies kind, param, the snapshot pointer and the names (not the flag):
  // both items then share the snapshot, and the caller sees to it that
  // only one of them keeps it.
  UndoItem& transferFrom(UndoItem& other);
  UndoItem& operator=(UndoItem& other) { return transferFrom(other); }

  // Forgets the snapshot without deleting it (the recorder took it over)
  // and releases the names.
  void clear();
  // Releases the names, then deletes the snapshot.
  void free();
  void releaseNames();

  int kind = kModify;
  int param = 0;
  bool stepFlag = false;
  SceneX* snapshot = nullptr;
  qrArrayClass<NameTag> names;
};
