// LineInfo: one line of a text block's layout. The layout fills every field;
// the block itself only makes records from stored first-character indices.
#pragma once

#include <cstdint>

struct LineInfo {
  int32_t measures[5] = {};  // layout measures of the text editor
  int32_t firstChar = 0;     // index of the line's first character
  double height = 0;
  uint8_t flag = 0;
};
