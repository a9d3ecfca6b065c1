// The render driver's settings: defaults, menus and unit conversions.
#include <gtest/gtest.h>

#include "render/driver/TorvaRenderer.h"
#include "scene/CameraX.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrColor.h"

// Checks a renderer's settings through its setters and getters, along with its static unit
// conversion and the copying of viewer parameters, without rendering a picture. Each test makes
// its own objects, so no setting carries over from one to the next. Within a test the order of
// calls often counts, because a later check shows what a setter changed or left alone after an
// earlier one.
TEST(TorvaRendererSettings, ANewRendererHasTheDefaults) {
  TorvaRenderer r;
  EXPECT_EQ(r.GetAntialiasLevel(), 6);
  EXPECT_EQ(r.GetPixelAspect(), 1);
  double w = 0, h = 0;
  r.GetRenderSize(w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(r.GetRenderDPI(), 72);
  EXPECT_EQ(r.GetRenderResolution(), 0);
  EXPECT_EQ(r.GetRenderWhat(), 1);
  EXPECT_EQ(r.GetRenderFields(), 4);
  EXPECT_EQ(r.GetRenderMethod(), 1);
  EXPECT_TRUE(r.GetUseAlphaMask());
  // All of the low eight bits are set except 0x10.
  EXPECT_EQ(r.GetViewerParams().overlayFlags, 0xEF);
}

TEST(TorvaRendererSettings, EveryAntialiasLevelReadsBackAsItself) {
  TorvaRenderer r;
  for (int level = 1; level <= TorvaRenderer::kAntialiasLevelCount; ++level) {
    r.SetAntialiasLevel(static_cast<unsigned char>(level));
    EXPECT_EQ(r.GetAntialiasLevel(), level);
  }
  r.SetAntialiasLevel(7);
  EXPECT_EQ(r.GetRenderParams().samplesPerSide, 3);
  EXPECT_EQ(r.GetRenderParams().blurMode, 1);
  EXPECT_FLOAT_EQ(r.GetRenderParams().blurWidth, 0.6f);
  // Level 7 has just left 3 samples and a blur, so an unknown level must reset both to those of
  // level 1 and not merely be ignored.
  for (int level : {0, 18, 255}) {
    r.SetAntialiasLevel(static_cast<unsigned char>(level));
    EXPECT_EQ(r.GetRenderParams().samplesPerSide, 1) << level;
    EXPECT_EQ(r.GetRenderParams().blurMode, 0) << level;
    EXPECT_EQ(r.GetAntialiasLevel(), 1) << level;
  }
}

TEST(TorvaRendererSettings, PixelAspectIndexesAndRatios) {
  TorvaRenderer r;
  r.SetPixelAspect(10);
  EXPECT_EQ(r.GetPixelAspect(), 10);
  EXPECT_FLOAT_EQ(r.GetRenderPixelAspectRatio(), 1.9f);
  EXPECT_FLOAT_EQ(r.GetViewerPixelAspectRatio(), 1.9f);
  // Index 11 leaves the ratio at the 1.9 that index 10 gave.
  r.SetPixelAspect(11);
  EXPECT_FLOAT_EQ(r.GetRenderPixelAspectRatio(), 1.9f);
  // A ratio need not be exact: 1.005 is taken as index 1, replacing the earlier choice.
  r.SetRenderPixelAspectRatio(1.005f);
  EXPECT_EQ(r.GetPixelAspect(), 1);
  r.SetRenderPixelAspectRatio(1.6f);
  EXPECT_EQ(r.GetPixelAspect(), 1);
}

TEST(TorvaRendererSettings, UnitConversionsMatchTheirExamples) {
  // The size is given in the `from` unit and wanted in the `to` unit, with the pixel size beside
  // it. In the first row 36 pixels at 72 per inch make 0.5 inch, raised to 1, while the pixel
  // outputs stay 36. In the fourth, 144 points are 2 inches, which at 150 per inch make 300
  // pixels. With equal units the pixel outputs just copy the size, whatever the unit.
  const struct {
    int from, to;
    double resolution, w, h;
    double wantW, wantH, wantPixelW, wantPixelH;
  } cases[] = {
      {0, 2, 72, 36, 36, 1.0, 1.0, 36, 36},   // half an inch is raised to 1
      {2, 0, 300, 2, 3, 600, 900, 600, 900},  // inches to pixels
      {3, 3, 300, 5, 7, 5, 7, 5, 7},          // equal units copy the size
      {1, 2, 150, 144, 72, 2, 1, 300, 150},   // points to inches
      {0, 1, 0, 144, 72, 144, 72, 144, 72},   // no resolution counts as 72
  };
  for (const auto& c : cases) {
    double w = c.w, h = c.h, pw = 0, ph = 0;
    // The width and height are converted in place, so each case works on its own copies.
    TorvaRenderer::ConvertUnits(c.from, c.to, c.resolution, &w, &h, &pw, &ph);
    EXPECT_DOUBLE_EQ(w, c.wantW) << c.from << "->" << c.to;
    EXPECT_DOUBLE_EQ(h, c.wantH) << c.from << "->" << c.to;
    EXPECT_DOUBLE_EQ(pw, c.wantPixelW) << c.from << "->" << c.to;
    EXPECT_DOUBLE_EQ(ph, c.wantPixelH) << c.from << "->" << c.to;
  }
}

TEST(TorvaRendererSettings, UnitConversionsRoundTrip) {
  const double resolutions[] = {72, 96, 300};
  for (double r : resolutions)
    for (int from = 0; from <= 3; ++from)
      for (int to = 0; to <= 3; ++to) {
        // Sizes large enough in every unit not to be raised to 1.
        double w = 1000, h = 750, pw = 0, ph = 0, pw2 = 0, ph2 = 0;
        TorvaRenderer::ConvertUnits(from, to, r, &w, &h, &pw, &ph);
        // The way back writes its pixel size to separate variables, keeping the first call's pw
        // for the comparison below. The smallest size from pixels to inches is 750 / 300 = 2.5,
        // still above 1.
        TorvaRenderer::ConvertUnits(to, from, r, &w, &h, &pw2, &ph2);
        EXPECT_NEAR(w, 1000, 1e-9) << from << "->" << to << " at " << r;
        EXPECT_NEAR(h, 750, 1e-9) << from << "->" << to << " at " << r;
        // Between two units the pixel outputs hold the size in pixels.
        if (from == to) continue;
        double pixels = 1000, unused = 1, px = 0, unusedOut = 0;
        // Converting the same 1000 straight to pixels gives the width that pw must equal. When
        // `from` is already pixels, this is the plain copy of 1000.
        TorvaRenderer::ConvertUnits(from, 0, r, &pixels, &unused, &px, &unusedOut);
        EXPECT_NEAR(pw, px, 1e-9) << from << "->" << to << " at " << r;
      }
}

TEST(TorvaRendererSettings, GetPixelStaysInsideTheRenderSize) {
  TorvaRenderer r;
  unsigned char c[4] = {9, 9, 9, 9};
  // With the default width of 640 the last valid column is 639. Outside the picture the call
  // returns false and leaves the colour bytes at 9.
  EXPECT_FALSE(r.GetPixel(640, 0, c[0], c[1], c[2], c[3]));
  EXPECT_FALSE(r.GetPixel(-1, 0, c[0], c[1], c[2], c[3]));
  EXPECT_EQ(c[0], 9);
  EXPECT_FALSE(r.GetPixel(3, 3, c[0], c[1], c[2], c[3]));  // no image: zeros
  EXPECT_EQ(c[0], 0);
  EXPECT_EQ(c[3], 0);
}

TEST(TorvaRendererSettings, SettersStoreWhereTheyBelong) {
  TorvaRenderer r;
  r.SetRenderShadows(false);
  EXPECT_EQ(r.GetRenderParams().flags & RenderParams::kShadows, 0);
  r.SetRenderShadows(true);
  EXPECT_NE(r.GetRenderParams().flags & RenderParams::kShadows, 0);
  r.SetUseAlphaMask(false);
  EXPECT_EQ(r.GetRenderParams().channels, 3);
  r.SetGLTextures(true);
  r.SetAdvancedGLLighting(true);
  // Turning textures off below must clear only bits 1 and 2, taking 7 to 4, so the setter may not
  // overwrite the whole value.
  EXPECT_EQ(r.GetViewerParams().glFeatures, 7);
  r.SetGLTextures(false);
  EXPECT_EQ(r.GetViewerParams().glFeatures, 4);
  r.SetRenderWhat(3);
  r.SetRenderFields(2);
  EXPECT_EQ(r.GetRenderWhat(), 3);
  EXPECT_EQ(r.GetRenderFields(), 2);

  qrColor in(0x8000, 0x4000, 0xFFFF, qrColor::eRGB), out;
  r.SetBGQrColor(in);
  r.GetBGQrColor(out);
  // The 16-bit parts are stored as a Color of floats and converted back, so a difference of 2 in
  // 65535 is allowed for rounding.
  EXPECT_NEAR(out.R(), 0x8000, 2);
  EXPECT_NEAR(out.G(), 0x4000, 2);
  EXPECT_NEAR(out.B(), 0xFFFF, 2);
  EXPECT_EQ(r.GetBGColor().a, 1.0f);
}

TEST(TorvaRendererSettings, CropFollowsTheSceneCamera) {
  TorvaRenderer r;
  SceneX scene;
  r.SetScene(&scene, TorvaRenderer::kScene);
  r.SetCrop(640, 480);  // no camera: nothing changes
  EXPECT_EQ(r.GetViewerParams().cropWidth, 0);
  new CameraX(&scene, "dflt_cam");
  // 640 by 360 is wider in shape than the 640 by 480 passed to the crop, so the cropped height
  // must come out below 480.
  r.SetRenderSize(640, 360);
  r.SetCrop(640, 480);
  EXPECT_GT(r.GetViewerParams().cropWidth, 0);
  EXPECT_GT(r.GetViewerParams().cropHeight, 0);
  EXPECT_LT(r.GetViewerParams().cropHeight, 480);
}

TEST(TorvaRendererSettings, ACopyOfViewerParamsNeverTakesTheCheckerTexture) {
  ViewerParams a;
  a.checkerTexture.name = 42;
  a.bgColor = Color(0.1f, 0.2f, 0.3f, 1);
  ViewerParams b(a);
  // The copy starts with texture name 0 although its source holds 42, while the colour is copied
  // as usual.
  EXPECT_EQ(b.checkerTexture.name, 0u);
  EXPECT_EQ(b.bgColor.g, 0.2f);
  ViewerParams c;
  c.checkerTexture.name = 7;
  c = a;
  // Assignment keeps the target's own name 7: it neither takes 42 from the source nor resets to 0.
  EXPECT_EQ(c.checkerTexture.name, 7u);
}
