/*
 * Checks the conversions between floating-point colours and the pixel records, then blending and
 * compositing on single pixels. Most tests push one Color or record through a conversion and
 * compare the stored channels exactly, so rounding, clamping and channel order are all pinned.
 * Going into a record scales by 256 or 65536 and truncates, while coming back multiplies by a
 * rounded 1/255 or 1/65535. The compositing tests run each operator from a table, with the
 * source's alpha last and the destination's first.
 */
#include "materials/PixelTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(PixelTypes, ColourFromEightBitRecordsScalesByOne255th) {
  const Color c(RGB8Bit{255, 0, 128});
  // The expected value repeats the rounded constant, because the comparison is exact and 255 times
  // it is slightly more than 1. A record without alpha gives alpha 1.
  EXPECT_EQ(c.r, 255 * 0.00392157f);
  EXPECT_EQ(c.g, 0.0f);
  EXPECT_EQ(c.b, 128 * 0.00392157f);
  EXPECT_EQ(c.a, 1.0f);
  const Color argb(ARGB8Bit{10, 20, 30, 40});
  EXPECT_EQ(argb.a, 10 * 0.00392157f);
  EXPECT_EQ(argb.r, 20 * 0.00392157f);
  // The first field of this record is its alpha, so 65535 goes to alpha and the last field, 3, to
  // blue.
  const Color wide(RGBA16Bit{65535, 1, 2, 3});
  EXPECT_EQ(wide.a, 65535 * 1.5259e-5f);
  EXPECT_EQ(wide.b, 3 * 1.5259e-5f);
}

// Scaling by 256 gives 0.5 the value 128 and 0.999 the value 255.7, cut to 255. A full 1.0 would
// give 256 and is clamped to 255. With 16 bits, 0.999 x 65536 is 65470.46, stored as 65470.
TEST(PixelTypes, ChannelsAreTruncatedFrom256AndClamped) {
  const struct {
    float in;
    uint8_t out8;
    uint16_t out16;
  } cases[] = {{1.0f, 255, 65535}, {0.999f, 255, 65470}, {0.5f, 128, 32768}, {-0.2f, 0, 0},
               {0.25f, 64, 16384}, {7.0f, 255, 65535},   {0.0f, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    RGB8Bit p8;
    Color(c.in, 0, 0).CvtToRGB(&p8);
    EXPECT_EQ(p8.r, c.out8);
    RGB16Bit p16;
    Color(c.in, 0, 0).CvtToRGB(&p16);
    EXPECT_EQ(p16.r, c.out16);
  }
}

TEST(PixelTypes, FourChannelBytesAreEachChannelsOwnByte) {
  // The four-byte record converts its channels together; each must be the
  // byte the three-channel record (r, g, b) and the alpha-first one (a) give
  // it alone, in every lane.
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // The list holds values that are hard for a conversion done on four channels together: NaN,
  // infinities, signed zero, huge and tiny numbers, and the nearest floats just below a step,
  // where truncation must not round up.
  const float values[] = {nan,
                          -nan,
                          inf,
                          -inf,
                          -0.0f,
                          0.0f,
                          std::numeric_limits<float>::denorm_min(),
                          -1.0f,
                          1.0f / 512,
                          1.0f / 256,
                          std::nextafter(1.0f / 256, 0.0f),
                          0.5f,
                          254.5f / 256,
                          std::nextafter(255.0f / 256, 0.0f),
                          255.0f / 256,
                          std::nextafter(1.0f, 0.0f),
                          1.0f,
                          2.0f,
                          1e30f,
                          0.3f,
                          0.7f,
                          0.123456f};
  constexpr int n = sizeof values / sizeof values[0];
  // The 22 values and the steps 1, 4, up to 19 give 154 colours. The four lanes hold four
  // different entries each time, so a result leaking from one lane to another would show.
  for (int i = 0; i < n; ++i)
    for (int k = 1; k < n; k += 3) {
      // Each value in every lane, beside others.
      const Color c(values[i], values[(i + k) % n], values[(i + 2 * k) % n], values[(i + 3 * k) % n]);
      SCOPED_TRACE(::testing::Message() << i << " " << k);
      RGBA8Bit four;
      c.CvtToRGB(&four);
      RGB8Bit three;
      c.CvtToRGB(&three);
      ARGB8Bit alphaFirst;
      c.CvtToRGB(&alphaFirst);
      EXPECT_EQ(four, (RGBA8Bit{three.r, three.g, three.b, alphaFirst.a}));
    }
  RGBA8Bit p;
  // Fixed answers as well, since the loop above just compares conversions with one another: NaN
  // and minus infinity become 0, infinity becomes 255, and 255.5 is cut to 255.
  Color(nan, inf, -inf, 255.5f / 256).CvtToRGB(&p);
  EXPECT_EQ(p, (RGBA8Bit{0, 255, 0, 255}));
  // Exactly 1/256 is the first value to give 1; the nearest float below it still gives 0.
  Color(1.0f / 256, 0.5f, std::nextafter(1.0f / 256, 0.0f), std::nextafter(1.0f, 0.0f)).CvtToRGB(&p);
  EXPECT_EQ(p, (RGBA8Bit{1, 128, 0, 255}));
  Color(254.99f / 256, -0.0f, 0.75f, 0.25f).CvtToRGB(&p);
  EXPECT_EQ(p, (RGBA8Bit{254, 0, 192, 64}));
}

TEST(PixelTypes, AlphaGoesFirstWhereTheRecordSaysSo) {
  const Color c(0.25f, 0.5f, 0.0f, 1.0f);
  ARGB8Bit argb;
  c.CvtToRGB(&argb);
  EXPECT_EQ(argb, (ARGB8Bit{255, 64, 128, 0}));
  RGBA16Bit rgba16;
  c.CvtToRGB(&rgba16);
  // As with the four-byte ARGB record, alpha is stored first here: 1.0 is clamped to 65535, and
  // red follows as 0.25 x 65536 = 16384.
  EXPECT_EQ(rgba16, (RGBA16Bit{65535, 16384, 32768, 0}));
  RGBAFloat f;
  c.CvtToRGB(&f);
  EXPECT_EQ(f, (RGBAFloat{1.0, 0.25, 0.5, 0.0}));
  const Color back(f);
  EXPECT_EQ(back.r, 0.25f);
  EXPECT_EQ(back.a, 1.0f);
  // This record takes nothing from the colour; its four words are set to zero, whatever they held.
  RGBA32Bit words{{1, 2, 3, 4}};
  c.CvtToRGB(&words);
  EXPECT_EQ(words, (RGBA32Bit{{0, 0, 0, 0}}));
  // The conversion sets depth to 0 and leaves the second field alone, so 7 survives.
  FLOATPix depth{5.0, 7.0};
  c.CvtToRGB(&depth);
  EXPECT_EQ(depth, (FLOATPix{0.0, 7.0}));
}

// The two scales differ, but the error stays below one step: 254 becomes about 254.996 and is cut
// to 254. For 255 the result is just over 256, and the clamp brings it back to 255.
TEST(PixelTypes, EightBitValuesSurviveTheRoundTripThroughColour) {
  for (int v = 0; v < 256; ++v) {
    RGBA8Bit out;
    Color(RGBA8Bit{uint8_t(v), uint8_t(255 - v), uint8_t(v), uint8_t(v)}).CvtToRGB(&out);
    EXPECT_EQ(out, (RGBA8Bit{uint8_t(v), uint8_t(255 - v), uint8_t(v), uint8_t(v)}));
  }
}

// The colour is multiplied by alpha, then by 255 and cut, so 0.5 gives 127 here where CvtToRGB
// gives 128. With alpha 0.5 the same channel is 63.75, stored as 63. A negative channel becomes 0.
TEST(PixelTypes, MultToRGB8Premultiplies) {
  RGB8Bit p;
  Color(1.0f, 0.5f, -1.0f, 1.0f).MultToRGB8(&p);
  EXPECT_EQ(p, (RGB8Bit{255, 127, 0}));
  Color(1.0f, 0.5f, 0.0f, 0.5f).MultToRGB8(&p);
  EXPECT_EQ(p, (RGB8Bit{127, 63, 0}));
  Color(1.0f, 0.5f, 0.0f, 0.0f).MultToRGB8(&p);
  EXPECT_EQ(p, (RGB8Bit{0, 0, 0}));
}

TEST(PixelTypes, OverAccumulatesAndOverWithUnmultiplyKeepsStraightColour) {
  Color opaque(0.2f, 0.3f, 0.4f, 1.0f);
  opaque.over(Color(1, 1, 1, 1));
  EXPECT_EQ(opaque.r, 0.2f);
  Color half(0.25f, 0.0f, 0.0f, 0.5f);
  // The lower colour is weighted by what the upper one leaves open, 1 - 0.5: red is 0.25 + 0.5 x
  // 0.5 = 0.5, and alpha is 0.5 + 0.5 = 1. An opaque upper colour leaves no room and stays as it
  // is.
  half.over(Color(0.5f, 1.0f, 0.0f, 1.0f));
  EXPECT_FLOAT_EQ(half.r, 0.5f);
  EXPECT_FLOAT_EQ(half.g, 0.5f);
  EXPECT_FLOAT_EQ(half.a, 1.0f);
  Color clear(0.9f, 0.9f, 0.9f, 0.0f);
  clear.overWithUnmultiply(Color(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_FLOAT_EQ(clear.r, 0.1f);
  EXPECT_FLOAT_EQ(clear.b, 0.3f);
  EXPECT_FLOAT_EQ(clear.a, 1.0f);
  Color glass(1.0f, 0.0f, 0.0f, 0.5f);
  // Alpha is 0.5 + 0.5 x 0.5 = 0.75. Red contributes 0.5 and blue 0.25, and both are divided by
  // 0.75 so that the colour no longer carries the alpha.
  glass.overWithUnmultiply(Color(0.0f, 0.0f, 1.0f, 0.5f));
  EXPECT_FLOAT_EQ(glass.a, 0.75f);
  EXPECT_FLOAT_EQ(glass.r, 0.5f / 0.75f);
  EXPECT_FLOAT_EQ(glass.b, 0.25f / 0.75f);
}

TEST(PixelTypes, UnMultiplyUsesTheReciprocalTable) {
  // Zero has no reciprocal, so the table holds 0 for it and no division by zero arises.
  EXPECT_EQ(FastOneOverTot(0), 0.0);
  EXPECT_EQ(FastOneOverTot(7), 1.0 / 7);
  // Red is 64 x 255 / 128 = 127.5, cut to 127, and blue reaches 255. Alpha itself is kept. Pixels
  // with alpha 0 or 255 come back unchanged.
  ARGB8Bit p{128, 64, 0, 128};
  p.unMultiply();
  EXPECT_EQ(p, (ARGB8Bit{128, 127, 0, 255}));
  for (uint8_t a : {uint8_t(0), uint8_t(255)}) {
    ARGB8Bit q{a, 10, 20, 30};
    q.unMultiply();
    EXPECT_EQ(q, (ARGB8Bit{a, 10, 20, 30}));
  }
}

TEST(PixelTypes, HighContrastComparesPremultipliedChannels) {
  const RGBA8Bit a{255, 0, 0, 255}, b{0, 0, 0, 255};
  // The red channels differ by exactly 255. Reaching the threshold is enough, so 255.0 passes and
  // 255.1 does not, and with a threshold of 0 a pixel contrasts even with itself.
  EXPECT_TRUE(a.isHighContrast(&b, 255.0));
  EXPECT_FALSE(a.isHighContrast(&b, 255.1));
  EXPECT_TRUE(b.isHighContrast(&b, 0.0));
  // With alpha 0 the red counts as 0, so the colours are equal. The alphas are 255 apart and still
  // do not count as contrast.
  const RGBA8Bit transparentRed{255, 0, 0, 0};
  EXPECT_FALSE(transparentRed.isHighContrast(&b, 1.0));
}

struct CompositeCase {
  const char* name;
  // The operator under test, as a pointer to a member. It is called on the source and writes its
  // result into the destination.
  void (RGBA8Bit::*op)(ARGB8Bit*) const;
  RGBA8Bit source;
  ARGB8Bit dest;
  ARGB8Bit expected;
};

// Expected values worked from the operators' formulas in double precision.
const CompositeCase kComposites[] = {
    {"compOver", &RGBA8Bit::compOver, {200, 100, 50, 128}, {200, 40, 150, 220}, {228, 129, 121, 124}},
    {"compOver", &RGBA8Bit::compOver, {10, 240, 128, 255}, {90, 60, 60, 200}, {255, 10, 240, 128}},
    {"compUnder", &RGBA8Bit::compUnder, {200, 100, 50, 128}, {200, 40, 150, 220}, {228, 59, 143, 199}},
    {"compUnder", &RGBA8Bit::compUnder, {10, 240, 128, 255}, {90, 60, 60, 200}, {255, 28, 176, 153}},
    {"compAdd", &RGBA8Bit::compAdd, {200, 100, 50, 128}, {200, 40, 150, 220}, {228, 147, 187, 221}},
    {"compAdd", &RGBA8Bit::compAdd, {10, 240, 128, 255}, {90, 60, 60, 200}, {255, 31, 255, 198}},
    {"compMultiply", &RGBA8Bit::compMultiply, {200, 100, 50, 128}, {200, 40, 150, 220}, {228, 54, 102, 120}},
    {"compMultiply", &RGBA8Bit::compMultiply, {10, 240, 128, 255}, {90, 60, 60, 200}, {255, 7, 175, 118}},
    {"compScreen", &RGBA8Bit::compScreen, {200, 100, 50, 128}, {200, 40, 150, 220}, {228, 133, 161, 201}},
    {"compScreen", &RGBA8Bit::compScreen, {10, 240, 128, 255}, {90, 60, 60, 200}, {255, 30, 241, 163}},
    {"compOverlay", &RGBA8Bit::compOverlay, {200, 100, 50, 128}, {200, 40, 150, 220}, {228, 69, 131, 189}},
    {"compOverlay", &RGBA8Bit::compOverlay, {10, 240, 128, 255}, {90, 60, 60, 200}, {255, 8, 195, 153}},
    {"compSoftLight", &RGBA8Bit::compSoftLight, {200, 100, 50, 128}, {200, 40, 150, 220}, {228, 76, 136, 189}},
    {"compSoftLight", &RGBA8Bit::compSoftLight, {10, 240, 128, 255}, {90, 60, 60, 200}, {255, 13, 196, 153}},
    {"compLighten", &RGBA8Bit::compLighten, {200, 100, 50, 128}, {200, 40, 150, 220}, {200, 120, 150, 220}},
    {"compLighten", &RGBA8Bit::compLighten, {10, 240, 128, 255}, {90, 60, 60, 200}, {90, 60, 240, 200}},
    {"compDarken", &RGBA8Bit::compDarken, {200, 100, 50, 128}, {200, 40, 150, 220}, {200, 40, 124, 134}},
    {"compDarken", &RGBA8Bit::compDarken, {10, 240, 128, 255}, {90, 60, 60, 200}, {90, 10, 60, 128}},
    {"compStamp", &RGBA8Bit::compStamp, {200, 100, 50, 128}, {200, 40, 150, 220}, {200, 113, 122, 142}},
    {"compStamp", &RGBA8Bit::compStamp, {10, 240, 128, 255}, {90, 60, 60, 200}, {90, 0, 255, 201}},
    {"compMagicGlue1", &RGBA8Bit::compMagicGlue1, {200, 100, 50, 128}, {200, 40, 150, 220}, {242, 122, 110, 114}},
    {"compMagicGlue1", &RGBA8Bit::compMagicGlue1, {10, 240, 128, 255}, {90, 60, 60, 200}, {255, 1, 226, 81}},
    {"compMagicGlue2", &RGBA8Bit::compMagicGlue2, {200, 100, 50, 128}, {200, 40, 150, 220}, {249, 151, 100, 101}},
    {"compMagicGlue2", &RGBA8Bit::compMagicGlue2, {10, 240, 128, 255}, {90, 60, 60, 200}, {255, 0, 238, 81}},
    {"compMagicGlue3", &RGBA8Bit::compMagicGlue3, {200, 100, 50, 128}, {200, 40, 150, 220}, {242, 135, 129, 127}},
    {"compMagicGlue3", &RGBA8Bit::compMagicGlue3, {10, 240, 128, 255}, {90, 60, 60, 200}, {255, 16, 250, 186}},
};

// In the first row alpha is 128 + 200 x 127 / 255 = 227.6, stored as 228. Red is (200 x 128 + 40 x
// 200 x 127 / 255) / 227.6 = 129.98, stored as 129: alpha is rounded up here, while the colour is
// cut.
TEST(PixelTypes, CompositeOperatorsOnSinglePixels) {
  for (const auto& c : kComposites) {
    SCOPED_TRACE(c.name);
    // The operators overwrite the destination, so each works on a copy and the table stays as it
    // is.
    ARGB8Bit d = c.dest;
    (c.source.*c.op)(&d);
    EXPECT_EQ(d, c.expected);
  }
}

TEST(PixelTypes, CompositeSpecialCasesOfEmptyPixels) {
  const RGBA8Bit source{1, 2, 3, 4};
  // A destination with alpha 0 takes the source as it is, alpha 4 included, and its own 9s have no
  // influence. The opposite case, a source with alpha 0, leaves the destination untouched.
  ARGB8Bit empty{0, 9, 9, 9};
  source.compOver(&empty);
  EXPECT_EQ(empty, (ARGB8Bit{4, 1, 2, 3}));
  ARGB8Bit dest{200, 10, 20, 30};
  RGBA8Bit{50, 60, 70, 0}.compOver(&dest);
  EXPECT_EQ(dest, (ARGB8Bit{200, 10, 20, 30}));
  // Equal channels: lighten leaves them, darken blends them.
  // (With alpha 5 the blend of 3 with itself truncates to 2.)
  ARGB8Bit same{255, 3, 3, 3};
  RGBA8Bit{3, 3, 3, 5}.compLighten(&same);
  EXPECT_EQ(same, (ARGB8Bit{255, 3, 3, 3}));
  RGBA8Bit{3, 3, 3, 5}.compDarken(&same);
  EXPECT_EQ(same, (ARGB8Bit{255, 2, 2, 2}));
  // The mirror operator: an ARGB source over an RGBA destination.
  RGBA8Bit target{40, 150, 220, 200};
  // These are the numbers of the first table row with the two layouts exchanged, so the result
  // must be the same channels in the other order.
  ARGB8Bit{128, 200, 100, 50}.compOver(&target);
  EXPECT_EQ(target, (RGBA8Bit{129, 121, 124, 228}));
}

}  // namespace
