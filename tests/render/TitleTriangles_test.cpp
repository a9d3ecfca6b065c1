// What the title benchmark's lit comparison takes from the title scene: its
// spot lights as the software renderer shades by them, the materials with
// the face texture, and per corner the normal and texture coordinate.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "bench/render_title_llvmpipe.h"
#include "core/AFileSpec.h"
#include "demo/scenerender/TitleScene.h"
#include "materials/ImageFile.h"
#include "materials/ImageMap.h"
#include "materials/MaterialX.h"
#include "materials/MaterialsSetup.h"
#include "scene/LightX.h"
#include "scene/SceneX.h"
#include "tests/core/ScratchFolder.h"

namespace {

// Builds the title scene for the text "Hi" anew for each test, collects its triangles into flat
// arrays and checks those arrays against the scene. The set-up order matters: the texture is
// written first, then the scene is built, then the face's image file is pointed at that texture,
// and only then are the triangles collected. A missing font skips the test, and a failed assertion
// in the set-up keeps its body from running. The tests read the shared scene and arrays and
// compare lights, texture bytes and corner data.
class TitleTrianglesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setUpMaterials();
    TitleOptions options;
    if (!std::filesystem::exists(options.fontPath)) GTEST_SKIP() << options.fontPath << " is not installed";
    options.lines = {"Hi"};
    std::string error;
    ASSERT_TRUE(writeTitleTexture(folder.path(), &error)) << error;
    ASSERT_TRUE(buildTitleScene(scene, options, &error)) << error;
    auto* face = dynamic_cast<MaterialX*>(scene.material(titlescene::kFaceMaterial));
    ASSERT_TRUE(face && face->getColorMap() && face->getColorMap()->getImageFile());
    // The image file must name the texture just written to the scratch folder before the
    // collection below runs, since the tests check the texture bytes it gathers.
    face->getColorMap()->getImageFile()->setFSpec(
        AFileSpec((folder.path() + "/" + titlescene::kTextureFile).c_str(), 0, 0));
    triangles = collectTitleTriangles(scene);
  }

  // Declared first, so it is destroyed last, after the scene whose image file names a path inside
  // it.
  halvoren_test::ScratchFolder folder;
  SceneX scene;
  TitleTriangles triangles;
};

// The sum is formed in float and widened to double only on return, so callers compare with a
// tolerance.
double dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

TEST_F(TitleTrianglesTest, TheSpotsAreTheScenesLightsAsShadingSeesThem) {
  const struct {
    const char* name;
    float intensity;
  } lights[] = {{"KeyLight", 1.0f}, {"FillLight", 0.5f}};
  ASSERT_EQ(triangles.spots.size(), 2u);
  for (const auto& expected : lights) {
    auto* light = dynamic_cast<LightX*>(scene.light(expected.name));
    ASSERT_NE(light, nullptr) << expected.name;
    const Vector3 at = light->renderState().position;
    const TitleSpot* spot = nullptr;
    // Spots are matched by position, not by their order in the list: the three coordinate
    // differences together must stay below 1e-3.
    for (const TitleSpot& s : triangles.spots)
      if (std::fabs(s.position[0] - at.x) + std::fabs(s.position[1] - at.y) + std::fabs(s.position[2] - at.z) < 1e-3)
        spot = &s;
    ASSERT_NE(spot, nullptr) << expected.name << " is not among the spots";
    // Aimed at the title's centre: from there back to the light.
    const Vector3 back = unit(at);
    const float towardsLight[3] = {static_cast<float>(back.x), static_cast<float>(back.y), static_cast<float>(back.z)};
    // Both vectors have unit length, so a dot product above 0.9999 means they differ by less than
    // about 0.8 degrees.
    EXPECT_GT(dot3(spot->towards, towardsLight), 0.9999) << expected.name;
    // The narrower cone has the larger cosine: 40 degrees gives about 0.766, 50 degrees about
    // 0.643.
    EXPECT_NEAR(spot->innerCos, std::cos(40 * M_PI / 180), 1e-6) << expected.name;
    EXPECT_NEAR(spot->outerCos, std::cos(50 * M_PI / 180), 1e-6) << expected.name;
    EXPECT_NEAR(spot->outerDegrees, 50, 1e-5) << expected.name;
    EXPECT_FLOAT_EQ(spot->intensity, expected.intensity) << expected.name;
    EXPECT_TRUE(spot->shadows) << expected.name;
    EXPECT_FLOAT_EQ(spot->darkness, static_cast<float>(light->getShadowDarkness())) << expected.name;
    EXPECT_EQ(spot->softness, light->getShadowSoftness()) << expected.name;
  }
  for (float a : triangles.ambient) EXPECT_EQ(a, 0.0f) << "the title has no ambient light";
}

TEST_F(TitleTrianglesTest, TheFaceTakesItsTextureTopRowFirst) {
  int textured = 0;
  for (const TitleMaterial& m : triangles.materials) textured += m.textured;
  ASSERT_EQ(textured, 1);
  ASSERT_EQ(triangles.textureWidth, titlescene::kTextureSize);
  ASSERT_EQ(triangles.textureHeight, titlescene::kTextureSize);
  // Four bytes for each texel. The size is asserted, not merely expected, because the indexing
  // below would otherwise run past the end.
  ASSERT_EQ(triangles.texture.size(), static_cast<size_t>(titlescene::kTextureSize) * titlescene::kTextureSize * 4);
  // The gold deepens downwards: less green in the last row than the first.
  const size_t lastRow = static_cast<size_t>(titlescene::kTextureSize - 1) * titlescene::kTextureSize * 4;
  // Index 1 is the green byte of the first texel, lastRow + 1 that of the first texel in the last
  // row. Rows stored bottom first would turn the difference negative.
  EXPECT_GT(triangles.texture[1] - triangles.texture[lastRow + 1], 40);
}

TEST_F(TitleTrianglesTest, EveryCornerHasAUnitNormalLeaningWithItsFaceAndACoordinateInTheDomain) {
  const size_t count = triangles.count();
  ASSERT_GT(count, 0u);
  // Each triangle takes nine position floats, nine normal floats, six texture coordinates and one
  // material index, so triangle i starts at 9 * i or 6 * i.
  ASSERT_EQ(triangles.normals.size(), count * 9);
  ASSERT_EQ(triangles.uvs.size(), count * 6);
  ASSERT_EQ(triangles.materialOf.size(), count);
  size_t against = 0, texturedCorners = 0;
  for (size_t i = 0; i < count; ++i) {
    const float* p = &triangles.positions[9 * i];
    const Vector3 a(p[0], p[1], p[2]), b(p[3], p[4], p[5]), c(p[6], p[7], p[8]);
    // The cross product of two edges gives the face normal, whose side depends on the order of the
    // corners.
    const Vector3 f = unit((b - a) ^ (c - a));
    const float face[3] = {static_cast<float>(f.x), static_cast<float>(f.y), static_cast<float>(f.z)};
    const int index = triangles.materialOf[i];
    ASSERT_GE(index, 0);
    ASSERT_LT(index, static_cast<int>(triangles.materials.size()));
    const TitleMaterial& m = triangles.materials[static_cast<size_t>(index)];
    for (int k = 0; k < 3; ++k) {
      const float* n = &triangles.normals[9 * i + 3 * k];
      ASSERT_NEAR(dot3(n, n), 1.0, 1e-4) << "triangle " << i;
      // A normal lying exactly in the face's plane counts as against too. Counting, instead of
      // failing at each corner, gives one total at the end.
      if (dot3(n, face) <= 0) ++against;
      if (!m.textured) continue;
      ++texturedCorners;
      // Corner 1 of triangle 2, for example, has its u at index 14 and its v at 15.
      const float u = triangles.uvs[6 * i + 2 * k], v = triangles.uvs[6 * i + 2 * k + 1];
      // The domain holds the low u, low v, high u and high v in that order.
      EXPECT_GE(u, m.domain[0] - 1e-4f);
      EXPECT_LE(u, m.domain[2] + 1e-4f);
      EXPECT_GE(v, m.domain[1] - 1e-4f);
      EXPECT_LE(v, m.domain[3] + 1e-4f);
    }
  }
  EXPECT_EQ(against, 0u) << "corner normals pointing into their faces";
  EXPECT_GT(texturedCorners, 0u);
}

}  // namespace
