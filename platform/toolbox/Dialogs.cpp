#include "platform/toolbox/Dialogs.h"

#include "platform/toolbox/EventManager.h"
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
  if (dialog) DisposeWindow(dialog->window);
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

void ModalDialog(ModalFilterUPP filterProc, int16_t* itemHit) {
  int16_t item = 0;
  EventRecord ev;
  WaitNextEvent(everyEvent, &ev, 1, nullptr);
  DialogRef dialog = GetDialogFromWindow(FrontNonFloatingWindow());
  const bool handled = filterProc && filterProc(dialog, &ev, &item);
  if (!handled) {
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
