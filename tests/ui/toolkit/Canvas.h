// An offscreen port of white pixels with a device drawing into it.
#pragma once

#include <memory>

#include "platform/quickdraw/QuickDraw.h"
#include "ui/toolkit/qrDevice.h"

namespace toolkittest {

class Canvas {
 public:
  Canvas(int width, int height) {
    Rect bounds;
    SetRect(&bounds, 0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height));
    NewGWorld(&m_World, 32, &bounds, nullptr, nullptr, 0);
    // Whitens the port before a device exists, so pixels that no test draws on read 0x00FFFFFF.
    m_World->pixels.fill(0x00FFFFFF);
    device = std::make_unique<qrDevice>(m_World, qrRect(0, 0, width, height));
  }
  ~Canvas() {
    // The device was built on m_World and has to go first. Left to its own destructor it would
    // outlive the port, because members are destroyed after this body has run.
    device.reset();
    DisposeGWorld(m_World);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  uint32_t pixel(int x, int y) const { return m_World->pixels.rgb(x, y); }
  const platform::PixelBuffer& pixels() const { return m_World->pixels; }
  GWorldPtr world() const { return m_World; }

  std::unique_ptr<qrDevice> device;

 private:
  GWorldPtr m_World = nullptr;
};

}  // namespace toolkittest
