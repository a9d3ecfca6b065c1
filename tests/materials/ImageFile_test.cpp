// Image files and image maps in scene files and between scenes: saved and
// read back whole (long paths, the map's z scale, thumbnails), copied with
// the image-file rules, and checked against the disk.
#include <gtest/gtest.h>

#include <cstring>

#include "core/CommandIO.h"
#include "core/Vector3.h"
#include "materials/ImageFile.h"
#include "materials/ImageMap.h"
#include "scene/SceneText.h"
#include "scene/SceneX.h"
#include "tests/materials/MediaTestSupport.h"
#include "ui/toolkit/qrPicture.h"

using namespace mediatest;

namespace {

class ImageFileTest : public MediaTest {
 protected:
  static std::string roundTrip(SceneX& from, SceneX& to) {
    for (int i = 0; i < from.imageFileCount(); ++i) from.imageFile(i)->used = true;
    for (int i = 0; i < from.imageMapCount(); ++i) from.imageMap(i)->used = true;
    const std::string text = sceneText(from);
    qrArrayClass<CString> messages;
    EXPECT_EQ(readSceneText(to, text, &messages), 0) << text;
    return text;
  }
};

TEST_F(ImageFileTest, SavedAndReadWhole) {
  const std::string dir = folder("a_folder_with_a_long_name_so_that_the_whole_path_runs_past_sixty_four_bytes");
  AFileSpec file = solidStill(dir + "/wood grain.tga", {90, 60, 30});
  SceneX first;
  auto* map = new ImageMap(&first, "wood");
  map->setFSpec(file);
  map->setBounds(Bounds2(0.1, 0.2, 0.6, 0.9));
  map->getTransform().setTranslation(Vector3(1, 2, 3));
  map->getTransform().setRotation(Vector3(0, 0, 45));
  map->getTransform().setScale(Vector3(2, 3, 4));
  map->startTime = 1.5;
  map->holdFirstFrame = false;
  map->holdLastFrame = true;
  map->loop = false;
  qrPicture thumb(12, 9, 24);
  map->setThumbnail(&thumb, true);

  SceneX second;
  const std::string text = roundTrip(first, second);
  auto* read = static_cast<ImageMap*>(second.imageMap("wood"));
  ASSERT_NE(read, nullptr);
  ASSERT_NE(read->getImageFile(), nullptr) << text;
  EXPECT_EQ(*read->getFSpec(), file) << text;
  EXPECT_EQ(read->getFSpec()->path(), file.path());
  const Bounds2& d = read->getBounds();
  EXPECT_NEAR(d.minX, 0.1, 1e-6);
  EXPECT_NEAR(d.minY, 0.2, 1e-6);
  EXPECT_NEAR(d.maxX, 0.6, 1e-6);
  EXPECT_NEAR(d.maxY, 0.9, 1e-6);
  Transform& t = read->getTransform();
  EXPECT_NEAR(t.translation().z, 3, 1e-9);
  EXPECT_NEAR(t.rotation().z, 45, 1e-9);
  EXPECT_NEAR(t.scale().x, 2, 1e-9);
  EXPECT_NEAR(t.scale().y, 3, 1e-9);
  EXPECT_NEAR(t.scale().z, 4, 1e-9);  // the z scale, not the x scale again
  EXPECT_EQ(read->startTime, 1.5);
  EXPECT_FALSE(read->holdFirstFrame);
  EXPECT_TRUE(read->holdLastFrame);
  EXPECT_FALSE(read->loop);
  ASSERT_NE(read->getThumbnail(), nullptr);
  EXPECT_EQ(read->getThumbnail()->GetWidth(), 12);
  EXPECT_EQ(read->getThumbnail()->GetHeight(), 9);

  // The map read back shows the file.
  Color c;
  int used = 0;
  ASSERT_EQ(read->evaluate(0.35, 0.5, 0.35, 0.5, 0, &used, &c), 0);
  EXPECT_EQ(rgbOf(c), (RGB{90, 60, 30}));
  clearCache();
}

// A path whose quotes stand beside backslashes: the line reads back as the
// same location, and the next save writes it again.
TEST_F(ImageFileTest, PathsWithQuotesBesideBackslashesReadBackWhole) {
  for (const char* path : {"/tmp/a\\\"b\\\"c.tga", "/tmp/\"\"\\x\\", "/tmp/odd\\\\\".tga"}) {
    SCOPED_TRACE(path);
    SceneX first;
    auto* file = new ImageFile(&first, "f");
    file->setFSpec(AFileSpec(path, 0, 0));
    SceneX second, third;
    const std::string text = roundTrip(first, second);
    auto* read = static_cast<ImageFile*>(second.imageFile("f"));
    ASSERT_NE(read, nullptr) << text;
    EXPECT_EQ(read->getFSpec().path(), std::string(path)) << text;
    EXPECT_EQ(roundTrip(second, third), text);
  }
}

TEST_F(ImageFileTest, ReadingEdgeCases) {
  SceneX scene;
  qrArrayClass<CString> messages;
  const std::string text =
      "begin ImageMap\n name \"dangling\"\n imageFile \"never made\"\n scale 2 3 4\nend ImageMap\n"
      "begin ImageMap\n name \"older\"\n image \"/somewhere/else/old.tga,0,0\"\nend ImageMap\n"
      "begin ImageFile\n name \"f\"\n image \"/x/y.tga,0,0\"\n BinaryThumbnail\nend ImageFile\n";
  readSceneText(scene, text, &messages);
  auto* dangling = static_cast<ImageMap*>(scene.imageMap("dangling"));
  ASSERT_NE(dangling, nullptr);
  EXPECT_EQ(dangling->getImageFile(), nullptr);  // the file never came: unbound
  EXPECT_NEAR(dangling->getTransform().scale().z, 4, 1e-9);
  auto* older = static_cast<ImageMap*>(scene.imageMap("older"));
  ASSERT_NE(older, nullptr);
  ASSERT_NE(older->getFSpec(), nullptr);
  EXPECT_EQ(older->getFSpec()->path(), "/somewhere/else/old.tga");
  // Binary thumbnail data without a size cannot be skipped: the stream says so.
  EXPECT_GT(messages.count, 0);
}

// Copies into another scene: a new record, the same record brought up to
// date, or a record of its own when the name is taken by another file.
TEST_F(ImageFileTest, CopiesBetweenScenes) {
  AFileSpec stone = solidStill(folder("copies") + "/stone.tga", {120, 120, 120});
  AFileSpec brick = solidStill(folder("copies") + "/brick.tga", {150, 40, 30});
  SceneX source;
  auto* map = new ImageMap(&source, "m");
  map->setFSpec(stone);
  map->startTime = 2;
  const char* fileName = map->getImageFile()->name();

  SceneX fresh;
  auto* copy = new ImageMap(&fresh, map, 1);
  ASSERT_NE(copy->getImageFile(), nullptr);
  EXPECT_NE(copy->getImageFile(), map->getImageFile());
  EXPECT_STREQ(copy->getImageFile()->name(), fileName);
  EXPECT_EQ(*copy->getFSpec(), stone);
  EXPECT_EQ(copy->startTime, 2);

  // A scene holding a record of that name for the same file reuses it.
  SceneX same;
  auto* existing = new ImageFile(&same, fileName);
  existing->setFSpec(stone);
  existing->setMissing(true);
  auto* copy2 = new ImageMap(&same, map, 1);
  EXPECT_EQ(copy2->getImageFile(), existing);
  EXPECT_FALSE(existing->isMissing());  // took the source's values
  EXPECT_EQ(same.imageFileCount(), 1);

  // A record of that name for another file stays; the copy gets its own.
  SceneX taken;
  auto* other = new ImageFile(&taken, fileName);
  other->setFSpec(brick);
  auto* copy3 = new ImageMap(&taken, map, 1);
  ASSERT_NE(copy3->getImageFile(), nullptr);
  EXPECT_NE(copy3->getImageFile(), other);
  EXPECT_EQ(*copy3->getFSpec(), stone);
  EXPECT_EQ(other->getFSpec(), brick);
  EXPECT_EQ(taken.imageFileCount(), 2);

  // Assignment brings the record of the same name up to date.
  SceneX assigned;
  auto* target = new ImageMap(&assigned, "t");
  *target = *map;
  EXPECT_EQ(*target->getFSpec(), stone);
  EXPECT_EQ(target->startTime, 2);
  // Copies within a scene share the record.
  auto* twin = new ImageMap(&source, "twin", map);
  EXPECT_EQ(twin->getImageFile(), map->getImageFile());
}

int gLocateCalls = 0;
int gLocateAnswer = 0;
std::string gLocatedPath;
char gLocateName[AFileSpec::kNameSize];

int locate(char* name, AFileSpec& where, qrPicture** thumbnail) {
  ++gLocateCalls;
  std::strncpy(gLocateName, name, sizeof gLocateName - 1);
  if (gLocateAnswer != 0) return gLocateAnswer;
  where = AFileSpec(gLocatedPath.c_str(), 0, 0);
  *thumbnail = new qrPicture();
  return 0;
}

TEST_F(ImageFileTest, CheckedAgainstTheDisk) {
  const std::string dir = folder("check");
  const std::string longLeaf = std::string(80, 'n') + ".tga";
  AFileSpec here = solidStill(dir + "/here.tga", {10, 200, 10});
  SceneX scene;
  auto* f = new ImageFile(&scene, "f");
  f->setFSpec(AFileSpec((dir + "/" + longLeaf).c_str(), 0, 0));
  gLocateCalls = 0;
  gLocateAnswer = 1;
  bool changed = false;
  EXPECT_EQ(f->checkValid(locate, &changed, true), 0);
  EXPECT_EQ(gLocateCalls, 1);
  EXPECT_EQ(std::string(gLocateName), longLeaf);  // the whole name, not its last 63 characters
  EXPECT_TRUE(f->isMissing());
  EXPECT_TRUE(f->isThumbMissingMap());
  EXPECT_FALSE(changed);
  // Already missing: not offered again, and a fresh mark.
  EXPECT_EQ(f->checkValid(locate, &changed, true), 0);
  EXPECT_EQ(gLocateCalls, 1);
  EXPECT_TRUE(f->isThumbMissingMap());

  // A map of a missing file shows nothing and does not crash.
  auto* map = new ImageMap(&scene, "map");
  map->setImageFile("f");
  Color c;
  int used = -1;
  EXPECT_EQ(map->evaluate(0, 0, 1, 1, 0, &used, &c), -1);
  EXPECT_EQ(used, 0);

  // Located by the callback: the new place, a thumbnail, changed.
  auto* g = new ImageFile(&scene, "g");
  g->setFSpec(AFileSpec((dir + "/gone.tga").c_str(), 0, 0));
  gLocateAnswer = 0;
  gLocatedPath = here.path();
  EXPECT_EQ(g->checkValid(locate, &changed, true), 0);
  EXPECT_TRUE(changed);
  EXPECT_FALSE(g->isMissing());
  EXPECT_EQ(g->getFSpec(), here);
  ASSERT_NE(g->getThumbnail(), nullptr);
  EXPECT_EQ(g->getThumbnail()->GetWidth(), ImageFile::kThumbWidth);

  // The file comes back: the mark goes, a real thumbnail comes.
  f->setFSpec(here);
  EXPECT_EQ(f->checkValid(locate, &changed, false), 0);
  EXPECT_FALSE(f->isMissing());
  ASSERT_NE(f->getThumbnail(), nullptr);
  EXPECT_FALSE(f->isThumbMissingMap());
  EXPECT_EQ(f->getThumbnail()->GetHeight(), ImageFile::kThumbHeight);

  // A cancelled search is passed back; host-supplied names are never checked.
  auto* h = new ImageFile(&scene, "h");
  h->setFSpec(AFileSpec((dir + "/away.tga").c_str(), 0, 0));
  gLocateAnswer = -3;
  EXPECT_EQ(h->checkValid(locate, &changed, true), -3);
  auto* layer = new ImageFile(&scene, "layer");
  layer->setFSpec(AFileSpec("|ExtMap2", 0, 0));
  EXPECT_EQ(layer->checkValid(locate, &changed, true), 0);
  EXPECT_FALSE(layer->isMissing());
  EXPECT_EQ(layer->getThumbnail(), nullptr);
  clearCache();
}

TEST_F(ImageFileTest, SameFileNeedsTheSameFolder) {
  SceneX scene;
  auto* a = new ImageFile(&scene, "a");
  auto* b = new ImageFile(&scene, "b");
  a->setFSpec(AFileSpec("/one/pic.tga", 0, 0));
  b->setFSpec(AFileSpec("/two/pic.tga", 0, 0));
  EXPECT_FALSE(*a == *b);
  b->setFSpec(AFileSpec("/one/pic.tga", 0, 0));
  EXPECT_TRUE(*a == *b);
}

}  // namespace
