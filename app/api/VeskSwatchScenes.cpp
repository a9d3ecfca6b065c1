#include "app/api/VeskSwatchScenes.h"

#include "app/api/SceneInitPresets.h"
#include "app/api/VeskPutMember.h"
#include "app/api/VeskSceneInit.h"
#include "core/Bounds3.h"
#include "core/Color.h"
#include "core/Vector3.h"
#include "materials/MaterialX.h"
#include "scene/CameraX.h"
#include "scene/Group.h"
#include "scene/LightX.h"
#include "scene/ObjectP.h"
#include "scene/ObjectX.h"
#include "scene/SceneX.h"

namespace {

constexpr double kFitMargin = 0.1;

CameraX* swatchCamera(SceneX* scene, const Vector3& target, const Vector3& eye) {
  auto* camera = new CameraX(scene, "dflt_cam");
  camera->setTarget(target);
  camera->setEye(eye);
  camera->localTransform().setTranslation(eye);
  camera->setClipDistance(0.1, 10000);
  return camera;
}

// Copies the source's enabled lights; false when there is no source.
bool copyLights(SceneX* scene, const SceneX* source) {
  if (!source) return false;
  for (int i = 0; i < source->lightCount(); ++i) {
    auto* light = dynamic_cast<const LightX*>(source->light(i));
    if (light && light->isEnabled()) new LightX(scene, light->name(), light);
  }
  return true;
}

LightX* addLight(SceneX* scene, const char* name, int type, const Color& color) {
  auto* light = new LightX(scene, name);
  light->setLightType(type);
  light->setFalloffType(LightX::NONE);
  light->setColor(color);
  light->setIntensity(1.0);
  return light;
}

// A copy of the presets scene's object under the name, as its own kind;
// none when the presets lack it.
Object* copyPreset(SceneX* scene, const char* preset, const char* name) {
  Object* source = sceneInitPresetObject(preset);
  // An extruded object brings its face outline and its style along: named
  // only, they would lead nowhere here and the object would have no shape.
  if (auto* extruded = dynamic_cast<ObjectX*>(source))
    return dynamic_cast<Object*>(VeskPutMember(scene, extruded, ePutRenamed, name));
  if (auto* polygonal = dynamic_cast<ObjectP*>(source)) return new ObjectP(scene, name, polygonal);
  return nullptr;
}

// The preset copy under the group "parent", its centre (raised by `lift`
// in y) made its origin and moved to the world origin.
Object* centredPreset(SceneX* scene, const char* preset, const char* name, double lift) {
  new Group(scene, "parent");
  Object* object = copyPreset(scene, preset, name);
  if (!object) return nullptr;
  object->setParent("parent");
  // An extruded object without its face or style has no shape to centre
  // (and asking for one is an error).
  if (auto* extruded = dynamic_cast<ObjectX*>(object);
      extruded && (!extruded->getFaceProfile() || !extruded->getExtrusionStyle()))
    return object;
  const Bounds3 box = object->localBounds(0);
  if (box.isNull()) return object;
  const Vector3 origin = (box.minCorner() + box.maxCorner()) * 0.5 + Vector3(0, lift, 0);
  Transform& t = object->localTransform();
  t.setOrigin(origin);
  t.setTranslation(-origin);
  return object;
}

void lockedMaterial(SceneX* scene, const char* name, const Color& diffuse) {
  auto* material = new MaterialX(scene, name);
  material->locked = true;
  material->setDiffuse(diffuse);
}

}  // namespace

SceneX* VeskRenderballSceneInit(const char* name, const SceneX* lightSource) {
  auto* scene = new SceneX(name);
  CameraX* camera = swatchCamera(scene, Vector3(0, 0, 0), Vector3(0, 0, 300));
  camera->setProjectionType(Camera::ORTHOGRAPHIC);
  camera->setFieldOfView(50);
  if (!copyLights(scene, lightSource)) addDefaultLights(scene, kVeskSwatchLightRig);
  Object* ball = copyPreset(scene, "sphere", "ball");
  new MaterialX(scene, "ballMtl");
  if (ball) ball->setMtlListName(0, "ballMtl", true);
  camera->fitAll(kFitMargin);
  return scene;
}

SceneX* VeskObjectStyleObjectSceneInit(const char* name, const SceneX* lightSource) {
  auto* scene = new SceneX(name);
  CameraX* camera = swatchCamera(scene, Vector3(8.294476, 8.294476, 8.294476), Vector3(300, 500, 500));
  camera->setLensType("5");
  camera->setProjectionType(Camera::PERSPECTIVE);
  camera->setAspectRatio(1.919003);
  camera->setLens(200);
  camera->setAperture(35);
  camera->setDistance(355.455464);
  camera->setTumbleLeftRight(30);
  camera->setTumbleUpDown(-20);
  camera->setOrthoWidth(235.580179);
  if (!copyLights(scene, lightSource)) addDefaultLights(scene, kVeskFullLightRig);
  centredPreset(scene, "defaultObjXStyleObject", "oStyleObject", 0);
  lockedMaterial(scene, "defaultMtl", Color(0.8f, 0.8f, 0.8f, 1.0f));
  return scene;
}

SceneX* VeskDirectionSceneInit(const char* name, const SceneX* lightSource) {
  auto* scene = new SceneX(name);
  CameraX* camera = swatchCamera(scene, Vector3(0, 0, 0), Vector3(0, 0, 100));
  camera->setProjectionType(Camera::ORTHOGRAPHIC);
  camera->setFieldOfView(50);
  camera->setOrthoWidth(125);
  if (!copyLights(scene, lightSource)) {
    addLight(scene, "Ambient", LightX::AMBIENT, Color(0.5f, 0.5f, 0.5f, 1.0f));
    LightX* key = addLight(scene, "Light 1", LightX::DIRECTIONAL, Color(1.0f, 1.0f, 1.0f, 1.0f));
    key->localTransform().setRotation(Vector3(-90, 0, 0));
  }
  if (Object* arrow = centredPreset(scene, "directionIcon", "arrow", 10))
    arrow->localTransform().setRotation(Vector3(-90, 0, 0));
  lockedMaterial(scene, "defaultMtl", Color(0.5f, 0.5f, 0.5f, 1.0f));
  return scene;
}
