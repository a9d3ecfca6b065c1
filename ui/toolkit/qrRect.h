// qrRect: the toolkit's integer rectangle.
//
// Edges are in the coordinates of whatever holds the rectangle, y growing
// downwards; nothing keeps left <= right or top <= bottom. The derived
// operations go through the virtual accessors, so a rectangle class that
// overrides an edge accessor changes them too. Divisions truncate toward 0.
#pragma once

#include <iosfwd>

class qrPoint;
struct Rect;

class qrRect {
 public:
  enum eWidthPin : long { eWidthPinLeft = 0, eWidthPinRight = 1, eWidthPinCenter = 2 };
  enum eHeightPin : long { eHeightPinTop = 0, eHeightPinBottom = 1, eHeightPinMiddle = 2 };

  qrRect() = default;
  qrRect(long l, long t, long r, long b) : left(l), top(t), right(r), bottom(b) {}
  qrRect(const qrRect& other) = default;
  virtual ~qrRect() = default;

  virtual qrRect operator=(const qrRect& other);

  virtual long Left() const { return left; }
  virtual long Top() const { return top; }
  virtual long Right() const { return right; }
  virtual long Bottom() const { return bottom; }
  virtual long Center() const { return Left() + (Right() - Left()) / 2; }
  virtual long Middle() const { return Top() + (Bottom() - Top()) / 2; }

  virtual void SetLeft(long l) { left = l; }
  virtual void SetTop(long t) { top = t; }
  virtual void SetRight(long r) { right = r; }
  virtual void SetBottom(long b) { bottom = b; }

  virtual void SetWidth(long w, eWidthPin pin);
  virtual void SetHeight(long h, eHeightPin pin);
  virtual void MoveTopTo(long y) { Offset(0, y - Top()); }
  virtual void MoveLeftTo(long x) { Offset(x - Left(), 0); }
  virtual void MoveTo(long x, long y) { Offset(x - Left(), y - Top()); }
  virtual void IncreaseHeight(long d, eHeightPin pin) { SetHeight(Height() + d, pin); }
  virtual void IncreaseWidth(long d, eWidthPin pin) { SetWidth(Width() + d, pin); }
  virtual void Inset(long dx, long dy);
  virtual void SetCenter(long x, long y) {
    SetHCenter(x);
    SetVCenter(y);
  }
  virtual void SetHCenter(long x) { Offset(x - Center(), 0); }
  virtual void SetVCenter(long y) { Offset(0, y - Middle()); }
  virtual long Width() const { return Right() - Left(); }
  virtual long Height() const { return Bottom() - Top(); }
  virtual void SetLTRB(long l, long t, long r, long b);
  virtual void SetLTWH(long l, long t, long w, long h) { SetLTRB(l, t, l + w, t + h); }
  virtual void Normal() { Offset(-Left(), -Top()); }
  virtual void Offset(long dx, long dy);
  // All four edges count as inside.
  virtual bool PtInRect(const qrPoint& p) const;
  // The platform's 16-bit rectangle, each edge clamped to the 16-bit range.
  virtual void GetPlatformRect(Rect* out) const;

  long left = 0;
  long top = 0;
  long right = 0;
  long bottom = 0;
};

// Readable in a failing test: "qrRect(left, top, right, bottom)".
void PrintTo(const qrRect& r, std::ostream* os);
