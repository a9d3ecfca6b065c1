#include "platform/toolbox/Dialogs.h"

#include "platform/quickdraw/QuickDraw.h"
#include "platform/toolbox/DialogItemState.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/IdleTime.h"
#include "platform/toolbox/MacKeyCodes.h"
#include "platform/toolbox/Windows.h"
#include "platform/toolbox/WindowServer.h"

using platform::WindowServer;

DialogRef NewColorDialog(void* storage, const Rect* bounds, ConstStr255Param title, bool visible, int16_t procID,
                         WindowRef behind, bool goAwayFlag, SRefCon refCon, Handle items) {
  if (items) return nullptr;
  WindowRef w = NewCWindow(storage, bounds, title, false, procID, behind, goAwayFlag, refCon);
  if (!w) return nullptr;
  w->isDialog = true;
  if (visible) ShowWindow(w);
  return &w->dialogRecord;
}

void DisposeDialog(DialogRef dialog) {
  if (!dialog) return;
  platform::forgetDialogItems(dialog);
  DisposeWindow(dialog->window);
}

WindowRef GetDialogWindow(DialogRef dialog) {
  return dialog && IsValidWindowPtr(dialog->window) ? dialog->window : nullptr;
}

DialogRef GetDialogFromWindow(WindowRef window) {
  return IsValidWindowPtr(window) && window->isDialog ? &window->dialogRecord : nullptr;
}

CGrafPtr GetDialogPort(DialogRef dialog) { return GetWindowPort(GetDialogWindow(dialog)); }

ModalFilterUPP NewModalFilterUPP(ModalFilterProcPtr proc) { return proc; }
void DisposeModalFilterUPP(ModalFilterUPP) {}

namespace {

// The caller's filter of the alert running, asked before the standard one.
ModalFilterUPP gAlertFilter = nullptr;

bool alertFilter(DialogRef dialog, EventRecord* event, int16_t* itemHit) {
  return (gAlertFilter && gAlertFilter(dialog, event, itemHit)) || StdFilterProc(dialog, event, itemHit);
}

// The dialog's cancel item when it is there to be pressed; 0 otherwise.
int16_t cancelAnswer(DialogRef dialog) {
  const platform::DialogItems* items = platform::dialogItems(dialog);
  if (!items || items->cancelItem == 0) return 0;
  const int16_t cancel = items->cancelItem;
  return IsDialogItemVisible(dialog, cancel) && IsDialogItemEnabled(dialog, cancel) ? cancel : 0;
}

// What ModalDialog does for a dialog with items when the filter leaves an
// event: draws it, reports clicks on enabled items and edits its field.
bool answerItemEvent(DialogRef dialog, EventRecord& ev, int16_t* item) {
  WindowRef w = GetDialogWindow(dialog);
  platform::DialogItems& items = *platform::dialogItems(dialog);
  if (ev.what == updateEvt && reinterpret_cast<WindowRef>(ev.message) == w) {
    BeginUpdate(w);
    DrawDialog(dialog);
    EndUpdate(w);
    return true;
  }
  if (ev.what == mouseDown) {
    WindowRef hit;
    if (FindWindow(ev.where, &hit) != inContent || hit != w) return false;
    Point local = ev.where;
    local.h = int16_t(local.h - w->content.left);
    local.v = int16_t(local.v - w->content.top);
    const int16_t number = FindDialogItem(dialog, local);
    if (number == 0) return true;
    platform::DialogItemState& s = items.items[size_t(number - 1)];
    if (s.kind == platform::DialogItemKind::EditText) SelectDialogItemText(dialog, number);
    if (s.kind == platform::DialogItemKind::PopUp) {
      // A click steps to the next entry (Shift: the one before), wrapping.
      int entries = 1;
      for (char c : s.text) entries += c == '|';
      const int step = ev.modifiers & shiftKey ? entries - 1 : 1;
      SetDialogItemValue(dialog, number, int16_t((s.value - 1 + step) % entries + 1));
    }
    *item = number;
    return true;
  }
  if ((ev.what == keyDown || ev.what == autoKey) && !(ev.modifiers & cmdKey) && items.focusItem > 0 &&
      IsDialogItemVisible(dialog, items.focusItem)) {
    const char c = char(ev.message & charCodeMask);
    std::string text = GetDialogItemText(dialog, items.focusItem);
    if (c == 8) {
      if (!text.empty()) text.pop_back();
    } else if (uint8_t(c) >= 32 && c != 127) {
      text += c;
    } else {
      return false;
    }
    SetDialogItemText(dialog, items.focusItem, text);
    *item = items.focusItem;
    return true;
  }
  return false;
}

}  // namespace

platform::DialogKeyButton platform::dialogKeyButton(char key, bool commandDown) {
  if (key == kReturnCharCode || key == kEnterCharCode) return DialogKeyButton::Default;
  if (key == kEscapeCharCode || (key == '.' && commandDown)) return DialogKeyButton::Cancel;
  return DialogKeyButton::None;
}

bool platform::modalLoopsCancelled() { return WindowServer::get().quitPending(); }

bool StdFilterProc(DialogRef dialog, EventRecord* event, int16_t* itemHit) {
  platform::DialogItems* items = platform::dialogItems(dialog);
  if (!items || !event || (event->what != keyDown && event->what != autoKey)) return false;
  const char c = char(event->message & charCodeMask);
  int16_t press = 0;
  switch (platform::dialogKeyButton(c, event->modifiers & cmdKey)) {
    case platform::DialogKeyButton::Default: press = items->defaultItem; break;
    case platform::DialogKeyButton::Cancel: press = items->cancelItem; break;
    case platform::DialogKeyButton::None: break;
  }
  if (press == 0 || !IsDialogItemVisible(dialog, press) || !IsDialogItemEnabled(dialog, press)) return false;
  HiliteDialogItem(dialog, press, true);
  DrawDialog(dialog);
  HiliteDialogItem(dialog, press, false);
  if (itemHit) *itemHit = press;
  return true;
}

int16_t CautionAlert(int16_t alertID, ModalFilterUPP filter) {
  platform::DialogTemplate alrt;
  std::vector<platform::DialogItemTemplate> items;
  if (!platform::readDialogTemplate(platform::makeResType("ALRT"), alertID, alrt) ||
      !platform::readItemList(alrt.itemList, items))
    return -1;
  DialogRef dialog = NewItemDialog(&alrt.bounds, alrt.title, false, movableDBoxProc, items);
  if (!dialog) return -1;
  // A message longer than the template's text box makes the alert taller.
  platform::fitStaticTexts(dialog);
  // The template gives the size only: an alert stands on the main screen,
  // centred across and a third of the way down, clear of the menu bar.
  WindowRef w = GetDialogWindow(dialog);
  const Rect screen = GetMainDevice()->gdRect;
  MoveWindow(w, int16_t(screen.left + ((screen.right - screen.left) - w->width()) / 2),
             int16_t(screen.top + ((screen.bottom - screen.top) - w->height()) / 3), false);
  ShowWindow(w);
  SetDialogDefaultItem(dialog, 1);
  SelectWindow(GetDialogWindow(dialog));
  int16_t hit = 0;
  platform::DialogItemKind kind = platform::DialogItemKind::User;
  struct FilterScope {
    ModalFilterUPP saved = gAlertFilter;
    ~FilterScope() { gAlertFilter = saved; }
  } scope;
  gAlertFilter = filter;
  while (!(hit > 0 && GetDialogItemKind(dialog, hit, &kind) && kind == platform::DialogItemKind::Button)) {
    // Nobody answers an alert the program is quitting under.
    if (WindowServer::get().quitPending()) {
      hit = cancelAnswer(dialog);
      if (hit == 0) hit = 1;
      break;
    }
    ModalDialog(alertFilter, &hit);
  }
  DisposeDialog(dialog);
  return hit;
}

void ModalDialog(ModalFilterUPP filterProc, int16_t* itemHit) {
  int16_t item = 0;
  WindowServer& server = WindowServer::get();
  if (server.quitPending()) {
    if (const int16_t cancel = cancelAnswer(GetDialogFromWindow(FrontNonFloatingWindow()))) {
      if (itemHit) *itemHit = cancel;
      return;
    }
  }
  EventRecord ev;
  // The quit belongs to the program's own loop, past this dialog's: a
  // dialog without a cancel item leaves it queued while it waits.
  WaitNextEvent(server.quitPending() ? everyEvent & ~highLevelEventMask : everyEvent, &ev, kSleepUntilIdleDue, nullptr);
  // One that came during the wait goes back to the queue.
  if (ev.what == kHighLevelEvent && server.quitPending()) {
    server.postEvent(kHighLevelEvent, ev.message);
    server.nullEventRecord(ev);
  }
  // A null event is the dialog's idle time; a filter's idle work asks for
  // its next pass while it runs.
  if (ev.what == nullEvent) BeginIdlePass();
  DialogRef dialog = GetDialogFromWindow(FrontNonFloatingWindow());
  const bool handled = filterProc && filterProc(dialog, &ev, &item);
  if (!handled && platform::dialogItems(dialog) && answerItemEvent(dialog, ev, &item)) {
    // taken by the dialog's items
  } else if (!handled) {
    if (ev.what == updateEvt) {
      auto* w = reinterpret_cast<WindowRef>(ev.message);
      BeginUpdate(w);
      EndUpdate(w);
    } else if (ev.what == mouseDown) {
      WindowRef hit;
      const int16_t part = FindWindow(ev.where, &hit);
      if (part != inMenuBar && (!dialog || hit != dialog->window)) SysBeep(1);
    }
  }
  if (itemHit) *itemHit = item;
}

void SysBeep(int16_t) { WindowServer::get().backend().beep(); }
