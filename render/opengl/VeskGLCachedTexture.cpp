// One cached GL texture: binding, deletion, and the download of an image
// map's current picture (or a cartoon ramp) into it.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>
#include <new>

#include "core/Failure.h"
#include "core/ScopeGuard.h"
#include "materials/Image.h"
#include "materials/ImageCache.h"
#include "materials/ImageFile.h"
#include "materials/ImageMap.h"
#include "materials/ImageMedia.h"
#include "materials/ImageSAT.h"
#include "materials/MaterialX.h"
#include "render/opengl/GLRenderHooks.h"
#include "render/opengl/GLStateSavers.h"
#include "render/opengl/VeskGLContextCache.h"

namespace {

constexpr int kCartoonTexels = 64;

uint64_t gTexturesMade = 0;

}  // namespace

VeskGLCachedTexture::VeskGLCachedTexture() : identity(++gTexturesMade) {}

VeskGLCachedTexture::~VeskGLCachedTexture() { Delete(); }

void VeskGLCachedTexture::Bind(VeskGLContext* context, bool force, int dimensions) {
  const GLenum target = dimensions == 1 ? GL_TEXTURE_1D : GL_TEXTURE_2D;
  GLint bound = 0;
  glGetIntegerv(dimensions == 1 ? GL_TEXTURE_BINDING_1D : GL_TEXTURE_BINDING_2D, &bound);
  if (force || GLuint(bound) != textureName) glBindTexture(target, textureName);
  lastUse = VeskGLContext::NextTimestamp();
  if (context) context->lastUse = lastUse;
}

void VeskGLCachedTexture::Delete() {
  if (textureName != 0 && !borrowed) qrGlDeleteTextures(1, &textureName);
  textureName = 0;
  borrowed = false;
}

void VeskGLCachedTexture::GenerateBindDownloadTexture(ImageMap* map, const Color& c) {
  if (!map) {
    mapName[0] = 0;
    hasAlpha = false;
    float texels[kCartoonTexels * 3];
    MaterialX::getCartoonTexture(c, kCartoonTexels, texels);
    if (textureName == 0) glGenTextures(1, &textureName);
    glBindTexture(GL_TEXTURE_1D, textureName);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage1D(GL_TEXTURE_1D, 0, 3, kCartoonTexels, 0, GL_RGB, GL_FLOAT, texels);
    return;
  }
  if (textureName == 0) glGenTextures(1, &textureName);
  glBindTexture(GL_TEXTURE_2D, textureName);
  const bool smooth = GLHighQualityTextures();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  // A failed download stays in the cache with no name, so that it is not
  // tried again at every frame.
  if (!VeskDownloadGLTexture(map, c, &hasAlpha)) Delete();
}

bool VeskDownloadGLTexture(ImageMap* map, const Color& colour, bool* hasAlpha) {
  *hasAlpha = false;
  if (!map) return false;
  if (ImageFile* file = map->getImageFile(); file && file->isMissing()) return false;
  AFileSpec* location = map->getFSpec();
  if (!location) return false;
  ImageMedia* media = icacheGet(*location, map, ImageMedia::m_CurrentTime, false);
  ImageSAT* table = media ? media->table() : nullptr;
  if (!table || table->getWidth() == 0 || table->getHeight() == 0) return false;
  // Images are never scaled down to fit.
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (table->getWidth() > maxSize || table->getHeight() > maxSize) return false;
  // A picture kept from an earlier download was blended over another colour.
  table->clearShortcutData();
  // Background maps keep their transparency; other maps are made opaque
  // over the material's colour.
  Image* image = table->remakeImageFromSAT(colour, !map->premultiplied);
  if (!image || image->width <= 0 || image->height <= 0) return false;
  const bool alpha = image->format() == Image::kRGBA8Bit;
  if (!alpha && image->format() != Image::kRGB8Bit) return false;
  const void* pixels = image->getPixelBuffer();
  if (!pixels) return false;  // kept in a swap file, not in memory
  const size_t channels = alpha ? 4 : 3;
  const size_t bytes = size_t(image->width) * size_t(image->height) * channels;
  auto* packed = new (std::nothrow) unsigned char[bytes];
  if (!packed) throw Failure::allocation("texture download buffer");
  ScopeExit freePacked([&] { delete[] packed; });
  std::memcpy(packed, pixels, bytes);
  GLUnpackAlignment tight(1);
  const GLenum format = alpha ? GL_RGBA : GL_RGB;
  gluBuild2DMipmaps(GL_TEXTURE_2D, GLint(format), image->width, image->height, format, GL_UNSIGNED_BYTE, packed);
  *hasAlpha = alpha;
  return true;
}
