// The event loops: the application's, the plug-in's editing loop and the
// modal-dialog loop with its dialog stack.
#include <cstdint>

#include "core/Failure.h"
#include "core/ScopeGuard.h"

#include "platform/quickdraw/QuickDraw.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/IdleTime.h"
#include "platform/toolbox/Windows.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrEventState.h"
#include "ui/toolkit/qrServiceHooks.h"

using namespace qrEventState;

namespace {

// The number a failure ends a modal dialog with: the OS or host error
// number; the other kinds carry none for the dialog.
long failureCode(const Failure& f) {
  switch (f.kind) {
    case eFailureKind::kOSError:
    case eFailureKind::kHostError: return f.number;
    default: return 0;
  }
}

long runLoop(bool appLoop, bool keepInFront, qrWindow* first, qrWindow* second) {
  gLastMouseMoveQV = nullptr;
  gDone = false;
  while (!gDone) {
    EventRecord event;
    // Null events come when idle work is due, not every tick: a program
    // that waits for its user uses no processor time.
    WaitNextEvent(everyEvent, &event, kSleepUntilIdleDue, nullptr);
    qrEvent::HandleEvent(&event, appLoop, keepInFront, first, second);
  }
  gDone = false;
  gLastMouseMoveQV = nullptr;
  return 0;
}

}  // namespace

long qrEvent::DoEventLoop() { return runLoop(true, false, nullptr, nullptr); }

long qrEvent::DoMultiWinEventLoop(bool keepInFront, qrWindow* first, qrWindow* second) {
  return runLoop(false, keepInFront, first, second);
}

bool qrEvent::evFilter(DialogRef dialog, EventRecord* event, short* itemHit) {
  bool handled = false;
  const bool click = event->what == mouseDown || event->what == mouseUp;
  // Only the topmost dialog takes clicks: a press anywhere else (another
  // dialog below it, any other window) is refused while it is open.
  DialogRef top = gCurDlgIndex >= 0 ? gDlgStack[gCurDlgIndex] : nullptr;
  bool accepted = top && dialog == top;
  if (accepted && event->what == mouseDown) {
    WindowRef hit = nullptr;
    FindWindow(event->where, &hit);
    accepted = hit && GetDialogFromWindow(hit) == top;
  }
  if (!click || accepted) {
    bool failed = false;
    long code = 0;
    try {
      handled = HandleEvent(event, true, false, nullptr, nullptr);
    } catch (const Failure& f) {
      failed = true;
      code = failureCode(f);
    } catch (...) {
      failed = true;
    }
    // A failure ends the dialog with its number; one without a number (or
    // numbered 0, which would read as no failure) with kUnknownFailure.
    if (failed) gModalError = code != 0 ? code : kUnknownFailure;
  }
  if (itemHit) *itemHit = 0;
  if (gModalError != 0) gDone = true;
  return gDone || handled;
}

long qrEvent::DoEventLoopModal(WindowRef window) {
  GlobalGetReadyForModalDialog();
  DialogRef dialog = GetDialogFromWindow(window);
  // Only a dialog can run modally (it alone takes clicks while it runs),
  // and the dialog stack has room for kMaxDialogDepth of them.
  if (!dialog || gCurDlgIndex + 1 >= kMaxDialogDepth) return -1;
  // A dialog opened from a dialog leaves the outer loop's state as it found
  // it, and every path out (an exception from the event source too) leaves
  // the port and the dialog stack as they were.
  const ValueSaver<bool> outerDone(gDone, false);
  const ValueSaver<long> outerError(gModalError, 0);
  const PortSaver savedPort(GetWindowPort(window));
  ModalFilterUPP filter = NewModalFilterUPP(evFilter);
  gDlgStack[++gCurDlgIndex] = dialog;
  const ScopeExit leave([filter] {
    DisposeModalFilterUPP(filter);
    gLastMouseMoveQV = nullptr;
    gDlgStack[gCurDlgIndex--] = nullptr;
  });
  HiliteWindow(window, true);
  SelectWindow(window);
  gLastMouseMoveQV = nullptr;

  while (!gDone) {
    // Quitting ends the dialog as its Cancel does: it closes with nothing
    // taken from it, and the quit goes on to the loop outside.
    if (platform::modalLoopsCancelled()) break;
    SetPort(GetWindowPort(window));
    int16_t item = 0;
    ModalDialog(filter, &item);
  }
  const long result = gModalError;
  return result;
}
