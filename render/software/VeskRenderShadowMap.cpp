#include "render/software/VeskRenderShadowMap.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "core/ScopeGuard.h"
#include "render/software/FrameJobs.h"
#include "render/software/RenderContext.h"
#include "render/software/RenderParams.h"
#include "render/software/Tile.h"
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

// The depth half-way between the front surface of a cell and the next one
// behind it, 0 when there is none.
double cellDepth(const SubPixelCoverage* front) {
  for (const SubPixelCoverage* e = front->next; e; e = e->next)
    if (e->depth >= front->depth + kSameSurface) return (front->depth + e->depth) / 2.0;
  return 0.0;
}

// One light's map while it is made: the temporary camera, which lives in a
// scene of its own so that the rendered scene never sees it, and the set-up
// of what the light sees.
struct MapPass {
  SceneX holder;
  CameraX* camera = nullptr;
  std::unique_ptr<ShadowDepthMap> map;
  // The map while its cells are filled and finished, held on once `map`
  // is handed on: threads helping the finishing may still look at it.
  ShadowDepthMap* cells = nullptr;
  std::unique_ptr<Visibility> visibility;
  // Per job, the cells it filled, and those it stored another depth but 0
  // in (none above 0).
  std::vector<Bounds2> areas, others;
  std::atomic<int> jobsLeft{0};
  // The pass along the rows of the map's depth ranges, in pieces that
  // threads out of jobs share: open once the rows are known.
  int rangeRows = 0;
  std::atomic<bool> rangesOpen{false};
  std::atomic<int> nextRangePiece{0}, rangePiecesDone{0};
};

// The rows of a piece of the depth ranges' pass.
constexpr int kRangeRowsPiece = 16;

int rangePieces(const MapPass& pass) { return (pass.rangeRows + kRangeRowsPiece - 1) / kRangeRowsPiece; }

// Passes pieces of the map's range rows until none is left to take.
void passRangePieces(MapPass& pass, double* scratch) {
  const int pieces = rangePieces(pass);
  for (int piece; (piece = pass.nextRangePiece.fetch_add(1, std::memory_order_relaxed)) < pieces;) {
    pass.cells->passRangeRows(piece * kRangeRowsPiece, std::min(pass.rangeRows, (piece + 1) * kRangeRowsPiece) - 1,
                              scratch);
    pass.rangePiecesDone.fetch_add(1, std::memory_order_release);
  }
}

// A thread out of jobs takes pieces of any map whose ranges are being
// built; nothing when none is.
void helpFinish(const std::vector<MapPass*>& passes) {
  for (MapPass* pass : passes) {
    if (!pass->rangesOpen.load(std::memory_order_acquire) ||
        pass->nextRangePiece.load(std::memory_order_relaxed) >= rangePieces(*pass))
      continue;
    // Made before a piece is taken: the piece's owner waits for every piece
    // taken.
    std::vector<double> scratch(pass->cells->rangeScratch());
    passRangePieces(*pass, scratch.data());
  }
}

// Once every tile of a map is filled: its valid area, and its depth
// ranges, worked out by the thread that filled its last tile while the
// others go on with the other maps; threads out of jobs share the pass
// along the ranges' rows. Every row is passed alike by any thread, and the
// columns after all of them by this one: the same bits however shared.
void finishMap(MapPass& pass) {
  // Every row was cleared before the first job stored a depth.
  Bounds2 written;
  for (const std::vector<Bounds2>* cells : {&pass.areas, &pass.others})
    for (const Bounds2& area : *cells)
      if (!area.isNull()) {
        written.expand(area.minX, area.minY);
        written.expand(area.maxX, area.maxY);
      }
  pass.cells->settleWritten(written);
  for (const Bounds2& area : pass.areas) pass.cells->addValidArea(area);
  pass.cells->growValidArea(pass.cells->getKernelSize() + 1);
  const int rows = pass.cells->startDepthRanges();
  if (rows == 0) return;
  std::vector<double> scratch(pass.cells->rangeScratch());
  pass.rangeRows = rows;
  pass.rangesOpen.store(true, std::memory_order_release);
  passRangePieces(pass, scratch.data());
  // The pieces others took are under way.
  while (pass.rangePiecesDone.load(std::memory_order_acquire) < rangePieces(pass)) std::this_thread::yield();
  pass.cells->endDepthRanges();
}

// The cell jobs aimed at per thread: a band of a map's tile does little for
// each cell, and walks its tile's triangles again.
constexpr int kMapJobsPerThread = 2;
// A map's cell costs little against setting up its triangles and walking
// its rows (measured on the title's maps).
constexpr JobCosts kMapCosts{11.0, 90.0};

// The hand-over of the maps to the jobs that run after their cells on the
// same threads.
struct Handover {
  JobsAfterMaps* after = nullptr;
  // Gives every map to after->made (on the thread that finished the last),
  // and to after->held (on the calling thread).
  std::function<void()> hand, hold;
  std::atomic<int> mapsLeft{0};
  // Every map handed on; a map's job stopped or failed, so that not every
  // map will be.
  std::atomic<bool> made{false}, stopped{false};
  // On the calling thread: the question asked once the maps are done.
  bool asked = false;

  // On the calling thread: the question, then the maps kept when made.
  bool ask() {
    asked = true;
    const bool interrupted = VeskIsInterrupted(0, 0);
    if (made.load(std::memory_order_acquire)) hold();
    return !interrupted;
  }

  // On the thread that finished a map: the last hands them on.
  void mapFinished() {
    if (mapsLeft.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    hand();
    made.store(true, std::memory_order_release);
  }
};

// Fills the maps from their tiles, every map's tiles on the threads at
// once, the costliest first and a costly tile cut into bands of its rows:
// one sample per cell, every surface kept. Each job writes its own cells
// and keeps its own valid area; the areas join once every job of the map is
// done. False when the yield function interrupted. With a hand-over, the
// jobs after the maps follow theirs on the same threads.
bool fillMaps(const std::vector<MapPass*>& passes, int threads, Handover* handover = nullptr) {
  std::vector<Visibility*> sets;
  for (MapPass* pass : passes) sets.push_back(pass->visibility.get());
  const std::vector<SetJob> bands = setJobs(sets, threads, kMapJobsPerThread, kMapCosts);
  const int count = static_cast<int>(bands.size());
  // Per job, its place among its map's areas; per map and used tile, the
  // jobs not yet done (the last lets the tile go) and those whose end the
  // yield function has not heard of (it hears once a tile, as many times
  // however the tiles were cut); per job, its tile's place among every
  // map's tiles, in the order they are taken.
  std::vector<int> areaOf(bands.size()), tileOrdinal(bands.size());
  std::vector<std::vector<std::atomic<int>>> bandsLeft(passes.size());
  std::vector<std::vector<int>> endsLeft(passes.size()), ordinals(passes.size());
  for (std::size_t p = 0; p < passes.size(); ++p) {
    const auto tiles = static_cast<std::size_t>(sets[p]->tileCount());
    bandsLeft[p] = std::vector<std::atomic<int>>(tiles);
    endsLeft[p].assign(tiles, 0);
    ordinals[p].assign(tiles, -1);
  }
  std::vector<int> areas(passes.size(), 0);
  int tiles = 0;
  for (std::size_t j = 0; j < bands.size(); ++j) {
    const SetJob& band = bands[j];
    areaOf[j] = areas[band.set]++;
    bandsLeft[band.set][band.job.tile].fetch_add(1, std::memory_order_relaxed);
    ++endsLeft[band.set][band.job.tile];
    int& ordinal = ordinals[band.set][band.job.tile];
    if (ordinal < 0) ordinal = tiles++;
    tileOrdinal[j] = ordinal;
  }
  for (std::size_t p = 0; p < passes.size(); ++p) {
    passes[p]->areas.assign(static_cast<std::size_t>(areas[p]), Bounds2());
    passes[p]->others.assign(static_cast<std::size_t>(areas[p]), Bounds2());
    passes[p]->jobsLeft.store(areas[p], std::memory_order_relaxed);
  }
  // After every band, a job per thread but one that helps the maps'
  // finishing under way; the jobs after the maps help it themselves.
  const int helpers = threads > 1 && count > 0 && !handover ? threads - 1 : 0;
  int after = 0;
  if (handover) {
    // A map without tiles is finished at once; the others by their jobs.
    int left = 0;
    for (MapPass* pass : passes)
      if (pass->visibility->tileCount() == 0)
        finishMap(*pass);
      else
        ++left;
    handover->mapsLeft.store(left, std::memory_order_relaxed);
    if (left == 0) {
      handover->hand();
      handover->made.store(true, std::memory_order_relaxed);
      if (!handover->ask()) return false;
    }
    after = handover->after->cut();
  }
  const int total = count + helpers + after;
  std::vector<PooledTileMemory> memories(static_cast<std::size_t>(tileWorkerCount(total, threads)));
  timelineStep("maps' jobs cut");
  // The yield function hears of the maps' tiles, then once more when they
  // are done, as when the maps are made alone. Only the calling thread
  // counts these.
  int endsAnswered = 0;
  const auto cells = [&](int job, int worker, TileRowReport& report) {
    const SetJob& band = bands[static_cast<std::size_t>(job)];
    MapPass& pass = *passes[static_cast<std::size_t>(band.set)];
    Bounds2& area = pass.areas[static_cast<std::size_t>(areaOf[job])];
    Bounds2& other = pass.others[static_cast<std::size_t>(areaOf[job])];
    {
      Visibility& visibility = *pass.visibility;
      ScopeExit drop([&visibility, &left = bandsLeft[band.set][band.job.tile], t = band.job.tile] {
        if (left.fetch_sub(1, std::memory_order_acq_rel) == 1) visibility.removeTile(t);
      });
      if (const Tile* whole = visibility.usedTile(band.job.tile)) {
        // The band's fragment memory goes back to the worker with it.
        Tile tile(Tile::RowsOf{*whole});
        tile.renderPixelRows(memories[worker].get(), band.job.first, band.job.last,
                             visibility.filedSampleRows(band.job.tile));
        const VWindow& w = tile.getPixelWindow();
        for (int y = band.job.first; y <= band.job.last; ++y) {
          if (!report.row()) return false;
          // Cells outside the columns the row's triangles touched hold
          // nothing.
          const Tile::Columns touched = tile.coveredPixels(y);
          for (int x = std::max(w.x0, touched.first), last = std::min(w.x1, touched.last); x <= last; ++x) {
            const SubPixelCoverage* front = tile.fragmentsAt(x, y);
            if (!front) continue;
            const double value = cellDepth(front);
            if (!pass.cells->storeDepth(x, y, value)) continue;
            if (value > 0.0)
              area.expand(x, y);
            else if (value != 0.0)
              other.expand(x, y);
          }
        }
      }
    }
    // The other jobs' cells and areas are seen by the thread that ends last.
    if (pass.jobsLeft.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      finishMap(pass);
      if (handover) handover->mapFinished();
    }
    return true;
  };
  TileJobs jobs;
  jobs.render = [&](int job, int worker, TileRowReport& report) {
    if (job >= count + helpers) return handover->after->jobs.render(job - count - helpers, worker, report);
    if (job >= count) {
      helpFinish(passes);
      return true;
    }
    if (!handover) return cells(job, worker, report);
    // A map that will not be finished lets the jobs that wait for it go.
    bool went = false;
    ScopeExit told([handover, &went] {
      if (!went) handover->stopped.store(true, std::memory_order_release);
    });
    went = cells(job, worker, report);
    return went;
  };
  // The yield function hears of the tiles alone, as without the helpers,
  // and of a tile's end once, when its last job ends.
  jobs.atRow = [&](int j) {
    if (j >= count + helpers) return handover->after->jobs.atRow(j - count - helpers);
    return !VeskIsInterrupted(tileOrdinal[static_cast<std::size_t>(j)], tiles);
  };
  jobs.atTileEnd = [&](int j) {
    if (j >= count + helpers) return handover->after->jobs.atTileEnd(j - count - helpers);
    if (j >= count) return true;
    const SetJob& band = bands[static_cast<std::size_t>(j)];
    const bool went = --endsLeft[band.set][band.job.tile] > 0 || !VeskIsInterrupted(0, 0);
    if (!handover || ++endsAnswered < count) return went;
    // Asked once the maps are done, stopped or not.
    return handover->ask() && went;
  };
  const bool went = runTiles(total, threads, jobs);
  // Stopped in the maps: asked as when they are made alone.
  if (handover && !handover->asked) handover->ask();
  if (!went) return false;
  if (!handover)
    for (MapPass* pass : passes)
      if (pass->visibility->tileCount() == 0) finishMap(*pass);
  return true;
}

// The cells a job clears of a map made uncleared: a few rows, so that the
// jobs of two maps spread over the threads.
constexpr int kClearCells = 1 << 16;

// Rows first to last of one map, to clear.
struct ClearRows {
  ShadowDepthMap* map;
  int first, last;
};

// Every started map's rows that hold anything to clear, cut into jobs.
std::vector<ClearRows> clearJobs(const std::vector<std::unique_ptr<MapPass>>& started) {
  std::vector<ClearRows> pieces;
  for (const auto& pass : started) {
    if (!pass || !pass->map) continue;
    ShadowDepthMap* map = pass->map.get();
    const Bounds2& stale = map->cellsToClear();
    if (stale.isNull()) continue;
    const int across = static_cast<int>(stale.maxX - stale.minX) + 1;
    const int rows = std::max(1, kClearCells / across);
    const int last = static_cast<int>(stale.maxY);
    for (int y = static_cast<int>(stale.minY); y <= last; y += rows)
      pieces.push_back({map, y, std::min(last, y + rows - 1)});
  }
  return pieces;
}

// Readies the map of a light and, when there is anything to render, its
// camera; none for point and ambient lights.
std::unique_ptr<MapPass> startMap(Scene* scene, LightX* light, const RenderParams& params) {
  const int type = light->getLightType();
  if (type != LightX::DIRECTIONAL && type != LightX::SPOT) return nullptr;
  const int size = std::clamp(params.shadowMapSize, 1, LightX::kMaxShadowMapRes);
  auto pass = std::make_unique<MapPass>();
  auto* camera = new CameraX(&pass->holder, "shadowmapLight");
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
  // Its cells are cleared once every map is readied, on the threads where
  // they can be.
  pass->map = std::make_unique<ShadowDepthMap>(type == LightX::DIRECTIONAL, camera->worldMatrix(), size, size,
                                               light->getShadowSoftness(), ShadowDepthMap::Uncleared{});
  pass->cells = pass->map.get();
  if (type == LightX::SPOT) {
    double inner = 0, outer = 0;
    light->getSpotAngles(0, &inner, &outer);
    pass->map->spotAngle = outer;
    pass->map->lens = camera->getLens();
  } else {
    pass->map->setBBox(-w / 2, -h / 2, 0, w / 2, h / 2, range + margin);
  }
  // Nothing to render: a map that lights everything.
  if (anything) pass->camera = camera;
  return pass;
}

// The parameters of a map's own render.
RenderParams mapRender(const RenderParams& params) {
  RenderParams pass;
  pass.width = pass.height = std::clamp(params.shadowMapSize, 1, LightX::kMaxShadowMapRes);
  pass.samplesPerSide = 1;
  pass.allowOpaque = 0;
  pass.threads = params.threads;
  return pass;
}

}  // namespace

struct ShadowMapRender::Passes {
  std::unique_ptr<RenderContext> own;
  RenderContext* context = nullptr;
  std::vector<std::unique_ptr<MapPass>> started;
  std::vector<MapPass*> rendered;
  // While jobs after the maps run beside them.
  std::unique_ptr<Handover> handover;
};

ShadowMapRender::ShadowMapRender(Scene* scene, const std::vector<LightX*>& lights, const RenderParams& params,
                                 RenderContext* context)
    : passes(std::make_unique<Passes>()) {
  const RenderParams pass = mapRender(params);
  if (!context) {
    passes->own = std::make_unique<RenderContext>(pass, false);
    context = passes->own.get();
  }
  passes->context = context;
  for (LightX* light : lights) {
    passes->started.push_back(light ? startMap(scene, light, params) : nullptr);
    MapPass* made = passes->started.back().get();
    if (!made || !made->camera) continue;
    made->visibility = std::make_unique<Visibility>(scene, pass, made->camera, true, context, Visibility::Deferred{});
    if (context->threads() > 1) made->visibility->guessCostsWith(kMapCosts);
    passes->rendered.push_back(made);
  }
}

ShadowMapRender::~ShadowMapRender() = default;

bool ShadowMapRender::sharesGeometry(const RenderParams& params) {
  return params.renderProcess == mapRender(params).renderProcess;
}

bool ShadowMapRender::make(const std::vector<Visibility*>& others, std::vector<std::unique_ptr<ShadowDepthMap>>* maps) {
  return makeMaps(others, maps, nullptr);
}

bool ShadowMapRender::make(const std::vector<Visibility*>& others, std::vector<std::unique_ptr<ShadowDepthMap>>* maps,
                           JobsAfterMaps& after) {
  after.ran = false;
  return makeMaps(others, maps, &after);
}

bool ShadowMapRender::awaitMaps() {
  const Handover& handover = *passes->handover;
  while (!handover.made.load(std::memory_order_acquire)) {
    if (handover.stopped.load(std::memory_order_acquire)) return false;
    helpFinish(passes->rendered);
    std::this_thread::yield();
  }
  return true;
}

void ShadowMapRender::settleEmptyMaps() {
  // A map with nothing to render was cleared and holds nothing.
  for (auto& made : passes->started)
    if (made && made->map && !made->camera) made->map->settleWritten(Bounds2());
}

void ShadowMapRender::giveMaps(std::vector<std::unique_ptr<ShadowDepthMap>>* maps) {
  maps->clear();
  for (auto& made : passes->started) maps->push_back(made ? std::move(made->map) : nullptr);
}

bool ShadowMapRender::makeMaps(const std::vector<Visibility*>& others,
                               std::vector<std::unique_ptr<ShadowDepthMap>>* maps, JobsAfterMaps* after) {
  const std::vector<MapPass*>& rendered = passes->rendered;
  const int threads = passes->context->threads();
  // On one thread nothing is gained by holding every map's tiles at once;
  // a set-up that works out silhouette edges from its view is filed and
  // rendered alone, after which the next one's may replace them.
  bool together = threads > 1;
  for (const MapPass* made : rendered) together = together && !made->visibility->buildsViewEdges();
  for (const Visibility* other : others) together = together && !other->buildsViewEdges();
  if (together && !rendered.empty() && !others.empty()) {
    if (!makeWithOthers(others, after)) return false;
    // The maps went to the jobs after them.
    if (after) return true;
  } else {
    for (const ClearRows& rows : clearJobs(passes->started)) rows.map->clearRows(rows.first, rows.last);
    // Side by side, every map's stages share the threads; else map after map.
    const std::size_t step = together ? std::max<std::size_t>(1, rendered.size()) : 1;
    for (std::size_t from = 0; from < rendered.size(); from += step) {
      const std::vector<MapPass*> group(rendered.begin() + from,
                                        rendered.begin() + std::min(rendered.size(), from + step));
      std::vector<Visibility*> sets;
      for (MapPass* made : group) sets.push_back(made->visibility.get());
      Visibility::fileTogether(sets, threads);
      const bool filled = fillMaps(group, threads);
      for (MapPass* made : group) made->visibility.reset();
      if (!filled) return false;
    }
    if (!others.empty()) Visibility::fileTogether(others, threads);
  }
  settleEmptyMaps();
  giveMaps(maps);
  return true;
}

bool ShadowMapRender::makeWithOthers(const std::vector<Visibility*>& others, JobsAfterMaps* after) {
  const std::vector<MapPass*>& rendered = passes->rendered;
  const int threads = passes->context->threads();
  std::vector<Visibility*> mapSets, sets;
  for (MapPass* made : rendered) mapSets.push_back(made->visibility.get());
  sets = mapSets;
  sets.insert(sets.end(), others.begin(), others.end());
  // Every set-up's triangles in one stage; every set-up's filing in the
  // next, where the threads that the maps' runs leave idle file the others;
  // the maps' fill after.
  const Visibility::Filing filing(sets, threads);
  // The maps' cells are cleared beside their filing, before any is written.
  // The frame's runs, each walking every triangle of the frame, are the
  // heaviest and came last, after the maps'.
  const std::vector<int> runs = filing.heaviestFirst(filing.runsOf(sets));
  const std::vector<ClearRows> clears = clearJobs(passes->started);
  timelineStep("filing's runs cut");
  TileJobs work;
  work.render = [&filing, &runs, &clears](int i, int, TileRowReport&) {
    const auto job = static_cast<std::size_t>(i);
    if (job < runs.size()) {
      filing.fileRun(runs[job]);
    } else {
      const ClearRows& rows = clears[job - runs.size()];
      rows.map->clearRows(rows.first, rows.last);
    }
    return true;
  };
  // Nothing is asked of the yield function during the set-up.
  work.atRow = [](int) { return true; };
  work.atTileEnd = [](int) { return true; };
  runTiles(static_cast<int>(runs.size() + clears.size()), threads, work);
  for (Visibility* set : mapSets) Visibility::Filing::finish(set);
  timelineStep("maps' set-ups finished");
  if (after) {
    // The jobs after the maps need the others whole before the maps' cells.
    for (Visibility* set : others) Visibility::Filing::finish(set);
    timelineStep("others finished");
    settleEmptyMaps();
    passes->handover = std::make_unique<Handover>();
    Handover& handover = *passes->handover;
    handover.after = after;
    handover.hand = [this, after] {
      std::vector<const ShadowDepthMap*> made;
      for (const auto& pass : passes->started) made.push_back(pass ? pass->map.get() : nullptr);
      after->made(made);
    };
    handover.hold = [this, after] {
      std::vector<std::unique_ptr<ShadowDepthMap>> made;
      giveMaps(&made);
      after->held(made);
    };
    after->ran = true;
    const bool filled = fillMaps(rendered, threads, &handover);
    for (MapPass* made : rendered) made->visibility.reset();
    timelineStep("maps' set-ups gone");
    return filled;
  }
  const bool filled = fillMaps(rendered, threads);
  for (MapPass* made : rendered) made->visibility.reset();
  timelineStep("maps' set-ups gone");
  if (filled)
    for (Visibility* set : others) Visibility::Filing::finish(set);
  timelineStep("others finished");
  return filled;
}

bool VeskRenderShadowMaps(Scene* scene, const std::vector<LightX*>& lights, const RenderParams& params,
                          RenderContext* context, std::vector<std::unique_ptr<ShadowDepthMap>>* maps) {
  return ShadowMapRender(scene, lights, params, context).make({}, maps);
}

std::unique_ptr<ShadowDepthMap> VeskRenderShadowMap(Scene* scene, LightX* light, const RenderParams& params,
                                                    RenderContext* context) {
  std::vector<std::unique_ptr<ShadowDepthMap>> maps;
  if (!VeskRenderShadowMaps(scene, {light}, params, context, &maps) || maps.empty()) return nullptr;
  return std::move(maps.front());
}
