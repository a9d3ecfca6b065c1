// The services the scene asks of image maps and image files once the
// materials are set up: duplicate records folded, records checked, host-layer
// maps made, and the member factory's new classes.
#include <gtest/gtest.h>

#include "materials/ImageFile.h"
#include "materials/ImageMap.h"
#include "scene/MaterialServices.h"
#include "scene/MemberFactory.h"
#include "materials/MaterialX.h"
#include "scene/SceneX.h"
#include "tests/materials/MediaTestSupport.h"

using namespace mediatest;

namespace {

using MaterialServicesTest = MediaTest;

// Both records name the same file, and the map is bound to the later one, so folding has to move
// the map's reference as well as drop the duplicate.
TEST_F(MaterialServicesTest, DuplicateRecordsFoldAndAreChecked) {
  AFileSpec file = solidStill(folder("services") + "/tile.tga", {30, 60, 90});
  SceneX scene;
  auto* first = new ImageFile(&scene, "first");
  auto* second = new ImageFile(&scene, "second");
  first->setFSpec(file);
  second->setFSpec(file);
  auto* map = new ImageMap(&scene, "map");
  map->setImageFile("second");
  // Starts as true so that the false expected below proves that the call writes it.
  bool changed = true;
  EXPECT_EQ(scene.checkImageFiles(nullptr, &changed, false, nullptr), 0);
  EXPECT_EQ(scene.imageFileCount(), 1);
  // The earlier record survives. The pointer to the other one is not used after the check, since
  // the scene no longer counts that record.
  EXPECT_EQ(map->getImageFile(), first);
  EXPECT_FALSE(first->isMissing());
  EXPECT_FALSE(changed);
}

TEST_F(MaterialServicesTest, HostLayerMapsAndTheMaterialsThatUseThem) {
  SceneX scene;
  // The index becomes part of the map's name, and that name is how the map is found here and bound
  // to a material below.
  scene.createExternalMapImageMap(3);
  auto* map = static_cast<ImageMap*>(scene.imageMap("|ExtMap3"));
  ASSERT_NE(map, nullptr);
  ASSERT_NE(map->getImageName(), nullptr);
  EXPECT_STREQ(map->getImageName(), "|ExtMap3");

  MaterialServices* services = MaterialServices::installed();
  ASSERT_NE(services, nullptr);
  EXPECT_FALSE(services->usesExternalMapIndex(map, 3));  // a map is no material
  auto* material = new MaterialX(&scene, "m");
  EXPECT_FALSE(services->usesExternalMapIndex(material, 3));
  // Binding by name is what links the material to index 3; the same question was answered false
  // just before, and index 2 still is.
  material->setBumpMap("|ExtMap3");
  EXPECT_TRUE(services->usesExternalMapIndex(material, 3));
  EXPECT_FALSE(services->usesExternalMapIndex(material, 2));
}

TEST_F(MaterialServicesTest, TheFactoryMakesBothMembers) {
  SceneX scene;
  SceneMember* map = MemberFactory::make(&scene, "ImageMap");
  SceneMember* file = MemberFactory::make(&scene, "ImageFile");
  ASSERT_NE(map, nullptr);
  ASSERT_NE(file, nullptr);
  // The factory returns the base type, so the member type is what shows that each class name made
  // its own class.
  EXPECT_EQ(map->memberType(), SceneMember::kImageMap);
  EXPECT_EQ(file->memberType(), SceneMember::kImageFile);
}

}  // namespace
