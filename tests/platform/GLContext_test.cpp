// OpenGL contexts: formats, binding to offscreen pixels and window ports,
// buffer rectangles and the order of rows and bytes that swaps deliver.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gl/AGL.h"
#include "platform/quickdraw/GrafPort.h"

namespace {

// AGL_RGBA and AGL_OFFSCREEN stand alone, the sizes are followed by their value, and AGL_NONE ends
// the list. Only the alpha size sets this list apart from the next one, and it decides the byte
// order that a swap writes.
const GLint kOffscreenAlpha[] = {AGL_RGBA, AGL_OFFSCREEN, AGL_DEPTH_SIZE, 32, AGL_PIXEL_SIZE, 32, AGL_ALPHA_SIZE,
                                 8,        AGL_NONE};
const GLint kOffscreenOpaque[] = {AGL_RGBA, AGL_OFFSCREEN, AGL_DEPTH_SIZE, 32, AGL_PIXEL_SIZE, 32, AGL_NONE};
const GLint kWindow[] = {AGL_RGBA, AGL_DOUBLEBUFFER, AGL_DEPTH_SIZE, 32, AGL_PIXEL_SIZE, 32, AGL_NONE};

// A context made from the attributes, destroyed at the end of the test.
struct Context {
  // The format is needed only to create the context and is released at once. When either step
  // fails the context stays null, so each test checks it before use.
  explicit Context(const GLint* attributes) {
    AGLPixelFormat format = aglChoosePixelFormat(nullptr, 0, attributes);
    if (!format) return;
    context = aglCreateContext(format, nullptr);
    aglDestroyPixelFormat(format);
  }
  ~Context() {
    if (context) aglDestroyContext(context);
  }
  AGLContext context = nullptr;
};

// Clears everything to one colour and paints the lower half of the
// drawable (in OpenGL's upward y) another.
void drawLowerHalf(GLsizei w, GLsizei h, const float top[3], const float lower[3]) {
  // Needs a current context with a drawable. With both matrices at identity the rectangle is in
  // clip coordinates, where y from -1 to 0 is the lower half: the bottom two rows of a drawable
  // four high.
  glViewport(0, 0, w, h);
  glClearColor(top[0], top[1], top[2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3fv(lower);
  glRectf(-1.0f, -1.0f, 1.0f, 0.0f);
}

const float kRed[3] = {1, 0, 0};
const float kBlue[3] = {0, 0, 1};

TEST(GLContext, FormatsDescribeWhatWasAsked) {
  AGLPixelFormat alpha = aglChoosePixelFormat(nullptr, 0, kOffscreenAlpha);
  AGLPixelFormat opaque = aglChoosePixelFormat(nullptr, 0, kOffscreenOpaque);
  ASSERT_NE(alpha, nullptr) << "no OpenGL through EGL, error " << aglGetError();
  ASSERT_NE(opaque, nullptr);
  // Starts at a value no answer has, so a call that leaves it untouched is noticed.
  GLint value = -1;
  EXPECT_TRUE(aglDescribePixelFormat(alpha, AGL_ALPHA_SIZE, &value));
  EXPECT_EQ(value, 8);
  EXPECT_TRUE(aglDescribePixelFormat(opaque, AGL_ALPHA_SIZE, &value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(aglDescribePixelFormat(alpha, AGL_OFFSCREEN, &value));
  EXPECT_EQ(value, 1);
  aglDestroyPixelFormat(alpha);
  aglDestroyPixelFormat(opaque);

  const GLint unknown[] = {AGL_RGBA, 999, AGL_NONE};
  EXPECT_EQ(aglChoosePixelFormat(nullptr, 0, unknown), nullptr);
  EXPECT_EQ(aglGetError(), GLenum(AGL_BAD_ATTRIBUTE));
  // Reading the error clears it, so the second call finds none.
  EXPECT_EQ(aglGetError(), GLenum(AGL_NO_ERROR));
}

TEST(GLContext, OffscreenSwapWritesTopRowFirstInAlphaRedGreenBlue) {
  Context c(kOffscreenAlpha);
  ASSERT_NE(c.context, nullptr);
  // Each row takes 6 * 4 + 8 = 32 bytes, of which the last eight are padding and keep the fill
  // value 0x77.
  const int w = 6, h = 4, rowBytes = w * 4 + 8;  // padded rows stay untouched past the width
  std::vector<uint8_t> pixels(rowBytes * h, 0x77);
  ASSERT_TRUE(aglSetOffScreen(c.context, w, h, rowBytes, pixels.data()));
  ASSERT_TRUE(aglSetCurrentContext(c.context));
  EXPECT_EQ(aglGetCurrentContext(), c.context);
  drawLowerHalf(w, h, kRed, kBlue);
  aglSwapBuffers(c.context);
  ASSERT_TRUE(aglSetCurrentContext(nullptr));
  EXPECT_EQ(aglGetCurrentContext(), nullptr);

  struct Row {
    int row;
    uint8_t a, r, g, b;
  };
  // OpenGL counts rows from the bottom and this memory from the top, so the blue lower half must
  // arrive in rows 2 and 3.
  const Row rows[] = {{0, 255, 255, 0, 0}, {1, 255, 255, 0, 0}, {2, 255, 0, 0, 255}, {3, 255, 0, 0, 255}};
  for (const Row& e : rows) {
    const uint8_t* p = &pixels[e.row * rowBytes];
    for (int x = 0; x < w; ++x, p += 4) {
      SCOPED_TRACE(testing::Message() << "row " << e.row << " column " << x);
      EXPECT_EQ(p[0], e.a);
      EXPECT_EQ(p[1], e.r);
      EXPECT_EQ(p[2], e.g);
      EXPECT_EQ(p[3], e.b);
    }
    // Byte 24 of the row, the first one past the picture.
    EXPECT_EQ(pixels[e.row * rowBytes + w * 4], 0x77) << "padding written";
  }
}

TEST(GLContext, OffscreenWithoutAlphaWritesBytesReversed) {
  Context c(kOffscreenOpaque);
  ASSERT_NE(c.context, nullptr);
  // Two rows of eight bytes without padding, so the second row starts at byte 8.
  std::vector<uint8_t> pixels(2 * 2 * 4, 0);
  ASSERT_TRUE(aglSetOffScreen(c.context, 2, 2, 8, pixels.data()));
  ASSERT_TRUE(aglSetCurrentContext(c.context));
  drawLowerHalf(2, 2, kRed, kBlue);
  aglSwapBuffers(c.context);
  aglSetCurrentContext(nullptr);
  // Top row red: blue, green, red, alpha.
  EXPECT_EQ(pixels[0], 0);
  EXPECT_EQ(pixels[1], 0);
  EXPECT_EQ(pixels[2], 255);
  EXPECT_EQ(pixels[3], 255);
  // Bottom row blue.
  EXPECT_EQ(pixels[8], 255);
  EXPECT_EQ(pixels[10], 0);
}

TEST(GLContext, WindowPortTakesTheBufferRectangleCountedFromTheBottom) {
  // Declared before the context, so the port outlives the context that is attached to it.
  platform::GrafPort port;
  ASSERT_TRUE(port.create(10, 8, 0xFF000000u));
  Context c(kWindow);
  ASSERT_NE(c.context, nullptr);
  ASSERT_TRUE(aglSetDrawable(c.context, &port));
  // The order is left, bottom, width, height.
  const GLint rect[4] = {2, 1, 4, 3};  // columns 2-5, rows 1-3 from the bottom
  ASSERT_TRUE(aglEnable(c.context, AGL_BUFFER_RECT));
  ASSERT_TRUE(aglSetInteger(c.context, AGL_BUFFER_RECT, rect));
  ASSERT_TRUE(aglSetCurrentContext(c.context));
  glViewport(0, 0, 4, 3);
  glClearColor(0, 1, 0, 1);
  // A clear ignores the viewport, so only the buffer rectangle can keep it off the rest of the
  // port.
  glClear(GL_COLOR_BUFFER_BIT);
  aglSwapBuffers(c.context);

  // Reads from the front buffer see what was drawn.
  qrGlReadBuffer(GL_FRONT);
  uint8_t rgba[4] = {};
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // OpenGL raises an error when a read buffer is chosen that the bound framebuffer lacks, so this
  // shows that GL_FRONT was accepted.
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  EXPECT_EQ(rgba[1], 255);
  aglSetCurrentContext(nullptr);

  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 10; ++x) {
      // The port has eight rows, so row r from the bottom is port row 7 - r: 1 becomes 6 and 3
      // becomes 4.
      const bool inside = x >= 2 && x <= 5 && y >= 4 && y <= 6;  // port rows 4-6 are 1-3 from the bottom
      EXPECT_EQ(port.pixels.rgb(x, y), inside ? 0x00FF00u : 0u) << x << ", " << y;
    }
  }
}

TEST(GLContext, DestroyingTheCurrentContextLeavesNoneCurrent) {
  AGLPixelFormat format = aglChoosePixelFormat(nullptr, 0, kOffscreenAlpha);
  ASSERT_NE(format, nullptr);
  AGLContext first = aglCreateContext(format, nullptr);
  // The second argument names the context whose textures and other objects are shared.
  AGLContext shared = aglCreateContext(format, first);
  aglDestroyPixelFormat(format);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(shared, nullptr);

  // A texture made in one is known to the context sharing its names.
  uint8_t pixels[4 * 4] = {};
  ASSERT_TRUE(aglSetOffScreen(first, 2, 2, 8, pixels));
  ASSERT_TRUE(aglSetCurrentContext(first));
  GLuint texture = 0;
  glGenTextures(1, &texture);
  // glGenTextures only reserves a name. The texture exists, and glIsTexture answers true, once it
  // has been bound.
  glBindTexture(GL_TEXTURE_2D, texture);
  ASSERT_TRUE(aglSetCurrentContext(shared));
  EXPECT_TRUE(glIsTexture(texture));

  // The shared context is current at this moment, so destroying it must also clear the current
  // one.
  EXPECT_TRUE(aglDestroyContext(shared));
  EXPECT_EQ(aglGetCurrentContext(), nullptr);
  EXPECT_TRUE(aglDestroyContext(first));
  EXPECT_TRUE(aglSetCurrentContext(nullptr));
  // A handle kept past its destruction is refused, never read.
  EXPECT_FALSE(aglSetCurrentContext(first));
  EXPECT_EQ(aglGetError(), GLenum(AGL_BAD_CONTEXT));
  // A second destruction is refused as well, so a stale handle cannot free the context twice.
  EXPECT_FALSE(aglDestroyContext(first));
}

}  // namespace
