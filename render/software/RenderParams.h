// RenderParams: the settings of one software render.
//
// The render driver owns one per scene and edits it through its settings;
// the frame, shadow-map and swatch renders read it (the swatch renders
// build their own). A plain record, copied by value where a render needs a
// modified copy.
#pragma once

#include <cstdint>
#include <iosfwd>

struct RenderParams {
  // Bits of flags.
  static constexpr int32_t kShadows = 1;
  static constexpr int32_t kDefaultFlags = 2;  // set by default and by swatch renders; read by nothing
  // Samples per pixel side the renderer accepts.
  static constexpr int kMinSamplesPerSide = 1;
  static constexpr int kMaxSamplesPerSide = 5;

  int32_t flags = kDefaultFlags;
  double width = 640;    // pixels
  double height = 480;   // pixels
  int32_t units = 0;     // unit the interface shows the size in: 0 pixels, 1 points, 2 inches, 3 millimetres
  double dpi = 72;       // resolution of that conversion
  uint8_t channels = 4;  // 4 with an alpha mask, 3 without (the renderer itself always renders 4)
  uint8_t bitsPerChannel = 8;
  uint8_t samplesPerSide = 3;   // a pixel has samplesPerSide squared samples
  int32_t maxTileArea = 10000;  // pixels; the tile side derives from it
  bool renderProcess = true;    // render-quality (true) or draft geometry
  int32_t blurMode = 0;         // 0 none, 1 every pixel, 2 only at contrast edges
  float blurWidth = 2.5f;
  float blurContrast = 1.0f;
  int32_t shadowMapSize = 512;  // side of every shadow map
  float pixelAspect = 1.0f;     // pixel width over height
  int32_t allowOpaque = 1;      // 0 keeps every surface in the fragment lists (shadow maps)
  int32_t unpremultiply = 1;    // finished colours divided by their alpha
  double aspectOverride = 0;    // used instead of the camera's aspect when not 0
  int32_t renderTo = 0;
  int32_t renderWhat = 1;
  int32_t renderFields = 4;
  bool selectedOnly = false;  // only the first selected object
  bool withDepth = false;     // the image carries each pixel's holdout share
  int32_t threads = 0;        // threads the tiles render on; 0: one per core

  bool operator==(const RenderParams&) const = default;
};

void PrintTo(const RenderParams& p, std::ostream* os);
