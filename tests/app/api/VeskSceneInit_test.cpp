// A new scene's standard members and the default light rig with its reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/api/SceneInitPresets.h"
#include "app/api/VeskSceneInit.h"
#include "scene/CameraX.h"
#include "scene/LightX.h"
#include "scene/ObjectXStyle.h"
#include "scene/PresetProfiles.h"
#include "scene/ProfileI.h"
#include "tests/app/AppTestSupport.h"

using namespace apptest;

namespace {

// Makes scenes with VeskSceneInit, or fills bare ones with addDefaultLights, then reads back their
// members, cameras, styles and lights. kRigRows holds the expected light values, and a row's
// position is also the light's index, so expectRig can check any part of a rig. scramble and
// expectScrambled form a pair: one overwrites a light, the other shows that a later reset left it
// alone. The bevel test also changes presets shared by later calls and clears them again before it
// ends.
class VeskSceneInitTest : public AppTest {};

void expectNear(const Vector3& got, const Vector3& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-9) << what;
  EXPECT_NEAR(got.y, want.y, 1e-9) << what;
  EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

struct RigRow {
  const char* name;
  int type;
  Color color;
  double intensity;
  Vector3 rotation;  // every light of a new scene starts unrotated
  bool disabled;
};

// The order is part of the expectation: row i is compared with light i. The first three rows are
// also the whole swatch rig, and the last three are present but switched off.
const RigRow kRigRows[] = {
    {"Ambient", LightX::AMBIENT, {0.099992f, 0.099992f, 0.099992f, 1}, 1.0, {0, 0, 0}, false},
    {"Light 1", LightX::DIRECTIONAL, {1, 1, 1, 1}, 1.0, {-38.1, -42.2, 0}, false},
    {"Light 2", LightX::DIRECTIONAL, {1, 0.87f, 0.698f, 1}, 0.8, {48.38, 94.154, 0}, false},
    {"Light 3", LightX::DIRECTIONAL, {1, 0.71f, 0.63f, 1}, 0.3, {10.588, -170, 0}, false},
    {"Light 4", LightX::DIRECTIONAL, {0.39215f, 0.333f, 0.25882f, 1}, 0.8, {0, 180, 0}, true},
    {"Light 5", LightX::DIRECTIONAL, {0.39215f, 0.333f, 0.25882f, 1}, 0.8, {0, 180, 0}, true},
    {"Light 6", LightX::DIRECTIONAL, {0.39215f, 0.333f, 0.25882f, 1}, 0.8, {0, 180, 0}, true},
};

// A cast of null stays null, so one null check covers both a missing light and one of another
// class.
LightX* lightAt(SceneX& s, int i) { return dynamic_cast<LightX*>(s.light(i)); }

// i must be 0 to 6, as the table is read without a bounds check. The ASSERT leaves only this
// helper, so a calling loop still goes on to the next light.
void expectRig(SceneX& s, int i) {
  const RigRow& row = kRigRows[i];
  LightX* light = lightAt(s, i);
  ASSERT_NE(light, nullptr) << i;
  EXPECT_STREQ(light->name(), row.name);
  EXPECT_EQ(light->getLightType(), row.type) << row.name;
  EXPECT_EQ(light->getFalloffType(), LightX::NONE) << row.name;
  // Exact comparison: the light must hold the very floats of the table, with no rounding on the
  // way.
  EXPECT_EQ(light->getColor().r, row.color.r) << row.name;
  EXPECT_EQ(light->getColor().g, row.color.g) << row.name;
  EXPECT_EQ(light->getColor().b, row.color.b) << row.name;
  EXPECT_EQ(light->getColor().a, row.color.a) << row.name;
  EXPECT_DOUBLE_EQ(light->getIntensity(), row.intensity) << row.name;
  expectNear(light->localTransform().rotation(), row.rotation, row.name);
  EXPECT_EQ(light->isEnabled(), !row.disabled) << row.name;
}

// Every rig value changed, and the disabled bits turned over.
void scramble(LightX* light) {
  // Each value here differs from every rig row: no row has SPOT, LINEAR, intensity 3 or rotation
  // (1, 2, 3). A field that a reset misses therefore shows up.
  light->setLightType(LightX::SPOT);
  light->setFalloffType(LightX::LINEAR);
  light->setColor(Color(0.25f, 0.5f, 0.75f, 0.5f));
  light->setIntensity(3.0);
  light->localTransform().setRotation(Vector3(1, 2, 3));
  // Writes 1 to the disabled bit of a light that is on and 0 to one that is off. A second call
  // would turn it back.
  light->setStatus(light->isEnabled() ? 1 : 0, DAGNode::kDisabled);
}

// The caller passes the expected disabled state because scramble flips it rather than setting it.
// Green alone stands for the colour, since 0.5 is no row's green.
void expectScrambled(LightX* light, bool disabled) {
  EXPECT_EQ(light->getLightType(), LightX::SPOT) << light->name();
  EXPECT_EQ(light->getFalloffType(), LightX::LINEAR) << light->name();
  EXPECT_EQ(light->getColor().g, 0.5f) << light->name();
  EXPECT_DOUBLE_EQ(light->getIntensity(), 3.0) << light->name();
  expectNear(light->localTransform().rotation(), Vector3(1, 2, 3), light->name());
  EXPECT_EQ(light->isEnabled(), !disabled) << light->name();
}

TEST_F(VeskSceneInitTest, ANewSceneHoldsTheStandardMembers) {
  std::unique_ptr<SceneX> s(VeskSceneInit("fresh", false));
  EXPECT_STREQ(s->getName(), "fresh");
  // Pairs each list's count and accessor as member pointers, so one loop can check lists of
  // different kinds.
  struct Row {
    const char* list;
    Count count;
    At at;
    const char* names;
  };
  const Row rows[] = {
      {"groups", &SceneX::groupCount, &SceneX::group, "|TORVA_GROUP0"},
      {"cameras", &SceneX::cameraCount, &SceneX::camera, "dflt_cam profile_cam lighting_cam"},
      {"materials", &SceneX::materialCount, &SceneX::material, "defaultMtl"},
      {"lights", &SceneX::lightCount, &SceneX::light, "Ambient Light 1 Light 2 Light 3 Light 4 Light 5 Light 6"},
      {"objects", &SceneX::objectCount, &SceneX::object, ""},
      {"profiles", &SceneX::profileCount, &SceneX::profile, ""},
  };
  // The names are joined in index order, so a member that is missing, added or moved changes the
  // text.
  for (const Row& row : rows) EXPECT_EQ(listNames(*s, row.count, row.at), row.names) << row.list;
  // Fatal on purpose, because the next step reads index 0.
  ASSERT_EQ(s->objectStyleCount(), 1);
  auto* style = dynamic_cast<ObjectXStyle*>(s->objectStyle(0));
  ASSERT_NE(style, nullptr);
  EXPECT_STREQ(style->name(), "defaultObjXStyle");
  EXPECT_EQ(style->getParts(), ObjectXStyle::kAllParts);
  EXPECT_TRUE(style->locked);
  EXPECT_TRUE(s->material(0)->locked);
  // Without a bevel the style keeps the profiles its constructor gives.
  SceneX plain("plain");
  // The expected profile names come from a freshly constructed style, so this check follows the
  // constructor's defaults. It lives in a separate scene to keep the one under test unchanged.
  ObjectXStyle reference(&plain, "reference", ObjectXStyle::kAllParts);
  EXPECT_STREQ(style->perimeterProfileTag().name(), reference.perimeterProfileTag().name());
  EXPECT_STREQ(style->holeProfileTag().name(), reference.holeProfileTag().name());
  for (int i = 0; i < 7; ++i) expectRig(*s, i);
}

TEST_F(VeskSceneInitTest, TheThreeCamerasAreSetUpForTheirViewers) {
  std::unique_ptr<SceneX> s(VeskSceneInit("fresh", true));
  auto* main = dynamic_cast<CameraX*>(s->camera("dflt_cam"));
  ASSERT_NE(main, nullptr);
  expectNear(main->getTarget(), Vector3(0, 0, 0), "target");
  expectNear(main->getEye(), Vector3(300, 200, 300), "eye");
  EXPECT_EQ(main->getProjectionType(), 0);
  EXPECT_NEAR(main->getFieldOfView(), 50.0, 1e-9);
  EXPECT_DOUBLE_EQ(main->nearClipDistance(), 0.1);
  EXPECT_DOUBLE_EQ(main->farClipDistance(), 10000.0);

  struct Row {
    const char* name;
    Vector3 eye;
    double distance;
    int projection;
    const char* lensType;
  };
  // Both eyes lie on the z axis, so the expected distance equals the eye's z: 500 and 9.
  const Row rows[] = {{"profile_cam", {0, 0, 500}, 500, 1, "0"}, {"lighting_cam", {0, 0, 9}, 9, 0, "4"}};
  for (const Row& row : rows) {
    auto* camera = dynamic_cast<CameraX*>(s->camera(row.name));
    ASSERT_NE(camera, nullptr) << row.name;
    expectNear(camera->getEye(), row.eye, row.name);
    EXPECT_DOUBLE_EQ(camera->getDistance(), row.distance) << row.name;
    EXPECT_EQ(camera->getProjectionType(), row.projection) << row.name;
    // The lens type is written as text into the caller's buffer, which is why it is compared as a
    // string.
    char type[Camera::kLensTypeSize];
    camera->getLensType(type);
    EXPECT_STREQ(type, row.lensType) << row.name;
  }
  EXPECT_DOUBLE_EQ(dynamic_cast<Camera*>(s->camera("lighting_cam"))->getLens(), 85.0);
}

TEST_F(VeskSceneInitTest, ABevelledSceneTakesTheLibrarysMediumBevelWhenThereIsOne) {
  SceneX presets("presets");
  // The constructor enters the profile in the scene, so the pointer is not kept. With this one
  // first, a style that simply took profile 0 would get the wrong name.
  new ProfileI(&presets, "Bevel, Sharp");
  new ProfileI(&presets, "Bevel, Medium");
  PresetProfiles::install(&presets);
  std::unique_ptr<SceneX> bevelled(VeskSceneInit("bevelled", true));
  auto* style = dynamic_cast<ObjectXStyle*>(bevelled->objectStyle("defaultObjXStyle"));
  ASSERT_NE(style, nullptr);
  EXPECT_STREQ(style->perimeterProfileTag().name(), "Bevel, Medium");
  EXPECT_STREQ(style->holeProfileTag().name(), "Bevel, Medium");
  // The profile must exist in the new scene itself, not just be named by the style's tags.
  EXPECT_NE(bevelled->profile("Bevel, Medium"), nullptr);

  // A library without the profile leaves the style as it was made.
  SceneInitPresets none;
  // An index of -1 means not found. The library installed above still has the profile, so this
  // hook alone decides the outcome.
  none.profileIndex = [](const char*) { return -1; };
  SetSceneInitPresets(none);
  std::unique_ptr<SceneX> plain(VeskSceneInit("plain", true));
  // Puts the default hooks back once the scene is built, so that later scenes don't inherit the
  // failing lookup.
  SetSceneInitPresets(SceneInitPresets{});
  PresetProfiles::install(nullptr);
  std::unique_ptr<SceneX> unbevelled(VeskSceneInit("unbevelled", false));
  auto* plainStyle = dynamic_cast<ObjectXStyle*>(plain->objectStyle("defaultObjXStyle"));
  auto* unbevelledStyle = dynamic_cast<ObjectXStyle*>(unbevelled->objectStyle("defaultObjXStyle"));
  EXPECT_STREQ(plainStyle->perimeterProfileTag().name(), unbevelledStyle->perimeterProfileTag().name());
  EXPECT_EQ(plain->profileCount(), 0);
}

TEST_F(VeskSceneInitTest, TheSwatchRigHasOnlyItsFirstThreeLights) {
  SceneX s("swatch");
  EXPECT_EQ(addDefaultLights(&s, kVeskSwatchLightRig), 0);
  EXPECT_EQ(listNames(s, &SceneX::lightCount, &SceneX::light), "Ambient Light 1 Light 2");
  for (int i = 0; i < 3; ++i) expectRig(s, i);
}

TEST_F(VeskSceneInitTest, AResetSetsTheRigByIndexAndLeavesOtherLightsAlone) {
  SceneX s("reset");
  addDefaultLights(&s, kVeskFullLightRig);
  // This light gets index 7, one past the last rig row, so no reset has values for it.
  auto* extra = new LightX(&s, "Light 7");
  for (int i = 0; i < s.lightCount(); ++i) scramble(lightAt(s, i));
  // Now lights 0 to 3 and 7 are off, 4 to 6 on.

  VeskResetLights(&s, kVeskSwatchLightRig);
  for (int i = 0; i < 3; ++i) {
    // Values come back; a switched-off light is never switched on again.
    LightX* light = lightAt(s, i);
    EXPECT_DOUBLE_EQ(light->getIntensity(), kRigRows[i].intensity) << i;
    EXPECT_EQ(light->getLightType(), kRigRows[i].type) << i;
    EXPECT_FALSE(light->isEnabled()) << i;
  }
  // Light 3 was on before the scramble and is now off; lights 4 to 6 went the other way. Only i ==
  // 3 is therefore expected to be disabled.
  for (int i = 3; i < 7; ++i) expectScrambled(lightAt(s, i), i == 3);
  expectScrambled(extra, true);

  VeskResetLights(&s, kVeskFullLightRig);
  // The full reset does switch lights 4 to 6 off again, so they match their rows completely. Light
  // 3 stays off, which expectRig would reject, so only its intensity is checked.
  for (int i = 4; i < 7; ++i) expectRig(s, i);
  EXPECT_DOUBLE_EQ(lightAt(s, 3)->getIntensity(), 0.3);
  expectScrambled(extra, true);
}

TEST_F(VeskSceneInitTest, AResetSkipsTheIndexesTheSceneLacks) {
  SceneX s("short");
  auto* only = new LightX(&s, "Only");
  scramble(only);
  VeskResetLights(&s, kVeskFullLightRig);
  // Rows are matched by index, not name: light 0 takes the ambient values though it is called
  // "Only".
  EXPECT_EQ(only->getLightType(), LightX::AMBIENT);
  EXPECT_EQ(s.lightCount(), 1);
  // A null scene is accepted; the check is that the call returns.
  VeskResetLights(nullptr, kVeskFullLightRig);
}

}  // namespace
