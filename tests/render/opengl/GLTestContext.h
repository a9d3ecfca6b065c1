// One offscreen OpenGL context for a whole test program (making one costs
// about a second under the sanitizers), bound to a small drawable of the
// size a test asks for, and its pixels read back as a top-down picture.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gl/AGL.h"
#include "platform/quickdraw/PixelBuffer.h"
#include "platform/quickdraw/PngCodec.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestPaths.h"

namespace gltest {

// A new offscreen context with alpha and depth, or null without OpenGL.
inline AGLContext newOffscreenContext() {
  const GLint attributes[] = {AGL_RGBA, AGL_OFFSCREEN, AGL_DEPTH_SIZE, 32, AGL_PIXEL_SIZE, 32, AGL_ALPHA_SIZE,
                              8,        AGL_NONE};
  AGLPixelFormat format = aglChoosePixelFormat(nullptr, 0, attributes);
  if (!format) return nullptr;
  AGLContext context = aglCreateContext(format, nullptr);
  aglDestroyPixelFormat(format);
  return context;
}

class SharedContext {
 public:
  static constexpr int kMaxWidth = 128, kMaxHeight = 128;

  // Current and bound to w x h pixels (at most 128 x 128) with the viewport
  // over all of them; false when OpenGL is not available.
  static bool use(int w, int h) {
    SharedContext& shared = instance();
    if (!shared.context || w > kMaxWidth || h > kMaxHeight) return false;
    if (!aglSetOffScreen(shared.context, w, h, w * 4, shared.pixels.data())) return false;
    if (!aglSetCurrentContext(shared.context)) return false;
    glViewport(0, 0, w, h);
    return true;
  }

 private:
  SharedContext() : context(newOffscreenContext()), pixels(size_t(kMaxWidth) * kMaxHeight * 4) {}
  ~SharedContext() {
    if (context) aglDestroyContext(context);
  }
  static SharedContext& instance() {
    static SharedContext shared;
    return shared;
  }

  AGLContext context = nullptr;
  std::vector<uint8_t> pixels;
};

// The w x h pixels drawn so far (from the lower-left corner), top row first.
inline platform::PixelBuffer readPixels(int w, int h) {
  std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  platform::PixelBuffer out;
  out.allocate(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &rgba[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
      out.setRGB(x, y, (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]);
    }
  return out;
}

// The colour of pixel (x, y) counted from the lower-left corner, 0xRRGGBB.
inline uint32_t pixelAt(int x, int y) {
  uint8_t p[4] = {};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

// The drawing compared with tests/fixtures/render/opengl/<name>.png: the
// mean difference over every channel of every pixel at most 0.5 and no
// channel of any pixel off by more than 24 (llvmpipe draws the same on one
// machine; another Mesa may round a few edges otherwise).
inline ::testing::AssertionResult matchesReference(const std::string& name, const platform::PixelBuffer& image) {
  constexpr double kMeanTolerance = 0.5;
  constexpr int kMaxTolerance = 24;
  if (halvoren_test::regeneratingReferenceImages())
    return halvoren_test::matchesReferenceImage("render/opengl", name, image);
  const std::string path = std::string(HALVOREN_FIXTURES) + "/render/opengl/" + name + ".png";
  platform::PixelBuffer expected;
  std::string error;
  if (!platform::readPngFile(path, expected, &error))
    return ::testing::AssertionFailure() << "no reference image " << path << " (" << error << ")";
  if (expected.width() != image.width() || expected.height() != image.height())
    return ::testing::AssertionFailure() << name << ": size differs from the reference";
  double sum = 0;
  int worst = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      for (int shift = 0; shift <= 16; shift += 8) {
        const int d = std::abs(int((image.rgb(x, y) >> shift) & 0xFF) - int((expected.rgb(x, y) >> shift) & 0xFF));
        sum += d;
        if (d > worst) worst = d;
      }
  const double mean = sum / (3.0 * image.width() * image.height());
  if (mean <= kMeanTolerance && worst <= kMaxTolerance) return ::testing::AssertionSuccess();
  const std::string actual = std::string(HALVOREN_TEST_TMP) + "/" + name + ".actual.png";
  platform::writePngFile(actual, image);
  return ::testing::AssertionFailure() << name << ": mean difference " << mean << ", largest " << worst
                                       << "; the drawing is in " << actual;
}

}  // namespace gltest

#define REQUIRE_GL(w, h) \
  if (!gltest::SharedContext::use(w, h)) GTEST_FAIL() << "no OpenGL context through EGL, error " << aglGetError()
