#include "render/opengl/VeskGLContextCache.h"

// Placeholder bodies: the cache comes next; binding binds nothing.
uint32_t VeskGLContext::CurrentTimestamp = 0;
VeskGLContext VeskGLContextCache::Cache[VeskGLContextCache::kMaxContexts];
int VeskGLContextCache::Count = 0;

VeskGLCachedTexture::VeskGLCachedTexture() = default;
VeskGLCachedTexture::~VeskGLCachedTexture() = default;
void VeskGLCachedTexture::Bind(VeskGLContext*, bool, int) {}
void VeskGLCachedTexture::Delete() {}
void VeskGLCachedTexture::GenerateBindDownloadTexture(ImageMap*, const Color&) {}

void VeskGLCachedSpotTex::SetParams(float, float) {}
void VeskGLCachedSpotTex::Bind() {}
void VeskGLCachedSpotTex::Delete() {}

VeskGLContext::VeskGLContext() = default;
VeskGLContext::~VeskGLContext() = default;
VeskGLCachedTexture* VeskGLContext::FindTexture(ImageMap*, int* index, bool) {
  if (index) *index = -1;
  return nullptr;
}
VeskGLCachedTexture* VeskGLContext::AddTexture(ImageMap*, const Color&) { return nullptr; }
void VeskGLContext::RemoveAnimatedTextures() {}
void VeskGLContext::RemoveNonImageTextures() {}
void VeskGLContext::RemoveModifiedTexture(VeskGLCachedTexture*) {}
void VeskGLContext::RemoveTextures() {}

VeskGLContext* VeskGLContextCache::FindContext(AGLContext) { return nullptr; }
VeskGLContext* VeskGLContextCache::AddContext(AGLContext) { return nullptr; }
void VeskGLContextCache::DeleteContext(AGLContext) {}

void VeskDeleteGLContext(void*) {}
void VeskBindGLTexture(ImageMap*, const Color&, bool) {}
bool VeskDownloadGLTexture(ImageMap*, const Color&, bool* hasAlpha) {
  if (hasAlpha) *hasAlpha = false;
  return false;
}
void VeskDeleteTexture(ImageMap*) {}
void VeskRemoveAnimatedTextures(void*) {}
void VeskPrepareSpotTex(int, float, float) {}
void VeskBindSpotTex(int) {}
float VeskGetSpotTexSizeAngle(float outer, int) { return outer; }
void VeskCreateSpotlightImage(unsigned char*, int, float, float, float) {}
void qrGlDeleteTextures(int, const uint32_t*) {}
