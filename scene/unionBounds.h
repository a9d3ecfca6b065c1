// Grows a box to hold another; an empty box (minimum above maximum on some
// axis, as a member without extent reports) adds nothing, so its 1e20
// corners never leak into a union.
#pragma once

#include "core/Bounds3.h"

inline void unionBounds(Bounds3& into, const Bounds3& box) {
  if (box.isNull()) return;
  into.expand(box.minCorner());
  into.expand(box.maxCorner());
}
