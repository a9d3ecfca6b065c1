// Host layers as texture maps: a layer's pixels turned into a cache image
// (offsets wrapping around, alpha only where the layer has some, any row
// stride), and the maps in frames the plug-in renders for its host.
#include <array>
#include <memory>

#include "effect/EffectParams.h"
#include "effect/HostLayerImage.h"
#include "materials/ImageSAT.h"
#include "tests/effect/EffectRenderSupport.h"

namespace effecttest {
namespace {

// A layer whose pixel (x, y) is fill(x, y), rows of the stride given.
template <class Fill>
HostLayer layerOf(long w, long h, long rowBytes, Fill fill) {
  HostLayer layer;
  layer.make(w, h, rowBytes);
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) layer.setPixel(x, y, fill(x, y));
  return layer;
}

// Texel (x, j) of an extracted image (row j from the bottom), red, green,
// blue and alpha (255 for an image without alpha).
std::array<int, 4> texel(ImageSAT& image, int x, int j) {
  uint8_t bytes[4] = {0, 0, 0, 255};
  image.evaluateSAT(x, j, x, j, bytes);
  return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

// Layer columns of distinct reds, rows of distinct greens.
uint32_t ramp(long x, long y) { return 0xFF000000u | uint32_t(x * 20) << 16 | uint32_t(y * 30) << 8 | 7; }

TEST(ExtractImageFromLayer, TurnsTheLayerOverWhateverItsRowStride) {
  for (long rowBytes : {0L, 10L * 4 + 3, 10L * 4 + 16}) {
    SCOPED_TRACE(rowBytes);
    const HostLayer layer = layerOf(10, 6, rowBytes, ramp);
    std::unique_ptr<ImageSAT> image = ExtractImageFromLayer(layer.def, "|ExtMap1", 0, 0, true);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 10);
    EXPECT_EQ(image->getHeight(), 6);
    EXPECT_FALSE(image->hasAlpha());  // opaque, even with alpha checking
    for (int j = 0; j < 6; ++j)
      for (int x = 0; x < 10; ++x) EXPECT_EQ(texel(*image, x, j), (std::array<int, 4>{x * 20, (5 - j) * 30, 7, 255}));
  }
}

TEST(ExtractImageFromLayer, OffsetsWrapAroundAndMixNeighbours) {
  // A 10-pixel row of distinct values: the offset percentages and the layer
  // columns each image column reads, with their weights.
  const HostLayer layer = layerOf(10, 2, 0, [](long x, long) { return 0xFF000000u | uint32_t(x * 25) << 16; });
  const struct {
    double percent;
    int firstColumn, secondColumn;  // columns to the left of the image column
    double firstWeight;
  } cases[] = {
      {50, 5, 6, 1.0}, {-50, 5, 6, 1.0}, {150, 5, 6, 1.0}, {30, 3, 4, 1.0}, {25.5, 2, 3, 0.45}, {-74.5, 2, 3, 0.45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    std::unique_ptr<ImageSAT> image = ExtractImageFromLayer(layer.def, "|ExtMap2", c.percent / 100, 0, false);
    ASSERT_TRUE(image);
    for (int x = 0; x < 10; ++x) {
      const int a = ((x - c.firstColumn) % 10 + 10) % 10 * 25, b = ((x - c.secondColumn) % 10 + 10) % 10 * 25;
      EXPECT_EQ(texel(*image, x, 0)[0], int(a * c.firstWeight + b * (1 - c.firstWeight) + 1e-7)) << x;
    }
  }
  // Vertically the same, in image rows (from the bottom).
  const HostLayer tall = layerOf(1, 4, 0, [](long, long y) { return 0xFF000000u | uint32_t(y * 60) << 8; });
  std::unique_ptr<ImageSAT> image = ExtractImageFromLayer(tall.def, "|ExtMap3", 0, 0.25, false);
  ASSERT_TRUE(image);
  for (int j = 0; j < 4; ++j) EXPECT_EQ(texel(*image, 0, j)[1], (3 - (j + 3) % 4) * 60) << j;
}

TEST(ExtractImageFromLayer, KeepsAlphaOnlyWhereTheLayerHasSomeAndItIsAskedFor) {
  const HostLayer layer = layerOf(4, 4, 0, [](long x, long y) { return x == 3 && y == 0 ? 0x80102030u : 0xFF405060u; });
  std::unique_ptr<ImageSAT> checked = ExtractImageFromLayer(layer.def, "|ExtMap4", 0, 0, true);
  std::unique_ptr<ImageSAT> unchecked = ExtractImageFromLayer(layer.def, "|ExtMap4", 0, 0, false);
  ASSERT_TRUE(checked && unchecked);
  EXPECT_TRUE(checked->hasAlpha());
  EXPECT_FALSE(unchecked->hasAlpha());
  EXPECT_EQ(texel(*checked, 3, 3), (std::array<int, 4>{0x10, 0x20, 0x30, 0x80}));
  EXPECT_EQ(texel(*checked, 0, 0), (std::array<int, 4>{0x40, 0x50, 0x60, 0xFF}));
}

TEST(ExtractImageFromLayer, RefusesALayerWithoutUsablePixels) {
  HostLayer layer = layerOf(4, 4, 0, ramp);
  PF_LayerDef cases[] = {layer.def, layer.def, layer.def, layer.def};
  cases[0].data = nullptr;
  cases[1].width = 0;
  cases[2].height = -3;
  cases[3].rowbytes = 4 * 4 - 1;  // rows shorter than the width
  for (const PF_LayerDef& def : cases) EXPECT_FALSE(ExtractImageFromLayer(def, "|ExtMap5", 0, 0, true));
}

// The example title whose face material shows layer map 1.
std::string titleShowingLayerMap() {
  return replaced(exampleTitle(), "colorMap \"TitleTexture\"", "colorMap \"|ExtMap1\"");
}

// The parameters of layer maps 1 and 2 (each followed by its two offsets).
constexpr int kMap1 = kParamFirstLayerMap, kMap1OffsetX = kMap1 + 1, kMap2 = kMap1 + 3;

constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;

// Two squares across: left half one colour, right half the other.
HostLayer halves(uint32_t left, uint32_t right, long rowBytes = 0) {
  return layerOf(16, 16, rowBytes, [=](long x, long) { return x < 8 ? left : right; });
}

class LayerMapFrames : public EffectRender {
 protected:
  static constexpr A_long kHeld = 30 * kFrame;
  EffectHost::Instance& titleWithMap(const HostLayer& map, double offsetX = 0) {
    EffectHost::Instance& title = sceneInstance(titleShowingLayerMap());
    host.setLayerParam(title, kMap1, map);
    host.setSlider(title, kMap1OffsetX, offsetX);
    return title;
  }
  std::vector<uint32_t> frameOf(const HostLayer& map, double offsetX = 0) {
    return pixelsOf(render(titleWithMap(map, offsetX), kHeld));
  }
};

TEST_F(LayerMapFrames, TheLayerShowsOnTheFacesAndWrapsWithItsOffset) {
  const std::vector<uint32_t> redBlue = frameOf(halves(kRed, kBlue)), blueRed = frameOf(halves(kBlue, kRed));
  const std::vector<uint32_t> allRed = frameOf(halves(kRed, kRed));
  EXPECT_NE(redBlue, blueRed);
  EXPECT_NE(redBlue, allRed);
  // Half the width round is the other colour order, either way round.
  EXPECT_EQ(frameOf(halves(kRed, kBlue), 50), blueRed);
  EXPECT_EQ(frameOf(halves(kRed, kBlue), -50), blueRed);
  EXPECT_EQ(frameOf(halves(kRed, kBlue), 100), redBlue);
}

TEST_F(LayerMapFrames, TheLayersRowStrideChangesNothing) {
  const std::vector<uint32_t> packed = frameOf(halves(kRed, kBlue));
  for (long rowBytes : {16L * 4 + 3, 16L * 4 + 4, 16L * 4 + 100})
    EXPECT_EQ(frameOf(halves(kRed, kBlue, rowBytes)), packed);
}

TEST_F(LayerMapFrames, ALayerTheHostCannotCheckOutFailsTheFrame) {
  EffectHost::Instance& title = titleWithMap(halves(kRed, kBlue));
  for (int index : {kMap1, kMap1OffsetX}) {
    SCOPED_TRACE(index);
    host.failing = {"checkout_param " + std::to_string(index)};
    HostLayer output;
    output.make(kWidth, kHeight);
    EXPECT_NE(host.render(title, kHeld, output), PF_Err_NONE);
    EXPECT_STREQ(host.out.return_msg, "Failure during Render");
  }
  // A map no material uses is no reason to refuse the frame.
  host.failing = {"checkout_param " + std::to_string(kMap2)};
  HostLayer output;
  output.make(kWidth, kHeight);
  EXPECT_EQ(host.render(title, kHeld, output), PF_Err_NONE) << host.out.return_msg;
}

TEST_F(LayerMapFrames, NoLayerImageOutlivesItsFrame) {
  EffectHost::Instance& title = titleWithMap(halves(kRed, kBlue));
  const std::vector<uint32_t> mapped = pixelsOf(render(title, kHeld));
  host.setLayerParam(title, kMap1, HostLayer{});
  const std::vector<uint32_t> unmapped = pixelsOf(render(title, kHeld));
  // A layer image kept from the frame before would still show.
  EXPECT_NE(unmapped, mapped);
  host.setLayerParam(title, kMap1, halves(kRed, kBlue));
  EXPECT_EQ(pixelsOf(render(title, kHeld)), mapped);
  host.setLayerParam(title, kMap1, HostLayer{});
  EXPECT_EQ(pixelsOf(render(title, kHeld)), unmapped);
}

}  // namespace
}  // namespace effecttest
