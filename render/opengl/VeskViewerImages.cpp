/*
 * Builds small RGB images in memory, from letter patterns and simple geometry, for drawing with
 * glDrawPixels. A Canvas starts filled with one colour and takes pixels in top-down coordinates,
 * which it stores bottom row first. The stacked, across and chip builders draw on a Canvas and
 * return its image. The public accessors keep the results in function-local statics, so the
 * references they return stay valid while the program runs.
 */
#include "render/opengl/VeskViewerImages.h"

#include <cstring>

namespace {

// 5 x 7 glyphs, top row first, '#' set.
const char* glyph(char c) {
  // Canvas::letter reads 35 characters from each string, as g[y * 5 + x], so a new glyph must have
  // exactly that length. A character without a case yields null and is left blank.
  switch (c) {
    case 'A': return " ### #   ##   #######   ##   ##   #";
    case 'B': return "#### #   ##   ##### #   ##   ##### ";
    case 'C': return " ### #   ##    #    #    #   # ### ";
    case 'D': return "#### #   ##   ##   ##   ##   ##### ";
    case 'E': return "######    #    #### #    #    #####";
    case 'F': return "######    #    #### #    #    #    ";
    case 'H': return "#   ##   ##   #######   ##   ##   #";
    case 'I': return " ###   #    #    #    #    #   ### ";
    case 'K': return "#   ##  # # #  ##   # #  #  # #   #";
    case 'L': return "#    #    #    #    #    #    #####";
    case 'N': return "#   ###  ## # ##  ###   ##   ##   #";
    case 'O': return " ### #   ##   ##   ##   ##   # ### ";
    case 'R': return "#### #   ##   ##### # #  #  # #   #";
    case 'S': return " ### #   ##     ###     ##   # ### ";
    case 'T': return "#####  #    #    #    #    #    #  ";
    case 'U': return "#   ##   ##   ##   ##   ##   # ### ";
    case '1': return "  #   ##    #    #    #    #   ### ";
    case '2': return " ### #   #    #  ##  #   #    #####";
    case '3': return " ### #   #    #  ##     ##   # ### ";
    case '4': return "   #   ##  # # #  ######   #    #  ";
    case '5': return "######    ####     #    ##   # ### ";
    case '6': return " ### #    #    #### #   ##   # ### ";
    default: return nullptr;
  }
}

struct Canvas {
  VeskPixelImage image;
  Canvas(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    image.width = w;
    image.height = h;
    image.rgb.resize(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) set(x, y, r, g, b);
  }
  // (x, y) counted from the top-left corner.
  void set(int x, int y, unsigned char r, unsigned char g, unsigned char b) {
    // Pixels outside the image are dropped, so a glyph may overlap the border without writing past
    // the buffer.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    // The row is flipped here: in a 13 x 13 image the top-left pixel (0, 0) lands in stored row
    // 12, at byte 12 * 13 * 3 = 468.
    unsigned char* p = &image.rgb[(size_t(image.height - 1 - y) * size_t(image.width) + size_t(x)) * 3];
    p[0] = r;
    p[1] = g;
    p[2] = b;
  }
  void letter(char c, int x0, int y0, unsigned char grey) {
    const char* g = glyph(c);
    if (!g) return;
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 5; ++x)
        if (g[y * 5 + x] == '#') set(x0 + x, y0 + y, grey, grey, grey);
  }
};

constexpr unsigned char kTextGrey = 96;

VeskPixelImage stacked(const char* word, int height) {
  Canvas c(10, height, 255, 255, 255);
  // Letters are 11 rows apart, 7 of glyph and 4 of gap, and the gap after the last one is added
  // back. HOLES in 57 rows gives (57 - 55 + 4) / 2 = 3 blank rows above and 3 below.
  const int n = int(std::strlen(word)), top = (height - n * 11 + 4) / 2;
  for (int i = 0; i < n; ++i) c.letter(word[i], 2, top + i * 11, kTextGrey);
  return c.image;
}

VeskPixelImage across(const char* word, int width) {
  Canvas c(width, 9, 255, 255, 255);
  // The same centring with a step of 8 columns, 5 of glyph and 3 of gap: BACK in 35 columns starts
  // at (35 - 32 + 3) / 2 = 3.
  const int n = int(std::strlen(word)), left = (width - n * 8 + 3) / 2;
  for (int i = 0; i < n; ++i) c.letter(word[i], left + i * 8, 1, kTextGrey);
  return c.image;
}

VeskPixelImage chip(int slot) {
  Canvas c(13, 13, 255, 255, 255);
  const bool numbered = slot >= 0 && slot <= 5;
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x) {
      // Doubled coordinates keep the 6.5-pixel radius in integers. Pixel (0, 4) gives 144 + 16 =
      // 160, within 169, while (0, 3) gives 180 and stays white.
      const int dx = 2 * x - 12, dy = 2 * y - 12;
      if (dx * dx + dy * dy <= 13 * 13) {
        if (numbered)
          c.set(x, y, 40, 170, 60);
        else
          c.set(x, y, 210, 40, 40);
      }
    }
  if (numbered) {
    // A 5 x 7 digit at (4, 3) leaves 4 columns and 3 rows free on either side of the 13-pixel
    // square.
    c.letter(char('1' + slot), 4, 3, 255);
  } else {
    for (int i = 3; i <= 9; ++i) {
      c.set(i, i, 255, 255, 255);
      c.set(12 - i, i, 255, 255, 255);
    }
  }
  return c.image;
}

}  // namespace

// The first three bits set whichever bit order the unpacking reads first.
const unsigned char glbl_pt_bitmap[3] = {0xE7, 0xE7, 0xE7};

const VeskPixelImage& glbl_ttlholes() {
  static const VeskPixelImage image = stacked("HOLES", 57);
  return image;
}
const VeskPixelImage& glbl_ttloutside() {
  static const VeskPixelImage image = stacked("OUTSIDE", 81);
  return image;
}
const VeskPixelImage& glbl_ttlback() {
  static const VeskPixelImage image = across("BACK", 35);
  return image;
}
const VeskPixelImage& glbl_ttlfront() {
  static const VeskPixelImage image = across("FRONT", 46);
  return image;
}

const VeskPixelImage& VeskChipImage(int slot) {
  // Index 6 holds the crossed chip, made with slot -1, and serves every slot outside 0 to 5.
  static const VeskPixelImage chips[7] = {chip(0), chip(1), chip(2), chip(3), chip(4), chip(5), chip(-1)};
  return chips[slot >= 0 && slot <= 5 ? slot : 6];
}
