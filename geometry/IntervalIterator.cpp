#include "geometry/IntervalIterator.h"

#include <algorithm>
#include <cmath>

bool Interval::intersects(const Interval& other) const {
  auto inside = [](double v, double a, double b) { return a <= v && v <= b; };
  return inside(other.lo, lo, hi) || inside(other.hi, lo, hi) || inside(lo, other.lo, other.hi) ||
         inside(hi, other.lo, other.hi);
}

IntervalIterator::IntervalIterator(const qrArrayClass<Interval>& list_) : list(list_) {
  const int n = list.count;
  // Sorted as (lo, index) pairs: the index breaks ties, so the order is the
  // same on every run. Empty intervals (NaN bounds included) go last.
  struct Key {
    double lo;
    int index;
  };
  qrArrayClass<Key> keys;
  keys.expandTo(n);
  for (int k = 0; k < n; ++k) {
    const Interval& i = list.data[k];
    keys.data[k] = Key{i.isEmpty() ? HUGE_VAL : i.lo, k};
  }
  std::sort(keys.data, keys.data + n,
            [](const Key& a, const Key& b) { return a.lo != b.lo ? a.lo < b.lo : a.index < b.index; });
  order.expandTo(n);
  for (int k = 0; k < n; ++k) order.data[k] = keys.data[k].index;
}

void IntervalIterator::reset() {
  active.count = 0;
  position = 0;
  cursor = 0;
  kept = 0;
}

int IntervalIterator::getPair(int* first, int* second) {
  while (position < order.count) {
    const int ci = order.data[position];
    const Interval& c = list.data[ci];
    if (c.isEmpty()) {  // stands for nothing: never paired, never kept
      ++position;
      cursor = kept = 0;
      continue;
    }
    // One walk over the active list per interval: entries that end before
    // c are dropped and the rest close up behind them as the walk goes.
    while (cursor < active.count) {
      const int ai = active.data[cursor++];
      const Interval& a = list.data[ai];
      if (c.lo > a.hi) continue;  // a ends before everything still to come
      active.data[kept++] = ai;
      // a began no later than c and reaches it: they overlap.
      *first = ai;
      *second = ci;
      return 1;
    }
    active.count = kept;
    active.add(ci);
    cursor = kept = 0;
    ++position;
  }
  return 0;
}
