#pragma once
// A set of pixels, kept as horizontal bands. Each band covers the rows
// [top, bottom) and holds sorted, disjoint, non-touching half-open x
// intervals [x0, x1) as a flat list x0, x1, x0, x1, ... Bands are sorted,
// disjoint and never empty, and two touching bands never hold the same
// intervals: one set of pixels has exactly one form, so equality is a plain
// comparison.
#include <cstdint>
#include <vector>

#include "platform/quickdraw/IntRect.h"
#include "platform/quickdraw/QDTypes.h"

namespace platform {

class Region {
 public:
  struct Band {
    int32_t top;
    int32_t bottom;
    std::vector<int32_t> xs;
    bool operator==(const Band&) const = default;
  };

  enum class Op { Intersect, Union, Difference, Xor };

  Region() = default;
  static Region fromRect(const IntRect& r);
  static Region fromRect(const Rect& r);

  bool empty() const { return fBands.empty(); }
  IntRect bounds() const;
  bool isRectangular() const;
  bool contains(int32_t x, int32_t y) const;
  bool intersects(const IntRect& r) const;
  const std::vector<Band>& bands() const { return fBands; }

  void clear() { fBands.clear(); }
  void offset(int32_t dx, int32_t dy);
  // Moves every vertical edge inward by dx and every horizontal edge by dy
  // (outward for negative values).
  Region inset(int32_t dx, int32_t dy) const;

  static Region combine(const Region& a, const Region& b, Op op);
  Region operator&(const Region& o) const { return combine(*this, o, Op::Intersect); }
  Region operator|(const Region& o) const { return combine(*this, o, Op::Union); }
  Region operator-(const Region& o) const { return combine(*this, o, Op::Difference); }
  Region operator^(const Region& o) const { return combine(*this, o, Op::Xor); }
  bool operator==(const Region& o) const = default;

 private:
  friend class RegionBuilder;
  void appendBand(int32_t top, int32_t bottom, std::vector<int32_t>&& xs);

  std::vector<Band> fBands;
};

// Collects horizontal runs in any order and any overlap, then builds the
// region they cover. The rasterisers use it for every shape.
class RegionBuilder {
 public:
  void addRun(int32_t y, int32_t x0, int32_t x1);
  void addRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  Region build();

 private:
  struct Run {
    int32_t y, x0, x1;
  };
  std::vector<Run> fRuns;
};

}  // namespace platform
