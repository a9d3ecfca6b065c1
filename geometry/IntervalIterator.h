#pragma once

#include "core/qrArrayClass.h"

// A closed 1D range; lo greater than hi (or a NaN bound) makes it empty.
struct Interval {
  double lo = 0;
  double hi = 0;

  Interval() = default;
  Interval(double lo_, double hi_) : lo(lo_), hi(hi_) {}

  // The range users give to stand for "no edge here".
  static Interval none() { return Interval(1e20, -1e20); }

  bool isEmpty() const { return !(lo <= hi); }
  // All bounds inclusive: touching ranges intersect.
  bool intersects(const Interval& other) const;
};

// A sweep over a list of intervals that yields every overlapping pair of
// non-empty intervals exactly once: the broad phase of the outline engine
// and of the mesh welder. The list must stay alive and unchanged meanwhile.
class IntervalIterator {
 public:
  explicit IntervalIterator(const qrArrayClass<Interval>& list);

  // Writes the next pair and answers 1, or answers 0 when the sweep is done.
  // second is the interval being swept; first one that precedes it in order.
  int getPair(int* first, int* second);
  // The same pairs, in the same order, handed to visit(first, second) in
  // one tight loop (from the start of the sweep, whatever getPair did).
  template <class Visit>
  void forEachPair(Visit visit);
  void reset();

 private:
  const qrArrayClass<Interval>& list;
  qrArrayClass<int> order;   // interval indices by ascending lo
  qrArrayClass<int> active;  // earlier intervals that may still overlap
  int position = 0;          // index into order of the interval being paired
  int cursor = 0;            // index into active of the next candidate
  int kept = 0;              // active entries kept so far in this round
};

template <class Visit>
void IntervalIterator::forEachPair(Visit visit) {
  reset();
  for (int p = 0; p < order.count; ++p) {
    const int ci = order.data[p];
    const Interval& c = list.data[ci];
    if (c.isEmpty()) continue;
    int keep = 0;
    for (int k = 0; k < active.count; ++k) {
      const int ai = active.data[k];
      if (c.lo > list.data[ai].hi) continue;  // ends before everything still to come
      active.data[keep++] = ai;
      visit(ai, ci);
    }
    active.count = keep;
    active.add(ci);
  }
  reset();
}
