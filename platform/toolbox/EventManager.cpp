/*
 * Answers the event, mouse, keyboard and time calls from the window server's queue, input state
 * and clock. Taking and peeking share nextEvent and differ in its last argument. The button calls
 * also pull in raw input, which lets a tracking loop that never asks for events make progress.
 */
#include "platform/toolbox/EventManager.h"

#include <algorithm>

#include "platform/quickdraw/Ports.h"
#include "platform/toolbox/IdleTime.h"
#include "platform/toolbox/WindowServer.h"

using platform::WindowServer;

namespace {

WindowServer& server() { return WindowServer::get(); }

}  // namespace

bool WaitNextEvent(EventMask mask, EventRecord* ev, uint32_t sleepTicks, RgnHandle) {
  // With a null ev the event is still taken; it lands in this throwaway record.
  EventRecord local;
  return server().nextEvent(mask, ev ? *ev : local, sleepTicks, true);
}

bool GetNextEvent(EventMask mask, EventRecord* ev) { return WaitNextEvent(mask, ev, 0, nullptr); }

// Must come before a pass's RequestIdleAt calls: those can only bring the due time forward, so an
// old, earlier request would otherwise stay in force.
void BeginIdlePass() { platform::idleSchedule() = platform::IdleSchedule{}; }

void RequestIdleAt(uint32_t tick) {
  double& due = platform::idleSchedule().due;
  due = std::min(due, tick / 60.0);
}

bool EventAvail(EventMask mask, EventRecord* ev) {
  EventRecord local;
  return server().nextEvent(mask, ev ? *ev : local, 0, false);
}

void FlushEvents(EventMask whichMask, EventMask stopMask) {
  // Events are removed up to the first one of a kind in the stop mask.
  EventRecord stop;
  // This only peeks; the stop event stays queued. With none found, the whole queue is flushed.
  if (!stopMask || !server().events().take(stopMask, stop, false)) {
    server().events().flush(whichMask);
    return;
  }
  // Captured by reference, so copies of the predicate share it. With mouse-down, key-down,
  // mouse-down queued, flushing mouse-downs up to a key-down removes just the first.
  bool reached = false;
  server().events().removeIf([&](const EventRecord& e) {
    if (reached) return false;
    if (platform::kindInMask(e.what, stopMask)) {
      reached = true;
      return false;
    }
    return platform::kindInMask(e.what, whichMask);
  });
}

OSErr PostEvent(EventKind eventNum, uintptr_t eventMsg) {
  // Queue full: the Mac's "event not posted".
  return server().postEvent(eventNum, eventMsg) ? noErr : OSErr(-1);
}

void GetMouse(Point* mouseLoc) {
  if (!mouseLoc) return;
  *mouseLoc = server().input().mouse;
  GlobalToLocal(mouseLoc);
}

bool Button() {
  // Polling may take in the release, so the state is read again afterwards.
  if (server().input().button) server().pollInput();
  return server().input().button;
}

bool StillDown() { return Button(); }

bool WaitMouseUp() {
  if (Button()) return true;
  server().events().flush(mUpMask);
  return false;
}

bool WaitMouseDown() {
  while (!server().input().button) {
    if (server().backend().headless() && server().rawInput().empty()) return false;
    server().pollInput();
  }
  return true;
}

void GetKeys(KeyMap keys) {
  if (keys) server().input().keyMap(keys);
}

uint32_t GetCurrentKeyModifiers() { return server().input().modifiers(); }

uint32_t TickCount() { return server().ticks(); }
uint32_t GetDblTime() { return server().doubleClickTicks(); }
uint32_t GetCaretTime() { return 32; }

void Delay(uint32_t numTicks, uint32_t* finalTicks) {
  const double until = server().now() + numTicks / 60.0;
  // Runs once even for 0 ticks; the loop repeats it while the clock is short of the deadline.
  server().backend().waitUntil(until, server().rawInput());
  while (server().now() < until) server().backend().waitUntil(until, server().rawInput());
  if (finalTicks) *finalTicks = TickCount();
}
