// Writes the master support folders a new user's local folder is copied
// from: "Halvoren Swatches" with a starting library in each of its four
// swatch folders, and the other master folders empty. The swatches are made
// with the scene classes (the styles with their thumbnails), put in the
// application's bins and written by the scene manager's own swatch writers,
// index files and all, exactly as the Set-Up window saves a user's bins.
//
//   make_starter_swatches <output folder>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "animation/AnimGlobalsSetup.h"
#include "animation/AnimTrack.h"
#include "app/TorvaApp.h"
#include "app/api/SceneInitPresets.h"
#include "app/api/VeskApi.h"
#include "app/api/VeskPutMember.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/styles/TorvaLightManager.h"
#include "app/styles/TorvaLightingStyleManager.h"
#include "app/styles/TorvaMaterialManager.h"
#include "app/styles/TorvaObjectStyleManager.h"
#include "app/styles/TorvaSwatches.h"
#include "core/AFileSpec.h"
#include "core/Color.h"
#include "core/ProgramEntry.h"
#include "core/Vector3.h"
#include "materials/MaterialX.h"
#include "materials/MaterialsSetup.h"
#include "scene/Camera.h"
#include "scene/LightX.h"
#include "scene/Object.h"
#include "scene/ObjectXStyle.h"
#include "scene/PresetProfiles.h"
#include "scene/Profile.h"
#include "scene/SceneX.h"
#include "scene/Transform.h"
#include "ui/panels/swatches/TorvaSwatchRenders.h"

namespace {

// The master folders besides the swatches; the copy expects each of them.
const char* const kEmptyMasters[] = {"Halvoren Environments", "Halvoren Maps", "Custom Edges", "Kinemast Presets"};

struct MaterialLook {
  const char* name;
  Color diffuse;
  double specularExponent;
  double specularStrength;
  double transparency;
};

// Plastics have a tight, moderate highlight; metals a broad highlight at
// full strength over their colour (chrome a dark one, so the highlight
// carries it); matte none; glass a sharp highlight and most light through.
const MaterialLook kMaterials[] = {
    {"Plastic Red", {0.80f, 0.10f, 0.08f, 1.0f}, 80.0, 0.45, 0.0},
    {"Plastic Orange", {0.95f, 0.45f, 0.05f, 1.0f}, 80.0, 0.45, 0.0},
    {"Plastic Yellow", {0.95f, 0.82f, 0.10f, 1.0f}, 80.0, 0.45, 0.0},
    {"Plastic Green", {0.12f, 0.62f, 0.18f, 1.0f}, 80.0, 0.45, 0.0},
    {"Plastic Blue", {0.10f, 0.25f, 0.85f, 1.0f}, 80.0, 0.45, 0.0},
    {"Plastic Purple", {0.45f, 0.15f, 0.65f, 1.0f}, 80.0, 0.45, 0.0},
    {"Gold", {0.80f, 0.58f, 0.12f, 1.0f}, 25.0, 1.0, 0.0},
    {"Silver", {0.55f, 0.55f, 0.58f, 1.0f}, 30.0, 1.0, 0.0},
    {"Chrome", {0.25f, 0.25f, 0.27f, 1.0f}, 120.0, 1.0, 0.0},
    {"Copper", {0.70f, 0.33f, 0.18f, 1.0f}, 25.0, 0.9, 0.0},
    {"Matte White", {0.92f, 0.92f, 0.90f, 1.0f}, 10.0, 0.0, 0.0},
    {"Glossy Black", {0.04f, 0.04f, 0.04f, 1.0f}, 150.0, 1.0, 0.0},
    {"Clear Glass", {0.80f, 0.90f, 0.95f, 1.0f}, 150.0, 1.0, 0.8},
    {"Tinted Glass", {0.20f, 0.55f, 0.45f, 1.0f}, 150.0, 1.0, 0.6},
};

struct StyleLook {
  const char* name;
  const char* description;  // shown beside the swatch in the bin
  const char* bevel;        // a library bevel profile of the edges and holes
  double depth;
};

const StyleLook kObjectStyles[] = {
    {"Flat Sides", "Straight sides, no bevel", "Basic, Flat Sides", 20.0},
    {"Small Bevel", "A narrow bevel on every edge", "Bevel, Small", 20.0},
    {"Medium Bevel", "The everyday bevel", "Bevel, Medium", 20.0},
    {"Large Bevel", "A wide bevel for bold titles", "Bevel, Large", 25.0},
    {"Rounded Edges", "Soft, rounded edges", "Round Edges, Large", 20.0},
    {"Deep Extrusion", "Four times the usual depth", "Bevel, Small", 80.0},
};

struct LampLook {
  const char* name;
  int type;
  Color color;
  double intensity;
  Vector3 rotation;  // degrees, for directional and spot lights
  Vector3 position;  // for point and spot lights
};

const LampLook kLights[] = {
    {"White Spot", LightX::SPOT, {1.0f, 1.0f, 1.0f, 1.0f}, 1.0, {-40, 30, 0}, {150, 200, 250}},
    {"Warm Point", LightX::POINT, {1.0f, 0.85f, 0.65f, 1.0f}, 0.9, {0, 0, 0}, {-150, 150, 200}},
    {"White Directional", LightX::DIRECTIONAL, {1.0f, 1.0f, 1.0f, 1.0f}, 1.0, {-38, -42, 0}, {0, 0, 0}},
    {"Cool Directional", LightX::DIRECTIONAL, {0.70f, 0.80f, 1.0f, 1.0f}, 0.8, {-25, 40, 0}, {0, 0, 0}},
    {"Soft Ambient", LightX::AMBIENT, {0.4f, 0.4f, 0.4f, 1.0f}, 1.0, {0, 0, 0}, {0, 0, 0}},
};

// Room around the sample object in the lighting styles' thumbnails.
constexpr double kSampleMargin = 0.1;

// A lighting style replaces the scene's lights one for one and takes a scene
// only when it has as many lights as the scene: each style has the seven of
// a new scene's rig (the ambient light first), those it does not use off.
constexpr int kRigLights = 7;

struct LightingLook {
  const char* name;
  const char* description;
  Color ambient;
  LampLook lamps[kRigLights - 1];  // the used ones first; a null name ends them
};

const LightingLook kLightingStyles[] = {
    {"Three Point",
     "Key, fill and back lights",
     {0.1f, 0.1f, 0.1f, 1.0f},
     {{"Key", LightX::DIRECTIONAL, {1.0f, 1.0f, 1.0f, 1.0f}, 1.0, {-35, -40, 0}, {0, 0, 0}},
      {"Fill", LightX::DIRECTIONAL, {0.85f, 0.9f, 1.0f, 1.0f}, 0.45, {-10, 45, 0}, {0, 0, 0}},
      {"Back", LightX::DIRECTIONAL, {1.0f, 0.95f, 0.85f, 1.0f}, 0.7, {20, 170, 0}, {0, 0, 0}}}},
    {"Soft Front",
     "Even, gentle light from the front",
     {0.3f, 0.3f, 0.3f, 1.0f},
     {{"Front", LightX::DIRECTIONAL, {1.0f, 1.0f, 1.0f, 1.0f}, 0.8, {-15, 0, 0}, {0, 0, 0}}}},
    {"Dramatic Side",
     "Hard side light with a cool rim",
     {0.03f, 0.03f, 0.03f, 1.0f},
     {{"Side", LightX::DIRECTIONAL, {1.0f, 0.9f, 0.75f, 1.0f}, 1.2, {-10, -85, 0}, {0, 0, 0}},
      {"Rim", LightX::DIRECTIONAL, {0.6f, 0.7f, 1.0f, 1.0f}, 0.4, {10, 160, 0}, {0, 0, 0}}}},
    {"Sunset",
     "Low orange sun, blue sky",
     {0.12f, 0.08f, 0.1f, 1.0f},
     {{"Sun", LightX::DIRECTIONAL, {1.0f, 0.6f, 0.3f, 1.0f}, 1.0, {-8, -60, 0}, {0, 0, 0}},
      {"Sky", LightX::DIRECTIONAL, {0.45f, 0.5f, 0.9f, 1.0f}, 0.35, {-60, 90, 0}, {0, 0, 0}}}},
};

LightX* makeLight(SceneX* scene, const LampLook& look) {
  auto* light = new LightX(scene, look.name);
  light->setLightType(look.type);
  light->setFalloffType(LightX::NONE);
  light->setColor(look.color);
  light->setIntensity(look.intensity);
  if (look.type == LightX::DIRECTIONAL || look.type == LightX::SPOT) light->localTransform().setRotation(look.rotation);
  if (look.type == LightX::POINT || look.type == LightX::SPOT) light->localTransform().setTranslation(look.position);
  if (look.type == LightX::SPOT) light->setSpotAngles(0, 20, 30);
  return light;
}

// The object the object-style thumbnails show, placed in the scene with the
// camera framing it, for the lighting styles to be pictured on.
bool addSample(SceneX* scene) {
  Object* preset = sceneInitPresetObject("defaultObjXStyleObject");
  auto* sample = preset ? dynamic_cast<Object*>(VeskPutMember(scene, preset, ePutRenamed, "Sample")) : nullptr;
  auto* camera = dynamic_cast<Camera*>(scene->camera("dflt_cam"));
  if (!sample || !camera) {
    std::fprintf(stderr, "make_starter_swatches: no sample object to light\n");
    return false;
  }
  camera->fitAll(kSampleMargin);
  return true;
}

// The scene's lights take the settings of the style's, one for one.
void lightScene(SceneX* scene, SceneX& lights) {
  for (int i = 0; i < scene->lightCount() && i < lights.lightCount(); ++i) {
    auto* own = dynamic_cast<LightX*>(scene->light(i));
    auto* from = dynamic_cast<LightX*>(lights.light(i));
    if (!own || !from) continue;
    *own = *from;
    own->setStatus(from->isEnabled() ? 0 : 1, DAGNode::kDisabled);
  }
}

// Fills the four bins and has the scene manager write them into `folder`;
// the first failing kind's status, else 0.
int writeSwatches(TorvaApp& app, const std::string& folder) {
  AFileSpec root;
  root.spec.folder = folder;
  TorvaSceneManager::SetSwatchRootFolder(&root);
  TorvaSceneManager* manager = app.GetSceneManager();
  if (!manager || manager->NewScene(nullptr, false, false, false) != 0) return 1;
  SceneX* scene = manager->GetScene();

  for (const MaterialLook& look : kMaterials) {
    auto* material = new MaterialX(scene, look.name);
    material->setDiffuse(look.diffuse);
    material->setSpecular(look.specularExponent, look.specularStrength);
    material->setTransparency(look.transparency);
    app.materialManager->bin->AddStyle(new TorvaMaterialStyle(scene, material, 1), -2, -2);
  }
  for (const StyleLook& look : kObjectStyles) {
    auto* style = new ObjectXStyle(scene, look.name, ObjectXStyle::kAllParts);
    style->setDepth(look.depth);
    // The library answers its default bevel for a name it lacks: the name is
    // checked, so that a renamed profile cannot slip in unnoticed.
    const int index = VeskLibProfileIdx(look.bevel);
    const char* found = index >= 0 ? VeskLibProfileName(index) : nullptr;
    Profile* bevel = found && std::strcmp(found, look.bevel) == 0 ? VeskLibProfile(scene, index) : nullptr;
    if (!bevel) {
      std::fprintf(stderr, "make_starter_swatches: no library bevel \"%s\"\n", look.bevel);
      return 1;
    }
    style->setPerimProfile(bevel->name());
    style->setHoleProfile(bevel->name());
    style->synchPerimProperties();
    style->synchHoleProperties();
    auto* swatch = new TorvaObjectStyle(scene, style, true, 1);
    swatch->SetDescription(look.description);
    app.objectStyleManager->bin->AddStyle(swatch, -2, -2);
  }
  // Light swatches stand for lights of the bin's own scene, not the project's.
  if (!manager->lightBinScene) manager->lightBinScene = new SceneX(TorvaSceneManager::kLightBinSceneName);
  for (const LampLook& look : kLights) {
    LightX* light = makeLight(manager->lightBinScene, look);
    app.lightManager->bin->AddStyle(new TorvaLightStyle(manager->lightBinScene, light, 2), -2, -2);
  }
  // A lighting style's thumbnail pictures the scene as it is lit when the
  // style is made: each style lights the sample object before it is made
  // from the same lights.
  if (!addSample(scene)) return 1;
  for (const LightingLook& look : kLightingStyles) {
    SceneX lights("lights");
    makeLight(&lights, {"Ambient", LightX::AMBIENT, look.ambient, 1.0, {0, 0, 0}, {0, 0, 0}});
    for (int i = 0; i < kRigLights - 1; ++i) {
      if (look.lamps[i].name) {
        makeLight(&lights, look.lamps[i]);
        continue;
      }
      char name[32];
      std::snprintf(name, sizeof name, "Unused %d", i + 1);
      const LampLook off{name, LightX::DIRECTIONAL, {1.0f, 1.0f, 1.0f, 1.0f}, 0.8, {0, 180, 0}, {0, 0, 0}};
      makeLight(&lights, off)->setStatus(1, DAGNode::kDisabled);
    }
    lightScene(scene, lights);
    auto* style = new TorvaLightingStyle(scene, &lights);
    char name[SceneMember::kNameSize];
    std::snprintf(name, sizeof name, "%s", look.name);
    if (!style->RenameStyle(name)) {
      delete style;
      return 1;
    }
    style->SetDescription(look.description);
    app.lightingStyleManager->bin->AddStyle(style, -2, -2);
  }

  int status = manager->SaveMaterialSwatches(nullptr, false, true);
  if (status == 0) status = manager->SaveObjectStyleSwatches(nullptr, false, true);
  if (status == 0) status = manager->SaveLightingSwatches(nullptr, false);
  if (status == 0) status = manager->SaveLightingStyleSwatches(nullptr, false);
  TorvaSceneManager::SetSwatchRootFolder(nullptr);
  return status;
}

int programMain(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_starter_swatches <output folder>\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const std::string folder = argv[1];
  // The whole library is made afresh: a swatch dropped here must not linger.
  std::error_code error;
  fs::remove_all(folder, error);
  fs::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "make_starter_swatches: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
    return 1;
  }
  for (const char* name : kEmptyMasters) fs::create_directories(fs::path(folder) / name);

  setUpMaterials();
  setUpAnimGlobals();
  AnimTrack::registerKind();
  int status = 1;
  {
    TorvaApp app;
    SetApp(&app);
    app.Init(false);
    // The swatches are made with their thumbnails, as the Set-Up window
    // makes a user's.
    TorvaStyle::SetThumbnailRenderer(&swatchrenders::RenderThumbnail);
    status = writeSwatches(app, folder);
    TorvaStyle::SetThumbnailRenderer(nullptr);
    SetApp(nullptr);
  }
  VeskApiFree();
  if (status != 0) std::fprintf(stderr, "make_starter_swatches: the swatches could not be written\n");
  return status == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  return runProgram("make_starter_swatches", [&] { return programMain(argc, argv); });
}
