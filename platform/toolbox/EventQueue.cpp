/*
 * Holds posted events oldest first and selects them by mask. Taking, flushing and asking share one
 * mask test, so they agree on which events a mask covers; flushing then removes through removeIf,
 * which also accepts a caller's own test.
 */
#include "platform/toolbox/EventQueue.h"

#include <algorithm>

namespace platform {

namespace {

// High-level events have no bit of their own below 16: their mask is 0x0400.
bool matches(const EventRecord& ev, EventMask mask) {
  return ev.what == kHighLevelEvent ? (mask & highLevelEventMask) != 0 : kindInMask(ev.what, mask);
}

}  // namespace

bool EventQueue::post(const EventRecord& ev) {
  if (fEvents.size() >= kCapacity) return false;
  fEvents.push_back(ev);
  return true;
}

bool EventQueue::take(EventMask mask, EventRecord& ev, bool remove) {
  // The oldest match wins even behind events of other kinds, which keep their order.
  auto it = std::find_if(fEvents.begin(), fEvents.end(), [mask](const EventRecord& e) { return matches(e, mask); });
  if (it == fEvents.end()) return false;
  ev = *it;
  if (remove) fEvents.erase(it);
  return true;
}

void EventQueue::flush(EventMask mask) {
  removeIf([mask](const EventRecord& e) { return matches(e, mask); });
}

void EventQueue::removeIf(const std::function<bool(const EventRecord&)>& pred) {
  // remove_if moves the kept events forward in order; erase drops the leftover tail.
  fEvents.erase(std::remove_if(fEvents.begin(), fEvents.end(), pred), fEvents.end());
}

bool EventQueue::has(EventMask mask) const {
  return std::any_of(fEvents.begin(), fEvents.end(), [mask](const EventRecord& e) { return matches(e, mask); });
}

}  // namespace platform
