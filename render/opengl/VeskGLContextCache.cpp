/*
 * Keeps the downloaded textures of each OpenGL context and binds the right one when a material is
 * drawn. A bind finds the entry of the current context, adding one if needed, then searches its
 * list for the map, and on a miss makes, downloads and lists a new texture. Both the table and the
 * lists are bounded and give up the member with the oldest stamp, all stamps coming from one
 * shared counter. GL names belong to the context that made them, so textures must be removed with
 * that context current, or forgotten without GL calls once it is gone.
 */
#include "render/opengl/VeskGLContextCache.h"

#include <GL/gl.h>

#include <cstring>
#include <new>
#include <utility>

#include "core/Failure.h"
#include "core/ScopeGuard.h"
#include "materials/ImageCache.h"
#include "materials/ImageMap.h"
#include "materials/ImageMedia.h"
#include "materials/MaterialX.h"
#include "render/opengl/GLRenderHooks.h"
#include "scene/SceneX.h"

// One counter serves contexts and textures alike, so stamps taken in different contexts can be
// compared when AddContext looks for the oldest.
uint32_t VeskGLContext::CurrentTimestamp = 0;
// The first Count entries are in use. DeleteContext moves contents between slots, so a
// VeskGLContext pointer must not be kept across it.
VeskGLContext VeskGLContextCache::Cache[VeskGLContextCache::kMaxContexts];
int VeskGLContextCache::Count = 0;

namespace {

bool isHostLayerName(const char* name) {
  return std::strncmp(name, MaterialX::kExternalMapPrefix, std::strlen(MaterialX::kExternalMapPrefix)) == 0;
}

// Runs f with `context` current, then makes the caller's context current
// again, so that GL names are deleted in the context that made them. False
// (f not run) when the context cannot be made current.
template <class F>
bool inContext(AGLContext context, F f) {
  AGLContext previous = aglGetCurrentContext();
  if (previous == context) {
    f();
    return true;
  }
  if (!aglSetCurrentContext(context)) return false;
  ScopeExit restore([&] { aglSetCurrentContext(previous); });
  f();
  return true;
}

// The cache entry of the current context, registered when asked to; none
// without a current context.
VeskGLContext* currentEntry(bool registerIt) {
  AGLContext current = aglGetCurrentContext();
  if (!current) return nullptr;
  if (VeskGLContext* entry = VeskGLContextCache::FindContext(current)) return entry;
  return registerIt ? VeskGLContextCache::AddContext(current) : nullptr;
}

// Whether the cached texture is the one the map's image is kept under: the
// same whole file location, or for a location without a name the same map.
bool textureKeyMatches(const VeskGLCachedTexture& texture, ImageMap* map, const AFileSpec& file) {
  if (file.name[0]) return texture.fileSpec == file;
  return std::strcmp(texture.mapName, map->name()) == 0;
}

// AddTexture stores the time worked out here and FindTexture works it out again from the same map
// settings, which is why the two can be compared with != and no tolerance.
double mediaTimeFor(ImageMedia* media, ImageMap* map) {
  return media->determineMapTime(ImageMedia::m_CurrentTime, map->startTime, map->holdFirstFrame, map->holdLastFrame,
                                 map->loop);
}

}  // namespace

// Context entries.

VeskGLContext::VeskGLContext() = default;

VeskGLContext::~VeskGLContext() {
  // At process end no context may be current: the GL names go with their
  // contexts, only the entries are freed here.
  forgetTextures();
}

uint32_t VeskGLContext::NextTimestamp() { return ++CurrentTimestamp; }

// The texture's destructor deletes its GL name, so the context that owns the list must be current.
// Later items move down, which is why loops that go on after a removal run from the end.
void VeskGLContext::removeAt(int index) {
  delete textures.data[index];
  textures.del(index, 1, false);
}

void VeskGLContext::forgetTextures() {
  for (int i = 0; i < textures.count; ++i) {
    // With the name at 0 the destructor makes no GL call; otherwise it could delete a texture of
    // the same number in whatever context is current.
    textures.data[i]->textureName = 0;
    delete textures.data[i];
  }
  textures.count = 0;
  // The spot entries have no destructor, so overwriting them drops their names without touching
  // GL.
  for (VeskGLCachedSpotTex& spot : spotTextures) spot = VeskGLCachedSpotTex();
}

// Only pointers, counts and names change hands: no texture object is copied or destroyed, so each
// keeps one owner and no context has to be current.
void VeskGLContext::swapWith(VeskGLContext& other) {
  std::swap(textures.data, other.textures.data);
  std::swap(textures.count, other.textures.count);
  std::swap(textures.capacity, other.textures.capacity);
  std::swap(textures.step, other.textures.step);
  std::swap(spotTextures, other.spotTextures);
  std::swap(lastUse, other.lastUse);
  std::swap(aglContext, other.aglContext);
}

VeskGLCachedTexture* VeskGLContext::FindTexture(ImageMap* map, int* index, bool dropImageCacheEntry) {
  if (index) *index = -1;
  AFileSpec* file = map ? map->getFSpec() : nullptr;
  // A null map finds nothing, so VeskBindGLTexture builds a cartoon ramp anew at each bind without
  // a map.
  if (!file) return nullptr;
  for (int i = textures.count - 1; i >= 0; --i) {
    VeskGLCachedTexture* texture = textures.data[i];
    if (!textureKeyMatches(*texture, map, *file)) continue;
    ImageMedia* media = icacheGet(*file, map, ImageMedia::m_CurrentTime, dropImageCacheEntry);
    if (!media) continue;
    // A movie or host layer now showing another frame needs a new texture.
    if (texture->animated && texture->mapTime != mediaTimeFor(media, map)) {
      removeAt(i);
      continue;
    }
    lastUse = NextTimestamp();
    if (index) *index = i;
    return texture;
  }
  return nullptr;
}

VeskGLCachedTexture* VeskGLContext::AddTexture(ImageMap* map, const Color& colour) {
  AFileSpec* file = map ? map->getFSpec() : nullptr;
  // A map without a file location is refused, while no map at all goes on and gets a cartoon ramp.
  if (map && !file) return nullptr;
  // With 64 textures listed, the one with the oldest stamp is destroyed to make room, so a texture
  // pointer obtained before this call may no longer be valid after it.
  if (textures.count >= kMaxTextures) {
    int oldest = 0;
    for (int i = 1; i < textures.count; ++i)
      if (textures.data[i]->lastUse < textures.data[oldest]->lastUse) oldest = i;
    removeAt(oldest);
  }
  auto* texture = new (std::nothrow) VeskGLCachedTexture;
  if (!texture) throw Failure::allocation("texture cache entry");
  glGenTextures(1, &texture->textureName);
  textures.add(texture);
  texture->colour = colour;
  // A failed download deletes the name generated above but the entry stays listed, so the returned
  // texture can have the name 0.
  texture->GenerateBindDownloadTexture(map, colour);
  if (map) {
    if (ImageMedia* media = icacheGet(*file, map, ImageMedia::m_CurrentTime, false)) {
      // Only a texture marked here is compared with the media time in FindTexture; a movie of zero
      // duration and without a fixed time is not.
      texture->animated = media->fixedTime() || (media->isMovie() && media->duration() > 0.0);
      texture->mapTime = mediaTimeFor(media, map);
    }
  }
  lastUse = NextTimestamp();
  if (map) {
    std::strncpy(texture->mapName, map->name(), sizeof texture->mapName - 1);
    // strncpy writes no terminator when the name fills its limit; a name of 300 characters is kept
    // as its first 255.
    texture->mapName[sizeof texture->mapName - 1] = 0;
    texture->fileSpec = *file;
  }
  texture->lastUse = CurrentTimestamp;
  return texture;
}

void VeskGLContext::RemoveAnimatedTextures() {
  SceneX* scene = GLCurrentScene();
  for (int i = textures.count - 1; i >= 0; --i) {
    const VeskGLCachedTexture& t = *textures.data[i];
    // Without a scene every named texture counts as gone. Ramps have an empty name and are not
    // caught by this test.
    const bool mapGone = t.mapName[0] && !(scene && scene->imageMap(t.mapName));
    if (t.animated || isHostLayerName(t.mapName) || mapGone) removeAt(i);
  }
}

void VeskGLContext::RemoveNonImageTextures() {
  for (int i = textures.count - 1; i >= 0; --i) {
    const VeskGLCachedTexture& t = *textures.data[i];
    // An empty name marks a cartoon ramp, since GenerateBindDownloadTexture clears it when there
    // is no map.
    if (!t.mapName[0] || isHostLayerName(t.mapName)) removeAt(i);
  }
}

void VeskGLContext::RemoveModifiedTexture(VeskGLCachedTexture* texture) {
  for (int i = 0; i < textures.count; ++i)
    if (textures.data[i] == texture) {
      removeAt(i);
      return;
    }
}

void VeskGLContext::RemoveTextures() {
  for (int i = textures.count - 1; i >= 0; --i) removeAt(i);
  for (VeskGLCachedSpotTex& spot : spotTextures) spot.Delete();
}

// The table of contexts.

VeskGLContext* VeskGLContextCache::FindContext(AGLContext context) {
  for (int i = 0; i < Count; ++i)
    if (Cache[i].aglContext == context) return &Cache[i];
  return nullptr;
}

VeskGLContext* VeskGLContextCache::AddContext(AGLContext context) {
  VeskGLContext* entry = nullptr;
  if (Count < kMaxContexts) {
    entry = &Cache[Count++];
  } else {
    entry = &Cache[0];
    for (int i = 1; i < kMaxContexts; ++i)
      if (Cache[i].lastUse < entry->lastUse) entry = &Cache[i];
    // The replaced context's names are freed in that context while it still
    // lives; a context already gone took its names with it.
    if (!inContext(entry->aglContext, [&] { entry->RemoveTextures(); })) entry->forgetTextures();
  }
  entry->forgetTextures();
  entry->aglContext = context;
  entry->lastUse = VeskGLContext::NextTimestamp();
  return entry;
}

void VeskGLContextCache::DeleteContext(AGLContext context) {
  VeskGLContext* entry = FindContext(context);
  if (!entry) return;
  if (!inContext(context, [&] { entry->RemoveTextures(); })) entry->forgetTextures();
  // Moves the emptied entry to the end by swaps and keeps the order of the others. With Count 4
  // and slot 1 deleted, slots 1 and 2 swap, then 2 and 3; slot 3 now holds the deleted entry and
  // is reset below.
  for (int i = int(entry - Cache); i + 1 < Count; ++i) Cache[i].swapWith(Cache[i + 1]);
  --Count;
  Cache[Count].forgetTextures();
  Cache[Count].aglContext = nullptr;
  Cache[Count].lastUse = 0;
}

// The cache's services to the drawing code.

void VeskDeleteGLContext(void* context) { VeskGLContextCache::DeleteContext(static_cast<AGLContext>(context)); }

void VeskBindGLTexture(ImageMap* map, const Color& colour, bool checkColour) {
  VeskGLContext* context = currentEntry(true);
  if (!context) return;
  bool force = false;
  VeskGLCachedTexture* texture = context->FindTexture(map, nullptr, false);
  if (!texture) {
    texture = context->AddTexture(map, colour);
    if (!texture) return;
    force = true;
  } else if (texture->textureName == 0 && isHostLayerName(texture->mapName)) {
    // A host layer that could not be downloaded is tried again at every use.
    texture->GenerateBindDownloadTexture(map, colour);
    force = true;
  } else if (checkColour && texture->hasAlpha) {
    const float a[4] = {texture->colour.r, texture->colour.g, texture->colour.b, texture->colour.a};
    const float b[4] = {colour.r, colour.g, colour.b, colour.a};
    bool changed = false;
    // A channel must differ by more than 0.001 to count: 0.5 against 0.5005 keeps the texture, 0.5
    // against 0.502 has it rebuilt.
    for (int i = 0; i < 4; ++i) changed = changed || a[i] - b[i] > 0.001f || b[i] - a[i] > 0.001f;
    if (changed) {
      // Transparent texels were blended over the old colour.
      context->RemoveModifiedTexture(texture);
      texture = context->AddTexture(map, colour);
      if (!texture) return;
      force = true;
    }
  }
  // After a failed download the name is 0, so this binds GL's default texture rather than leaving
  // another map's texture in place.
  texture->Bind(context, force, map ? 2 : 1);
}

void VeskDeleteTexture(ImageMap* map) {
  VeskGLContext* context = currentEntry(false);
  if (!context) return;
  int index = -1;
  VeskGLCachedTexture* texture = context->FindTexture(map, &index, false);
  if (!texture) return;
  // This search passes the drop request on to icacheGet, and must come before the removal because
  // it only gets there through a matching texture. It may itself remove the texture if the frame
  // has changed; the next call compares addresses only and then finds nothing to do.
  context->FindTexture(map, nullptr, true);
  context->RemoveModifiedTexture(texture);
}

void VeskRemoveAnimatedTextures(void* context) {
  auto agl = static_cast<AGLContext>(context);
  VeskGLContext* entry = VeskGLContextCache::FindContext(agl);
  if (!entry) return;
  // When the context cannot be made current nothing runs, and its textures stay listed.
  inContext(agl, [&] { entry->RemoveAnimatedTextures(); });
}

void VeskPrepareSpotTex(int light, float inner, float outer) {
  if (light < 0 || light >= VeskGLContext::kSpotTextures) return;
  if (VeskGLContext* context = currentEntry(true)) context->spotTextures[light].SetParams(inner, outer);
}

void VeskBindSpotTex(int light) {
  if (light < 0 || light >= VeskGLContext::kSpotTextures) return;
  if (VeskGLContext* context = currentEntry(true)) context->spotTextures[light].Bind();
}

void qrGlDeleteTextures(int count, const uint32_t* names) {
  // This clears the 2D binding even if some other texture was bound, so a texture must be bound
  // again before drawing. VeskGLCachedTexture::Bind notices the change because it asks GL for the
  // bound name.
  glBindTexture(GL_TEXTURE_2D, 0);
  glDeleteTextures(count, names);
}
