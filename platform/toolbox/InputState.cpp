/*
 * Stores one bit for each host key and works out the Mac key map and modifier bits from them on
 * every query, so the answers cannot fall out of step with the keys held.
 */
#include "platform/toolbox/InputState.h"

#include <cstring>

#include "platform/toolbox/KeyboardMapping.h"

namespace platform {

void InputState::setKey(HostKey key, bool down) {
  if (key != HostKey::None && key < HostKey::Count) fDown[size_t(key)] = down;
}

void InputState::keyMap(uint8_t out[16]) const {
  std::memset(out, 0, 16);
  for (size_t k = 1; k < size_t(HostKey::Count); ++k)
    if (fDown[k]) {
      const MacKey mac = macKeyFor(HostKey(k));
      // Left and right Shift both have code 56, so either sets bit 0 of byte 7.
      if (mac.valid) out[mac.code / 8] |= uint8_t(1u << (mac.code % 8));
    }
}

bool InputState::macKeyDown(uint8_t code) const {
  uint8_t map[16];
  keyMap(map);
  return (map[code / 8] >> (code % 8)) & 1;
}

EventModifiers InputState::modifiers() const {
  EventModifiers m = button ? 0 : btnState;
  for (size_t k = 1; k < size_t(HostKey::Count); ++k)
    if (fDown[k]) m |= macKeyFor(HostKey(k)).modifier;
  return m;
}

void InputState::clear() {
  fDown.reset();
  mouse = Point{0, 0};
  button = false;
}

}  // namespace platform
