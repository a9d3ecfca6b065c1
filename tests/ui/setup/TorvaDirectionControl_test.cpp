// The direction control's rendering: the arrow of the preferences'
// direction scene turned to the control's angles (read from the scene when
// the render runs), the render's pixels copied and the rest of the control
// filled with the background.
#include "ui/controls/TorvaDirectionControl.h"

#include <gtest/gtest.h>

#include <vector>

#include "materials/Image.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/DAGNode.h"
#include "scene/SceneX.h"
#include "scene/Transform.h"
#include "tests/app/AppTestSupport.h"
#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrPicture.h"

namespace {

constexpr int kRenderW = 30, kRenderH = 20;
const Color kArrowColour(0.2f, 0.4f, 0.8f, 1.0f);

class DirectionControlTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    app.prefs.LoadPrefData();
    // The direction render: one colour over a render smaller than the
    // control; it notes the arrow's matrix it was given.
    TorvaRenderer::SoftwareRenders renders = TorvaRenderer::defaultSoftwareRenders();
    renders.directionSwatch = [this](SceneX* swatchScene) {
      DAGNode* arrow = DAGNode::asNode(swatchScene->group(0));
      matrices.push_back(arrow ? arrow->localTransform().matrix() : Matrix4());
      auto* image = new Image(kRenderW, kRenderH, 4, 8, nullptr, 0, false);
      Color c = kArrowColour;
      for (int y = 0; y < kRenderH; ++y)
        for (int x = 0; x < kRenderW; ++x) image->setPixel(x, y, c);
      return image;
    };
    TorvaRenderer::setSoftwareRenders(renders);
  }
  void TearDown() override {
    TorvaRenderer::setSoftwareRenders(TorvaRenderer::defaultSoftwareRenders());
    app.prefs.ReleasePrefData();
    AppTest::TearDown();
  }

  static uint32_t at(qrPicture* p, int x, int y) {
    p->LockQrPixels();
    const unsigned char* px = p->GetPtrToDIBBits(x, y);
    const uint32_t rgb = uint32_t(px[1]) << 16 | uint32_t(px[2]) << 8 | px[3];
    p->UnlockQrPixels();
    return rgb;
  }

  toolkittest::Screen s;
  toolkittest::CallLog log;
  toolkittest::TopWindow top{log, "pane", qrRect(40, 60, 240, 210)};
  std::vector<Matrix4> matrices;
};

void expectNear(const Matrix4& a, const Matrix4& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-9) << r << ", " << c;
}

TEST_F(DirectionControlTest, TheArrowTurnsByTheControlsAngles) {
  struct Case {
    bool is3D;
    double first, second;
    Matrix4 expected;
  };
  const Case cases[] = {
      // The flat control: -90 about x, then its one angle about y.
      {false, 0, 0, Matrix4::rotation(-90, 0, 0, "zyx")},
      {false, 35, 0, Matrix4::rotation(-90, 35, 0, "zyx")},
      {false, -120, 0, Matrix4::rotation(-90, -120, 0, "zyx")},
      // The sphere: minus its elevation about x, minus its angle about y.
      {true, 30, 45, Matrix4::rotation(-30, -45, 0, "zyx")},
      {true, -60, 170, Matrix4::rotation(60, -170, 0, "zyx")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    matrices.clear();
    qrRect r(10, 10, 70, 50);
    TorvaDirectionControl control("Light", r, &top, 9, c.first, c.second, c.is3D);
    control.RecreateRendering();
    ASSERT_EQ(matrices.size(), 1u);
    expectNear(matrices[0], c.expected);
  }
  // The flat arrow lies down: -90 about x takes its y axis onto -z.
  const Vector3 up = Matrix4::rotation(-90, 0, 0, "zyx") * Vector3(0, 1, 0);
  EXPECT_NEAR(up.z, -1, 1e-9);
}

TEST_F(DirectionControlTest, OnlyRenderedPixelsAreCopiedAndTheRestIsBackground) {
  qrRect r(10, 10, 70, 50);  // 60 x 40, larger than the 30 x 20 render
  TorvaDirectionControl control("Light", r, &top, 9, 10, 20, true);
  qrPicture* picture = control.RecreateRendering();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetWidth(), 60);
  EXPECT_EQ(picture->GetHeight(), 40);
  const qrColor bg(qrColor::eUIWindowBackground);
  const uint32_t background = uint32_t(bg.R() >> 8) << 16 | uint32_t(bg.G() >> 8) << 8 | uint32_t(bg.B() >> 8);
  const uint32_t arrow = at(picture, 0, 0);
  EXPECT_NE(arrow, background);
  struct Probe {
    int x, y;
    bool rendered;
  };
  for (const Probe& p : {Probe{0, 0, true}, Probe{29, 19, true}, Probe{30, 0, false}, Probe{0, 20, false},
                         Probe{59, 39, false}, Probe{15, 10, true}}) {
    SCOPED_TRACE(p.x * 100 + p.y);
    EXPECT_EQ(at(picture, p.x, p.y), p.rendered ? arrow : background);
  }
  // The blue of the render, as stored.
  EXPECT_NEAR(double(arrow & 0xff), 0.8 * 255, 1.5);
}

TEST_F(DirectionControlTest, PaintingTwiceWithoutAChangeShowsTheSamePicture) {
  qrRect r(10, 10, 70, 50);
  TorvaDirectionControl control("Light", r, &top, 9, 10, 20, false);
  s.run();
  control.ForceWindowUpdate();
  const uint32_t first = top.pixel(10 + 5, 10 + 5), outside = top.pixel(10 + 45, 10 + 35);
  qrPicture* before = control.GetRendering();
  ASSERT_NE(before, nullptr);
  control.ForceWindowUpdate();
  EXPECT_EQ(top.pixel(10 + 5, 10 + 5), first);
  EXPECT_EQ(top.pixel(10 + 45, 10 + 35), outside);
  EXPECT_NE(first, outside);
  // A command, whatever its code, shows the rendering again and tells the
  // parent nothing.
  log.clear();
  qrEvent command(&control, nullptr, Point{0, 0}, 0, eEventPlatform);
  command.m_Message = 1;
  matrices.clear();
  control.OnCommand(command);
  EXPECT_FALSE(matrices.empty());
  for (const auto& entry : log) EXPECT_NE(entry.second.what, std::string("command"));
}

}  // namespace
