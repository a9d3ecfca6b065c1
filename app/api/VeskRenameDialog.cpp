#include "app/api/VeskRenameDialog.h"

#include <cstring>
#include <string>

#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/MacKeyCodes.h"
#include "platform/toolbox/Windows.h"
#include "scene/SceneMember.h"
#include "ui/toolkit/qrAlert.h"

namespace {

constexpr size_t kMaxName = SceneMember::kMaxName;

// The dialog whose field is still selected whole: its first key replaces
// the name (the field of the platform's dialogs keeps no selection).
DialogRef gSelectedWhole = nullptr;

std::string fieldText(DialogRef dialog) { return GetDialogItemText(dialog, eRenameField); }

void setField(DialogRef dialog, const std::string& text, int16_t* item) {
  SetDialogItemText(dialog, eRenameField, text);
  *item = eRenameField;
}

void pressOK(DialogRef dialog, int16_t* item) {
  HiliteDialogItem(dialog, eRenameOK, true);
  DrawDialog(dialog);
  Delay(15, nullptr);
  HiliteDialogItem(dialog, eRenameOK, false);
  *item = eRenameOK;
}

bool printable(char c) { return uint8_t(c) >= kSpaceCharCode && uint8_t(c) != kDeleteCharCode; }

bool answerKey(DialogRef dialog, const EventRecord& event, int16_t* item) {
  const char c = char(event.message & charCodeMask);
  if (c == char(kReturnCharCode) || c == char(kEnterCharCode)) {
    // An empty name is never taken: OK is dimmed then.
    if (!fieldText(dialog).empty()) pressOK(dialog, item);
    return true;
  }
  if (event.modifiers & cmdKey) return true;  // other Command keys do nothing (Command-period is Cancel)
  const bool wasWhole = gSelectedWhole == dialog;
  if (c == char(kLeftArrowCharCode) || c == char(kRightArrowCharCode) || c == char(kUpArrowCharCode) ||
      c == char(kDownArrowCharCode)) {
    gSelectedWhole = nullptr;
    return false;
  }
  if (wasWhole && (printable(c) || c == char(kBackspaceCharCode) || c == char(kDeleteCharCode))) {
    gSelectedWhole = nullptr;
    setField(dialog, printable(c) ? std::string(1, c) : std::string(), item);
    return true;
  }
  // A full field takes no more characters; deleting still shortens it.
  return printable(c) && fieldText(dialog).size() >= kMaxName;
}

}  // namespace

bool renameModalFilter(DialogRef dialog, EventRecord* event, int16_t* item) {
  if (StdFilterProc(dialog, event, item)) return true;
  switch (event->what) {
    case nullEvent: {
      const bool enable = !fieldText(dialog).empty();
      if (IsDialogItemEnabled(dialog, eRenameOK) != enable) SetDialogItemEnabled(dialog, eRenameOK, enable);
      return false;
    }
    case updateEvt: {
      auto* w = reinterpret_cast<WindowRef>(event->message);
      BeginUpdate(w);
      if (w == GetDialogWindow(dialog)) DrawDialog(dialog);
      EndUpdate(w);
      return true;
    }
    case mouseDown:
      // A click in the field places the caret: the selection goes.
      if (gSelectedWhole == dialog) gSelectedWhole = nullptr;
      return false;
    case keyDown:
    case autoKey: return answerKey(dialog, *event, item);
    default: return false;
  }
}

DialogRef BuildRenameDialog(const char* prompt, const char* name) {
  DialogRef dialog = GetNewDialog(kRenameDialogID, nullptr, kFirstWindowOfClass);
  if (!dialog) return nullptr;
  WindowRef w = GetDialogWindow(dialog);
  HideWindow(w);  // shown once in place
  qrAlert::CenterDlg(dialog);
  std::string text = name ? name : "";
  if (text.size() > kMaxName) text.resize(kMaxName);
  SetDialogItemText(dialog, eRenameField, text);
  SelectDialogItemText(dialog, eRenameField);
  gSelectedWhole = dialog;
  // Through ^0, so that a "^" in a name is shown as typed.
  ParamText(prompt ? prompt : "");
  SetDialogDefaultItem(dialog, eRenameOK);
  SetDialogCancelItem(dialog, eRenameCancel);
  SetDialogItemEnabled(dialog, eRenameOK, !text.empty());
  ShowWindow(w);
  SelectWindow(w);
  DrawDialog(dialog);
  return dialog;
}

eRenameAnswer VeskRenameDialog(const char* prompt, char* name) {
  DialogRef dialog = BuildRenameDialog(prompt, name);
  if (!dialog) return eRenameAnswer::kNotShown;
  // OK is dimmed on the next idle moment after the field empties; a press
  // before that takes no empty name either. A quit on its way presses
  // Cancel (ModalDialog answers the cancel item then).
  int16_t hit = 0;
  while (hit != eRenameCancel && (hit != eRenameOK || fieldText(dialog).empty())) ModalDialog(renameModalFilter, &hit);
  const std::string text = fieldText(dialog);
  if (gSelectedWhole == dialog) gSelectedWhole = nullptr;
  DisposeDialog(dialog);
  if (hit == eRenameCancel) return eRenameAnswer::kCancelled;
  std::memcpy(name, text.data(), text.size());
  name[text.size()] = 0;
  return eRenameAnswer::kTyped;
}
