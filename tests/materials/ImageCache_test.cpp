// The image cache: one entry per file and owning map, host-supplied entries
// and the default map beside them, the oldest entries dropped when memory
// runs short, failures kept to the file that failed, and movie maps that
// show the frame of any scene time.
#include <gtest/gtest.h>

#include <cstring>

#include "core/Diagnostics.h"
#include "materials/ImageFile.h"
#include "materials/ImageMap.h"
#include "materials/ImageSAT.h"
#include "platform/hostapi/PF_InData.h"
#include "platform/memory/MemoryManager.h"
#include "scene/SceneX.h"
#include "tests/materials/MediaTestSupport.h"
#include "tests/support/FailureExpect.h"

using namespace mediatest;

namespace {

class ImageCacheTest : public MediaTest {};

// The colour a map shows at the middle of its domain at a scene time.
RGB centre(ImageMap& map, double time, int* used = nullptr) {
  Color c(9, 9, 9, 9);
  int u = -1;
  if (map.evaluate(0.5, 0.5, 0.5, 0.5, time, &u, &c) != 0) return {-1, -1, -1};
  if (used) *used = u;
  return rgbOf(c);
}

TEST_F(ImageCacheTest, OneEntryPerFileAndOwningMap) {
  AFileSpec file = solidStill(folder("entries") + "/red.tga", {200, 10, 20});
  SceneX scene, other;
  auto* a = new ImageMap(&scene, "a");
  auto* b = new ImageMap(&scene, "b");
  a->setFSpec(file);
  b->setFSpec(file);
  EXPECT_EQ(a->getImageFile(), b->getImageFile());  // one record for the file
  EXPECT_EQ(centre(*a, 0), (RGB{200, 10, 20}));
  EXPECT_EQ(centre(*a, 1), (RGB{200, 10, 20}));
  EXPECT_EQ(icacheFileCount(), 1);
  EXPECT_EQ(centre(*b, 0), (RGB{200, 10, 20}));
  EXPECT_EQ(icacheFileCount(), 2);  // another map, another entry
  // The map of the same name in another scene shares the entry.
  auto* a2 = new ImageMap(&other, "a");
  a2->setFSpec(file);
  EXPECT_EQ(centre(*a2, 0), (RGB{200, 10, 20}));
  EXPECT_EQ(icacheFileCount(), 2);
  // Without a map any entry of the file serves.
  EXPECT_NE(icacheGet(file, nullptr, 0, false), nullptr);
  EXPECT_EQ(icacheFileCount(), 2);

  // A remove lookup deletes the map's entry; one that finds nothing opens nothing.
  EXPECT_EQ(icacheGet(file, b, 0, true), nullptr);
  EXPECT_EQ(icacheFileCount(), 1);
  EXPECT_EQ(icacheGet(file, b, 0, true), nullptr);
  EXPECT_EQ(icacheFileCount(), 1);
  AFileSpec never = solidStill(folder("entries") + "/never.tga", {1, 2, 3});
  EXPECT_EQ(icacheGet(never, nullptr, 0, true), nullptr);
  EXPECT_EQ(icacheFileCount(), 1);
  clearCache();
}

// Files of one long name in two folders are two files, for the map and the cache.
TEST_F(ImageCacheTest, WholePathsNotNames) {
  const std::string leaf = "a_texture_whose_file_name_is_much_longer_than_sixty_three_characters_in_all.tga";
  AFileSpec red = solidStill(folder("one") + "/" + leaf, {250, 0, 0});
  AFileSpec blue = solidStill(folder("two") + "/" + leaf, {0, 0, 250});
  SceneX scene;
  auto* map = new ImageMap(&scene, "map");
  map->setFSpec(red);
  EXPECT_EQ(centre(*map, 0), (RGB{250, 0, 0}));
  ImageFile* first = map->getImageFile();
  map->setFSpec(blue);
  EXPECT_NE(map->getImageFile(), first);
  EXPECT_EQ(centre(*map, 0), (RGB{0, 0, 250}));
  EXPECT_EQ(icacheFileCount(), 2);
  map->setFSpec(red);
  EXPECT_EQ(map->getImageFile(), first);
  EXPECT_EQ(centre(*map, 0), (RGB{250, 0, 0}));
  EXPECT_EQ(icacheFileCount(), 2);
  clearCache();
}

// The cache outlives scenes: an entry whose map (and scene) went keeps no
// name of that scene, and the next map of the file claims it.
TEST_F(ImageCacheTest, EntriesOutliveTheirScenes) {
  AFileSpec file = solidStill(folder("outlive") + "/green.tga", {5, 180, 5});
  {
    SceneX scene;
    auto* map = new ImageMap(&scene, "gone");
    map->setFSpec(file);
    ASSERT_EQ(centre(*map, 0), (RGB{5, 180, 5}));
  }
  ASSERT_EQ(icacheFileCount(), 1);
  EXPECT_EQ(icacheFileEntry(0)->owner().data(), nullptr);
  SceneX later;
  auto* map = new ImageMap(&later, "claims");
  map->setFSpec(file);
  EXPECT_EQ(centre(*map, 0), (RGB{5, 180, 5}));
  EXPECT_EQ(icacheFileCount(), 1);
  EXPECT_EQ(icacheFileEntry(0)->owner().data(), static_cast<SceneMember*>(map));
  clearCache();
}

ImageSAT* solidTable(const char* name, RGB c) {
  Image image(1, 1, Image::kRGB8Bit, nullptr, 0);
  Color pixel(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
  image.setPixel(0, 0, pixel);
  return new ImageSAT(&image, name, false, false);
}

TEST_F(ImageCacheTest, HostSuppliedEntriesAndTheDefaultMap) {
  AFileSpec layer("|ExtMap1", 0, 0), absent("|ExtMap9", 0, 0);
  EXPECT_EQ(icacheGet(absent, nullptr, 0, false), nullptr);  // no default yet
  icacheAddExternalImage(solidTable("|ExtMap1", {10, 20, 30}), 0, false, true);
  icacheAddExternalImage(solidTable("|ExtMap1", {40, 50, 60}), 0, false, true);
  icacheSetDefault(solidTable("default", {7, 8, 9}));
  ImageMedia* found = icacheGet(layer, nullptr, 0, false);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, icacheFindExternal("|ExtMap1"));  // the oldest of the name
  ImageMedia* fallback = icacheGet(absent, nullptr, 0, false);
  ASSERT_NE(fallback, nullptr);
  EXPECT_STREQ(fallback->table()->name(), "default");
  EXPECT_EQ(icacheFileCount(), 0);

  // A map of a host layer reads it like a file.
  SceneX scene;
  auto* map = new ImageMap(&scene, "|ExtMap1");
  map->setFSpec(layer);
  EXPECT_EQ(centre(*map, 0), (RGB{10, 20, 30}));

  icacheExternalDelete("|ExtMap1");  // the newer one goes
  ASSERT_EQ(icacheFindExternal("|ExtMap1"), found);
  icacheExternalDelete("|ExtMap1");
  EXPECT_EQ(icacheFindExternal("|ExtMap1"), nullptr);
  EXPECT_EQ(centre(*map, 0), (RGB{7, 8, 9}));  // now the default stands in
}

// A host allocator that holds at most `limit` blocks at a time.
struct ShortMemory {
  static inline int live = 0;
  static inline int limit = 0;
  static PF_Handle make(A_HandleSize size) {
    if (live >= limit) return nullptr;
    ++live;
    return NewHandle(size);
  }
  static void dispose(PF_Handle h) {
    --live;
    DisposeHandle(h);
  }
  PF_UtilCallbacks utils{make, nullptr, nullptr, dispose, nullptr, nullptr, nullptr};
  PF_InData data{&utils};
  explicit ShortMemory(int blocks) {
    live = 0;
    limit = blocks;
    in_data = &data;
  }
  ~ShortMemory() { in_data = nullptr; }
};

// Textures whose tables are built as they load (one-frame movies with alpha,
// from Photoshop files), so that each entry holds one block of table memory.
class ShortMemoryTest : public ImageCacheTest {
 protected:
  void SetUp() override {
    ImageCacheTest::SetUp();
    if (!movietest::haveTool("convert")) GTEST_SKIP() << "convert is not installed";
    for (int i = 0; i < 3; ++i) {
      const std::string path = folder("short") + "/layer" + std::to_string(i) + ".psd";
      ASSERT_TRUE(movietest::runTool("convert -size 3x3 -depth 8 xc:'rgba(" + std::to_string(60 * i) +
                                     ",10,10,0.5)' -compress RLE '" + path + "'"));
      files[i] = AFileSpec(path.c_str(), 0, 0);
    }
  }
  AFileSpec files[3];
};

TEST_F(ShortMemoryTest, TheOldestEntryGoesWhenMemoryRunsShort) {
  ShortMemory memory(3);  // two tables, and room to make a third from its image
  for (AFileSpec& f : files) ASSERT_NE(icacheGet(f, nullptr, 0, false), nullptr);
  ASSERT_EQ(icacheFileCount(), 2);
  EXPECT_EQ(icacheFileEntry(0)->file(), files[1]);
  EXPECT_EQ(icacheFileEntry(1)->file(), files[2]);
  EXPECT_NE(icacheFileEntry(1)->table(), nullptr);
  clearCache();
}

TEST_F(ShortMemoryTest, WithNothingLeftToDropTheFailureIsThrown) {
  ShortMemory memory(0);
  EXPECT_FAILURE(icacheGet(files[0], nullptr, 0, false), eFailureKind::kAllocation);
  EXPECT_EQ(icacheFileCount(), 0);
}

// A file that cannot be used is that file's failure only: the cache keeps
// its other entries, and the failed file is not read again at every lookup.
TEST_F(ImageCacheTest, AFailedFileFailsAlone) {
  SceneX scene;
  auto* good = new ImageMap(&scene, "good");
  AFileSpec goodFile = solidStill(folder("fail") + "/good.tga", {1, 100, 200});
  good->setFSpec(goodFile);
  ASSERT_EQ(centre(*good, 0), (RGB{1, 100, 200}));

  const std::string dir = folder("fail");
  movietest::writeBytes(dir + "/garbage.mov", std::vector<uint8_t>(4000, 0x5a));
  movietest::writeBytes(dir + "/broken.psd", {'8', 'B', 'P', 'S', 0, 1, 0, 0});
  const bool convert = movietest::haveTool("convert");
  if (convert) {
    ASSERT_TRUE(movietest::runTool("convert -size 4x4 xc:red -depth 16 '" + dir + "/deep.psd'"));
  }
  std::vector<std::string> bad = {"garbage.mov", "broken.psd", "missing.tga"};
  if (convert) bad.push_back("deep.psd");
  for (const std::string& name : bad) {
    DiagnosticsCapture messages;  // each failure is reported, not printed
    auto* map = new ImageMap(&scene, name.c_str());
    AFileSpec file((dir + "/" + name).c_str(), 0, 0);
    map->setFSpec(file);
    int used = -1;
    Color c;
    EXPECT_EQ(map->evaluate(0, 0, 1, 1, 0, &used, &c), -1) << name;
    EXPECT_EQ(used, 0) << name;
    const int entries = icacheFileCount();
    EXPECT_EQ(map->evaluate(0, 0, 1, 1, 0.5, &used, &c), -1) << name;
    EXPECT_EQ(icacheFileCount(), entries) << name << " was opened again";
    EXPECT_EQ(centre(*good, 0), (RGB{1, 100, 200})) << name;
  }
  clearCache();
}

// A JPEG texture cut short is a missing map (no table, the lookup fails),
// not a picture half grey; the whole file serves as before.
TEST_F(ImageCacheTest, ACutJPEGIsAMissingMap) {
  const std::string dir = folder("cutjpeg");
  Image picture(96, 96, Image::kRGB8Bit, nullptr, 0);
  auto* bytes = static_cast<uint8_t*>(picture.getPixelBuffer());
  for (int i = 0; i < 96 * 96 * 3; ++i) bytes[i] = static_cast<uint8_t>((i * 7) & 0xFF);
  AFileSpec whole((dir + "/whole.jpg").c_str(), 0, 0);
  ASSERT_EQ(picture.writeJPG(whole, 90), 0);
  const std::vector<uint8_t> data = movietest::readBytes(dir + "/whole.jpg");
  SceneX scene;
  auto* good = new ImageMap(&scene, "whole");
  good->setFSpec(whole);
  int used = -1;
  Color c;
  EXPECT_EQ(good->evaluate(0, 0, 1, 1, 0, &used, &c), 0);
  for (const double cut : {0.3, 0.6, 0.9, 0.995}) {
    SCOPED_TRACE(cut);
    const std::string name = "cut" + std::to_string(static_cast<int>(cut * 1000)) + ".jpg";
    movietest::writeBytes(dir + "/" + name,
                          std::vector<uint8_t>(data.begin(), data.begin() + static_cast<long>(data.size() * cut)));
    AFileSpec file((dir + "/" + name).c_str(), 0, 0);
    DiagnosticsCapture messages;
    ImageMedia* entry = icacheGet(file, nullptr, 0, false);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->table(), nullptr);
    auto* map = new ImageMap(&scene, name.c_str());
    map->setFSpec(file);
    EXPECT_EQ(map->evaluate(0, 0, 1, 1, 0, &used, &c), -1);
    EXPECT_EQ(used, 0);
    EXPECT_TRUE(messages.contains("cannot be read as a texture"));
  }
  clearCache();
}

class MovieMapTest : public ImageCacheTest {
 protected:
  void SetUp() override {
    ImageCacheTest::SetUp();
    if (!movietest::haveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    const std::string path = folder("movie") + "/ten.mov";
    ASSERT_TRUE(movietest::makeMovie(path, 4, 4, 10, 10, false));
    file = AFileSpec(path.c_str(), 0, 0);
  }
  AFileSpec file;
};

TEST_F(MovieMapTest, TheFrameOfAnySceneTime) {
  SceneX scene;
  auto* map = new ImageMap(&scene, "movie");
  map->setFSpec(file);
  const struct {
    double start;
    bool holdFirst, holdLast, loop;
    double time;
    int frame;  // -1: the blank, transparent frame
  } cases[] = {
      {0, true, false, true, 0.0, 0},  {0, true, false, true, 0.35, 3},  {0, true, false, true, 0.95, 9},
      {0, true, false, true, 1.25, 2}, {0, true, false, true, 0.1, 1},   {0, true, true, false, 1.0, 9},
      {0, true, true, false, 7.0, 9},  {0, true, false, false, 1.5, -1}, {5, false, false, true, 4.0, -1},
      {5, true, false, true, 4.0, 0},  {5, true, false, true, 5.45, 4},  {5, false, false, true, 6.35, 3},
  };
  for (const auto& c : cases) {
    map->startTime = c.start;
    map->holdFirstFrame = c.holdFirst;
    map->holdLastFrame = c.holdLast;
    map->loop = c.loop;
    Color colour;
    int used = 0;
    ASSERT_EQ(map->evaluate(0.5, 0.5, 0.5, 0.5, c.time, &used, &colour), 0) << "at " << c.time;
    if (c.frame < 0) {
      EXPECT_EQ(rgbOf(colour), (RGB{0, 0, 0})) << "at " << c.time;
      EXPECT_EQ(colour.a, 0.0f) << "at " << c.time;
    } else {
      EXPECT_EQ(rgbOf(colour), frameRGB(c.frame)) << "at " << c.time;
    }
  }
  EXPECT_EQ(icacheFileCount(), 1);
  int w = 0, h = 0;
  map->getRes(w, h);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 4);
  clearCache();
}

TEST_F(MovieMapTest, MediaTimes) {
  ImageMedia media(file, nullptr, 0.0, false);
  ASSERT_TRUE(media.isMovie());
  EXPECT_NEAR(media.duration(), 1.0, 1e-9);
  EXPECT_TRUE(media.hasMoreThanOneFrame());
  EXPECT_NEAR(media.currentTime(), 0.5, 1e-9);  // without a map, the middle
  // Scaled to the edge cases of a ten-second movie started at 2: times / 10.
  const struct {
    double scene;
    bool holdFirst, holdLast, loop;
    double expected;
  } cases[] = {{0.1, false, false, false, -1}, {0.1, true, false, false, 0},   {0.20005, false, false, false, 0},
               {1.5, false, false, false, -1}, {1.5, false, true, false, 1.0}, {1.5, false, false, true, 0.3},
               {0.1, false, false, true, -1},  {0.1, true, false, true, 0},    {-2.0, false, false, false, 0.5}};
  for (const auto& c : cases)
    EXPECT_NEAR(media.determineMapTime(c.scene, 0.2, c.holdFirst, c.holdLast, c.loop), c.expected, 1e-9)
        << "scene time " << c.scene;
}

// With movies not allowed, a movie opens as a still that no reader takes.
TEST_F(MovieMapTest, MoviesNotAllowed) {
  ImageMedia::m_AllowMovies = false;
  SceneX scene;
  auto* map = new ImageMap(&scene, "movie");
  map->setFSpec(file);
  int used = -1;
  Color c;
  EXPECT_EQ(map->evaluate(0, 0, 1, 1, 0, &used, &c), -1);
  ImageMedia* entry = icacheGet(file, map, 0, false);
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->isMovie());
  clearCache();
}

TEST_F(ImageCacheTest, PhotoshopNamesOpenAsMovies) {
  if (!movietest::haveTool("convert")) GTEST_SKIP() << "convert is not installed";
  const std::string dir = folder("psd");
  for (const char* name : {"a.PsD", "b.psdx", "c_psd"}) {
    const std::string path = dir + "/" + name;
    ASSERT_TRUE(movietest::runTool("convert -size 2x2 -depth 8 xc:'rgb(10,20,30)' -compress RLE psd:'" + path + "'"));
    AFileSpec file(path.c_str(), 0, 0);
    ImageMedia media(file, nullptr, 0.0, false);
    const bool psd = std::strcmp(name, "a.PsD") == 0;
    EXPECT_EQ(media.isMovie(), psd) << name;
    EXPECT_EQ(media.table() && media.table()->getWidth() == 2, psd) << name;
  }
}

}  // namespace
