/*
 * Selects the current port and reads or changes its settings and single pixels. Calls without a
 * port argument work on QDState::current(). The clip and colour setters change nothing when the
 * port or the argument is missing. Regions and colours are assigned to and from the caller's
 * variables, whereas the pixel map calls return a pointer into the port itself.
 */
#include "platform/quickdraw/Ports.h"

#include "platform/quickdraw/RectOps.h"

using platform::GrafPort;
using platform::QDState;
using platform::Region;

namespace {

// The eight colours of the old colour model.
bool oldColor(int32_t color, RGBColor& out) {
  // An unknown value returns false and leaves out unset, so ForeColor and BackColor keep the
  // port's colour.
  switch (color) {
    case whiteColor: out = RGBColor{0xFFFF, 0xFFFF, 0xFFFF}; return true;
    case blackColor: out = RGBColor{0, 0, 0}; return true;
    case yellowColor: out = RGBColor{0xFC00, 0xF37D, 0x052F}; return true;
    case magentaColor: out = RGBColor{0xF2D7, 0x0856, 0x84EC}; return true;
    case redColor: out = RGBColor{0xDD6B, 0x08C2, 0x06A2}; return true;
    case cyanColor: out = RGBColor{0x0241, 0xAB54, 0xEAFF}; return true;
    case greenColor: out = RGBColor{0x0000, 0x8000, 0x11B0}; return true;
    case blueColor: out = RGBColor{0x0000, 0x0000, 0xD400}; return true;
    default: return false;
  }
}

// Must be asked before touching the pixels, because PixelBuffer::at does no range check.
bool inBuffer(const GrafPort& p, int32_t h, int32_t v) {
  const int32_t x = platform::bufferX(p, h), y = platform::bufferY(p, v);
  return x >= 0 && y >= 0 && x < p.width() && y < p.height();
}

}  // namespace

void GetPort(GrafPtr* port) {
  if (port) *port = QDState::current();
}

// Null is accepted and leaves no current port.
void SetPort(GrafPtr port) { QDState::get().port = port; }

bool IsValidPort(CGrafPtr port) { return port != nullptr; }

Rect* GetPortBounds(CGrafPtr port, Rect* rect) {
  if (port && rect) *rect = port->portRect;
  return rect;
}

void SetOrigin(int16_t h, int16_t v) {
  if (GrafPort* p = QDState::current()) p->setOrigin(h, v);
}

RgnHandle GetPortVisibleRegion(CGrafPtr port, RgnHandle visRgn) {
  if (port && visRgn) *visRgn = port->vis;
  return visRgn;
}

RgnHandle GetPortClipRegion(CGrafPtr port, RgnHandle clipRgn) {
  if (port && clipRgn) *clipRgn = port->clip;
  return clipRgn;
}

void SetPortClipRegion(CGrafPtr port, RgnHandle clipRgn) {
  if (port && clipRgn) port->clip = *clipRgn;
}

// The pointer is to a member of the port, so it must not outlive the port.
PixMapHandle GetPortPixMap(CGrafPtr port) { return port ? &port->pixMap : nullptr; }

const BitMap* GetPortBitMapForCopyBits(CGrafPtr port) { return port ? &port->pixMap : nullptr; }

void GetClip(RgnHandle rgn) {
  if (GrafPort* p = QDState::current(); p && rgn) *rgn = p->clip;
}

void SetClip(RgnHandle rgn) {
  if (GrafPort* p = QDState::current(); p && rgn) p->clip = *rgn;
}

void ClipRect(const Rect* r) {
  if (GrafPort* p = QDState::current(); p && r) p->clip = Region::fromRect(*r);
}

void RGBForeColor(const RGBColor* color) {
  if (GrafPort* p = QDState::current(); p && color) p->fore = *color;
}

void RGBBackColor(const RGBColor* color) {
  if (GrafPort* p = QDState::current(); p && color) p->back = *color;
}

void GetForeColor(RGBColor* color) {
  if (GrafPort* p = QDState::current(); p && color) *color = p->fore;
}

void GetBackColor(RGBColor* color) {
  if (GrafPort* p = QDState::current(); p && color) *color = p->back;
}

void ForeColor(int32_t color) {
  RGBColor c;
  if (oldColor(color, c)) RGBForeColor(&c);
}

void BackColor(int32_t color) {
  RGBColor c;
  if (oldColor(color, c)) RGBBackColor(&c);
}

void GlobalToLocal(Point* pt) {
  GrafPort* p = QDState::current();
  if (!p || !pt) return;
  // Takes off the port's screen position, then adds its local origin. With screenOffset v 100, h
  // 50 and a portRect starting at top 10, left 20, global v 130, h 90 becomes 30, 40 and then 40,
  // 60.
  SubPt(p->screenOffset, pt);
  AddPt(Point{p->portRect.top, p->portRect.left}, pt);
}

void LocalToGlobal(Point* pt) {
  GrafPort* p = QDState::current();
  if (!p || !pt) return;
  // Undoes GlobalToLocal: v 40, h 60 in the same port becomes 30, 40 and then 130, 90.
  SubPt(Point{p->portRect.top, p->portRect.left}, pt);
  AddPt(p->screenOffset, pt);
}

void GetCPixel(int16_t h, int16_t v, RGBColor* color) {
  GrafPort* p = QDState::current();
  if (!p || !color) return;
  // Runs before the range test and the read, so both see the port as the hook leaves it.
  if (p->fetchPixels) p->fetchPixels(*p);
  *color = inBuffer(*p, h, v) ? platform::unpackRGB(p->pixels.rgb(platform::bufferX(*p, h), platform::bufferY(*p, v)))
                              : RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
}

void SetCPixel(int16_t h, int16_t v, const RGBColor* color) {
  GrafPort* p = QDState::current();
  // The buffer test guards the memory access; the area test applies the port's drawing limits.
  if (!p || !color || !inBuffer(*p, h, v) || !drawableArea(*p).contains(h, v)) return;
  p->pixels.setRGB(platform::bufferX(*p, h), platform::bufferY(*p, v), platform::packRGB(*color));
}
