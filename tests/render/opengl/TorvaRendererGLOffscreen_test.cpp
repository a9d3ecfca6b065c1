// The driver's offscreen draws: a graphics world or the view picture made
// once and kept, its context with or without alpha, the pixels delivered as
// alpha, red, green, blue, and the camera, overlays and sizes of the draw
// put back afterwards, after a failure too.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gl/AGL.h"
#include "platform/quickdraw/GWorld.h"
#include "platform/quickdraw/Ports.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/CameraX.h"
#include "scene/SceneX.h"
#include "tests/render/opengl/GLDriverFakes.h"
#include "tests/support/FailureExpect.h"
#include "ui/toolkit/qrPicture.h"

using namespace gldrivertest;

namespace {

class TorvaRendererGLOffscreen : public ::testing::Test {
 protected:
  void SetUp() override {
    camera = new CameraX(&scene, "dflt_cam");
    camera->setAspectRatio(1.25);
    renderer.SetScene(&scene, TorvaRenderer::kScene);
    renderer.SetRenderSize(40, 30);
    renderer.GetViewerParams().overlayFlags = 0x2B;
    // A colour whose bytes read differently in every order.
    fakes.draw = [](int) { clearTo({1, 0.2f, 0.6f, 1}); };
  }
  SceneX scene;
  CameraX* camera = nullptr;
  FakeGLDraws fakes;
  TorvaRenderer renderer;
};

const ARGB kDrawn{255, 255, 51, 153};

ARGB worldPixel(GWorldPtr world, int x, int y) {
  PixMapHandle pm = GetGWorldPixMap(world);
  const auto* p = reinterpret_cast<unsigned char*>(GetPixBaseAddr(pm)) + y * GetPixRowBytes(pm) + 4 * x;
  return {p[0], p[1], p[2], p[3]};
}

TEST_F(TorvaRendererGLOffscreen, AWorldIsKeptForItsRectangleAndItsContextWithIt) {
  Rect rect{0, 0, 6, 8};  // top, left, bottom, right
  bool alpha = true;
  renderer.RenderGLScene(rect, 32, &alpha, 0, false);
  GWorldPtr world = renderer.GetOffscreenWorld();
  AGLContext context = renderer.GetOffscreenSceneContext();
  ASSERT_NE(world, nullptr);
  ASSERT_EQ(fakes.formats.size(), 1u);
  EXPECT_EQ(fakes.formats[0].alpha, 8);
  EXPECT_EQ(fakes.formats[0].offscreen, 1);
  EXPECT_TRUE(alpha);
  EXPECT_EQ(worldPixel(world, 0, 0), kDrawn);
  EXPECT_EQ(worldPixel(world, 7, 5), kDrawn);
  EXPECT_EQ(aglGetCurrentContext(), nullptr) << "an offscreen draw leaves no context current";

  renderer.RenderGLScene(rect, 32, &alpha, 0, false);
  EXPECT_EQ(renderer.GetOffscreenWorld(), world);
  EXPECT_EQ(renderer.GetOffscreenSceneContext(), context);
  EXPECT_EQ(fakes.formats.size(), 1u);

  // Another rectangle replaces both; so does asking for a new context, here
  // without alpha, whose bytes come out the same after they are turned round.
  Rect other{0, 0, 5, 9};
  renderer.RenderGLScene(other, 32, &alpha, 0, false);
  EXPECT_EQ(fakes.formats.size(), 2u);
  bool noAlpha = false;
  renderer.RenderGLScene(other, 32, &noAlpha, 0, true);
  ASSERT_EQ(fakes.formats.size(), 3u);
  EXPECT_EQ(fakes.formats[2].alpha, 0);
  EXPECT_EQ(worldPixel(renderer.GetOffscreenWorld(), 8, 4), kDrawn);
  EXPECT_EQ(fakes.calls().size(), 4u);
}

TEST_F(TorvaRendererGLOffscreen, TheDrawsOwnSettingsComeBackAfterIt) {
  renderer.SetRenderPixelAspectRatio(2.0f);
  const ViewerParams before = renderer.GetViewerParams();
  Rect rect{0, 0, 10, 20};
  const struct {
    int projection;
    unsigned int overlays;
    double cameraAspect;  // during the draw
    double viewWidth;
  } cases[] = {
      {Camera::PERSPECTIVE, 0x3, 1000.0, 40},     // wider than any frame
      {Camera::ORTHOGRAPHIC, 0x3, 1.25, 40},      // its own
      {Camera::PERSPECTIVE, 0x4 | 0x1, 2.0, 80},  // the crop form: the world's aspect, wide pixels
  };
  for (const auto& c : cases) {
    camera->setProjectionType(c.projection);
    renderer.RenderGLScene(rect, 32, nullptr, c.overlays, false);
    const ViewerCall& call = fakes.calls().back();
    EXPECT_EQ(call.params.overlayFlags, c.overlays);
    EXPECT_EQ(call.cameraAspect, c.cameraAspect) << c.overlays;
    EXPECT_EQ(call.params.viewWidth, c.viewWidth);
    EXPECT_EQ(call.params.viewHeight, 30);
    EXPECT_EQ(call.pixelAspect, 1.0);
    EXPECT_TRUE(call.startFrame);
    EXPECT_EQ(call.params.frameAspect, c.overlays & 4 ? 0.0f : 40.0f / 30.0f);
    EXPECT_EQ(camera->getAspectRatio(), 1.25);
    const ViewerParams& after = renderer.GetViewerParams();
    EXPECT_EQ(after.overlayFlags, before.overlayFlags);
    EXPECT_EQ(after.frameAspect, before.frameAspect);
    EXPECT_EQ(after.viewWidth, before.viewWidth);
    EXPECT_EQ(after.cropWidth, before.cropWidth);
  }
  EXPECT_EQ(fakes.views, (std::vector<std::string>{"crop"}));
}

TEST_F(TorvaRendererGLOffscreen, WithoutItsCameraTheDrawFailsAndLeavesNothingBehind) {
  scene.deleteMember(camera);
  Rect rect{0, 0, 4, 4};
  GrafPtr before = nullptr;
  GetPort(&before);
  EXPECT_FAILURE(renderer.RenderGLScene(rect, 32, nullptr, 0, false), eFailureKind::kTorvaError);
  EXPECT_EQ(aglGetCurrentContext(), nullptr);
  GrafPtr after = nullptr;
  GetPort(&after);
  EXPECT_EQ(after, before);
  EXPECT_EQ(GetGWorldPixMap(renderer.GetOffscreenWorld())->lockCount, 0);
  EXPECT_TRUE(fakes.calls().empty());
  EXPECT_EQ(renderer.GetViewerParams().overlayFlags, 0x2B);
}

TEST_F(TorvaRendererGLOffscreen, TheViewPictureKeepsItsFirstSizeUntilALargerOneIsAsked) {
  Rect first{0, 0, 12, 16};
  qrPicture* picture = renderer.RenderGLOffViewer(first, 32, 0);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetWidth(), 16);
  EXPECT_EQ(picture->GetHeight(), 12);
  // Made without alpha: the bytes turned round read right.
  EXPECT_EQ(pictureAt(*picture, 15, 11), kDrawn);
  ASSERT_EQ(fakes.formats.size(), 1u);
  EXPECT_EQ(fakes.formats[0].alpha, 0);

  Rect smaller{0, 0, 6, 8};
  EXPECT_EQ(renderer.RenderGLOffViewer(smaller, 32, 0), picture);
  EXPECT_EQ(picture->GetWidth(), 16);

  Rect larger{0, 0, 20, 10};
  qrPicture* grown = renderer.RenderGLOffViewer(larger, 32, 0);
  EXPECT_EQ(grown->GetWidth(), 16);
  EXPECT_EQ(grown->GetHeight(), 20);
  EXPECT_EQ(pictureAt(*grown, 15, 19), kDrawn);
  EXPECT_EQ(fakes.formats.size(), 1u) << "the context is kept";
}

}  // namespace
