// The example project the run script renders: made by the code, it opens
// as a project, holds what a title needs (a bevelled text, two lights, a
// material with an image map beside the project, an animation of poses)
// and reads back to what it was; with a newer animation it fails to load
// without waiting on anyone.
#include <filesystem>
#include <string>
#include <vector>

#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "app/TorvaUserAlerts.h"
#include "core/ScopeGuard.h"
#include "demo/scenerender/TitleScene.h"
#include "materials/ImageFile.h"
#include "materials/ImageMap.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "scene/ObjectX.h"
#include "tests/app/SceneLifeTestSupport.h"
#include "tests/support/WhileWaiting.h"

namespace {

class ExampleProject : public apptest::SceneLifeTest {
 protected:
  const std::string example = std::string(HALVOREN_FIXTURES) + "/../../examples/hello.scene";

  static std::vector<ObjectX*> characters(SceneX& s) {
    std::vector<ObjectX*> out;
    for (int i = 0; i < s.objectCount(); ++i)
      if (auto* o = dynamic_cast<ObjectX*>(s.object(i))) out.push_back(o);
    return out;
  }
};

}  // namespace

TEST_F(ExampleProject, OpensAsAProjectWithTheTitlesParts) {
  AFileSpec project(example.c_str(), 0, 0);
  ASSERT_EQ(manager->NewScene(&project, false, false, false), 0);
  SceneX& scene = *manager->GetScene();
  const std::vector<ObjectX*> objects = characters(scene);
  ASSERT_EQ(objects.size(), 5u);  // "Hello"
  EXPECT_NE(scene.camera(titlescene::kCamera), nullptr);
  // The Set-Up window's profile and lighting views draw through these.
  EXPECT_NE(scene.camera("profile_cam"), nullptr);
  EXPECT_NE(scene.camera("lighting_cam"), nullptr);
  EXPECT_EQ(scene.lightCount(), 2);

  // The face texture is named without a folder and lies beside the project.
  auto* map = dynamic_cast<ImageMap*>(scene.imageMap(titlescene::kTextureMap));
  ASSERT_NE(map, nullptr);
  auto* image = dynamic_cast<ImageFile*>(scene.imageFile(0));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getFSpec().path(), titlescene::kTextureFile);
  EXPECT_TRUE(exists(std::filesystem::path(example).parent_path() / titlescene::kTextureFile));

  // Poses with transitions between them: hidden and scattered first; the
  // title held still and whole once the characters have flown in.
  auto* track = dynamic_cast<AnimTrack*>(scene.animTrack("TitleFlyIn"));
  ASSERT_NE(track, nullptr);
  ASSERT_GE(track->getSegmentCount(), 5);
  const auto placements = [&] {
    std::vector<Vector3> out;
    for (ObjectX* o : objects) out.push_back(o->localTransform().translation());
    return out;
  };
  const AnimTrackSegment& hold = *track->getSegment(2);
  track->calculateCache(-1);
  track->evaluate(hold.getFrameStart());
  const std::vector<Vector3> title = placements();
  track->evaluate(hold.getFrameEnd());
  const std::vector<Vector3> held = placements();
  track->evaluate(0);
  const std::vector<Vector3> scattered = placements();
  for (size_t i = 0; i < objects.size(); ++i) {
    SCOPED_TRACE(objects[i]->name());
    EXPECT_EQ(objects[i]->getVisibility(), 0.0);
    EXPECT_NEAR((held[i] - title[i]).length(), 0.0, 1e-9);
    EXPECT_GT((scattered[i] - title[i]).length(), 1.0);
  }
}

TEST_F(ExampleProject, SavedAgainItReadsBackTheSame) {
  AFileSpec project(example.c_str(), 0, 0);
  ASSERT_EQ(manager->NewScene(&project, false, false, false), 0);
  // The scene takes its project file's name: both copies keep the name.
  std::filesystem::create_directories(projectPath("a"));
  std::filesystem::create_directories(projectPath("b"));
  const std::string first = projectPath("a/hello.scene"), second = projectPath("b/hello.scene");
  ASSERT_EQ(saveProject(first), 0);
  AFileSpec firstProject(first.c_str(), 0, 0);
  ASSERT_EQ(manager->NewScene(&firstProject, false, false, false), 0);
  ASSERT_EQ(saveProject(second), 0);
  EXPECT_EQ(firstDifference(readText(first), readText(second)), "");
}

// The example with its animation marked as a newer version than this reader
// knows, opened the way the render program opens it: in quiet use, the
// deliverable's resources present, no interactive alert installed (or one
// installed, which quiet use keeps from asking). The refusal is a message in
// the diagnostics and a failed load; no alert waits on the screen.
TEST_F(ExampleProject, ANewerAnimationVersionFailsTheLoadWithAMessageAndNoDialog) {
  std::string text = readText(example);
  int marked = 0;
  for (size_t at = text.find("animVersion \"4.0\""); at != std::string::npos; at = text.find("animVersion \"4.0\""))
    text.replace(at, 17, "animVersion \"5.0\""), ++marked;
  ASSERT_GT(marked, 0);
  const std::string path = projectPath("newer.scene");
  writeText(path, text);
  std::filesystem::copy_file(std::filesystem::path(example).parent_path() / titlescene::kTextureFile,
                             projectPath(titlescene::kTextureFile));

  SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
  ScopeExit noResources([] { SetDeliverableResourceFolder(""); });
  platform::HeadlessScreen screen{640, 480};
  for (bool installed : {false, true}) {
    if (installed) TorvaInstallInteractiveAlerts();
    ScopeExit removed([] { TorvaRemoveInteractiveAlerts(); });
    halvoren_test::WhileWaiting waiting(screen);
    DiagnosticsCapture diagnostics;
    AFileSpec location(path.c_str(), 0, 0);
    AFile file(&location);
    ASSERT_EQ(file.openFileRead(TorvaSceneManager::kFileBufferSize), 0);
    EXPECT_NE(manager->LoadSceneFromFile(file, false, true, true, true), 0) << installed;
    EXPECT_TRUE(diagnostics.contains(
        "The animation information in this file is incompatible with this version of the software."))
        << installed;
    EXPECT_EQ(waiting.waitsWithAWindow(), 0) << installed;
    EXPECT_TRUE(screen.windowsFrontToBack().empty()) << installed;
    // Opened as a project, it fails the same way.
    EXPECT_NE(openProject(path), 0) << installed;
    EXPECT_EQ(waiting.waitsWithAWindow(), 0) << installed;
  }
}
