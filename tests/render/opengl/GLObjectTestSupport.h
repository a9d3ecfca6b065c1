// Offscreen OpenGL contexts for the object, light and texture-cache tests,
// and small images that the image cache serves as host-supplied pictures.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "materials/Image.h"
#include "materials/ImageCache.h"
#include "materials/ImageSAT.h"
#include "platform/gl/AGL.h"
#include "tests/render/opengl/GLTestContext.h"

namespace gltest {

// An offscreen context with alpha and depth drawing into width x height
// pixels of its own.
class OffscreenContext {
 public:
  OffscreenContext(int w, int h)
      : context(newOffscreenContext()), width(w), height(h), pixels(size_t(w) * size_t(h) * 4) {
    if (context) aglSetOffScreen(context, w, h, w * 4, pixels.data());
  }
  ~OffscreenContext() {
    if (context) aglDestroyContext(context);
  }
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  bool makeCurrent() { return context && aglSetCurrentContext(context); }

  // The framebuffer read back: rows bottom first, RGBA bytes.
  std::vector<uint8_t> read() const {
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }

  AGLContext context = nullptr;
  int width, height;
  std::vector<uint8_t> pixels;
};

struct RGBA {
  int r, g, b, a;
  bool operator==(const RGBA& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
inline void PrintTo(const RGBA& c, std::ostream* os) {
  *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

inline RGBA pixel(const std::vector<uint8_t>& rgba, int width, int x, int y) {
  const uint8_t* p = rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
  return RGBA{p[0], p[1], p[2], p[3]};
}

// An 8-bit image from rows of texels given bottom row first, each texel
// 0xRRGGBBAA; with alpha the image keeps the texels' alpha.
inline Image* makeImage(int w, int h, const std::vector<uint32_t>& texels, bool alpha) {
  auto* image = new Image(w, h, alpha ? 4 : 3, 8, "texels", 0, false);
  auto* bytes = static_cast<uint8_t*>(image->getPixelBuffer());
  const int channels = alpha ? 4 : 3;
  for (int i = 0; i < w * h; ++i) {
    const uint32_t t = texels.empty() ? 0xFFFFFFFFu : texels[size_t(i) % texels.size()];
    const uint8_t v[4] = {uint8_t(t >> 24), uint8_t(t >> 16), uint8_t(t >> 8), uint8_t(t)};
    for (int c = 0; c < channels; ++c) bytes[i * channels + c] = v[c];
  }
  return image;
}

// Puts the texels into the image cache as the host-supplied picture of the
// name (which begins with '|'); fixed time makes it a host layer frame.
inline void addHostImage(const std::string& name, int w, int h, const std::vector<uint32_t>& texels, bool alpha,
                         bool fixedTime = false, double time = 0.0) {
  Image* image = makeImage(w, h, texels, alpha);
  auto* table = new ImageSAT(image, name.c_str(), false, false);
  delete image;
  icacheAddExternalImage(table, time, fixedTime, true);
}

// Level `level` of the bound 2D texture as RGBA bytes, with its size.
inline std::vector<uint8_t> boundTexels(int level, int* w, int* h) {
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, h);
  std::vector<uint8_t> rgba(size_t(*w) * size_t(*h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (!rgba.empty()) glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

inline GLuint boundTexture2D() {
  GLint name = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
  return GLuint(name);
}

}  // namespace gltest
