/*
 * Checks a colour class that holds an RGB and an HSV form in 16-bit channels and converts when the
 * form that is not current gets read. Two tables pin exact conversions each way, a sweep bounds
 * the rounding error of a round trip, and the last tests cover equality, copying and the numbered
 * interface colours. A read can change which forms are current, so the order of the checks within
 * a test matters.
 */
#include <gtest/gtest.h>

#include "ui/toolkit/qrColor.h"

namespace {

struct Conversion {
  unsigned short h, s, v;
  unsigned short r, g, b;
};

TEST(qrColor, HSVToRGB) {
  // A hue of 65535 is a full turn, so 21845 is a third of it (65535 / 3, green) and 43690 is two
  // thirds (blue).
  const Conversion cases[] = {
      {0, 0, 32768, 32768, 32768, 32768},  // no saturation: grey of the value
      {65535, 65535, 65535, 65535, 0, 0},  // a full turn is red again, as hue 0 is
      {0, 65535, 65535, 65535, 0, 0},     {21845, 65535, 65535, 0, 65535, 0}, {43690, 65535, 65535, 0, 0, 65535},
  };
  for (const Conversion& c : cases) {
    qrColor col(c.h, c.s, c.v, qrColor::eHSV);
    // This must come before the channel reads below, because they do the conversion that makes RGB
    // current.
    EXPECT_FALSE(col.IsRGBCurrent());
    EXPECT_EQ(col.R(), c.r) << c.h << " " << c.s << " " << c.v;
    EXPECT_EQ(col.G(), c.g) << c.h << " " << c.s << " " << c.v;
    EXPECT_EQ(col.B(), c.b) << c.h << " " << c.s << " " << c.v;
    EXPECT_TRUE(col.IsRGBCurrent() && col.IsHSVCurrent());
  }
}

TEST(qrColor, RGBToHSV) {
  const Conversion cases[] = {
      {0, 65535, 65535, 65535, 0, 0},     {21845, 65535, 65535, 0, 65535, 0},     {43690, 65535, 65535, 0, 0, 65535},
      {0, 0, 32768, 32768, 32768, 32768}, {54613, 65535, 65535, 65535, 0, 65535},  // magenta: hue 5/6
  };
  for (const Conversion& c : cases) {
    qrColor col(c.r, c.g, c.b, qrColor::eRGB);
    EXPECT_EQ(col.H(), c.h) << c.r << " " << c.g << " " << c.b;
    EXPECT_EQ(col.S(), c.s);
    EXPECT_EQ(col.V(), c.v);
  }
}

TEST(qrColor, RoundTripStaysClose) {
  for (unsigned r = 0; r < 65536; r += 9973)
    for (unsigned g = 0; g < 65536; g += 12007)
      for (unsigned b = 0; b < 65536; b += 15013) {
        qrColor rgb(r, g, b, qrColor::eRGB);
        qrColor hsv(rgb.H(), rgb.S(), rgb.V(), qrColor::eHSV);
        EXPECT_NEAR(hsv.R(), r, 6);  // 16-bit hue steps are 6 levels wide
        EXPECT_NEAR(hsv.G(), g, 6);
        EXPECT_NEAR(hsv.B(), b, 6);
      }
}

TEST(qrColor, EqualityComparesOnlyTheCurrentForm) {
  qrColor a(100, 200, 300, qrColor::eHSV);
  qrColor b(100, 200, 300, qrColor::eHSV);
  // The read converts b, so both of its forms are filled before SetRGB replaces one of them.
  b.R();
  b.SetRGB(1, 2, 3);  // b's hue fields still read 100, 200, 300
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(b == a);  // b is in RGB now and a's RGB fields were never set
  qrColor stale;
  EXPECT_FALSE(stale == stale);  // never set: no form is current
  qrColor copy(a);
  EXPECT_EQ(copy.Model(), qrColor::eHSV);
  EXPECT_EQ(copy.R_NoConvert(), a.R_NoConvert());
  EXPECT_TRUE(copy == a);
}

TEST(qrColor, InterfaceColours) {
  qrColor black(qrColor::eUIBlack);
  EXPECT_EQ(black.R(), 0);
  EXPECT_EQ(black.G(), 0);
  EXPECT_EQ(black.B(), 0);
  const long pairs[][2] = {{3, 7}, {1, 8}, {2, 9}, {6, 10}};
  for (const auto& p : pairs) {
    qrColor a(static_cast<qrColor::eUIColor>(p[0])), b(static_cast<qrColor::eUIColor>(p[1]));
    EXPECT_TRUE(a == b) << p[0] << " " << p[1];
  }
  qrColor bluish(qrColor::eUISelectionFrame);
  EXPECT_EQ(bluish.R(), 0x8D00);
  EXPECT_EQ(bluish.B(), 0xA900);
  qrColor c(qrColor::eUIRed);
  // The colour starts as a saturated red, so a saturation of 0 below can only come from the new
  // grey.
  c.SetRGB(qrColor::eUIWindowBackground);
  EXPECT_EQ(c.G(), 0xEEEE);
  EXPECT_EQ(c.H(), 0);
  EXPECT_EQ(c.S(), 0);
}

}  // namespace
