// TorvaTextEditState: one snapshot of the text box for its undo list: the
// caret, selection, typing attribute and wrap width, and a full copy of the
// working text when the step may change the text.
#pragma once

#include "scene/TextAttr.h"

class TextBlock;

class TorvaTextEditState {
 public:
  // With a text, the copy is made in that text's scene under a name of its
  // own.
  TorvaTextEditState(const TextBlock* text, const TextAttr* attr, int caret, int selSize, int maxWidth);
  ~TorvaTextEditState();
  TorvaTextEditState(const TorvaTextEditState&) = delete;
  TorvaTextEditState& operator=(const TorvaTextEditState&) = delete;

  TextBlock* text = nullptr;
  TextAttr attr;
  int caret = 0;
  int selSize = 0;
  int maxWidth = 0;
};

// A copy of `source` in the same scene, named from `base` so that it never
// takes a name the scene already uses.
TextBlock* TorvaTextEditCopyBlock(const TextBlock* source, const char* base);
// An empty block beside `near` in its scene.
TextBlock* TorvaTextEditNewBlock(const TextBlock* near, const char* base);
