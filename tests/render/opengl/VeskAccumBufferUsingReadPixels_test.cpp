// The accumulation buffer that reads its passes back from OpenGL: rows
// counted from the bottom, bytes turned to alpha, red, green, blue, and
// alpha from the depth buffer where the frame buffer has no alpha bits.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <vector>

#include "platform/gl/AGL.h"
#include "render/driver/VeskAccumBuffer.h"

namespace {

constexpr int kW = 4, kH = 4;

struct Context {
  explicit Context(bool alpha) {
    const GLint withAlpha[] = {AGL_RGBA, AGL_OFFSCREEN, AGL_DEPTH_SIZE, 32, AGL_ALPHA_SIZE, 8, AGL_NONE};
    const GLint without[] = {AGL_RGBA, AGL_OFFSCREEN, AGL_DEPTH_SIZE, 32, AGL_NONE};
    AGLPixelFormat format = aglChoosePixelFormat(nullptr, 0, alpha ? withAlpha : without);
    if (!format) return;
    context = aglCreateContext(format, nullptr);
    aglDestroyPixelFormat(format);
    if (!context) return;
    aglSetOffScreen(context, kW, kH, kW * 4, target.data());
    aglSetCurrentContext(context);
    glViewport(0, 0, kW, kH);
  }
  ~Context() {
    aglSetCurrentContext(nullptr);
    if (context) aglDestroyContext(context);
  }
  std::vector<unsigned char> target = std::vector<unsigned char>(kW * kH * 4);
  AGLContext context = nullptr;
};

// Clears to the colour, then fills the lower half (OpenGL's rows 0 and 1)
// with another at depth 0.
void drawPass(const std::array<float, 4>& clear, const std::array<float, 4>& lower) {
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor4f(lower[0], lower[1], lower[2], lower[3]);
  glRectf(-1, -1, 1, 0);
  glDisable(GL_DEPTH_TEST);
}

std::array<int, 4> at(const std::vector<unsigned char>& out, int x, int row) {
  const unsigned char* p = &out[(row * kW + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

std::array<double, 2> depthRange() {
  GLdouble range[2] = {-1, -1};
  glGetDoublev(GL_DEPTH_RANGE, range);
  return {range[0], range[1]};
}

TEST(VeskAccumBufferUsingReadPixels, RowsComeFromTheBottomAsAlphaRedGreenBlue) {
  Context c(true);
  ASSERT_NE(c.context, nullptr);
  std::vector<unsigned char> out(kW * kH * 4, 9);
  VeskAccumBufferUsingReadPixels buffer(kW, kW * 4, kH, out.data());
  buffer.start();
  EXPECT_FALSE(buffer.alphaFromDepth());
  // Two passes: the top half red then green, the lower half opaque blue.
  drawPass({1, 0, 0, 1}, {0, 0, 1, 1});
  buffer.add();
  EXPECT_EQ(depthRange(), (std::array<double, 2>{0, 1})) << "eight alpha bits leave the depth range alone";
  drawPass({0, 1, 0, 1}, {0, 0, 1, 1});
  buffer.add();
  for (bool flip : {false, true}) {
    buffer.finish(flip);
    // Output row 0 holds OpenGL's bottom row unless flipped.
    const int bottom = flip ? kH - 1 : 0, top = flip ? 0 : kH - 1;
    EXPECT_EQ(at(out, 0, bottom), (std::array<int, 4>{255, 0, 0, 255})) << flip;
    EXPECT_EQ(at(out, 3, top), (std::array<int, 4>{255, 127, 127, 0})) << flip;
  }
}

TEST(VeskAccumBufferUsingReadPixels, WithoutAlphaBitsDrawnPixelsAreOpaqueAndTheRestClear) {
  Context c(false);
  ASSERT_NE(c.context, nullptr);
  GLint alphaBits = -1;
  glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
  ASSERT_EQ(alphaBits, 0);
  std::vector<unsigned char> out(kW * kH * 4, 9);
  VeskAccumBufferUsingReadPixels buffer(kW, kW * 4, kH, out.data());
  buffer.start();
  EXPECT_TRUE(buffer.alphaFromDepth());
  EXPECT_NEAR(depthRange()[1], 0.95, 1e-6);
  drawPass({0, 0, 1, 1}, {1, 1, 0, 1});
  buffer.add();
  buffer.finish(false);
  EXPECT_EQ(depthRange(), (std::array<double, 2>{0, 1}));
  for (int x = 0; x < kW; ++x) {
    EXPECT_EQ(at(out, x, 0), (std::array<int, 4>{255, 255, 255, 0})) << x;
    // Nothing drawn: alpha 0, the cleared colour kept.
    EXPECT_EQ(at(out, x, kH - 1), (std::array<int, 4>{0, 0, 0, 255})) << x;
  }
}

}  // namespace
