// Frames rendered with their tiles on several threads against the same
// frames on one: every byte of colour and holdout alike, the yield function
// asked on the calling thread as often as on one thread, and an interrupt
// that stops every tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <latch>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "demo/scenerender/TitleScene.h"
#include "geometry/GeometryInterface.h"
#include "materials/ImageCache.h"
#include "materials/ImageFile.h"
#include "materials/MaterialsSetup.h"
#include "render/software/FrameJobs.h"
#include "render/software/Fragments.h"
#include "render/software/RenderContext.h"
#include "render/driver/TorvaRenderer.h"
#include "render/software/TileShading.h"
#include "render/software/TileTriangle.h"
#include "render/software/TileWorkers.h"
#include "render/software/VeskRenderShadowMap.h"
#include "render/software/Visibility.h"
#include "scene/VeskInterrupt.h"
#include "tests/core/ScratchFolder.h"
#include "tests/render/RenderScenes.h"

using rendertest::SceneBuilder;

namespace {

class ParallelTiles : public ::testing::Test {
 protected:
  void SetUp() override {
    setUpMaterials();
    icacheClear();
    VeskSetInterrupted(false, 0);
  }
  void TearDown() override {
    VeskSetInterrupted(false, 0);
    icacheClear();
  }
};

// Every byte of an 8-bit frame and of its holdout shares.
struct Frame {
  std::vector<unsigned char> pixels;
  std::vector<double> holdout;
  bool operator==(const Frame&) const = default;
};

Frame frameOf(Image& image) {
  Frame f;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const RGBA8Bit p = rendertest::pixelAt(image, x, y);
      f.pixels.insert(f.pixels.end(), {p.r, p.g, p.b, p.a});
    }
  if (image.depth())
    f.holdout.assign(image.depth(), image.depth() + static_cast<std::size_t>(image.width) * image.height);
  return f;
}

// The first pixel where two frames differ, for the failure message.
std::string firstDifference(const Frame& a, const Frame& b, int width) {
  if (a.pixels.size() != b.pixels.size()) return "the sizes differ";
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    if (a.pixels[i] != b.pixels[i])
      return "pixel (" + std::to_string(i / 4 % width) + ", " + std::to_string(i / 4 / width) + ") channel " +
             std::to_string(i % 4) + ": " + std::to_string(a.pixels[i]) + " vs " + std::to_string(b.pixels[i]);
  return a.holdout == b.holdout ? "none" : "a holdout share";
}

// Scenes that reach every kind of surface: lit, shadowed (maps of their
// own tiles), transparent, textured, lines with and without a fill,
// cartoon and hold-out, and a part-way faded object.
using Build = void (*)(SceneBuilder&);

void litCube(SceneBuilder& s) { rendertest::litCube(s); }

void shadowed(SceneBuilder& s) { rendertest::shadowedBall(s); }

// The glass part-way faded.
void glassOverSolid(SceneBuilder& s) {
  rendertest::glassBeforeCube(s);
  dynamic_cast<Object*>(s.scene.object(s.scene.objectCount() - 1))->setVisibility(0.7);
}

void textured(SceneBuilder& s) { ASSERT_TRUE(rendertest::texturedPlane(s)); }

// Lines with a fill, wireframe, cartoon and hold-out objects.
void lineStyles(SceneBuilder& s) {
  MaterialX* lines = s.material("lines", Color(0.1f, 0.9f, 0.2f));
  lines->setStyle(MaterialX::HIDDENLINE);
  lines->setLineWidth(1.5);
  lines->setUseHiddenFillMaterial(true);
  lines->setThickenSilhouette(true);
  MaterialX* wire = s.material("wire", Color(0.9f, 0.9f, 0.1f));
  wire->setStyle(MaterialX::WIREFRAME);
  MaterialX* toon = s.material("toon", Color(0.9f, 0.3f, 0.6f));
  toon->setStyle(MaterialX::CARTOON);
  s.flat("holdout", Color(0, 0, 0), MaterialX::MATTE);
  s.primitive("box", ObjectP::kCube, Vector3(1.2, 1.2, 1.2), "lines", Vector3(-2, 0, 1), Vector3(15, 30, 0));
  s.primitive("cone", ObjectP::kCone, Vector3(1, 1.5, 1), "wire", Vector3(2, 0, 0));
  s.primitive("ring", ObjectP::kTorus, Vector3(1, 0.3, 1), "toon", Vector3(0, 1.5, -1), Vector3(60, 0, 0));
  s.primitive("cut", ObjectP::kCube, Vector3(0.8, 0.8, 0.8), "holdout", Vector3(1, -0.5, 2));
}

void styles(SceneBuilder& s) {
  rendertest::shadowedBall(s);
  lineStyles(s);
}

// Two lights whose maps are made side by side with the frame's own set-up
// filed alongside them: a glass part, which casts a shadow through, and a
// hold-out, which casts none and shades as nothing.
void twoShadowingLights(SceneBuilder& s) {
  rendertest::shadowedBall(s);
  LightX* spot = s.light("spot", LightX::SPOT, Vector3(3, 7, 4), Vector3(0, -1, 0), 0.6);
  spot->setCastsShadows(true);
  spot->setShadowSoftness(1);
  s.material("glass", Color(0.9f, 0.2f, 0.2f), 0.5);
  s.flat("holdout", Color(0, 0, 0), MaterialX::MATTE);
  s.primitive("glass box", ObjectP::kCube, Vector3(0.9, 0.9, 0.9), "glass", Vector3(-1.8, -0.2, 1), Vector3(0, 30, 0));
  s.primitive("cut", ObjectP::kCube, Vector3(0.7, 0.7, 0.7), "holdout", Vector3(1.6, -0.4, 1.5));
}

// Shadows over draft geometry: the frame builds its objects at another
// detail than its maps, and is readied only once they are made.
void draftShadowed(SceneBuilder& s) {
  twoShadowingLights(s);
  s.params.renderProcess = false;
}

// An object with no materials of its own, one naming the scene's default,
// one naming a material that does not exist, one whose slots name several
// materials ("glass", "holdout" and "ball", made before), and one whose
// material was renamed after it was named (the names followed as its
// materials are looked up).
void namedMaterials(SceneBuilder& s) {
  auto* bare = new ObjectP(&s.scene, "bare");
  bare->setPrimitiveType(ObjectP::kCube);
  bare->localTransform().setTranslation(Vector3(-0.5, 1.2, 0.5));
  bare->makeDirty(Object::kMeshStale | Object::kBoundsStale | Object::kWorldStale);
  s.primitive("plain", ObjectP::kCube, Vector3(0.6, 0.6, 0.6), "defaultMtl", Vector3(0, -1, 0));
  s.primitive("lost", ObjectP::kCube, Vector3(0.5, 0.5, 0.5), "nowhere", Vector3(1, 1, 0));
  ObjectP* mixed = s.primitive("mixed", ObjectP::kCylinder, Vector3(0.7, 1, 0.7), "glass", Vector3(-1, 1, 0));
  mixed->setMtlListName(1, "holdout", true);
  mixed->setMtlListName(2, "ball", true);
  s.material("before", Color(0.2f, 0.4f, 0.9f));
  s.primitive("renamed", ObjectP::kSphere, Vector3(0.6, 0.6, 0.6), "before", Vector3(2, 1, 0));
  ASSERT_EQ(s.scene.material("before")->rename("after"), 0);
}

// Besides two lights' maps and their glass and hold-out parts, the objects
// of namedMaterials.
void defaultsAndNames(SceneBuilder& s) {
  twoShadowingLights(s);
  namedMaterials(s);
}

// A wall with a ball before it, lit along the wall by a shadowing sun (its
// map sees the wall edge-on), by a spot whose map has the ball's shadow, by
// a spot that looks away from everything (a map without tiles) and by a
// light without shadows.
void edgeOnSun(SceneBuilder& s) {
  s.params.flags |= RenderParams::kShadows;
  s.camera(Vector3(1, 2, 9), Vector3::zero(), 45);
  LightX* sun = s.light("sun", LightX::DIRECTIONAL, Vector3(8, 0, 0), Vector3::zero(), 0.5);
  sun->setCastsShadows(true);
  LightX* spot = s.light("spot", LightX::SPOT, Vector3(1, 1, 6), Vector3::zero(), 0.6);
  spot->setSpotAngles(0, 25, 40);
  spot->setCastsShadows(true);
  spot->setShadowSoftness(2);
  LightX* away = s.light("away", LightX::SPOT, Vector3(0, 0, 5), Vector3(0, 0, 10), 0.3);
  away->setCastsShadows(true);
  s.light("plain", LightX::DIRECTIONAL, Vector3(-2, 3, 5), Vector3::zero(), 0.3);
  s.material("ball", Color(0.3f, 0.5f, 0.9f));
  s.material("wall", Color(0.8f, 0.8f, 0.75f));
  s.primitive("sphere", ObjectP::kSphere, Vector3(1, 1, 1), "ball", Vector3(0.5, 0.5, 2));
  s.primitive("wall", ObjectP::kPlane, Vector3(8, 8, 0), "wall", Vector3::zero());
}

// Small tiles by default, many of them, in the frame and in the shadow maps.
Frame render(Build build, int threads, int samples = 3, int maxTileArea = 49, int mapSize = 128) {
  SceneBuilder s(96, 72);
  build(s);
  s.params.samplesPerSide = samples;
  s.params.maxTileArea = maxTileArea;
  s.params.shadowMapSize = mapSize;
  s.params.withDepth = true;
  s.params.threads = threads;
  std::unique_ptr<Image> image = s.render();
  if (!image) return {};
  return frameOf(*image);
}

}  // namespace

TEST_F(ParallelTiles, EveryThreadCountRendersTheFramesOfOneThread) {
  const struct {
    const char* name;
    Build build;
  } scenes[] = {{"lit cube", litCube},
                {"shadowed ball", shadowed},
                {"glass over solid", glassOverSolid},
                {"textured plane", textured},
                {"line, cartoon and hold-out styles", styles},
                {"two shadowing lights", twoShadowingLights},
                {"shadows over draft geometry", draftShadowed},
                {"default, missing, mixed and renamed materials", defaultsAndNames},
                {"a sun edge-on, a spot looking away and a light without shadows", edgeOnSun}};
  for (const auto& scene : scenes) {
    const Frame one = render(scene.build, 1);
    ASSERT_EQ(one.pixels.size(), 96u * 72u * 4u) << scene.name;
    for (int threads : {2, 3, 8, 16}) {
      const Frame many = render(scene.build, threads);
      EXPECT_TRUE(many == one) << scene.name << " on " << threads << " threads: first difference "
                               << firstDifference(one, many, 96);
    }
  }
}

// Six tiles of 40 pixels a side for a 96x72 frame: fewer than the threads
// want, so the costly ones are cut into bands of rows.
constexpr int kFewTilesArea = 1600;

TEST_F(ParallelTiles, FewTilesAreCutIntoBandsThatCoverEachRowOnce) {
  SceneBuilder s(96, 72);
  styles(s);
  s.params.maxTileArea = kFewTilesArea;
  RenderContext context(s.params, false);
  Visibility v(&s.scene, s.params, nullptr, false, &context);
  ASSERT_GT(v.tileCount(), 1);
  for (int threads : {1, 3, 8}) {
    const std::vector<FrameJob> jobs = frameJobs(v, threads);
    // Every pixel row of every used tile, once.
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(v.tileCount()));
    for (const FrameJob& job : jobs) {
      ASSERT_GE(job.tile, 0);
      ASSERT_LT(job.tile, v.tileCount());
      ASSERT_LE(job.first, job.last);
      for (int y = job.first; y <= job.last; ++y) rows[job.tile].push_back(y);
    }
    for (int t = 0; t < v.tileCount(); ++t) {
      const VWindow& w = v.usedTile(t)->getPixelWindow();
      std::vector<int> expected;
      for (int y = w.y0; y <= w.y1; ++y) expected.push_back(y);
      std::sort(rows[t].begin(), rows[t].end());
      EXPECT_EQ(rows[t], expected) << threads << " threads, tile " << t;
    }
    if (threads == 1) {
      // One thread renders each tile whole, in index order.
      ASSERT_EQ(static_cast<int>(jobs.size()), v.tileCount());
      for (int t = 0; t < v.tileCount(); ++t) EXPECT_EQ(jobs[t].tile, t);
    } else {
      EXPECT_GT(static_cast<int>(jobs.size()), v.tileCount()) << threads;
    }
  }
}

void bareParts(SceneBuilder& s) { ASSERT_TRUE(rendertest::barePartsOverTexture(s)); }

// A wide strip along the top rows of the frame: the tile under it is cut
// into bands of which the lower ones cross no triangle.
void topStrip(SceneBuilder& s) {
  s.pixelCamera();
  s.flat("strip", Color(0.9f, 0.5f, 0.2f));
  s.flat("patch", Color(0.2f, 0.5f, 0.9f));
  s.rectangle("strip", 0, 62, 96, 72, 5, "strip");
  s.rectangle("patch", 10, 5, 20, 12, 5, "patch");
}

// How the tiles of a frame are cut into jobs, and what the jobs cross.
struct Cuts {
  bool whole = false;       // a tile of one job
  bool twoBands = false;    // a tile of two
  bool manyBands = false;   // a tile of three or more
  bool emptyBand = false;   // a job whose rows cross no triangle of its tile
  bool sharedMany = false;  // a tile of hundreds of triangles cut into bands, whose records are built in parts
};

// A set-up of the scene in tiles of `tileArea` pixels, filed on `threads`
// threads; at `samples` a side when above 0.
struct SetUp {
  SceneBuilder s{96, 72};
  std::unique_ptr<RenderContext> context;
  std::unique_ptr<Visibility> v;
  SetUp(Build build, int tileArea, int threads, bool shadowPass, int samples) {
    build(s);
    s.params.maxTileArea = tileArea;
    s.params.threads = threads;
    if (samples > 0) s.params.samplesPerSide = samples;
    context = std::make_unique<RenderContext>(s.params, false);
    v = std::make_unique<Visibility>(&s.scene, s.params, nullptr, shadowPass, context.get());
  }
};

Cuts cutsOf(Build build, int threads, int samples) {
  const SetUp setUp(build, kFewTilesArea, 1, false, samples);
  Visibility& v = *setUp.v;
  const std::vector<FrameJob> jobs = frameJobs(v, threads);
  std::vector<int> bands(static_cast<std::size_t>(v.tileCount()), 0);
  Cuts cuts;
  for (const FrameJob& job : jobs) {
    ++bands[job.tile];
    const Tile* tile = v.usedTile(job.tile);
    if (!tile) continue;
    const qrArrayClass<TileTriangle>& tris = tile->getTriangles();
    const int low = job.first * tile->getSamples(), high = job.last * tile->getSamples() + tile->getSamples() - 1;
    bool crossed = false;
    for (int k = 0; k < tris.count && !crossed; ++k) {
      const SampleRows rows = sampleRowsOf(tris.data[k]);
      crossed = std::max(low, rows.low) <= std::min(high, rows.high);
    }
    cuts.emptyBand |= !crossed;
  }
  for (int t = 0; t < v.tileCount(); ++t) {
    cuts.whole |= bands[t] == 1;
    cuts.twoBands |= bands[t] == 2;
    cuts.manyBands |= bands[t] >= 3;
    cuts.sharedMany |= bands[t] >= 2 && v.usedTile(t) && v.usedTile(t)->getTriangles().count >= 300;
  }
  return cuts;
}

TEST_F(ParallelTiles, TilesCutIntoBandsRenderTheFramesOfWholeTiles) {
  const struct {
    const char* name;
    Build build;
  } scenes[] = {{"shadowed ball", shadowed},
                {"glass over solid", glassOverSolid},
                {"line, cartoon and hold-out styles", styles},
                {"parts of no material before a textured one", bareParts},
                {"a strip along the top", topStrip}};
  Cuts reached;
  for (const auto& scene : scenes)
    for (int samples : {1, 3, 5}) {
      // One thread renders every tile whole.
      const Frame whole = render(scene.build, 1, samples, kFewTilesArea);
      ASSERT_EQ(whole.pixels.size(), 96u * 72u * 4u) << scene.name;
      for (int threads : {2, 3, 8, 16}) {
        const Frame banded = render(scene.build, threads, samples, kFewTilesArea);
        EXPECT_TRUE(banded == whole) << scene.name << ", " << samples << " samples a side, " << threads
                                     << " threads: first difference " << firstDifference(whole, banded, 96);
        const Cuts cuts = cutsOf(scene.build, threads, samples);
        reached.whole |= cuts.whole;
        reached.twoBands |= cuts.twoBands;
        reached.manyBands |= cuts.manyBands;
        reached.emptyBand |= cuts.emptyBand;
        reached.sharedMany |= cuts.sharedMany;
      }
    }
  // The frames above went through every way a tile is cut.
  EXPECT_TRUE(reached.whole);
  EXPECT_TRUE(reached.twoBands);
  EXPECT_TRUE(reached.manyBands);
  EXPECT_TRUE(reached.emptyBand);
  EXPECT_TRUE(reached.sharedMany);
}

// A patch over a third of the frame's rows, the rest empty.
void lowPatch(SceneBuilder& s) {
  s.pixelCamera();
  s.flat("patch", Color(0.3f, 0.7f, 0.2f));
  s.rectangle("patch", 0, 0, 96, 24, 5, "patch");
}

// A frame of one tile: a tile side of 100 pixels over 96x72.
constexpr int kOneTileArea = 10000;

// The guessed cost of rows first to last of a tile.
double bandCost(const Tile& tile, const JobCosts& weights, int first, int last) {
  const std::vector<double> rows = rowCosts(tile, weights);
  double sum = 0.0;
  for (int y = first; y <= last; ++y) sum += rows[static_cast<std::size_t>(y - tile.getPixelWindow().y0)];
  return sum;
}

TEST_F(ParallelTiles, BandsEndWhereTheirShareOfTheTilesGuessedCostIsReached) {
  // The tile's cost lies in a third of its rows: bands of equal rows would
  // leave the bands over the empty rows almost nothing to do and the band
  // over the patch nearly all of it.
  for (const JobCosts weights : {JobCosts{}, JobCosts{140.0, 240.0}})
    for (int samples : {1, 3})
      for (int threads : {2, 3}) {
        const ::SetUp setUp(lowPatch, kOneTileArea, 1, false, samples);
        Visibility& v = *setUp.v;
        ASSERT_EQ(v.tileCount(), 1);
        const Tile& tile = *v.usedTile(0);
        const VWindow& w = tile.getPixelWindow();
        const double whole = bandCost(tile, weights, w.y0, w.y1);
        ASSERT_GT(whole, 0.0);
        const std::vector<SetJob> jobs = setJobs({&v}, threads, 1, weights);
        ASSERT_GE(static_cast<int>(jobs.size()), threads);
        for (const SetJob& job : jobs) {
          const double cost = bandCost(tile, weights, job.job.first, job.job.last);
          EXPECT_GT(cost, 0.5 * whole / static_cast<double>(jobs.size()))
              << samples << " samples a side, " << threads << " threads, rows " << job.job.first << " to "
              << job.job.last;
        }
      }
}

TEST(FilingRuns, EachRunEndsWhereItsShareOfTheCountsIsNearest) {
  // Per tile, the triangles filed in it; the runs' first tiles wanted.
  struct Case {
    std::vector<int> counts;
    int runs;
    std::vector<int> starts;
  };
  const Case cases[] = {
      // A map whose objects all lie in one tile: that tile is a run alone,
      // the tiles before and after it runs of their own.
      {{0, 0, 1408, 0, 9226, 133, 1339, 24}, 3, {0, 4, 5, 8}},
      {{10, 10, 10, 10}, 2, {0, 2, 4}},
      {{10, 10, 10, 10}, 3, {0, 1, 3, 4}},
      {{10, 10, 10, 10}, 4, {0, 1, 2, 3, 4}},
      {{1, 1, 1, 1, 1, 1, 1, 1, 12}, 2, {0, 8, 9}},
      // More runs than tiles to share: no run is left empty.
      {{5, 5}, 8, {0, 1, 2}},
      {{0, 7, 0}, 4, {0, 3}},
      {{0, 0, 0}, 4, {0, 3}},
      {{4, 4, 4}, 1, {0, 3}},
      {{}, 3, {0, 0}},
  };
  for (const Case& c : cases) {
    std::string counts;
    for (int n : c.counts) counts += std::to_string(n) + " ";
    EXPECT_EQ(runsCutByCount(c.counts, c.runs), c.starts) << counts << "in " << c.runs << " runs";
  }
}

TEST_F(ParallelTiles, ATilesGuessedCostCountsItsTrianglesAndRowsAtTheGivenWeights) {
  for (Build build : {lowPatch, topStrip, styles})
    for (int samples : {1, 3}) {
      const ::SetUp setUp(build, kOneTileArea, 1, false, samples);
      Visibility& v = *setUp.v;
      ASSERT_EQ(v.tileCount(), 1);
      const Tile& tile = *v.usedTile(0);
      const std::vector<double> covered = rowCosts(tile, {});
      const std::vector<double> rows = rowCosts(tile, {0.0, 5.0});
      const std::vector<double> triangles = rowCosts(tile, {7.0, 0.0});
      ASSERT_EQ(covered.size(), static_cast<std::size_t>(tile.getPixelWindow().y1 - tile.getPixelWindow().y0 + 1));
      ASSERT_EQ(rows.size(), covered.size());
      ASSERT_EQ(triangles.size(), covered.size());
      double added = 0.0, area = 0.0;
      for (std::size_t y = 0; y < covered.size(); ++y) {
        EXPECT_DOUBLE_EQ(rows[y], covered[y] + 5.0) << y;
        added += triangles[y] - covered[y];
        area += covered[y];
      }
      // The patch's triangles each cross the tile's rows; a sliver of another
      // scene may fall between two sample rows.
      if (build == lowPatch)
        EXPECT_NEAR(added, 7.0 * tile.getTriangles().count, 1e-6);
      else
        EXPECT_LE(added, 7.0 * tile.getTriangles().count + 1e-6);
      EXPECT_GE(added, 7.0);
      EXPECT_GT(area, 0.0);
      // The costs the jobs are ordered by.
      EXPECT_NEAR(tileCosts(v, {7.0, 5.0}).at(0), area + added + 5.0 * covered.size(), 1e-6 * area);
    }
}

// Files the scene on `threads` threads, each run guessing its own tiles'
// costs, and checks each tile's guess against its filed triangles.
void expectCostsGuessedAsFiled(Build build, int tileArea, int threads) {
  const JobCosts weights{140.0, 240.0};
  SceneBuilder s(96, 72);
  build(s);
  s.params.maxTileArea = tileArea;
  s.params.threads = threads;
  RenderContext context(s.params, false);
  Visibility guessed(&s.scene, s.params, nullptr, false, &context, Visibility::Deferred{});
  guessed.guessCostsWith(weights);
  Visibility::fileTogether({&guessed}, threads);
  ASSERT_GT(guessed.tileCount(), 1);
  for (int t = 0; t < guessed.tileCount(); ++t) {
    const std::vector<double>* rows = guessed.guessedRowCosts(t, weights);
    ASSERT_NE(rows, nullptr) << threads << " threads, tile " << t;
    EXPECT_EQ(*rows, rowCosts(*guessed.usedTile(t), weights)) << threads << " threads, tile " << t;
    // Other weights are worked out when asked.
    EXPECT_EQ(guessed.guessedRowCosts(t, JobCosts{140.0, 0.0}), nullptr);
  }
}

TEST_F(ParallelTiles, CostsGuessedAsTheSetUpIsFiledAreThoseOfItsTiles) {
  // Filed in runs on several threads, each run guessing its own tiles'
  // costs; on one thread in one run.
  for (int threads : {1, 3, 8}) expectCostsGuessedAsFiled(styles, kFewTilesArea, threads);
}

TEST_F(ParallelTiles, FramesAfterOtherFramesReuseTheirFragmentMemoryAndRenderAlike) {
  // The memory a frame's threads leave goes to the next frame, with the
  // fragments and records of a different scene still in it.
  for (int threads : {1, 3}) {
    const Frame first = render(styles, threads);
    const int kept = PooledTileMemory::stored();
    EXPECT_GE(kept, threads);
    // One thread's tiles, one at a time, take the same shading records'
    // buffer again and again.
    const int keptRecords = SharedTileShading::stored();
    EXPECT_GE(keptRecords, 1);
    const Frame other = render(glassOverSolid, threads);
    EXPECT_FALSE(other == first);
    EXPECT_EQ(PooledTileMemory::stored(), kept) << threads;
    if (threads == 1) {
      EXPECT_EQ(SharedTileShading::stored(), keptRecords);
    }
    const Frame again = render(styles, threads);
    EXPECT_TRUE(again == first) << threads << " threads: first difference " << firstDifference(first, again, 96);
    EXPECT_EQ(PooledTileMemory::stored(), kept) << threads;
    if (threads == 1) {
      EXPECT_EQ(SharedTileShading::stored(), keptRecords);
    }
  }
}

// Every cell of a map and its valid area; empty for no map.
std::vector<double> cellsOf(const ShadowDepthMap* map) {
  std::vector<double> out;
  if (!map) return out;
  const Bounds2& area = map->getValidArea();
  out = {static_cast<double>(map->width()),
         static_cast<double>(map->height()),
         area.minX,
         area.minY,
         area.maxX,
         area.maxY};
  for (int y = 0; y < map->height(); ++y)
    for (int x = 0; x < map->width(); ++x) out.push_back(map->getDepth(x, y));
  return out;
}

TEST_F(ParallelTiles, MapsMadeSideBySideAreTheMapsMadeOneByOne) {
  // A spot light's map beside the sun's, a point light and a light left out
  // between them (no maps); with lines that thicken silhouettes, whose
  // edges each view works out afresh, the maps are made one by one. Maps of
  // one tile and of four, whose triangles are filed in runs; on every
  // thread count the maps of one thread.
  for (Build build : {shadowed, styles})
    for (int size : {96, 160}) {
      std::vector<std::vector<double>> one;
      for (int threads : {1, 4, 8}) {
        SceneBuilder s(96, 72);
        build(s);
        s.params.shadowMapSize = size;
        s.params.threads = threads;
        LightX* sun = dynamic_cast<LightX*>(s.scene.light("sun"));
        ASSERT_NE(sun, nullptr);
        LightX* spot = s.light("spot", LightX::SPOT, Vector3(3, 7, 4), Vector3(0, -1, 0));
        spot->setSpotAngles(0, 20, 35);
        spot->setCastsShadows(true);
        spot->setShadowSoftness(3);
        LightX* point = s.light("bulb", LightX::POINT, Vector3(0, 5, 0), Vector3::zero());
        const std::vector<LightX*> lights = {sun, point, nullptr, spot};
        std::vector<std::unique_ptr<ShadowDepthMap>> together;
        ASSERT_TRUE(VeskRenderShadowMaps(&s.scene, lights, s.params, nullptr, &together)) << threads;
        ASSERT_EQ(together.size(), lights.size());
        for (std::size_t i = 0; i < lights.size(); ++i) {
          const std::unique_ptr<ShadowDepthMap> alone =
              lights[i] ? VeskRenderShadowMap(&s.scene, lights[i], s.params) : nullptr;
          EXPECT_EQ(together[i] == nullptr, alone == nullptr) << i;
          EXPECT_TRUE(cellsOf(together[i].get()) == cellsOf(alone.get())) << "light " << i << ", " << threads;
        }
        EXPECT_FALSE(cellsOf(together[0].get()) == cellsOf(together[3].get()));
        EXPECT_FALSE(together[0]->getValidArea().isNull());
        std::vector<std::vector<double>> cells;
        for (const auto& map : together) cells.push_back(cellsOf(map.get()));
        if (threads == 1) one = cells;
        EXPECT_TRUE(cells == one) << size << " cells a side, " << threads << " threads";
      }
    }
}

TEST_F(ParallelTiles, MapsOfAnotherSizeThanTheFrameBeforeRenderTheFramesOfOneThread) {
  // A map's cells are cleared on the threads, in the buffer of a map gone
  // (of another scene and size: its cells hold that map's depths). The
  // frames on one thread go from small maps to large ones, those on several
  // the other way, the scenes in turn.
  const int sizes[] = {40, 96, 128, 200};
  const Build builds[] = {twoShadowingLights, defaultsAndNames, edgeOnSun};
  std::vector<std::vector<Frame>> one(std::size(builds));
  for (int size : sizes)
    for (std::size_t b = 0; b < std::size(builds); ++b) one[b].push_back(render(builds[b], 1, 3, 49, size));
  for (int threads : {2, 8, 16})
    for (int i = static_cast<int>(std::size(sizes)) - 1; i >= 0; --i)
      for (std::size_t b = 0; b < std::size(builds); ++b) {
        const Frame many = render(builds[b], threads, 3, 49, sizes[i]);
        EXPECT_TRUE(many == one[b][i]) << "scene " << b << ", " << sizes[i] << " cells a side on " << threads
                                       << " threads: first difference " << firstDifference(one[b][i], many, 96);
      }
  for (const std::vector<Frame>& frames : one) EXPECT_FALSE(frames.front() == frames.back());
  // A sun over a ball of no size has nothing to render: every cell of its
  // map stays empty in a buffer where the maps before left their depths.
  SceneBuilder s(96, 72);
  LightX* sun = s.light("sun", LightX::DIRECTIONAL, Vector3(-8, 6, 1), Vector3::zero());
  sun->setCastsShadows(true);
  s.material("ball", Color(0.3f, 0.5f, 0.9f));
  s.primitive("dot", ObjectP::kSphere, Vector3(0, 0, 0), "ball", Vector3(0.5, 0.5, 0.5));
  s.params.shadowMapSize = 40;
  s.params.threads = 8;
  const std::unique_ptr<ShadowDepthMap> map = VeskRenderShadowMap(&s.scene, sun, s.params);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->getValidArea().isNull());
  const std::vector<double> cells = cellsOf(map.get());
  EXPECT_TRUE(std::all_of(cells.begin() + 6, cells.end(), [](double depth) { return depth == 0.0; }));
}

// Every field of every triangle filed in every tile, tile after tile.
std::vector<double> filedTriangles(const Visibility& v) {
  std::vector<double> out;
  for (int i = 0; i < v.allTileCount(); ++i) {
    const Tile* tile = v.tileAt(i);
    if (!tile) continue;
    out.push_back(-1 - i);
    const qrArrayClass<TileTriangle>& tris = tile->getTriangles();
    for (int k = 0; k < tris.count; ++k) {
      const TileTriangle& t = tris.data[k];
      const Origins& o = t.origins;
      for (const Vector2& p : t.points) out.insert(out.end(), {p.x, p.y});
      out.insert(out.end(), {static_cast<double>(o.objectIndex), static_cast<double>(o.element),
                             static_cast<double>(o.subTriangle), static_cast<double>(o.flags), t.yMin, t.yMax});
      for (const Vector3& c : {t.depthCoefs, t.uCoefs, t.vCoefs}) out.insert(out.end(), {c.x, c.y, c.z});
    }
  }
  return out;
}

// The triangles a set-up of the scene files, on `threads` threads in tiles
// of `tileArea` pixels; *count: the triangles it counted.
std::vector<double> fileScene(Build build, int threads, int tileArea, bool shadowPass = false, int* count = nullptr) {
  const SetUp setUp(build, tileArea, threads, shadowPass, 0);
  if (count) *count = setUp.v->triangleCount();
  return filedTriangles(*setUp.v);
}

TEST_F(ParallelTiles, TheSetUpFilesTheSameTrianglesOnAnyThreadCount) {
  // Several objects, a faded one and one cut by the near plane, for the
  // frame and for a spot light's shadow map.
  const Build build = [](SceneBuilder& s) {
    styles(s);
    s.primitive("near", ObjectP::kCube, Vector3(2, 2, 2), "ball", Vector3(0, 3.6, 8.2));
    s.primitive("faded", ObjectP::kCube, Vector3(1, 1, 1), "floor", Vector3(1.5, 0, 1))->setVisibility(0.5);
  };
  // Many small tiles, where triangles reach several tiles each and filing
  // is cut into many runs; few large ones, where it is cut into few.
  for (int tileArea : {49, kFewTilesArea})
    for (bool shadowPass : {false, true}) {
      std::vector<double> one;
      int oneCount = 0;
      for (int threads : {1, 3, 8}) {
        int count = 0;
        const std::vector<double> filed = fileScene(build, threads, tileArea, shadowPass, &count);
        if (threads == 1) {
          one = filed;
          oneCount = count;
          ASSERT_GT(oneCount, 100);
        }
        EXPECT_EQ(count, oneCount) << threads << " " << shadowPass << " " << tileArea;
        EXPECT_TRUE(filed == one) << threads << " " << shadowPass << " " << tileArea;
      }
    }
}

// The styles' scene with a cluster of small balls, each an object of its
// own, that one tile holds most of the triangles of.
void crowdedTile(SceneBuilder& s) {
  styles(s);
  for (int k = 0; k < 8; ++k) {
    const std::string name = "crowd" + std::to_string(k);
    s.primitive(name.c_str(), ObjectP::kSphere, Vector3(0.12, 0.12, 0.12), k % 2 ? "ball" : "floor",
                Vector3(0.9 + 0.08 * (k % 4), 0.9 + 0.08 * (k / 4), 0.5));
  }
}

// Fills every kept triangle list with bytes that no filed triangle holds:
// a slot that filing leaves unwritten then shows.
void scribbleOnKeptLists() {
  std::vector<qrArrayClass<TileTriangle>> lists;
  while (KeptTriangleLists::stored() > 0) {
    qrArrayClass<TileTriangle>& list = lists.emplace_back();
    KeptTriangleLists::take(&list, 1);
    if (list.capacity == 0) break;
    std::memset(static_cast<void*>(list.data), 0xff, sizeof(TileTriangle) * static_cast<std::size_t>(list.capacity));
  }
  for (qrArrayClass<TileTriangle>& list : lists) KeptTriangleLists::give(&list);
}

TEST_F(ParallelTiles, ATileHoldingMostTrianglesIsFiledInSlicesAlike) {
  // Several runs file the crowded tile's list, each the triangles of some
  // of its objects into their places: the lists are those of one thread,
  // and the costs guessed as they are filed those of the whole lists.
  for (int tileArea : {kFewTilesArea, 400}) {
    const std::vector<double> one = fileScene(crowdedTile, 1, tileArea);
    for (int threads : {3, 8}) {
      scribbleOnKeptLists();
      EXPECT_TRUE(fileScene(crowdedTile, threads, tileArea) == one) << threads << " threads, area " << tileArea;
      scribbleOnKeptLists();
      expectCostsGuessedAsFiled(crowdedTile, tileArea, threads);
    }
  }
}

TEST_F(ParallelTiles, TheFilingRunsGuessedWorkCountsWhatTheyFile) {
  // Runs of tiles and slices of a crowded tile, the frame's and a map's:
  // the triangles the runs count as filed add up to those the tiles hold,
  // and the runs filed heaviest first leave every tile's list as one
  // thread files it.
  for (int tileArea : {49, kFewTilesArea, 400})
    for (bool shadowPass : {false, true}) {
      const std::vector<double> one = fileScene(crowdedTile, 1, tileArea, shadowPass);
      for (int threads : {3, 8}) {
        SceneBuilder s{96, 72};
        crowdedTile(s);
        s.params.maxTileArea = tileArea;
        s.params.threads = threads;
        RenderContext context(s.params, false);
        Visibility v(&s.scene, s.params, nullptr, shadowPass, &context, Visibility::Deferred{});
        const Visibility::Filing filing({&v}, threads);
        const std::vector<int> runs = filing.runsOf({&v});
        long long counted = 0;
        for (int run : runs) counted += filing.runWork(run).filed;
        std::vector<int> order = filing.heaviestFirst(runs);
        filing.fileRuns(order, threads);
        Visibility::Filing::finish(&v);
        long long held = 0;
        for (int i = 0; i < v.allTileCount(); ++i)
          if (const Tile* tile = v.tileAt(i)) held += tile->getTriangles().count;
        const std::string what =
            std::to_string(threads) + " threads, area " + std::to_string(tileArea) + (shadowPass ? ", map" : ", frame");
        EXPECT_GT(held, 100) << what;
        EXPECT_EQ(counted, held) << what;
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, runs) << what;
        EXPECT_TRUE(filedTriangles(v) == one) << what;
      }
    }
}

TEST_F(ParallelTiles, AMapsFilingKeepsEachTrianglesSampleRowsForItsBands) {
  // A map's set-up guessing its costs keeps, per used tile, each
  // triangle's sample rows in the tile's order, which its bands pass over
  // the triangles outside their rows by; a frame's keeps none, and a tile
  // that a triangle filed by hand reached since answers none.
  for (int tileArea : {49, kFewTilesArea})
    for (bool shadowPass : {false, true}) {
      SceneBuilder s{96, 72};
      crowdedTile(s);
      s.params.maxTileArea = tileArea;
      s.params.threads = 8;
      RenderContext context(s.params, false);
      Visibility v(&s.scene, s.params, nullptr, shadowPass, &context, Visibility::Deferred{});
      v.guessCostsWith({11.0, 90.0});
      Visibility::fileTogether({&v}, 8);
      const std::string what = "area " + std::to_string(tileArea) + (shadowPass ? ", map" : ", frame");
      ASSERT_GT(v.tileCount(), 0) << what;
      for (int i = 0; i < v.tileCount(); ++i) {
        const SampleRows* rows = v.filedSampleRows(i);
        if (!shadowPass) {
          EXPECT_EQ(rows, nullptr) << what;
          continue;
        }
        ASSERT_NE(rows, nullptr) << what << " tile " << i;
        const qrArrayClass<TileTriangle>& tris = v.usedTile(i)->getTriangles();
        for (int k = 0; k < tris.count; ++k) {
          const SampleRows own = sampleRowsOf(tris.data[k]);
          ASSERT_TRUE(rows[k].low == own.low && rows[k].high == own.high) << what << " tile " << i << " " << k;
        }
      }
      // Across the whole view, in front of everything.
      v.addTriangle(Vector3(-50, -50, -1.5), Vector3(50, -50, -1.5), Vector3(0, 50, -1.5), Origins(), Vector3::zero(),
                    Vector3::zero(), Vector3::zero());
      for (int i = 0; i < v.tileCount(); ++i) EXPECT_EQ(v.filedSampleRows(i), nullptr) << what << " tile " << i;
    }
}

// What a context filed for every element of every object of the scene, by
// name: the material that the element names and the one that shades it
// (each with its style, whether each map and its table were resolved, and
// its fill), and the element's surface bits.
std::vector<std::string> filedMaterials(SceneX& scene, const RenderContext& context) {
  std::vector<std::string> out;
  const auto add = [&out](const RenderMaterial* m) {
    if (!m) {
      out.push_back("none");
      return;
    }
    std::string entry = std::string(m->material->name()) + " style " + std::to_string(m->style) + " maps ";
    for (int slot = 0; slot < MaterialX::kMapCount; ++slot)
      entry += std::to_string(int{m->maps.map[slot] != nullptr}) + std::to_string(int{m->maps.table[slot] != nullptr});
    entry += " fill " + std::string(m->fill ? m->fill->material->name() : "none");
    out.push_back(entry);
  };
  for (int i = 0; i < scene.objectCount(); ++i) {
    auto* object = dynamic_cast<Object*>(scene.object(i));
    const std::vector<unsigned char>* filed = context.filedSurfaces(object, i);
    if (!filed) {
      out.push_back(std::to_string(i) + " not filed");
      continue;
    }
    const std::vector<unsigned char>& surfaces = *filed;
    out.push_back(std::to_string(i) + " elements " + std::to_string(surfaces.size()));
    for (int e = 0; e < static_cast<int>(surfaces.size()); ++e) {
      Origins origins;
      origins.object = object;
      origins.objectIndex = i;
      origins.element = e;
      add(context.ownMaterial(origins));
      add(context.shadingMaterial(origins));
      out.push_back("surface " + std::to_string(surfaces[e]));
    }
  }
  return out;
}

TEST_F(ParallelTiles, TheContextFilesTheSameMaterialsOnAnyThreadCount) {
  // Several objects: lines (and their fill), wireframe, cartoon, hold-out,
  // and those of namedMaterials.
  const Build build = [](SceneBuilder& s) {
    styles(s);
    s.material("glass", Color(0.9f, 0.2f, 0.2f), 0.5);
    namedMaterials(s);
  };
  for (bool shadowPass : {false, true}) {
    // Object by object on one thread, as a single object is filed, each
    // element against the material its object names.
    std::vector<std::string> one;
    {
      SceneBuilder s(96, 72);
      build(s);
      RenderContext context(s.params, false);
      for (int i = 0; i < s.scene.objectCount(); ++i) {
        auto* object = dynamic_cast<Object*>(s.scene.object(i));
        unsigned stamp = 0;
        GeometryInterface* mesh = object ? object->geometry(1, &stamp) : nullptr;
        if (!mesh) continue;
        if (shadowPass)
          context.addUnshadedObject(object, i, mesh->elementCount());
        else
          context.addObject(object, i, mesh->elementCount());
        const std::vector<unsigned char>* filed = context.filedSurfaces(object, i);
        ASSERT_NE(filed, nullptr);
        const std::vector<unsigned char>& surfaces = *filed;
        ASSERT_EQ(surfaces.size(), static_cast<std::size_t>(mesh->elementCount()));
        for (int e = 0; e < mesh->elementCount(); ++e) {
          SurfaceMaterial* named = object->getElementMtl(e, true);
          Origins origins;
          origins.object = object;
          origins.objectIndex = i;
          origins.element = e;
          const RenderMaterial* own = context.ownMaterial(origins);
          ASSERT_EQ(own ? own->material : nullptr, dynamic_cast<MaterialX*>(named)) << i << " " << e;
          ASSERT_EQ(surfaces[e], RenderContext::surfaceOf(named)) << i << " " << e;
        }
      }
      one = filedMaterials(s.scene, context);
    }
    // The surfaces the scene reaches: held out, opaque, see-through.
    for (const char* surface : {"surface 7", "surface 5", "surface 1"})
      EXPECT_NE(std::count(one.begin(), one.end(), surface), 0) << surface;
    for (int threads : {1, 2, 3, 8}) {
      SceneBuilder s(96, 72);
      build(s);
      s.params.threads = threads;
      RenderContext context(s.params, false);
      const Visibility v(&s.scene, s.params, nullptr, shadowPass, &context);
      EXPECT_GT(v.triangleCount(), 0);
      EXPECT_TRUE(filedMaterials(s.scene, context) == one) << threads << " threads, shadow pass " << shadowPass;
    }
  }
}

TEST_F(ParallelTiles, SetUpsAfterOtherSetUpsReuseTheirBuffersAndFileAlike) {
  // The triangle lists and objects' buffers a set-up leaves go to the next
  // one, with the triangles of a different scene still in them.
  for (int threads : {1, 4}) {
    const std::vector<double> first = fileScene(styles, threads, 49);
    EXPECT_GT(KeptTriangleLists::stored(), 0) << threads;
    const std::vector<double> other = fileScene(glassOverSolid, threads, kFewTilesArea);
    EXPECT_FALSE(other == first);
    const std::vector<double> again = fileScene(styles, threads, 49);
    EXPECT_TRUE(again == first) << threads;
  }
}

// The built-in title with its striped texture, through the render driver
// at the project's anti-aliasing with shadows, while the characters fly in.
TEST_F(ParallelTiles, TheTitleRendersAlikeOnOneAndOnEveryThread) {
  TitleOptions options;
  if (!std::filesystem::exists(options.fontPath)) GTEST_SKIP() << options.fontPath << " is not installed";
  halvoren_test::ScratchFolder folder;
  std::string error;
  ASSERT_TRUE(writeTitleTexture(folder.path(), &error)) << error;
  SceneX scene;
  ASSERT_TRUE(buildTitleScene(scene, options, &error)) << error;
  auto* face = dynamic_cast<MaterialX*>(scene.material(titlescene::kFaceMaterial));
  ASSERT_TRUE(face && face->getColorMap() && face->getColorMap()->getImageFile());
  face->getColorMap()->getImageFile()->setFSpec(AFileSpec((folder / titlescene::kTextureFile).c_str(), 0, 0));
  std::vector<std::vector<unsigned char>> frames;
  for (int threads : {1, 0, 5}) {
    TorvaRenderer renderer;
    renderer.SetScene(&scene, TorvaRenderer::kScene);
    renderer.SetRenderSize(200, 120);
    renderer.SetRenderShadows(true);
    renderer.GetRenderParams().maxTileArea = 400;
    renderer.SetRenderThreads(threads);
    ASSERT_NE(renderer.RenderScene(false, false, false, false, false), nullptr) << threads;
    frames.emplace_back();
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 200; ++x) {
        unsigned char c[4];
        ASSERT_TRUE(renderer.GetPixel(x, y, c[0], c[1], c[2], c[3]));
        frames.back().insert(frames.back().end(), c, c + 4);
      }
  }
  int covered = 0;
  for (std::size_t i = 3; i < frames[0].size(); i += 4) covered += frames[0][i] != 0;
  EXPECT_GT(covered, 1000);
  EXPECT_TRUE(frames[1] == frames[0]) << "every core";
  EXPECT_TRUE(frames[2] == frames[0]) << "5 threads";
}

namespace {

// What the yield function saw, and where.
struct Calls {
  std::thread::id caller = std::this_thread::get_id();
  int calls = 0;
  int elsewhere = 0;  // calls from another thread than the render's
  int raiseAt = 0;    // raise the interrupt at this call (from 1); 0 never
  int afterRaise = 0;
  bool raised = false;
  SceneBuilder* scene = nullptr;
  bool mapsAtRaise = false;
  bool lightHeldMap = false;  // a light of the scene was handed a map

  static void yield(void* data, int, int) {
    auto* c = static_cast<Calls*>(data);
    if (c->scene) c->lightHeldMap |= c->scene->anyShadowMap();
    if (std::this_thread::get_id() != c->caller) ++c->elsewhere;
    if (c->raised) ++c->afterRaise;
    ++c->calls;
    if (c->raiseAt && c->calls == c->raiseAt) {
      c->raised = true;
      c->mapsAtRaise = c->scene && RenderContext::shadowMapsHeld() > 0;
      VeskSetInterrupted(true, 517);
    }
  }
};

// The shadowed ball in small tiles and a small map on 4 threads: the yield
// function is asked many times, in the map and among the frame's tiles.
LightX* shadowedBallInSmallTiles(SceneBuilder& s) {
  LightX* sun = rendertest::shadowedBall(s);
  s.params.maxTileArea = 49;
  s.params.shadowMapSize = 64;
  s.params.threads = 4;
  return sun;
}

// That scene's frame rendered whole, the yield function's calls counted.
Frame wholeFrameCounting(Calls* counted) {
  SceneBuilder s(96, 72);
  shadowedBallInSmallTiles(s);
  VeskYieldScope scope(&Calls::yield, counted);
  std::unique_ptr<Image> image = s.render();
  EXPECT_NE(image, nullptr);
  return image ? frameOf(*image) : Frame{};
}

}  // namespace

TEST_F(ParallelTiles, TheYieldFunctionIsAskedOnTheCallingThreadOnceForEveryRowAndTile) {
  int onOne = 0;
  for (int threads : {1, 4}) {
    SceneBuilder s(96, 72);
    rendertest::shadowedBall(s);
    s.params.maxTileArea = 49;
    s.params.threads = threads;
    Calls calls;
    {
      VeskYieldScope scope(&Calls::yield, &calls);
      ASSERT_NE(s.render(), nullptr) << threads;
    }
    EXPECT_EQ(calls.elsewhere, 0) << threads;
    if (threads == 1) onOne = calls.calls;
    EXPECT_EQ(calls.calls, onOne) << threads;
  }
  EXPECT_GT(onOne, 100);
}

TEST_F(ParallelTiles, AnInterruptStopsEveryTileAndLeavesNothingBehind) {
  Calls counted;
  const Frame whole = wholeFrameCounting(&counted);
  // In the sun's shadow map, among the frame's tiles, and at the very last
  // tile's end.
  const struct {
    int at;
    bool inFrame;
  } cases[] = {{3, false}, {counted.calls - 40, true}, {counted.calls, true}};
  for (const auto& c : cases) {
    SceneBuilder s(96, 72);
    LightX* sun = shadowedBallInSmallTiles(s);
    const RenderParams before = s.params;
    Calls calls;
    calls.raiseAt = c.at;
    calls.scene = &s;
    {
      VeskYieldScope scope(&Calls::yield, &calls);
      EXPECT_EQ(s.render(), nullptr) << c.at;
    }
    ASSERT_TRUE(calls.raised) << c.at;
    EXPECT_EQ(calls.mapsAtRaise, c.inFrame) << c.at;
    EXPECT_FALSE(calls.lightHeldMap) << c.at;
    // Nothing more is asked once the interrupt is up, but the question at
    // the end of the light whose map it stopped.
    EXPECT_EQ(calls.afterRaise, c.inFrame ? 0 : 1) << c.at;
    EXPECT_EQ(calls.elsewhere, 0) << c.at;
    EXPECT_FALSE(s.anyShadowMap()) << c.at;
    EXPECT_EQ(RenderContext::shadowMapsHeld(), 0) << c.at;
    EXPECT_EQ(s.params, before) << c.at;
    EXPECT_TRUE(sun->isEnabled()) << c.at;
    VeskSetInterrupted(false, 0);
    std::unique_ptr<Image> again = s.render();
    ASSERT_NE(again, nullptr) << c.at;
    EXPECT_TRUE(frameOf(*again) == whole) << c.at;
  }
}

// An interrupt anywhere while the frame's tiles run beside the maps'
// finishing: in the maps' cells, as they are handed on, in the tiles.
TEST_F(ParallelTiles, AnInterruptAnywhereBesideTheMapsStopsEveryJobAndLeavesNothingBehind) {
  Calls counted;
  const Frame whole = wholeFrameCounting(&counted);
  ASSERT_GT(counted.calls, 100);
  std::vector<int> raiseAt;
  for (int k = 1; k <= 16; ++k) raiseAt.push_back(std::max(1, counted.calls * k / 16));
  for (int at : raiseAt) {
    SceneBuilder s(96, 72);
    shadowedBallInSmallTiles(s);
    Calls calls;
    calls.raiseAt = at;
    calls.scene = &s;
    {
      VeskYieldScope scope(&Calls::yield, &calls);
      EXPECT_EQ(s.render(), nullptr) << at;
    }
    ASSERT_TRUE(calls.raised) << at;
    // At most the question asked once the maps are done.
    EXPECT_LE(calls.afterRaise, 1) << at;
    EXPECT_EQ(calls.elsewhere, 0) << at;
    EXPECT_FALSE(calls.lightHeldMap) << at;
    EXPECT_EQ(RenderContext::shadowMapsHeld(), 0) << at;
    VeskSetInterrupted(false, 0);
    std::unique_ptr<Image> again = s.render();
    ASSERT_NE(again, nullptr) << at;
    EXPECT_TRUE(frameOf(*again) == whole) << at;
  }
}

namespace {

// The stages a render runs, as a timeline hears of them.
class StageCount final : public RenderTimeline {
 public:
  std::vector<int> jobs;  // per stage
  std::vector<std::string> steps;
  int stepsBeforeLastStage = 0;
  void step(const char* what) override { steps.emplace_back(what); }
  void stageBegins(int count, int) override {
    jobs.push_back(count);
    stepsBeforeLastStage = static_cast<int>(steps.size());
  }
  void stageEnds() override {}
  void workerBegins(int, Clock::time_point) override {}
  void jobRan(int, int, Clock::time_point, Clock::time_point, double) override {}
};

}  // namespace

// A thread out of the maps' jobs takes the frame's tiles at once: their
// jobs are cut before the maps' cells and run in the maps' stage, which
// leaves no stage of the tiles alone after it.
TEST_F(ParallelTiles, AShadowedFramesTilesRunInTheStageOfItsMapsCells) {
  const struct {
    int threads;
    bool shadows;
    int stages;  // objects' jobs, filing, maps' cells and tiles
  } cases[] = {{4, true, 3}, {8, true, 3}, {4, false, 3}};
  Frame alone;
  {
    SceneBuilder s(96, 72);
    rendertest::shadowedBall(s);
    s.params.maxTileArea = 49;
    s.params.threads = 1;
    std::unique_ptr<Image> image = s.render();
    ASSERT_NE(image, nullptr);
    alone = frameOf(*image);
  }
  for (const auto& c : cases) {
    SceneBuilder s(96, 72);
    rendertest::shadowedBall(s);
    s.params.maxTileArea = 49;
    s.params.threads = c.threads;
    if (!c.shadows) s.params.flags &= ~RenderParams::kShadows;
    StageCount told;
    setRenderTimeline(&told);
    std::unique_ptr<Image> image = s.render();
    setRenderTimeline(nullptr);
    ASSERT_NE(image, nullptr) << c.threads;
    EXPECT_EQ(static_cast<int>(told.jobs.size()), c.stages) << c.threads << " " << c.shadows;
    const auto cut = std::find(told.steps.begin(), told.steps.end(), std::string("tiles' jobs cut"));
    ASSERT_NE(cut, told.steps.end()) << c.threads;
    EXPECT_LE(cut - told.steps.begin(), told.stepsBeforeLastStage) << c.threads;
    if (c.shadows) {
      EXPECT_TRUE(frameOf(*image) == alone) << c.threads;
    }
  }
}

TEST(TileWorkers, AThrownFailureStopsTheOthersAndReachesTheCaller) {
  for (int threads : {1, 4}) {
    std::vector<int> rendered(64, 0);
    TileJobs jobs;
    jobs.render = [&](int tile, int, TileRowReport& report) {
      for (int row = 0; row < 4; ++row)
        if (!report.row()) return false;
      if (tile == 5) throw std::runtime_error("tile 5");
      ++rendered[tile];
      return true;
    };
    jobs.atRow = [](int) { return true; };
    jobs.atTileEnd = [](int) { return true; };
    EXPECT_THROW(runTiles(64, threads, jobs), std::runtime_error) << threads;
    for (int count : rendered) EXPECT_LE(count, 1) << threads;
  }
}

TEST(TileWorkers, TheCallingThreadsOwnTileThatFailsOrIsStoppedStopsTheOthers) {
  // The calling thread renders tiles too: a failure thrown by its own tile,
  // or a stop answered at its own row, must still stop the workers and wait
  // for them before the call returns.
  const std::thread::id caller = std::this_thread::get_id();
  for (const bool throws : {true, false}) {
    std::mutex mutex;
    std::condition_variable taken;
    bool callerTook = false, gaveUp = false;
    std::vector<std::atomic<int>> rendered(64);
    std::atomic<bool> stopped{false};
    TileJobs jobs;
    jobs.render = [&](int tile, int, TileRowReport& report) {
      if (std::this_thread::get_id() == caller) {
        {
          std::lock_guard<std::mutex> lock(mutex);
          callerTook = true;
        }
        taken.notify_all();
        if (throws) throw std::runtime_error("own tile");
        stopped = true;
        return report.row();
      }
      // The workers' tiles go on until they are told to stop, once the
      // calling thread has a tile; else they give up and count as rendered.
      {
        std::unique_lock<std::mutex> lock(mutex);
        if (gaveUp || !taken.wait_for(lock, std::chrono::seconds(5), [&] { return callerTook; })) {
          gaveUp = true;
          ++rendered[tile];
          return true;
        }
      }
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (std::chrono::steady_clock::now() < until) {
        if (!report.row()) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
      ++rendered[tile];
      return true;
    };
    jobs.atRow = [&](int) { return !stopped.load(); };
    jobs.atTileEnd = [](int) { return true; };
    if (throws)
      EXPECT_THROW(runTiles(64, 4, jobs), std::runtime_error);
    else
      EXPECT_FALSE(runTiles(64, 4, jobs));
    EXPECT_TRUE(callerTook) << throws;
    for (const auto& count : rendered) EXPECT_EQ(count.load(), 0) << throws;
  }
}

TEST(TileWorkers, EveryTileIsRenderedOnceAndEndsOnTheCallingThread) {
  const std::thread::id caller = std::this_thread::get_id();
  for (int threads : {1, 3, 16}) {
    std::vector<std::atomic<int>> rendered(50);
    std::vector<int> ended(50, 0), rowsOf(50, 0);
    int rows = 0, elsewhere = 0, early = 0;
    TileJobs jobs;
    jobs.render = [&](int tile, int worker, TileRowReport& report) {
      EXPECT_LT(worker, tileWorkerCount(50, threads));
      for (int row = 0; row <= tile % 3; ++row)
        if (!report.row()) return false;
      ++rendered[tile];
      return true;
    };
    // A tile's rows are answered as its own, and before its end.
    jobs.atRow = [&](int tile) {
      elsewhere += std::this_thread::get_id() != caller;
      early += ended[tile] != 0;
      ++rowsOf[tile];
      ++rows;
      return true;
    };
    jobs.atTileEnd = [&](int tile) {
      elsewhere += std::this_thread::get_id() != caller;
      early += rowsOf[tile] != tile % 3 + 1;
      ++ended[tile];
      return true;
    };
    EXPECT_TRUE(runTiles(50, threads, jobs)) << threads;
    for (int t = 0; t < 50; ++t) {
      EXPECT_EQ(rendered[t].load(), 1) << t;
      EXPECT_EQ(ended[t], 1) << t;
    }
    EXPECT_EQ(rows, 17 * 1 + 17 * 2 + 16 * 3) << threads;
    EXPECT_EQ(elsewhere, 0) << threads;
    EXPECT_EQ(early, 0) << threads;
  }
}

namespace {

// Whether this thread had rendered a tile of an earlier call.
thread_local int callsServed = 0;

// The count of every tile of one call, and how many of its tiles ran on a
// thread that had served an earlier call.
struct WorkerThreads {
  std::vector<int> rendered;
  int onKeptThreads = 0;
};

WorkerThreads renderOn(int tiles, int threads) {
  static std::atomic<int> calls{0};
  const int call = ++calls;
  WorkerThreads out;
  out.rendered.assign(static_cast<std::size_t>(tiles), 0);
  std::mutex mutex;
  TileJobs jobs;
  jobs.render = [&](int tile, int, TileRowReport& report) {
    if (!report.row()) return false;
    std::lock_guard<std::mutex> lock(mutex);
    out.onKeptThreads += callsServed != 0 && callsServed != call;
    callsServed = call;
    ++out.rendered[tile];
    return true;
  };
  jobs.atRow = [](int) { return true; };
  jobs.atTileEnd = [](int) { return true; };
  EXPECT_TRUE(runTiles(tiles, threads, jobs));
  return out;
}

}  // namespace

TEST(TileWorkers, TheThreadsOfOneCallServeTheNext) {
  // A call takes idle threads before it starts any: over a few calls in a
  // row, tiles run on threads an earlier call left.
  int onKeptThreads = 0;
  for (int i = 0; i < 8; ++i) {
    const WorkerThreads w = renderOn(40, 2 + i % 3);
    EXPECT_EQ(w.rendered, std::vector<int>(40, 1)) << i;
    onKeptThreads += w.onKeptThreads;
  }
  EXPECT_GT(onKeptThreads, 0);
}

TEST(TileWorkers, CallsFromSeveralThreadsAtOnceEachRenderEveryTileOnce) {
  std::vector<WorkerThreads> results(4);
  {
    std::vector<std::jthread> callers;
    for (int c = 0; c < 4; ++c) callers.emplace_back([&results, c] { results[c] = renderOn(30 + c, 3); });
  }
  for (int c = 0; c < 4; ++c) EXPECT_EQ(results[c].rendered, std::vector<int>(30 + c, 1)) << c;
}

TEST(TileWorkers, CallsInARowRunOnTheThreadsOfTheFirst) {
  // Every worker is idle again by the time its call returns: the next call
  // takes the same threads instead of starting more beside them.
  constexpr int kThreads = 4;
  std::set<std::thread::id> first;
  for (int call = 0; call < 20; ++call) {
    // Each tile waits for the others, so that every worker renders one.
    std::latch together(kThreads);
    std::mutex mutex;
    std::set<std::thread::id> ids;
    TileJobs jobs;
    jobs.render = [&](int, int, TileRowReport&) {
      together.arrive_and_wait();
      std::lock_guard<std::mutex> lock(mutex);
      ids.insert(std::this_thread::get_id());
      return true;
    };
    jobs.atRow = [](int) { return true; };
    jobs.atTileEnd = [](int) { return true; };
    ASSERT_TRUE(runTiles(kThreads, kThreads, jobs));
    ASSERT_EQ(ids.size(), static_cast<std::size_t>(kThreads));
    if (call == 0)
      first = ids;
    else
      EXPECT_EQ(ids, first) << call;
  }
}
