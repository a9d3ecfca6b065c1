#include "geometry/BoxPairs.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "geometry/ShortRunSort.h"

namespace {

// Cells a side at most; far larger coordinate ranges take larger cells.
constexpr int kMaxCellsPerAxis = 1 << 20;
// Up to this many boxes go into one cell, when each would meet no more than
// about kOneCellMeetings others in a sweep along x.
constexpr int kOneCell = 4096;
constexpr double kOneCellMeetings = 32;

}  // namespace

int64_t BoxPairs::cellOf(double x, double y) const { return static_cast<int64_t>(cellY(y)) * columns + cellX(x); }

BoxPairs::BoxPairs(const qrArrayClass<PairBox>& boxes_) : boxes(boxes_) {}

void BoxPairs::gather() const {
  if (gathered) return;
  gathered = true;
  const int n = boxes.count;
  // (In locals: stores to members might reach the boxes, as far as the
  // compiler knows, and would be made on every box.)
  double xlo = HUGE_VAL, xhi = -HUGE_VAL, ylo = HUGE_VAL, yhi = -HUGE_VAL, widths = 0;
  int usableCount = 0;
  // The one-cell entries are written on the way, unsorted (nearly every
  // glyph takes one cell): cheaper than a second look at every box.
  entries.expandTo(n);
  Entry* out = entries.data;
  for (int b = 0; b < n; ++b) {
    // (A copy: the entry written might reach the box, as far as the
    // compiler knows, which would load it again.)
    const PairBox box = boxes.data[b];
    if (!usable(box)) continue;
    out[usableCount++] = Entry{0, box.xlo, b};
    xlo = std::min(xlo, box.xlo), xhi = std::max(xhi, box.xhi);
    ylo = std::min(ylo, box.ylo), yhi = std::max(yhi, box.yhi);
    widths += box.xhi - box.xlo;
  }
  x0 = xlo, x1 = xhi, y0 = ylo, y1 = yhi;
  entries.count = entryCount = usableCount;
  if (usableCount == 0) return;
  // Boxes that a sweep along x compares with few others each (a glyph's
  // edges) are swept faster in one cell: a box meets about twice the summed
  // widths over the whole width of others as the sweep passes. Bounds too
  // far apart for their distance to be a number take one cell too.
  const double extent = std::max(x1 - x0, y1 - y0);
  if ((usableCount <= kOneCell && 2 * widths <= kOneCellMeetings * (x1 - x0)) || !std::isfinite(extent)) return;
  gridPending = true;
}

double BoxPairs::firstCellSize() const {
  if (firstCell > 0) return firstCell;
  // (From the one-cell entries the constructor wrote: they list the usable
  // boxes.)
  const int usableCount = entries.count;
  const double extent = std::max(x1 - x0, y1 - y0);
  ScratchArray<double> sizes;
  sizes.expandTo(usableCount);
  for (int k = 0; k < usableCount; ++k) {
    const PairBox& box = boxes.data[entries.data[k].box];
    sizes.data[k] = std::max(box.xhi - box.xlo, box.yhi - box.ylo);
  }
  // Cells the size of the median box: most boxes lie in one to four cells,
  // and a few long ones do not make every cell large.
  double cell = std::max(smallestAt(sizes.data, usableCount, usableCount / 2), extent / kMaxCellsPerAxis);
  if (!(cell > 0)) cell = extent > 0 ? extent : 1;
  firstCell = cell;
  return cell;
}

void BoxPairs::layOutGrid() const {
  gather();
  if (!gridPending) return;
  gridPending = false;
  const int n = boxes.count, usableCount = entries.count;
  // The grid grows coarser while the boxes would take more than a few
  // entries each.
  double cell = firstCellSize();
  const int64_t limit = 8LL * usableCount;
  for (int attempt = 0; attempt < 64; ++attempt) {
    perUnit = 1 / cell;
    columns = static_cast<int>(std::min<double>(kMaxCellsPerAxis, std::floor((x1 - x0) * perUnit) + 1));
    rows = static_cast<int>(std::min<double>(kMaxCellsPerAxis, std::floor((y1 - y0) * perUnit) + 1));
    int64_t total = 0;
    for (int b = 0; b < n && total <= limit; ++b) {
      const PairBox& box = boxes.data[b];
      if (!usable(box)) continue;
      total += static_cast<int64_t>(cellX(box.xhi) - cellX(box.xlo) + 1) * (cellY(box.yhi) - cellY(box.ylo) + 1);
    }
    if (total <= limit) {
      entryCount = static_cast<int>(total);
      return;
    }
    cell *= 2;
  }
  // (Not reached: that many doublings leave one cell.)
  columns = rows = 1;
  perUnit = 0;
}

bool BoxPairs::denseGrid() const {
  return static_cast<int64_t>(columns) * rows <= 2 * static_cast<int64_t>(entryCount) + 1024;
}

const int* BoxPairs::boxesByX() const {
  gather();
  if (byX.count == 0 && entryCount > 0) {
    // (From the one-cell entries the constructor wrote, before a grid's
    // entries replace them.)
    ScratchArray<Entry> sorted;
    sorted.expandTo(entries.count);
    sortByBuckets(
        entries.data, sorted.data, entries.count, x0, x1, [](const Entry& e) { return e.xlo; },
        [](const Entry& a, const Entry& b) { return a.xlo != b.xlo ? a.xlo < b.xlo : a.box < b.box; });
    byX.expandTo(sorted.count);
    for (int k = 0; k < sorted.count; ++k) byX.data[k] = sorted.data[k].box;
  }
  return byX.data;
}

void BoxPairs::buildEntries() const {
  gather();
  built = true;
  if (columns == 1 && rows == 1) {  // written already
    ScratchArray<Entry> sorted;
    sorted.expandTo(entries.count);
    // (Loop edges spread along x; many in one bucket are edges from about
    // one point.)
    sortByBuckets(
        entries.data, sorted.data, entries.count, x0, x1, [](const Entry& e) { return e.xlo; },
        [](const Entry& a, const Entry& b) { return a.xlo != b.xlo ? a.xlo < b.xlo : a.box < b.box; });
    entries.swap(sorted);
    return;
  }
  if (!denseGrid()) {
    // A sparse grid (a few boxes far apart): fewer entries than cells to
    // count out.
    entries.count = 0;  // (the one-cell entries need not move with the list)
    entries.expandTo(entryCount);
    int at = 0;
    for (int b = 0; b < boxes.count; ++b) {
      const PairBox& box = boxes.data[b];
      if (!usable(box)) continue;
      const CellSpan span = spanOf(b);
      for (int cy = span.cy0; cy <= span.cy1; ++cy)
        for (int cx = span.cx0; cx <= span.cx1; ++cx)
          entries.data[at++] = Entry{static_cast<int64_t>(cy) * columns + cx, box.xlo, b};
    }
    std::sort(entries.data, entries.data + at, [](const Entry& a, const Entry& b) {
      if (a.cell != b.cell) return a.cell < b.cell;
      return a.xlo != b.xlo ? a.xlo < b.xlo : a.box < b.box;
    });
    return;
  }
  ScratchArray<Entry> all;
  countOut(nullptr, all);
  entries.swap(all);
}

bool BoxPairs::buildMarkedEntries(const qrArrayClass<bool>& marked, ScratchArray<Entry>& out) const {
  if ((columns == 1 && rows == 1) || !denseGrid()) return false;
  countOut(&marked, out);
  return true;
}

// The boxes taken by xlo (then index) and counted out by cell in that order:
// each cell's entries come in order without a comparison sort over every
// entry (a tangle's pieces of edges take several entries each). With marks,
// only the cells that hold a marked box, and only the boxes reaching one:
// a summed table of those cells tells each box at once whether it does.
void BoxPairs::countOut(const qrArrayClass<bool>* marked, ScratchArray<Entry>& out) const {
  const int* order = boxesByX();
  const int boxCount = byX.count;
  const int64_t cells = static_cast<int64_t>(columns) * rows;
  ScratchArray<bool> taken;  // per cell, with marks: whether it holds a marked box
  ScratchArray<int> below;   // with marks: the taken cells below and left of each grid corner
  const int64_t across = columns + 1;
  if (marked) {
    taken.expandTo(static_cast<int>(cells));
    std::fill_n(taken.data, cells, false);
    for (int b = 0; b < boxes.count; ++b) {
      if (!marked->data[b] || !usable(boxes.data[b])) continue;
      const CellSpan span = spanOf(b);
      for (int cy = span.cy0; cy <= span.cy1; ++cy)
        std::fill_n(taken.data + static_cast<int64_t>(cy) * columns + span.cx0, span.cx1 - span.cx0 + 1, true);
    }
    below.expandTo(static_cast<int>(across * (rows + 1)));
    std::fill_n(below.data, across, 0);
    for (int cy = 0; cy < rows; ++cy) {
      int* row = below.data + (cy + 1) * across;
      const int* under = row - across;
      row[0] = 0;
      for (int cx = 0, inRow = 0; cx < columns; ++cx) {
        inRow += taken.data[cy * columns + cx];
        row[cx + 1] = under[cx + 1] + inRow;
      }
    }
  }
  auto reachesTaken = [&](const CellSpan& s) {
    const int* b = below.data;
    return b[(s.cy1 + 1) * across + s.cx1 + 1] - b[s.cy0 * across + s.cx1 + 1] - b[(s.cy1 + 1) * across + s.cx0] +
               b[s.cy0 * across + s.cx0] >
           0;
  };
  ScratchArray<CellSpan> spans;  // of the boxes counted out, in order
  spans.expandTo(boxCount);
  int kept = 0;
  for (int k = 0; k < boxCount; ++k) {
    spans.data[kept] = spanOf(order[k]);
    kept += !marked || reachesTaken(spans.data[kept]);
  }
  auto isTaken = [&](int64_t cell) { return !marked || taken.data[cell]; };
  ScratchArray<int> start;  // per cell: its entries' start, then the next free slot
  start.expandTo(static_cast<int>(cells) + 1);
  std::fill_n(start.data, cells + 1, 0);
  for (int k = 0; k < kept; ++k) {
    const CellSpan& span = spans.data[k];
    for (int cy = span.cy0; cy <= span.cy1; ++cy)
      for (int64_t cell = static_cast<int64_t>(cy) * columns + span.cx0, last = cell + span.cx1 - span.cx0;
           cell <= last; ++cell)
        start.data[cell + 1] += isTaken(cell);
  }
  for (int64_t c = 0; c < cells; ++c) start.data[c + 1] += start.data[c];
  out.count = 0;
  out.expandTo(start.data[cells]);
  for (int k = 0; k < kept; ++k) {
    const CellSpan& span = spans.data[k];
    const double xlo = boxes.data[span.box].xlo;
    for (int cy = span.cy0; cy <= span.cy1; ++cy)
      for (int64_t cell = static_cast<int64_t>(cy) * columns + span.cx0, last = cell + span.cx1 - span.cx0;
           cell <= last; ++cell)
        if (isTaken(cell)) out.data[start.data[cell]++] = Entry{cell, xlo, span.box};
  }
}

namespace {

// Equal strips across a range, for a coarse look at which boxes reach
// which: a point's strip never falls as the point rises, so that boxes
// meeting along the axis reach a strip in common (a NaN takes the first).
struct Strips {
  static constexpr int kCount = 64;
  double lo, perUnit;
  Strips(double lo_, double hi) : lo(lo_), perUnit(hi > lo_ && std::isfinite(hi - lo_) ? kCount / (hi - lo_) : 0) {}
  int at(double v) const {
    const double s = (v - lo) * perUnit;
    return s > 0 ? (s < kCount - 1 ? static_cast<int>(s) : kCount - 1) : 0;
  }
};

}  // namespace

bool BoxPairs::findMarkedPairsUnordered(const qrArrayClass<bool>& marked, qrArrayClass<MarkedPair>& out) const {
  const int limit = markedTestedDirectly(boxes.count);
  ScratchArray<int> few;  // the usable marked boxes
  int markedCount = 0;
  // Nearly every box is unmarked: eight marks are looked at in one word.
  auto eightUnmarked = [&](int b) {
    uint64_t eight;
    std::memcpy(&eight, marked.data + b, sizeof eight);
    return eight == 0;
  };
  static_assert(sizeof(bool) == 1, "a mark a byte");
  for (int b = 0; b < boxes.count; ++b) {
    if (b + 8 <= boxes.count && eightUnmarked(b)) {
      b += 7;
      continue;
    }
    if (marked.data[b]) {
      if (markedCount++ == limit) return false;
      if (usable(boxes.data[b])) few.add(b);
    }
  }
  const int count = few.count;
  if (count == 0) return true;
  // Each marked box's bit in the strips it reaches across the marked boxes'
  // bounds, on either axis: a box is tested only against the marked boxes
  // that reach its strips on both, nearly always none. (A row of words a
  // strip, a bit a marked box.)
  double xlo = HUGE_VAL, xhi = -HUGE_VAL, ylo = HUGE_VAL, yhi = -HUGE_VAL;
  for (int k = 0; k < count; ++k) {
    const PairBox& m = boxes.data[few.data[k]];
    xlo = std::min(xlo, m.xlo), xhi = std::max(xhi, m.xhi);
    ylo = std::min(ylo, m.ylo), yhi = std::max(yhi, m.yhi);
  }
  const Strips alongX(xlo, xhi), alongY(ylo, yhi);
  const int words = (count + 63) / 64;
  ScratchArray<uint64_t> bits;  // the strips along x, then along y; then a box's near ones, and those in its row
  bits.expandTo((2 * Strips::kCount + 2) * words);
  std::fill_n(bits.data, bits.count, 0);
  uint64_t* const inColumn = bits.data;
  uint64_t* const inRow = bits.data + Strips::kCount * words;
  uint64_t* const near = inRow + Strips::kCount * words;
  uint64_t* const nearRow = near + words;
  // The strips from first to last as bits (past bit 63 the shift wraps to 0).
  auto span = [](int first, int last) { return (uint64_t(2) << last) - (uint64_t(1) << first); };
  // Per strip along x: a bit for each strip along y that a marked box
  // reaches with it.
  uint64_t reached[Strips::kCount] = {};
  uint64_t columnsReached = 0;  // a bit for each strip along x that a marked box reaches
  for (int k = 0; k < count; ++k) {
    const PairBox& m = boxes.data[few.data[k]];
    const uint64_t bit = uint64_t(1) << (k % 64);
    const int firstRow = alongY.at(m.ylo), lastRow = alongY.at(m.yhi);
    const int firstColumn = alongX.at(m.xlo), lastColumn = alongX.at(m.xhi);
    columnsReached |= span(firstColumn, lastColumn);
    for (int s = firstColumn; s <= lastColumn; ++s) {
      inColumn[s * words + k / 64] |= bit;
      reached[s] |= span(firstRow, lastRow);
    }
    for (int s = firstRow; s <= lastRow; ++s) inRow[s * words + k / 64] |= bit;
  }
  // Where the marked boxes gather round a few places, most boxes inside
  // their bounds reach no strip along x that a marked box reaches: their
  // strips along y are not worked out. Where the marked boxes reach nearly
  // every strip along x, that is not asked. (A loop of each kind, so that
  // neither asks which it is at every box; what every box is compared
  // with is copied in, to be held in registers.)
  auto scan = [&, xlo, xhi, ylo, yhi, alongX, alongY, columnsReached](auto columnsFirst) {
    for (int b = 0; b < boxes.count; ++b) {
      const PairBox& o = boxes.data[b];
      if (o.xhi < xlo || o.xlo > xhi || o.yhi < ylo || o.ylo > yhi) continue;  // beside every marked box
      const int first = alongX.at(o.xlo), last = alongX.at(o.xhi);
      if constexpr (decltype(columnsFirst)::value)
        if ((span(first, last) & columnsReached) == 0) continue;
      const int firstRow = alongY.at(o.ylo), lastRow = alongY.at(o.yhi);
      // Most boxes reach no square of the strips that a marked box reaches.
      const uint64_t rowsReached = span(firstRow, lastRow);
      uint64_t meets = 0;
      for (int s = first; s <= last; ++s) meets |= reached[s] & rowsReached;
      if (meets == 0) continue;
      std::fill_n(near, 2 * words, 0);
      for (int s = first; s <= last; ++s)
        for (int w = 0; w < words; ++w) near[w] |= inColumn[s * words + w];
      for (int s = firstRow; s <= lastRow; ++s)
        for (int w = 0; w < words; ++w) nearRow[w] |= inRow[s * words + w];
      for (int w = 0; w < words; ++w)
        for (uint64_t both = near[w] & nearRow[w]; both != 0; both &= both - 1) {
          const int mi = few.data[64 * w + std::countr_zero(both)];
          const PairBox& m = boxes.data[mi];
          // A pair of two marked boxes is taken from the lower index.
          if (b == mi || !m.meets(o) || (marked.data[b] && b < mi) || !usable(o)) continue;
          const bool mLater = m.xlo != o.xlo ? m.xlo > o.xlo : mi > b;
          out.add(MarkedPair{mLater ? b : mi, mLater ? mi : b});
        }
    }
  };
  if (std::popcount(columnsReached) < Strips::kCount - Strips::kCount / 8)
    scan(std::true_type{});
  else
    scan(std::false_type{});
  return true;
}

bool BoxPairs::findMarkedPairs(const qrArrayClass<bool>& marked, qrArrayClass<Found>& found) const {
  ScratchArray<MarkedPair> pairs;
  if (!findMarkedPairsUnordered(marked, pairs)) return false;
  orderMarkedPairs(pairs, found);
  return true;
}

void BoxPairs::orderMarkedPairs(const qrArrayClass<MarkedPair>& pairs, qrArrayClass<Found>& found) const {
  found.count = 0;
  if (pairs.count == 0) return;
  found.expandTo(pairs.count);
  for (int k = 0; k < pairs.count; ++k) {
    const PairBox& c = boxes.data[pairs.data[k].later];
    const PairBox& earlier = boxes.data[pairs.data[k].earlier];
    found.data[k] =
        Found{0, c.xlo, earlier.xlo, std::max(c.ylo, earlier.ylo), pairs.data[k].later, pairs.data[k].earlier};
  }
  auto inCell = [](const Found& a, const Found& b) {
    if (a.xlo != b.xlo) return a.xlo < b.xlo;
    if (a.later != b.later) return a.later < b.later;
    return a.earlierXlo != b.earlierXlo ? a.earlierXlo < b.earlierXlo : a.earlier < b.earlier;
  };
  std::sort(found.data, found.data + found.count, inCell);
  // A pair's cell holds the lower-left corner of its common box, and the
  // cells go by row, then column: where those corners rise (or stay) along
  // this order as their x does, every grid puts the pairs' cells in this
  // order too, and none need be laid out (a later pass's few pairs, among
  // thousands of boxes).
  bool rising = true;
  for (int k = 1; k < found.count; ++k) rising = rising && found.data[k - 1].cornerY <= found.data[k].cornerY;
  if (rising) return;
  // Nor where the corners lie in one row of the grid's finest cells (a
  // tangle's second pass: a few pairs round one point): each coarser grid
  // the layout may settle on halves the rows, and its cells' places are
  // those of the finest ones halved, exactly, so that they share a row
  // there too; within a row the cells go by column, as x does. Only the
  // cells' size is worked out, not the count of every box's cells.
  gather();
  if (gridPending && gridRowsAgree(found)) return;
  layOutGrid();
  if (columns == 1 && rows == 1) return;
  for (int k = 0; k < found.count; ++k) found.data[k].cell = cellOf(found.data[k].xlo, found.data[k].cornerY);
  std::sort(found.data, found.data + found.count,
            [&](const Found& a, const Found& b) { return a.cell != b.cell ? a.cell < b.cell : inCell(a, b); });
}

bool BoxPairs::gridRowsAgree(const qrArrayClass<Found>& found) const {
  const double perFinest = 1 / firstCellSize();
  // (With the rows capped, the top one would not halve with the rest.)
  if (!(std::floor((y1 - y0) * perFinest) + 1 < kMaxCellsPerAxis)) return false;
  auto row = [&](double y) { return std::floor((y - y0) * perFinest); };
  const double first = row(found.data[0].cornerY);
  for (int k = 1; k < found.count; ++k)
    if (row(found.data[k].cornerY) != first) return false;
  return true;
}
