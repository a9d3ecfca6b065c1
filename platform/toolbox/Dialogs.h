#pragma once
// The Dialog Manager as far as dialogs without item lists go: a dialog is a
// window made as one, and ModalDialog runs one event at a time for the
// front dialog through a filter.
#include "platform/memory/MacTypes.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Window.h"

typedef platform::Dialog* DialogRef;
typedef platform::Dialog* DialogPtr;
typedef bool (*ModalFilterProcPtr)(DialogRef dialog, EventRecord* event, int16_t* itemHit);
typedef ModalFilterProcPtr ModalFilterUPP;

// A window of the given kind (dBoxProc and movableDBoxProc dialogs are
// modal: they stay in front of every other window). The item list must be
// null: dialogs here carry no items.
DialogRef NewColorDialog(void* storage, const Rect* bounds, ConstStr255Param title, bool visible, int16_t procID,
                         WindowRef behind, bool goAwayFlag, SRefCon refCon, Handle items);
void DisposeDialog(DialogRef dialog);
WindowRef GetDialogWindow(DialogRef dialog);
DialogRef GetDialogFromWindow(WindowRef window);
CGrafPtr GetDialogPort(DialogRef dialog);

ModalFilterUPP NewModalFilterUPP(ModalFilterProcPtr proc);
void DisposeModalFilterUPP(ModalFilterUPP filter);

// Takes one event (waiting a tick at most) and offers it to the filter with
// the front dialog. When the filter does not handle it: update events are
// cleared and a click outside the dialog beeps. itemHit is 0 unless the
// filter sets it. It returns after that one event, so that the caller's
// loop decides when to stop.
void ModalDialog(ModalFilterUPP filterProc, int16_t* itemHit);

void SysBeep(int16_t duration);
