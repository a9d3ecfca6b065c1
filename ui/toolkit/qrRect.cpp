/*
 * Resizes, moves, tests and converts a rectangle by its edges. Inset and Offset work out all four
 * new edges before SetLTRB stores them, unsorted.
 */
#include "ui/toolkit/qrRect.h"

#include <ostream>

#include "platform/quickdraw/QDTypes.h"
#include "ui/toolkit/qrPoint.h"

namespace {

short clamp16(long v) {
  if (v < -32768) return -32768;
  if (v > 32767) return 32767;
  return static_cast<short>(v);
}

}  // namespace

// Copies the fields directly, past the virtual accessors, and returns a separate copy rather than
// a reference.
qrRect qrRect::operator=(const qrRect& other) {
  left = other.left;
  top = other.top;
  right = other.right;
  bottom = other.bottom;
  return *this;
}

void qrRect::SetWidth(long w, eWidthPin pin) {
  switch (pin) {
    case eWidthPinLeft: SetRight(Left() + w); break;
    case eWidthPinRight: SetLeft(Right() - w); break;
    case eWidthPinCenter: {
      long c = Center();
      SetLeft(c - w / 2);
      SetRight(c + w / 2);
      // Halving drops the odd pixel: for 0 to 10 set to width 5, the centre 5 gives 3 to 7, and
      // this step makes it 3 to 8.
      if (Width() < w) SetRight(Right() + 1);  // the odd pixel goes to the right
      break;
    }
  }
}

void qrRect::SetHeight(long h, eHeightPin pin) {
  switch (pin) {
    case eHeightPinTop: SetBottom(Top() + h); break;
    case eHeightPinBottom: SetTop(Bottom() - h); break;
    case eHeightPinMiddle: {
      // Read before either edge moves, since Middle() is worked out from both.
      long m = Middle();
      SetTop(m - h / 2);
      SetBottom(m + h / 2);
      if (Height() < h) SetBottom(Bottom() + 1);
      break;
    }
  }
}

// Negative amounts grow the rectangle; too large ones cross its edges, as 0 to 4 inset by 3 gives
// 3 to 1.
void qrRect::Inset(long dx, long dy) { SetLTRB(Left() + dx, Top() + dy, Right() - dx, Bottom() - dy); }

void qrRect::SetLTRB(long l, long t, long r, long b) {
  SetLeft(l);
  SetTop(t);
  SetRight(r);
  SetBottom(b);
}

void qrRect::Offset(long dx, long dy) { SetLTRB(Left() + dx, Top() + dy, Right() + dx, Bottom() + dy); }

bool qrRect::PtInRect(const qrPoint& p) const {
  return Left() <= p.x() && p.x() <= Right() && Top() <= p.y() && p.y() <= Bottom();
}

void qrRect::GetPlatformRect(Rect* out) const {
  if (!out) return;
  out->left = clamp16(Left());
  out->top = clamp16(Top());
  out->right = clamp16(Right());
  out->bottom = clamp16(Bottom());
}

void PrintTo(const qrRect& r, std::ostream* os) {
  *os << "qrRect(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ')';
}
