#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "geometry/ScratchArray.h"

// Puts a run in order by `before`. Runs are nearly always short (the entries
// of one bucket, one edge or one point): insertion takes those faster than a
// general sort. A crowded run is sorted instead, unless it came in order, so
// that it costs no more than its log.
template <class T, class Before>
void sortShortRun(T* first, T* last, Before before) {
  constexpr std::ptrdiff_t kCrowded = 32;
  if (last - first < 2) return;  // also an empty run given as two null pointers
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

// Puts n entries in order by `before`, whose first criterion is the number
// key(x) (lying within [lo, hi]), from `from` into `to`: they go into as
// many buckets of equal width across [lo, hi] as there are entries, and each
// bucket is put in order on its own. Entries spread along the key leave
// about one to a bucket: far fewer comparisons than sorting them from
// scratch, and no comparison sort's branches, which on spread keys are as
// good as random to the processor.
template <class T, class Key, class Before>
void sortByBuckets(const T* from, T* to, int n, double lo, double hi, Key key, Before before) {
  // (Bounds too far apart for their distance to be a number: one bucket.)
  const double perUnit = hi > lo && std::isfinite(hi - lo) ? n / (hi - lo) : 0;
  auto bucket = [&](const T& x) {
    const double b = (key(x) - lo) * perUnit;
    return b < n - 1 ? static_cast<int>(b) : n - 1;
  };
  ScratchArray<int> end;  // of each bucket, once the entries are in
  end.expandTo(n + 1);
  std::fill_n(end.data, n + 1, 0);
  for (int e = 0; e < n; ++e) ++end.data[bucket(from[e]) + 1];
  for (int b = 0; b < n; ++b) end.data[b + 1] += end.data[b];
  for (int e = 0; e < n; ++e) to[end.data[bucket(from[e])]++] = from[e];
  for (int b = 0, begin = 0; b < n; begin = end.data[b++]) sortShortRun(to + begin, to + end.data[b], before);
}

// The first of a run for which below(x) is false, where it holds for a
// leading stretch only (as std::partition_point finds it), by halving with a
// choice rather than a branch at each step: which half holds it is as good
// as random to the processor.
template <class T, class Below>
const T* firstNotBelow(const T* first, const T* last, Below below) {
  for (std::ptrdiff_t count = last - first; count > 1;) {
    const std::ptrdiff_t half = count / 2;
    first += half * below(first[half - 1]);
    count -= half;
  }
  return first + (first != last && below(*first));
}

// The k-th smallest (from 0) of n values, none negative nor NaN: the value
// std::nth_element puts at k. Their bit patterns lie in the values' order,
// and go through a histogram of their highest differing bits at a time,
// the run holding the k-th kept, until few are left: counting and keeping
// take no branch on the values, whose order is as good as random to the
// processor (a partition's comparisons are, and cost a tangle's many boxes
// more than the counting).
inline double smallestAt(const double* values, int n, int k) {
  constexpr int kDigitBits = 11, kFew = 64;
  ScratchArray<uint64_t> keys;
  keys.expandTo(n);
  uint64_t* const a = keys.data;
  std::memcpy(a, values, sizeof(double) * static_cast<std::size_t>(n));
  ScratchArray<int> counts;
  counts.expandTo(1 << kDigitBits);
  int m = n;
  while (m > kFew) {
    uint64_t lo = a[0], hi = a[0];
    for (int i = 1; i < m; ++i) lo = std::min(lo, a[i]), hi = std::max(hi, a[i]);
    if (lo == hi) {  // all the same
      k = 0;
      m = 1;
      break;
    }
    // The digit below the highest bit in which any two differ (above it all
    // agree).
    const int shift = std::max(0, 64 - std::countl_zero(lo ^ hi) - kDigitBits);
    auto digit = [&](uint64_t x) { return static_cast<int>((x >> shift) & ((1u << kDigitBits) - 1)); };
    std::fill_n(counts.data, 1 << kDigitBits, 0);
    for (int i = 0; i < m; ++i) ++counts.data[digit(a[i])];
    int d = 0;
    for (; k >= counts.data[d]; ++d) k -= counts.data[d];
    int kept = 0;
    for (int i = 0; i < m; ++i) {
      const uint64_t x = a[i];
      a[kept] = x;
      kept += digit(x) == d;
    }
    m = kept;
  }
  std::nth_element(a, a + k, a + m);
  double v;
  std::memcpy(&v, a + k, sizeof v);
  return v;
}
