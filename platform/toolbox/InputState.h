#pragma once
// What the input devices are doing right now: the mouse position (global),
// the button and the keys held. The key-state questions and the modifier
// bits of every event are answered from here.
#include <bitset>
#include <cstdint>

#include "platform/toolbox/Events.h"
#include "platform/toolbox/HostKey.h"

namespace platform {

class InputState {
 public:
  void setKey(HostKey key, bool down);
  bool isDown(HostKey key) const { return fDown[size_t(key)]; }
  // The Mac's 16-byte keyboard map: key k is bit (k mod 8) of byte (k div 8).
  void keyMap(uint8_t out[16]) const;
  bool macKeyDown(uint8_t code) const;
  // The modifier bits, btnState included.
  EventModifiers modifiers() const;
  void clear();

  Point mouse{0, 0};
  bool button = false;

 private:
  std::bitset<size_t(HostKey::Count)> fDown;
};

}  // namespace platform
