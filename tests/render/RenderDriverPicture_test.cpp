// The driver's render into a picture: the frame turned top row first, fitted
// and centred into a preview, composited over the viewer colour or the
// background media, and every setting put back, after a failure too.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/Diagnostics.h"
#include "materials/ImageCache.h"
#include "materials/ImageMap.h"
#include "materials/ImageMedia.h"
#include "materials/MaterialsSetup.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/CameraX.h"
#include "scene/SceneX.h"
#include "tests/core/ScratchFolder.h"
#include "tests/render/PicturePixels.h"
#include "tests/render/RenderDriverFakes.h"
#include "tests/support/FailureExpect.h"
#include "ui/toolkit/qrPicture.h"

using namespace renderdrivertest;

namespace {

// The renderer's values a render into a picture may change.
struct Settings {
  double width, height, aspectOverride;
  int level, channels;
  float blurWidth, renderAspect, viewerAspect;
  bool operator==(const Settings&) const = default;
};

void PrintTo(const Settings& s, std::ostream* os) {
  *os << s.width << "x" << s.height << " override " << s.aspectOverride << " level " << s.level << " channels "
      << s.channels << " blur " << s.blurWidth << " aspect " << s.renderAspect << "/" << s.viewerAspect;
}

Settings settingsOf(TorvaRenderer& r) {
  RenderParams& p = r.GetRenderParams();
  return {p.width,    p.height,    p.aspectOverride, r.GetAntialiasLevel(),
          p.channels, p.blurWidth, p.pixelAspect,    r.GetViewerPixelAspectRatio()};
}

// The scene's background media for the media cases.
ImageMap* gMedia = nullptr;
ImageMap* mediaOf(SceneX*) { return gMedia; }

class RenderDriverPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer.SetScene(&scene, TorvaRenderer::kScene);
    renderer.SetRenderSize(640, 480);
    renderer.SetAntialiasLevel(13);  // 4 samples, blur 1.5
    renderer.SetPixelAspect(2);      // 0.9
    renderer.SetUseAlphaMask(false);
  }
  void TearDown() override {
    TorvaRenderer::setBackgroundMediaHook(nullptr);
    gMedia = nullptr;
  }
  SceneX scene;
  TorvaRenderer renderer;
  FakeRenders fakes{renderer};
};

}  // namespace

TEST_F(RenderDriverPicture, TheFrameRunsTopToBottomAsTheCameraSeesIt) {
  renderer.SetUseAlphaMask(true);
  renderer.SetRenderSize(6, 4);
  // Row 0 of the image is the bottom of the frame: blue below, red on top.
  fakes.pixel = [](int, int y) { return y < 2 ? RGBA{0, 0, 255, 255} : RGBA{255, 0, 0, 255}; };
  std::unique_ptr<qrPicture> picture(renderer.RenderToPicture(6, 4, false, 1.0));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(pictureAt(*picture, 0, 0), (ARGB{255, 255, 0, 0}));
  EXPECT_EQ(pictureAt(*picture, 5, 3), (ARGB{255, 0, 0, 255}));
  EXPECT_EQ(renderer.GetRenderedImage(), nullptr);
  EXPECT_EQ(fakes.seen.aspectOverride, 1.5);  // the picture's, no perspective camera
}

TEST_F(RenderDriverPicture, APerspectiveCameraRendersWithAnAspectWiderThanAnyFrame) {
  auto* camera = new CameraX(&scene, "shot");
  for (int projection : {Camera::PERSPECTIVE, Camera::ORTHOGRAPHIC}) {
    camera->setProjectionType(projection);
    std::unique_ptr<qrPicture> picture(renderer.RenderToPicture(640, 480, false, 1.0));
    EXPECT_EQ(fakes.seen.aspectOverride, projection == Camera::PERSPECTIVE ? 1000.0 : 640.0 / 480) << projection;
    EXPECT_EQ(renderer.GetRenderParams().aspectOverride, 0);
  }
}

TEST_F(RenderDriverPicture, AFittedFrameIsCentredAndTheRestKeepsItsContent) {
  const Settings before = settingsOf(renderer);
  const struct {
    int pw, ph;
    double pixelAspect;
    int w, h;  // the fitted frame
  } cases[] = {
      {400, 400, 1.0, 400, 300},  // wider frame: full width
      {400, 200, 1.0, 267, 200},  // taller picture ratio than the frame's: full height
      {300, 300, 2.0, 300, 112},  // wide pixels make the frame wider
  };
  for (const auto& c : cases) {
    qrPicture picture(c.pw, c.ph, 32);
    const ARGB initial{1, 2, 3, 4};
    fillPicture(picture, initial);
    renderer.DoTorvaRender(&picture, true, c.pixelAspect);
    EXPECT_EQ(fakes.seen.width, c.w) << c.pw << "x" << c.ph;
    EXPECT_EQ(fakes.seen.height, c.h) << c.pw << "x" << c.ph;
    EXPECT_EQ(fakes.seen.samplesPerSide, 3);
    EXPECT_EQ(fakes.seen.blurMode, 0);
    EXPECT_EQ(fakes.seen.channels, 4);
    EXPECT_EQ(fakes.seen.pixelAspect, 1.0f);
    const long xo = (c.pw - c.w) / 2, yo = (c.ph - c.h) / 2;
    const ARGB red{255, 255, 0, 0};
    for (long y : {0L, yo - 1, yo, yo + c.h - 1, yo + c.h, static_cast<long>(c.ph - 1)}) {
      for (long x : {0L, xo - 1, xo, xo + c.w - 1, xo + c.w, static_cast<long>(c.pw - 1)}) {
        if (x < 0 || y < 0 || x >= c.pw || y >= c.ph) continue;
        const bool inside = x >= xo && x < xo + c.w && y >= yo && y < yo + c.h;
        EXPECT_EQ(pictureAt(picture, x, y), inside ? red : initial) << x << "," << y << " of " << c.pw << "x" << c.ph;
      }
    }
    EXPECT_EQ(settingsOf(renderer), before);
    EXPECT_EQ(renderer.GetRenderedImage(), nullptr);
  }
}

TEST_F(RenderDriverPicture, AFrameLargerThanThePictureIsCutNotWrittenPast) {
  renderer.SetUseAlphaMask(true);
  renderer.SetRenderSize(64, 48);
  qrPicture picture(20, 10, 32);
  renderer.DoTorvaRender(&picture, false, 1.0);
  EXPECT_EQ(pictureAt(picture, 19, 9), (ARGB{255, 255, 0, 0}));
}

TEST_F(RenderDriverPicture, ARenderWithoutAnImageLeavesThePicture) {
  fakes.noImage = true;
  qrPicture picture(8, 8, 32);
  fillPicture(picture, {9, 8, 7, 6});
  renderer.DoTorvaRender(&picture, true, 1.0);
  EXPECT_EQ(pictureAt(picture, 4, 4), (ARGB{9, 8, 7, 6}));
}

TEST_F(RenderDriverPicture, AFailingRenderPutsEverythingBack) {
  const Settings before = settingsOf(renderer);
  fakes.fail = true;
  for (bool fit : {false, true}) {
    qrPicture picture(400, 400, 32);
    EXPECT_THROW(renderer.DoTorvaRender(&picture, fit, 1.0), std::runtime_error);
    EXPECT_EQ(settingsOf(renderer), before) << fit;
    EXPECT_NE(picture.LockQrPixels(), nullptr);  // not left locked
    picture.UnlockQrPixels();
  }
}

TEST_F(RenderDriverPicture, AnotherRenderMethodTakesTheOpenGLPath) {
  new CameraX(&scene, "dflt_cam");  // the OpenGL frame fails without a camera
  renderer.SetRenderMethod(2);
  renderer.SetRenderSize(4, 4);
  std::unique_ptr<qrPicture> picture(renderer.RenderToPicture(4, 4, false, 1.0));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(fakes.frames, 0) << "the software renderer was not asked";
  EXPECT_NE(renderer.GetHiQGLContext(), nullptr);
}

TEST_F(RenderDriverPicture, PicturesThatCannotBeMadeThrowTheNullPointer) {
  EXPECT_FAILURE(renderer.RenderToPicture(0, 10, false, 1.0), eFailureKind::kAllocation);
  EXPECT_FAILURE(renderer.RenderToPicture(qrPicture::kMaxSide + 1, 10, false, 1.0), eFailureKind::kAllocation);
  EXPECT_EQ(fakes.frames, 0);
}

TEST_F(RenderDriverPicture, PixelsCompositeOverTheBackground) {
  setUpMaterials();
  halvoren_test::ScratchFolder folder;
  // A 4 x 2 media (exact texels) and a 2 x 2 one (filtered), both a colour of
  // no coverage.
  // Media of no coverage: 4 x 2 (read texel by texel) and 8 x 8
  // (box-filtered). One texel the pixels looked at never reach is opaque,
  // since a file whose alpha is never set reads as opaque.
  const auto writeMedia = [&folder](const char* name, int w, int h, int opaqueX, int opaqueY) {
    Image image(w, h, Image::kRGBA8Bit, nullptr, 0);
    Color clear(0.8f, 0.2f, 0.4f, 0.0f), opaque(0, 0, 0, 1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image.setPixel(x, y, x == opaqueX && y == opaqueY ? opaque : clear);
    const AFileSpec file((folder / name).c_str(), 0, 0);
    EXPECT_EQ(image.writeTGA(file, 0.0), 0);
    return file;
  };
  AFileSpec exact = writeMedia("exact.tga", 4, 2, 0, 0), filtered = writeMedia("filtered.tga", 8, 8, 7, 7);
  ImageMedia::m_CurrentTime = 0;
  renderer.SetRenderSize(4, 2);
  // A half-covering viewer colour: opaque results show that its alpha was
  // not kept.
  renderer.SetBGColor(Color(0.2f, 0.4f, 0.6f, 0.5f));
  TorvaRenderer::setBackgroundMediaHook(mediaOf);

  const struct {
    const char* what;
    int channels;
    bool mediaFlag;
    AFileSpec* media;
    bool fit;
    RGBA pixel;
    ARGB out;
  } cases[] = {
      {"alpha mask: straight copy", 4, false, nullptr, false, {10, 20, 30, 128}, {128, 10, 20, 30}},
      {"no mask, uncovered: viewer colour", 3, false, nullptr, false, {0, 0, 0, 0}, {255, 51, 102, 153}},
      {"no mask, covered", 3, false, nullptr, false, {255, 0, 0, 255}, {255, 255, 0, 0}},
      {"fitted preview: over the viewer colour", 4, false, nullptr, true, {0, 0, 0, 0}, {255, 51, 102, 153}},
      // Over the viewer colour's alpha, then divided by it (capped at 255).
      {"media flag, no media: viewer colour", 4, true, nullptr, false, {0, 0, 0, 0}, {127, 102, 204, 255}},
      // The media's colour of no coverage reads premultiplied: clear black.
      {"media of no coverage, exact", 4, true, &exact, false, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"media of no coverage, filtered", 4, true, &filtered, false, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"partly covered over clear media", 4, true, &exact, false, {200, 0, 0, 51}, {51, 200, 0, 0}},
      {"media, no mask: opaque", 3, true, &exact, false, {0, 0, 0, 0}, {255, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SceneX mediaScene;
    ImageMap* map = nullptr;
    if (c.media) {
      map = new ImageMap(&mediaScene, "background");
      map->setFSpec(*c.media);
    }
    gMedia = map;
    renderer.SetUseAlphaMask(c.channels == 4);
    renderer.SetCompositeBackgroundMedia(c.mediaFlag);
    fakes.pixel = [&c](int, int) { return c.pixel; };
    qrPicture picture(4, 2, 32);
    renderer.DoTorvaRender(&picture, c.fit, 1.0);
    EXPECT_EQ(pictureAt(picture, 1, 0), c.out) << c.what;
    EXPECT_EQ(pictureAt(picture, 3, 1), c.out) << c.what;
    gMedia = nullptr;
    icacheClear();
  }
}
