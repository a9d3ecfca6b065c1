// TorvaObjectManager: the least of the object manager that the scene API
// needs until the object manager is built whole: deleting the selection
// (its objects taken off the tracks first) and the character objects of a
// text block.
#pragma once

#include "core/qrArrayClass.h"

class Object;
class SceneX;
class TextBlock;
class TorvaApp;

class TorvaObjectManager {
 public:
  explicit TorvaObjectManager(TorvaApp& owner) : app(owner) {}

  // Deletes the scene's selected members, their objects taken off every
  // track first. Answers true.
  static bool DeleteSelectionFromTextBlocks(SceneX* scene, bool);
  // The current scene's character objects of that block, in scene order.
  qrArrayClass<Object*> GetObjectListForTextBlock(TextBlock* block) const;

 private:
  TorvaApp& app;
};
