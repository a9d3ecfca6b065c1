// The texture caches of the OpenGL contexts: one download per context and
// image, the table of six contexts, eviction, sharing, colour changes,
// refreshes of host layers, flushes and failures that are remembered.
#include "render/opengl/VeskGLContextCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/AFileSpec.h"
#include "materials/ImageFile.h"
#include "materials/ImageMap.h"
#include "materials/ImageMedia.h"
#include "render/opengl/GLRenderHooks.h"
#include "scene/SceneX.h"
#include "tests/render/opengl/GLObjectTestSupport.h"
#include "tests/support/TestPaths.h"

namespace {

using gltest::addHostImage;
using gltest::boundTexels;
using gltest::boundTexture2D;
using gltest::OffscreenContext;

// One context more than the table holds, so that a test can force a replacement. With a table of
// six the indices run from 0 to 6, and the eviction test relies on that with its literal 6.
constexpr int kContexts = VeskGLContextCache::kMaxContexts + 1;

// The GL contexts live as long as the suite, while the scene is new for each test. What the cache
// holds is undone in TearDown, or the next test would start with textures left over.
class GLContextCacheTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The table is process-wide: contexts of earlier tests leave it.
    while (VeskGLContextCache::Count > 0) VeskGLContextCache::DeleteContext(VeskGLContextCache::Cache[0].aglContext);
    for (auto& c : contexts) c = std::make_unique<OffscreenContext>(4, 4);
  }
  static void TearDownTestSuite() {
    for (auto& c : contexts) c.reset();
  }

  // A fatal failure here makes GoogleTest skip the test body, so the tests can use the contexts
  // unchecked. They start with context 0 current.
  void SetUp() override {
    for (auto& c : contexts) ASSERT_NE(c->context, nullptr) << "no OpenGL through EGL, error " << aglGetError();
    ASSERT_TRUE(contexts[0]->makeCurrent());
  }

  // The cache entries go first, while their contexts still exist to free texture names in. A
  // context that the test did not use is passed as well. The hooks return to their defaults
  // because one of them can refer to this test's scene, which is destroyed after this function.
  void TearDown() override {
    for (auto& c : contexts) VeskDeleteGLContext(c->context);
    EXPECT_EQ(VeskGLContextCache::Count, 0);
    aglSetCurrentContext(nullptr);
    icacheExternalClear();
    SetGLRenderHooks(GLRenderHooks());
  }

  // A map of the scene showing the host-supplied picture of that name.
  ImageMap* map(const char* name, const char* file) {
    auto* m = new ImageMap(&scene, name);
    AFileSpec location(file, 0, 0);
    m->setFSpec(location);
    return m;
  }

  // Null when the context has no entry. Ask again after a deletion instead of keeping an index,
  // since the remaining entries move up in the table.
  static VeskGLContext* entry(int i) { return VeskGLContextCache::FindContext(contexts[i]->context); }

  // Texture names belong to one context, so the question is asked with that context current. The
  // former one is put back because callers check afterwards which context the cache left current.
  static bool isTexture(int context, GLuint name) {
    AGLContext previous = aglGetCurrentContext();
    aglSetCurrentContext(contexts[context]->context);
    const bool is = glIsTexture(name);
    aglSetCurrentContext(previous);
    return is;
  }

  static inline std::unique_ptr<OffscreenContext> contexts[kContexts];
  SceneX scene;
  const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
};

TEST_F(GLContextCacheTest, ATextureIsDownloadedOncePerContextAndFreedWithIt) {
  addHostImage("|red", 2, 2, {0xFF0000FF}, false);
  ImageMap* m = map("redMap", "|red");
  VeskBindGLTexture(m, grey, true);
  const GLuint name = boundTexture2D();
  ASSERT_NE(name, 0u);
  int w = 0, h = 0;
  std::vector<uint8_t> texels = boundTexels(0, &w, &h);
  ASSERT_EQ(w, 2);
  EXPECT_EQ(texels[0], 255);
  EXPECT_EQ(texels[1], 0);

  // Unbinding first makes the next check mean something: the second call has to bind the name
  // itself.
  glBindTexture(GL_TEXTURE_2D, 0);
  VeskBindGLTexture(m, grey, true);
  EXPECT_EQ(boundTexture2D(), name) << "the second bind reuses the texture";
  ASSERT_NE(entry(0), nullptr);
  EXPECT_EQ(entry(0)->textures.count, 1);

  // Another context gets a texture of its own.
  ASSERT_TRUE(contexts[1]->makeCurrent());
  VeskBindGLTexture(m, grey, true);
  ASSERT_NE(entry(1), nullptr);
  EXPECT_EQ(entry(1)->textures.count, 1);
  EXPECT_EQ(VeskGLContextCache::Count, 2);

  // Deleting a context's cache frees its names in that context, whichever
  // context is current, and leaves the other caches alone.
  VeskDeleteGLContext(contexts[0]->context);
  EXPECT_FALSE(isTexture(0, name));
  EXPECT_EQ(entry(0), nullptr);
  EXPECT_EQ(VeskGLContextCache::Count, 1);
  // The table closes up, so the survivor is found at Cache[0]. The loop in SetUpTestSuite relies
  // on this.
  EXPECT_EQ(VeskGLContextCache::Cache[0].aglContext, contexts[1]->context);
  EXPECT_EQ(entry(1)->textures.count, 1);
  EXPECT_EQ(aglGetCurrentContext(), contexts[1]->context);
}

TEST_F(GLContextCacheTest, ASeventhContextReplacesTheLeastRecentlyUsedAndFreesItsNames) {
  addHostImage("|img", 2, 2, {0x00FF00FF}, false);
  ImageMap* m = map("imgMap", "|img");
  GLuint names[kContexts] = {};
  for (int i = 0; i < VeskGLContextCache::kMaxContexts; ++i) {
    ASSERT_TRUE(contexts[i]->makeCurrent());
    VeskBindGLTexture(m, grey, true);
    names[i] = boundTexture2D();
  }
  // Context 1 is used again, so context 2 is now the least recently used.
  ASSERT_TRUE(contexts[0]->makeCurrent());
  VeskBindGLTexture(m, grey, true);
  // After these two rebinds the order from oldest to newest use is 2, 3, 4, 5, 0, 1.
  ASSERT_TRUE(contexts[1]->makeCurrent());
  VeskBindGLTexture(m, grey, true);

  // Context 6 takes the place of 2, which leaves 3 as the oldest for the last step of the test.
  ASSERT_TRUE(contexts[6]->makeCurrent());
  VeskBindGLTexture(m, grey, true);
  EXPECT_EQ(VeskGLContextCache::Count, VeskGLContextCache::kMaxContexts);
  EXPECT_EQ(entry(2), nullptr);
  ASSERT_NE(entry(6), nullptr);
  EXPECT_EQ(entry(6)->textures.count, 1);
  EXPECT_FALSE(isTexture(2, names[2])) << "the replaced context's texture is freed in it";
  EXPECT_TRUE(isTexture(3, names[3]));
  EXPECT_EQ(aglGetCurrentContext(), contexts[6]->context);

  // Binding in the replaced context registers it again with a fresh list
  // (and replaces the next least recently used, context 3).
  ASSERT_TRUE(contexts[2]->makeCurrent());
  VeskBindGLTexture(m, grey, true);
  ASSERT_NE(entry(2), nullptr);
  EXPECT_EQ(entry(2)->textures.count, 1);
  EXPECT_EQ(entry(3), nullptr);
}

TEST_F(GLContextCacheTest, The65thTextureEvictsTheOldestAndMapsOfOneFileShareATexture) {
  const int n = VeskGLContext::kMaxTextures + 1;
  std::vector<ImageMap*> maps;
  for (int i = 0; i < n; ++i) {
    // A file name per map is needed because maps of one file would share a texture and the list
    // would not fill.
    const std::string file = "|tex" + std::to_string(i);
    addHostImage(file, 1, 1, {0x808080FF}, false);
    maps.push_back(map(("map" + std::to_string(i)).c_str(), file.c_str()));
  }
  for (int i = 0; i < VeskGLContext::kMaxTextures; ++i) VeskBindGLTexture(maps[size_t(i)], grey, true);
  VeskBindGLTexture(maps[0], grey, true);  // the first map is now recent: map 1 is the oldest
  VeskGLContext* c = entry(0);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->textures.count, VeskGLContext::kMaxTextures);
  VeskBindGLTexture(maps[size_t(n - 1)], grey, true);
  // Map 64 takes the place of map 1, so the count stays at 64. Eviction by time of creation would
  // have dropped map 0 instead.
  EXPECT_EQ(c->textures.count, VeskGLContext::kMaxTextures);
  EXPECT_NE(c->FindTexture(maps[0], nullptr, false), nullptr);
  EXPECT_EQ(c->FindTexture(maps[1], nullptr, false), nullptr);
  EXPECT_NE(c->FindTexture(maps[size_t(n - 1)], nullptr, false), nullptr);

  // A second map of the first map's file binds the same texture.
  ImageMap* twin = map("twin", "|tex0");
  VeskBindGLTexture(maps[0], grey, true);
  const GLuint name = boundTexture2D();
  glBindTexture(GL_TEXTURE_2D, 0);
  VeskBindGLTexture(twin, grey, true);
  EXPECT_EQ(boundTexture2D(), name);
  EXPECT_EQ(c->textures.count, VeskGLContext::kMaxTextures);
}

TEST_F(GLContextCacheTest, FilesOfOneNameInOtherFoldersKeepTextures) {
  // An entry can be made without a bind. The texture below is put in by hand with nothing but a
  // location, so the test needs neither image files nor a download.
  VeskGLContext* c = VeskGLContextCache::AddContext(contexts[0]->context);
  ImageMap* a = map("a", "/one/pic.tga");
  ImageMap* b = map("b", "/two/pic.tga");
  VeskGLCachedTexture* t = new VeskGLCachedTexture;
  t->fileSpec = *a->getFSpec();
  c->textures.add(t);
  // The key is the whole location: b's file is another file.
  int index = 5;
  // The index starts at 5, a value that no lookup in a list of one would give, so -1 shows that a
  // miss writes it.
  EXPECT_EQ(c->FindTexture(b, &index, false), nullptr);
  EXPECT_EQ(index, -1);
}

TEST_F(GLContextCacheTest, ATextureTooWideForGLStaysUntexturedAndTheFailureIsRemembered) {
  GLint maxSize = 0;
  // The limit depends on the driver, so both widths are derived from it: one texel over fails and
  // the exact limit passes.
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  ASSERT_GT(maxSize, 0);
  addHostImage("|wide", maxSize + 1, 1, {0xFFFFFFFF}, false);
  addHostImage("|fits", maxSize, 1, {0xFFFFFFFF}, false);
  ImageMap* wide = map("wide", "|wide");
  ImageMap* fits = map("fits", "|fits");
  // A nonzero binding beforehand shows that a failed bind leaves name 0 bound and not whatever was
  // there before.
  glBindTexture(GL_TEXTURE_2D, 77);
  VeskBindGLTexture(wide, grey, true);
  EXPECT_EQ(boundTexture2D(), 0u);
  VeskGLContext* c = entry(0);
  // The failure occupies a place in the list, with texture name 0. That entry is what stops the
  // second bind from trying again.
  ASSERT_EQ(c->textures.count, 1);
  const uint64_t failed = c->textures.data[0]->identity;
  EXPECT_EQ(c->textures.data[0]->textureName, 0u);
  VeskBindGLTexture(wide, grey, true);
  EXPECT_EQ(c->textures.count, 1);
  EXPECT_EQ(c->textures.data[0]->identity, failed) << "not tried again while it stays in the cache";

  VeskBindGLTexture(fits, grey, true);
  EXPECT_NE(boundTexture2D(), 0u) << "an image of exactly the maximum size is textured";
}

// One row of the table below. The change is added to red and green and taken from blue, which
// keeps a colour that starts at (0, 0, 1) within 0 to 1.
struct ColourCase {
  const char* name;
  bool alpha;
  float change;
  bool rebuilt;
};

// GoogleTest finds this by argument type and prints the case name in place of the struct's bytes.
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class GLColourChangeTest : public GLContextCacheTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(GLColourChangeTest, AColourChangeRebuildsOnlyATextureWithAlpha) {
  const ColourCase& k = GetParam();
  // Half-transparent red over the colour: the texel shows the colour.
  addHostImage("|half", 1, 1, {0xFF000080}, k.alpha);
  ImageMap* m = map("half", "|half");
  const Color first{0.0f, 0.0f, 1.0f, 1.0f};
  VeskBindGLTexture(m, first, true);
  // The texture before may be freed by a rebuild: its identity tells.
  const uint64_t before = entry(0)->textures.data[0]->identity;
  const Color second{first.r + k.change, first.g + k.change, first.b - k.change, 1.0f};
  VeskBindGLTexture(m, second, true);
  ASSERT_EQ(entry(0)->textures.count, 1);
  const VeskGLCachedTexture* after = entry(0)->textures.data[0];
  EXPECT_EQ(after->identity != before, k.rebuilt);
  EXPECT_EQ(after->hasAlpha, k.alpha);
  // Without the colour check nothing is rebuilt.
  const uint64_t afterIdentity = after->identity;
  VeskBindGLTexture(m, first, false);
  EXPECT_EQ(entry(0)->textures.data[0]->identity, afterIdentity);

  int w = 0, h = 0;
  std::vector<uint8_t> texel = boundTexels(0, &w, &h);
  ASSERT_EQ(w, 1);
  if (k.alpha) {
    // Blended over the colour and made opaque.
    EXPECT_NEAR(texel[0], 128, 2);
    // Alpha 0x80 is 128/255, so 127/255 of the blue behind shows through: about 126 after a
    // rebuild with 0.99, 127 without one. The tolerance covers both; the identity above tells them
    // apart.
    EXPECT_NEAR(texel[2], 127 * (k.rebuilt ? second.b : first.b), 2);
    EXPECT_EQ(texel[3], 255);
  } else {
    EXPECT_EQ(texel[0], 255);
  }
}

// The first two rows bracket the threshold, which lies between a change of 0.0009 and one of 0.01.
// An opaque texture does not show the colour behind it, so even 0.5 leaves it alone.
INSTANTIATE_TEST_SUITE_P(Cases, GLColourChangeTest,
                         ::testing::Values(ColourCase{"alphaSmall", true, 0.0009f, false},
                                           ColourCase{"alphaLarge", true, 0.01f, true},
                                           ColourCase{"opaqueLarge", false, 0.5f, false}));

TEST_F(GLContextCacheTest, AHostLayerGetsANewTextureWhenItsFrameTimeChanges) {
  addHostImage("|ExtMap1", 1, 1, {0xFF0000FF}, false, true, 1.0);
  ImageMap* layer = map("|ExtMap1", "|ExtMap1");
  addHostImage("|still", 1, 1, {0x0000FFFF}, false);
  ImageMap* still = map("still", "|still");
  // The colour check is off, so a new texture can come from the frame time alone.
  VeskBindGLTexture(layer, grey, false);
  VeskBindGLTexture(still, grey, false);
  VeskGLContext* c = entry(0);
  ASSERT_EQ(c->textures.count, 2);
  VeskGLCachedTexture* stillTexture = c->FindTexture(still, nullptr, false);
  ASSERT_NE(stillTexture, nullptr);
  EXPECT_FALSE(stillTexture->animated);
  const uint64_t stillIdentity = stillTexture->identity;
  EXPECT_TRUE(c->FindTexture(layer, nullptr, false)->animated);

  // The host hands over the next frame.
  icacheExternalDelete("|ExtMap1");
  addHostImage("|ExtMap1", 1, 1, {0x00FF00FF}, false, true, 2.0);
  VeskBindGLTexture(layer, grey, false);
  int w = 0, h = 0;
  std::vector<uint8_t> texel = boundTexels(0, &w, &h);
  EXPECT_EQ(texel[0], 0);
  EXPECT_EQ(texel[1], 255);
  EXPECT_EQ(c->FindTexture(layer, nullptr, false)->mapTime, 2.0);
  ASSERT_NE(c->FindTexture(still, nullptr, false), nullptr);
  EXPECT_EQ(c->FindTexture(still, nullptr, false)->identity, stillIdentity) << "a still keeps its texture";
}

TEST_F(GLContextCacheTest, FlushesDropWhatTheirFrameMayNoLongerShow) {
  // The hook is a lambda without captures, so the scene reaches it through a static variable,
  // which is set anew on each run.
  static SceneX* current = nullptr;
  current = &scene;
  GLRenderHooks hooks;
  hooks.currentScene = [] { return current; };
  SetGLRenderHooks(hooks);

  addHostImage("|a", 1, 1, {}, false);
  addHostImage("|ExtMap2", 1, 1, {}, false);
  ImageMap* kept = map("kept", "|a");
  ImageMap* layer = map("|ExtMap2", "|ExtMap2");
  ImageMap* gone = map("gone", "|a2");
  addHostImage("|a2", 1, 1, {}, false);
  VeskBindGLTexture(kept, grey, false);
  VeskBindGLTexture(layer, grey, false);
  VeskBindGLTexture(gone, grey, false);
  VeskBindGLTexture(nullptr, grey, false);  // a cartoon ramp
  VeskGLContext* c = entry(0);
  // Three images plus the ramp, which takes a place in the same list though it is bound to the 1D
  // target.
  ASSERT_EQ(c->textures.count, 4);
  GLint ramp = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_1D, &ramp);
  EXPECT_NE(ramp, 0);

  c->RemoveNonImageTextures();
  EXPECT_EQ(c->textures.count, 2);
  EXPECT_FALSE(glIsTexture(GLuint(ramp)));
  EXPECT_EQ(c->FindTexture(layer, nullptr, false), nullptr);

  delete gone;  // the map leaves the scene
  // Of the two textures left, the one whose map was deleted goes and the one whose map is still in
  // the scene stays.
  VeskRemoveAnimatedTextures(contexts[0]->context);
  ASSERT_EQ(c->textures.count, 1);
  EXPECT_STREQ(c->textures.data[0]->mapName, "kept");

  VeskDeleteTexture(kept);
  EXPECT_EQ(c->textures.count, 0);
}

TEST_F(GLContextCacheTest, AFileMapIsDownloadedUnlessMissingAndDeletingItDropsTheImageCacheEntry) {
  const std::string path = std::string(HALVOREN_TEST_TMP) + "/glcache_blue.tga";
  AFileSpec file(path.c_str(), 0, 0);
  std::unique_ptr<Image> image(gltest::makeImage(2, 1, {0x0000FFFF}, false));
  ASSERT_EQ(image->writeTGA(file, 0), 0);
  icacheClear();
  ImageMap* m = map("blue", path.c_str());
  VeskBindGLTexture(m, grey, true);
  int w = 0, h = 0;
  std::vector<uint8_t> texels = boundTexels(0, &w, &h);
  ASSERT_EQ(w, 2);
  EXPECT_EQ(texels[2], 255);
  EXPECT_EQ(icacheFileCount(), 1);

  // Both the texture and the cached picture are dropped; with the texture alone gone, the next
  // bind would reuse the old pixels.
  VeskDeleteTexture(m);
  EXPECT_EQ(entry(0)->textures.count, 0);
  EXPECT_EQ(icacheFileCount(), 0) << "the image is read again for the next texture";

  // A file marked missing is never asked for: the map stays untextured.
  m->getImageFile()->setMissing(true);
  VeskBindGLTexture(m, grey, true);
  EXPECT_EQ(boundTexture2D(), 0u);
  EXPECT_EQ(icacheFileCount(), 0);
  // TearDown clears the host-supplied pictures but not the file cache, so the test does that
  // itself.
  icacheClear();
}

TEST_F(GLContextCacheTest, SpotTexturesOfLightsAboveSevenAreIgnored) {
  glBindTexture(GL_TEXTURE_2D, 0);
  // Light numbers run from 0 to 7. Number 8 is turned away before the cache is touched: not even a
  // context entry is made.
  VeskPrepareSpotTex(8, 0.2f, 0.4f);
  VeskBindSpotTex(8);
  EXPECT_EQ(VeskGLContextCache::Count, 0);
  EXPECT_EQ(boundTexture2D(), 0u);

  VeskPrepareSpotTex(7, 0.2f, 0.4f);
  ASSERT_NE(entry(0), nullptr);
  const VeskGLCachedSpotTex& spot = entry(0)->spotTextures[7];
  EXPECT_TRUE(spot.created);
  glBindTexture(GL_TEXTURE_2D, 0);
  VeskBindSpotTex(7);
  EXPECT_EQ(boundTexture2D(), spot.textureName);
  // Copied because spot refers into the entry that the next line deletes.
  const GLuint name = spot.textureName;
  VeskDeleteGLContext(contexts[0]->context);
  EXPECT_FALSE(glIsTexture(name));
}

}  // namespace
