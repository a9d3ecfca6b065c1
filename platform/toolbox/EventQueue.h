#pragma once
// The queue of posted events (mouse, keyboard, operating-system and
// application events). Update, activate and null events are not queued:
// the event calls make them when asked.
#include <deque>
#include <functional>

#include "platform/toolbox/Events.h"

namespace platform {

class EventQueue {
 public:
  // A full queue drops the new event, as the Mac's did.
  static constexpr size_t kCapacity = 1024;

  bool post(const EventRecord& ev);
  // The first event whose kind is in the mask.
  bool take(EventMask mask, EventRecord& ev, bool remove);
  void flush(EventMask mask);
  void removeIf(const std::function<bool(const EventRecord&)>& pred);
  bool has(EventMask mask) const;
  size_t size() const { return fEvents.size(); }
  void clear() { fEvents.clear(); }

 private:
  std::deque<EventRecord> fEvents;
};

inline bool kindInMask(EventKind kind, EventMask mask) { return kind < 16 && (mask & (1u << kind)); }

}  // namespace platform
