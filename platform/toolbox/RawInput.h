#pragma once
// One piece of host input waiting to be taken in: the back ends queue them
// (the headless one from a test's script, SDL from its window), and the
// event calls and tracking loops take them one at a time, which keeps a
// press-drag-release deterministic: each poll of a tracking loop sees one
// step.
#include <cstdint>
#include <deque>

#include "platform/quickdraw/QDTypes.h"
#include "platform/toolbox/HostKey.h"

namespace platform {

struct RawInput {
  enum class Kind { MouseMove, MouseDown, MouseUp, KeyDown, KeyUp, Suspend, Resume, Quit };
  Kind kind = Kind::MouseMove;
  Point where{0, 0};            // global, for the mouse kinds
  HostKey key = HostKey::None;  // for the key kinds; None for a character alone
  int16_t macChar = -1;         // the character; -1: the key's own under the modifiers
  bool repeat = false;          // an auto-repeated key-down
  double when = 0;              // seconds; the headless clock moves on to it
};

using RawInputQueue = std::deque<RawInput>;

}  // namespace platform
