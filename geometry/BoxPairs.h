#pragma once

#include <algorithm>
#include <cstdint>

#include "core/qrArrayClass.h"

// An axis-aligned box; lo above hi on either axis (or a NaN bound) makes it
// empty.
struct PairBox {
  double xlo = 0, xhi = 0, ylo = 0, yhi = 0;

  PairBox() = default;
  PairBox(double xlo_, double xhi_, double ylo_, double yhi_) : xlo(xlo_), xhi(xhi_), ylo(ylo_), yhi(yhi_) {}
  static PairBox none() { return PairBox(1e20, -1e20, 1e20, -1e20); }
  bool isEmpty() const { return !(xlo <= xhi && ylo <= yhi); }
  // All bounds inclusive: touching boxes meet.
  bool meets(const PairBox& o) const { return xlo <= o.xhi && o.xlo <= xhi && ylo <= o.yhi && o.ylo <= yhi; }
};

// Every pair of non-empty boxes that meet, each exactly once, found through
// both axes: the boxes go into the cells of a grid (cells about the size of
// a typical box) and only boxes sharing a cell are compared, so that tall
// or spread artwork costs about as much as compact artwork of the same
// size. A pair is handed over in the one cell holding the lower-left corner
// of its common box. Nothing but the grid is held: the pairs go to the
// caller one by one, in an order fixed by the boxes alone.
class BoxPairs {
 public:
  explicit BoxPairs(const qrArrayClass<PairBox>& boxes);

  // visit(a, b) for every meeting pair, a != b.
  template <class Visit>
  void forEachPair(Visit visit) const;

 private:
  struct Entry {
    int64_t cell;
    double xlo;
    int box;
  };
  int64_t cellOf(double x, double y) const;
  int cellX(double x) const;
  int cellY(double y) const;

  const qrArrayClass<PairBox>& boxes;
  qrArrayClass<Entry> entries;  // by cell, then by xlo, then by box
  double x0 = 0, y0 = 0, perUnit = 0;
  int columns = 1, rows = 1;
};

template <class Visit>
void BoxPairs::forEachPair(Visit visit) const {
  qrArrayClass<int> active;
  for (int begin = 0; begin < entries.count;) {
    int end = begin;
    const int64_t cell = entries.data[begin].cell;
    while (end < entries.count && entries.data[end].cell == cell) ++end;
    // A sweep in x within the cell.
    active.count = 0;
    for (int e = begin; e < end; ++e) {
      const int ci = entries.data[e].box;
      const PairBox& c = boxes.data[ci];
      int keep = 0;
      for (int k = 0; k < active.count; ++k) {
        const int ai = active.data[k];
        const PairBox& a = boxes.data[ai];
        if (c.xlo > a.xhi) continue;  // ends before everything still to come
        active.data[keep++] = ai;
        if (a.ylo > c.yhi || c.ylo > a.yhi) continue;
        if (cellOf(c.xlo, std::max(a.ylo, c.ylo)) != cell) continue;  // the pair's own cell is another
        visit(ai, ci);
      }
      active.count = keep;
      active.add(ci);
    }
    begin = end;
  }
}
