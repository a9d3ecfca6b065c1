/*
 * Builds a new scene with its groups, cameras, lights, default material and object style. Members
 * are constructed into the scene and found again through it, so most pointers are not kept. Lights
 * come in two steps: addDefaultLights creates them by name, then VeskResetLights gives them the
 * values of the rig table by position. That second step also works alone, to bring an existing
 * scene's lights back to the table.
 */
#include "app/api/VeskSceneInit.h"

#include "app/api/SceneInitPresets.h"
#include "app/cameras/VeskCameraViews.h"
#include "app/api/VeskNames.h"
#include "core/Color.h"
#include "core/Vector3.h"
#include "materials/MaterialX.h"
#include "scene/CameraX.h"
#include "scene/Group.h"
#include "scene/LightX.h"
#include "scene/ObjectXStyle.h"
#include "scene/PresetProfiles.h"
#include "scene/Profile.h"
#include "scene/SceneX.h"

namespace {

// Whether a light's disabled bit is set, cleared or left alone.
enum class RigEnable { kUnchanged, kDisabled };

struct RigLight {
  const char* name;
  int type;
  Color color;
  double intensity;
  // When false, the light keeps the rotation it has and the next field is not read.
  bool rotated;
  Vector3 rotation;
  RigEnable enable;
};

constexpr Color kFillColor{0.39215f, 0.333f, 0.25882f, 1.0f};

// Row i describes the scene's light i, so the order matters. The smaller swatch rig is the first
// three rows: Ambient, Light 1 and Light 2.
const RigLight kRig[] = {
    {"Ambient", LightX::AMBIENT, {0.099992f, 0.099992f, 0.099992f, 1.0f}, 1.0, false, {0, 0, 0}, RigEnable::kUnchanged},
    {"Light 1", LightX::DIRECTIONAL, {1.0f, 1.0f, 1.0f, 1.0f}, 1.0, true, {-38.1, -42.2, 0}, RigEnable::kUnchanged},
    {"Light 2", LightX::DIRECTIONAL, {1.0f, 0.87f, 0.698f, 1.0f}, 0.8, true, {48.38, 94.154, 0}, RigEnable::kUnchanged},
    {"Light 3", LightX::DIRECTIONAL, {1.0f, 0.71f, 0.63f, 1.0f}, 0.3, true, {10.588, -170, 0}, RigEnable::kUnchanged},
    {"Light 4", LightX::DIRECTIONAL, kFillColor, 0.8, true, {0, 180, 0}, RigEnable::kDisabled},
    {"Light 5", LightX::DIRECTIONAL, kFillColor, 0.8, true, {0, 180, 0}, RigEnable::kDisabled},
    {"Light 6", LightX::DIRECTIONAL, kFillColor, 0.8, true, {0, 180, 0}, RigEnable::kDisabled},
};
constexpr int kRigSize = sizeof kRig / sizeof kRig[0];
constexpr int kSwatchRigSize = 3;

// A mode other than the swatch rig's gets the whole table.
int rigSize(int mode) { return mode == kVeskSwatchLightRig ? kSwatchRigSize : kRigSize; }

// The eye goes to the camera and to its local translation, so that both hold the same point.
void placeCamera(CameraX* camera, const Vector3& eye) {
  camera->setTarget(Vector3(0, 0, 0));
  camera->setEye(eye);
  camera->localTransform().setTranslation(eye);
}

}  // namespace

void VeskResetLights(SceneX* scene, int mode) {
  if (!scene) return;
  for (int i = 0; i < rigSize(mode); ++i) {
    auto* light = dynamic_cast<LightX*>(scene->light(i));
    // A scene with fewer lights than the rig is no error; lights beyond the rig are left alone.
    if (!light) continue;
    const RigLight& rig = kRig[i];
    light->setLightType(rig.type);
    light->setFalloffType(LightX::NONE);
    light->setColor(rig.color);
    light->setIntensity(rig.intensity);
    if (rig.rotated) light->localTransform().setRotation(rig.rotation);
    // Only ever sets the bit: a light the user disabled stays disabled after a reset if its row
    // says kUnchanged.
    if (rig.enable == RigEnable::kDisabled) light->setStatus(1, DAGNode::kDisabled);
  }
}

// Expects a scene without lights, since the reset that follows counts from light 0 and not from
// the lights made here.
int addDefaultLights(SceneX* scene, int mode) {
  if (!scene) return 0;
  for (int i = 0; i < rigSize(mode); ++i) new LightX(scene, kRig[i].name);
  VeskResetLights(scene, mode);
  return 0;
}

void VeskAddViewCameras(SceneX* scene) {
  if (!scene) return;
  // Each camera is tested by itself, so calling again adds only what is missing and leaves a
  // present camera's settings alone.
  if (!scene->camera("profile_cam")) {
    auto* profileCamera = new CameraX(scene, "profile_cam");
    VeskCameraView(profileCamera, 0);
    VeskCameraLense(profileCamera, 0);
  }
  if (!scene->camera("lighting_cam")) {
    auto* lightingCamera = new CameraX(scene, "lighting_cam");
    VeskCameraView(lightingCamera, 8);
    VeskCameraLense(lightingCamera, 4);
  }
}

SceneX* VeskSceneInit(const char* name, bool withBevel) {
  auto* scene = new SceneX(name);
  // Sets are numbered from 0, and VeskCreateGroupName must stay the source of their names, because
  // the pivot functions find a set by the same call.
  for (int i = 0; i < numTorvaSets; ++i) {
    char groupName[32];
    VeskCreateGroupName(i, groupName);
    new Group(scene, groupName);
  }

  auto* camera = new CameraX(scene, "dflt_cam");
  placeCamera(camera, Vector3(300, 200, 300));
  camera->setProjectionType(Camera::PERSPECTIVE);
  camera->setFieldOfView(50);
  camera->setClipDistance(0.1, 10000);

  VeskAddViewCameras(scene);

  (new MaterialX(scene, "defaultMtl"))->locked = true;
  // VeskPutMember knows this name and "defaultMtl" and keeps the destination's own, so neither may
  // be changed here alone.
  auto* style = new ObjectXStyle(scene, "defaultObjXStyle", ObjectXStyle::kAllParts);
  style->locked = true;
  if (withBevel) {
    // The style refers to the profile by name. If the preset gives no profile, the style simply
    // stays without a bevel.
    if (Profile* bevel = VeskLibProfile(scene, sceneInitPresetProfileIndex("Bevel, Medium"))) {
      style->setPerimProfile(bevel->name());
      style->setHoleProfile(bevel->name());
    }
  }

  addDefaultLights(scene, kVeskFullLightRig);
  return scene;
}
