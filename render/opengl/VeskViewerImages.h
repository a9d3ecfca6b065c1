// The small images the profile view draws with glDrawPixels: its labels,
// the numbered material chips and the control-point bitmap. RGB, 8 bits a
// channel, rows from the bottom up, made once on first use.
#pragma once

#include <vector>

struct VeskPixelImage {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // width * height * 3, bottom row first
};

// The labels, grey text on white: HOLES (10 x 57) and OUTSIDE (10 x 81)
// with their letters stacked from the top down, BACK (35 x 9) and FRONT (46 x 9).
const VeskPixelImage& glbl_ttlholes();
const VeskPixelImage& glbl_ttloutside();
const VeskPixelImage& glbl_ttlback();
const VeskPixelImage& glbl_ttlfront();
// The 13 x 13 chip of a material slot: a green disc numbered 1 to 6 for
// slots 0 to 5, a red disc with a cross for any other slot.
const VeskPixelImage& VeskChipImage(int slot);
// A solid 3 x 3 bitmap, one byte a row.
extern const unsigned char glbl_pt_bitmap[3];
