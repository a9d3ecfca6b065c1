// Whole frames of small scenes rendered by the software renderer and
// compared with reference images under tests/fixtures/render/ (looked at
// by eye when they were made; HALVOREN_REGENERATE_FIXTURES=1 makes them
// again). Each picture is laid over a checkerboard so that its alpha shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "geometry/CompositeCurve2.h"
#include "materials/ImageCache.h"
#include "materials/ImageMap.h"
#include "materials/MaterialsSetup.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/ProfileI.h"
#include "scene/ProfileL.h"
#include "scene/fonts/Font.h"
#include "tests/render/RenderScenes.h"
#include "tests/support/ReferenceImage.h"

using rendertest::SceneBuilder;

namespace {

// Pictures are worked out in floating point: a step of rounding is allowed.
constexpr int kTolerance = 2;

class FrameRenderReference : public ::testing::Test {
 protected:
  void SetUp() override {
    setUpMaterials();
    icacheClear();
  }
  void TearDown() override { icacheClear(); }

  static void expectMatches(const char* name, SceneBuilder& s) {
    std::unique_ptr<Image> image = s.render();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width, static_cast<int>(s.params.width));
    ASSERT_EQ(image->height, static_cast<int>(s.params.height));
    EXPECT_TRUE(halvoren_test::matchesReferenceImage("render", name, rendertest::overCheckerboard(*image), kTolerance));
  }
};

}  // namespace

TEST_F(FrameRenderReference, ALitCube) {
  SceneBuilder s(96, 96);
  rendertest::litCube(s);
  expectMatches("lit_cube", s);
}

TEST_F(FrameRenderReference, ASphereShadowsAPlane) {
  SceneBuilder s(96, 96);
  rendertest::shadowedBall(s);
  expectMatches("sphere_shadow", s);
}

TEST_F(FrameRenderReference, ATransparentSphereBeforeAnOpaqueCube) {
  SceneBuilder s(96, 96);
  rendertest::glassBeforeCube(s);
  expectMatches("transparent_over_opaque", s);
}

TEST_F(FrameRenderReference, ATexturedPlane) {
  SceneBuilder s(96, 96);
  ASSERT_TRUE(rendertest::texturedPlane(s));
  expectMatches("textured_plane", s);
}

TEST_F(FrameRenderReference, ABevelledLetterOfTwoMaterials) {
  constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(kDejaVuSans)) GTEST_SKIP() << "DejaVu Sans is not installed";
  halvoren::Font font(false, halvoren::Font::kTrueType, "DejaVu Sans", kDejaVuSans, nullptr, 0, -1, nullptr);
  ASSERT_EQ(font.fStatus, 0);
  const InputProfile2* glyph = font.GetProfile('R');
  ASSERT_NE(glyph, nullptr);

  SceneBuilder s(128, 128);
  // A chamfer: in by 5 percent of the depth over its first and last tenth.
  auto* chamfer = new ProfileL(&s.scene, "chamfer");
  Curve2 path;
  for (const Vector2& p : {Vector2(0, 0), Vector2(-5, 10), Vector2(-5, 90), Vector2(0, 100)}) path.appendPoint(p);
  path.computeLength();
  CompositeCurve2 bevel;
  bevel.curves.add(path);
  chamfer->profileGeom()->outlines.add(bevel);
  auto* face = new ProfileI(&s.scene, "face");
  *face->profileGeom() = *glyph;
  face->profileGeom()->scale(100);
  face->forceRebuild();
  s.material("gold", Color(0.9f, 0.7f, 0.2f));
  s.material("red", Color(0.8f, 0.15f, 0.15f));
  auto* style = new ObjectXStyle(&s.scene, "style", 15);
  style->setDepth(20);
  style->setPerimProfile("chamfer");
  style->setTrackProfile(true);
  style->setMtlListName(0, "gold", true);
  style->setMtlListName(1, "red", true);
  style->setFrontFaceMtlidx(1);
  auto* letter = new ObjectX(&s.scene, "letter");
  letter->setFaceProfile("face");
  letter->setStyle("style");
  letter->localTransform().setRotation(Vector3(0, 25, 0));

  // Seen from the front, a little from the right and above, fitted around
  // the letter.
  CameraX* camera = s.camera(Vector3(60, 60, 300), Vector3(35, 35, 0), 40);
  camera->fitAll(0.1);
  s.light("key", LightX::DIRECTIONAL, Vector3(-100, 150, 200), Vector3::zero());
  s.light("fill", LightX::DIRECTIONAL, Vector3(200, -20, 100), Vector3::zero(), 0.35);
  s.light("ambient", LightX::AMBIENT, Vector3::zero(), Vector3(0, 0, -1), 0.2);
  expectMatches("bevelled_letter", s);
}
