// The driver's draw into an on-screen view: one window context made and
// kept, its buffer rectangle on the view's place counted from the bottom of
// the window, the frame each kind of scene draws, and the context dropped
// or hidden when asked.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gl/AGL.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "platform/toolbox/Windows.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/CameraX.h"
#include "scene/SceneX.h"
#include "tests/render/opengl/GLDriverFakes.h"
#include "ui/toolkit/qrWindow.h"

using namespace gldrivertest;

namespace {

// Draws scenes through the renderer into a child window on a headless screen, then checks the
// pixels, the context's buffer rectangle and what the fakes recorded. PlainWindow creates its
// platform window on construction, so the fixture's parent and child are ready before a test
// draws. The fakes' records grow throughout a test, so counts run from its start and the list of
// views is cleared between draws that are compared separately.
class PlainWindow : public qrWindow {
 public:
  PlainWindow(qrRect rect, qrWindow* parent, const char* name) : qrWindow(rect, parent, name) { DoWindowCreate(); }
};

class TorvaRendererGLView : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer.SetScene(&scene, TorvaRenderer::kScene);
    renderer.SetRenderSize(40, 30);
    // glClear ignores the viewport, so only the buffer rectangle keeps this green inside the view.
    fakes.draw = [](int) { clearTo({0, 1, 0, 1}); };
  }
  // A view draw leaves its context current, so it is released here, before the renderer and
  // windows are destroyed.
  void TearDown() override { aglSetCurrentContext(nullptr); }

  std::array<GLint, 4> bufferRect() {
    // The -1 values match no expected rectangle, so a query that writes nothing fails the
    // comparison.
    std::array<GLint, 4> r{-1, -1, -1, -1};
    aglGetInteger(renderer.GetViewerContext(), AGL_BUFFER_RECT, r.data());
    return r;
  }
  uint32_t portPixel(int x, int y) { return GetWindowPort(top.GetPlatformWindow())->pixels.rgb(x, y); }

  // Members are built in this order and destroyed in reverse: the screen outlives the windows, and
  // the parent exists before the view that takes its address.
  platform::HeadlessScreen screen{640, 480};
  SceneX scene;
  FakeGLDraws fakes;
  TorvaRenderer renderer;
  PlainWindow top{qrRect(100, 100, 160, 140), nullptr, "top"};  // 60 x 40
  PlainWindow view{qrRect(10, 5, 40, 25), &top, "view"};        // 30 x 20 at 10, 5
};

TEST_F(TorvaRendererGLView, TheSceneDrawsIntoTheViewsPlaceWithOneContextKept) {
  renderer.SetRenderPixelAspectRatio(1.5f);
  renderer.RenderGLScene(&view, TorvaRenderer::kScene, nullptr, true);
  AGLContext context = renderer.GetViewerContext();
  ASSERT_NE(context, nullptr);
  ASSERT_EQ(fakes.formats.size(), 1u);
  EXPECT_EQ(fakes.formats[0].alpha, 0);
  EXPECT_EQ(fakes.formats[0].offscreen, 0);
  // The view's bottom edge is at 25 in a window 40 high, so the rectangle starts 40 - 25 = 15 rows
  // up.
  EXPECT_EQ(bufferRect(), (std::array<GLint, 4>{10, 15, 30, 20}));
  EXPECT_EQ(aglGetCurrentContext(), context) << "a view draw leaves its context current";
  // Each pair straddles one edge of the view: 9 and 40 lie outside, 10 and 39 inside, and likewise
  // for the rows.
  for (int y : {4, 5, 24, 25})
    for (int x : {9, 10, 39, 40}) {
      const bool inside = x >= 10 && x < 40 && y >= 5 && y < 25;
      EXPECT_EQ(portPixel(x, y) == 0x00FF00u, inside) << x << ", " << y;
    }
  ASSERT_EQ(fakes.calls().size(), 1u);
  EXPECT_EQ(fakes.calls()[0].params.viewWidth, 60);  // 40 x 1.5
  EXPECT_EQ(fakes.calls()[0].params.viewHeight, 30);
  EXPECT_EQ(fakes.calls()[0].pixelAspect, 1.5);
  EXPECT_EQ(fakes.views, (std::vector<std::string>{"crop", "grid"}));

  renderer.RenderGLScene(&view, TorvaRenderer::kScene, nullptr, true);
  EXPECT_EQ(renderer.GetViewerContext(), context);
  EXPECT_EQ(fakes.formats.size(), 1u);

  // Dropped, hidden, or asked to be rebuilt: the next prepared draw makes a new one.
  renderer.HideGL();
  EXPECT_EQ(bufferRect(), (std::array<GLint, 4>{0, 0, 0, 0}));
  renderer.ClearGL();
  EXPECT_EQ(renderer.GetViewerContext(), nullptr);
  // Hiding must also work when there is no context left.
  renderer.HideGL();
  renderer.RenderGLScene(&view, TorvaRenderer::kScene, nullptr, false);
  EXPECT_EQ(fakes.calls().size(), 2u) << "without a context and unprepared, nothing is drawn";
  renderer.RenderGLScene(&view, TorvaRenderer::kScene, nullptr, true);
  renderer.SetRebuildViewerContext(true);
  renderer.RenderGLScene(&view, TorvaRenderer::kScene, nullptr, true);
  // One format from the first draw, one after ClearGL and one for the rebuild; the unprepared draw
  // adds none.
  EXPECT_EQ(fakes.formats.size(), 3u);
}

TEST_F(TorvaRendererGLView, EachKindDrawsItsOwnViewAndSwatchesNone) {
  new CameraX(&scene, "lighting_cam");
  // Starts away from 1 so that the reset made by the swatch draw shows.
  renderer.SetRenderPixelAspectRatio(2.0f);
  renderer.RenderGLScene(&view, TorvaRenderer::kLightSwatchScene, nullptr, true);
  EXPECT_EQ(fakes.views, (std::vector<std::string>{"display lists", "lighting"}));
  EXPECT_EQ(renderer.GetRenderPixelAspectRatio(), 1.0f);
  // The view's own 30 x 20 replaces the 40 x 30 render size.
  EXPECT_EQ(renderer.GetViewerParams().viewWidth, 30);
  EXPECT_EQ(renderer.GetViewerParams().viewHeight, 20);

  fakes.views.clear();
  renderer.RenderGLScene(&view, TorvaRenderer::kProfileScene, nullptr, true);
  EXPECT_EQ(fakes.views, (std::vector<std::string>{"profile"}));

  // Swatch scenes draw nothing, but the view is still bound and swapped.
  fakes.views.clear();
  for (auto kind : {TorvaRenderer::kMaterialSwatchScene, TorvaRenderer::kDirectionSwatchScene,
                    TorvaRenderer::kObjectStyleSwatchScene})
    renderer.RenderGLScene(&view, kind, nullptr, true);
  EXPECT_TRUE(fakes.views.empty());
  // Calls are not cleared in this test, so this covers the lighting and profile draws too.
  EXPECT_TRUE(fakes.calls().empty());
  EXPECT_EQ(bufferRect(), (std::array<GLint, 4>{10, 15, 30, 20}));
}

}  // namespace
