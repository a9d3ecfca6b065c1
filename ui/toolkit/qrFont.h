// qrFont: one of the toolkit's interface fonts.
#pragma once

#include "ui/toolkit/qrDrawingItem.h"

class qrFont : public qrDrawingItem {
 public:
  enum eFontNum : long {
    eSmallFont = 0,      // the small interface family at 9
    eSmallBoldFont = 1,  // the same, bold
    eSystemFont = 2,     // the system font at 12
    eSystemFontAlt = 3,
  };

  explicit qrFont(eFontNum n);

  // The small interface family: "Geneva", else "Chicago", else "Arial";
  // -1 when none of them is installed.
  static short SmallFontFamily();
};
