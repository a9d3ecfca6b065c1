#include "geometry/BoxPairs.h"

#include <cmath>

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

namespace {

// Puts one-cell entries in order of xlo, then box. A glyph's edges come loop
// by loop, and along a loop xlo mostly rises or falls for many edges in a
// row: such runs are found (falling ones turned round) and merged, which
// takes far fewer comparisons than sorting the entries from scratch.
template <class Entry>
void sortByRuns(Entry* data, int n) {
  auto before = [](const Entry& a, const Entry& b) { return a.xlo != b.xlo ? a.xlo < b.xlo : a.box < b.box; };
  ScratchArray<int> runStart;
  for (int i = 0; i < n;) {
    runStart.add(i);
    int j = i + 1;
    if (j < n && data[j].xlo < data[i].xlo) {
      // Strictly falling, so that turned round it is in order.
      while (j < n && data[j].xlo < data[j - 1].xlo) ++j;
      std::reverse(data + i, data + j);
    } else {
      // Boxes come in rising index order here: rising or level xlo is in order.
      while (j < n && !before(data[j], data[j - 1])) ++j;
    }
    i = j;
  }
  if (runStart.count <= 1) return;
  runStart.add(n);
  ScratchArray<Entry> other;
  other.expandTo(n);
  Entry *from = data, *to = other.data;
  while (runStart.count > 2) {
    int kept = 0;
    for (int r = 0; r + 1 < runStart.count; r += 2) {
      const int lo = runStart.data[r], mid = runStart.data[r + 1];
      const int hi = r + 2 < runStart.count ? runStart.data[r + 2] : mid;
      std::merge(from + lo, from + mid, from + mid, from + hi, to + lo, before);
      runStart.data[kept++] = lo;
    }
    runStart.data[kept++] = n;
    runStart.count = kept;
    std::swap(from, to);
  }
  if (from != data) std::copy(from, from + n, data);
}

}  // namespace

BoxPairs::BoxPairs(const qrArrayClass<PairBox>& boxes_) : boxes(boxes_) {
  const int n = boxes.count;
  double x1 = 0, y1 = 0, widths = 0;
  // The one-cell entries are written on the way: nearly every glyph takes
  // one cell.
  entries.expandTo(n);
  int usable = 0;
  for (int b = 0; b < n; ++b) {
    const PairBox& box = boxes.data[b];
    if (box.isEmpty() || !std::isfinite(box.xlo + box.xhi + box.ylo + box.yhi)) continue;
    if (usable == 0) x0 = box.xlo, x1 = box.xhi, y0 = box.ylo, y1 = box.yhi;
    entries.data[usable++] = Entry{0, box.xlo, b};
    x0 = std::min(x0, box.xlo), x1 = std::max(x1, box.xhi);
    y0 = std::min(y0, box.ylo), y1 = std::max(y1, box.yhi);
    widths += box.xhi - box.xlo;
  }
  entries.count = usable;
  if (usable == 0) return;
  // Boxes that a sweep along x compares with few others each (a glyph's
  // edges) are swept faster in one cell: a box meets about twice the summed
  // widths over the whole width of others as the sweep passes.
  if (usable <= kOneCell && 2 * widths <= kOneCellMeetings * (x1 - x0)) {
    sortByRuns(entries.data, usable);
    return;
  }
  ScratchArray<double> sizes;
  for (int b = 0; b < n; ++b) {
    const PairBox& box = boxes.data[b];
    if (!box.isEmpty() && std::isfinite(box.xlo + box.xhi + box.ylo + box.yhi))
      sizes.add(std::max(box.xhi - box.xlo, box.yhi - box.ylo));
  }
  // Cells the size of the median box: most boxes lie in one to four cells,
  // and a few long ones do not make every cell large. The grid grows
  // coarser while the boxes would take more than a few entries each.
  std::nth_element(sizes.data, sizes.data + sizes.count / 2, sizes.data + sizes.count);
  const double extent = std::max(x1 - x0, y1 - y0);
  double cell = std::max(sizes.data[sizes.count / 2], extent / kMaxCellsPerAxis);
  if (!(cell > 0)) cell = extent > 0 ? extent : 1;
  int64_t total = 0;
  for (int attempt = 0; attempt < 64; ++attempt) {
    perUnit = 1 / cell;
    columns = static_cast<int>(std::min<double>(kMaxCellsPerAxis, std::floor((x1 - x0) * perUnit) + 1));
    rows = static_cast<int>(std::min<double>(kMaxCellsPerAxis, std::floor((y1 - y0) * perUnit) + 1));
    total = 0;
    for (int b = 0; b < n && total <= 8LL * sizes.count; ++b) {
      const PairBox& box = boxes.data[b];
      if (box.isEmpty() || !std::isfinite(box.xlo + box.xhi + box.ylo + box.yhi)) continue;
      total += static_cast<int64_t>(cellX(box.xhi) - cellX(box.xlo) + 1) * (cellY(box.yhi) - cellY(box.ylo) + 1);
    }
    if (total <= 8LL * sizes.count) break;
    cell *= 2;
  }
  entries.expandTo(static_cast<int>(total));
  int at = 0;
  for (int b = 0; b < n; ++b) {
    const PairBox& box = boxes.data[b];
    if (box.isEmpty() || !std::isfinite(box.xlo + box.xhi + box.ylo + box.yhi)) continue;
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
