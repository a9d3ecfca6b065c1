#pragma once
// Point and rectangle arithmetic.
#include "platform/quickdraw/QDTypes.h"

void SetRect(Rect* r, int16_t left, int16_t top, int16_t right, int16_t bottom);
void OffsetRect(Rect* r, int16_t dh, int16_t dv);
void InsetRect(Rect* r, int16_t dh, int16_t dv);
// The intersection; an empty result is set to 0, 0, 0, 0 and answers false.
bool SectRect(const Rect* a, const Rect* b, Rect* dst);
void UnionRect(const Rect* a, const Rect* b, Rect* dst);
// Right and bottom edges are outside, as for pixels.
bool PtInRect(Point pt, const Rect* r);
bool EmptyRect(const Rect* r);
bool EqualRect(const Rect* a, const Rect* b);
void SetPt(Point* pt, int16_t h, int16_t v);
void AddPt(Point src, Point* dst);
void SubPt(Point src, Point* dst);
bool EqualPt(Point a, Point b);

// A rectangle clamped to the 16-bit coordinate range.
Rect MakeRect(long left, long top, long right, long bottom);
