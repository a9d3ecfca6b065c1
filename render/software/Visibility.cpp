#include "render/software/Visibility.h"

#include <algorithm>
#include <cmath>

#include "core/Diagnostics.h"
#include "core/PlaneEq.h"
#include "geometry/GeometryInterface.h"
#include "materials/MaterialX.h"
#include "render/software/EdgeHash.h"
#include "render/software/KeptShelf.h"
#include "render/software/RenderContext.h"
#include "render/software/RenderParams.h"
#include "render/software/SurfaceStyle.h"
#include "render/software/TileWorkers.h"
#include "scene/Camera.h"
#include "scene/Object.h"
#include "scene/Scene.h"

namespace {

// The largest frame side in sub-pixels: the fragment lists of a tile and the
// tile table stay within reach of an int.
constexpr double kMaxSubPixels = 1 << 20;

// The bucket count of the edge set an object receives.
constexpr int kEdgeHashBuckets = 4096;

// The filed objects' buffers kept for later set-ups: enough for the objects
// of a few set-ups; beyond the byte bound (counted by their triangles)
// buffers go back to the system.
constexpr std::size_t kMostKeptJobs = 1024;
constexpr std::size_t kMostKeptJobBytes = std::size_t{32} << 20;

// The filing runs of a set-up for each triangle filed per triangle: a run
// files a triangle in a few of the time it takes to walk one's tile box.
constexpr long long kRunsPerFiledPerTriangle = 3;

// A triangle filed costs a run about as much as walking the tile boxes of
// this many (measured on the title's runs when each walked every triangle:
// 0.054 ms for a map's run walking 9,123 and filing 18, 0.15 to 0.18 ms for
// a frame's walking 11,832 and filing a third of them).
constexpr long long kFiledPerWalked = 3;

// A sub-pixel position as an int, clamped first so that far-off points stay
// in range; truncates towards zero.
int toInt(double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); }

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

Camera* cameraOf(Scene* scene) {
  if (!scene) return nullptr;
  if (SceneMember* m = scene->camera("dflt_cam")) return dynamic_cast<Camera*>(m);
  // A scene without the default camera renders from its first one.
  for (int i = 0; i < scene->cameraCount(); ++i)
    if (auto* c = dynamic_cast<Camera*>(scene->camera(i))) return c;
  return nullptr;
}

bool isFinite(const Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

// One object of the set-up: what the calling thread found out about it
// and, once worked out, its triangles.
struct Visibility::ObjectJob {
  Object* object = nullptr;
  int index = 0;
  GeometryInterface* mesh = nullptr;
  Matrix4 toCamera = Matrix4::identity();
  // Per element: the flags of its triangles' origins; none are made from a
  // skipped element.
  struct Element {
    bool skipped = true;
    int flags = 0;
  };
  std::vector<Element> elements;
  // Its line materials, as silhouetteMaterial found them when it was readied.
  bool lines = false;
  MaterialX* thickening = nullptr;
  std::vector<Vector3> cameraVertices;
  std::vector<Vector3> projected;  // the vertices in sub-pixels, while triangulating
  std::vector<TileTriangle> triangles;
  std::vector<TileBox> boxes;  // the tiles each triangle reaches
  long long filed = 0;         // the tiles the triangles reach, added
  // The tiles the boxes reach together and, per tile of those (column
  // after column), the triangles it receives.
  TileBox reach{0, -1, 0, -1};
  std::vector<int> reachCounts;
  int tried = 0;  // the pieces tried, those not finite included
};

// A filed job's buffers as the shelf keeps them: the shelf moves what it
// keeps as it sorts them, and a whole job is several times their size.
struct Visibility::JobBuffers {
  std::vector<Vector3> cameraVertices;
  std::vector<Vector3> projected;
  std::vector<TileTriangle> triangles;
  std::vector<TileBox> boxes;
};

Visibility::Visibility(const RenderParams& params, Camera* cam) { setUpFrame(params, cam); }

Visibility::Visibility(Scene* scene, const RenderParams& params, Camera* cam, bool shadowPass,
                       RenderContext* renderContext)
    : Visibility(scene, params, cam, shadowPass, renderContext, Deferred{}) {
  fileTogether({this}, context ? context->threads() : 1);
}

Visibility::Visibility(Scene* scene, const RenderParams& params, Camera* cam, bool shadowPass,
                       RenderContext* renderContext, Deferred)
    : depthsOnly(shadowPass), context(renderContext) {
  setup.context = context;
  setUpFrame(params, cam ? cam : cameraOf(scene));
  if (camera && !tiles.empty()) prepareScene(scene, params, shadowPass);
}

void Visibility::prepareScene(Scene* scene, const RenderParams& params, bool shadowPass) {
  SceneMember* firstSelected = scene->selectedCount() > 0 ? scene->selected(0) : nullptr;
  placements.reserve(static_cast<std::size_t>(std::max(0, scene->objectCount())));
  for (int i = 0; i < scene->objectCount(); ++i) {
    auto* object = dynamic_cast<Object*>(scene->object(i));
    if (!object || !object->isEnabledForRendering() || object->getVisibility() == 0.0) continue;
    if (params.selectedOnly && object != firstSelected) continue;
    ObjectJob job;
    job.object = object;
    job.index = i;
    if (prepareObject(job, params.renderProcess, shadowPass)) pending.push_back(std::move(job));
  }
}

void Visibility::fileTogether(const std::vector<Visibility*>& sets, int threads) {
  filePending(sets, threads);
  for (Visibility* set : sets) set->collectUsedTiles();
}

void Visibility::triangulatePending(const std::vector<Visibility*>& sets, int threads) {
  // Every object of every set-up works out its triangles on the threads,
  // those of the most polygons first: a large object taken last would leave
  // the other threads idle while it ends.
  std::vector<std::pair<const Visibility*, ObjectJob*>> all;
  for (Visibility* set : sets)
    for (ObjectJob& job : set->pending) all.emplace_back(set, &job);
  if (threads > 1)
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
      return a.second->elements.size() > b.second->elements.size();
    });
  TileJobs work;
  work.render = [&all](int i, int, TileRowReport&) {
    all[i].first->triangulate(*all[i].second);
    return true;
  };
  // Nothing is asked of the yield function during the set-up.
  work.atRow = [](int) { return true; };
  work.atTileEnd = [](int) { return true; };
  timelineStep("objects' jobs ordered");
  runTiles(static_cast<int>(all.size()), threads, work);
  // What changes an object stays on this thread, object after object.
  for (Visibility* set : sets)
    for (ObjectJob& job : set->pending) {
      set->prepareLines(job);
      set->sceneTriangles += job.tried;
    }
  timelineStep("objects' lines");
}

Visibility::Filing::Filing(const std::vector<Visibility*>& sets, int threads) {
  triangulatePending(sets, threads);
  for (Visibility* set : sets)
    for (int run = 0, count = set->filingRuns(threads); run < count; ++run) runs.push_back({set, run});
}

std::vector<int> Visibility::Filing::runsOf(const std::vector<Visibility*>& of) const {
  std::vector<int> out;
  for (const Visibility* set : of)
    for (int i = 0; i < static_cast<int>(runs.size()); ++i)
      if (runs[i].set == set) out.push_back(i);
  return out;
}

void Visibility::Filing::fileRun(int run) const {
  const Run& r = runs[static_cast<std::size_t>(run)];
  r.set->fileRun(r.set->pending, r.run);
}

Visibility::Filing::RunWork Visibility::Filing::runWork(int run) const {
  const Run& r = runs[static_cast<std::size_t>(run)];
  return r.set->filingRunWork(r.run);
}

std::vector<int> Visibility::Filing::heaviestFirst(std::vector<int> which) const {
  std::vector<long long> weight(runs.size(), 0);
  for (int run : which) {
    const RunWork work = runWork(run);
    weight[static_cast<std::size_t>(run)] = work.walked + kFiledPerWalked * work.filed;
  }
  std::stable_sort(which.begin(), which.end(), [&weight](int a, int b) {
    return weight[static_cast<std::size_t>(a)] > weight[static_cast<std::size_t>(b)];
  });
  return which;
}

void Visibility::Filing::fileRuns(const std::vector<int>& which, int threads) const {
  TileJobs work;
  work.render = [this, &which](int i, int, TileRowReport&) {
    fileRun(which[static_cast<std::size_t>(i)]);
    return true;
  };
  // Nothing is asked of the yield function during the set-up.
  work.atRow = [](int) { return true; };
  work.atTileEnd = [](int) { return true; };
  runTiles(static_cast<int>(which.size()), threads, work);
}

void Visibility::Filing::finish(Visibility* set) {
  set->releasePending();
  set->collectUsedTiles();
}

void Visibility::releasePending() {
  for (ObjectJob& job : pending) keepBuffers(job);
  std::vector<ObjectJob>().swap(pending);
}

void Visibility::filePending(const std::vector<Visibility*>& sets, int threads) {
  // Every set-up's runs of tiles on the threads, once the triangles are
  // worked out.
  const Filing filing(sets, threads);
  filing.fileRuns(filing.heaviestFirst(filing.runsOf(sets)), threads);
  for (Visibility* set : sets) set->releasePending();
}

MaterialX* Visibility::silhouetteMaterial(Object* object, bool* lines) {
  *lines = false;
  for (int i = 0; i < object->getMtlListCount(true); ++i) {
    auto* material = dynamic_cast<MaterialX*>(object->getMtlListMtl(i, true));
    if (!material || (material->getStyle() != kStyleWireframe && material->getStyle() != kStyleHiddenLine)) continue;
    *lines = true;
    if (material->getThickenSilhouette()) return material;
  }
  return nullptr;
}

bool Visibility::buildsViewEdges() const {
  for (const ObjectJob& job : pending)
    if (job.thickening) return true;
  return false;
}

void Visibility::collectUsedTiles() {
  usedTiles.clear();
  for (int i = 0; i < static_cast<int>(tiles.size()); ++i)
    if (tiles[i] && !tiles[i]->isEmpty()) usedTiles.push_back(i);
}

Visibility::~Visibility() {
  // The tiles read the set-up when they go.
  tiles.clear();
}

void Visibility::setUpFrame(const RenderParams& params, Camera* cam) {
  camera = cam;
  setup.visibility = this;
  setup.memory = &tileMemory;
  setup.renderProcess = params.renderProcess;
  samples = std::clamp<int>(params.samplesPerSide, RenderParams::kMinSamplesPerSide, RenderParams::kMaxSamplesPerSide);
  pixelAspect = params.pixelAspect;
  allowOpaque = params.allowOpaque;
  if (!camera) return;
  const double w = std::trunc(samples * params.width), h = std::trunc(samples * params.height);
  if (!(w >= 1 && h >= 1 && w <= kMaxSubPixels && h <= kMaxSubPixels)) {
    Diagnostics::report("render: a frame of %g x %g pixels cannot be rendered", params.width, params.height);
    return;
  }
  subWidth = static_cast<int>(w);
  subHeight = static_cast<int>(h);
  lens = camera->getLens();
  setup.perspective = camera->getProjectionType() == Camera::PERSPECTIVE;
  setup.nearDistance = camera->nearClipDistance();
  setup.farDistance = camera->farClipDistance();
  cameraInverse = inverse(camera->worldMatrix());

  const double r = static_cast<double>(subWidth) / subHeight;
  const double k = params.aspectOverride != 0 ? params.aspectOverride : camera->getAspectRatio();
  const double q = pixelAspect > 0 ? pixelAspect : 1.0;
  if (setup.perspective) {
    const double d = camera->getAperture();
    if (r >= k) {
      scaleX = subWidth / (d * q);
      scaleY = subHeight * r / d;
    } else {
      scaleX = subWidth / d;
      scaleY = subHeight * r * q / d;
    }
  } else {
    const double ow = camera->getOrthoWidth();
    if (camera->getScaleVertically()) {
      scaleX = subWidth / ow;
      scaleY = subHeight / (ow / k);
    } else {
      scaleX = scaleY = k >= r ? subHeight / (ow / k) : subWidth / ow;
    }
  }

  tileSide = samples * std::max(1, static_cast<int>(std::sqrt(std::max(1, params.maxTileArea))));
  tileColumns = (subWidth - 1) / tileSide + 1;
  tileRows = (subHeight - 1) / tileSide + 1;
  tiles.reserve(static_cast<std::size_t>(tileColumns) * tileRows);
  for (int i = 0; i < tileColumns; ++i)
    for (int j = 0; j < tileRows; ++j) {
      VWindow window;
      window.x0 = tileSide * i;
      window.x1 = std::min(tileSide * (i + 1) - 1, subWidth - 1);
      window.y0 = tileSide * j;
      window.y1 = std::min(tileSide * (j + 1) - 1, subHeight - 1);
      tiles.push_back(std::make_unique<Tile>(&setup, window, samples));
    }
}

Tile* Visibility::getTile(int i, TileMemory* memory) {
  if (i < 0 || i >= tileCount()) return nullptr;
  Tile* tile = tiles[usedTiles[i]].get();
  if (tile) tile->renderTriangles(memory);
  return tile;
}

void Visibility::guessCostsWith(const JobCosts& weights) {
  guessing = true;
  costWeights = weights;
  rowCost.assign(tiles.size(), {});
  sampleRows.assign(tiles.size(), {});
}

const SampleRows* Visibility::filedSampleRows(int i) const {
  if (!guessing || !depthsOnly || i < 0 || i >= tileCount()) return nullptr;
  const auto t = static_cast<std::size_t>(usedTiles[i]);
  const std::vector<SampleRows>& rows = sampleRows[t];
  // Rows that a triangle filed since has made stale are not answered.
  return !tiles[t] || rows.empty() || static_cast<int>(rows.size()) != tiles[t]->getTriangles().count ? nullptr
                                                                                                      : rows.data();
}

const std::vector<double>* Visibility::guessedRowCosts(int i, const JobCosts& weights) const {
  if (!guessing || weights.perTriangle != costWeights.perTriangle || weights.perRow != costWeights.perRow || i < 0 ||
      i >= tileCount())
    return nullptr;
  const std::vector<double>& rows = rowCost[static_cast<std::size_t>(usedTiles[i])];
  return rows.empty() ? nullptr : &rows;
}

void Visibility::removeTile(int i) {
  if (i >= 0 && i < tileCount()) tiles[usedTiles[i]].reset();
}

Vector3 Visibility::subPixelCoordinate(const Vector3& p) const {
  const double d = -p.z;
  double x = p.x, y = p.y;
  if (setup.perspective && d != 0.0) {
    x = p.x * lens / d;
    y = p.y * lens / d;
  }
  return Vector3(x * scaleX + subWidth / 2.0, y * scaleY + subHeight / 2.0, d);
}

int Visibility::findDepthCoefs(double A, double B, double C, double D, Vector3* out) const {
  const double halfW = subWidth / 2.0, halfH = subHeight / 2.0;
  if (!setup.perspective) {
    if (C == 0.0) return -1;
    *out = Vector3(A / C / scaleX, B / C / scaleY, (D - A * halfW / scaleX - B * halfH / scaleY) / C);
    return 0;
  }
  if (D == 0.0) return -1;
  const double lx = lens * scaleX, ly = lens * scaleY;
  *out = Vector3(-A / D / lx, -B / D / ly, (C + A * halfW / lx + B * halfH / ly) / D);
  return 0;
}

bool Visibility::hasProjectedArea(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
  // findUVCoefs' own test.
  const double dx1 = p1.x - p2.x, dy1 = p1.y - p2.y, dx0 = p0.x - p2.x, dy0 = p0.y - p2.y;
  const double det = dx0 * dy1 - dx1 * dy0;
  return det != 0.0 && std::isfinite(det);
}

int Visibility::findUVCoefs(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& depthCoefs,
                            Vector3* u, Vector3* v) const {
  const double dx1 = p1.x - p2.x, dy1 = p1.y - p2.y, dx0 = p0.x - p2.x, dy0 = p0.y - p2.y;
  const double det = dx0 * dy1 - dx1 * dy0;
  if (det == 0.0 || !std::isfinite(det)) return -1;
  *u = Vector3(dy1 / det, -dx1 / det, -(dy1 * p2.x - dx1 * p2.y) / det);
  *v = Vector3(-dy0 / det, dx0 / det, -(-dy0 * p2.x + dx0 * p2.y) / det);
  if (setup.perspective) {
    // Weights over depth are planes in screen space; the sample divides by
    // the interpolated one over depth.
    double w0 = planeAt(depthCoefs, p0.x, p0.y), w1 = planeAt(depthCoefs, p1.x, p1.y);
    if (w0 == 0.0) w0 = 1.0;
    if (w1 == 0.0) w1 = 1.0;
    *u = *u * w0;
    *v = *v * w1;
  }
  return 0;
}

void Visibility::nearClip(const Vector3& a, const Vector3& b, const Vector3& c, int* count, Vector3* out) const {
  const double nearD = setup.nearDistance;
  const Vector3 corners[3] = {a, b, c};
  const auto inside = [&](const Vector3& p) { return !(nearD > -p.z); };
  int n = 0;
  Vector3 prev = c;
  for (const Vector3& cur : corners) {
    if (inside(cur) != inside(prev)) {
      const double t = (cur.z + nearD) / (cur.z - prev.z);
      if (n < 4) out[n++] = cur * (1.0 - t) + prev * t;
    }
    if (inside(cur) && n < 4) out[n++] = cur;
    prev = cur;
  }
  *count = n;
}

void Visibility::clipAndAddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, double, double, double C,
                                    double D, Origins origins, const Vector3& depthCoefs, const Vector3& uCoefs,
                                    const Vector3& vCoefs) {
  std::vector<TileTriangle> pieces;
  int tried = 0;
  clipTriangle(a, b, c, C, D, origins, depthCoefs, uCoefs, vCoefs, pieces, &tried);
  sceneTriangles += tried;
  for (const TileTriangle& tri : pieces) fileTriangle(tri);
}

void Visibility::clipTriangle(const Vector3& a, const Vector3& b, const Vector3& c, double C, double D, Origins origins,
                              const Vector3& depthCoefs, const Vector3& uCoefs, const Vector3& vCoefs,
                              std::vector<TileTriangle>& out, int* tried, const Vector3* const* projected,
                              bool coveringOnly) const {
  if ((setup.perspective ? D : C) > 0.0) origins.flags |= Origins::kFacesCamera;
  const double nearD = setup.nearDistance;
  if (projected && !(nearD > -a.z) && !(nearD > -b.z) && !(nearD > -c.z)) {
    // Nothing to clip: the one piece is the triangle, its corners projected
    // already.
    ++*tried;
    placeInto(out, *projected[0], *projected[1], *projected[2], origins, depthCoefs, uCoefs, vCoefs, coveringOnly);
    return;
  }
  int n = 0;
  Vector3 piece[4];
  nearClip(a, b, c, &n, piece);
  if (n >= 3) {
    ++*tried;
    placeInto(out, subPixelCoordinate(piece[0]), subPixelCoordinate(piece[1]), subPixelCoordinate(piece[2]), origins,
              depthCoefs, uCoefs, vCoefs, coveringOnly);
  }
  if (n == 4) {
    ++*tried;
    placeInto(out, subPixelCoordinate(piece[0]), subPixelCoordinate(piece[2]), subPixelCoordinate(piece[3]), origins,
              depthCoefs, uCoefs, vCoefs, coveringOnly);
  }
}

void Visibility::placeInto(std::vector<TileTriangle>& out, const Vector3& a, const Vector3& b, const Vector3& c,
                           const Origins& origins, const Vector3& depthCoefs, const Vector3& uCoefs,
                           const Vector3& vCoefs, bool coveringOnly) {
  if (!isFinite(a) || !isFinite(b) || !isFinite(c)) return;
  // placeTriangle's range, from the same start in the same order.
  const double yMin = std::min(std::min(std::min(TileTriangle().yMin, a.y), b.y), c.y);
  const double yMax = std::max(std::max(std::max(TileTriangle().yMax, a.y), b.y), c.y);
  if (coveringOnly && floorToInt(yMin + 0.5) > floorToInt(yMax - 0.5)) return;
  // Written in place: a triangle made aside and copied in costs a copy.
  TileTriangle& tri = out.emplace_back();
  tri.points[0] = Vector2(a.x, a.y);
  tri.points[1] = Vector2(b.x, b.y);
  tri.points[2] = Vector2(c.x, c.y);
  tri.yMin = yMin;
  tri.yMax = yMax;
  tri.origins = origins;
  tri.depthCoefs = depthCoefs;
  tri.uCoefs = uCoefs;
  tri.vCoefs = vCoefs;
}

void Visibility::addTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Origins& origins,
                             const Vector3& depthCoefs, const Vector3& uCoefs, const Vector3& vCoefs) {
  ++sceneTriangles;
  TileTriangle tri;
  if (projectTriangle(a, b, c, origins, depthCoefs, uCoefs, vCoefs, &tri)) fileTriangle(tri);
}

bool Visibility::projectTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Origins& origins,
                                 const Vector3& depthCoefs, const Vector3& uCoefs, const Vector3& vCoefs,
                                 TileTriangle* out) const {
  return placeTriangle(subPixelCoordinate(a), subPixelCoordinate(b), subPixelCoordinate(c), origins, depthCoefs, uCoefs,
                       vCoefs, out);
}

bool Visibility::placeTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Origins& origins,
                               const Vector3& depthCoefs, const Vector3& uCoefs, const Vector3& vCoefs,
                               TileTriangle* out) {
  TileTriangle& tri = *out;
  tri = TileTriangle();
  const Vector3 corners[3] = {a, b, c};
  for (int k = 0; k < 3; ++k) {
    if (!isFinite(corners[k])) return false;
    tri.points[k] = Vector2(corners[k].x, corners[k].y);
    tri.yMin = std::min(tri.yMin, corners[k].y);
    tri.yMax = std::max(tri.yMax, corners[k].y);
  }
  tri.origins = origins;
  tri.depthCoefs = depthCoefs;
  tri.uCoefs = uCoefs;
  tri.vCoefs = vCoefs;
  return true;
}

void Visibility::fileTriangle(const TileTriangle& tri) {
  if (!tiles.empty()) fileTriangle(tri, 0, static_cast<int>(tiles.size()));
}

Visibility::TileBox Visibility::tileBoxOf(const TileTriangle& tri) const {
  double xMin = 1e20, xMax = -1e20;
  for (const Vector2& p : tri.points) {
    xMin = std::min(xMin, p.x);
    xMax = std::max(xMax, p.x);
  }
  // The tiles whose windows the box reaches, found by division rather than
  // by testing every tile.
  const int x0 = toInt(xMin + 0.5), x1 = toInt(xMax - 0.5), y0 = toInt(tri.yMin + 0.5), y1 = toInt(tri.yMax - 0.5);
  // The last column and row of tiles end at the frame, not at a whole tile.
  if (x0 > subWidth - 1 || y0 > subHeight - 1) return TileBox{0, -1, 0, -1};
  return TileBox{std::max(0, floorDiv(x0, tileSide)), std::min(tileColumns - 1, floorDiv(x1, tileSide)),
                 std::max(0, floorDiv(y0, tileSide)), std::min(tileRows - 1, floorDiv(y1, tileSide))};
}

template <class Visit>
void Visibility::forTilesOf(const TileBox& box, int from, int to, Visit visit) const {
  // Tiles lie column after column: only the columns of [from, to) and, in
  // them, only its rows.
  for (int i = std::max(box.iFrom, from / tileRows); i <= box.iTo; ++i) {
    const int column = i * tileRows;
    if (column >= to) break;
    for (int j = std::max(box.jFrom, from - column); j <= box.jTo && column + j < to; ++j) visit(column + j);
  }
}

void Visibility::fileTriangle(const TileTriangle& tri, int from, int to) {
  forTilesOf(tileBoxOf(tri), from, to, [&](int t) {
    tiles[static_cast<std::size_t>(t)]->addTriangle(tri);
    // Guessed again when the jobs are cut.
    if (guessing) {
      rowCost[static_cast<std::size_t>(t)].clear();
      sampleRows[static_cast<std::size_t>(t)].clear();
    }
  });
}

void Visibility::prepareLines(const ObjectJob& job) {
  // A line material has the wire groups found; one that thickens
  // silhouettes has the edge set built from this camera's view.
  if (!job.lines) return;
  Object* object = job.object;
  const GeometryInterface* mesh = job.mesh;
  const std::vector<Vector3>& cameraVertices = job.cameraVertices;
  object->findWireGroups(mesh);
  if (!job.thickening) return;
  auto* edges = dynamic_cast<EdgeHash*>(object->getEdgeHash());
  if (!edges) {
    edges = new EdgeHash(kEdgeHashBuckets);
    object->adoptEdgeHash(edges);
  }
  qrArrayClass<Vector3> vertices(cameraVertices.data(), static_cast<int>(cameraVertices.size()));
  edges->build(mesh, vertices);
}

void Visibility::addObject(Object* object, int index, bool renderProcess, bool shadowPass) {
  ObjectJob job;
  job.object = object;
  job.index = index;
  if (!prepareObject(job, renderProcess, shadowPass)) return;
  pending.push_back(std::move(job));
  filePending({this}, 1);
}

int Visibility::filingRuns(int threads) {
  const int tileCount = static_cast<int>(tiles.size());
  filingRunList.clear();
  slicesLeft.clear();
  if (tileCount == 0) return 0;
  // The triangles each tile receives, from the objects' counts: the runs
  // are cut by them and each tile's list is made once at its size.
  filedPerTile.assign(static_cast<std::size_t>(tileCount), 0);
  long long triangles = 0, filed = 0;
  for (const ObjectJob& job : pending) {
    triangles += static_cast<long long>(job.boxes.size());
    filed += job.filed;
    const TileBox& r = job.reach;
    const int down = r.jTo - r.jFrom + 1;
    for (int i = r.iFrom; i <= r.iTo; ++i)
      for (int j = r.jFrom; j <= r.jTo; ++j)
        filedPerTile[static_cast<std::size_t>(i * tileRows + j)] +=
            job.reachCounts[static_cast<std::size_t>((i - r.iFrom) * down + (j - r.jFrom))];
  }
  int runs = 1;
  if (threads > 1) {
    // A run walks the tile boxes of the objects that reach its tiles, so
    // more runs are worth their walks where triangles reach many tiles
    // each: the runs follow the triangles filed per triangle. A run per
    // thread at least: three runs of a frame's 11,832 triangles, a third
    // of them each, held their stage (0.15 to 0.2 ms, twice the others').
    // Several runs per thread at most even out tiles that receive many.
    const long long worth = triangles > 0 ? kRunsPerFiledPerTriangle * filed / triangles : 1;
    runs = static_cast<int>(
        std::clamp<long long>(std::max<long long>(worth, threads), 1, std::min(tileCount, 4 * threads)));
  }
  // Each run files about as many triangles as the next, not as many tiles:
  // the tiles a large object covers would hold one thread.
  const std::vector<int> starts = runsCutByCount(filedPerTile, runs);
  // A tile that alone holds more than a thread's share of the triangles
  // would hold the stage: it is filed in slices of about that share.
  long long total = 0;
  for (int count : filedPerTile) total += count;
  const double perThread = static_cast<double>(total) / std::max(1, threads);
  for (std::size_t r = 0; r + 1 < starts.size(); ++r) {
    int from = starts[r];
    const int to = starts[r + 1];
    for (int t = from; t < to && threads > 1; ++t) {
      const int count = filedPerTile[static_cast<std::size_t>(t)];
      if (count <= perThread) continue;
      // The tiles before it stay a run, and those after it.
      if (t > from) filingRunList.push_back({from, t});
      sliceTile(t, static_cast<int>(std::ceil(count / perThread)));
      from = t + 1;
    }
    if (from < to) filingRunList.push_back({from, to});
  }
  return static_cast<int>(filingRunList.size());
}

void Visibility::sliceTile(int t, int slices) {
  // Several runs file the tile, each the triangles of some of the objects,
  // in object order, into the slots of the tile's list they fill when one
  // run files it whole.
  const int i = t / tileRows, j = t % tileRows;
  std::vector<int> perObject(pending.size(), 0);
  for (std::size_t o = 0; o < pending.size(); ++o) {
    const TileBox& r = pending[o].reach;
    if (i >= r.iFrom && i <= r.iTo && j >= r.jFrom && j <= r.jTo)
      perObject[o] =
          pending[o].reachCounts[static_cast<std::size_t>((i - r.iFrom) * (r.jTo - r.jFrom + 1) + (j - r.jFrom))];
  }
  const std::vector<int> starts = runsCutByCount(perObject, slices);
  const int sliceOf = static_cast<int>(slicesLeft.size());
  TileTriangle* slot = tiles[static_cast<std::size_t>(t)]->fileInPlace(filedPerTile[static_cast<std::size_t>(t)]);
  for (std::size_t s = 0; s + 1 < starts.size(); ++s) {
    filingRunList.push_back({t, t + 1, starts[s], starts[s + 1], slot, sliceOf});
    for (int o = starts[s]; o < starts[s + 1]; ++o) slot += perObject[static_cast<std::size_t>(o)];
  }
  slicesLeft.push_back(std::make_unique<std::atomic<int>>(static_cast<int>(starts.size()) - 1));
}

bool Visibility::reachMeets(const TileBox& reach, int from, int to) const {
  // The tiles of the reach lie, column after column, between its first
  // and its last.
  return reach.iFrom <= reach.iTo && reach.jFrom <= reach.jTo && reach.iTo * tileRows + reach.jTo >= from &&
         reach.iFrom * tileRows + reach.jFrom < to;
}

Visibility::Filing::RunWork Visibility::filingRunWork(int run) const {
  const FilingRun& filing = filingRunList[static_cast<std::size_t>(run)];
  Filing::RunWork work;
  if (filing.objectTo >= 0) {
    // A slice walks its objects' triangles and files those of its tile.
    const int i = filing.from / tileRows, j = filing.from % tileRows;
    for (int o = filing.objectFrom; o < filing.objectTo; ++o) {
      const ObjectJob& job = pending[static_cast<std::size_t>(o)];
      const TileBox& r = job.reach;
      if (i < r.iFrom || i > r.iTo || j < r.jFrom || j > r.jTo) continue;
      work.walked += static_cast<long long>(job.boxes.size());
      work.filed += job.reachCounts[static_cast<std::size_t>((i - r.iFrom) * (r.jTo - r.jFrom + 1) + (j - r.jFrom))];
    }
    return work;
  }
  // A run of tiles walks the triangles of the objects that may reach its
  // tiles and files those of its tiles.
  for (const ObjectJob& job : pending)
    if (reachMeets(job.reach, filing.from, filing.to)) work.walked += static_cast<long long>(job.boxes.size());
  for (int t = filing.from; t < filing.to; ++t) work.filed += filedPerTile[static_cast<std::size_t>(t)];
  return work;
}

void Visibility::fileRun(const std::vector<ObjectJob>& jobs, int run) {
  const FilingRun& filing = filingRunList[static_cast<std::size_t>(run)];
  const int from = filing.from, to = filing.to;
  if (filing.objectTo >= 0) {
    fileSlice(jobs, filing);
    return;
  }
  // Each run of tiles takes its triangles from every object in object
  // order, so each tile holds them in the order one thread would file them.
  for (int t = from; t < to; ++t)
    if (const int count = filedPerTile[static_cast<std::size_t>(t)]; count > 0)
      tiles[static_cast<std::size_t>(t)]->reserveTriangles(count);
  for (const ObjectJob& job : jobs) {
    // An object none of whose triangles reaches these tiles files nothing
    // here: its walk is left out.
    if (!reachMeets(job.reach, from, to)) continue;
    for (std::size_t k = 0; k < job.triangles.size(); ++k) {
      const TileTriangle& tri = job.triangles[k];
      forTilesOf(job.boxes[k], from, to, [&](int t) { tiles[static_cast<std::size_t>(t)]->addTriangle(tri); });
    }
  }
  // The jobs' costs are guessed here, on the run's thread, not on the
  // calling thread between the stages.
  if (guessing)
    for (int t = from; t < to; ++t)
      if (filedPerTile[static_cast<std::size_t>(t)] > 0)
        rowCost[static_cast<std::size_t>(t)] =
            rowCosts(*tiles[static_cast<std::size_t>(t)], costWeights,
                     depthsOnly ? &sampleRows[static_cast<std::size_t>(t)] : nullptr);
}

void Visibility::fileSlice(const std::vector<ObjectJob>& jobs, const FilingRun& slice) {
  const int t = slice.from, i = t / tileRows, j = t % tileRows;
  TileTriangle* slot = slice.slot;
  for (int o = slice.objectFrom; o < slice.objectTo; ++o) {
    const ObjectJob& job = jobs[static_cast<std::size_t>(o)];
    const TileBox& r = job.reach;
    if (i < r.iFrom || i > r.iTo || j < r.jFrom || j > r.jTo) continue;
    for (std::size_t k = 0; k < job.triangles.size(); ++k) {
      const TileBox& box = job.boxes[k];
      if (i >= box.iFrom && i <= box.iTo && j >= box.jFrom && j <= box.jTo) *slot++ = job.triangles[k];
    }
  }
  if (!guessing) return;
  // The tile's last slice guesses its costs, once every slot is filled.
  std::atomic<int>& left = *slicesLeft[static_cast<std::size_t>(slice.sliceOf)];
  if (left.fetch_sub(1, std::memory_order_acq_rel) == 1)
    rowCost[static_cast<std::size_t>(t)] = rowCosts(*tiles[static_cast<std::size_t>(t)], costWeights,
                                                    depthsOnly ? &sampleRows[static_cast<std::size_t>(t)] : nullptr);
}

bool Visibility::prepareObject(ObjectJob& job, bool renderProcess, bool shadowPass) {
  Object* object = job.object;
  const int level = renderProcess ? 1 : 0;
  // What the render's shadow maps asked of the object stands for the frame
  // after them; the frame's set-up is the last to read it.
  RenderContext::ObjectAnswers asked;
  if (const RenderContext::ObjectAnswers* kept = context ? context->keptAnswers(object, job.index, level) : nullptr) {
    asked = *kept;
    if (!shadowPass) context->dropAnswers(object, job.index);
  } else {
    // Asked at another level, the mesh is rebuilt: what was kept goes.
    if (context) context->dropAnswers(object, job.index);
    unsigned stamp = 0;
    asked.mesh = object->geometry(level, &stamp);
    if (!asked.mesh) return false;
    asked.level = level;
    // The placement next: working out a world matrix marks the object's
    // world arrays stale, which the context's entry then brings up to date
    // before any tile reads them.
    asked.world = object->worldMatrix();
    // Looked up once: both whether the set-ups can share the threads and
    // the lines after the triangles ask.
    asked.thickening = silhouetteMaterial(object, &asked.lines);
    if (context && shadowPass) context->keepAnswers(object, job.index, asked);
  }
  job.mesh = asked.mesh;
  job.thickening = asked.thickening;
  job.lines = asked.lines;
  GeometryInterface* mesh = job.mesh;
  job.toCamera = asked.world * cameraInverse;
  placements[object] = Placement{mesh, job.toCamera};
  if (context && shadowPass)
    context->addUnshadedObject(object, job.index, mesh->elementCount());
  else if (context)
    context->addObject(object, job.index, mesh->elementCount());
  const double fade = object->getVisibility();
  const bool fading = fade > 0.0 && fade < 1.0;
  const int elements = mesh->elementCount();
  job.elements.assign(static_cast<std::size_t>(std::max(0, elements)), ObjectJob::Element());
  // The context looked each element's material up as it filed the object,
  // once for the shadow maps and the frame of a render.
  const std::vector<unsigned char>* filed = context ? context->filedSurfaces(object, job.index) : nullptr;
  if (filed && filed->size() != job.elements.size()) filed = nullptr;
  for (int e = 0; e < elements; ++e) {
    const unsigned char surface =
        filed ? (*filed)[static_cast<std::size_t>(e)] : RenderContext::surfaceOf(object->getElementMtl(e, true));
    if (shadowPass && (surface & RenderContext::kHoldsOut)) continue;
    const bool opaque = (surface & RenderContext::kOpaqueSurface) && allowOpaque != 0;
    job.elements[e].skipped = false;
    job.elements[e].flags = opaque ? (fading ? Origins::kOpaque | Origins::kFading : Origins::kOpaque) : 0;
  }
  return true;
}

KeptShelf<Visibility::JobBuffers>& Visibility::keptBuffers() {
  static KeptShelf<JobBuffers> shelf(kMostKeptJobs, kMostKeptJobBytes);
  return shelf;
}

void Visibility::takeBuffers(ObjectJob& job, std::size_t triangles) {
  JobBuffers kept;
  if (triangles == 0 || !keptBuffers().takeFitting(&kept, triangles * sizeof(TileTriangle))) return;
  job.cameraVertices.swap(kept.cameraVertices);
  job.projected.swap(kept.projected);
  job.triangles.swap(kept.triangles);
  job.boxes.swap(kept.boxes);
  job.cameraVertices.clear();
  job.projected.clear();
  job.triangles.clear();
  job.boxes.clear();
}

void Visibility::keepBuffers(ObjectJob& job) {
  if (job.triangles.capacity() == 0) return;
  JobBuffers kept;
  kept.cameraVertices.swap(job.cameraVertices);
  kept.projected.swap(job.projected);
  kept.triangles.swap(job.triangles);
  kept.boxes.swap(job.boxes);
  const std::size_t size = kept.triangles.capacity() * sizeof(TileTriangle);
  keptBuffers().give(std::move(kept), size);
}

void Visibility::triangulate(ObjectJob& job) const {
  if (depthsOnly)
    triangulateFor<true>(job);
  else
    triangulateFor<false>(job);
}

template <bool kDepthsOnly>
void Visibility::triangulateFor(ObjectJob& job) const {
  const GeometryInterface* mesh = job.mesh;
  // Room for the fan triangles at once: growing step by step would copy
  // them again and again.
  std::size_t fans = 0;
  for (int e = 0; e < static_cast<int>(job.elements.size()); ++e) {
    int type = 0, property = 0, nv = 0, nt = 0, nn = 0;
    int *v = nullptr, *t = nullptr, *n = nullptr;
    mesh->getElement2(e, &type, &property, &nv, &v, &nt, &t, &nn, &n, nullptr);
    if (type == 0 && nv >= 3 && v && !job.elements[e].skipped) fans += static_cast<std::size_t>(nv - 2);
  }
  takeBuffers(job, fans);
  job.triangles.reserve(fans);
  const int vertexCount = mesh->vertexCount();
  std::vector<Vector3>& cameraVertices = job.cameraVertices;
  std::vector<Vector3>& projected = job.projected;
  cameraVertices.resize(static_cast<std::size_t>(std::max(0, vertexCount)));
  projected.resize(cameraVertices.size());
  for (int i = 0; i < vertexCount; ++i) {
    cameraVertices[i] = job.toCamera * mesh->getVertex(i);
    projected[i] = subPixelCoordinate(cameraVertices[i]);
  }
  const double nearD = setup.nearDistance;
  // Each triangle's own, or 0 for a map's.
  Vector3 uCoefs = Vector3::zero(), vCoefs = Vector3::zero();
  for (int e = 0; e < static_cast<int>(job.elements.size()); ++e) {
    int type = 0, property = 0, nv = 0, nt = 0, nn = 0;
    int *v = nullptr, *t = nullptr, *n = nullptr;
    mesh->getElement2(e, &type, &property, &nv, &v, &nt, &t, &nn, &n, nullptr);
    if (type != 0 || nv < 3 || !v) continue;
    if (job.elements[e].skipped) continue;
    Origins origins;
    origins.object = job.object;
    origins.objectIndex = job.index;
    origins.element = e;
    origins.flags = job.elements[e].flags;
    for (int k = 0; k + 2 < nv; ++k) {
      const int i0 = v[0], i1 = v[k + 1], i2 = v[k + 2];
      if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
      const Vector3 &p0 = cameraVertices[i0], &p1 = cameraVertices[i1], &p2 = cameraVertices[i2];
      if (-p0.z < nearD && -p1.z < nearD && -p2.z < nearD) continue;
      const PlaneEq plane(p0, p1, p2);
      Vector3 depthCoefs;
      if (findDepthCoefs(plane.a, plane.b, plane.c, plane.d, &depthCoefs) != 0) continue;
      // A shadow map's tiles keep depths alone: its triangles need no
      // weights.
      if constexpr (kDepthsOnly) {
        if (!hasProjectedArea(projected[i0], projected[i1], projected[i2])) continue;
      } else if (findUVCoefs(projected[i0], projected[i1], projected[i2], depthCoefs, &uCoefs, &vCoefs) != 0) {
        continue;
      }
      origins.subTriangle = k;
      const Vector3* corners[3] = {&projected[i0], &projected[i1], &projected[i2]};
      // A piece between two sample rows covers no sample: no tile needs it.
      // A map's cells are its samples, and many of its triangles fall
      // between two; a frame's rarely do, and are not asked.
      clipTriangle(p0, p1, p2, plane.c, plane.d, origins, depthCoefs, uCoefs, vCoefs, job.triangles, &job.tried,
                   corners, kDepthsOnly);
    }
  }
  job.boxes.resize(job.triangles.size());
  // What the filing's runs are cut by, counted here on the job's thread:
  // the tiles the triangles reach, added, and the triangles each tile of
  // their reach receives.
  job.filed = 0;
  TileBox reach{tileColumns, -1, tileRows, -1};
  for (std::size_t k = 0; k < job.triangles.size(); ++k) {
    const TileBox box = job.boxes[k] = tileBoxOf(job.triangles[k]);
    if (box.iFrom > box.iTo || box.jFrom > box.jTo) continue;
    job.filed += static_cast<long long>(box.iTo - box.iFrom + 1) * (box.jTo - box.jFrom + 1);
    reach = TileBox{std::min(reach.iFrom, box.iFrom), std::max(reach.iTo, box.iTo), std::min(reach.jFrom, box.jFrom),
                    std::max(reach.jTo, box.jTo)};
  }
  job.reach = reach;
  job.reachCounts.clear();
  if (reach.iFrom > reach.iTo) {
    job.reach = TileBox{0, -1, 0, -1};
    return;
  }
  const int down = reach.jTo - reach.jFrom + 1;
  job.reachCounts.assign(static_cast<std::size_t>(reach.iTo - reach.iFrom + 1) * down, 0);
  for (const TileBox& box : job.boxes)
    for (int i = box.iFrom; i <= box.iTo; ++i)
      for (int j = box.jFrom; j <= box.jTo; ++j)
        ++job.reachCounts[static_cast<std::size_t>((i - reach.iFrom) * down + (j - reach.jFrom))];
}
