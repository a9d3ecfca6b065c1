#pragma once
// Idle time on demand. An event loop that passes kSleepUntilIdleDue as its
// sleep gets a null event one tick after any other event (the idle pass
// that follows it), then only when idle work is due: at the earliest tick
// that the last idle pass asked for (a caret's next blink), or at once when
// asked for in between (a timer's callback). With nothing due it waits for
// input and uses no processor time. The headless screen, whose clock moves
// only when asked, takes the sleep as one tick, as its scripts expect.
#include <cstdint>
#include <limits>

constexpr uint32_t kSleepUntilIdleDue = 0xFFFFFFFF;

// A null event is being handed out as idle time: what the last pass asked
// for is dropped, and the pass asks afresh.
void BeginIdlePass();
// Idle work wants its next pass at this tick (a past one: at once).
void RequestIdleAt(uint32_t tick);

namespace platform {

// What the window server's event wait follows. One per process, as the
// screen is; a screen that starts over starts it over.
struct IdleSchedule {
  bool owed = false;                                     // an event came since the last idle pass
  double due = std::numeric_limits<double>::infinity();  // seconds of the screen's clock
};
IdleSchedule& idleSchedule();

}  // namespace platform
