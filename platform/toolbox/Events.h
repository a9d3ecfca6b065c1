#pragma once
// The event record and its constants: kinds, masks and modifier bits.
#include <cstdint>

#include "platform/quickdraw/QDTypes.h"

typedef uint16_t EventKind;
typedef uint16_t EventMask;
typedef uint16_t EventModifiers;

enum : EventKind {
  nullEvent = 0,
  mouseDown = 1,
  mouseUp = 2,
  keyDown = 3,
  keyUp = 4,
  autoKey = 5,
  updateEvt = 6,
  diskEvt = 7,
  activateEvt = 8,
  osEvt = 15,
  kHighLevelEvent = 23,
};

enum : EventMask {
  mDownMask = 1 << mouseDown,
  mUpMask = 1 << mouseUp,
  keyDownMask = 1 << keyDown,
  keyUpMask = 1 << keyUp,
  autoKeyMask = 1 << autoKey,
  updateMask = 1 << updateEvt,
  diskMask = 1 << diskEvt,
  activMask = 1 << activateEvt,
  highLevelEventMask = 0x0400,
  osMask = 1 << osEvt,
  everyEvent = 0xFFFF,
};

enum : EventModifiers {
  activeFlag = 0x0001,  // activate events: activation (else deactivation)
  btnState = 0x0080,    // set while the mouse button is up
  cmdKey = 0x0100,
  shiftKey = 0x0200,
  alphaLock = 0x0400,
  optionKey = 0x0800,
  controlKey = 0x1000,
};

// Key events: the character in the low byte of the message, the key's
// virtual key code in the next byte.
enum : uint32_t {
  charCodeMask = 0x000000FF,
  keyCodeMask = 0x0000FF00,
};

// Operating-system events: the message kind in the high byte; a
// suspend-resume message has bit 0 set when resuming.
enum : uint32_t {
  osEvtMessageMask = 0xFF000000,
  suspendResumeMessage = 0x01,
  mouseMovedMessage = 0xFA,
  resumeFlag = 1,
};

// The message holds a window reference for update and activate events.
struct EventRecord {
  EventKind what;
  uintptr_t message;
  uint32_t when;  // ticks
  Point where;    // global
  EventModifiers modifiers;
};
