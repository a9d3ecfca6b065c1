#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/qrArrayClass.h"
#include "geometry/ScratchArray.h"

// An axis-aligned box; lo above hi on either axis (or a NaN bound) makes it
// empty. A plain value (uninitialised when default-made), so that lists of
// boxes can use scratch buffers.
struct PairBox {
  double xlo, xhi, ylo, yhi;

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
//
// The entries are put in order (and, in a grid, written) by the first sweep
// that needs them: a pass asking only about a few marked boxes tests those
// against every box instead, and puts the pairs it finds in the sweep's
// order.
class BoxPairs {
 public:
  // Up to this many marked boxes are tested against every box rather than
  // swept: fewer tests than sorting the entries takes. So are up to one in
  // kMarkedShare of many boxes (a later pass over a tangle's few changed
  // pieces of edges), up to kManyMarked: the entries of the cells they
  // reach would take a sort of every box and tables of every cell.
  static constexpr int kFewMarked = 24, kMarkedShare = 16, kManyMarked = 1024;
  static int markedTestedDirectly(int boxCount) {
    return std::max(kFewMarked, std::min(kManyMarked, boxCount / kMarkedShare));
  }

  explicit BoxPairs(const qrArrayClass<PairBox>& boxes);

  // A meeting pair, named as the sweep meets it: the earlier box by xlo,
  // then index, and the later one.
  struct MarkedPair {
    int earlier, later;
  };
  // The pairs with at least one marked box, each once, in no particular
  // order; false (and none found) when more than markedTestedDirectly boxes
  // are marked. Needs no grid: a caller that may not need the sweep's order
  // asks this first, and a pass that finds nothing there never lays out
  // the grid.
  bool findMarkedPairsUnordered(const qrArrayClass<bool>& marked, qrArrayClass<MarkedPair>& out) const;

  // visit(a, b) for every meeting pair, a != b; with `marked`, only for the
  // pairs with at least one marked box (two unmarked boxes are not compared),
  // in the same order as without marks. With `markedPairs` too, only for
  // those (some of the marked boxes' pairs as findMarkedPairsUnordered
  // found them), in that order.
  template <class Visit>
  void forEachPair(Visit visit, const qrArrayClass<bool>* marked = nullptr,
                   const qrArrayClass<MarkedPair>* markedPairs = nullptr) const;

 private:
  struct Entry {
    int64_t cell;
    double xlo;
    int box;
  };
  // A pair found directly, keyed as the sweep meets it: in its cell, when
  // the sweep reaches the later box (by xlo, then index), among the boxes
  // it meets there in the same order.
  struct Found {
    int64_t cell;
    double xlo, earlierXlo;
    double cornerY;  // the common box's lower side
    int later, earlier;
  };
  static bool usable(const PairBox& box) {
    return !box.isEmpty() && std::isfinite(box.xlo + box.xhi + box.ylo + box.yhi);
  }
  int64_t cellOf(double x, double y) const;
  // Gathers the usable boxes (their one-cell entries, bounds and whether a
  // grid may pay) the first time anything but a look-up of marked pairs
  // needs them: a pass that only asks about a few marked boxes reads each
  // box once.
  void gather() const;
  // Lays out the grid (cell size, columns, rows, entries) the first time a
  // sweep or an ordered look-up needs it.
  void layOutGrid() const;
  // The size of the grid's cells before the layout makes them coarser
  // (after gather, with the grid pending).
  double firstCellSize() const;
  // (Here, to be inlined: the sweep asks them of every box.)
  int cellX(double x) const {
    const double c = (x - x0) * perUnit;
    return c <= 0 ? 0 : (c >= columns - 1 ? columns - 1 : static_cast<int>(c));
  }
  int cellY(double y) const {
    const double c = (y - y0) * perUnit;
    return c <= 0 ? 0 : (c >= rows - 1 ? rows - 1 : static_cast<int>(c));
  }
  void buildEntries() const;
  // The cells a box covers: columns cx0 to cx1 of rows cy0 to cy1.
  struct CellSpan {
    int box, cx0, cx1, cy0, cy1;
  };
  CellSpan spanOf(int box) const {
    const PairBox& b = boxes.data[box];
    return CellSpan{box, cellX(b.xlo), cellX(b.xhi), cellY(b.ylo), cellY(b.yhi)};
  }
  // Whether the grid's cells are few enough to be counted out (else the
  // entries are sorted).
  bool denseGrid() const;
  // The usable boxes by xlo, then index (made once).
  const int* boxesByX() const;
  // The entries of the cells that hold a marked box alone, in the sweep's
  // order: every pair with a marked box lies in such a cell. False (and
  // nothing made) where the grid is one cell or sparse.
  bool buildMarkedEntries(const qrArrayClass<bool>& marked, ScratchArray<Entry>& out) const;
  // The entries of every cell, or with marks of the cells holding a marked
  // box, counted out by cell from the boxes in order by xlo. (Into a
  // scratch list as such, so that it grows into a pooled buffer rather than
  // fresh pages.)
  void countOut(const qrArrayClass<bool>* marked, ScratchArray<Entry>& out) const;
  // The pairs with a marked box, in the sweep's order; false (and nothing
  // found) when more than markedTestedDirectly boxes are marked.
  bool findMarkedPairs(const qrArrayClass<bool>& marked, qrArrayClass<Found>& found) const;
  // Such pairs put in the sweep's order (a grid's cells come first, where
  // the pairs' places alone do not settle it).
  void orderMarkedPairs(const qrArrayClass<MarkedPair>& pairs, qrArrayClass<Found>& found) const;
  // Whether the found pairs' common boxes' lower sides lie in one row of
  // every grid the layout may settle on (after gather, with the grid
  // pending), so that the grid orders them as their places alone do.
  bool gridRowsAgree(const qrArrayClass<Found>& found) const;

  // A box still open in a cell's sweep, with what the sweep compares.
  struct Open {
    double xhi, ylo, yhi;
    int box;
    int row;  // of its ylo, in a grid
  };

  const qrArrayClass<PairBox>& boxes;
  mutable ScratchArray<Entry> entries;  // once built, by cell, then by xlo, then by box
  mutable bool built = false;
  mutable ScratchArray<int> byX;                  // once made: see boxesByX
  mutable int entryCount = 0;                     // once built
  mutable bool gathered = false;                  // see gather
  mutable double x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // the usable boxes' bounds
  // The grid, once laid out (until then one cell).
  mutable bool gridPending = false;
  mutable double firstCell = 0;  // once worked out: see firstCellSize
  mutable double perUnit = 0;
  mutable int columns = 1, rows = 1;
};

template <class Visit>
void BoxPairs::forEachPair(Visit visit, const qrArrayClass<bool>* marked,
                           const qrArrayClass<MarkedPair>* markedPairs) const {
  // With few marked boxes their pairs come found and sorted; else the sweep
  // finds them. Both hand them over below, in one place, so that the visit
  // is built into the loop.
  qrArrayClass<Found> found;  // (no buffer unless pairs are found)
  bool direct = false;
  if (marked && markedPairs) {
    orderMarkedPairs(*markedPairs, found);
    direct = true;
  } else {
    direct = marked && findMarkedPairs(*marked, found);
  }
  if (!direct) layOutGrid();
  // Many marked boxes are swept in the cells that hold one, which on a
  // pass over a few changed edges of a tangle are a small part of the grid.
  ScratchArray<Entry> markedEntries;
  const bool inMarkedCells = !direct && marked && buildMarkedEntries(*marked, markedEntries);
  if (!direct && !inMarkedCells && !built) buildEntries();
  const ScratchArray<Entry>& swept = inMarkedCells ? markedEntries : entries;
  // With one cell every pair's cell is that cell.
  const bool oneCell = columns == 1 && rows == 1;
  // The boxes still open in a cell's sweep: every one, and (with marks) the
  // marked ones alone, which is all that an unmarked box is compared with.
  ScratchArray<Open> open, openMarked;
  ScratchArray<int> met;  // the open boxes a new box meets, visited after the scan
  int64_t cell = 0;
  int cellColumn = 0, cellRow = 0;
  for (int e = 0, end = 0;;) {
    int ci, hits = 0;
    const int* meeting;  // the boxes that box ci meets there, by index
    if (direct) {
      if (e == found.count) break;
      ci = found.data[e].later;
      meeting = &found.data[e++].earlier;
      hits = 1;
    } else {
      if (e == end) {  // the next cell, swept in x
        if (end == swept.count) break;
        cell = swept.data[end].cell;
        while (end < swept.count && swept.data[end].cell == cell) ++end;
        cellColumn = static_cast<int>(cell % columns);
        cellRow = static_cast<int>(cell / columns);
        open.count = 0;
        openMarked.count = 0;
      }
      ci = swept.data[e++].box;
      const PairBox& c = boxes.data[ci];
      const bool isMarked = !marked || marked->data[ci];
      ScratchArray<Open>& scanned = isMarked ? open : openMarked;
      // A pair's own cell holds c's xlo and the higher of the two ylo: a box
      // starting left of this cell meets nothing here.
      const int row = oneCell ? 0 : cellY(c.ylo);
      const bool startsHere = oneCell || cellX(c.xlo) == cellColumn;
      met.count = 0;
      met.expandTo(scanned.count);
      // The open boxes stay in the order they came in (by xlo, then index),
      // so that the boxes met come in that order too, with marks or without.
      // Those ending before c go: everything still to come starts at or
      // after c. Kept or gone, met or not, without a branch (which is which
      // is as good as random to the processor): each box is written and
      // counted only if so. (In locals: a box written to `met` might be the
      // list's count, as far as the compiler knows, which would load it
      // again at every box.)
      Open* const openBoxes = scanned.data;
      int* const metBoxes = met.data;
      const int openCount = startsHere ? scanned.count : 0;
      int stillOpen = 0;
      for (int k = 0; k < openCount; ++k) {
        const Open a = openBoxes[k];
        const bool stays = c.xlo <= a.xhi;
        openBoxes[stillOpen] = a;
        stillOpen += static_cast<int>(stays);
        const bool inCell = oneCell || (a.ylo > c.ylo ? a.row : row) == cellRow;  // else the pair's own cell is another
        metBoxes[hits] = a.box;
        hits += static_cast<int>(stays & (a.ylo <= c.yhi) & (c.ylo <= a.yhi) & inCell);
      }
      if (startsHere) scanned.count = stillOpen;
      const Open o{c.xhi, c.ylo, c.yhi, ci, row};
      open.add(o);
      if (marked && isMarked) openMarked.add(o);
      meeting = met.data;
    }
    for (int k = 0; k < hits; ++k) visit(meeting[k], ci);
  }
}
