#pragma once
// A drawing port: a 32-bit pixel buffer with its local coordinate system,
// clip and visible regions, pen, colours and text settings. Window ports
// (whose buffer is the window's backing store) and offscreen worlds are the
// same kind of port.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/quickdraw/PixelBuffer.h"
#include "platform/quickdraw/Polygon.h"
#include "platform/quickdraw/QDRefs.h"
#include "platform/quickdraw/QDTypes.h"
#include "platform/quickdraw/Region.h"

// The pixel map of a port. bounds is the buffer's rectangle in the port's
// local coordinates. The pixels never move except when a window is resized,
// so baseAddr stays valid whether or not they are locked; the lock count is
// kept for callers that check it.
struct PixMap {
  uint8_t* baseAddr;
  int32_t rowBytes;
  Rect bounds;
  int16_t pixelSize;
  int16_t cmpCount;
  int16_t cmpSize;
  platform::GrafPort* port;
  int32_t lockCount;
};
typedef PixMap BitMap;
typedef PixMap* PixMapPtr;
typedef PixMap* PixMapHandle;

namespace platform {

struct GrafPort {
  // A port of width x height with its origin at 0, 0; false when the buffer
  // cannot be had.
  bool create(int32_t width, int32_t height, uint32_t fill);
  // Changes the buffer size keeping the pixels at their place (new ones get
  // fill); the visible region becomes the whole port.
  bool resize(int32_t width, int32_t height, uint32_t fill);
  // Moves the local coordinate system so that the buffer's top-left corner
  // is h, v; the visible region moves with it, the clip does not.
  void setOrigin(int16_t h, int16_t v);
  void resetState();

  int32_t width() const { return pixels.width(); }
  int32_t height() const { return pixels.height(); }
  IntRect localBounds() const { return IntRect{portRect.left, portRect.top, portRect.right, portRect.bottom}; }

  PixelBuffer pixels;
  PixMap pixMap{};
  Rect portRect{0, 0, 0, 0};
  Region clip;
  Region vis;
  PenState pen{};
  int16_t penLevel = 0;  // below 0: the pen is hidden
  RGBColor fore{0, 0, 0};
  RGBColor back{0xFFFF, 0xFFFF, 0xFFFF};
  int16_t txFont = systemFont;
  int16_t txFace = normal;
  int16_t txSize = 0;
  int16_t txMode = srcOr;
  // The screen position of the buffer's top-left pixel (window ports).
  Point screenOffset{0, 0};
  std::unique_ptr<Polygon> recording;  // set between OpenPoly and ClosePoly
  void* owner = nullptr;               // the window of a window port
  // Set on a port whose pixels mirror ones kept elsewhere (the screen's
  // port): brings them up to date before a pixel is read.
  std::function<void(GrafPort&)> fetchPixels;
};

// Local coordinates to buffer coordinates.
inline int32_t bufferX(const GrafPort& p, int32_t x) { return x - p.portRect.left; }
inline int32_t bufferY(const GrafPort& p, int32_t y) { return y - p.portRect.top; }

// The region QuickDraw may draw into: clip, visible region and buffer.
Region drawableArea(const GrafPort& port);

// A 16-bit colour as 0x00RRGGBB.
inline uint32_t packRGB(const RGBColor& c) {
  return (uint32_t(c.red >> 8) << 16) | (uint32_t(c.green >> 8) << 8) | uint32_t(c.blue >> 8);
}
inline RGBColor unpackRGB(uint32_t rgb) {
  return RGBColor{uint16_t(((rgb >> 16) & 0xFF) * 0x101), uint16_t(((rgb >> 8) & 0xFF) * 0x101),
                  uint16_t((rgb & 0xFF) * 0x101)};
}

}  // namespace platform
