#pragma once
// TextEdit's static text box: Mac OS Roman text drawn into a rectangle of
// the current port, word-wrapped, after erasing the rectangle.
#include <string>
#include <vector>

#include "platform/quickdraw/QDTypes.h"

enum : int16_t {
  teFlushDefault = 0,
  teCenter = 1,
  teFlushRight = -1,
  teFlushLeft = -2,
};

// Lines break at carriage returns (a following line feed belongs to the
// break) and where the next word would pass the right edge; a word wider
// than the box is broken between characters. Lines are one font height
// apart (ascent, descent and leading), the first baseline one ascent below
// the top; text below the box is cut off.
void TETextBox(const void* text, int32_t length, const Rect* box, int16_t just);

namespace platform {
// The lines the text box would draw in the current port's font.
std::vector<std::string> wrapText(const std::string& text, int width);
}  // namespace platform
