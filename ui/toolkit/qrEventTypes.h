// The event types of the toolkit's event record.
#pragma once

enum e_qrEventTypes : long {
  eEventMouseUp = 1,
  eEventMouseDown = 2,
  eEventMouseMove = 3,
  eEventCommand = 5,  // a control message
  eEventUpdate = 6,
  eEventKeyDown = 10,
  // Built from a platform event: the record's constructor maps the kinds it
  // knows; key-up and auto-repeated keys keep this type.
  eEventPlatform = 19,
  eEventSuspend = 20,
  eEventResume = 21,
};
