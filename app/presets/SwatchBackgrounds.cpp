#include "app/presets/SwatchBackgrounds.h"

#include <algorithm>
#include <cmath>

namespace {

using Shade = unsigned char (*)(double x, double y, int size);

unsigned char level(double v) { return static_cast<unsigned char>(std::clamp(std::lround(v), 0L, 255L)); }

// The room: the back wall is the middle square, floor, ceiling and side
// walls are the trapezoids around it, each darker towards the viewer.
unsigned char room(double x, double y, int size) {
  const double c = size / 2.0, wall = size * 0.22;
  const double dx = x - c, dy = y - c;
  if (std::fabs(dx) <= wall && std::fabs(dy) <= wall) {
    const bool window = std::fabs(dx) <= wall * 0.5 && dy >= -wall * 0.2 && dy <= wall * 0.75;
    return window ? 245 : 150;
  }
  const double depth = std::max(std::fabs(dx), std::fabs(dy)) / c;  // 0.44 at the back, 1 at the frame
  double base;
  if (std::fabs(dy) > std::fabs(dx))
    base = dy < 0 ? 120 : 175;  // floor below, ceiling above
  else
    base = 140;
  return level(base - 50 * (depth - 0.44));
}

// Bright bands curving about a point below the picture.
unsigned char bands(double x, double y, int size) {
  const double r = std::hypot(x - size * 0.3, y + size * 0.6);
  const double phase = std::fmod(r, size * 0.24) / (size * 0.24);  // 0 .. 1 across one band period
  const double glow = std::max(0.0, 1 - std::fabs(phase - 0.5) * 5);
  return level(28 + 190 * glow);
}

// The disc, its rim and the ground around it.
unsigned char disc(double x, double y, int size) {
  const double r = std::hypot(x - size / 2.0, y - size / 2.0), radius = size * 0.4;
  if (r <= radius) return 255;
  if (r <= radius + size * 0.06) return 60;
  return 215;
}

}  // namespace

SwatchBackgroundTable swatchBackgroundTable(eSwatchBackground kind) {
  SwatchBackgroundTable table;
  Shade shade = room;
  table.size = 50;
  if (kind == eSwatchBackground::kLight) shade = bands;
  if (kind == eSwatchBackground::kDirection) {
    shade = disc;
    table.size = 45;
  }
  table.bytes.resize(static_cast<size_t>(table.size) * table.size);
  for (int y = 0; y < table.size; ++y)
    for (int x = 0; x < table.size; ++x)
      table.bytes[static_cast<size_t>(y) * table.size + x] = shade(x + 0.5, y + 0.5, table.size);
  return table;
}
