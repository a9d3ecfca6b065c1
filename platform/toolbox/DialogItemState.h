#pragma once
// The items a dialog carries once made (Dialogs.h), for the Dialog
// Manager's own files.
#include <string>
#include <vector>

#include "platform/toolbox/Dialogs.h"

namespace platform {

struct DialogItemState {
  DialogItemKind kind = DialogItemKind::User;
  Rect box = {};
  std::string text;
  int16_t resourceID = 0;
  int16_t value = 0;
  bool enabled = true;
  bool hilited = false;
  UserItemProcPtr userProc = nullptr;
};

struct DialogItems {
  std::vector<DialogItemState> items;
  int16_t defaultItem = 0;
  int16_t cancelItem = 0;
  int16_t focusItem = 0;
};

// Null for a dialog made without items.
DialogItems* dialogItems(DialogRef dialog);
void forgetDialogItems(DialogRef dialog);

// Makes every static text of the dialog tall enough for its text (with the
// ^0..^3 texts put in) wrapped in the dialog's font: the items below a
// grown text move down and the window grows by as much. A text that fits
// keeps its box.
void fitStaticTexts(DialogRef dialog);

}  // namespace platform
