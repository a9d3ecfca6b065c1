/*
 * Brings the composition's active camera and light layers into the effect's scene. An update turns
 * the effect's time into composition time, places the scene camera, then maps the light layers;
 * the last host code of the earlier steps decides whether the layers are visited.
 * CompositionSuites holds the host's function tables for one call, and AEToQrCamera places cameras
 * and lights alike. SetCompositionUse changes the use flags together with saving or restoring the
 * scene's own camera and lights. It compares the request with the old flags, so they must still be
 * in place when it is called.
 */
#include "effect/EffectHostScene.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "app/TorvaAppAE.h"
#include "app/cameras/TorvaCameraManager.h"
#include "app/styles/TorvaLightManager.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/tracks/TorvaTrackManager.h"
#include "core/Failure.h"
#include "core/Matrix4.h"
#include "effect/EffectGlobals.h"
#include "effect/EffectParams.h"
#include "effect/HostScenePlacement.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/Camera.h"
#include "scene/LightX.h"
#include "scene/PresetProfiles.h"
#include "scene/SceneX.h"
#include "scene/Transform.h"

namespace {

// The host's suites for one update, each acquired when first needed and
// released at its end.
struct CompositionSuites {
  // All four suites are acquired here, in member order, and released in reverse when the struct
  // leaves scope. A refused suite leaves its accessor null, so callers test the table, and then
  // the function in it, before a call.
  explicit CompositionSuites(PF_InData* in_)
      : in(in_),
        face(in_, kAEGPPFInterfaceSuite, 1),
        layers(in_, kAEGPLayerSuite, 5),
        streams(in_, kAEGPStreamSuite, 4),
        lightTypes(in_, kAEGPLightSuite, 1) {}
  PF_InData* in;
  HostSuite face, layers, streams, lightTypes;
  const AEGP_PFInterfaceSuite1* pf() const { return face.as<AEGP_PFInterfaceSuite1>(); }
  const AEGP_LayerSuite5* layer() const { return layers.as<AEGP_LayerSuite5>(); }
  const AEGP_StreamSuite4* stream() const { return streams.as<AEGP_StreamSuite4>(); }
  const AEGP_LightSuite1* light() const { return lightTypes.as<AEGP_LightSuite1>(); }
};

// Stands in for the host's answer when a suite or function is absent, so callers handle that like
// a refused query.
constexpr A_Err kNoSuite = PF_Err_INVALID_CALLBACK;

// The 0 before the value asks for the stream with its expressions applied. When the function is
// absent, value is left untouched.
A_Err streamValue(const CompositionSuites& s, AEGP_LayerH layer, AEGP_LayerStream which, const A_Time& time,
                  AEGP_StreamVal2& value) {
  if (!s.stream() || !s.stream()->AEGP_GetLayerStreamValue) return kNoSuite;
  return s.stream()->AEGP_GetLayerStreamValue(layer, which, AEGP_LTimeMode_CompTime, &time, 0, &value);
}

// A failed activity query counts as active.
bool isActive(const CompositionSuites& s, AEGP_LayerH layer, const A_Time& time) {
  if (!s.layer() || !s.layer()->AEGP_IsVideoActive) return true;
  A_Boolean active = 1;
  if (s.layer()->AEGP_IsVideoActive(layer, AEGP_LTimeMode_CompTime, &time, &active) != 0) return true;
  return active != 0;
}

// Null past the last light and for a scene light that is not a LightX. The caller keeps i from
// being negative.
LightX* sceneLight(SceneX* scene, int i) {
  return scene && i < scene->lightCount() ? dynamic_cast<LightX*>(scene->light(i)) : nullptr;
}

// One light layer onto the next scene light (or light 0 when ambient); the
// last stream error of the layer.
A_Err mapLight(const CompositionSuites& s, SceneX* scene, AEGP_LayerH layer, const A_Time& time, double w, double h,
               double p, int& next, bool& mapped) {
  AEGP_LightType type = -1;
  if (!s.light() || !s.light()->AEGP_GetLightType || s.light()->AEGP_GetLightType(layer, &type) != 0) return 0;
  const bool ambient = IsAmbientLight(type);
  LightX* light = nullptr;
  // Light 0 is reserved for ambient layers, which all share it; the other layers take lights 1, 2,
  // 3 and so on through next.
  if (ambient) {
    light = sceneLight(scene, 0);
  } else {
    light = sceneLight(scene, next);
    // The composition may hold more light layers than the scene has lights, so the scene gains one
    // under a unique name.
    if (!light && scene) {
      char name[256] = {};
      VeskGetUniqueName(scene, "Light", name, nullptr);
      light = new LightX(scene, name);
    }
    // The slot is used up before the type is checked, so a layer whose type has no scene
    // counterpart still moves the following layers one light further.
    ++next;
    if (SceneLightTypeFor(type) < 0) return 0;
    if (light) light->setLightType(SceneLightTypeFor(type));
  }
  if (!light) return 0;
  // Without a placement the light is not switched on. The answer is still 0, so mapLights goes on
  // to the next layer.
  A_Matrix4 world{};
  if (!s.layer() || !s.layer()->AEGP_GetLayerToWorldXform ||
      s.layer()->AEGP_GetLayerToWorldXform(layer, &time, &world) != 0)
    return 0;
  AEToQrCamera(light, w, h, world, p);
  AEGP_StreamVal2 v{};
  // The host gives percentages and the scene takes fractions: 75 becomes 0.75. A stream that fails
  // leaves the light's present value.
  if (streamValue(s, layer, AEGP_LayerStream_INTENSITY, time, v) == 0) light->setIntensity(v.one_d / 100.0);
  if (streamValue(s, layer, AEGP_LayerStream_COLOR, time, v) == 0) {
    Color c{float(v.color.redF), float(v.color.greenF), float(v.color.blueF), float(v.color.alphaF)};
    // Ambient layers add up on the shared light: reds of 0.2 and 0.3 give 0.5. This relies on
    // mapLights having set the colour to zero first, otherwise each update would add to the one
    // before.
    if (ambient) {
      const Color& was = light->getColor();
      c = Color{c.r + was.r, c.g + was.g, c.b + was.b, c.a + was.a};
    }
    light->setColor(c);
  }
  double cone = 0, feather = 0;
  if (streamValue(s, layer, AEGP_LayerStream_CONE_ANGLE, time, v) == 0) cone = v.one_d;
  if (streamValue(s, layer, AEGP_LayerStream_CONE_FEATHER, time, v) == 0) feather = v.one_d;
  // With both values zero, or both queries failed, the light keeps the spot angles it has.
  if (cone != 0 || feather != 0) {
    double inner = 0, outer = 0;
    SpotHalfAngles(cone, feather, inner, outer);
    light->setSpotAngles(0, inner, outer);
  }
  if (streamValue(s, layer, AEGP_LayerStream_SHADOW_DARKNESS, time, v) == 0) light->setShadowDarkness(v.one_d / 100.0);
  // Halved, raised by one and cut to a whole number: a diffusion of 0 gives 1, 5 gives 3 and 10
  // gives 6.
  if (streamValue(s, layer, AEGP_LayerStream_SHADOW_DIFFUSION, time, v) == 0)
    light->setShadowSoftness(int(v.one_d * 0.5 + 1.0));
  // This last query alone supplies the answer; failures of the streams above are passed over. A
  // nonzero code ends the loop in mapLights after this layer, though the layer itself counts as
  // mapped.
  const A_Err last = streamValue(s, layer, AEGP_LayerStream_CASTS_SHADOWS, time, v);
  if (last == 0 && v.one_d != 0) light->setCastsShadows(true);
  // Clears the disabled status that mapLights put on the light, now that it has its type, place
  // and colour.
  light->setStatus(0, DAGNode::kDisabled);
  mapped = true;
  return last;
}

// Every scene light goes dark; then, unless an earlier query failed
// (visitLayers false), each active light layer lights one.
void mapLights(TorvaAppAE& app, const CompositionSuites& s, const A_Time& time, double w, double h, double p,
               bool visitLayers) {
  SceneX* scene = app.GetSceneManager() ? app.GetSceneManager()->GetScene() : nullptr;
  if (!scene) return;
  for (int i = 0; i < scene->lightCount(); ++i)
    if (LightX* light = sceneLight(scene, i)) {
      // Black is also the starting value for the sum of the ambient layers in mapLight.
      light->setColor(Color{0, 0, 0, 0});
      light->setStatus(1, DAGNode::kDisabled);
    }
  const AEGP_PFInterfaceSuite1* pf = s.pf();
  const AEGP_LayerSuite5* layers = s.layer();
  if (!pf || !layers || !pf->AEGP_GetEffectLayer || !layers->AEGP_GetLayerParentComp ||
      !layers->AEGP_GetCompNumLayers || !layers->AEGP_GetCompLayerByIndex || !layers->AEGP_GetLayerObjectType)
    return;
  AEGP_LayerH self = nullptr;
  AEGP_CompH comp = nullptr;
  A_long count = 0;
  // visitLayers is tested after the lights have been darkened, so a failed earlier query leaves
  // the scene with its lights off instead of in the state of the last update.
  if (pf->AEGP_GetEffectLayer(s.in->effect_ref, &self) != 0 || layers->AEGP_GetLayerParentComp(self, &comp) != 0 ||
      layers->AEGP_GetCompNumLayers(comp, &count) != 0 || !visitLayers)
    return;
  int next = 1;
  bool mapped = false;
  A_Err lastStream = 0;
  // A throw leaves lastStream at 0, so the loop carries on; an error code returned by mapLight
  // stops it.
  for (A_long i = 0; i < count && lastStream == 0; ++i) {
    try {
      AEGP_LayerH layer = nullptr;
      AEGP_ObjectType kind = AEGP_ObjectType_AV;
      if (layers->AEGP_GetCompLayerByIndex(comp, i, &layer) != 0 || !layer ||
          layers->AEGP_GetLayerObjectType(layer, &kind) != 0 || kind != AEGP_ObjectType_LIGHT ||
          !isActive(s, layer, time))
        continue;
      lastStream = mapLight(s, scene, layer, time, w, h, p, next, mapped);
    } catch (...) {
      // One layer's failure ends that layer only.
    }
  }
  // With no light layer mapped, the renderer's shadow setting is left alone and the lights stay
  // dark.
  if (!mapped) return;
  if (TorvaRenderer* renderer = app.GetRenderer()) renderer->SetRenderShadows(true);
  for (int i = next; i < scene->lightCount(); ++i)
    if (LightX* light = sceneLight(scene, i)) light->setStatus(1, DAGNode::kDisabled);
}

}  // namespace

void SetCompositionUse(TorvaAppAE& app, bool camera, bool lights) {
  SceneX* held = app.GetPreRunScene();
  // Saving or restoring happens on a change of flag alone. A second push with the flag already on
  // would save the composition's camera over the scene's own.
  if (TorvaCameraManager* cameras = app.GetCameraManager(); cameras && camera != app.useCompCamera) {
    if (camera)
      cameras->PushState(held);
    else
      cameras->PopState(held);
  }
  if (app.lightManager && lights != app.useCompLights) {
    if (lights)
      app.lightManager->PushState(held, true);
    else
      app.lightManager->PopState(held, true);
  }
  // Written last, because the comparisons above need the old values.
  app.useCompCamera = camera;
  app.useCompLights = lights;
}

double HostPixelAspect(const PF_InData* in, double w, double h) {
  // A zero denominator counts as square pixels; 10 over 11 gives about 0.909.
  const double ratio =
      in->pixel_aspect_ratio.den ? double(in->pixel_aspect_ratio.num) / double(in->pixel_aspect_ratio.den) : 1.0;
  if (in->appl_id != kHostMOTN) return ratio;
  return TorvaCameraManager::GetDefaultPixelAspectFromSize(int(w), int(h), ratio);
}

// mapLight passes its lights through here too, so both kinds get the same conversion from the
// host's matrix. A null camera is accepted and changes nothing.
int AEToQrCamera(Camera* camera, double width, double height, const A_Matrix4& matrix, double pixelAspect) {
  if (!camera) return 0;
  camera->setCameraMode(Camera::TRANSFORM);
  double rows[4][4];
  HostMatrixToScene(matrix, width, height, pixelAspect, rows);
  camera->localTransform().setMatrix(Matrix4(rows));
  camera->setProjectionType(Camera::PERSPECTIVE);
  camera->setUnderScanBorder(0.0);
  return 0;
}

void ApplyCompositionCameraAndLights(PF_InData* in, A_long time, bool explicitTime) {
  TorvaAppAE* app = TorvaAppAE::GetApp();
  if (!app) return;
  // The id is 0 before a successful registration and -1 after one that threw; neither lets the
  // composition be read.
  if (gPluginID <= 0) {
    if (!explicitTime) SetCompositionUse(*app, false, false);
    return;
  }
  if (!HostVersionAtLeast(in, 12, 10)) return;
  if (in->appl_id == kHostKeyG || in->appl_id == kHostMOTN || in->appl_id == kHostPrMr) {
    SetCompositionUse(*app, false, false);
    return;
  }
  CompositionSuites s(in);
  double w = double(int16_t(in->width)), h = double(int16_t(in->height));
  double p = HostPixelAspect(in, w, h);
  A_Time compTime{0, 1};
  const AEGP_PFInterfaceSuite1* pf = s.pf();
  A_Err lastQuery = pf && pf->AEGP_ConvertEffectToCompTime
                        ? pf->AEGP_ConvertEffectToCompTime(in->effect_ref, time, in->time_scale, &compTime)
                        : kNoSuite;
  // A normal update drops both flags and ends here. A motion-blur pass keeps its flags, and if
  // lights are in use it goes on to mapLights, which then just darkens them because lastQuery is
  // nonzero.
  if (lastQuery != 0) {
    if (!explicitTime) SetCompositionUse(*app, false, false);
    if (!app->useCompLights) return;
  }
  // A zero lastQuery also proves that pf is not null, which the calls below depend on.
  if (app->useCompCamera && lastQuery == 0) {
    AEGP_LayerH camera = nullptr;
    lastQuery = pf->AEGP_GetEffectCamera ? pf->AEGP_GetEffectCamera(in->effect_ref, &compTime, &camera) : kNoSuite;
    if (lastQuery == 0 && camera) {
      A_Matrix4 plane{};
      A_FpLong distance = 0;
      A_short planeW = 0, planeH = 0;
      if (pf->AEGP_GetEffectCameraMatrix &&
          pf->AEGP_GetEffectCameraMatrix(in->effect_ref, &compTime, &plane, &distance, &planeW, &planeH) == 0) {
        // The image plane's size replaces the record's for the lights as well, even when the
        // camera turns out to be inactive. If the query fails, the record's size stays.
        w = planeW;
        h = planeH;
      }
      if (isActive(s, camera, compTime)) {
        A_Matrix4 world{};
        const A_Err err = s.layer() && s.layer()->AEGP_GetLayerToWorldXform
                              ? s.layer()->AEGP_GetLayerToWorldXform(camera, &compTime, &world)
                              : kNoSuite;
        // This throw is outside the guard around the light pass, so it leaves the whole update
        // before the lights are mapped.
        if (err != 0) throw Failure::hostError(err, "the composition camera's matrix");
        p = HostPixelAspect(in, w, h);
        AEGP_StreamVal2 zoom{};
        // The zoom's code becomes lastQuery: if the zoom fails, the camera is still placed but the
        // light layers are not visited.
        lastQuery = streamValue(s, camera, AEGP_LayerStream_ZOOM, compTime, zoom);
        Camera* sceneCamera = app->GetCameraManager() ? app->GetCameraManager()->GetSceneCamera() : nullptr;
        // Without a zoom there is no field of view to give: the camera keeps its own.
        if (sceneCamera && lastQuery == 0) sceneCamera->setFieldOfView(HostCameraFieldOfView(w, p, zoom.one_d));
        AEToQrCamera(sceneCamera, w, h, world, p);
      }
    }
  }
  if (!app->useCompLights) return;
  try {
    mapLights(*app, s, compTime, w, h, p, lastQuery == 0);
  } catch (...) {
    // The light pass ends; the update goes on.
  }
}

A_Err SampleCompositionCamera(PF_InData* in, A_long time, int w, int h, double pixelAspect, Camera* camera,
                              bool& found) {
  found = false;
  CompositionSuites s(in);
  const AEGP_PFInterfaceSuite1* pf = s.pf();
  A_Time compTime{0, 1};
  A_Err last = pf && pf->AEGP_ConvertEffectToCompTime
                   ? pf->AEGP_ConvertEffectToCompTime(in->effect_ref, time, in->time_scale, &compTime)
                   : kNoSuite;
  if (last != 0) return last;
  AEGP_LayerH layer = nullptr;
  last = pf->AEGP_GetEffectCamera ? pf->AEGP_GetEffectCamera(in->effect_ref, &compTime, &layer) : kNoSuite;
  // A composition without a camera is not an error: the answer is 0 and found stays false.
  if (last != 0 || !layer) return last;
  found = true;
  A_Matrix4 world{};
  const A_Err err = s.layer() && s.layer()->AEGP_GetLayerToWorldXform
                        ? s.layer()->AEGP_GetLayerToWorldXform(layer, &compTime, &world)
                        : kNoSuite;
  if (err != 0) throw Failure::hostError(err, "the composition camera's matrix");
  AEGP_StreamVal2 zoom{};
  last = streamValue(s, layer, AEGP_LayerStream_ZOOM, compTime, zoom);
  // Half the width over the zoom is the tangent of half the angle: a width of 1920 and a zoom of
  // 960 give 45 degrees, doubled to 90. The constant turns radians into degrees.
  if (camera) camera->setFieldOfView(2.0 * std::atan2(double(w / 2), zoom.one_d) * 57.2957786667);
  AEToQrCamera(camera, w, h, world, pixelAspect);
  return last;
}

void ReadCompositionSwitches(PF_InData* in, PF_ParamDef* params[], bool camera, bool lights) {
  TorvaAppAE* app = TorvaAppAE::GetApp();
  if (!app) return;
  bool useCamera = app->useCompCamera, useLights = app->useCompLights;
  if (camera) {
    InitHostCameraUI(in, params);
    // InitHostCameraUI writes the box's value straight into the app. The swap takes that value out
    // and puts the old flag back, so SetCompositionUse can see the change: with the flag off and
    // the box on, useCamera ends true and the app's flag false, and the scene camera is saved.
    std::swap(useCamera, app->useCompCamera);
  }
  if (lights) {
    InitHostLightsUI(in, params);
    std::swap(useLights, app->useCompLights);
  }
  SetCompositionUse(*app, useCamera, useLights);
}
