// The event record, the key state and the dispatcher's state.
#include "ui/toolkit/qrEvent.h"

#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/MacKeyCodes.h"
#include "ui/toolkit/qrEventState.h"
#include "ui/toolkit/qrWindow.h"
#include "ui/toolkit/qrWindowRecord.h"

// Defines the globals that the dispatcher and the event loops share, and builds the event records
// handed to window handlers. Hit testing starts at a top window and descends to the child under
// the pointer, which becomes a record's target. A window going away must pass through
// ForgetWindow, because the globals hold plain pointers to windows.
bool qrEvent::m_RealtimeSliders = true;

namespace qrEventState {

bool gDone = false;
long gModalError = 0;
DialogRef gDlgStack[qrEvent::kMaxDialogDepth] = {};
long gCurDlgIndex = -1;
qrWindow* gLastMouseMoveQV = nullptr;
Point gLastMousePos = {0, 0};
uint32_t gLastWhen = 0;
Point gLastWhere = {0, 0};
qrWindow* gSaveLastWindow = nullptr;
WindowRef gLastActivatedWindow = nullptr;
qrWindow* gLastDeactivatedQrWindow = nullptr;
WindowRef gLastDeactivatedWindow = nullptr;
qrWindow* gPressTarget = nullptr;

}  // namespace qrEventState

using namespace qrEventState;

namespace {

// The key map is a bitmap indexed by key code: code 55 (Command) is byte 6, bit 7.
bool keyIsDown(uint8_t code) {
  KeyMap keys;
  GetKeys(keys);
  return (keys[code >> 3] >> (code & 7)) & 1;
}

// An explicit type wins over the platform kind. A press relies on this, since its moves and
// release reuse the mouse-down record.
e_qrEventTypes typeOf(const EventRecord* event, e_qrEventTypes type) {
  if (type != eEventPlatform || !event) return type;
  switch (event->what) {
    case nullEvent: return eEventMouseMove;
    case mouseDown: return eEventMouseDown;
    case mouseUp: return eEventMouseUp;
    case keyDown: return eEventKeyDown;
    case updateEvt: return eEventUpdate;
    default: return eEventPlatform;  // key-up and auto-key among them
  }
}

}  // namespace

// Modifiers are read from the keyboard now, not from the event's modifiers field. A null target
// gives sender 0.
qrEvent::qrEvent(qrWindow* target, const EventRecord* event, Point where, long key, e_qrEventTypes type)
    : m_Target(target),
      m_EventType(typeOf(event, type)),
      m_Point(where.h, where.v),
      m_CommandDown(IsCommandDown()),
      m_ShiftDown(IsShiftDown()),
      m_OptionDown(IsOptionDown()),
      m_Key(key),
      m_SenderID(target ? target->GetCommandID() : 0),
      m_Message(0),
      m_Result(0) {}

bool qrEvent::IsMouseButtonDown() { return Button(); }
bool qrEvent::IsCommandDown() { return keyIsDown(kVK_Command); }
bool qrEvent::IsShiftDown() { return keyIsDown(kVK_Shift); }
bool qrEvent::IsCapsLockDown() { return keyIsDown(kVK_CapsLock); }
bool qrEvent::IsOptionDown() { return keyIsDown(kVK_Option); }
bool qrEvent::IsControlDown() { return keyIsDown(kVK_Control); }
bool qrEvent::IsSpaceDown() { return keyIsDown(kVK_Space); }
bool qrEvent::IsHaltKeyDown() { return keyIsDown(kVK_ANSI_Period) && keyIsDown(kVK_Command); }

qrWindow* qrEvent::GetQrWindow(WindowRef window) { return qrWindowRecord::WindowOf(window); }

// The same point is passed at each level without conversion. A null answer or the window itself
// ends the descent.
qrWindow* qrEvent::FindqrWindow(qrWindow* top, Point where) {
  if (!top) return nullptr;
  qrWindow* found = top;
  for (;;) {
    qrWindow* next = found->FindChildWindow(where.h, where.v);
    if (!next || next == found) return found;
    found = next;
  }
}

void qrEvent::ForgetWindow(qrWindow* window) {
  if (gLastMouseMoveQV == window) gLastMouseMoveQV = nullptr;
  if (gSaveLastWindow == window) gSaveLastWindow = nullptr;
  // Both are cleared together because activation tests only the first before selecting the second.
  if (gLastDeactivatedQrWindow == window) {
    gLastDeactivatedQrWindow = nullptr;
    gLastDeactivatedWindow = nullptr;
  }
  // A press still in progress then delivers no more moves and no release.
  if (gPressTarget == window) gPressTarget = nullptr;
}

// Ends only the innermost loop, as a modal loop restores the outer flag when it leaves.
void qrEvent::PostQuitMessage() { gDone = true; }

// Call with no modal loop running: leaving one pops gDlgStack at gCurDlgIndex, which is -1 after
// this.
void qrEvent::ResetDispatcherState() {
  gDone = false;
  gModalError = 0;
  for (DialogRef& d : gDlgStack) d = nullptr;
  gCurDlgIndex = -1;
  gLastMouseMoveQV = nullptr;
  gLastMousePos = Point{0, 0};
  gLastWhen = 0;
  gLastWhere = Point{0, 0};
  gSaveLastWindow = nullptr;
  gLastActivatedWindow = nullptr;
  gLastDeactivatedQrWindow = nullptr;
  gLastDeactivatedWindow = nullptr;
  gPressTarget = nullptr;
}

void qrEvent::ClearLastQrWindow() { gLastMouseMoveQV = nullptr; }
