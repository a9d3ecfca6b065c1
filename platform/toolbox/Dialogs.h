#pragma once
// The Dialog Manager as far as dialogs without item lists go: a dialog is a
// window made as one, and ModalDialog runs one event at a time for the
// front dialog through a filter.
#include <string>
#include <vector>

#include "platform/memory/MacTypes.h"
#include "platform/resources/DialogResources.h"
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
// While a quit is pending (WindowServer::quitPending) it answers the front
// dialog's cancel item at once, when the dialog has one that is visible and
// enabled, and it never takes the quit's event: a high-level event it met
// meanwhile goes back to the queue for the loop outside the dialog.
void ModalDialog(ModalFilterUPP filterProc, int16_t* itemHit);

void SysBeep(int16_t duration);

// ---- Item lists --------------------------------------------------------
// A dialog made from a template carries items numbered from 1: buttons,
// check boxes, radio buttons, static and edit texts, icons, pop-ups and
// user areas (resources described in platform/resources/DialogResources.h).
// ModalDialog then draws it on update events and reports a click on an
// enabled item as its number; typing goes to its edit field. A hidden item
// is moved 16384 pixels to the right, as callers that test its position
// expect (a hidden item lies beyond x = 8191).
// Dialog dialogID (DLOG/<id>) with its item list, shown in front unless the
// template says otherwise; null when a resource is absent or malformed.
DialogRef GetNewDialog(int16_t dialogID, void* storage, WindowRef behind);
int16_t CountDITL(DialogRef dialog);

// Bounds, title and items; false with visible shows the dialog at once.
DialogRef NewItemDialog(const Rect* bounds, const std::string& title, bool visible, int16_t procID,
                        const std::vector<platform::DialogItemTemplate>& items);
// Appends items offset by dh, dv; answers the number the first one gets.
int16_t AppendDialogItems(DialogRef dialog, const std::vector<platform::DialogItemTemplate>& items, int16_t dh,
                          int16_t dv);

bool GetDialogItemKind(DialogRef dialog, int16_t item, platform::DialogItemKind* kind);
void GetDialogItemBox(DialogRef dialog, int16_t item, Rect* box);
void SetDialogItemBox(DialogRef dialog, int16_t item, const Rect* box);
void HideDialogItem(DialogRef dialog, int16_t item);
void ShowDialogItem(DialogRef dialog, int16_t item);
bool IsDialogItemVisible(DialogRef dialog, int16_t item);
// Texts are Mac OS Roman: a button's title, a field's contents, a static
// text (before ^0..^3 are replaced), a pop-up's entries separated by "|".
std::string GetDialogItemText(DialogRef dialog, int16_t item);
void SetDialogItemText(DialogRef dialog, int16_t item, const std::string& text);
// A check box or radio button's state (0 or 1), a pop-up's entry (from 1).
int16_t GetDialogItemValue(DialogRef dialog, int16_t item);
void SetDialogItemValue(DialogRef dialog, int16_t item, int16_t value);
// A disabled item is dimmed and never reported.
void SetDialogItemEnabled(DialogRef dialog, int16_t item, bool enabled);
bool IsDialogItemEnabled(DialogRef dialog, int16_t item);
void HiliteDialogItem(DialogRef dialog, int16_t item, bool on);
void SetDialogDefaultItem(DialogRef dialog, int16_t item);
void SetDialogCancelItem(DialogRef dialog, int16_t item);
// The edit field that takes typing (0: none).
void SelectDialogItemText(DialogRef dialog, int16_t item);
// The texts that replace ^0 to ^3 in static texts, for every dialog.
void ParamText(const std::string& p0, const std::string& p1 = "", const std::string& p2 = "",
               const std::string& p3 = "");
// The number of the enabled, visible item under a point of the dialog's
// content; 0 for none.
int16_t FindDialogItem(DialogRef dialog, Point local);
void DrawDialog(DialogRef dialog);
// Draws the user item's contents; called by DrawDialog with the port set.
using UserItemProcPtr = void (*)(DialogRef dialog, int16_t item);
void SetDialogUserItemProc(DialogRef dialog, int16_t item, UserItemProcPtr proc);

namespace platform {

// The button a key stands for in a dialog: Return and Enter the default
// one, Escape and Command-period the cancel one.
enum class DialogKeyButton { None, Default, Cancel };
DialogKeyButton dialogKeyButton(char key, bool commandDown);

// Whether a quit is on its way to the program's own loop: a modal loop that
// sees it ends as its Cancel would (WindowServer::quitPending).
bool modalLoopsCancelled();

}  // namespace platform

// The standard filter: the keys of dialogKeyButton press the default item
// or the cancel item (each only when it is visible and enabled);
// everything else is left to ModalDialog.
bool StdFilterProc(DialogRef dialog, EventRecord* event, int16_t* itemHit);

// Runs alert alertID (ALRT/<id>) until an enabled button is pressed, with
// ^0..^3 from ParamText and the caution icon; item 1 is the default. The
// item pressed, or -1 when the alert cannot be shown. A quit pending
// answers its cancel item, or item 1 for an alert without one.
int16_t CautionAlert(int16_t alertID, ModalFilterUPP filter);
