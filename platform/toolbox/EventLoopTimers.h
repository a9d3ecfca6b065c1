#pragma once
// Event-loop timers: callbacks that fire on the thread of the event loop
// while the event calls wait. Times are seconds of the screen's clock.
#include "platform/quickdraw/QDTypes.h"
#include "platform/toolbox/TimerList.h"

typedef double EventTimerInterval;
typedef platform::EventLoopTimer* EventLoopTimerRef;
typedef void (*EventLoopTimerProcPtr)(EventLoopTimerRef timer, void* userData);
typedef EventLoopTimerProcPtr EventLoopTimerUPP;
struct OpaqueEventLoopRef;
typedef OpaqueEventLoopRef* EventLoopRef;

constexpr EventTimerInterval kEventDurationSecond = 1.0;
constexpr EventTimerInterval kEventDurationMillisecond = 0.001;
constexpr EventTimerInterval kEventDurationForever = -1.0;

// There is one event loop, the one of the thread that runs the screen.
EventLoopRef GetMainEventLoop();
EventLoopRef GetCurrentEventLoop();
EventLoopTimerUPP NewEventLoopTimerUPP(EventLoopTimerProcPtr proc);
void DisposeEventLoopTimerUPP(EventLoopTimerUPP upp);

// Fires first after fireDelay, then every interval (0: once). A negative
// delay means never, until a new fire time is set.
OSStatus InstallEventLoopTimer(EventLoopRef loop, EventTimerInterval fireDelay, EventTimerInterval interval,
                               EventLoopTimerUPP proc, void* userData, EventLoopTimerRef* outTimer);
OSStatus RemoveEventLoopTimer(EventLoopTimerRef timer);
OSStatus SetEventLoopTimerNextFireTime(EventLoopTimerRef timer, EventTimerInterval nextFire);

// Runs the event loop's timers for the given time, taking no events.
OSStatus RunCurrentEventLoop(EventTimerInterval inTimeout);
