// Spot-light falloff textures: the texture's half angle, the falloff image
// against its formula, and the levels loaded into GL.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/opengl/VeskGLContextCache.h"
#include "tests/render/opengl/GLObjectTestSupport.h"

namespace {

// The falloff byte of texel (i, j) of an n x n image, worked in double
// precision from the cone's definition.
int expectedByte(int n, int i, int j, double sizeAngle, double inner, double outer) {
  // Samples at the texel's centre on a scale of -1 to 1 across the image: for n = 64, index 0
  // gives -0.984 and index 32 gives 0.016.
  const double y = 2.0 * (i + 0.5) / n - 1.0, x = 2.0 * (j + 0.5) / n - 1.0;
  // Distance 1 from the centre, the middle of an edge, lies at sizeAngle off the axis; the tangent
  // turns distances on the flat image into angles.
  const double theta = std::atan(std::hypot(x, y) * std::tan(sizeAngle));
  double v = 1.0 - (theta - inner) / (outer - inner);
  // These two lines also settle equal angles, where the division above gives no usable number: any
  // theta meets one of them.
  if (theta >= outer) v = 0.0;
  if (inner >= theta) v = 1.0;
  // A smooth step, level at both ends; halfway, v = 0.5 gives 127.5, cut to 127.
  return int((3 * v * v - 2 * v * v * v) * 255.0);
}

TEST(GLSpotTexture, TheOuterConeEndsTwoTexelsInsideTheEdge) {
  for (int n : {8, 32, 128})
    for (float outer : {0.1f, 0.5f, 1.2f}) {
      const double h = n / 2;
      const float angle = VeskGetSpotTexSizeAngle(outer, n);
      // For n = 8 and outer 0.5, h is 4 and the tangent doubles from 0.546 to 1.093, an angle of
      // about 0.83.
      EXPECT_NEAR(angle, std::atan(h * std::tan(double(outer)) / (h - 2.0)), 1e-6) << n << " " << outer;
      // Seen through the texture's frustum the outer cone reaches h - 2 texels.
      EXPECT_NEAR(h * std::tan(double(outer)) / std::tan(double(angle)), h - 2.0, 1e-3);
    }
}

TEST(GLSpotTexture, TheImageFollowsTheSmoothFalloffBetweenTheAngles) {
  const int n = 64;
  const float inner = 0.25f, outer = 0.5f;
  const float sizeAngle = VeskGetSpotTexSizeAngle(outer, n);
  std::vector<unsigned char> image(n * n, 7);
  VeskCreateSpotlightImage(image.data(), n, sizeAngle, inner, outer);
  int full = 0, dark = 0, between = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const int got = image[size_t(i * n + j)];
      // One step of slack, since truncating to a byte can turn a tiny rounding difference into a
      // whole step.
      ASSERT_NEAR(got, expectedByte(n, i, j, sizeAngle, inner, outer), 1) << "texel " << i << ", " << j;
      full += got == 255;
      dark += got == 0;
      between += got > 0 && got < 255;
    }
  EXPECT_EQ(image[size_t((n / 2) * n + n / 2)], 255);
  EXPECT_EQ(image[0], 0);
  EXPECT_EQ(image[size_t(n * n - 1)], 0);
  // The two-texel border outside the cone is dark all round.
  for (int k = 0; k < n; ++k) {
    EXPECT_EQ(image[size_t(k)], 0);
    // Column 1 has its centre at -0.953, just outside the cone's edge at 30/32 = 0.9375, so it is
    // dark even at mid-height.
    EXPECT_EQ(image[size_t(k * n + 1)], 0);
  }
  EXPECT_GT(full, 0);
  EXPECT_GT(dark, 0);
  EXPECT_GT(between, 0);
}

TEST(GLSpotTexture, LevelsBelowEightTexelsAreBlack) {
  // Has to be current before SetParams, which makes GL calls.
  gltest::OffscreenContext context(4, 4);
  ASSERT_TRUE(context.makeCurrent()) << "no OpenGL through EGL, error " << aglGetError();
  VeskGLCachedSpotTex spot;
  spot.SetParams(0.3f, 0.6f);
  EXPECT_TRUE(spot.created);
  EXPECT_EQ(gltest::boundTexture2D(), spot.textureName);
  for (int level = 0; level < 8; ++level) {
    int w = 0, h = 0;
    std::vector<uint8_t> texels = gltest::boundTexels(level, &w, &h);
    ASSERT_EQ(w, 128 >> level);
    ASSERT_EQ(h, w);
    int brightest = 0;
    // Four bytes a texel, of which the first is compared.
    for (size_t i = 0; i < texels.size(); i += 4) brightest = std::max<int>(brightest, texels[i]);
    // At 4 texels h - 2 is zero and below that negative, so no cone fits inside the border and
    // those levels are black.
    if (w >= 8) {
      EXPECT_EQ(brightest, 255) << "level " << level;
      EXPECT_EQ(texels[0], 0) << "level " << level;
    } else {
      EXPECT_EQ(brightest, 0) << "level " << level;
    }
  }
  GLint wrap = 0, filter = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
  EXPECT_EQ(wrap, GL_CLAMP);
  EXPECT_EQ(filter, GL_LINEAR_MIPMAP_LINEAR);

  // New angles rebuild the levels in the same texture.
  const GLuint name = spot.textureName;
  spot.SetParams(0.0f, 0.05f);
  EXPECT_EQ(spot.textureName, name);
  EXPECT_EQ(spot.outerAngle, 0.05f);
  std::vector<unsigned char> expected(128 * 128);
  VeskCreateSpotlightImage(expected.data(), 128, VeskGetSpotTexSizeAngle(0.05f, 128), 0.0f, 0.05f);
  int w = 0, h = 0;
  std::vector<uint8_t> texels = gltest::boundTexels(0, &w, &h);
  ASSERT_EQ(texels.size(), expected.size() * 4);
  // Exact equality: both sides come from the same angles and size, so leftovers of the first cone
  // would show.
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(texels[i * 4], expected[i]) << "texel " << i;
  spot.Delete();
  EXPECT_FALSE(spot.created);
  EXPECT_FALSE(glIsTexture(name));
}

}  // namespace
