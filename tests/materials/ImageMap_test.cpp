// Image map lookups: texture coordinates through the domain onto texels,
// one channel, exact pixels and the resolution; maps without an image, with a
// deleted or missing file, or with a domain of zero size answer -1 unused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "materials/ImageFile.h"
#include "materials/ImageMap.h"
#include "materials/ImageSAT.h"
#include "scene/SceneX.h"
#include "tests/materials/MediaTestSupport.h"

using namespace mediatest;

namespace {

// Four columns of distinct colours, two rows alike.
RGB column(int x) { return {40 + 50 * x, 200 - 40 * x, 10 + 5 * x}; }

// The bilinear step between two texels, truncated as the table's lookup does.
RGB mix(RGB a, RGB b, double f) {
  auto one = [f](int p, int q) { return static_cast<int>(p + (q - p) * f); };
  return {one(a.r, b.r), one(a.g, b.g), one(a.b, b.b)};
}

// u = 1 lands on texel coordinate width - 1, the left edge of the last texel:
// half way between the last two columns.
const RGB kLastEdge = mix(column(2), column(3), 0.5005);

class ImageMapTest : public MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    file = writeStill(folder("maps") + "/columns.tga", 4, 2, [](int x, int) { return column(x); });
    map = new ImageMap(&scene, "map");
    map->setFSpec(file);
  }
  void TearDown() override {
    clearCache();
    MediaTest::TearDown();
  }
  RGB at(double u, double v) {
    Color c;
    int used = 0;
    EXPECT_EQ(map->evaluate(u, v, u, v, 0.0, &used, &c), 0) << u << "," << v;
    EXPECT_EQ(used, 1);
    return rgbOf(c);
  }
  AFileSpec file;
  SceneX scene;
  ImageMap* map = nullptr;
};

TEST_F(ImageMapTest, DomainsPlaceTheImage) {
  // The default domain: u = 0 is texel 0, u = 1 is texel coordinate 3, beyond clamps.
  EXPECT_EQ(at(0.0, 0.5), column(0));
  EXPECT_EQ(at(1.0, 0.5), kLastEdge);
  EXPECT_EQ(at(2.0, 0.5), kLastEdge);
  EXPECT_EQ(at(-1.0, 0.5), column(0));
  // (0, 0)-(0.5, 0.5): u = 0.5 already reaches the last column.
  map->setBounds(Bounds2(0.0, 0.0, 0.5, 0.5));
  EXPECT_EQ(at(0.5, 0.25), kLastEdge);
  EXPECT_EQ(at(0.0, 0.25), column(0));
  // A shifted domain: its left edge is column 0.
  map->setBounds(Bounds2(10.0, 0.0, 11.0, 1.0));
  EXPECT_EQ(at(10.0, 0.5), column(0));
  EXPECT_EQ(at(11.0, 0.5), kLastEdge);
}

TEST_F(ImageMapTest, WideFootprintsAverage) {
  Color c;
  int used = 0;
  ASSERT_EQ(map->evaluate(0, 0, 1, 1, 0.0, &used, &c), 0);
  // The box over all four columns (texel 0 to 3, three texels wide): the mean
  // of columns 0..2 in full area weighting as the table reads it.
  Color expected;
  ImageSAT* table = icacheGet(file, map, 0.0, false)->table();
  ASSERT_EQ(table->getFloatPixel(0, 0, 3, 1, &expected), 0);
  EXPECT_EQ(rgbOf(c), rgbOf(expected));
}

TEST_F(ImageMapTest, ChannelsExactPixelsAndResolution) {
  const RGB c1 = column(0);
  float v = -1;
  int used = 0;
  const double u = 0.0;  // column 0 exactly
  ASSERT_EQ(map->evaluate(u, 0.5, u, 0.5, 1, 0.0, &used, &v), 0);
  EXPECT_NEAR(v * 255, c1.g, 0.6);
  ASSERT_EQ(map->evaluate(u, 0.5, u, 0.5, 3, 0.0, &used, &v), 0);
  EXPECT_NEAR(v * 255, 0.299 * c1.r + 0.587 * c1.g + 0.114 * c1.b, 1.0);  // no alpha: luminance
  EXPECT_EQ(map->evaluate(u, 0.5, u, 0.5, 4, 0.0, &used, &v), -1);

  Color c;
  ASSERT_EQ(map->evaluateExact(2.7, 1.2, 0.0, &used, &c), 0);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(rgbOf(c), column(2));
  EXPECT_EQ(c.a, 1.0f);
  EXPECT_EQ(map->evaluateExact(4.0, 0.0, 0.0, &used, &c), -1);
  EXPECT_EQ(map->evaluateExact(-0.5, 0.0, 0.0, &used, &c), -1);

  int w = 0, h = 0;
  map->getRes(w, h);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 2);
}

// Lookups that find nothing to show answer -1 and leave the map unused.
TEST_F(ImageMapTest, NothingToShow) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::function<void(ImageMap*)> prepare;
    double u;
    bool hasImage;  // the map still has an image, only not for these coordinates
  };
  const Case cases[] = {
      {"zero-width domain", [](ImageMap* m) { m->setBounds(Bounds2(0.5, 0.0, 0.5, 1.0)); }, 0.5, true},
      {"zero-height domain", [](ImageMap* m) { m->setBounds(Bounds2(0.0, 0.5, 1.0, 0.5)); }, 0.5, true},
      {"not a number", [](ImageMap*) {}, nan, true},
      {"unbound", [](ImageMap* m) { m->setImageFile(nullptr); }, 0.5, false},
      {"file deleted from the scene", [](ImageMap* m) { delete m->getImageFile(); }, 0.5, false},
      {"file missing", [](ImageMap* m) { m->getImageFile()->setMissing(true); }, 0.5, false},
  };
  for (const Case& c : cases) {
    auto* m = new ImageMap(&scene, c.what);
    m->setFSpec(file);
    c.prepare(m);
    Color colour;
    float v;
    int used = -1;
    EXPECT_EQ(m->evaluate(c.u, 0.5, c.u, 0.5, 0.0, &used, &colour), -1) << c.what;
    EXPECT_EQ(used, 0) << c.what;
    used = -1;
    EXPECT_EQ(m->evaluate(c.u, 0.5, c.u, 0.5, 0, 0.0, &used, &v), -1) << c.what;
    EXPECT_EQ(used, 0) << c.what;
    if (!c.hasImage) {
      EXPECT_EQ(m->evaluateExact(1, 1, 0.0, &used, &colour), -1) << c.what;
      int w = 1, h = 1;
      m->getRes(w, h);
      EXPECT_EQ(w + h, 0) << c.what;
    }
    m->getImageFile() ? m->getImageFile()->setMissing(false) : m->setFSpec(file);
  }
}

TEST_F(ImageMapTest, MapsOfOneFileShareItsRecord) {
  auto* second = new ImageMap(&scene, "second");
  AFileSpec same(file.path().c_str(), 0, 0);
  second->setFSpec(same);
  EXPECT_EQ(second->getImageFile(), map->getImageFile());
  EXPECT_EQ(scene.imageFileCount(), 1);
  EXPECT_STREQ(second->getImageName(), "columns.tga");
  EXPECT_EQ(*second->getFSpec(), file);
}

}  // namespace
