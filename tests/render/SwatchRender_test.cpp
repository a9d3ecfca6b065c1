// The thumbnail renders of the swatch bins: their sizes, the backgrounds
// they are laid over, the rows turned over, the fixed pictures of
// materials that render nothing of their own, and the ball and light
// settings a material thumbnail changes only while it renders.
#include <gtest/gtest.h>

#include <vector>

#include "materials/MaterialsSetup.h"
#include "render/software/SceneRenderHooks.h"
#include "scene/VeskInterrupt.h"
#include "tests/render/RenderScenes.h"

using rendertest::pixelAt;
using rendertest::SceneBuilder;

namespace {

std::vector<long> picturesAsked;

Image* picture(long id) {
  picturesAsked.push_back(id);
  return new Image(50, 50, 4, 8, nullptr, 0, false);
}

Image* greyBackground(eSwatchBackground) {
  static Image* grey = [] {
    auto* image = new Image(50, 50, 3, 8, nullptr, 0, false);
    Color c(0.5f, 0.5f, 0.5f);
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 50; ++x) image->setPixel(x, y, c);
    return image;
  }();
  return grey;
}

class SwatchRender : public ::testing::Test {
 protected:
  void SetUp() override {
    setUpMaterials();
    picturesAsked.clear();
  }
  void TearDown() override { SetSceneRenderHooks(SceneRenderHooks()); }
};

// A material thumbnail scene: the ball of material "ballMtl" and three
// lights, the third a fill light.
struct BallScene {
  SceneBuilder s{50, 50};
  MaterialX* ball;
  LightX* fill;
  explicit BallScene(int style) {
    s.camera(Vector3(0, 0, 6), Vector3::zero(), 30);
    s.light("key", LightX::DIRECTIONAL, Vector3(-3, 3, 5), Vector3::zero());
    s.light("ambient", LightX::AMBIENT, Vector3::zero(), Vector3(0, 0, -1), 0.2);
    fill = s.light("fill", LightX::DIRECTIONAL, Vector3(3, -1, 4), Vector3::zero(), 0.4);
    ball = s.material("ballMtl", Color(0.9f, 0.3f, 0.2f));
    ball->setStyle(style);
    ball->setLineWidth(3.0);
    ball->setThickenSilhouette(true);
    s.primitive("ball", ObjectP::kSphere, Vector3(1, 1, 1), "ballMtl");
  }
};

// What the ball and the fill light looked like while the thumbnail rendered.
struct DuringRender {
  BallScene* scene;
  double lineWidth = -1;
  bool thicken = true;
  bool fillEnabled = false;
  static void yield(void* data, int, int) {
    auto* d = static_cast<DuringRender*>(data);
    d->lineWidth = d->scene->ball->getLineWidth();
    d->thicken = d->scene->ball->getThickenSilhouette();
    d->fillEnabled = d->scene->fill->isEnabled();
  }
};

}  // namespace

TEST_F(SwatchRender, MaterialsThatRenderNothingOfTheirOwnShowTheirFixedPicture) {
  const struct {
    int style;
    long picture;
  } cases[] = {{MaterialX::MATTE, 20800}, {MaterialX::SHADOW_CATCHER, 20801}};
  for (const auto& c : cases) {
    BallScene scene(c.style);
    SetSceneRenderHooks(SceneRenderHooks());
    EXPECT_EQ(VeskSceneRenderMtlSwatch(&scene.s.scene), nullptr) << "no picture without the program's resources";
    SceneRenderHooks hooks;
    hooks.pictureResource = picture;
    SetSceneRenderHooks(hooks);
    picturesAsked.clear();
    std::unique_ptr<Image> image(VeskSceneRenderMtlSwatch(&scene.s.scene));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(picturesAsked, std::vector<long>{c.picture});
  }
}

TEST_F(SwatchRender, AMaterialThumbnailDressesTheBallOnlyWhileItRenders) {
  const struct {
    int style;
    double lineWidth;  // during the render
    bool fillEnabled;
  } cases[] = {{MaterialX::STANDARD, 3.0, true},
               {MaterialX::CARTOON, 3.0, false},
               {MaterialX::WIREFRAME, 1.0, true},
               {MaterialX::HIDDENLINE, 1.0, true}};
  for (const auto& c : cases) {
    for (bool fillDisabledBefore : {false, true}) {
      BallScene scene(c.style);
      scene.fill->setStatus(fillDisabledBefore ? 1 : 0, DAGNode::kDisabled);
      DuringRender during{&scene};
      std::unique_ptr<Image> image;
      {
        VeskYieldScope scope(&DuringRender::yield, &during);
        image.reset(VeskSceneRenderMtlSwatch(&scene.s.scene));
      }
      ASSERT_NE(image, nullptr) << c.style;
      EXPECT_EQ(image->width, 50);
      EXPECT_EQ(image->height, 50);
      EXPECT_EQ(during.lineWidth, c.lineWidth) << c.style;
      EXPECT_FALSE(during.thicken) << c.style;
      EXPECT_EQ(during.fillEnabled, c.fillEnabled) << c.style;
      EXPECT_EQ(scene.ball->getLineWidth(), 3.0) << c.style;
      EXPECT_TRUE(scene.ball->getThickenSilhouette()) << c.style;
      EXPECT_EQ(scene.fill->isEnabled(), !fillDisabledBefore) << c.style;
      if (c.lineWidth == 3.0) {
        EXPECT_EQ(pixelAt(*image, 25, 25).a, 255) << "a solid ball fills the middle";
      }
    }
  }
}

TEST_F(SwatchRender, ALightThumbnailLiesOverItsBackgroundTurnedOver) {
  SceneRenderHooks hooks;
  hooks.swatchBackground = greyBackground;
  SetSceneRenderHooks(hooks);
  SceneBuilder s(50, 50);
  s.pixelCamera();
  s.flat("white", Color(1, 1, 1));
  // The upper half of the frame, rows 25 to 49 counted from the bottom.
  s.rectangle("card", -1, 25, 51, 51, 10, "white");
  std::unique_ptr<Image> image(VeskSceneRenderLgtSwatch(&s.scene));
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->format(), Image::kRGBA8Bit);
  // Turned over, the card is in the first rows and the background in the last.
  EXPECT_EQ(pixelAt(*image, 10, 5), (RGBA8Bit{255, 255, 255, 255}));
  const RGBA8Bit background = pixelAt(*image, 10, 45);
  EXPECT_EQ(background.r, 128);
  EXPECT_EQ(background.g, 128);
  EXPECT_EQ(background.b, 128);
}

TEST_F(SwatchRender, SizesOfTheThumbnails) {
  const struct {
    Image* (*render)(SceneX*);
    int width, height;
  } cases[] = {{VeskSceneRenderLgtSwatch, 50, 50},
               {VeskSceneRenderDirection, 45, 45},
               {VeskSceneRenderObjectStyleObject, 69, 78},
               {VeskSceneRenderMtlSwatch, 50, 50}};
  for (const auto& c : cases) {
    BallScene scene(MaterialX::STANDARD);
    std::unique_ptr<Image> image(c.render(&scene.s.scene));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
  }
}
