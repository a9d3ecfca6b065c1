// qrEvent: the event record every handler of the window tree receives, and
// the toolkit's event dispatcher and event loops.
//
// HandleEvent turns one platform event into calls on the window tree; the
// loops run it until a quit is posted. A press (mouse-down, the moves while
// the button is held, mouse-up) runs to completion inside one HandleEvent.
// Modal loops nest: only the topmost dialog takes clicks, and a failure
// thrown inside a modal loop ends that loop with the failure's code.
#pragma once

#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Window.h"
#include "ui/toolkit/qrEventTypes.h"
#include "ui/toolkit/qrPoint.h"

class qrWindow;

class qrEvent {
 public:
  // Deepest nesting of modal loops.
  static constexpr int kMaxDialogDepth = 32;
  // The code a modal loop ends with when a failure carries no number.
  static constexpr long kUnknownFailure = 100;

  // Value controls report every change while dragged when true, only at the
  // release when false; Shift held during the drag inverts it.
  static bool m_RealtimeSliders;

  // Type eEventPlatform is mapped from the platform event's kind (null
  // event: mouse move, mouse-down, mouse-up, key-down, update).
  qrEvent(qrWindow* target, const EventRecord* event, Point where, long key, e_qrEventTypes type);
  qrEvent(const qrEvent& other) = default;
  qrEvent& operator=(const qrEvent& other) = default;
  virtual ~qrEvent() = default;

  virtual void SetResult(long result) { m_Result = result; }
  virtual long GetResult() { return m_Result; }
  virtual e_qrEventTypes GetEventType() { return m_EventType; }

  // The dispatcher. appLoop is true for the application's loop and modal
  // dialogs; keepInFront, first and second serve the plug-in's editing loop.
  static bool HandleEvent(EventRecord* event, bool appLoop, bool keepInFront, qrWindow* first, qrWindow* second);
  static long DoEventLoop();
  static long DoMultiWinEventLoop(bool keepInFront, qrWindow* first, qrWindow* second);
  // Runs the dialog until a quit is posted; the result is the dialog's code
  // (a failure's code when one ended it). A window that is not a dialog, or
  // nesting beyond kMaxDialogDepth, answers -1 at once.
  static long DoEventLoopModal(WindowRef window);
  static void PostQuitMessage();
  // Puts the dispatcher's state back to how the process starts, for a
  // fresh screen (no dialog open, no click or hover remembered).
  static void ResetDispatcherState();
  static void ClearLastQrWindow();
  static void ProcessEventsDuringRender(qrWindow*) {}
  // The modal dialogs' event filter: true when the event was handled or the
  // loop is to end.
  static bool evFilter(DialogRef dialog, EventRecord* event, short* itemHit);

  // Drops every reference the dispatcher keeps to a window that is going
  // away, so that nothing is delivered to it afterwards.
  static void ForgetWindow(qrWindow* window);

  static qrWindow* GetQrWindow(WindowRef window);
  // The deepest window under where (top-window coordinates), top itself when
  // no child is hit.
  static qrWindow* FindqrWindow(qrWindow* top, Point where);

  // Key state at the moment of the call.
  static bool IsMouseButtonDown();
  static bool IsCommandDown();
  static bool IsShiftDown();
  static bool IsCapsLockDown();
  static bool IsOptionDown();
  static bool IsControlDown();
  static bool IsSpaceDown();
  // Command and period together.
  static bool IsHaltKeyDown();

  qrWindow* m_Target;
  e_qrEventTypes m_EventType;
  qrPoint m_Point;
  bool m_CommandDown;
  bool m_ShiftDown;
  bool m_OptionDown;
  long m_Key;
  long m_SenderID;
  long m_Message;
  long m_Result;
};
