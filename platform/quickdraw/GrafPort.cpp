/*
 * Sets up, resizes and moves the origin of a port, keeping portRect, the visible region and the
 * pixel map in step with the buffer. create allocates the pixels first because resetState takes
 * its sizes from them. drawableArea then combines those regions for the painting code.
 */
#include "platform/quickdraw/GrafPort.h"

#include "platform/quickdraw/Pattern.h"
#include "platform/quickdraw/Polygon.h"

namespace platform {

namespace {

// QuickDraw's wide-open clip.
const IntRect kWideOpen{-32767, -32767, 32767, 32767};

}  // namespace

bool GrafPort::create(int32_t width, int32_t height, uint32_t fill) {
  if (!pixels.allocate(width, height, fill)) return false;
  resetState();
  return true;
}

void GrafPort::resetState() {
  portRect = Rect{0, 0, int16_t(pixels.height()), int16_t(pixels.width())};
  clip = Region::fromRect(kWideOpen);
  vis = Region::fromRect(portRect);
  pen = PenState{};
  pen.pnSize = Point{1, 1};
  pen.pnMode = patCopy;
  GetIndPattern(&pen.pnPat, sysPatListID, kSysPatBlack);
  penLevel = 0;
  fore = RGBColor{0, 0, 0};
  back = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
  txFont = systemFont;
  txFace = normal;
  txSize = 0;
  txMode = srcOr;
  recording.reset();
  pixMap = PixMap{pixels.data(), pixels.rowBytes(), portRect, 32, 3, 8, this, 0};
}

bool GrafPort::resize(int32_t width, int32_t height, uint32_t fill) {
  if (!pixels.resize(width, height, fill)) return false;
  // The origin stays where setOrigin put it: a port with left 10 resized to width 50 gets right
  // 60.
  portRect.right = int16_t(portRect.left + width);
  portRect.bottom = int16_t(portRect.top + height);
  vis = Region::fromRect(portRect);
  pixMap.bounds = portRect;
  // Resizing can move the pixels, so the pixel map must take its address and row length afresh.
  pixMap.rowBytes = pixels.rowBytes();
  pixMap.baseAddr = pixels.data();
  return true;
}

void GrafPort::setOrigin(int16_t h, int16_t v) {
  // Both distances are taken before portRect is overwritten, as vis has to move by the difference.
  const int32_t dx = h - portRect.left, dy = v - portRect.top;
  portRect = Rect{v, h, int16_t(v + pixels.height()), int16_t(h + pixels.width())};
  vis.offset(dx, dy);
  pixMap.bounds = portRect;
}

Region drawableArea(const GrafPort& port) { return port.clip & port.vis & Region::fromRect(port.portRect); }

}  // namespace platform
