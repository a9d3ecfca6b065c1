#include "render/software/VeskSceneRender.h"

#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "core/Diagnostics.h"
#include "core/Failure.h"
#include "core/ScopeGuard.h"
#include "core/WaitCursor.h"
#include "materials/Image.h"
#include "materials/MaterialX.h"
#include "platform/toolbox/Cursors.h"
#include "render/software/RenderParams.h"
#include "render/software/SceneRenderHooks.h"
#include "render/software/Shade.h"
#include "render/software/SurfaceStyle.h"
#include "render/software/VeskRenderShadowMap.h"
#include "render/software/Visibility.h"
#include "scene/LightX.h"
#include "scene/Object.h"
#include "scene/SceneX.h"
#include "scene/ShadingInfo.h"
#include "scene/ShadingInterpTriangle.h"
#include "scene/VeskInterrupt.h"

namespace {

// The largest frame side the renderer accepts, in pixels.
constexpr double kMaxFrameSide = 65535;

// The fixed thumbnails of materials that render nothing of their own.
constexpr long kMatteSwatchPicture = 20800;
constexpr long kShadowCatcherSwatchPicture = 20801;
// The swatch scene's light that cartoon materials do without.
constexpr int kSwatchFillLight = 2;

LightX* lightAt(SceneX* scene, int i) {
  SceneMember* member = scene->light(i);
  return member && member->memberType() == SceneMember::kLight ? static_cast<LightX*>(member) : nullptr;
}

// The lights' state for one render: their shadow maps (lights only point
// at them) and their placement kept for shading. On every way out the maps
// are dropped, every light lets go of its map and its kept placement.
class RenderLights {
 public:
  explicit RenderLights(SceneX* s) : scene(s) {}
  ~RenderLights() {
    for (int i = 0; i < scene->lightCount(); ++i)
      if (LightX* light = lightAt(scene, i)) {
        light->setShadowMap(nullptr);
        light->endRender();
      }
  }
  RenderLights(const RenderLights&) = delete;
  RenderLights& operator=(const RenderLights&) = delete;

  void give(LightX* light, std::unique_ptr<ShadowDepthMap> map) {
    light->setShadowMap(map.get());
    if (map) maps.push_back(std::move(map));
  }

 private:
  SceneX* scene;
  std::vector<std::unique_ptr<ShadowDepthMap>> maps;
};

// Readies the lights: each enabled one stores its direction and, with
// shadows on, gets the map of what it sees. False when a light fails or the
// yield function interrupts.
bool prepareLights(SceneX* scene, const RenderParams& params, WaitCursor* cursor, RenderLights& lights) {
  const bool shadows = (params.flags & RenderParams::kShadows) != 0;
  RenderParams mapParams = params;
  mapParams.pixelAspect = 1.0f;
  for (int i = 0; i < scene->lightCount(); ++i) {
    if (cursor) cursor->SpinCursor(0);
    LightX* light = lightAt(scene, i);
    if (light && light->isEnabled()) {
      if (light->preprocessRender(shadows ? 1 : 0) != 0) return false;
      std::unique_ptr<ShadowDepthMap> map;
      if (shadows && light->getCastsShadows()) map = VeskRenderShadowMap(scene, light, mapParams);
      lights.give(light, std::move(map));
    }
    if (VeskIsInterrupted(0, 0)) return false;
  }
  return true;
}

// The shading record of every triangle of a tile, in the tile's order.
void buildShadingTriangles(const Tile& tile, ShadingInfo& s, qrArrayClass<ShadingInterpTriangle>& out) {
  const qrArrayClass<TileTriangle>& triangles = tile.getTriangles();
  out.expandTo(triangles.count);
  for (int k = 0; k < triangles.count; ++k) {
    const Origins& o = triangles.data[k].origins;
    out.data[k] = ShadingInterpTriangle();
    if (!o.object) continue;
    s.element = o.element;
    s.subTriangle = o.subTriangle;
    s.backFacing = 0;
    if (SurfaceMaterial* material = o.object->getElementMtl(o.element, true)) material->optimizeShadingInfo(&s);
    s.backFacing = (o.flags & Origins::kFacesCamera) ? 0 : 1;
    o.object->getShadingInterpTriangle(&s, &out.data[k]);
  }
}

// Shades and stores every covered pixel of a tile; false when the yield
// function interrupts.
bool shadeTile(Tile& tile, int index, int count, const ShadingInfo& s,
               const qrArrayClass<ShadingInterpTriangle>& triangles, const RenderParams& params, bool swatch,
               Image& image, ShadeStack& stack) {
  pixelStorageClass<RGBA8Bit>* pixels = image.storageAs<RGBA8Bit>();
  double* depths = image.depth();
  const VWindow& w = tile.getPixelWindow();
  for (int y = w.y0; y <= w.y1; ++y) {
    if (VeskIsInterrupted(index, count)) return false;
    if (y < 0 || y >= image.height) continue;
    for (int x = w.x0; x <= w.x1; ++x) {
      if (x < 0 || x >= image.width) continue;
      const PixelCoverage* records = tile.getPixelCoverage(x, y);
      if (!records) continue;
      double holdout = 0.0;
      bool shadedAny = false;
      Color c = shade(records, s, triangles, swatch, &holdout, shadedAny, &stack);
      if (params.unpremultiply && c.a != 0.0f && c.a != 1.0f) {
        const float k = 1.0f / c.a;
        c.r *= k;
        c.g *= k;
        c.b *= k;
      }
      RGBA8Bit p;
      c.CvtToRGB(&p);
      pixels->setPixel(x, y, &p);
      if (depths) depths[static_cast<std::size_t>(y) * image.width + x] = holdout;
    }
  }
  return true;
}

// The frame itself, after the image exists: lights, visibility, tiles.
bool renderFrame(SceneX* scene, const RenderParams& params, bool swatch, WaitCursor* cursor, Image& image) {
  RenderLights lights(scene);
  VeskSetInterrupted(false, 0);
  if (cursor) cursor->SpinCursor(0);
  if (VeskIsInterrupted(0, 0)) return false;

  // Render geometry is built now, before the shadow maps need it.
  for (int i = 0; i < scene->objectCount(); ++i)
    if (auto* object = dynamic_cast<Object*>(scene->object(i)); object && object->isEnabled()) object->localBounds(1);

  if (!prepareLights(scene, params, cursor, lights)) return false;

  if (cursor) cursor->SpinCursor(0);
  Visibility visibility(scene, params, nullptr, false);
  ShadingInfo s;
  // Shading sees the scene from the camera the visibility set-up chose.
  if (Camera* camera = visibility.getCamera()) {
    s.cameraMatrix = camera->worldMatrix();
    s.eye = s.cameraMatrix.origin();
    s.cameraSet = true;
  }
  ShadeStack stack;
  const int count = visibility.tileCount();
  for (int t = 0; t < count; ++t) {
    if (cursor) cursor->SpinCursor(0);
    Tile* tile = visibility.getTile(t);
    if (!tile) continue;
    qrArrayClass<ShadingInterpTriangle> triangles;
    buildShadingTriangles(*tile, s, triangles);
    if (!shadeTile(*tile, t, count, s, triangles, params, swatch, image, stack)) return false;
    visibility.removeTile(t);
    if (VeskIsInterrupted(t, count)) return false;
  }
  return true;
}

}  // namespace

Image* VeskSceneRender(SceneX* scene, RenderParams* params, bool spin, bool swatch) {
  if (!scene || !params) return nullptr;
  const double w = std::trunc(params->width), h = std::trunc(params->height);
  if (!(w >= 0 && h >= 0 && w <= kMaxFrameSide && h <= kMaxFrameSide)) {
    Diagnostics::report("render: a frame of %g x %g pixels cannot be rendered", params->width, params->height);
    return nullptr;
  }
  std::unique_ptr<Image> image;
  try {
    image = std::make_unique<Image>(static_cast<int>(w), static_cast<int>(h), 4, params->bitsPerChannel, nullptr, 0,
                                    params->withDepth);
    if (const auto hook = GetSceneRenderHooks().setStatusFlagsForRendering) hook();
    WaitCursor cursor(false);
    // The arrow comes back however the render ends.
    ScopeExit arrow([] { InitCursor(); });
    if (!renderFrame(scene, *params, swatch, spin ? &cursor : nullptr, *image)) return nullptr;
  } catch (const std::bad_alloc&) {
    throw Failure::allocation("frame render");
  }
  if (params->blurMode != 0) image->blurGauss(params->blurMode == 2, params->blurWidth, params->blurContrast, 0);
  return image.release();
}

namespace {

struct SwatchFrame {
  int width;
  int height;
  bool unpremultiply;
  bool swatch;
  bool composite;  // over the background of `background`
  eSwatchBackground background;
};

Image* renderSwatch(SceneX* scene, const SwatchFrame& frame) {
  RenderParams params;
  params.width = frame.width;
  params.height = frame.height;
  params.channels = 4;
  params.bitsPerChannel = 8;
  params.samplesPerSide = 3;
  params.maxTileArea = 10000;
  params.blurMode = 0;
  params.unpremultiply = frame.unpremultiply ? 1 : 0;
  std::unique_ptr<Image> image(VeskSceneRender(scene, &params, false, frame.swatch));
  if (!image) return nullptr;
  if (frame.composite) {
    const auto hook = GetSceneRenderHooks().swatchBackground;
    if (Image* background = hook ? hook(frame.background) : nullptr)
      if (image->over(background) != 0) return nullptr;
  }
  if (image->mirrorY() != 0) return nullptr;
  return image.release();
}

}  // namespace

Image* VeskSceneRenderLgtSwatch(SceneX* scene) {
  return renderSwatch(scene, {50, 50, true, false, true, eSwatchBackground::kLight});
}

Image* VeskSceneRenderDirection(SceneX* scene) {
  return renderSwatch(scene, {45, 45, false, false, true, eSwatchBackground::kDirection});
}

Image* VeskSceneRenderObjectStyleObject(SceneX* scene) {
  return renderSwatch(scene, {69, 78, false, true, false, eSwatchBackground::kMaterial});
}

Image* VeskSceneRenderMtlSwatch(SceneX* scene) {
  if (!scene) return nullptr;
  auto* ball = dynamic_cast<MaterialX*>(scene->material("ballMtl"));
  const int style = ball ? ball->getStyle() : kStyleStandard;
  if (style == kStyleMatte || style == kStyleShadowCatcher) {
    const auto hook = GetSceneRenderHooks().pictureResource;
    return hook ? hook(style == kStyleMatte ? kMatteSwatchPicture : kShadowCatcherSwatchPicture) : nullptr;
  }
  // The ball is dressed for its thumbnail only: its line settings and the
  // fill light come back as they were after the render.
  const double lineWidth = ball ? ball->getLineWidth() : 0.0;
  const bool thicken = ball && ball->getThickenSilhouette();
  LightX* fill = lightAt(scene, kSwatchFillLight);
  const bool fillDisabled = fill && !fill->isEnabled();
  ScopeExit restore([&] {
    if (ball) {
      ball->setLineWidth(lineWidth);
      ball->setThickenSilhouette(thicken);
    }
    if (fill) fill->setStatus(fillDisabled ? 1 : 0, DAGNode::kDisabled);
  });
  if (fill) fill->setStatus(style == kStyleCartoon ? 1 : 0, DAGNode::kDisabled);
  if (ball) {
    if (style == kStyleWireframe || style == kStyleHiddenLine) ball->setLineWidth(1.0);
    ball->setThickenSilhouette(false);
  }
  return renderSwatch(scene, {50, 50, false, true, true, eSwatchBackground::kMaterial});
}
