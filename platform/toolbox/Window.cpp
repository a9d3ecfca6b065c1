/*
 * Moves a window's content without resizing it, keeping its port's screen offset in step.
 */
#include "platform/toolbox/Window.h"

namespace platform {

void Window::moveTo(int32_t left, int32_t top) {
  const int32_t w = width(), h = height();
  content = IntRect{left, top, left + w, top + h};
  port.screenOffset = Point{int16_t(top), int16_t(left)};
}

}  // namespace platform
