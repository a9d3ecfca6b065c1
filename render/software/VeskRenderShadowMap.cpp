#include "render/software/VeskRenderShadowMap.h"

#include <algorithm>

#include "core/ScopeGuard.h"
#include "render/software/RenderContext.h"
#include "render/software/RenderParams.h"
#include "render/software/TileWorkers.h"
#include "render/software/Visibility.h"
#include "scene/CameraX.h"
#include "scene/LightX.h"
#include "scene/Object.h"
#include "scene/SceneX.h"
#include "scene/VeskInterrupt.h"

namespace {

// Two surfaces closer than this count as one.
constexpr double kSameSurface = 0.01;

// Places the temporary camera along the light's direction. Its orientation
// is the one the look-at placement gives, so the fitted box is measured in
// the camera's own frame whatever roll the light has.
void aimCamera(CameraX* camera, const Vector3& eye, const Vector3& direction) {
  camera->setCameraMode(Camera::LOOKAT);
  camera->setEye(eye);
  camera->setTarget(eye + direction);
}

// The bounds, in the frame of toFrame, of the world boxes of every object
// enabled for rendering.
Bounds3 sceneBoxIn(Scene* scene, const Matrix4& toFrame) {
  Bounds3 box;
  for (int i = 0; i < scene->objectCount(); ++i) {
    auto* object = dynamic_cast<Object*>(scene->object(i));
    if (!object || !object->isEnabledForRendering()) continue;
    const Bounds3 b = object->worldBounds(1);
    if (b.minX > b.maxX) continue;
    for (int k = 0; k < 8; ++k) {
      const Vector3 corner((k & 1) ? b.maxX : b.minX, (k & 2) ? b.maxY : b.minY, (k & 4) ? b.maxZ : b.minZ);
      box.expand(toFrame * corner);
    }
  }
  return box;
}

// Fills the map from the tiles: one sample per cell, every surface kept.
// Each tile writes its own cells and keeps its own valid area; the areas
// join once every tile is done. False when the yield function interrupted.
bool fillMap(Visibility& visibility, ShadowDepthMap& map, int threads) {
  const int count = visibility.tileCount();
  std::vector<PooledTileMemory> memories(static_cast<std::size_t>(tileWorkerCount(count, threads)));
  std::vector<Bounds2> areas(static_cast<std::size_t>(count));
  TileJobs jobs;
  jobs.render = [&](int t, int worker, TileRowReport& report) {
    ScopeExit drop([&visibility, t] { visibility.removeTile(t); });
    Tile* tile = visibility.getTile(t, memories[worker].get());
    const VWindow& w = tile->getPixelWindow();
    for (int y = w.y0; y <= w.y1; ++y) {
      if (!report.row()) return false;
      for (int x = w.x0; x <= w.x1; ++x) {
        const SubPixelCoverage* front = tile->fragmentsAt(x, y);
        if (!front) continue;
        double value = 0.0;
        for (const SubPixelCoverage* e = front->next; e; e = e->next)
          if (e->depth >= front->depth + kSameSurface) {
            value = (front->depth + e->depth) / 2.0;
            break;
          }
        if (map.storeDepth(x, y, value) && value > 0.0) areas[t].expand(x, y);
      }
    }
    return true;
  };
  jobs.atRow = [count](int t) { return !VeskIsInterrupted(t, count); };
  jobs.atTileEnd = [](int) { return !VeskIsInterrupted(0, 0); };
  if (!runTiles(count, threads, jobs)) return false;
  for (const Bounds2& area : areas) map.addValidArea(area);
  return true;
}

}  // namespace

std::unique_ptr<ShadowDepthMap> VeskRenderShadowMap(Scene* scene, LightX* light, const RenderParams& params,
                                                    RenderContext* context) {
  const int type = light->getLightType();
  if (type != LightX::DIRECTIONAL && type != LightX::SPOT) return nullptr;
  const int size = std::clamp(params.shadowMapSize, 1, LightX::kMaxShadowMapRes);
  // The temporary camera lives in a scene of its own, so the rendered scene
  // never sees it.
  SceneX holder;
  auto* camera = new CameraX(&holder, "shadowmapLight");
  const Matrix4& lightWorld = light->worldMatrix();
  // A light shines along its local -z axis.
  const Vector3 direction = unit(lightWorld * Vector3(0, 0, -1) - lightWorld.origin());
  double w = 0, h = 0, range = 0, margin = 0;
  bool anything = true;
  if (type == LightX::DIRECTIONAL) {
    aimCamera(camera, Vector3::zero(), direction);
    const Matrix4 orientation = camera->worldMatrix();
    const Bounds3 box = sceneBoxIn(scene, inverse(orientation));
    w = box.maxX - box.minX;
    h = box.maxY - box.minY;
    range = box.maxZ - box.minZ;
    margin = 0.05 * range;
    anything = w > 0 && h > 0;
    if (anything) {
      const Vector3 eyeInFrame(box.minX + w / 2, box.minY + h / 2, box.maxZ + margin);
      aimCamera(camera, orientation * eyeInFrame, direction);
      camera->setProjectionType(Camera::ORTHOGRAPHIC);
      camera->setOrthoWidth(w);
      camera->setAspectRatio(w / h);
      camera->setScaleVertically(true);
      // The whole box lies from margin to range + margin in front of the camera.
      if (range > 0) camera->setClipDistance(margin / 2, range + 2 * margin);
    }
  } else {
    aimCamera(camera, lightWorld.origin(), direction);
    double inner = 0, outer = 0;
    light->getSpotAngles(0, &inner, &outer);
    camera->setProjectionType(Camera::PERSPECTIVE);
    camera->setAspectRatio(1.0);
    camera->setScaleVertically(false);
    camera->setAperture(1.0);
    camera->setFieldOfView(std::clamp(2 * outer, 1e-3, kMaxSpotMapFieldOfView));
  }
  auto map = std::make_unique<ShadowDepthMap>(type == LightX::DIRECTIONAL, camera->worldMatrix(), size, size,
                                              light->getShadowSoftness());
  if (type == LightX::SPOT) {
    double inner = 0, outer = 0;
    light->getSpotAngles(0, &inner, &outer);
    map->spotAngle = outer;
    map->lens = camera->getLens();
  } else {
    map->setBBox(-w / 2, -h / 2, 0, w / 2, h / 2, range + margin);
  }
  // Nothing to render: a map that lights everything.
  if (!anything) return map;

  RenderParams pass;
  pass.width = pass.height = size;
  pass.samplesPerSide = 1;
  pass.allowOpaque = 0;
  pass.threads = params.threads;
  std::unique_ptr<RenderContext> own;
  if (!context) {
    own = std::make_unique<RenderContext>(pass, false);
    context = own.get();
  }
  Visibility visibility(scene, pass, camera, true, context);
  if (!fillMap(visibility, *map, context->threads())) return nullptr;
  map->growValidArea(map->getKernelSize() + 1);
  return map;
}
