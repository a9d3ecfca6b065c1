// KeptShelf: memory a finished render leaves for the next render to take
// again, whose pages are in memory already where fresh memory faults every
// page in. Renders on several threads share one; it keeps at most `limit`
// things and lets the rest go.
#pragma once

#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

template <class T>
class KeptShelf {
 public:
  explicit KeptShelf(std::size_t most) : limit(most) {}

  // Moves the last thing kept into *out; false when none is.
  bool take(T* out) {
    std::lock_guard<std::mutex> lock(mutex);
    if (items.empty()) return false;
    *out = std::move(items.back());
    items.pop_back();
    return true;
  }
  void give(T&& item) {
    std::lock_guard<std::mutex> lock(mutex);
    if (items.size() < limit) items.push_back(std::move(item));
  }
  std::size_t size() {
    std::lock_guard<std::mutex> lock(mutex);
    return items.size();
  }

 private:
  std::mutex mutex;
  std::vector<T> items;
  std::size_t limit;
};
