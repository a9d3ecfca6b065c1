#include "geometry/BoxPairs.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "geometry/ShortRunSort.h"

namespace {

// Cells a side at most; far larger coordinate ranges take larger cells.
constexpr int kMaxCellsPerAxis = 1 << 20;
// Up to this many boxes go into one cell, when each would meet no more than
// about kOneCellMeetings others in a sweep along x.
constexpr int kOneCell = 4096;
constexpr double kOneCellMeetings = 32;

}  // namespace

int BoxPairs::cellX(double x) const {
  const double c = (x - x0) * perUnit;
  return c <= 0 ? 0 : (c >= columns - 1 ? columns - 1 : static_cast<int>(c));
}

int BoxPairs::cellY(double y) const {
  const double c = (y - y0) * perUnit;
  return c <= 0 ? 0 : (c >= rows - 1 ? rows - 1 : static_cast<int>(c));
}

int64_t BoxPairs::cellOf(double x, double y) const { return static_cast<int64_t>(cellY(y)) * columns + cellX(x); }

BoxPairs::BoxPairs(const qrArrayClass<PairBox>& boxes_) : boxes(boxes_) {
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
  ScratchArray<double> sizes;
  for (int b = 0; b < n; ++b) {
    const PairBox& box = boxes.data[b];
    if (usable(box)) sizes.add(std::max(box.xhi - box.xlo, box.yhi - box.ylo));
  }
  // Cells the size of the median box: most boxes lie in one to four cells,
  // and a few long ones do not make every cell large. The grid grows
  // coarser while the boxes would take more than a few entries each.
  std::nth_element(sizes.data, sizes.data + sizes.count / 2, sizes.data + sizes.count);
  double cell = std::max(sizes.data[sizes.count / 2], extent / kMaxCellsPerAxis);
  if (!(cell > 0)) cell = extent > 0 ? extent : 1;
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

void BoxPairs::buildEntries() const {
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
  entries.count = 0;  // (the one-cell entries need not move with the list)
  entries.expandTo(entryCount);
  int at = 0;
  for (int b = 0; b < boxes.count; ++b) {
    const PairBox& box = boxes.data[b];
    if (!usable(box)) continue;
    const int cx0 = cellX(box.xlo), cx1 = cellX(box.xhi), cy0 = cellY(box.ylo), cy1 = cellY(box.yhi);
    for (int cy = cy0; cy <= cy1; ++cy)
      for (int cx = cx0; cx <= cx1; ++cx)
        entries.data[at++] = Entry{static_cast<int64_t>(cy) * columns + cx, box.xlo, b};
  }
  std::sort(entries.data, entries.data + at, [](const Entry& a, const Entry& b) {
    if (a.cell != b.cell) return a.cell < b.cell;
    return a.xlo != b.xlo ? a.xlo < b.xlo : a.box < b.box;
  });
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

bool BoxPairs::findMarkedPairs(const qrArrayClass<bool>& marked, qrArrayClass<Found>& found) const {
  static_assert(kFewMarked <= 64, "one bit a marked box");
  int few[kFewMarked];
  int count = 0, markedCount = 0;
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
      if (markedCount++ == kFewMarked) return false;
      if (usable(boxes.data[b])) few[count++] = b;
    }
  }
  if (count == 0) return true;
  // Each marked box's bit in the strips it reaches across the marked boxes'
  // bounds, on either axis: a box is tested only against the marked boxes
  // that reach its strips on both, nearly always none.
  double xlo = HUGE_VAL, xhi = -HUGE_VAL, ylo = HUGE_VAL, yhi = -HUGE_VAL;
  for (int k = 0; k < count; ++k) {
    const PairBox& m = boxes.data[few[k]];
    xlo = std::min(xlo, m.xlo), xhi = std::max(xhi, m.xhi);
    ylo = std::min(ylo, m.ylo), yhi = std::max(yhi, m.yhi);
  }
  const Strips alongX(xlo, xhi), alongY(ylo, yhi);
  uint64_t inColumn[Strips::kCount] = {}, inRow[Strips::kCount] = {};
  uint64_t reached = 0;  // a bit for each strip along x that a marked box reaches
  for (int k = 0; k < count; ++k) {
    const PairBox& m = boxes.data[few[k]];
    for (int s = alongX.at(m.xlo), e = alongX.at(m.xhi); s <= e; ++s) {
      inColumn[s] |= uint64_t(1) << k;
      reached |= uint64_t(1) << s;
    }
    for (int s = alongY.at(m.ylo), e = alongY.at(m.yhi); s <= e; ++s) inRow[s] |= uint64_t(1) << k;
  }
  const bool oneCell = columns == 1 && rows == 1;
  for (int b = 0; b < boxes.count; ++b) {
    const PairBox& o = boxes.data[b];
    if (o.xhi < xlo || o.xlo > xhi) continue;  // beside every marked box
    const int first = alongX.at(o.xlo), last = alongX.at(o.xhi);
    // Most boxes reach no strip along x that a marked box reaches: one test
    // on the bits first to last (past bit 63 the shift wraps to 0).
    if ((reached & ((uint64_t(2) << last) - (uint64_t(1) << first))) == 0) continue;
    uint64_t near = 0, nearRow = 0;
    for (int s = first; s <= last; ++s) near |= inColumn[s];
    for (int s = alongY.at(o.ylo), e = alongY.at(o.yhi); s <= e; ++s) nearRow |= inRow[s];
    for (near &= nearRow; near != 0; near &= near - 1) {
      const int mi = few[std::countr_zero(near)];
      const PairBox& m = boxes.data[mi];
      // A pair of two marked boxes is taken from the lower index.
      if (b == mi || !m.meets(o) || (marked.data[b] && b < mi) || !usable(o)) continue;
      const bool mLater = m.xlo != o.xlo ? m.xlo > o.xlo : mi > b;
      const PairBox& c = mLater ? m : o;
      const PairBox& earlier = mLater ? o : m;
      const int64_t cell = oneCell ? 0 : cellOf(c.xlo, std::max(m.ylo, o.ylo));
      found.add(Found{cell, c.xlo, earlier.xlo, mLater ? mi : b, mLater ? b : mi});
    }
  }
  std::sort(found.data, found.data + found.count, [](const Found& a, const Found& b) {
    if (a.cell != b.cell) return a.cell < b.cell;
    if (a.xlo != b.xlo) return a.xlo < b.xlo;
    if (a.later != b.later) return a.later < b.later;
    return a.earlierXlo != b.earlierXlo ? a.earlierXlo < b.earlierXlo : a.earlier < b.earlier;
  });
  return true;
}
