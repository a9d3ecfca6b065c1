// Textures of the OpenGL preview, cached per OpenGL context: image maps
// downloaded as mipmapped textures, cartoon ramps and spot-light falloff
// textures. A table of at most six contexts holds the caches; a seventh
// context takes the place of the least recently used one.
#pragma once

#include <cstdint>

#include "core/AFileSpec.h"
#include "core/Color.h"
#include "core/qrArrayClass.h"
#include "platform/gl/AGL.h"

class ImageMap;
class VeskGLContext;

// One GL texture in one context.
class VeskGLCachedTexture {
 public:
  VeskGLCachedTexture();
  ~VeskGLCachedTexture();  // deletes the name first
  VeskGLCachedTexture(const VeskGLCachedTexture&) = delete;
  VeskGLCachedTexture& operator=(const VeskGLCachedTexture&) = delete;

  // Binds to the 1D or 2D target when forced or another name is bound
  // there; stamps the texture and the context.
  void Bind(VeskGLContext* context, bool force, int dimensions);
  void Delete();
  void GenerateBindDownloadTexture(ImageMap* map, const Color& colour);

  // A number no other texture of the process had: tells a texture from one
  // made in its place, which may reuse its address.
  const uint64_t identity;
  char mapName[256] = {};
  AFileSpec fileSpec;
  uint32_t lastUse = 0;
  Color colour;
  bool hasAlpha = false;
  double mapTime = -100.0;
  bool animated = false;
  uint32_t textureName = 0;
  bool borrowed = false;
};

// The falloff texture of one spot light.
class VeskGLCachedSpotTex {
 public:
  void SetParams(float inner, float outer);
  void Bind();
  void Delete();

  float innerAngle = 0;
  float outerAngle = 0;
  bool created = false;
  uint32_t textureName = 0;
};

// The texture cache of one OpenGL context.
class VeskGLContext {
 public:
  VeskGLContext();
  ~VeskGLContext();
  VeskGLContext(const VeskGLContext&) = delete;
  VeskGLContext& operator=(const VeskGLContext&) = delete;

  VeskGLCachedTexture* FindTexture(ImageMap* map, int* index, bool dropImageCacheEntry);
  VeskGLCachedTexture* AddTexture(ImageMap* map, const Color& colour);
  void RemoveAnimatedTextures();
  void RemoveNonImageTextures();
  void RemoveModifiedTexture(VeskGLCachedTexture* texture);
  void RemoveTextures();

  static constexpr int kMaxTextures = 64;
  static constexpr int kSpotTextures = 8;

  qrArrayClass<VeskGLCachedTexture*> textures;
  VeskGLCachedSpotTex spotTextures[kSpotTextures];
  uint32_t lastUse = 0;
  AGLContext aglContext = nullptr;

  static uint32_t CurrentTimestamp;
  // Steps the shared stamp and answers it.
  static uint32_t NextTimestamp();

  // Empties the texture list and marks the spot textures not made without
  // any GL call: for names that went with their context.
  void forgetTextures();
  // Exchanges everything with another entry (the table closes its gaps).
  void swapWith(VeskGLContext& other);

 private:
  // Destroys texture i (deleting its name) and takes it out of the list.
  void removeAt(int index);
};

// The process-wide table of context caches.
class VeskGLContextCache {
 public:
  static constexpr int kMaxContexts = 6;

  static VeskGLContext* FindContext(AGLContext context);
  static VeskGLContext* AddContext(AGLContext context);
  static void DeleteContext(AGLContext context);

  static VeskGLContext Cache[kMaxContexts];
  static int Count;
};

void VeskDeleteGLContext(void* context);
void VeskBindGLTexture(ImageMap* map, const Color& colour, bool checkColour);
bool VeskDownloadGLTexture(ImageMap* map, const Color& colour, bool* hasAlpha);
void VeskDeleteTexture(ImageMap* map);
void VeskRemoveAnimatedTextures(void* context);
void VeskPrepareSpotTex(int light, float inner, float outer);
void VeskBindSpotTex(int light);
float VeskGetSpotTexSizeAngle(float outer, int size);
void VeskCreateSpotlightImage(unsigned char* buffer, int size, float sizeAngle, float inner, float outer);
void qrGlDeleteTextures(int count, const uint32_t* names);
