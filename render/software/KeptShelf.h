// KeptShelf: memory a finished render leaves for the next render to take
// again, whose pages are in memory already where fresh memory faults every
// page in. Renders on several threads share one; it keeps at most `limit`
// things (and, when given their sizes, at most `byteLimit` bytes of them)
// and lets the rest go.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

template <class T>
class KeptShelf {
 public:
  explicit KeptShelf(std::size_t most, std::size_t mostBytes = SIZE_MAX) : limit(most), byteLimit(mostBytes) {}

  // Moves the last thing kept (of the largest size given) into *out;
  // false when none is.
  bool take(T* out) {
    std::lock_guard<std::mutex> lock(mutex);
    if (items.empty()) return false;
    takeAt(items.size() - 1, out);
    return true;
  }
  // Moves into *out the thing kept of the least size at or above `wanted`:
  // lists of many sizes each find one that holds them without growing.
  // False when none is that large.
  bool takeFitting(T* out, std::size_t wanted) {
    std::lock_guard<std::mutex> lock(mutex);
    const auto at =
        std::lower_bound(items.begin(), items.end(), wanted, [](const Kept& k, std::size_t w) { return k.size < w; });
    if (at == items.end()) return false;
    takeAt(static_cast<std::size_t>(at - items.begin()), out);
    return true;
  }
  // Keeps the thing, of `size` bytes, unless the shelf is full; else it
  // goes when `item` does.
  void give(T&& item, std::size_t size = 0) {
    std::lock_guard<std::mutex> lock(mutex);
    if (items.size() >= limit || size > byteLimit - bytes) return;
    // Kept in order of size, after those of its own size.
    const auto at =
        std::upper_bound(items.begin(), items.end(), size, [](std::size_t w, const Kept& k) { return w < k.size; });
    items.insert(at, Kept{std::move(item), size});
    bytes += size;
  }
  std::size_t size() {
    std::lock_guard<std::mutex> lock(mutex);
    return items.size();
  }

 private:
  struct Kept {
    T item;
    std::size_t size;
  };
  // Under the lock.
  void takeAt(std::size_t i, T* out) {
    *out = std::move(items[i].item);
    bytes -= items[i].size;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
  }

  std::mutex mutex;
  std::vector<Kept> items;
  std::size_t limit;
  std::size_t byteLimit;
  std::size_t bytes = 0;
};
