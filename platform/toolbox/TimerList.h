#pragma once
// The event-loop timers waiting to fire, in seconds of the screen's clock.
// Timers fire while the event calls wait; a timer's callback may install
// or remove timers (itself included), and timers do not fire again while
// one of them is running.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace platform {

class EventLoopTimer;
using TimerCallback = void (*)(EventLoopTimer* timer, void* userData);

class EventLoopTimer {
 public:
  double fireAt = std::numeric_limits<double>::infinity();
  double interval = 0;  // 0: fires once
  TimerCallback callback = nullptr;
  void* userData = nullptr;
  bool removed = false;
};

class TimerList {
 public:
  EventLoopTimer* install(double fireAt, double interval, TimerCallback callback, void* userData);
  bool remove(EventLoopTimer* timer);
  bool contains(const EventLoopTimer* timer) const;
  // The earliest time a timer is due; infinity when none is.
  double nextFire() const;
  // Fires every timer due at `now`, earliest first; a repeating timer is
  // due again one interval after the time it was due (or after now, when
  // it has fallen more than an interval behind).
  void fireDue(double now);
  void clear();
  size_t size() const;

 private:
  std::vector<std::unique_ptr<EventLoopTimer>> fTimers;
  bool fFiring = false;
};

}  // namespace platform
