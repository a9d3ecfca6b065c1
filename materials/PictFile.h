// A reader of PICT files (versions 1 and 2): the picture's frame and its
// pixel images (BitsRect, PackBitsRect, DirectBitsRect and their region
// forms) drawn into a canvas of the frame's size. Other drawing opcodes are
// stepped over by their lengths; every length is checked against the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PictCanvas {
  int width = 0, height = 0;
  std::vector<uint8_t> argb;   // a, r, g, b per pixel, top row first; white where nothing was drawn
  bool has32BitAlpha = false;  // some image of the picture had 32-bit pixels with four components
};

enum class PictResult { Drawn, EmptyFrame, Malformed };

// data is the file without its 512-byte header.
PictResult drawPict(const uint8_t* data, size_t size, PictCanvas* canvas, long long maxPixels);
