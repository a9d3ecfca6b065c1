// MViewport: a viewer's pixel frame in its window's coordinates (y growing
// downwards). The Set-Up window's viewers pass (0, width - 1, height - 1, 0),
// so that dividing a vertical offset by (top - bottom) makes a drag upwards
// positive.
#pragma once

#include <ostream>

struct MViewport {
  int left, right, bottom, top;

  // Leaves the four values unset, as the viewer's own records expect.
  MViewport() = default;
  constexpr MViewport(int l, int r, int b, int t) : left(l), right(r), bottom(b), top(t) {}

  // The frame of a viewer of that size: (0, width - 1, height - 1, 0).
  static constexpr MViewport ofSize(int width, int height) { return MViewport(0, width - 1, height - 1, 0); }

  constexpr bool operator==(const MViewport&) const = default;
};

inline void PrintTo(const MViewport& v, std::ostream* os) {
  *os << "(" << v.left << ", " << v.right << ", " << v.bottom << ", " << v.top << ")";
}
