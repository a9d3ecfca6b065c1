#pragma once
// Small drawing steps the window server's own pictures (frames, menus) are
// made of, on the current port.
#include <string>

#include "platform/quickdraw/IntRect.h"

namespace platform {

void paintGrey(const IntRect& r, uint16_t grey);
// Mac OS Roman text with its baseline at x, baseline.
void drawTextAt(const std::string& text, int32_t x, int32_t baseline, uint16_t grey);

}  // namespace platform
