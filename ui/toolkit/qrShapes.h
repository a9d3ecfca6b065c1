// qrShapes: the pen-model shapes the controls draw their looks with, on the
// current port (a device made for the control makes it current).
//
// Points follow the platform's pen: a one-pixel pen covers the pixel below
// and to the right of each point, so a line from a point to itself sets one
// pixel. Every call restores the foreground colour and pen it changes.
#pragma once

#include "platform/quickdraw/QDTypes.h"
#include "ui/toolkit/qrRect.h"

class qrColor;

namespace qrShapes {

// Sets the foreground for a while and gives the old one back after it.
class ForeColorScope {
 public:
  explicit ForeColorScope(const RGBColor& colour);
  ~ForeColorScope();
  ForeColorScope(const ForeColorScope&) = delete;
  ForeColorScope& operator=(const ForeColorScope&) = delete;

 private:
  RGBColor m_Saved;
};

RGBColor Rgb(const qrColor& c);
RGBColor Grey(unsigned short level);

void Line(long x1, long y1, long x2, long y2, const RGBColor& colour, int penSize = 1);
inline void Pixel(long x, long y, const RGBColor& colour) { Line(x, y, x, y, colour); }
// A polyline through n points (x0, y0, x1, y1, ...).
void Polyline(const long* xy, int n, const RGBColor& colour, int penSize = 1);
void PaintRect(const qrRect& r, const RGBColor& colour);
void FrameRoundRect(const qrRect& r, int ovalWidth, int ovalHeight, const RGBColor& colour);
void PaintRoundRect(const qrRect& r, int ovalWidth, int ovalHeight, const RGBColor& colour);
// Angles in degrees clockwise from twelve o'clock.
void FrameArc(const qrRect& r, int startAngle, int arcAngle, const RGBColor& colour);
void PaintOval(const qrRect& r, const RGBColor& colour);

}  // namespace qrShapes
