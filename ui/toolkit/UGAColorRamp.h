// UGAColorRamp: the fixed ramp of greys (and four blues) the interface's
// buttons, pop-up menus and track controls take their shades from.
#pragma once

#include "platform/quickdraw/QDTypes.h"

class UGAColorRamp {
 public:
  static constexpr int kCount = 20;
  // Index 0 to 19 (white down to black, then 0x3333, 0x1111 and the blues).
  static RGBColor GetColor(char index);

 private:
  static const RGBColor sColorTable[kCount];
};
