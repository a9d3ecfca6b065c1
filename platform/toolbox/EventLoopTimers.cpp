/*
 * Turns relative delays into absolute times on the window server's clock and keeps the timers in
 * the server's one list. RunCurrentEventLoop alternates between firing what is due and waiting for
 * the next fire time or its own deadline. Loop references are handed out but not used to choose a
 * list.
 */
#include "platform/toolbox/EventLoopTimers.h"

#include <algorithm>
#include <limits>

#include "platform/toolbox/WindowServer.h"

using platform::WindowServer;

struct OpaqueEventLoopRef {};

namespace {

WindowServer& server() { return WindowServer::get(); }

double fireTimeAfter(EventTimerInterval delay) {
  // Infinity lies beyond every clock reading, so such a timer stays listed without coming due. At
  // clock 12.0 a delay of 0.5 gives 12.5.
  return delay < 0 ? std::numeric_limits<double>::infinity() : server().now() + delay;
}

}  // namespace

EventLoopRef GetMainEventLoop() {
  static OpaqueEventLoopRef mainLoop;
  return &mainLoop;
}

EventLoopRef GetCurrentEventLoop() { return GetMainEventLoop(); }
EventLoopTimerUPP NewEventLoopTimerUPP(EventLoopTimerProcPtr proc) { return proc; }
void DisposeEventLoopTimerUPP(EventLoopTimerUPP) {}

OSStatus InstallEventLoopTimer(EventLoopRef, EventTimerInterval fireDelay, EventTimerInterval interval,
                               EventLoopTimerUPP proc, void* userData, EventLoopTimerRef* outTimer) {
  if (!proc) return paramErr;
  EventLoopTimerRef t = server().timers().install(fireTimeAfter(fireDelay), interval, proc, userData);
  if (outTimer) *outTimer = t;
  return noErr;
}

OSStatus RemoveEventLoopTimer(EventLoopTimerRef timer) { return server().timers().remove(timer) ? noErr : paramErr; }

OSStatus SetEventLoopTimerNextFireTime(EventLoopTimerRef timer, EventTimerInterval nextFire) {
  // Membership is tested before the timer is dereferenced below.
  if (!server().timers().contains(timer)) return paramErr;
  timer->fireAt = fireTimeAfter(nextFire);
  return noErr;
}

OSStatus RunCurrentEventLoop(EventTimerInterval inTimeout) {
  const double until = server().now() + std::max(0.0, inTimeout);
  for (;;) {
    server().timers().fireDue(server().now());
    // Tested after firing, so a zero or negative timeout still runs one pass.
    if (server().now() >= until) return noErr;
    server().backend().waitUntil(std::min(until, server().timers().nextFire()), server().rawInput());
  }
}
