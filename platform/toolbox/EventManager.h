#pragma once
// The Event Manager: events, the mouse and keyboard right now, and time.
// Time is counted in ticks of 1/60 second from the screen's start.
#include "platform/toolbox/Events.h"
#include "platform/quickdraw/QDRefs.h"

// False for a null event. Timers fire while it waits; the mouse region is
// not used.
bool WaitNextEvent(EventMask mask, EventRecord* ev, uint32_t sleepTicks, RgnHandle mouseRgn);
bool GetNextEvent(EventMask mask, EventRecord* ev);
// Looks without taking or waiting.
bool EventAvail(EventMask mask, EventRecord* ev);
void FlushEvents(EventMask whichMask, EventMask stopMask);
// Posts an application event (or any kind) with the message.
OSErr PostEvent(EventKind eventNum, uintptr_t eventMsg);

// The mouse in the current port's local coordinates.
void GetMouse(Point* mouseLoc);
// While the button is held these take in the next piece of input, so that
// tracking loops see the mouse move.
bool Button();
bool StillDown();
// Like StillDown, but takes the mouse-up event away when the button is up.
bool WaitMouseUp();
// Polls the input until the button goes down. False when no input can come
// any more (a headless script that ended with the button up).
bool WaitMouseDown();

typedef uint8_t KeyMap[16];
// Key k (a virtual key code) is bit (k mod 8) of byte (k div 8).
void GetKeys(KeyMap keys);
uint32_t GetCurrentKeyModifiers();

uint32_t TickCount();
uint32_t GetDblTime();
uint32_t GetCaretTime();
// Waits the ticks (the headless clock simply moves on); finalTicks gets
// the tick count afterwards.
void Delay(uint32_t numTicks, uint32_t* finalTicks);
