// UndoX: a scene's undo ring: stack size plus one slots, each able to hold
// one recorded step, and the counts of steps that can be undone and redone.
//
// Storage only: the undo recorder of the scene API fills the slots and
// applies them. Undo steps occupy slots 0 to undoCount - 1, oldest first;
// redo steps follow them, the most recently undone first. The last slot
// (index stackSize) is the recorder's scratch space and is never handed out.
#pragma once

#include "core/qrArrayClass.h"

class SceneX;
class UndoItem;

class UndoX {
 public:
  // More levels than this are not kept, whatever the preferences ask.
  static constexpr int kMaxStackSize = 1000;

  UndoX();
  ~UndoX();
  UndoX(const UndoX&) = delete;
  UndoX& operator=(const UndoX&) = delete;

  // Discards the whole history and makes n + 1 empty slots (none for n <= 0,
  // which turns recording off).
  void setStacksize(int n);
  // The slot for a new step, or -1 when nothing can be recorded.
  int GetUndoStackSlot();
  void SetSlot(int i, int kind, int param, SceneX* snapshot);
  void ClearSlot(int i);
  void FreeSlot(int i);
  void SwapUndos(int i, int j);
  void RemoveAllRedos();
  void Clear();

  int slotCount() const { return slots.count; }
  UndoItem* slot(int i) const { return i >= 0 && i < slots.count ? slots.data[i] : nullptr; }
  int getStacksize() const { return stackSize; }

  int undoCount = 0;
  int redoCount = 0;

 private:
  void deleteSlots();

  qrArrayClass<UndoItem*> slots;
  int stackSize = -1;
};
