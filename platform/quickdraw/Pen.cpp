/*
 * Keeps the pen of the current port and draws or records lines with it. QDState supplies the port,
 * and calls that rely on it do nothing when there is none. Line works out an end point and passes
 * it to LineTo, which either adds to the open polygon or paints through the port's drawable area.
 */
#include "platform/quickdraw/Pen.h"

#include "platform/quickdraw/Painter.h"
#include "platform/quickdraw/Pattern.h"
#include "platform/quickdraw/QDState.h"
#include "platform/quickdraw/RectOps.h"
#include "platform/quickdraw/ShapeRaster.h"

using platform::GrafPort;
using platform::QDState;

void PenNormal() {
  if (GrafPort* p = QDState::current()) {
    p->pen.pnSize = Point{1, 1};
    p->pen.pnMode = patCopy;
    GetIndPattern(&p->pen.pnPat, sysPatListID, kSysPatBlack);
  }
}

void PenSize(int16_t width, int16_t height) {
  // Point takes the vertical value first, hence the swapped order.
  if (GrafPort* p = QDState::current()) p->pen.pnSize = Point{height, width};
}

void PenMode(int16_t mode) {
  if (GrafPort* p = QDState::current()) p->pen.pnMode = mode;
}

void PenPat(const Pattern* pat) {
  if (GrafPort* p = QDState::current(); p && pat) p->pen.pnPat = *pat;
}

void GetPenState(PenState* state) {
  if (GrafPort* p = QDState::current(); p && state) *state = p->pen;
}

void SetPenState(const PenState* state) {
  if (GrafPort* p = QDState::current(); p && state) p->pen = *state;
}

void HidePen() {
  // Hiding nests: two calls from level 0 give -2, and two ShowPen calls are needed before lines
  // paint again.
  if (GrafPort* p = QDState::current()) --p->penLevel;
}

void ShowPen() {
  if (GrafPort* p = QDState::current()) ++p->penLevel;
}

void GetPen(Point* pt) {
  if (GrafPort* p = QDState::current(); p && pt) *pt = p->pen.pnLoc;
}

Point* GetPortPenSize(CGrafPtr port, Point* penSize) {
  if (port && penSize) *penSize = port->pen.pnSize;
  return penSize;
}

Point* GetPortPenLocation(CGrafPtr port, Point* penLocation) {
  if (port && penLocation) *penLocation = port->pen.pnLoc;
  return penLocation;
}

int32_t GetPortPenMode(CGrafPtr port) { return port ? port->pen.pnMode : int32_t(patCopy); }

void MoveTo(int16_t h, int16_t v) {
  if (GrafPort* p = QDState::current()) p->pen.pnLoc = Point{v, h};
}

void Move(int16_t dh, int16_t dv) {
  if (GrafPort* p = QDState::current()) AddPt(Point{dv, dh}, &p->pen.pnLoc);
}

void LineTo(int16_t h, int16_t v) {
  GrafPort* p = QDState::current();
  if (!p) return;
  const Point from = p->pen.pnLoc, to{v, h};
  // The pen moves before the tests below, so a recorded or hidden line still leaves it at the end
  // point.
  p->pen.pnLoc = to;
  if (p->recording) {
    const auto& pts = p->recording->points();
    // The start is added only when it differs from the last point: lines from A to B to C record
    // A, B, C, without a second B.
    if (pts.empty() || !EqualPt(pts.back(), from)) p->recording->add(from);
    p->recording->add(to);
    return;
  }
  if (p->penLevel < 0) return;
  const platform::Region area = drawableArea(*p);
  paintShape(*p, platform::rasterLine(from, to, p->pen.pnSize, area.bounds()), penStyle(*p));
}

void Line(int16_t dh, int16_t dv) {
  GrafPort* p = QDState::current();
  if (!p) return;
  // Works on a copy because LineTo still reads the line's start from pnLoc.
  Point to = p->pen.pnLoc;
  AddPt(Point{dv, dh}, &to);
  LineTo(to.h, to.v);
}
