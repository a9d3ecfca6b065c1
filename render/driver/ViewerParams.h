// ViewerParams: the settings of the OpenGL preview of one render driver.
//
// The high-quality render works on a copy. A copy never takes over the
// checker texture: only the block that made it deletes it.
#pragma once

#include <iosfwd>

#include "core/Color.h"

// A GL texture name that stays with the block that made it: a copy starts
// without one, and an assignment keeps the target's own.
struct OwnedTextureName {
  unsigned int name = 0;
  OwnedTextureName() = default;
  OwnedTextureName(const OwnedTextureName&) {}
  OwnedTextureName& operator=(const OwnedTextureName&) { return *this; }
};

struct ViewerParams {
  // Bits of glFeatures.
  static constexpr unsigned char kTextures = 1;
  static constexpr unsigned char kReflectionMaps = 2;
  static constexpr unsigned char kAdvancedLighting = 4;
  // Bits of overlayFlags.
  static constexpr unsigned char kGroundGrid = 1;
  static constexpr unsigned char kDecorations = 2;
  static constexpr unsigned char kCropForm = 4;
  static constexpr unsigned char kMotionPaths = 8;
  static constexpr unsigned char kLightIcons = 16;

  unsigned char drawMode = 2;  // 0 wireframe, 1 flat, 2 smooth
  unsigned char glFeatures = 0;
  unsigned char overlayFlags = 0xEF;
  Color bgColor{0.9f, 0.9f, 0.9f, 1.0f};
  Color wireColor{0, 0, 0, 1};
  Color selectedColor{0, 1, 0, 1};
  Color activeColor{1, 0, 0, 1};
  Color groupChildColor{0.278f, 0.22f, 0.843f, 1};
  float groundHeight = 0;
  float groundExtent = 1200;
  float groundSpacing = 20;
  Color pathPointColor{0, 0, 1, 0.5f};
  Color pathPointOtherColor{1, 0, 0, 0.5f};
  Color pathLineColor{0.7f, 0.7f, 1, 0.5f};
  Color pathLineOtherColor{1, 0.7f, 0.7f, 0.5f};
  Color checkerColor{1, 1, 1, 1};
  int checkerWidth = 0, checkerHeight = 0;
  OwnedTextureName checkerTexture;  // 0 none
  bool alphaCheckers = false;
  bool actionSafe = false, titleSafe = false, lowerThird = false, upperThird = false, grid12Field = false,
       show4x3In16x9 = false;
  bool showPaths = false;
  int pathDisplayType = 3;  // 1 points, 2 lines, 3 both, 4 none
  int renderMode = 0;       // 0 viewer, 1 final render
  float pixelAspect = 1.0f;
  float frameAspect = 0;  // 0: the frame follows the viewer size
  int cropWidth = 0, cropHeight = 0;
  double viewWidth = 300, viewHeight = 200;
  double jitterX = 0.5, jitterY = 0.5;
  bool onScreen = true;
  // The render driver's composite-background-media setting, which the frame
  // reads to draw the scene's background map as its plate.
  bool compositeBackgroundMedia = false;

  ViewerParams() = default;
  ViewerParams(const ViewerParams&) = default;
  ViewerParams& operator=(const ViewerParams&) = default;
  // Deletes the checker texture this block made, in the current context.
  ~ViewerParams();
};

void PrintTo(const ViewerParams& p, std::ostream* os);
