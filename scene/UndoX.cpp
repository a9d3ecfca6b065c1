#include "scene/UndoX.h"

#include "scene/UndoItem.h"

UndoX::UndoX() {
  slots.resize(6);
  slots.step = 10;
  setStacksize(5);
}

UndoX::~UndoX() { deleteSlots(); }

void UndoX::deleteSlots() {
  for (int i = 0; i < slots.count; ++i) delete slots.data[i];
  slots.count = 0;
  slots.resize(0);
}

void UndoX::setStacksize(int n) {
  deleteSlots();
  undoCount = redoCount = 0;
  if (n > kMaxStackSize) n = kMaxStackSize;
  if (n <= 0) {
    stackSize = 0;
    return;
  }
  stackSize = n;
  slots.resize(n + 1);
  for (int i = 0; i <= n; ++i) slots.add(new UndoItem);
}

int UndoX::GetUndoStackSlot() {
  if (stackSize < 1) return -1;
  RemoveAllRedos();
  if (undoCount < stackSize) return undoCount;
  // Full: the oldest step goes, the others move down one place and its
  // emptied item is reused at the top. The spare slot does not move.
  FreeSlot(0);
  UndoItem* oldest = slots.data[0];
  for (int i = 1; i < stackSize; ++i) slots.data[i - 1] = slots.data[i];
  slots.data[stackSize - 1] = oldest;
  return --undoCount;
}

void UndoX::SetSlot(int i, int kind, int param, SceneX* snapshot) {
  UndoItem* item = slot(i);
  if (!item) return;
  // A snapshot still held here would be lost: it goes, its names first.
  if (item->snapshot && item->snapshot != snapshot) item->free();
  item->kind = kind;
  item->param = param;
  item->snapshot = snapshot;
}

void UndoX::ClearSlot(int i) {
  if (i < 0 || i > stackSize || i >= slots.count) return;
  slots.data[i]->clear();
}

void UndoX::FreeSlot(int i) {
  if (i < 0 || i > stackSize || i >= slots.count) return;
  slots.data[i]->free();
}

void UndoX::SwapUndos(int i, int j) {
  if (!slot(i) || !slot(j)) return;
  UndoItem* t = slots.data[i];
  slots.data[i] = slots.data[j];
  slots.data[j] = t;
}

void UndoX::RemoveAllRedos() {
  // The counts are the recorder's to set; only real slots are visited.
  long long end = static_cast<long long>(undoCount) + redoCount;
  if (end > slots.count) end = slots.count;
  for (int i = undoCount < 0 ? 0 : undoCount; i < end; ++i) FreeSlot(i);
  redoCount = 0;
}

void UndoX::Clear() {
  for (int i = 0; i <= stackSize; ++i) FreeSlot(i);
  undoCount = redoCount = 0;
}
