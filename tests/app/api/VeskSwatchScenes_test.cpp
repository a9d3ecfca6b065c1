// The swatch scenes: their members, lights, camera framing and the centring
// of their preset objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/api/VeskSwatchScenes.h"
#include "scene/CameraX.h"
#include "scene/LightX.h"
#include "scene/PresetProfiles.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/PrimitiveTestSupport.h"

using namespace apptest;

namespace {

using SwatchInit = SceneX* (*)(const char*, const SceneX*);

// Runs three swatch scene makers through one shared signature: a name and an optional scene to
// take lights from. SetUp builds the preset objects and installs their scene as the library, from
// which the makers copy their sample; TearDown removes it. kScenes lists the expected members and
// drives the tests of membership, borrowed lights and absent presets, while the camera and
// centring tests keep tables of their own.
class VeskSwatchScenesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    builtPrimitive(presets, "sphere", ObjectP::kSphere, 50);
    builtPrimitive(presets, "defaultObjXStyleObject", ObjectP::kCube, 30);
    builtPrimitive(presets, "directionIcon", ObjectP::kCone, 20);
    PresetProfiles::install(&presets);
  }
  void TearDown() override {
    // Uninstalled while the presets member is still alive, since the fixture is destroyed only
    // after TearDown. Clearing twice is fine: one test has already done so by this point.
    PresetProfiles::install(nullptr);
    AppTest::TearDown();
  }
  static std::string lightNames(const SceneX& s) { return listNames(s, &SceneX::lightCount, &SceneX::light); }
  static std::string groupNames(const SceneX& s) { return listNames(s, &SceneX::groupCount, &SceneX::group); }
  SceneX presets{"presets"};
};

// The tolerance is 1e-6 because some expected positions are written to only six decimals.
void expectNear(const Vector3& got, const Vector3& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-6) << what;
  EXPECT_NEAR(got.y, want.y, 1e-6) << what;
  EXPECT_NEAR(got.z, want.z, 1e-6) << what;
}

// The midpoint of two opposite corners: corners at -10 and 30 on an axis give 10.
Vector3 centre(const Bounds3& b) { return (b.minCorner() + b.maxCorner()) * 0.5; }

struct SceneRow {
  const char* what;
  SwatchInit init;
  const char* lights;  // without a light source
  const char* objects;
  const char* groups;
  const char* material;
  bool locked;
  float diffuse;  // of a locked material
};

// The ball's diffuse of 0 is a filler, never compared because its material is not locked.
const SceneRow kScenes[] = {
    {"ball", VeskRenderballSceneInit, "Ambient Light 1 Light 2", "ball", "", "ballMtl", false, 0},
    {"style", VeskObjectStyleObjectSceneInit, "Ambient Light 1 Light 2 Light 3 Light 4 Light 5 Light 6", "oStyleObject",
     "parent", "defaultMtl", true, 0.8f},
    {"direction", VeskDirectionSceneInit, "Ambient Light 1", "arrow", "parent", "defaultMtl", true, 0.5f},
};

TEST_F(VeskSwatchScenesTest, EachSceneHoldsItsMembers) {
  for (const SceneRow& row : kScenes) {
    // Without a light source, each maker adds its own default lights.
    std::unique_ptr<SceneX> s(row.init(row.what, nullptr));
    EXPECT_STREQ(s->getName(), row.what);
    EXPECT_EQ(listNames(*s, &SceneX::cameraCount, &SceneX::camera), "dflt_cam") << row.what;
    EXPECT_EQ(lightNames(*s), row.lights) << row.what;
    EXPECT_EQ(objectNames(*s), row.objects) << row.what;
    EXPECT_EQ(groupNames(*s), row.groups) << row.what;
    EXPECT_EQ(materialNames(*s), row.material) << row.what;
    auto* material = dynamic_cast<MaterialX*>(s->material(0));
    ASSERT_NE(material, nullptr) << row.what;
    EXPECT_EQ(material->locked, row.locked) << row.what;
    if (row.locked) {
      EXPECT_EQ(material->getDiffuse().r, row.diffuse) << row.what;
    }
    auto* object = dynamic_cast<Object*>(s->object(0));
    ASSERT_NE(object, nullptr) << row.what;
    // Tests for a non-empty name: the ball scene has no group, so its object's parent is not
    // checked.
    if (*row.groups) {
      EXPECT_STREQ(object->parent()->name(), "parent") << row.what;
    }
  }
  std::unique_ptr<SceneX> ball(VeskRenderballSceneInit("ball", nullptr));
  // The copied ball must name the scene's own material, so that it shows what ballMtl holds.
  EXPECT_STREQ(dynamic_cast<Object*>(ball->object(0))->getMtlListName(0, true)->name(), "ballMtl");
}

TEST_F(VeskSwatchScenesTest, TheArrowsOwnLightsShineDownItsLength) {
  std::unique_ptr<SceneX> s(VeskDirectionSceneInit("direction", nullptr));
  auto* ambient = dynamic_cast<LightX*>(s->light(0));
  auto* key = dynamic_cast<LightX*>(s->light(1));
  ASSERT_TRUE(ambient && key);
  EXPECT_EQ(ambient->getLightType(), LightX::AMBIENT);
  EXPECT_EQ(ambient->getColor().g, 0.5f);
  EXPECT_EQ(key->getLightType(), LightX::DIRECTIONAL);
  EXPECT_EQ(key->getColor().b, 1.0f);
  for (LightX* light : {ambient, key}) {
    EXPECT_EQ(light->getFalloffType(), LightX::NONE) << light->name();
    EXPECT_DOUBLE_EQ(light->getIntensity(), 1.0) << light->name();
  }
  // The same turn as the arrow itself gets in the centring test, so light and arrow stay aligned.
  // Changing one means changing the other.
  expectNear(key->localTransform().rotation(), Vector3(-90, 0, 0), "key rotation");
}

TEST_F(VeskSwatchScenesTest, ALightSourceGivesCopiesOfItsEnabledLights) {
  SceneX source("lighting");
  auto* key = new LightX(&source, "Key");
  key->setIntensity(0.4);
  key->setColor(Color(0.1f, 0.2f, 0.3f, 1));
  (new LightX(&source, "Off"))->setStatus(1, DAGNode::kDisabled);
  // Placed after the disabled light to show that skipping one does not end the copying.
  new LightX(&source, "Fill");
  for (const SceneRow& row : kScenes) {
    std::unique_ptr<SceneX> s(row.init(row.what, &source));
    // The source's lights replace the defaults instead of joining them, and keep their order. The
    // same source serves every row, so a maker that moved lights out of it would fail on the next
    // one.
    EXPECT_EQ(lightNames(*s), "Key Fill") << row.what;
    auto* copy = dynamic_cast<LightX*>(s->light("Key"));
    ASSERT_NE(copy, nullptr) << row.what;
    EXPECT_DOUBLE_EQ(copy->getIntensity(), 0.4) << row.what;
    EXPECT_EQ(copy->getColor().g, 0.2f) << row.what;
  }
}

TEST_F(VeskSwatchScenesTest, TheCamerasFrameTheirSwatch) {
  struct Row {
    const char* what;
    SwatchInit init;
    Vector3 target, eye;
    int projection;
    double orthoWidth;  // 0: left to the fit
  };
  // The style camera aims at a point on the diagonal, with the same offset on each axis.
  const double s = 8.294476;
  const Row rows[] = {
      {"ball", VeskRenderballSceneInit, {0, 0, 0}, {0, 0, 300}, 1, 0},
      {"style", VeskObjectStyleObjectSceneInit, {s, s, s}, {300, 500, 500}, 0, 235.580179},
      {"direction", VeskDirectionSceneInit, {0, 0, 0}, {0, 0, 100}, 1, 125},
  };
  for (const Row& row : rows) {
    std::unique_ptr<SceneX> swatch(row.init(row.what, nullptr));
    auto* camera = dynamic_cast<CameraX*>(swatch->camera("dflt_cam"));
    ASSERT_NE(camera, nullptr) << row.what;
    expectNear(camera->getTarget(), row.target, row.what);
    expectNear(camera->getEye(), row.eye, row.what);
    EXPECT_EQ(camera->getProjectionType(), row.projection) << row.what;
    EXPECT_DOUBLE_EQ(camera->nearClipDistance(), 0.1) << row.what;
    EXPECT_DOUBLE_EQ(camera->farClipDistance(), 10000.0) << row.what;
    // The ball's row has 0 here and is skipped; its fitted width is checked after the loop.
    if (row.orthoWidth > 0) {
      EXPECT_DOUBLE_EQ(camera->getOrthoWidth(), row.orthoWidth) << row.what;
    }
    if (row.projection == 1) {
      EXPECT_NEAR(camera->getFieldOfView(), 50.0, 1e-9) << row.what;
    }
  }

  // The ball is fitted: a radius of 50 with a margin of a tenth each side.
  std::unique_ptr<SceneX> ball(VeskRenderballSceneInit("ball", nullptr));
  // The arithmetic is 2 * 50 * 1.1 = 110, and anything from 109.5 to 110.5 passes.
  EXPECT_NEAR(dynamic_cast<Camera*>(ball->camera(0))->getOrthoWidth(), 110.0, 0.5);

  std::unique_ptr<SceneX> style(VeskObjectStyleObjectSceneInit("style", nullptr));
  auto* camera = dynamic_cast<CameraX*>(style->camera(0));
  char type[Camera::kLensTypeSize];
  camera->getLensType(type);
  EXPECT_STREQ(type, "5");
  EXPECT_DOUBLE_EQ(camera->getAspectRatio(), 1.919003);
  EXPECT_DOUBLE_EQ(camera->getLens(), 200.0);
  EXPECT_DOUBLE_EQ(camera->getAperture(), 35.0);
  // A stored setting, not the length from eye to target, which is about 754 for this camera.
  // Moving the eye in the table does not change this number.
  EXPECT_DOUBLE_EQ(camera->getDistance(), 355.455464);
  EXPECT_DOUBLE_EQ(camera->getTumbleLeftRight(), 30.0);
  EXPECT_DOUBLE_EQ(camera->getTumbleUpDown(), -20.0);
}

TEST_F(VeskSwatchScenesTest, ThePresetCopiesAreCentredOnTheirOrigin) {
  struct Row {
    const char* what;
    SwatchInit init;
    double lift;
    Vector3 rotation;
  };
  const Row rows[] = {
      {"style", VeskObjectStyleObjectSceneInit, 0, {0, 0, 0}},
      {"direction", VeskDirectionSceneInit, 10, {-90, 0, 0}},
  };
  for (const Row& row : rows) {
    std::unique_ptr<SceneX> s(row.init(row.what, nullptr));
    auto* object = dynamic_cast<Object*>(s->object(0));
    ASSERT_NE(object, nullptr) << row.what;
    // The expected pivot is the centre of the object's local bounds, raised by the lift. A centre
    // of (0, 15, 0) with a lift of 10 gives (0, 25, 0).
    const Vector3 origin = centre(object->localBounds(0)) + Vector3(0, row.lift, 0);
    Transform& t = object->localTransform();
    expectNear(t.origin(), origin, row.what);
    // The translation is the pivot negated, (0, -25, 0) in that example, which brings the pivot to
    // the parent's origin. Rotation then turns the object about that point.
    expectNear(t.translation(), -origin, row.what);
    expectNear(t.rotation(), row.rotation, row.what);
  }
  // Unrotated and unlifted, the sample's centre sits at the world origin.
  std::unique_ptr<SceneX> style(VeskObjectStyleObjectSceneInit("style", nullptr));
  // World bounds take in the parent group too, so this also fails if the group shifts its child.
  expectNear(centre(dynamic_cast<Object*>(style->object(0))->worldBounds()), Vector3(0, 0, 0), "world centre");
}

TEST_F(VeskSwatchScenesTest, WithoutPresetsTheScenesLackOnlyTheirObjects) {
  // Undoes the install made in SetUp, so the makers find no library at all.
  PresetProfiles::install(nullptr);
  for (const SceneRow& row : kScenes) {
    std::unique_ptr<SceneX> s(row.init(row.what, nullptr));
    EXPECT_EQ(objectNames(*s), "") << row.what;
    // The group is made even when there is no object to put in it.
    EXPECT_EQ(groupNames(*s), row.groups) << row.what;
    EXPECT_EQ(materialNames(*s), row.material) << row.what;
  }
}

}  // namespace
