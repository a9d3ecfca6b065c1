// The example project the run script renders: made by the code, it opens
// as a project, holds what a title needs (a bevelled text, two lights, a
// material with an image map beside the project, an animation of poses)
// and reads back to what it was.
#include <filesystem>
#include <string>
#include <vector>

#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "demo/scenerender/TitleScene.h"
#include "materials/ImageFile.h"
#include "materials/ImageMap.h"
#include "scene/ObjectX.h"
#include "tests/app/SceneLifeTestSupport.h"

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
