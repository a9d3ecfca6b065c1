// The falloff textures that project a spot light's cone: a round pool of
// light, full inside the inner angle and fading to black at the outer one.
#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "render/opengl/GLStateSavers.h"
#include "render/opengl/VeskGLContextCache.h"

namespace {

constexpr int kSpotSize = 128;
constexpr int kSpotLevels = 8;
// Levels smaller than this are left black: too few texels to show a cone.
constexpr int kSmallestConeLevel = 8;

// Where every context builds its spot images.
unsigned char texData[kSpotSize * kSpotSize];

}  // namespace

float VeskGetSpotTexSizeAngle(float outer, int size) {
  const float h = float(size / 2);
  return float(std::atan(h * std::tan(outer) / (h - 2.0)));
}

void VeskCreateSpotlightImage(unsigned char* buffer, int size, float sizeAngle, float inner, float outer) {
  const float t = std::tan(sizeAngle);
  for (int i = 0; i < size; ++i) {
    const float y = 2.0f * (float(i) + 0.5f) / float(size) - 1.0f;
    for (int j = 0; j < size; ++j) {
      const float x = 2.0f * (float(j) + 0.5f) / float(size) - 1.0f;
      const float theta = float(std::atan(std::sqrt(x * x + y * y) * t));
      float v;
      if (theta >= outer)
        v = 0.0f;
      else if (inner >= theta)
        v = 1.0f;
      else
        v = 1.0f - (theta - inner) / (outer - inner);
      buffer[i * size + j] = static_cast<unsigned char>((3.0f * v * v - 2.0f * v * v * v) * 255.0f);
    }
  }
}

void VeskGLCachedSpotTex::SetParams(float inner, float outer) {
  if (!created) {
    glGenTextures(1, &textureName);
    glBindTexture(GL_TEXTURE_2D, textureName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    created = true;
  } else if (inner == innerAngle && outer == outerAngle) {
    return;
  }
  glBindTexture(GL_TEXTURE_2D, textureName);
  GLUnpackAlignment tight(1);  // rows of 1, 2 and 4 texels
  for (int level = 0; level < kSpotLevels; ++level) {
    const int size = kSpotSize >> level;
    if (size >= kSmallestConeLevel)
      VeskCreateSpotlightImage(texData, size, VeskGetSpotTexSizeAngle(outer, size), inner, outer);
    else
      std::memset(texData, 0, size_t(size) * size_t(size));
    glTexImage2D(GL_TEXTURE_2D, level, GL_LUMINANCE, size, size, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, texData);
  }
  innerAngle = inner;
  outerAngle = outer;
}

void VeskGLCachedSpotTex::Bind() {
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  if (GLuint(bound) != textureName) glBindTexture(GL_TEXTURE_2D, textureName);
}

void VeskGLCachedSpotTex::Delete() {
  if (created) qrGlDeleteTextures(1, &textureName);
  created = false;
  textureName = 0;
}
