/*
 * Does set arithmetic on pixel regions kept as bands of x intervals. combine cuts both operands
 * into slabs at their band edges, merges the two interval lists of a slab with a boundary sweep
 * and hands the result to appendBand, which keeps the banded form unique. Intersection tests and
 * insets are built on combine. RegionBuilder reaches the same form from loose runs, by sorting
 * them and appending one row at a time.
 */
#include "platform/quickdraw/Region.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// Interval lists combined by a sweep over their boundaries: each list
// toggles its inside flag at every boundary it holds.
template <class Pred>
std::vector<int32_t> mergeIntervals(const std::vector<int32_t>& a, const std::vector<int32_t>& b, Pred keep) {
  // Intersecting 0, 10 with 5, 15: at 0 only a is inside, at 5 both are, so 5 is written, at 10 a
  // ends, so 10 is written, and 15 changes nothing. The result is 5, 10.
  std::vector<int32_t> out;
  size_t i = 0, j = 0;
  bool inA = false, inB = false, cur = false;
  while (i < a.size() || j < b.size()) {
    const int32_t x = std::min(i < a.size() ? a[i] : std::numeric_limits<int32_t>::max(),
                               j < b.size() ? b[j] : std::numeric_limits<int32_t>::max());
    // Both lists step over a shared boundary before keep is asked. The union of 0, 5 and 5, 9 thus
    // sees no gap at 5 and comes out as 0, 9, which keeps intervals from touching.
    if (i < a.size() && a[i] == x) {
      inA = !inA;
      ++i;
    }
    if (j < b.size() && b[j] == x) {
      inB = !inB;
      ++j;
    }
    const bool now = keep(inA, inB);
    if (now != cur) {
      out.push_back(x);
      cur = now;
    }
  }
  return out;
}

std::vector<int32_t> mergeOp(const std::vector<int32_t>& a, const std::vector<int32_t>& b, Region::Op op) {
  switch (op) {
    case Region::Op::Intersect: return mergeIntervals(a, b, [](bool x, bool y) { return x && y; });
    case Region::Op::Union: return mergeIntervals(a, b, [](bool x, bool y) { return x || y; });
    case Region::Op::Difference: return mergeIntervals(a, b, [](bool x, bool y) { return x && !y; });
    case Region::Op::Xor: return mergeIntervals(a, b, [](bool x, bool y) { return x != y; });
  }
  return {};
}

// k only moves forward, so one sweep must ask for rows in ascending order and keep a separate k
// for each band list. Rows in a gap or past the last band get the shared empty list, which is
// static because a reference is returned.
const std::vector<int32_t>& intervalsAt(const std::vector<Region::Band>& bands, size_t& k, int32_t y) {
  static const std::vector<int32_t> none;
  while (k < bands.size() && bands[k].bottom <= y) ++k;
  return k < bands.size() && bands[k].top <= y ? bands[k].xs : none;
}

}  // namespace

Region Region::fromRect(const IntRect& r) {
  Region out;
  // An empty rectangle adds no band, since a band may not be empty.
  if (!r.empty()) out.fBands.push_back(Band{r.top, r.bottom, {r.left, r.right}});
  return out;
}

Region Region::fromRect(const Rect& r) { return fromRect(IntRect{r.left, r.top, r.right, r.bottom}); }

IntRect Region::bounds() const {
  if (fBands.empty()) return {};
  IntRect b{std::numeric_limits<int32_t>::max(), fBands.front().top, std::numeric_limits<int32_t>::min(),
            fBands.back().bottom};
  for (const Band& band : fBands) {
    // Intervals are sorted and a band has at least one, so front and back are its outermost edges.
    b.left = std::min(b.left, band.xs.front());
    b.right = std::max(b.right, band.xs.back());
  }
  return b;
}

bool Region::isRectangular() const { return fBands.size() == 1 && fBands[0].xs.size() == 2; }

bool Region::contains(int32_t x, int32_t y) const {
  for (const Band& band : fBands) {
    // Bands run downwards, so a row above this band lies in a gap and no later band can hold it.
    if (y < band.top) return false;
    if (y >= band.bottom) continue;
    for (size_t i = 0; i + 1 < band.xs.size(); i += 2)
      if (x >= band.xs[i] && x < band.xs[i + 1]) return true;
    return false;
  }
  return false;
}

bool Region::intersects(const IntRect& r) const { return !(*this & fromRect(r)).empty(); }

void Region::offset(int32_t dx, int32_t dy) {
  for (Band& band : fBands) {
    band.top += dy;
    band.bottom += dy;
    for (int32_t& x : band.xs) x += dx;
  }
}

Region Region::inset(int32_t dx, int32_t dy) const {
  // Erosion (or dilation) as the intersection (or union) of shifted copies,
  // one axis at a time; pen sizes are small, so the copies are few.
  Region out = *this;
  // The copies are shifted from base, not from acc, so the reach is exactly d. With d = 1 the
  // interval 0, 10 meets 1, 11 and -1, 9, which leaves 1, 9.
  auto shiftAll = [](const Region& base, int32_t d, bool horizontal) {
    const Op op = d > 0 ? Op::Intersect : Op::Union;
    const int32_t n = d > 0 ? d : -d;
    Region acc = base;
    for (int32_t k = 1; k <= n; ++k)
      for (int32_t s : {k, -k}) {
        Region moved = base;
        moved.offset(horizontal ? s : 0, horizontal ? 0 : s);
        acc = combine(acc, moved, op);
      }
    return acc;
  };
  if (dx) out = shiftAll(out, dx, true);
  if (dy) out = shiftAll(out, dy, false);
  return out;
}

// Bands must arrive from top to bottom. One that continues the last band with the same intervals
// lengthens it instead of being added, which keeps the form unique and equality a plain
// comparison.
void Region::appendBand(int32_t top, int32_t bottom, std::vector<int32_t>&& xs) {
  if (xs.empty() || top >= bottom) return;
  if (!fBands.empty() && fBands.back().bottom == top && fBands.back().xs == xs) {
    fBands.back().bottom = bottom;
    return;
  }
  fBands.push_back(Band{top, bottom, std::move(xs)});
}

Region Region::combine(const Region& a, const Region& b, Op op) {
  std::vector<int32_t> ys;
  ys.reserve(2 * (a.fBands.size() + b.fBands.size()));
  for (const auto* r : {&a, &b})
    for (const Band& band : r->fBands) {
      ys.push_back(band.top);
      ys.push_back(band.bottom);
    }
  // Between two neighbouring edges neither region changes, so one merge serves all rows of the
  // slab.
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  Region out;
  size_t ka = 0, kb = 0;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    const int32_t y = ys[i];
    out.appendBand(y, ys[i + 1], mergeOp(intervalsAt(a.fBands, ka, y), intervalsAt(b.fBands, kb, y), op));
  }
  return out;
}

void RegionBuilder::addRun(int32_t y, int32_t x0, int32_t x1) {
  if (x0 < x1) fRuns.push_back(Run{y, x0, x1});
}

void RegionBuilder::addRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  for (int32_t y = top; y < bottom; ++y) addRun(y, left, right);
}

Region RegionBuilder::build() {
  // With the runs ordered by row and left edge, one pass can join them. Runs 0-5, 5-8 and 10-12 on
  // a row become 0, 8, 10, 12; the <= below joins runs that merely touch.
  std::sort(fRuns.begin(), fRuns.end(),
            [](const Run& p, const Run& q) { return p.y != q.y ? p.y < q.y : p.x0 < q.x0; });
  Region out;
  size_t i = 0;
  while (i < fRuns.size()) {
    const int32_t y = fRuns[i].y;
    std::vector<int32_t> xs;
    for (; i < fRuns.size() && fRuns[i].y == y; ++i) {
      if (!xs.empty() && fRuns[i].x0 <= xs.back())
        xs.back() = std::max(xs.back(), fRuns[i].x1);
      else {
        xs.push_back(fRuns[i].x0);
        xs.push_back(fRuns[i].x1);
      }
    }
    out.appendBand(y, y + 1, std::move(xs));
  }
  // The builder is left empty and can collect another region.
  fRuns.clear();
  return out;
}

}  // namespace platform
