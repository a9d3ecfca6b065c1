/*
 * Draws simple shapes on the current QuickDraw port. Each call builds a PenScope, which saves the
 * pen and foreground, sets known ones, and puts both back when the function returns. Coordinates
 * pass through qrCut16 or a platform Rect on the way.
 */
#include "ui/toolkit/qrShapes.h"

#include "platform/quickdraw/QuickDraw.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrPlatformValues.h"

namespace qrShapes {

ForeColorScope::ForeColorScope(const RGBColor& colour) {
  GetForeColor(&m_Saved);
  RGBForeColor(&colour);
}

ForeColorScope::~ForeColorScope() { RGBForeColor(&m_Saved); }

RGBColor Rgb(const qrColor& c) { return RGBColor{c.R(), c.G(), c.B()}; }

RGBColor Grey(unsigned short level) { return RGBColor{level, level, level}; }

namespace {

// Pen size and foreground for one shape.
class PenScope {
 public:
  // PenNormal clears whatever mode and pattern earlier drawing left. It also sets the size back to
  // one pixel, so PenSize has to come after it.
  PenScope(const RGBColor& colour, int penSize) : m_Fore(colour) {
    GetPenState(&m_Saved);
    PenNormal();
    PenSize(static_cast<int16_t>(penSize), static_cast<int16_t>(penSize));
  }
  ~PenScope() { SetPenState(&m_Saved); }

 private:
  ForeColorScope m_Fore;
  PenState m_Saved;
};

Rect platformRect(const qrRect& r) {
  Rect out;
  r.GetPlatformRect(&out);
  return out;
}

}  // namespace

void Line(long x1, long y1, long x2, long y2, const RGBColor& colour, int penSize) {
  PenScope pen(colour, penSize);
  MoveTo(qrCut16(x1), qrCut16(y1));
  LineTo(qrCut16(x2), qrCut16(y2));
}

void Polyline(const long* xy, int n, const RGBColor& colour, int penSize) {
  // An empty list returns before the first point is read. Otherwise xy must hold 2 * n numbers: n
  // = 3 moves to (xy[0], xy[1]) and draws to (xy[2], xy[3]) and (xy[4], xy[5]). A single point
  // only moves the pen.
  if (n <= 0) return;
  PenScope pen(colour, penSize);
  MoveTo(qrCut16(xy[0]), qrCut16(xy[1]));
  for (int i = 1; i < n; ++i) LineTo(qrCut16(xy[2 * i]), qrCut16(xy[2 * i + 1]));
}

// Here and below, the leading :: picks the QuickDraw call over this namespace's function of the
// same name.
void PaintRect(const qrRect& r, const RGBColor& colour) {
  PenScope pen(colour, 1);
  const Rect p = platformRect(r);
  ::PaintRect(&p);
}

void FrameRoundRect(const qrRect& r, int ovalWidth, int ovalHeight, const RGBColor& colour) {
  PenScope pen(colour, 1);
  const Rect p = platformRect(r);
  ::FrameRoundRect(&p, static_cast<int16_t>(ovalWidth), static_cast<int16_t>(ovalHeight));
}

void PaintRoundRect(const qrRect& r, int ovalWidth, int ovalHeight, const RGBColor& colour) {
  PenScope pen(colour, 1);
  const Rect p = platformRect(r);
  ::PaintRoundRect(&p, static_cast<int16_t>(ovalWidth), static_cast<int16_t>(ovalHeight));
}

void FrameArc(const qrRect& r, int startAngle, int arcAngle, const RGBColor& colour) {
  PenScope pen(colour, 1);
  const Rect p = platformRect(r);
  ::FrameArc(&p, static_cast<int16_t>(startAngle), static_cast<int16_t>(arcAngle));
}

void PaintOval(const qrRect& r, const RGBColor& colour) {
  PenScope pen(colour, 1);
  const Rect p = platformRect(r);
  ::PaintOval(&p);
}

}  // namespace qrShapes
