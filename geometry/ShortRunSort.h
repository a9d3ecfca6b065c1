#pragma once

#include <algorithm>
#include <cstddef>

// Puts a run in order by `before`. Runs are nearly always short (the entries
// of one bucket, one edge or one point): insertion takes those faster than a
// general sort. A crowded run is sorted instead, unless it came in order, so
// that it costs no more than its log.
template <class T, class Before>
void sortShortRun(T* first, T* last, Before before) {
  constexpr std::ptrdiff_t kCrowded = 32;
  if (last - first > kCrowded) {
    if (!std::is_sorted(first, last, before)) std::sort(first, last, before);
    return;
  }
  for (T* k = first + 1; k < last; ++k) {
    const T x = *k;
    T* at = k;
    for (; at > first && before(x, at[-1]); --at) *at = at[-1];
    *at = x;
  }
}
