#pragma once
// The one place where the host's keys become the Mac's. The Mac's Command
// key is Ctrl on the host, Option is Alt, and the Mac's Control key is the
// Super (logo) key; Shift and Caps Lock are themselves. Left and right
// modifier keys both stand for the Mac's (left) key, so that the system's
// questions about key 55, 56, 58 and 59 see either.
#include <cstdint>

#include "platform/toolbox/Events.h"
#include "platform/toolbox/HostKey.h"

namespace platform {

struct MacKey {
  bool valid = false;
  uint8_t code = 0;             // virtual key code
  uint8_t plain = 0;            // character typed without Shift (0: none)
  uint8_t shifted = 0;          // character typed with Shift
  EventModifiers modifier = 0;  // the modifier bit of a modifier key
};

MacKey macKeyFor(HostKey key);
// The character the key types under the modifiers: Shift (or Caps Lock, for
// letters) gives the shifted one.
uint8_t macCharFor(HostKey key, EventModifiers modifiers);
// The key that types a character on a US layout, for text given without
// keys; HostKey::None when no single key does.
HostKey hostKeyForChar(uint8_t macChar);

}  // namespace platform
