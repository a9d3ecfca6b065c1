// TorvaObjectManager: the least of the object manager that the scene API
// and the scene manager need until the object manager is built whole:
// selecting all and nothing, deleting the selection (its objects taken off
// the tracks first), the character objects of a text block, and the scene
// set-up calls, which have nothing to do here yet.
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

  // The current scene's selection: nothing, or every object (shown ones
  // with true).
  void ClearSelection();
  void SelectAll(bool enabled);
  // Deletes the current scene's selection. Answers 0.
  int DeleteSelection(bool ask, bool checkFonts);
  // For a new or loaded scene; nothing is kept of the old one here.
  void SceneInit() {}
  int InitSceneTextBlockObjects() { return 0; }
  // Text layout comes with the text editor; until then a block keeps the
  // layout it was read with. Each answers 0.
  int RecalcTextBlocks() { return 0; }
  int UpdateTextBlockObjects(bool) { return 0; }

 private:
  TorvaApp& app;
};
