// The high-quality OpenGL render and the software renderer draw the same
// small scenes alike: over the pixels both cover fully, the mean and the
// largest difference of a colour channel stay within the stated bounds.
// The two differ by design in what the preview does not do (shadows,
// the software renderer's own anti-aliasing filter, per-pixel against
// per-vertex lighting), so the scenes keep to what both draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "materials/ImageCache.h"
#include "materials/MaterialsSetup.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/VeskInterrupt.h"
#include "tests/render/PicturePixels.h"
#include "tests/render/RenderScenes.h"
#include "ui/toolkit/qrPicture.h"

using rendertest::SceneBuilder;

namespace {

constexpr int kSize = 96;
constexpr int kFar = 40;

struct Agreement {
  double meanDifference = 0;  // per channel, over the pixels both cover
  int largestDifference = 0;
  int compared = 0;
  int farApart = 0;               // compared pixels with a channel more than kFar apart
  int coverageDisagreements = 0;  // pixels one covers and the other does not
};

Agreement compare(SceneBuilder& s) {
  Agreement a;
  std::unique_ptr<Image> software = s.render();
  if (!software) return a;
  TorvaRenderer renderer;
  renderer.SetScene(&s.scene, TorvaRenderer::kScene);
  renderer.SetRenderSize(kSize, kSize);
  renderer.SetRenderMethod(2);
  VeskSetInterrupted(false, 0);
  std::unique_ptr<qrPicture> gl(renderer.RenderToPicture(kSize, kSize, false, 1.0));
  if (!gl) return a;
  pixelStorageClass<RGBA8Bit>* pixels = software->storageAs<RGBA8Bit>();
  long sum = 0;
  for (int row = 0; row < kSize; ++row)
    for (int x = 0; x < kSize; ++x) {
      RGBA8Bit p{0, 0, 0, 0};
      pixels->getPixel(x, kSize - 1 - row, &p);  // the image's row 0 is the bottom
      const ARGB q = pictureAt(*gl, x, row);
      const bool softwareCovers = p.a == 255, glCovers = q[0] == 255;
      if ((p.a > 127) != (q[0] > 127)) ++a.coverageDisagreements;
      if (!softwareCovers || !glCovers) continue;
      int largest = 0;
      for (int c = 0; c < 3; ++c) {
        const int d = std::abs(int((&p.r)[c]) - q[c + 1]);
        sum += d;
        largest = std::max(largest, d);
      }
      a.largestDifference = std::max(a.largestDifference, largest);
      if (largest > kFar) ++a.farApart;
      ++a.compared;
    }
  a.meanDifference = a.compared ? double(sum) / (3.0 * a.compared) : 0.0;
  return a;
}

}  // namespace

TEST(HiQGLAgreement, ALitCubeAndATexturedPlaneAgreeWithTheSoftwareRender) {
  setUpMaterials();
  icacheClear();
  struct Case {
    const char* name;
    void (*build)(SceneBuilder&);
    // Bounds: the mean channel difference, the largest one, and the share
    // of compared pixels (percent) with a channel more than kFar apart.
    double mean;
    int largest;
    int farPercent;
  };
  const Case cases[] = {
      {"lit cube",
       [](SceneBuilder& s) {
         s.camera(Vector3(0, 2, 8), Vector3::zero(), 35);
         rendertest::lightUp(s);
         s.material("clay", Color(0.8f, 0.45f, 0.3f));
         s.primitive("cube", ObjectP::kCube, Vector3(2, 2, 2), "clay", Vector3::zero(), Vector3(20, 35, 0));
       },
       3.0, 40, 1},
      // OpenGL clamps the light before it tints the map; the software
      // renderer after: the key light is dimmed so that neither clamps.
      {"textured plane",
       [](SceneBuilder& s) {
         ASSERT_TRUE(rendertest::texturedPlane(s));
         static_cast<LightX*>(s.scene.light("key"))->setIntensity(0.7);
       },
       15.0, 255, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneBuilder s(kSize, kSize);
    c.build(s);
    const Agreement a = compare(s);
    ASSERT_GT(a.compared, kSize * kSize / 10) << "too little drawn by both";
    // Measured: the cube mean 1.5, largest 33 (along its edges), none far
    // apart; the textured plane mean 13, with 14% of the pixels far apart,
    // all along the borders of the map's squares, which the mipmapped
    // texture blurs where the summed-area table keeps them sharp.
    EXPECT_LE(a.meanDifference, c.mean);
    EXPECT_LE(a.largestDifference, c.largest);
    EXPECT_LE(a.farApart * 100, a.compared * c.farPercent) << a.farApart << " pixels over " << kFar << " apart";
    EXPECT_LE(a.coverageDisagreements, kSize * 4) << "more than about the outline's length";
  }
}
