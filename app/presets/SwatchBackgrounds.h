// The grey pictures over which swatch thumbnails are composited: one byte
// per pixel, row after row, row 0 first (the image's bottom row), worked
// out the same on every start.
#pragma once

#include <vector>

#include "render/software/SceneRenderHooks.h"

struct SwatchBackgroundTable {
  int size = 0;  // the picture is size by size pixels
  std::vector<unsigned char> bytes;
};

// Material (50 square): a grey room seen from inside with a bright window
// in its back wall. Light (50 square): a dark backdrop with bright curved
// bands. Direction (45 square): a white disc with a dark rim on a light
// ground.
SwatchBackgroundTable swatchBackgroundTable(eSwatchBackground kind);
