// The end-to-end path of a title: typed into a text block in DejaVu Sans,
// extruded and bevelled with a face and a side material, lit, rendered
// through the render driver and written as image files; and the scene text
// of it reads back as the same title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "animation/AnimGlobalsSetup.h"
#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "core/AFileSpec.h"
#include "demo/scenerender/TitleAnimation.h"
#include "demo/scenerender/TitleScene.h"
#include "materials/Image.h"
#include "materials/ImageFile.h"
#include "materials/ImageMap.h"
#include "materials/MaterialX.h"
#include "materials/MaterialsSetup.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/Camera.h"
#include "scene/ObjectX.h"
#include "scene/SceneText.h"
#include "scene/SceneX.h"
#include "scene/SurfaceMaterial.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "scene/VeskInterrupt.h"
#include "tests/core/ScratchFolder.h"

namespace {

class RenderTitle : public ::testing::Test {
 protected:
  void SetUp() override {
    setUpMaterials();
    if (!std::filesystem::exists(options.fontPath)) GTEST_SKIP() << options.fontPath << " is not installed";
    options.lines = {"Hi", "there"};
    std::string error;
    ASSERT_TRUE(buildTitleScene(scene, options, &error)) << error;
  }

  std::vector<ObjectX*> characters(SceneX& s) {
    std::vector<ObjectX*> out;
    for (int i = 0; i < s.objectCount(); ++i)
      if (auto* o = dynamic_cast<ObjectX*>(s.object(i))) out.push_back(o);
    return out;
  }

  // The names of the materials the object's render mesh uses.
  static std::set<std::string> materialsOf(ObjectX& o) {
    std::set<std::string> names;
    const auto* mesh = static_cast<const ObjDB*>(o.geometry(1, nullptr));
    for (int e = 0; mesh && e < mesh->elementCount(); ++e)
      if (auto* m = dynamic_cast<SceneMember*>(o.getElementMtl(e, true))) names.insert(m->name());
    return names;
  }

  // Where each character's pivot (the middle of its outline) lies.
  static std::vector<Vector3> placements(const std::vector<ObjectX*>& objects) {
    std::vector<Vector3> out;
    for (ObjectX* o : objects) out.push_back(pivotOf(o));
    return out;
  }
  static Vector3 pivotOf(ObjectX* o) { return o->localTransform().origin() + o->localTransform().translation(); }
  // Hidden before the flight, on the way half-way through it, and visible
  // at the placements they were laid out with once the title holds.
  void expectFlightIn(AnimTrack& track, const std::vector<ObjectX*>& objects, const std::vector<Vector3>& laidOut,
                      int flightMiddle, int titleEnd) {
    track.calculateCache(-1);
    track.evaluate(0);
    for (ObjectX* o : objects) EXPECT_EQ(o->getVisibility(), 0.0) << o->name() << " shows before its flight";
    track.evaluate(flightMiddle);
    double moved = 0;
    for (size_t i = 0; i < objects.size(); ++i) moved = std::max(moved, (pivotOf(objects[i]) - laidOut[i]).length());
    EXPECT_GT(moved, 1.0);
    track.evaluate(titleEnd);
    for (size_t i = 0; i < objects.size(); ++i) {
      SCOPED_TRACE(objects[i]->name());
      EXPECT_EQ(objects[i]->getVisibility(), 1.0);
      EXPECT_NEAR((pivotOf(objects[i]) - laidOut[i]).length(), 0.0, 1e-6);
    }
  }

  TitleOptions options;
  SceneX scene;
};

}  // namespace

TEST_F(RenderTitle, EveryVisibleCharacterIsAnExtrudedObjectWithBothMaterials) {
  const std::vector<ObjectX*> objects = characters(scene);
  ASSERT_EQ(objects.size(), 7u);  // "Hi", "there": a return makes no object
  auto* block = dynamic_cast<TextBlock*>(scene.textBlock(titlescene::kBlock));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->charCount(), 8);
  for (ObjectX* o : objects) {
    const std::set<std::string> used = materialsOf(*o);
    EXPECT_EQ(used, (std::set<std::string>{titlescene::kFaceMaterial, titlescene::kSideMaterial})) << o->name();
    const Bounds3 b = o->worldBounds(1);
    EXPECT_NEAR(b.maxZ - b.minZ, options.depth, 1e-6) << o->name();
  }
  // Along a line each character starts where the one before advanced to,
  // and the glyph lies within its advance box give or take its bearings.
  for (int i = 0; i + 1 < block->charCount(); ++i) {
    const TextChar* c = block->getChar(i);
    const TextChar* next = block->getChar(i + 1);
    if (c->IsWhitespace() || next->IsWhitespace()) continue;
    EXPECT_DOUBLE_EQ(next->x, c->x + c->width) << i;
    EXPECT_GT(c->width, 0.3 * options.size) << i;
  }
  // The lines are centred: "there" starts left of "Hi".
  EXPECT_LT(block->getChar(3)->x, block->getChar(0)->x);
}

TEST_F(RenderTitle, TheCameraSeesEveryCharacter) {
  auto* camera = dynamic_cast<Camera*>(scene.camera(titlescene::kCamera));
  ASSERT_NE(camera, nullptr);
  Matrix4 toCamera = camera->worldMatrix();
  ASSERT_EQ(toCamera.invert(), 0);
  const double g = 2.0 * camera->getLens() / camera->getAperture();  // cot of the half angle, across
  for (ObjectX* o : characters(scene)) {
    const Bounds3 b = o->worldBounds(1);
    for (const Vector3& corner : {Vector3(b.minX, b.minY, b.maxZ), Vector3(b.maxX, b.maxY, b.maxZ)}) {
      const Vector3 p = toCamera * corner;
      ASSERT_LT(p.z, 0) << o->name();
      EXPECT_LT(std::fabs(p.x) * g / -p.z, 1.0) << o->name();
      EXPECT_LT(std::fabs(p.y) * g * options.aspect / -p.z, 1.0) << o->name();
    }
  }
}

TEST_F(RenderTitle, TheSceneTextReadsBackAsTheSameTitle) {
  scene.determineUsedMembers(1);
  const std::string text = sceneText(scene);
  SceneX again;
  qrArrayClass<CString> messages;
  ASSERT_EQ(readSceneText(again, text, &messages), 0);
  const std::vector<ObjectX*> before = characters(scene), after = characters(again);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_STREQ(after[i]->name(), before[i]->name());
    const auto* a = static_cast<const ObjDB*>(before[i]->geometry(1, nullptr));
    const auto* b = static_cast<const ObjDB*>(after[i]->geometry(1, nullptr));
    ASSERT_TRUE(a && b) << before[i]->name();
    EXPECT_EQ(b->elementCount(), a->elementCount()) << before[i]->name();
    EXPECT_EQ(materialsOf(*after[i]), materialsOf(*before[i])) << before[i]->name();
  }
  EXPECT_EQ(again.lightCount(), 2);
  EXPECT_NE(again.camera(titlescene::kCamera), nullptr);
  // A second save writes the same text: nothing drifts through a read.
  again.determineUsedMembers(1);
  EXPECT_TRUE(sceneText(again) == text) << "a save of the read scene differs";
}

// Three poses with transitions between them, within about two seconds:
// scattered, the title, the title turned.
TEST_F(RenderTitle, TheAnimationFliesInHoldsAndTurnsTheTitle) {
  setUpAnimGlobals();
  const std::vector<ObjectX*> objects = characters(scene);
  ASSERT_GE(objects.size(), 2u);
  const std::vector<Vector3> laidOut = placements(objects);
  const TitleAnimationFrames frames;
  ASSERT_TRUE(addTitleAnimation(scene, frames));
  auto* track = dynamic_cast<AnimTrack*>(scene.animTrack("TitleFlyIn"));
  ASSERT_NE(track, nullptr);
  ASSERT_EQ(track->getSegmentCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(track->getSegment(i)->getType(), i % 2) << "segment " << i;
  EXPECT_EQ(track->getSegment(0)->getFrameStart(), 0);
  EXPECT_EQ(track->getSegment(4)->getFrameEnd(), frames.turnedEnd);
  EXPECT_LT(frames.turnedEnd, 60);

  expectFlightIn(*track, objects, laidOut, (frames.scatteredEnd + frames.flightEnd) / 2, frames.titleEnd);

  // Turned, the title keeps its layout: the characters stay as far apart,
  // but leave the title's plane.
  track->evaluate(frames.turnedEnd);
  const std::vector<Vector3> turned = placements(objects);
  double width = 0, depth = 0;
  for (size_t i = 0; i < objects.size(); ++i)
    for (size_t j = 0; j < i; ++j) {
      EXPECT_NEAR((turned[i] - turned[j]).length(), (laidOut[i] - laidOut[j]).length(), 1e-6) << i << ", " << j;
      width = std::max(width, std::fabs(laidOut[i].x - laidOut[j].x));
      depth = std::max(depth, std::fabs(turned[i].z - turned[j].z));
    }
  EXPECT_GT(depth, 0.3 * width);
  for (ObjectX* o : objects) EXPECT_EQ(o->getVisibility(), 1.0) << o->name();
}

// The face material's colour map names the texture without a folder, so
// that the scene finds it beside itself wherever the scene is kept.
TEST_F(RenderTitle, TheFacesCarryATextureNamedWithoutAFolder) {
  auto* face = dynamic_cast<MaterialX*>(scene.material(titlescene::kFaceMaterial));
  ASSERT_NE(face, nullptr);
  EXPECT_TRUE(face->getFlags() & MaterialX::kColorMapFlag);
  ImageMap* map = face->getColorMap();
  ASSERT_NE(map, nullptr);
  EXPECT_STREQ(map->name(), titlescene::kTextureMap);
  ASSERT_NE(map->getImageFile(), nullptr);
  const AFileSpec& file = map->getImageFile()->getFSpec();
  EXPECT_EQ(file.path(), titlescene::kTextureFile);

  scene.determineUsedMembers(1);
  SceneX again;
  qrArrayClass<CString> messages;
  ASSERT_EQ(readSceneText(again, sceneText(scene), &messages), 0);
  auto* read = dynamic_cast<MaterialX*>(again.material(titlescene::kFaceMaterial));
  ASSERT_TRUE(read && read->getColorMap() && read->getColorMap()->getImageFile());
  EXPECT_EQ(read->getColorMap()->getImageFile()->getFSpec().path(), titlescene::kTextureFile);

  halvoren_test::ScratchFolder folder;
  std::string error;
  ASSERT_TRUE(writeTitleTexture(folder.path(), &error)) << error;
  Image texture(AFileSpec((folder / titlescene::kTextureFile).c_str(), 0, 0));
  ASSERT_EQ(texture.width, titlescene::kTextureSize);
  ASSERT_EQ(texture.height, titlescene::kTextureSize);
  Color top, bottom;
  texture.getPixel(0, 0, &top);
  texture.getPixel(0, titlescene::kTextureSize - 1, &bottom);
  EXPECT_GT(top.g - bottom.g, 0.2f) << "the gold deepens downwards";
}

// Found, the texture shows on the faces: the frame differs from the one
// rendered while the file is missing.
TEST_F(RenderTitle, TheTextureShowsOnTheFacesWhenItIsFound) {
  halvoren_test::ScratchFolder folder;
  std::string error;
  ASSERT_TRUE(writeTitleTexture(folder.path(), &error)) << error;
  SceneX textured;
  ASSERT_TRUE(buildTitleScene(textured, options, &error)) << error;
  const struct {
    SceneX* scene;
    std::string where;
  } renders[] = {{&scene, folder / "missing"}, {&textured, folder.path()}};
  std::vector<std::vector<unsigned char>> pixels;
  for (const auto& r : renders) {
    auto* face = dynamic_cast<MaterialX*>(r.scene->material(titlescene::kFaceMaterial));
    ASSERT_TRUE(face && face->getColorMap() && face->getColorMap()->getImageFile());
    face->getColorMap()->getImageFile()->setFSpec(AFileSpec((r.where + "/" + titlescene::kTextureFile).c_str(), 0, 0));
    TorvaRenderer renderer;
    renderer.SetScene(r.scene, TorvaRenderer::kScene);
    renderer.SetRenderSize(160, 120);
    VeskSetInterrupted(false, 0);
    ASSERT_NE(renderer.RenderScene(false, false, false, false, false), nullptr);
    pixels.emplace_back();
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 160; ++x) {
        unsigned char c[4];
        ASSERT_TRUE(renderer.GetPixel(x, y, c[0], c[1], c[2], c[3]));
        pixels.back().insert(pixels.back().end(), c, c + 4);
      }
  }
  int changed = 0;
  for (size_t i = 0; i < pixels[0].size(); i += 4)
    if (std::abs(int(pixels[0][i + 1]) - int(pixels[1][i + 1])) > 16) ++changed;
  EXPECT_GT(changed, 100);
}

TEST_F(RenderTitle, TheRenderedFrameIsWrittenAndReadsBackAtItsSize) {
  TorvaRenderer renderer;
  renderer.SetScene(&scene, TorvaRenderer::kScene);
  renderer.SetRenderSize(80, 60);
  renderer.SetAntialiasLevel(2);
  VeskSetInterrupted(false, 0);
  Image* frame = renderer.RenderScene(false, false, false, false, false);
  ASSERT_NE(frame, nullptr);
  halvoren_test::ScratchFolder folder;
  for (const char* name : {"title_0000.tga", "title_0000.jpg"}) {
    const AFileSpec file((folder / name).c_str(), 0, 0);
    const bool jpeg = std::string(name).ends_with(".jpg");
    ASSERT_EQ(jpeg ? frame->writeJPG(file, 90) : frame->writeTGA(file, 0.0), 0) << name;
    Image back(file);
    EXPECT_EQ(back.width, 80) << name;
    EXPECT_EQ(back.height, 60) << name;
  }
}

// The title covers a fair share of the frame, not all of it, and its faces
// show their colour.
TEST_F(RenderTitle, TheTitleCoversAFairShareOfTheFrame) {
  TorvaRenderer renderer;
  renderer.SetScene(&scene, TorvaRenderer::kScene);
  renderer.SetRenderSize(160, 120);
  VeskSetInterrupted(false, 0);
  Image* frame = renderer.RenderScene(false, false, false, false, false);
  ASSERT_NE(frame, nullptr);
  int covered = 0, golden = 0;
  for (int y = 0; y < frame->height; ++y)
    for (int x = 0; x < frame->width; ++x) {
      unsigned char r, g, b, a;
      ASSERT_TRUE(renderer.GetPixel(x, y, r, g, b, a));
      if (a > 0) ++covered;
      if (a == 255 && r > g && g > b) ++golden;
    }
  const double share = static_cast<double>(covered) / (frame->width * frame->height);
  EXPECT_GT(share, 0.1);
  EXPECT_LT(share, 0.8);
  EXPECT_GT(golden, 0);
}
