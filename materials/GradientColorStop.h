// ColorStop: one stop of a gradient's colour or opacity ramp.
//
// Opacity stops keep their opacity in the red component (65535 opaque). A
// stop reads and writes itself in the command stream; the gradient that owns
// it writes the surrounding "begin"/"end" lines.
#pragma once

#include <iosfwd>

#include "core/CommandEnabler.h"
#include "ui/toolkit/qrColor.h"

class ColorStop : public CommandEnabler {
 public:
  static constexpr unsigned short kMidGrey = 32896;

  ColorStop() = default;
  ColorStop(double position, int r, int g, int b);
  ColorStop(const ColorStop& other) = default;
  ColorStop& operator=(const ColorStop& other) = default;
  // Colour (in its current model) and position; mid-point and the active
  // flag play no part.
  bool operator==(const ColorStop& other) const;
  bool operator!=(const ColorStop& other) const { return !(*this == other); }

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "ColorStop"; }

  qrColor color{kMidGrey, kMidGrey, kMidGrey, qrColor::eRGB};
  double position = 0.0;
  double midPoint = 0.5;  // where, within the segment that starts here, the colour is halfway
  bool active = false;    // selected in a ramp editor
};

void PrintTo(const ColorStop& stop, std::ostream* os);
