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
    // How the file's points stand in `points`: a TrueType contour is turned
    // to begin on the curve, after an added point when it has none. The
    // file's point k is points[added + (fileStart + k) % n], n the file's
    // count; composites place their parts by the file's numbering.
    int32_t fileStart = 0;
    int32_t added = 0;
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
