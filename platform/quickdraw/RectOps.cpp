/*
 * Does the arithmetic on 16-bit points and rectangles. Sums and differences are worked out in long
 * and then clamped to -32768..32767, so a result past the range stops at its edge instead of
 * wrapping round. EmptyRect decides what counts as empty for the inset, the intersection and the
 * union.
 */
#include "platform/quickdraw/RectOps.h"

#include <algorithm>

namespace {

int16_t clamp16(long v) { return int16_t(std::clamp<long>(v, -32768, 32767)); }

}  // namespace

void SetRect(Rect* r, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  if (!r) return;
  r->left = left;
  r->top = top;
  r->right = right;
  r->bottom = bottom;
}

// Edges are clamped one by one, so a rectangle pushed past the range is squeezed: left 32760 and
// right 32767 moved by 10 both end at 32767.
void OffsetRect(Rect* r, int16_t dh, int16_t dv) {
  if (!r) return;
  *r = MakeRect(long(r->left) + dh, long(r->top) + dv, long(r->right) + dh, long(r->bottom) + dv);
}

void InsetRect(Rect* r, int16_t dh, int16_t dv) {
  if (!r) return;
  *r = MakeRect(long(r->left) + dh, long(r->top) + dv, long(r->right) - dh, long(r->bottom) - dv);
  // A width of 10 inset by 5 leaves left equal to right, which already counts as empty.
  if (EmptyRect(r)) *r = Rect{0, 0, 0, 0};
}

bool SectRect(const Rect* a, const Rect* b, Rect* dst) {
  Rect out{std::max(a->top, b->top), std::max(a->left, b->left), std::min(a->bottom, b->bottom),
           std::min(a->right, b->right)};
  if (EmptyRect(&out)) out = Rect{0, 0, 0, 0};
  if (dst) *dst = out;
  return !EmptyRect(&out);
}

void UnionRect(const Rect* a, const Rect* b, Rect* dst) {
  // An empty rectangle covers nothing, yet its coordinates would stretch the union, so the other
  // one is taken alone.
  if (EmptyRect(a)) {
    *dst = *b;
    return;
  }
  if (EmptyRect(b)) {
    *dst = *a;
    return;
  }
  *dst = Rect{std::min(a->top, b->top), std::min(a->left, b->left), std::max(a->bottom, b->bottom),
              std::max(a->right, b->right)};
}

bool PtInRect(Point pt, const Rect* r) {
  return r && pt.h >= r->left && pt.h < r->right && pt.v >= r->top && pt.v < r->bottom;
}

bool EmptyRect(const Rect* r) { return !r || r->left >= r->right || r->top >= r->bottom; }

bool EqualRect(const Rect* a, const Rect* b) {
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

void SetPt(Point* pt, int16_t h, int16_t v) {
  if (!pt) return;
  pt->h = h;
  pt->v = v;
}

void AddPt(Point src, Point* dst) {
  dst->h = clamp16(long(dst->h) + src.h);
  dst->v = clamp16(long(dst->v) + src.v);
}

void SubPt(Point src, Point* dst) {
  dst->h = clamp16(long(dst->h) - src.h);
  dst->v = clamp16(long(dst->v) - src.v);
}

bool EqualPt(Point a, Point b) { return a.h == b.h && a.v == b.v; }

Rect MakeRect(long left, long top, long right, long bottom) {
  return Rect{clamp16(top), clamp16(left), clamp16(bottom), clamp16(right)};
}
