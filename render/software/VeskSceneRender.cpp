#include "render/software/VeskSceneRender.h"

#include <algorithm>
#include <atomic>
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
#include "render/software/FrameJobs.h"
#include "render/software/RenderContext.h"
#include "render/software/RenderParams.h"
#include "render/software/SceneRenderHooks.h"
#include "render/software/Shade.h"
#include "render/software/SurfaceStyle.h"
#include "render/software/TileShading.h"
#include "render/software/TileWorkers.h"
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

// The lights of a frame: each enabled one joins the context with its
// placement and, with shadows on, the map of what it sees.
struct FrameLights {
  std::vector<LightX*> enabled, casting;
};

FrameLights frameLights(SceneX* scene, const RenderParams& params) {
  const bool shadows = (params.flags & RenderParams::kShadows) != 0;
  FrameLights lights;
  for (int i = 0; i < scene->lightCount(); ++i) {
    LightX* light = lightAt(scene, i);
    if (!light || !light->isEnabled()) continue;
    lights.enabled.push_back(light);
    lights.casting.push_back(shadows && light->getCastsShadows() ? light : nullptr);
  }
  return lights;
}

// The parameters of the frame's shadow maps.
RenderParams mapParamsOf(const RenderParams& params) {
  RenderParams mapParams = params;
  mapParams.pixelAspect = 1.0f;
  return mapParams;
}

// Makes the lights' maps, side by side, with the frame's set-up filed
// alongside them, and adds the lights to the context. False when the yield
// function interrupts.
bool prepareLights(const FrameLights& lights, ShadowMapRender& shadowMaps, Visibility* visibility,
                   RenderContext& context, WaitCursor* cursor) {
  if (cursor) cursor->SpinCursor(0);
  std::vector<std::unique_ptr<ShadowDepthMap>> maps;
  std::vector<Visibility*> alongside;
  if (visibility) alongside.push_back(visibility);
  const bool made = shadowMaps.make(alongside, &maps);
  // Asked once the maps are done, stopped or not.
  if (VeskIsInterrupted(0, 0) || !made) return false;
  for (std::size_t i = 0; i < lights.enabled.size(); ++i) context.addLight(lights.enabled[i], std::move(maps[i]));
  return true;
}

// What a thread keeps for every tile it renders: its fragment memory (kept
// from frame to frame), the walk of its pixels' shading and the buffer of
// the shading records it let go last. Each starts on a cache line of its
// own: the walk's fields are written for every pixel, and a neighbour
// reading its own on the same line would wait for every write.
struct alignas(64) FrameWorker {
  PooledTileMemory memory;
  ShadeStack stack;
  SpareRecords records;
};

// The samples of one band of a tile's rows: the fragments of a band stay
// in the cache while its pixels are shaded, and a thread holds the memory
// of one band, not of a whole tile. A band's list heads (8 bytes a
// sample) and fragments (24 bytes each) then stay within a core's 1 MB
// second-level cache, with room for the shading's reads.
constexpr int kBandSamples = 1 << 14;

// A frame's triangle costs about as much to set up as this many covered
// samples to shade, and a pixel row's walk about as much as this many
// (measured on the title's tiles).
constexpr JobCosts kFrameCosts{140.0, 240.0};

// Scan-converts pixel rows first to last of a tile band after band, and
// shades and stores every covered pixel with the tile's records, started
// already; false when the render stops or building the records failed.
bool shadeTile(Tile& tile, int first, int last, TileRowReport& report, const ShadingInfo& s, const RenderParams& params,
               SharedTileShading& shading, const std::vector<RenderLight>& lights, FrameWorker& worker, Image& image,
               ShadowMapRender* maps) {
  pixelStorageClass<RGBA8Bit>* pixels = image.storageAs<RGBA8Bit>();
  double* depths = image.depth();
  const VWindow& w = tile.getPixelWindow();
  const int rowSamples = (tile.getWindow().x1 - tile.getWindow().x0 + 1) * tile.getSamples();
  const int band = std::max(1, kBandSamples / std::max(1, rowSamples));
  // Records that other bands still build are waited for once the first
  // rows are scan-converted.
  const ShadingRecords* records = shading.built();
  // Every pixel shades from the frame's sample, held by the walk.
  const ShadingInfo& sample = worker.stack.hold(s);
  for (int y = first; y <= last; ++y) {
    if (!report.row()) return false;
    if ((y - first) % band == 0)
      tile.renderPixelRows(worker.memory.get(), y, std::min(last, y + band - 1),
                           records ? records->rows.data() : nullptr, records ? records->lines.data() : nullptr);
    // Nothing is shaded before the maps are made and the lights hold them.
    if (maps && y == first && !maps->awaitMaps()) return false;
    if (!records && !(records = shading.finish())) return false;
    tile.weighCornersOf(records->corners.data());
    if (y < 0 || y >= image.height) continue;
    // Only the pixels whose samples hold fragments are asked for records.
    const Tile::Columns covered = tile.coveredPixels(y);
    const int from = std::max({w.x0, covered.first, 0}), to = std::min({w.x1, covered.last, image.width - 1});
    // Pixels in memory are stored in place: x and y lie inside the image,
    // where the general store's clamp changes nothing.
    RGBA8Bit* const row = pixels->pixels && y < pixels->height && image.width <= pixels->width
                              ? pixels->pixels + static_cast<std::size_t>(y) * pixels->width
                              : nullptr;
    for (int x = from; x <= to; ++x) {
      const PixelCoverage* coverage = tile.getPixelCoverage(x, y);
      if (!coverage) continue;
      double holdout = 0.0;
      bool shadedAny = false;
      Color c = shade(coverage, sample, records->triangles, records->materials.data(), lights, &holdout, shadedAny,
                      &worker.stack);
      if (params.unpremultiply && c.a != 0.0f && c.a != 1.0f) {
        const float k = 1.0f / c.a;
        c.r *= k;
        c.g *= k;
        c.b *= k;
      }
      RGBA8Bit p;
      c.CvtToRGB(&p);
      if (row)
        row[x] = p;
      else
        pixels->setPixel(x, y, &p);
      if (depths) depths[static_cast<std::size_t>(y) * image.width + x] = holdout;
    }
  }
  return true;
}

// Whether the image's pixels lie in memory, where tiles on several threads
// may each write their own.
bool pixelsInMemory(const Image& image) {
  const pixelStorageClass<RGBA8Bit>* pixels = image.storageAs<RGBA8Bit>();
  return pixels && pixels->pixels;
}

// The frame itself, after the image exists: lights, visibility, tiles.
bool renderFrame(SceneX* scene, const RenderParams& params, bool swatch, WaitCursor* cursor, Image& image) {
  VeskSetInterrupted(false, 0);
  if (cursor) cursor->SpinCursor(0);
  if (VeskIsInterrupted(0, 0)) return false;

  RenderContext context(params, swatch);
  // Render geometry is built now, at the context's quality, before the
  // shadow maps need it.
  for (int i = 0; i < scene->objectCount(); ++i)
    if (auto* object = dynamic_cast<Object*>(scene->object(i)); object && object->isEnabled())
      object->renderBounds(context.draftGeometry());
  timelineStep("render geometry");
  const FrameLights lights = frameLights(scene, params);
  // The maps' objects are readied first, then the frame's: readying an
  // object for a map works out its world matrix, which marks the world
  // arrays that the frame's readying brings up to date stale.
  const RenderParams mapParams = mapParamsOf(params);
  ShadowMapRender shadowMaps(scene, lights.casting, mapParams, &context);
  timelineStep("maps readied");
  // Declared before the set-up: its tiles give their memory back to them.
  std::vector<FrameWorker> workers;
  std::unique_ptr<Visibility> frameSet;
  // Objects built at another detail than the maps' are rebuilt by the
  // frame's readying: such a frame is readied once the maps are made.
  const bool alongside = ShadowMapRender::sharesGeometry(mapParams);
  const int threads = pixelsInMemory(image) ? context.threads() : 1;
  if (alongside) {
    frameSet = std::make_unique<Visibility>(scene, params, nullptr, false, &context, Visibility::Deferred{});
    if (threads > 1) frameSet->guessCostsWith(kFrameCosts);
    timelineStep("frame readied");
  }

  // The frame's jobs, cut once its set-up is filed: on the calling thread
  // before the tiles, or before the maps' cells when the tiles run beside
  // their finishing.
  ShadingInfo s;
  std::vector<FrameJob> plan;
  int count = 0;
  // The jobs of each tile not yet done: the last to leave lets the tile and
  // its shading records go.
  std::vector<std::atomic<int>> bandsLeft;
  std::vector<SharedTileShading> shading;
  // The yield function hears of a tile's end once, when its last job ends:
  // it is asked as often however the tiles were cut. Only the calling
  // thread counts these.
  std::vector<int> endsLeft;
  const auto cutTiles = [&](int workerCount) {
    Visibility& visibility = *frameSet;
    if (cursor) cursor->SpinCursor(0);
    // Shading sees the scene from the camera the visibility set-up chose.
    if (Camera* camera = visibility.getCamera()) {
      s.cameraMatrix = camera->worldMatrix();
      s.eye = s.cameraMatrix.origin();
      s.cameraSet = true;
    }
    plan = frameJobs(visibility, threads, kFrameCosts);
    count = static_cast<int>(plan.size());
    const auto tiles = static_cast<std::size_t>(visibility.tileCount());
    bandsLeft = std::vector<std::atomic<int>>(tiles);
    shading = std::vector<SharedTileShading>(tiles);
    endsLeft.assign(tiles, 0);
    for (const FrameJob& job : plan) {
      bandsLeft[job.tile].fetch_add(1, std::memory_order_relaxed);
      ++endsLeft[job.tile];
    }
    workers.resize(static_cast<std::size_t>(workerCount < 0 ? tileWorkerCount(count, threads) : workerCount));
    timelineStep("tiles' jobs cut");
    return count;
  };
  // Set while the tiles run beside the maps' finishing.
  ShadowMapRender* awaiting = nullptr;
  TileJobs jobs;
  // What the yield function hears counts jobs.
  jobs.render = [&](int j, int w, TileRowReport& report) {
    Visibility& visibility = *frameSet;
    const FrameJob& job = plan[j];
    FrameWorker& worker = workers[w];
    // A tile goes when its jobs are done or stopped.
    ScopeExit drop([&visibility, &bandsLeft, &shading, &worker, t = job.tile] {
      if (bandsLeft[t].fetch_sub(1, std::memory_order_acq_rel) != 1) return;
      shading[t].release(worker.records);
      visibility.removeTile(t);
    });
    const Tile* tile = visibility.usedTile(job.tile);
    if (!tile) return true;
    shading[job.tile].start(*tile, context, s, worker.records);
    // The band's fragment memory goes back to the worker with it.
    Tile rows(Tile::RowsOf{*tile});
    return shadeTile(rows, job.first, job.last, report, s, params, shading[job.tile], context.lights(), worker, image,
                     awaiting);
  };
  jobs.atRow = [&count](int j) { return !VeskIsInterrupted(j, count); };
  jobs.atTileEnd = [&plan, &endsLeft, &count, cursor](int j) {
    if (--endsLeft[plan[j].tile] > 0) return true;
    if (cursor) cursor->SpinCursor(0);
    return !VeskIsInterrupted(j, count);
  };

  if (alongside && threads > 1) {
    // The tiles are taken as threads run out of the maps' jobs: each
    // scan-converts its first rows, which read no map, then helps finish
    // the maps before it shades. The lights are added with their maps by
    // the thread that finished the last; the context holds the maps once
    // the yield function has heard of every map's rows.
    if (cursor) cursor->SpinCursor(0);
    awaiting = &shadowMaps;
    JobsAfterMaps after;
    after.cut = [&cutTiles, threads] { return cutTiles(threads); };
    after.jobs = jobs;
    after.made = [&lights, &context](const std::vector<const ShadowDepthMap*>& maps) {
      for (std::size_t i = 0; i < lights.enabled.size(); ++i) context.addLight(lights.enabled[i], maps[i]);
    };
    after.held = [&context](std::vector<std::unique_ptr<ShadowDepthMap>>& maps) {
      for (auto& map : maps) context.holdShadowMap(std::move(map));
    };
    std::vector<std::unique_ptr<ShadowDepthMap>> none;
    const bool went = shadowMaps.make({frameSet.get()}, &none, after);
    if (after.ran) return went;
    // The maps were made as without the tiles.
    awaiting = nullptr;
    // Asked once the maps are done, stopped or not.
    if (VeskIsInterrupted(0, 0) || !went) return false;
    for (std::size_t i = 0; i < lights.enabled.size(); ++i) context.addLight(lights.enabled[i], std::move(none[i]));
  } else if (!prepareLights(lights, shadowMaps, frameSet.get(), context, cursor)) {
    return false;
  }
  timelineStep("lights added");
  if (!alongside) frameSet = std::make_unique<Visibility>(scene, params, nullptr, false, &context);
  cutTiles(-1);
  return runTiles(count, threads, jobs);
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
