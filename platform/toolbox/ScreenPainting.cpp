/*
 * Draws in the current port through QuickDraw, leaving the port's foreground colour set to the
 * grey used.
 */
#include "platform/toolbox/ScreenPainting.h"

#include <algorithm>

#include "platform/quickdraw/QuickDraw.h"

namespace platform {

void paintGrey(const IntRect& r, uint16_t grey) {
  const RGBColor c{grey, grey, grey};
  RGBForeColor(&c);
  const Rect q = toRect(r);
  PaintRect(&q);
}

void drawTextAt(const std::string& text, int32_t x, int32_t baseline, uint16_t grey) {
  const RGBColor c{grey, grey, grey};
  RGBForeColor(&c);
  MoveTo(int16_t(x), int16_t(baseline));
  // Longer text is cut: of 300 bytes, the first 255 are drawn.
  DrawText(text.data(), 0, int16_t(std::min<size_t>(text.size(), 255)));
}

}  // namespace platform
