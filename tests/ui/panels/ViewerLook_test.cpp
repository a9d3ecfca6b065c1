// The viewer as the user sees it, written as pictures for a look by eye
// (the build's scratch folder, viewer_text_scene.png and
// viewer_profile.png): the toolbar over the preview of the example title,
// and the preview showing the title's bevel profile. The tests check only
// that the preview drew something over its background.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Bounds3.h"
#include "demo/scenerender/TitleScene.h"
#include "platform/resources/DeliverableResources.h"
#include "render/driver/TorvaRenderer.h"
#include "render/opengl/GLRenderHooks.h"
#include "render/opengl/ProfileManipView.h"
#include "scene/CameraX.h"
#include "scene/ObjectXStyle.h"
#include "scene/Profile.h"
#include "scene/SceneX.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/panels/TorvaToolbar.h"
#include "ui/panels/TorvaViewerLink.h"
#include "ui/panels/TorvaViewerWindow.h"

namespace {

constexpr int kLeft = 20, kTop = 40, kWidth = 400, kHeight = 340, kBar = 40;

ProfileManipView* gProfile = nullptr;

class ViewerLookTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
    std::string error;
    ASSERT_TRUE(buildTitleScene(title, TitleOptions(), &error)) << error;
    app.renderer = &renderer;
    renderer.SetScene(&title, TorvaRenderer::kScene);
    savedHooks = GetGLRenderHooks();
    GLRenderHooks hooks = savedHooks;
    hooks.profileManipulator = [] { return gProfile; };
    SetGLRenderHooks(hooks);
    qrRect bar(0, 0, kWidth, kBar), area(0, kBar, kWidth, kHeight);
    toolbar = std::make_unique<TorvaToolbar>(bar, &top, &viewer, nullptr);
    view = std::make_unique<TorvaViewerWindow>(area, &top, &viewer);
    view->SceneInit();
    toolbar->SetToolbarState(TorvaViewerLink::kObjectMode, TorvaViewerLink::kTumble, false, true);
  }
  void TearDown() override {
    view.reset();
    toolbar.reset();
    SetGLRenderHooks(savedHooks);
    gProfile = nullptr;
    app.renderer = nullptr;
    SetDeliverableResourceFolder("");
    AppTest::TearDown();
  }

  // Paints the window and saves the screen; the number of the preview's
  // pixels that differ from its corner's.
  int paintAndSave(const std::string& name) {
    top.InvalidateWindowRect();
    s.run();
    view->ForceWindowUpdate();
    std::string error;
    const std::string path = std::string(HALVOREN_TEST_TMP) + "/" + name + ".png";
    EXPECT_TRUE(s.screen.saveScreen(path, &error)) << error;
    const uint32_t corner = top.pixel(2, kBar + 2);
    int differ = 0;
    for (int y = kBar; y < kHeight; y += 2)
      for (int x = 0; x < kWidth; x += 2) differ += top.pixel(x, y) != corner;
    return differ;
  }

  toolkittest::Screen s{480, 420};
  toolkittest::CallLog log;
  toolkittest::TopWindow top{log, "viewer", qrRect(kLeft, kTop, kLeft + kWidth, kTop + kHeight)};
  SceneX title{"title"};
  TorvaRenderer renderer;
  TorvaViewerLink viewer;
  GLRenderHooks savedHooks;
  std::unique_ptr<TorvaToolbar> toolbar;
  std::unique_ptr<TorvaViewerWindow> view;
};

TEST_F(ViewerLookTest, TheToolbarOverTheTitleScene) { EXPECT_GT(paintAndSave("viewer_text_scene"), 500); }

TEST_F(ViewerLookTest, TheTitlesBevelProfile) {
  auto* style = dynamic_cast<ObjectXStyle*>(title.objectStyle(titlescene::kStyle));
  ASSERT_NE(style, nullptr);
  ProfileManipView profile;
  profile.style = style;
  profile.feedbackFlags = ProfileManipView::kShowPoints | ProfileManipView::kShowMaterials;
  gProfile = &profile;
  // The profile camera frames both profiles as the view lays them out: the
  // perimeter mirrored left of x = -16.5, the holes right of it.
  auto* camera = new CameraX(&title, "profile_cam");
  camera->setCameraMode(Camera::ORBIT);
  camera->setProjectionType(Camera::ORTHOGRAPHIC);
  camera->setAspectRatio(double(kWidth) / (kHeight - kBar));
  const Bounds2 b = style->getPerimeterProfile()->localBounds();
  Bounds3 box;
  box.expand(Vector3(b.minX, b.minY, 0));
  box.expand(Vector3(b.maxX, b.maxY, 0));
  box.expand(Vector3(-33 - b.maxX, b.minY, 0));
  box.expand(Vector3(-33 - b.minX, b.maxY, 0));
  qrArrayClass<Vector3> corners;
  for (int k = 0; k < 4; ++k) corners.add(Vector3(k & 1 ? box.maxX : box.minX, k & 2 ? box.maxY : box.minY, 0));
  camera->fitBounds(box, corners, 0.2);
  viewer.view = TorvaViewerLink::kProfileView;
  EXPECT_GT(paintAndSave("viewer_profile"), 100);
}

}  // namespace
