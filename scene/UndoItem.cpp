#include "scene/UndoItem.h"

#include "scene/SceneX.h"
#include "scene/releaseTags.h"

UndoItem::UndoItem() { names.step = 10; }

UndoItem::~UndoItem() { free(); }

UndoItem& UndoItem::transferFrom(UndoItem& other) {
  if (this == &other) return *this;
  kind = other.kind;
  param = other.param;
  snapshot = other.snapshot;
  // Our old names go first and whole: slots past the count would otherwise
  // keep references into a registry this item no longer answers for.
  releaseNames();
  names = other.names;
  return *this;
}

void UndoItem::releaseNames() { releaseTags(names); }

void UndoItem::clear() {
  snapshot = nullptr;
  releaseNames();
}

void UndoItem::free() {
  releaseNames();
  delete snapshot;
  snapshot = nullptr;
}
