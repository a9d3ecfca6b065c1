// The scene manager's services: the search for moved images, the default
// members, the background map, the camera caches, the bins' state handed
// to the Set-Up window and clearing the objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/scenemanager/TorvaSceneManager.h"
#include "app/api/VeskSceneInit.h"
#include "app/undo/VeskUndo.h"
#include "core/AFileSpec.h"
#include "core/Diagnostics.h"
#include "materials/ImageFile.h"
#include "materials/ImageMap.h"
#include "platform/files/FileDialog.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "scene/CameraX.h"
#include "scene/LightX.h"
#include "scene/ObjectXStyle.h"
#include "tests/app/SceneManagerTestSupport.h"
#include "tests/core/ScratchFolder.h"
#include "tests/support/TestPaths.h"
#include "ui/toolkit/qrPicture.h"

using namespace apptest;
using halvoren_test::ScopedEnv;
using halvoren_test::ScratchFolder;
using halvoren_test::writeFile;

namespace {

// A documents folder with the product's support folders, made in the
// scratch folder, and a screen for the locate dialog.
class ImageSearchTest : public SceneManagerTest {
 protected:
  void SetUp() override {
    SceneManagerTest::SetUp();
    SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
  }
  void TearDown() override {
    platform::clearFileDialogAnswers();
    SetDeliverableResourceFolder("");
    SceneManagerTest::TearDown();
  }

  std::string support(const std::string& name) const { return documents + "/Halvoren/Kinemastral/" + name; }

  // The search's answer and the path it found ("" when none); the
  // thumbnail it hands out is checked and released.
  std::pair<int, std::string> query(const char* name) {
    char text[AFileSpec::kNameSize];
    std::snprintf(text, sizeof text, "%s", name);
    AFileSpec found;
    qrPicture* thumbnail = nullptr;
    const int result = QueryImageLocation(text, found, &thumbnail);
    EXPECT_EQ(thumbnail != nullptr, result == 0) << name;
    delete thumbnail;
    return {result, result == 0 ? found.path() : ""};
  }

  platform::HeadlessScreen screen{800, 600};
  ScratchFolder scratch;
  const std::string documents = scratch / "Documents";
  ScopedEnv docsEnv{"XDG_DOCUMENTS_DIR", documents.c_str()};
};

TEST_F(ImageSearchTest, SupportFoldersAreSearchedAndANameWithoutExtensionAlsoAsTarga) {
  writeFile(support("Halvoren Maps/wood.tga"), "t");
  writeFile(support("Halvoren Environments/sky.tga"), "t");
  writeFile(support("Halvoren Maps/sky"), "t");
  writeFile(support("Halvoren Environments/brick.jpg"), "t");
  writeFile(support("Halvoren Maps/brick.jpg"), "t");
  writeFile(support("outside.jpg"), "t");
  struct Case {
    const char* name;
    int result;
    std::string path;
  } cases[] = {
      {"wood", 0, support("Halvoren Maps/wood.tga")},
      {"wood.jpg", -1, ""},                      // a name with an extension is looked for only as it is
      {"sky", 0, support("Halvoren Maps/sky")},  // the name as it is comes first
      {"brick.jpg", 0, support("Halvoren Environments/brick.jpg")},
      {"../outside.jpg", -1, ""},  // never looked for outside the folders
      {"", -1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(query(c.name), std::make_pair(c.result, c.path)) << c.name;
}

TEST_F(ImageSearchTest, QuietUseNeverOpensTheLocateDialog) {
  writeFile(scratch / "pics/found.jpg", "t");
  platform::FileDialogAnswer answer;
  answer.path = scratch / "pics/found.jpg";
  platform::queueFileDialogAnswer(answer);
  EXPECT_EQ(query("found.jpg").first, -1);
  EXPECT_EQ(platform::pendingFileDialogAnswers(), 1u);
}

TEST_F(ImageSearchTest, AFolderTheUserFoundAnImageInIsSearchedFirst) {
  app.SetQuiet(false);
  writeFile(scratch / "pics/first.jpg", "t");
  writeFile(scratch / "pics/second.jpg", "t");
  writeFile(support("Halvoren Maps/second.jpg"), "t");
  platform::FileDialogAnswer answer;
  answer.path = scratch / "pics/first.jpg";
  platform::queueFileDialogAnswer(answer);
  EXPECT_EQ(query("first.jpg"), std::make_pair(0, scratch / "pics/first.jpg"));
  EXPECT_EQ(platform::pendingFileDialogAnswers(), 0u);
  // No dialog this time: the folder found before comes before the support folders.
  EXPECT_EQ(query("second.jpg"), std::make_pair(0, scratch / "pics/second.jpg"));
}

// An image kept beside the file being read is found there first, whatever
// folder the program runs in; outside the reading, that folder is not
// searched.
TEST_F(ImageSearchTest, TheFolderOfTheFileBeingReadIsSearchedFirst) {
  writeFile(scratch / "project/title.tga", "t");
  writeFile(scratch / "project/wood.jpg", "t");
  writeFile(support("Halvoren Maps/wood.jpg"), "t");
  writeFile(support("Halvoren Maps/grain.jpg"), "t");
  const AFileSpec sceneFile((scratch / "project/hello.scene").c_str(), 0, 0);
  struct Case {
    const char* name;
    int result;
    std::string path;
  } cases[] = {
      {"title.tga", 0, scratch / "project/title.tga"},
      {"wood.jpg", 0, scratch / "project/wood.jpg"},  // before the support folders
      {"grain.jpg", 0, support("Halvoren Maps/grain.jpg")},
      {"title", -1, ""},  // only the support folders try the Targa extension
      {"../project/title.tga", -1, ""},
  };
  {
    const ImageSearchBeside beside(&sceneFile);
    for (const Case& c : cases) EXPECT_EQ(query(c.name), std::make_pair(c.result, c.path)) << c.name;
    {
      const ImageSearchBeside none(nullptr);
      EXPECT_EQ(query("title.tga").first, -1) << "turned off for an inner reading";
    }
    EXPECT_EQ(query("title.tga").first, 0) << "back after the inner reading";
  }
  EXPECT_EQ(query("title.tga").first, -1) << "after the reading";
  EXPECT_EQ(query("wood.jpg"), std::make_pair(0, support("Halvoren Maps/wood.jpg")));
}

TEST_F(ImageSearchTest, TheDialogTellsSkippingTheRestFromCancellingOne) {
  app.SetQuiet(false);
  struct Case {
    const char* what;
    std::vector<int16_t> clicks;
    int result;
  } cases[] = {{"cancel", {}, -1}, {"stop asking", {1}, -3}};
  for (const Case& c : cases) {
    platform::FileDialogAnswer answer;
    answer.cancel = true;
    answer.customClicks = c.clicks;
    platform::queueFileDialogAnswer(answer);
    EXPECT_EQ(query("nowhere.jpg").first, c.result) << c.what;
  }
}

TEST_F(ImageSearchTest, RepairAsksAgainForImagesAlreadyMarkedMissing) {
  app.SetQuiet(false);
  writeFile(scratch / "pics/wood.jpg", "t");
  struct Case {
    const char* what;
    bool command;
    platform::HostKey key;
    int answer;
    bool missingAfter;
  } cases[] = {{"repair", false, platform::HostKey::Return, 1, false},
               {"delete", true, platform::HostKey::Period, 2, true}};
  for (const Case& c : cases) {
    auto* map = new ImageMap(manager->scene, "wood map");
    AFileSpec gone("/nowhere/wood.jpg", 0, 0);
    map->setFSpec(gone);
    ImageFile* file = map->getImageFile();
    ASSERT_NE(file, nullptr);
    file->setMissing(true);
    // Should the check ask, the user points at the image.
    platform::FileDialogAnswer answer;
    answer.path = scratch / "pics/wood.jpg";
    platform::queueFileDialogAnswer(answer);
    if (c.command) screen.keyDown(platform::HostKey::LeftCtrl);
    screen.typeKey(c.key);
    if (c.command) screen.keyUp(platform::HostKey::LeftCtrl);
    qrArrayClass<SceneMember*> members;
    DiagnosticsCapture thumbnail;
    EXPECT_EQ(manager->LoadMissingComponents(members, "material"), c.answer) << c.what;
    EXPECT_EQ(file->isMissing(), c.missingAfter) << c.what;
    // The image a repair points at is no picture: its thumbnail says why.
    EXPECT_EQ(thumbnail.contains("JPEG: Not a JPEG file"), !c.missingAfter) << c.what;
    screen.wait(2);
    platform::clearFileDialogAnswers();
    delete map;
    delete file;
  }
}

TEST_F(SceneManagerTest, RepairIsNotOfferedInQuietUse) {
  qrArrayClass<SceneMember*> members;
  DiagnosticsCapture diagnostics;
  EXPECT_EQ(manager->LoadMissingComponents(members, "material"), 0);
  EXPECT_TRUE(diagnostics.contains("This material is missing one or more texture maps."));
}

TEST_F(SceneManagerTest, DefaultMembersAreMadeOnce) {
  delete manager->scene;
  manager->scene = nullptr;
  manager->CreateDefaultMembers();
  manager->CreateDefaultMembers();
  SceneX* made = manager->GetScene();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(materialNames(*made), "defaultMtl");
  ASSERT_EQ(made->objectStyleCount(), 1);
  auto* style = static_cast<ObjectXStyle*>(made->objectStyle("defaultObjXStyle"));
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->getParts(), 15);
  ASSERT_NE(manager->GetLightBinScene(), nullptr);
  EXPECT_STREQ(manager->GetLightBinScene()->getName(), TorvaSceneManager::kLightBinSceneName);
  // Nothing uses them, yet the purge the bins run after a load keeps them.
  made->deleteUnusedMembers(1);
  EXPECT_EQ(materialNames(*made), "defaultMtl");
  EXPECT_NE(made->objectStyle("defaultObjXStyle"), nullptr);
}

// A damaged file can give a special member's name to a member of another
// kind: that member takes a unique variant, so the scene never holds two
// members of one name.
TEST_F(SceneManagerTest, ASpecialNameBorneByAnotherKindIsFreedForItsMember) {
  delete manager->scene;
  manager->scene = new SceneX("damaged");
  new CameraX(manager->scene, "defaultMtl");
  new LightX(manager->scene, "defaultObjXStyle");
  manager->CreateDefaultMembers();
  SceneX* made = manager->GetScene();
  EXPECT_NE(made->material("defaultMtl"), nullptr);
  EXPECT_NE(made->objectStyle("defaultObjXStyle"), nullptr);
  EXPECT_NE(made->camera("defaultMtl.1"), nullptr);
  EXPECT_NE(made->light("defaultObjXStyle.1"), nullptr);
}

TEST_F(SceneManagerTest, TheBackgroundMapIsReplacedAndRemovedWithItsFile) {
  AFileSpec plate("/plates/plate.jpg", 0, 0);
  manager->SetBGMedia(&plate, nullptr);
  ImageMap* map = manager->GetBGMedia();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->used);
  EXPECT_TRUE(map->premultiplied);
  EXPECT_EQ(map->startTime, 0);
  EXPECT_TRUE(map->holdFirstFrame);
  EXPECT_TRUE(map->holdLastFrame);
  EXPECT_FALSE(map->loop);
  ASSERT_NE(map->getFSpec(), nullptr);
  EXPECT_EQ(map->getFSpec()->path(), "/plates/plate.jpg");

  // A second plate takes the first one's place.
  AFileSpec other("/plates/other.jpg", 0, 0);
  manager->SetBGMedia(&other, nullptr);
  EXPECT_EQ(manager->scene->imageMapCount(), 1);
  EXPECT_EQ(manager->scene->imageFileCount(), 1);
  EXPECT_EQ(manager->GetBGMedia()->getFSpec()->path(), "/plates/other.jpg");

  manager->SetBGMedia(nullptr, nullptr);
  EXPECT_EQ(manager->GetBGMedia(), nullptr);
  EXPECT_EQ(manager->scene->imageMapCount(), 0);
  EXPECT_EQ(manager->scene->imageFileCount(), 0);
}

TEST_F(SceneManagerTest, AnImageFileAMaterialMapStillShowsOutlivesTheBackground) {
  AFileSpec plate("/plates/plate.jpg", 0, 0);
  manager->SetBGMedia(&plate, nullptr);
  auto* texture = new ImageMap(manager->scene, "wood map");
  texture->setFSpec(plate);
  ASSERT_EQ(manager->scene->imageFileCount(), 1);
  manager->SetBGMedia(nullptr, nullptr);
  EXPECT_EQ(manager->scene->imageMapCount(), 1);
  ASSERT_EQ(manager->scene->imageFileCount(), 1);
  EXPECT_EQ(texture->getImageFile(), manager->scene->imageFile(0));
}

TEST_F(SceneManagerTest, TheCameraCachesSwapSavedAndOfflineValues) {
  auto* camera = new CameraX(manager->scene, "Camera");
  auto distance = [&] { return camera->getDistance(); };
  camera->setDistance(100);
  manager->GetSavedCameraCache(camera);  // nothing saved yet: nothing happens
  EXPECT_EQ(distance(), 100);

  manager->SetSavedCameraCache(camera);  // saves 100
  camera->setDistance(200);
  manager->RememberOfflineCamera(camera);  // offline 200
  camera->setDistance(300);
  manager->SetSavedCameraCache(camera);  // saves 300, takes the offline 200
  EXPECT_EQ(distance(), 200);
  camera->setDistance(400);
  manager->GetSavedCameraCache(camera);  // offline 400, takes the saved 300
  EXPECT_EQ(distance(), 300);
  manager->RestoreOfflineCamera(camera);
  EXPECT_EQ(distance(), 400);
  manager->ResetSavedCameraCache();
  camera->setDistance(500);
  manager->GetSavedCameraCache(camera);
  EXPECT_EQ(distance(), 500);
}

TEST_F(SceneManagerTest, TheBinsStateGoesToTheSetUpWindowAndBack) {
  manager->SaveStateInfo();  // no window: nothing changes
  manager->SetUpOptionsWindowControls();
  EXPECT_EQ(manager->materialSwatchScroll, 0);

  FakeOptionsWindow window;
  app.optionsWindow = &window;
  window.namesAndNotes = true;
  window.scroll[TorvaOptionsWindow::kObjectStyleTab] = 1;
  window.scroll[TorvaOptionsWindow::kMaterialTab] = 2;
  window.scroll[TorvaOptionsWindow::kLightTab] = 3;
  window.scroll[TorvaOptionsWindow::kLightingStyleTab] = 4;
  manager->SaveStateInfo();
  EXPECT_TRUE(manager->showObjectStyleNamesAndNotes);
  EXPECT_EQ((std::vector<int>{manager->objectStyleSwatchScroll, manager->materialSwatchScroll,
                              manager->lightingSwatchScroll, manager->lightingStyleSwatchScroll}),
            (std::vector<int>{1, 2, 3, 4}));

  FakeOptionsWindow reopened;
  app.optionsWindow = &reopened;
  manager->SetUpOptionsWindowControls();
  EXPECT_TRUE(reopened.namesAndNotes);
  EXPECT_EQ((std::vector<int>(reopened.scroll, reopened.scroll + 4)), (std::vector<int>{2, 1, 3, 4}));
  EXPECT_EQ(reopened.calls, "toggle refresh0 refresh2 refresh3 refresh1 ");
  // Already in that state: not toggled again.
  reopened.calls.clear();
  manager->SetUpOptionsWindowControls();
  EXPECT_EQ(reopened.calls.find("toggle"), std::string::npos);
  app.optionsWindow = nullptr;
}

TEST_F(SceneManagerTest, ClearingTheObjectsLeavesTheDefaultLights) {
  SceneX& s = *manager->scene;
  object("a", &s);
  object("b", &s);
  new CameraX(&s, "Camera");
  addDefaultLights(&s, 0);
  auto* key = static_cast<LightX*>(s.light(1));
  key->setIntensity(0.2);
  FakeOptionsWindow window;
  app.optionsWindow = &window;
  manager->ClearObjects();
  app.optionsWindow = nullptr;
  EXPECT_EQ(s.objectCount(), 0);
  EXPECT_EQ(s.selectedCount(), 0);
  EXPECT_EQ(s.cameraCount(), 1);
  ASSERT_EQ(s.lightCount(), 7);
  EXPECT_DOUBLE_EQ(key->getIntensity(), 1.0);
  EXPECT_EQ(window.activeLight, key);
  EXPECT_EQ(window.calls, "refresh1 refresh3 lightInit activeLight viewer ");
}

// Clearing the objects deletes them as the Delete command does: one undo
// step, which brings them all back.
TEST_F(SceneManagerTest, ClearingTheObjectsIsOneUndoStep) {
  SceneX& s = *manager->scene;
  ASSERT_EQ(app.GetScene(), &s);
  object("a", &s);
  object("b", &s);
  addDefaultLights(&s, 0);
  manager->ClearObjects();
  EXPECT_EQ(s.objectCount(), 0);
  int undo = 0, redo = 0;
  VeskUndoState(&s, &undo, &redo);
  EXPECT_EQ(undo, 1);
  VeskUndo(&s);
  ASSERT_EQ(s.objectCount(), 2);
  EXPECT_NE(s.object("a"), nullptr);
  EXPECT_NE(s.object("b"), nullptr);
}

}  // namespace
