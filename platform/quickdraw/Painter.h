#pragma once
// Paints a shape through a port: the shape (a region in the port's local
// coordinates) is cut to the port's clip, visible region and buffer, then
// each pixel is set by the pattern and transfer mode.
#include "platform/quickdraw/GrafPort.h"

namespace platform {

struct PaintStyle {
  Pattern pattern;
  int16_t mode;  // pattern mode; source modes 0 to 7 act as their pattern modes
  RGBColor fore;
  RGBColor back;
};

void paintShape(GrafPort& port, const Region& shape, const PaintStyle& style);

// The styles of the shape verbs: the pen's pattern and mode, the background
// colour, inversion, and a given pattern copied.
PaintStyle penStyle(const GrafPort& port);
PaintStyle eraseStyle(const GrafPort& port);
PaintStyle invertStyle(const GrafPort& port);
PaintStyle fillStyle(const GrafPort& port, const Pattern& pattern);

}  // namespace platform
