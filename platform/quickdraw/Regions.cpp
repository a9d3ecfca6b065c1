/*
 * Offers region arithmetic through handles, with null checks in front of the Region methods that
 * do the work. Set operations and insets build a complete new region before it is assigned, which
 * is why a destination may also be a source. Coordinates come in as 16-bit values, are widened for
 * Region and are clamped again when bounds are handed back.
 */
#include "platform/quickdraw/Regions.h"

#include "platform/quickdraw/RectOps.h"
#include "platform/quickdraw/Region.h"

using platform::Region;

namespace {

void combine(RgnHandle a, RgnHandle b, RgnHandle dst, Region::Op op) {
  if (a && b && dst) *dst = Region::combine(*a, *b, op);
}

}  // namespace

// The region is allocated here and must be released with DisposeRgn.
RgnHandle NewRgn() { return new Region(); }
void DisposeRgn(RgnHandle rgn) { delete rgn; }

void CopyRgn(RgnHandle src, RgnHandle dst) {
  if (src && dst) *dst = *src;
}

void SetEmptyRgn(RgnHandle rgn) {
  if (rgn) rgn->clear();
}

void SetRectRgn(RgnHandle rgn, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  if (rgn) *rgn = Region::fromRect(platform::IntRect{left, top, right, bottom});
}

void RectRgn(RgnHandle rgn, const Rect* r) {
  if (rgn && r) *rgn = Region::fromRect(*r);
}

void OffsetRgn(RgnHandle rgn, int16_t dh, int16_t dv) {
  if (rgn) rgn->offset(dh, dv);
}

void InsetRgn(RgnHandle rgn, int16_t dh, int16_t dv) {
  if (rgn) *rgn = rgn->inset(dh, dv);
}

void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst) { combine(a, b, dst, Region::Op::Intersect); }
void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst) { combine(a, b, dst, Region::Op::Union); }
void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst) { combine(a, b, dst, Region::Op::Difference); }
void XorRgn(RgnHandle a, RgnHandle b, RgnHandle dst) { combine(a, b, dst, Region::Op::Xor); }

bool PtInRgn(Point pt, RgnHandle rgn) { return rgn && rgn->contains(pt.h, pt.v); }

// Tests shared pixels, not bounds: a rectangle lying wholly in a hole of the region answers false.
bool RectInRgn(const Rect* r, RgnHandle rgn) {
  return r && rgn && rgn->intersects(platform::IntRect{r->left, r->top, r->right, r->bottom});
}

// A null handle equals nothing, not even another null handle.
bool EqualRgn(RgnHandle a, RgnHandle b) { return a && b && *a == *b; }
bool EmptyRgn(RgnHandle rgn) { return !rgn || rgn->empty(); }
bool IsRegionRectangular(RgnHandle rgn) { return rgn && rgn->isRectangular(); }

Rect* GetRegionBounds(RgnHandle rgn, Rect* bounds) {
  if (!bounds) return bounds;
  // A region may have been moved beyond 16 bits, so MakeRect clamps its bounds.
  const platform::IntRect b = rgn ? rgn->bounds() : platform::IntRect{};
  *bounds = MakeRect(b.left, b.top, b.right, b.bottom);
  return bounds;
}
