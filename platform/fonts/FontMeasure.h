#pragma once

#include "platform/fonts/InstalledFont.h"

namespace platform {

// Text measurement through FreeType, standing in for the platform's text
// layout service.
struct FontMeasure {
  // The horizontal extent of "M" set in the font at the integer part of
  // the size, in whole points (one point per pixel at 72 dpi); 0 when it
  // cannot be measured.
  static int emWidth(const InstalledFont& font, double size);
};

}  // namespace platform
