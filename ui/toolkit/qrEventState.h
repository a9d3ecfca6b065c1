// The dispatcher's state, one per process, shared by the dispatcher and the
// event loops (the event loop's thread only).
#pragma once

#include "platform/quickdraw/QDTypes.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/Window.h"
#include "ui/toolkit/qrEvent.h"

class qrWindow;

namespace qrEventState {

extern bool gDone;        // quit flag of the running loop
extern long gModalError;  // result code of the running modal loop
extern DialogRef gDlgStack[qrEvent::kMaxDialogDepth];
extern long gCurDlgIndex;           // top of gDlgStack, -1 when empty
extern qrWindow* gLastMouseMoveQV;  // the window that received the last mouse move
extern Point gLastMousePos;         // last mouse position of the idle or press path
extern uint32_t gLastWhen;          // time of the last single click
extern Point gLastWhere;            // screen position of the last content click
extern qrWindow* gSaveLastWindow;   // the toolkit window activated last
extern WindowRef gLastActivatedWindow;
extern qrWindow* gLastDeactivatedQrWindow;  // the toolkit window deactivated last
extern WindowRef gLastDeactivatedWindow;
extern qrWindow* gPressTarget;  // the window a press in progress is delivered to

}  // namespace qrEventState
