#pragma once

#include <cstdint>
#include <string>

#include "core/qrArrayClass.h"
#include "scene/fonts/Font.h"

namespace halvoren {

// One parsed glyph: its contours in font units (y upwards) and metrics.
class Font::Glyph {
 public:
  struct GlyphPoint {
    int32_t x = 0;
    int32_t y = 0;
    uint8_t onCurve = 1;

    bool operator==(const GlyphPoint&) const = default;
  };
  // One contour.
  struct Curve {
    qrArrayClass<GlyphPoint> points;
    Curve() { points.step = 10; }
  };

  Glyph() = default;
  // A leading '/' of the name is dropped.
  Glyph(int code, const std::string& name);

  int32_t code = 0;
  std::string name;
  qrArrayClass<Curve> curves;
  int32_t leftSidebearing = 0;
  int32_t advance = 0;

  int pointCount() const;
};

}  // namespace halvoren
