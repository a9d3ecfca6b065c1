// qrFontRec: one entry of the application's font list.
#pragma once

#include <cstdint>

struct qrFontRec {
  int16_t family = 0;       // font family number
  uint8_t style = 0;        // the instance style of a TrueType font, 0 otherwise
  int32_t font = 0;         // the installed font it stands for
  char fullName[256] = {};  // Mac OS Roman
};
