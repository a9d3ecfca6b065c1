#pragma once
// A rectangle in 32-bit coordinates, for the arithmetic that must not wrap
// at the 16-bit edges of Rect (regions, screen geometry).
#include <cstdint>

#include "platform/quickdraw/RectOps.h"

namespace platform {

struct IntRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return left >= right || top >= bottom; }
};

inline IntRect toIntRect(const Rect& r) { return IntRect{r.left, r.top, r.right, r.bottom}; }
// Clamped to the 16-bit range.
inline Rect toRect(const IntRect& r) { return MakeRect(r.left, r.top, r.right, r.bottom); }

}  // namespace platform
