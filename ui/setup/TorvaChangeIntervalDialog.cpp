/*
 * Asks for a number of frames in a modal window and turns the typed text into an int.
 * RunChangeIntervalDialog builds the window, then loops in ModalDialog, which shows events to
 * setValueModalFilter before acting on them. Builder and filter share gSelectedWhole, which stands
 * in for the selection the platform's field does not keep. It is set when the dialog is built and
 * cleared by the first key that presses no button, by a mouse press or before disposal.
 */
#include "ui/setup/TorvaChangeIntervalDialog.h"

#include <cctype>
#include <climits>

#include <algorithm>

#include "core/ScopeGuard.h"
#include "platform/quickdraw/Pen.h"
#include "platform/quickdraw/Ports.h"
#include "platform/quickdraw/RectOps.h"
#include "platform/quickdraw/Shapes.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/MacKeyCodes.h"
#include "platform/toolbox/Windows.h"
#include "ui/toolkit/qrAlert.h"

namespace {

std::string fieldText(DialogRef dialog) { return GetDialogItemText(dialog, eIntervalField); }

// The dialog whose field is still selected whole: its first key replaces
// the number (the field of the platform's dialogs keeps no selection).
DialogRef gSelectedWhole = nullptr;

bool printable(char c) { return uint8_t(c) >= kSpaceCharCode && uint8_t(c) != kDeleteCharCode; }

// A button pressed from the keyboard flashes as a click would.
void flash(DialogRef dialog, int16_t item, int16_t* itemHit) {
  // The dialog is redrawn at once so that the highlight is on screen during the wait of 15 ticks,
  // a quarter of a second.
  HiliteDialogItem(dialog, item, true);
  DrawDialog(dialog);
  Delay(15, nullptr);
  HiliteDialogItem(dialog, item, false);
  *itemHit = item;
}

// The Dialog Manager moves a hidden item far to the right.
bool canBeSeen(DialogRef dialog, int16_t item) {
  Rect box;
  GetDialogItemBox(dialog, item, &box);
  return box.left <= 8191;
}

// True means the key is dealt with and ModalDialog must not act on it; false lets the field edit
// itself with the key.
bool answerKey(DialogRef dialog, const EventRecord& event, int16_t* itemHit) {
  const char c = char(event.message & charCodeMask);
  if (c == char(kReturnCharCode) || c == char(kEnterCharCode)) {
    flash(dialog, eIntervalOK, itemHit);
    return true;
  }
  if (c == '.' && (event.modifiers & cmdKey) && canBeSeen(dialog, eIntervalCancel)) {
    flash(dialog, eIntervalCancel, itemHit);
    return true;
  }
  // The mark goes on whatever key comes, so an arrow key also ends the replacing. With "12"
  // marked, typing 5 sets the field to "5"; a following 0 is left to the dialog, which appends it.
  const bool wasWhole = gSelectedWhole == dialog;
  gSelectedWhole = nullptr;
  if (wasWhole && (printable(c) || c == char(kBackspaceCharCode) || c == char(kDeleteCharCode))) {
    SetDialogItemText(dialog, eIntervalField, printable(c) ? std::string(1, c) : std::string());
    *itemHit = eIntervalField;
    return true;
  }
  return fieldText(dialog).size() >= kIntervalFieldLimit;
}

// The default button's heavy rounded frame.
void frameOK(DialogRef dialog) {
  Rect box;
  GetDialogItemBox(dialog, eIntervalOK, &box);
  // The frame is drawn inside the grown box: 4 pixels out with a pen 3 wide leaves a gap of 1
  // pixel around the button.
  InsetRect(&box, -4, -4);
  PenSize(3, 3);
  FrameRoundRect(&box, 16, 16);
  PenNormal();
}

}  // namespace

bool setValueModalFilter(DialogRef dialog, EventRecord* event, int16_t* itemHit) {
  GrafPtr previous = nullptr;
  GetPort(&previous);
  SetPort(GetDialogPort(dialog));
  ScopeExit restore([previous] { SetPort(previous); });
  // The standard filter goes first. Escape has no case in answerKey; it is matched here to the
  // cancel item set by the builder.
  if (StdFilterProc(dialog, event, itemHit)) return true;
  switch (event->what) {
    case nullEvent: {
      // Idle events poll the field, so OK follows the text however it was changed. Comparing first
      // avoids setting the same state on every pass.
      const bool enable = !fieldText(dialog).empty();
      if (IsDialogItemEnabled(dialog, eIntervalOK) != enable) SetDialogItemEnabled(dialog, eIntervalOK, enable);
      return false;
    }
    case mouseDown:
      // A click in the field places the caret: the selection goes.
      if (gSelectedWhole == dialog) gSelectedWhole = nullptr;
      return false;
    case keyDown:
    case autoKey: return answerKey(dialog, *event, itemHit);
    case updateEvt: {
      auto* w = reinterpret_cast<WindowRef>(event->message);
      BeginUpdate(w);
      if (w == GetDialogWindow(dialog)) {
        DrawDialog(dialog);
        frameOK(dialog);
      }
      EndUpdate(w);
      return false;
    }
    default: return false;
  }
}

int LeadingInteger(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Clamping after each digit keeps the next multiplication within long long, however many digits
  // follow. "99999999999" gives 2147483647, the same with a minus gives -2147483647, and "-12abc"
  // gives -12.
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
  return static_cast<int>(negative ? -value : value);
}

DialogRef BuildChangeIntervalDialog(int interval) {
  DialogRef dialog = GetNewDialog(kChangeIntervalDialogID, nullptr, kFirstWindowOfClass);
  if (!dialog) return nullptr;
  WindowRef w = GetDialogWindow(dialog);
  HideWindow(w);  // shown once in place
  qrAlert::CenterDlg(dialog);
  SetDialogItemText(dialog, eIntervalField, std::to_string(interval));
  SelectDialogItemText(dialog, eIntervalField);
  gSelectedWhole = dialog;
  SetDialogDefaultItem(dialog, eIntervalOK);
  SetDialogCancelItem(dialog, eIntervalCancel);
  ShowWindow(w);
  SelectWindow(w);
  DrawDialog(dialog);
  return dialog;
}

bool RunChangeIntervalDialog(int interval, int* value) {
  DialogRef dialog = BuildChangeIntervalDialog(interval);
  if (!dialog) return false;
  ModalFilterUPP filter = NewModalFilterUPP(setValueModalFilter);
  int16_t hit = -1;
  while (hit != eIntervalOK && hit != eIntervalCancel) ModalDialog(filter, &hit);
  // The text must be read before the dialog is disposed of. No range is applied: "-5" is stored as
  // -5, and on Cancel *value stays untouched.
  if (hit == eIntervalOK) *value = LeadingInteger(fieldText(dialog));
  if (gSelectedWhole == dialog) gSelectedWhole = nullptr;
  DisposeDialog(dialog);
  DisposeModalFilterUPP(filter);
  return hit == eIntervalOK;
}
