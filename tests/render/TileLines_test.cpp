// The lines of wireframe and hidden-line materials in the tiles: which
// samples a polygon's lines keep, what fills the rest, wire groups that
// leave out the edges inside them, and silhouettes drawn thicker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "materials/MaterialsSetup.h"
#include "render/software/Visibility.h"
#include "tests/render/RenderScenes.h"

using rendertest::SceneBuilder;

namespace {

constexpr int kSamples = 3;
constexpr double kLineWidth = 1.5;                          // pixels
constexpr double kHalfWidth = kSamples * 0.5 * kLineWidth;  // sub-pixels
// Two squares of 3 x 3 pixels side by side, from pixel (1, 1) to (7, 4):
// in sub-pixels x from 3 to 21 with the shared edge at 12, y from 3 to 12.
constexpr double kLeft = 3, kRight = 21, kMiddle = 12, kBottom = 3, kTop = 12;

enum class Expect { kNothing, kLine, kHiddenInterior, kFill };

struct LinesCase {
  const char* name;
  int style;
  bool fill;      // hidden line with a fill material
  bool thicken;   // silhouettes drawn thicker
  int wireGroup;  // of both squares
};

void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

class TileLines : public ::testing::TestWithParam<LinesCase> {
 protected:
  void SetUp() override { setUpMaterials(); }
};

// What a sample at sub-pixel centre (x, y) inside the squares holds.
Expect expected(const LinesCase& c, double x, double y) {
  const double outer = std::min({x - kLeft, kRight - x, y - kBottom, kTop - y});
  // Thickened silhouette lines move inwards by their half-width.
  const bool onOuter = c.thicken ? outer <= 2 * kHalfWidth : outer <= kHalfWidth;
  // The shared edge is a line of each square unless the wire group, whose
  // outline leaves it out, gives the lines; it is never on the silhouette.
  const bool onMiddle = c.wireGroup < 0 && std::fabs(x - kMiddle) <= kHalfWidth;
  if (onOuter || onMiddle) return Expect::kLine;
  if (c.style != MaterialX::HIDDENLINE) return Expect::kNothing;
  return c.fill ? Expect::kFill : Expect::kHiddenInterior;
}

Expect found(const SubPixelCoverage* f) {
  if (!f) return Expect::kNothing;
  if (f->id >= 0) return Expect::kLine;
  return f->id == SubPixelCoverage::kHiddenInterior ? Expect::kHiddenInterior : Expect::kFill;
}

}  // namespace

TEST_P(TileLines, SamplesUnderTheLinesAndInside) {
  const LinesCase& c = GetParam();
  SceneBuilder s(10, 6);
  s.params.samplesPerSide = kSamples;
  s.pixelCamera();
  MaterialX* lines = s.flat("lines", Color(1, 1, 1), c.style);
  lines->setLineWidth(kLineWidth);
  lines->setThickenSilhouette(c.thicken);
  lines->setUseHiddenFillMaterial(c.fill);
  auto* object = new ObjectP(&s.scene, "pair");
  ObjDB& m = object->getMesh();
  for (double y : {1.0, 4.0})
    for (double x : {1.0, 4.0, 7.0}) m.addVertex(Vector3(x - 5, y - 3, -10));
  const int left[4] = {0, 1, 4, 3}, right[4] = {1, 2, 5, 4};
  m.addElement(0, 0, 4, left, 0, nullptr, 0, nullptr, c.wireGroup);
  m.addElement(0, 0, 4, right, 0, nullptr, 0, nullptr, c.wireGroup);
  object->setMtlListName(0, "lines", true);
  object->makeDirty(Object::kBoundsStale | Object::kWorldStale);

  Visibility visibility(&s.scene, s.params, nullptr, false);
  ASSERT_EQ(visibility.tileCount(), 1);
  Tile* tile = visibility.getTile(0);
  int lineSamples = 0;
  for (int y = static_cast<int>(kBottom); y < kTop; ++y)
    for (int x = static_cast<int>(kLeft); x < kRight; ++x) {
      const SubPixelCoverage* f = tile->fragmentsAt(x, y);
      const Expect want = expected(c, x + 0.5, y + 0.5);
      ASSERT_EQ(found(f), want) << "sample " << x << "," << y;
      if (want == Expect::kLine) ++lineSamples;
      if (f && f->id < 0) {
        EXPECT_EQ(f->opaque, 1u);
      }
      if (f && f->id <= SubPixelCoverage::kFillBase) {
        // The fill record names the triangle it fills.
        const int k = SubPixelCoverage::kFillBase - f->id;
        ASSERT_LT(k, tile->getTriangles().count);
      }
    }
  EXPECT_GT(lineSamples, 0);
  // Outside the squares nothing is drawn.
  EXPECT_EQ(tile->fragmentsAt(1, 1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Tile, TileLines,
                         ::testing::Values(LinesCase{"wireframe", MaterialX::WIREFRAME, false, false, -1},
                                           LinesCase{"wireframeOfAWireGroup", MaterialX::WIREFRAME, false, false, 0},
                                           LinesCase{"wireframeThickened", MaterialX::WIREFRAME, false, true, -1},
                                           LinesCase{"hiddenLine", MaterialX::HIDDENLINE, false, false, -1},
                                           LinesCase{"hiddenLineFilled", MaterialX::HIDDENLINE, true, false, 0},
                                           LinesCase{"hiddenLineThickened", MaterialX::HIDDENLINE, true, true, 0}),
                         [](const ::testing::TestParamInfo<LinesCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(TileLinesRender, AHiddenLineInteriorHidesWhatIsBehindAndAWireframeDoesNot) {
  setUpMaterials();
  for (int style : {MaterialX::HIDDENLINE, MaterialX::WIREFRAME}) {
    SceneBuilder s(10, 10);
    s.params.samplesPerSide = kSamples;
    s.pixelCamera();
    MaterialX* lines = s.flat("lines", Color(1, 1, 1), style);
    lines->setThickenSilhouette(false);
    lines->setRespondToLighting(false);
    s.flat("red", Color(1, 0, 0));
    s.rectangle("front", 1, 1, 9, 9, 5, "lines");
    s.rectangle("back", 0, 0, 10, 10, 10, "red");
    std::unique_ptr<Image> image = s.render();
    ASSERT_NE(image, nullptr);
    const RGBA8Bit middle = rendertest::pixelAt(*image, 5, 5), edge = rendertest::pixelAt(*image, 1, 5);
    if (style == MaterialX::HIDDENLINE) {
      EXPECT_EQ(middle.a, 0) << "the interior shades as nothing and hides the red behind";
    } else {
      EXPECT_EQ(middle.r, 255);
      EXPECT_EQ(middle.a, 255);
    }
    EXPECT_GT(edge.g, 100) << style;  // the white line
  }
}
