// The high-quality OpenGL render: N x N jittered passes drawn with a copy
// of the viewer settings, the frame's rows in the order asked for on both
// paths, the fitted frame placed and composited, contexts and the render
// window made once and kept, and everything changed for the render put
// back on every way out: after an interrupt, a failed draw or a context
// that cannot be made.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Diagnostics.h"
#include "core/ScopeGuard.h"
#include "materials/Image.h"
#include "materials/ImageCache.h"
#include "materials/ImageMap.h"
#include "materials/ImageMedia.h"
#include "materials/MaterialX.h"
#include "materials/MaterialsSetup.h"
#include "platform/gl/AGL.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "platform/toolbox/WindowServer.h"
#include "platform/toolbox/Windows.h"
#include "render/driver/TorvaGLRenderWindow.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/CameraX.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"
#include "scene/VeskInterrupt.h"
#include "tests/core/ScratchFolder.h"
#include "tests/render/opengl/GLDriverFakes.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/FailureExpect.h"
#include "tests/support/TestPaths.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrPicture.h"

using namespace gldrivertest;
using halvoren_test::AlertRecorder;

namespace {

// A screen of 64 x 48: frames up to that size take the window path, wider
// ones the offscreen path.
constexpr int kScreenW = 64, kScreenH = 48;

// The upper half of the frame red, the lower half blue (OpenGL's rows run
// upwards).
void redOverBlue(int) {
  GLint view[4];
  glGetIntegerv(GL_VIEWPORT, view);
  clearTo({0, 0, 1, 1});
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, view[3] / 2, view[2], view[3] - view[3] / 2);
  clearTo({1, 0, 0, 1});
  glDisable(GL_SCISSOR_TEST);
}

std::array<float, 4> rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

class TorvaRendererGLHiQ : public ::testing::Test {
 protected:
  void SetUp() override {
    camera = new CameraX(&scene, "shot");
    camera->setAspectRatio(1.25);
    configure(renderer);
  }
  void configure(TorvaRenderer& r) {
    r.SetScene(&scene, TorvaRenderer::kScene);
    r.SetRenderMethod(2);
    r.SetRenderSize(40, 30);
    r.SetAntialiasLevel(1);
    r.GetViewerParams().overlayFlags = 0x2B;
    r.SetBGColor(Color(0.25f, 0.5f, 0.75f, 1.0f));
  }
  void TearDown() override {
    TorvaRenderer::setCancelButtonHook(nullptr);
    TorvaRenderer::SetHiQGLWarned(false);
  }

  platform::HeadlessScreen screen{kScreenW, kScreenH};
  SceneX scene;
  CameraX* camera = nullptr;
  FakeGLDraws fakes;
  TorvaRenderer renderer;
};

TEST_F(TorvaRendererGLHiQ, NByNPassesDrawAJitteredCopyOfTheViewerSettings) {
  const ViewerParams before = renderer.GetViewerParams();
  for (int samples : {1, 3}) {
    renderer.SetAntialiasLevel(samples == 1 ? 1 : 6);
    const size_t first = fakes.calls().size();
    qrPicture picture(80, 6, 32);  // wider than the screen: offscreen
    ASSERT_EQ(renderer.DoHiQGLRender(&picture, false, false, 1.0), 0);
    ASSERT_EQ(fakes.calls().size(), first + samples * samples);
    for (int i = 0; i < samples; ++i)
      for (int j = 0; j < samples; ++j) {
        const ViewerCall& call = fakes.calls()[first + i * samples + j];
        SCOPED_TRACE(testing::Message() << samples << " samples, pass " << i << ", " << j);
        EXPECT_EQ(call.params.jitterX, static_cast<float>(j) / samples - 0.5f);
        EXPECT_EQ(call.params.jitterY, static_cast<float>(i) / samples - 0.5f);
        EXPECT_EQ(call.params.overlayFlags, 0);
        EXPECT_EQ(call.params.glFeatures & 7, 7);
        EXPECT_EQ(call.params.renderMode, 1);
        EXPECT_EQ(call.params.viewWidth, 80);
        EXPECT_EQ(call.params.viewHeight, 6);
        EXPECT_EQ(call.params.frameAspect, 80.0f / 6.0f);
        EXPECT_EQ(rgba(call.params.bgColor), (std::array<float, 4>{0, 0, 0, 1})) << "passes draw over black";
        EXPECT_EQ(call.pixelAspect, 1.0);
        EXPECT_TRUE(call.busyCursor);
        EXPECT_EQ(call.cameraAspect, 1000.0);
      }
  }
  const ViewerParams& after = renderer.GetViewerParams();
  EXPECT_EQ(after.overlayFlags, before.overlayFlags);
  EXPECT_EQ(after.glFeatures, before.glFeatures);
  EXPECT_EQ(rgba(after.bgColor), rgba(before.bgColor));
  EXPECT_EQ(camera->getAspectRatio(), 1.25);
  EXPECT_EQ(aglGetCurrentContext(), nullptr);

  camera->setProjectionType(Camera::ORTHOGRAPHIC);
  qrPicture picture(80, 6, 32);
  renderer.DoHiQGLRender(&picture, false, false, 1.0);
  EXPECT_EQ(fakes.calls().back().cameraAspect, 1.25) << "an orthographic camera keeps its aspect";
}

TEST_F(TorvaRendererGLHiQ, RowsComeTopFirstOrBottomFirstOnBothPaths) {
  fakes.draw = redOverBlue;
  const ARGB red{255, 255, 0, 0}, blue{255, 0, 0, 255};
  for (long width : {8L, 80L}) {  // the window path, then the offscreen path
    TorvaRenderer r;
    configure(r);
    for (bool bottomFirst : {false, true}) {
      SCOPED_TRACE(testing::Message() << width << " wide, bottom row first " << bottomFirst);
      qrPicture picture(width, 4, 32);
      ASSERT_EQ(r.DoHiQGLRender(&picture, false, bottomFirst, 1.0), 0);
      EXPECT_EQ(pictureAt(picture, 0, 0), bottomFirst ? blue : red);
      EXPECT_EQ(pictureAt(picture, width - 1, 3), bottomFirst ? red : blue);
    }
    const bool windowPath = width < kScreenW;
    ASSERT_EQ(r.GetRenderWindow() != nullptr, windowPath);
    EXPECT_EQ(r.GetTryRenderWindow(), windowPath);
    if (windowPath) {
      EXPECT_FALSE(IsWindowVisible(r.GetRenderWindow()->GetPlatformWindow())) << "hidden between renders";
    }
    // The render into a picture runs top to bottom; once offscreen, the
    // renderer stays offscreen, and each keeps the one context it made.
    std::unique_ptr<qrPicture> picture(r.RenderToPicture(8, 4, false, 1.0));
    EXPECT_EQ(pictureAt(*picture, 0, 0), red);
    EXPECT_EQ(pictureAt(*picture, 7, 3), blue);
    EXPECT_EQ(r.GetRenderWindow() != nullptr, windowPath);
  }
  EXPECT_EQ(fakes.formats.size(), 2u);
  EXPECT_EQ(fakes.formats[0].offscreen, 0);
  EXPECT_EQ(fakes.formats[1].offscreen, 1);
}

TEST_F(TorvaRendererGLHiQ, AFittedFrameIsCentredOverTheBackgroundAndTheRestKept) {
  renderer.SetRenderPixelAspectRatio(0.5f);
  // Transparent everywhere: the frame shows the background colour.
  fakes.draw = [](int) { clearTo({0, 0, 0, 0}); };
  const ARGB kept{1, 2, 3, 4}, cleared{0, 0, 0, 0}, background{255, 63, 127, 191};
  const struct {
    long pw, ph, fw, fh;  // the picture and the 40 x 30 frame fitted into it
    double pixelAspect;
  } cases[] = {
      {20, 8, 10, 8, 1.0},   // a wide picture: the frame at column 5
      {10, 20, 10, 7, 1.0},  // a tall one: at row 6
      {20, 8, 16, 8, 1.5},   // wide pixels widen the frame
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pw << " x " << c.ph << " at " << c.pixelAspect);
    qrPicture picture(c.pw, c.ph, 32);
    fillPicture(picture, kept);
    ASSERT_EQ(renderer.DoHiQGLRender(&picture, true, false, c.pixelAspect), 0);
    ASSERT_FALSE(fakes.calls().empty());
    EXPECT_EQ(fakes.calls().back().params.viewWidth, c.fw);
    EXPECT_EQ(fakes.calls().back().params.viewHeight, c.fh);
    EXPECT_EQ(fakes.calls().back().params.pixelAspect, 1.0f);
    EXPECT_EQ(renderer.GetViewerPixelAspectRatio(), 0.5f);
    // Rows and columns before the frame are cleared; those after it keep
    // the picture.
    const long xo = (c.pw - c.fw) / 2, yo = (c.ph - c.fh) / 2;
    for (long y = 0; y < c.ph; ++y)
      for (long x = 0; x < c.pw; ++x) {
        const bool inFrame = x >= xo && x < xo + c.fw && y >= yo && y < yo + c.fh;
        const bool before = y < yo || (y < yo + c.fh && x < xo);
        EXPECT_EQ(pictureAt(picture, x, y), inFrame ? background : before ? cleared : kept) << x << ", " << y;
      }
  }
}

TEST_F(TorvaRendererGLHiQ, FourChannelsUnfittedKeepWhatThePassesAveragedAndThreeChannelsComposite) {
  // Half covered, not premultiplied: red divided by the coverage clamps.
  fakes.draw = [](int) { clearTo({1, 0, 0, 0.5f}); };
  const struct {
    bool alphaMask;
    ARGB expected;
  } cases[] = {
      {true, {128, 255, 0, 0}}, {false, {255, 159, 63, 95}},  // over (0.25, 0.5, 0.75) at 128/255
  };
  for (const auto& c : cases) {
    renderer.SetUseAlphaMask(c.alphaMask);
    qrPicture picture(6, 4, 32);
    ASSERT_EQ(renderer.DoHiQGLRender(&picture, false, false, 1.0), 0);
    EXPECT_EQ(pictureAt(picture, 3, 2), c.expected) << c.alphaMask;
  }
}

ImageMap* gMedia = nullptr;
ImageMap* mediaOf(SceneX*) { return gMedia; }

TEST_F(TorvaRendererGLHiQ, TheFrameCompositesOverTheBackgroundMedia) {
  setUpMaterials();
  halvoren_test::ScratchFolder folder;
  Image image(2, 2, Image::kRGBA8Bit, nullptr, 0);
  Color green(0, 1, 0, 1);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) image.setPixel(x, y, green);
  AFileSpec file((folder / "green.tga").c_str(), 0, 0);
  ASSERT_EQ(image.writeTGA(file, 0.0), 0);
  SceneX mediaScene;
  auto* map = new ImageMap(&mediaScene, "background");
  map->setFSpec(file);
  gMedia = map;
  ImageMedia::m_CurrentTime = 0;
  TorvaRenderer::setBackgroundMediaHook(mediaOf);
  ScopeExit noMedia([] {
    TorvaRenderer::setBackgroundMediaHook(nullptr);
    gMedia = nullptr;
    icacheClear();
  });
  renderer.SetCompositeBackgroundMedia(true);
  renderer.SetUseAlphaMask(true);
  // The left half of the frame drawn red, the right half not at all.
  fakes.draw = [](int) {
    clearTo({0, 0, 0, 0});
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 3, 4);
    clearTo({1, 0, 0, 1});
    glDisable(GL_SCISSOR_TEST);
  };
  for (long width : {6L, 80L}) {
    qrPicture picture(width, 4, 32);
    ASSERT_EQ(renderer.DoHiQGLRender(&picture, false, false, 1.0), 0);
    EXPECT_EQ(pictureAt(picture, 0, 0), (ARGB{255, 255, 0, 0})) << width;
    EXPECT_EQ(pictureAt(picture, width - 1, 3), (ARGB{255, 0, 255, 0})) << width;
  }
}

TEST_F(TorvaRendererGLHiQ, AnInterruptOrAFailedDrawPutsEverythingBack) {
  const struct {
    bool interrupt;
    long width;
  } cases[] = {{true, 8}, {true, 80}, {false, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.interrupt ? "interrupt" : "failed draw") << ", " << c.width << " wide");
    renderer.SetAntialiasLevel(6);
    renderer.SetRenderPixelAspectRatio(0.9f);
    const size_t first = fakes.calls().size();
    fakes.draw = [&](int pass) {
      if (c.interrupt && pass == static_cast<int>(first) + 1) VeskSetInterrupted(true, 0);
    };
    fakes.answer = c.interrupt ? 0 : -1;
    qrPicture picture(c.width, 4, 32);
    if (c.interrupt) {
      EXPECT_FAILURE(renderer.DoHiQGLRender(&picture, true, false, 1.0), eFailureKind::kCancelled);
      EXPECT_EQ(fakes.calls().size(), first + 2) << "the interrupt ends the render before the third pass";
    } else {
      EXPECT_EQ(renderer.DoHiQGLRender(&picture, true, false, 1.0), -1);
      EXPECT_EQ(fakes.calls().size(), first + 1);
    }
    EXPECT_EQ(camera->getAspectRatio(), 1.25);
    EXPECT_EQ(renderer.GetViewerPixelAspectRatio(), 0.9f);
    EXPECT_EQ(rgba(renderer.GetBGColor()), (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(VeskGetYieldFunction(), nullptr);
    EXPECT_EQ(aglGetCurrentContext(), nullptr);
    EXPECT_EQ(picture.GetPtrToDIBBits(0, 0), nullptr) << "pixels left locked";
    if (renderer.GetRenderWindow()) {
      EXPECT_FALSE(IsWindowVisible(renderer.GetRenderWindow()->GetPlatformWindow()));
    }
    VeskSetInterrupted(false, 0);
  }
}

TEST_F(TorvaRendererGLHiQ, AContextThatCannotBeMadeIsAFailure) {
  fakes.failContexts = true;
  DiagnosticsCapture diagnostics;
  qrPicture small(8, 4, 32), wide(80, 4, 32);
  EXPECT_EQ(renderer.DoHiQGLRender(&small, false, false, 1.0), -1);
  EXPECT_TRUE(diagnostics.contains("Unable to create an OpenGL context."));
  EXPECT_FAILURE(renderer.DoHiQGLRender(&wide, false, false, 1.0), eFailureKind::kAllocation);
  EXPECT_FAILURE(delete renderer.RenderToPicture(8, 4, false, 1.0), eFailureKind::kAllocation);
  EXPECT_TRUE(fakes.calls().empty());
  EXPECT_EQ(camera->getAspectRatio(), 1.25);
  EXPECT_EQ(aglGetCurrentContext(), nullptr);
}

// The Set-Up window's cancel button: with it a user is there to answer.
qrWindow* gCancelButton = nullptr;
qrWindow* cancelButton() { return gCancelButton; }

TEST_F(TorvaRendererGLHiQ, TheUnsupportedMaterialWarningAsksOnlyWhenSomeoneIsThere) {
  (new MaterialX(&scene, "flat"))->setStyle(MaterialX::MATTE);
  (new MaterialX(&scene, "floor"))->setStyle(MaterialX::SHADOW_CATCHER);
  new MaterialX(&scene, "plain");
  const struct {
    const char* object;
    const char* material;
  } objects[] = {{"a", "plain"}, {"b", "floor"}, {"c", "flat"}, {"d", "flat"}, {"e", "floor"}, {"f", "flat"}};
  for (const auto& o : objects) (new ObjectP(&scene, o.object))->setMtlListName(0, o.material, true);
  const std::string message =
      "Some objects have unsupported material types for High Quality GL Renders.\r\rObjects: b, c, d, e, ..."
      "\r\rMaterial types: Shadow Catcher, Matte";
  AlertRecorder user;

  // A render nobody watches says so and goes on, even where the
  // application would ask.
  {
    DiagnosticsCapture diagnostics;
    qrPicture picture(80, 4, 32);  // offscreen: no window left behind for the next screen
    EXPECT_EQ(renderer.DoHiQGLRender(&picture, false, false, 1.0), 0);
    EXPECT_TRUE(diagnostics.contains(message.c_str()));
    EXPECT_FALSE(TorvaRenderer::GetHiQGLWarned());
    EXPECT_TRUE(user.asked().empty());
  }

  // With the Set-Up window a user is there: the application's alert hook
  // asks, and the answer decides.
  qrRect place(0, 0, 10, 10);
  qrWindow button(place, nullptr, "cancel", false, false, false, true);
  gCancelButton = &button;
  ScopeExit noButton([] { gCancelButton = nullptr; });
  TorvaRenderer::setCancelButtonHook(cancelButton);
  const size_t before = fakes.calls().size();
  qrPicture picture(8, 4, 32);
  user.answer = eUserAnswer::kButton1;  // "Don't show again"
  EXPECT_EQ(renderer.DoHiQGLRender(&picture, false, false, 1.0), 0);
  ASSERT_EQ(user.asked().size(), 1u);
  EXPECT_EQ(user.asked()[0].text, message);
  EXPECT_EQ(user.asked()[0].buttons, "Don't show again|OK|Cancel");
  EXPECT_EQ(user.asked()[0].style, eUserAlertStyle::kCaution);
  EXPECT_EQ(user.asked()[0].defaultAnswer, eUserAnswer::kButton2) << "nobody answering: the render goes on";
  EXPECT_TRUE(TorvaRenderer::GetHiQGLWarned());
  EXPECT_EQ(renderer.DoHiQGLRender(&picture, false, false, 1.0), 0) << "no second alert";
  EXPECT_EQ(user.asked().size(), 1u);
  EXPECT_EQ(fakes.calls().size(), before + 2);

  TorvaRenderer::SetHiQGLWarned(false);
  user.answer = eUserAnswer::kButton2;  // "OK": the render goes on, asked again next time
  EXPECT_EQ(renderer.DoHiQGLRender(&picture, false, false, 1.0), 0);
  EXPECT_FALSE(TorvaRenderer::GetHiQGLWarned());
  EXPECT_EQ(fakes.calls().size(), before + 3);
  user.answer = eUserAnswer::kButton3;  // "Cancel"
  EXPECT_FAILURE(renderer.DoHiQGLRender(&picture, false, false, 1.0), eFailureKind::kCancelled);
  EXPECT_EQ(user.asked().size(), 3u);
  EXPECT_EQ(fakes.calls().size(), before + 3);
  EXPECT_EQ(camera->getAspectRatio(), 1.25);
}

}  // namespace
