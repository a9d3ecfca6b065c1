/*
 * Owns the timers and calls back those that are due. The pointer from install serves as the
 * timer's handle until remove or clear. While fireDue runs callbacks, remove only marks a timer,
 * and the marked ones are freed once the last callback has returned.
 */
#include "platform/toolbox/TimerList.h"

#include <algorithm>

namespace platform {

EventLoopTimer* TimerList::install(double fireAt, double interval, TimerCallback callback, void* userData) {
  auto timer = std::make_unique<EventLoopTimer>();
  timer->fireAt = fireAt;
  timer->interval = std::max(0.0, interval);
  timer->callback = callback;
  timer->userData = userData;
  // Each timer has its own allocation, so its address holds when the vector grows.
  fTimers.push_back(std::move(timer));
  return fTimers.back().get();
}

// Only compares the given address, so a pointer to a freed timer can be asked about.
bool TimerList::contains(const EventLoopTimer* timer) const {
  return std::any_of(fTimers.begin(), fTimers.end(),
                     [timer](const auto& t) { return t.get() == timer && !t->removed; });
}

bool TimerList::remove(EventLoopTimer* timer) {
  if (!contains(timer)) return false;
  timer->removed = true;
  // Freed later when a callback is running: it may be this very timer.
  if (!fFiring)
    fTimers.erase(std::remove_if(fTimers.begin(), fTimers.end(), [](const auto& t) { return t->removed; }),
                  fTimers.end());
  return true;
}

double TimerList::nextFire() const {
  double next = std::numeric_limits<double>::infinity();
  for (const auto& t : fTimers)
    if (!t->removed) next = std::min(next, t->fireAt);
  return next;
}

void TimerList::fireDue(double now) {
  if (fFiring) return;
  fFiring = true;
  for (;;) {
    EventLoopTimer* due = nullptr;
    // Searches afresh after each callback, which may have changed the list.
    for (const auto& t : fTimers)
      if (!t->removed && t->fireAt <= now && (!due || t->fireAt < due->fireAt)) due = t.get();
    if (!due) break;
    if (due->interval > 0) {
      // Due at 10 with interval 2: at 11 it moves to 12, but at 15 it moves to 17.
      due->fireAt += due->interval;
      if (due->fireAt <= now) due->fireAt = now + due->interval;
    } else {
      // A timer that has fired once stays listed until it is removed.
      due->fireAt = std::numeric_limits<double>::infinity();
    }
    if (due->callback) due->callback(due, due->userData);
  }
  fFiring = false;
  fTimers.erase(std::remove_if(fTimers.begin(), fTimers.end(), [](const auto& t) { return t->removed; }),
                fTimers.end());
}

void TimerList::clear() { fTimers.clear(); }

size_t TimerList::size() const {
  return size_t(std::count_if(fTimers.begin(), fTimers.end(), [](const auto& t) { return !t->removed; }));
}

}  // namespace platform
