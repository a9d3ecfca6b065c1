// The shading records of a tile: built in parts by the bands that start on
// it together, each record the same whichever band built it and whatever
// was built before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <latch>
#include <thread>
#include <vector>

#include "materials/MaterialsSetup.h"
#include "render/software/RenderContext.h"
#include "render/software/Tile.h"
#include "render/software/TileShading.h"
#include "render/software/Visibility.h"
#include "scene/ShadingInfo.h"
#include "tests/render/RenderScenes.h"

using rendertest::SceneBuilder;

namespace {

// A frame's set-up of the scene in tiles of `tileArea` pixels, and the
// sample its records are built from.
struct Frame {
  using Build = void (*)(SceneBuilder&);
  SceneBuilder s{96, 72};
  std::unique_ptr<RenderContext> context;
  std::unique_ptr<Visibility> visibility;
  ShadingInfo sample;

  Frame(Build build, int tileArea) {
    setUpMaterials();
    build(s);
    s.params.maxTileArea = tileArea;
    context = std::make_unique<RenderContext>(s.params, false);
    visibility = std::make_unique<Visibility>(&s.scene, s.params, nullptr, false, context.get());
    if (Camera* camera = visibility->getCamera()) {
      sample.cameraMatrix = camera->worldMatrix();
      sample.eye = sample.cameraMatrix.origin();
      sample.cameraSet = true;
    }
  }
};

// Triangles first to last - 1 of the tile, built in one go.
ShadingRecords built(const Frame& f, const Tile& tile, int first, int last) {
  ShadingRecords r;
  r.resize(tile.getTriangles().count);
  buildShadingRecords(tile, *f.context, f.sample, first, last, r);
  return r;
}

// Every quantity of a record that is stored as a base and two edges.
std::array<Vector3, 15> quantities(const ShadingInterpTriangle& r) {
  return {r.posEdge0, r.posEdge1,   r.posBase,    r.normEdge0, r.normEdge1,  r.normBase,   r.uvEdge0,  r.uvEdge1,
          r.uvBase,   r.uGradEdge0, r.uGradEdge1, r.uGradBase, r.vGradEdge0, r.vGradEdge1, r.vGradBase};
}

void expectSameRecord(const ShadingRecords& a, const ShadingRecords& b, int k, int tile) {
  const ShadingInterpTriangle &x = a.triangles.data[k], &y = b.triangles.data[k];
  const std::array<Vector3, 15> xs = quantities(x), ys = quantities(y);
  for (std::size_t q = 0; q < xs.size(); ++q)
    EXPECT_TRUE(xs[q] == ys[q]) << "tile " << tile << ", triangle " << k << ", quantity " << q;
  EXPECT_EQ(x.backFacing, y.backFacing) << "tile " << tile << ", triangle " << k;
  EXPECT_EQ(x.wanted, y.wanted) << "tile " << tile << ", triangle " << k;
  EXPECT_EQ(x.material, y.material) << "tile " << tile << ", triangle " << k;
  EXPECT_EQ(x.object, y.object) << "tile " << tile << ", triangle " << k;
  EXPECT_EQ(a.materials[k], b.materials[k]) << "tile " << tile << ", triangle " << k;
  EXPECT_EQ(a.rows[k].low, b.rows[k].low) << "tile " << tile << ", triangle " << k;
  EXPECT_EQ(a.rows[k].high, b.rows[k].high) << "tile " << tile << ", triangle " << k;
}

}  // namespace

TEST(TileShading, EachRecordFollowsFromItsOwnTriangleAlone) {
  // A mapped part beside parts of no material, which must not take the
  // interpolants it wants.
  const Frame f([](SceneBuilder& s) { ASSERT_TRUE(rendertest::barePartsOverTexture(s)); }, 1600);
  int bare = 0;
  for (int t = 0; t < f.visibility->tileCount(); ++t) {
    const Tile* tile = f.visibility->usedTile(t);
    if (!tile) continue;
    const int n = tile->getTriangles().count;
    const ShadingRecords whole = built(f, *tile, 0, n);
    // Each triangle alone, into records that hold other triangles' records
    // where its own goes.
    ShadingRecords alone = built(f, *tile, 0, n);
    std::reverse(alone.triangles.data, alone.triangles.data + n);
    for (int k = 0; k < n; ++k) {
      buildShadingRecords(*tile, *f.context, f.sample, k, k + 1, alone);
      expectSameRecord(whole, alone, k, t);
      const TileTriangle& tri = tile->getTriangles().data[k];
      EXPECT_EQ(whole.rows[k].low, sampleRowsOf(tri).low);
      if (f.context->shadingMaterial(tri.origins)) continue;
      ++bare;
      EXPECT_EQ(whole.triangles.data[k].wanted, 0) << "tile " << t << ", triangle " << k;
    }
  }
  EXPECT_GT(bare, 0);
}

TEST(TileShading, BandsStartingTogetherShareOneBuildEqualToOneBandsBuild) {
  // Large tiles of a ball of a few hundred triangles before a box.
  const Frame f(rendertest::glassBeforeCube, 1600);
  constexpr int kBands = 8;
  int large = 0;
  for (int t = 0; t < f.visibility->tileCount(); ++t) {
    const Tile* tile = f.visibility->usedTile(t);
    if (!tile) continue;
    const int n = tile->getTriangles().count;
    large += n >= 300 ? 1 : 0;
    const ShadingRecords alone = built(f, *tile, 0, n);
    SharedTileShading shared;
    std::vector<const ShadingRecords*> seen(kBands, nullptr);
    {
      std::latch start(kBands);
      std::vector<std::jthread> bands;
      for (int b = 0; b < kBands; ++b)
        bands.emplace_back([&, b] {
          start.arrive_and_wait();
          SpareRecords spare;
          seen[b] = shared.ready(*tile, *f.context, f.sample, spare);
        });
    }
    ASSERT_NE(seen[0], nullptr) << "tile " << t;
    for (const ShadingRecords* r : seen) EXPECT_EQ(r, seen[0]) << "tile " << t;
    // A band that starts once the others are done finds the records built.
    SpareRecords spare;
    EXPECT_EQ(shared.ready(*tile, *f.context, f.sample, spare), seen[0]);
    ASSERT_EQ(seen[0]->triangles.count, n);
    for (int k = 0; k < n; ++k) expectSameRecord(*seen[0], alone, k, t);
  }
  EXPECT_GT(large, 0);
}

TEST(TileShading, ATileWithoutTrianglesHasNoRecordsAndKeepsNoBandWaiting) {
  TileSetup setup;
  const Tile empty(&setup, VWindow{0, 29, 0, 29}, 3);
  RenderParams params;
  const RenderContext context(params, false);
  const ShadingInfo sample;
  SharedTileShading shared;
  std::vector<const ShadingRecords*> seen(4, nullptr);
  {
    std::vector<std::jthread> bands;
    for (int b = 0; b < 4; ++b)
      bands.emplace_back([&, b] {
        SpareRecords spare;
        seen[b] = shared.ready(empty, context, sample, spare);
      });
  }
  for (const ShadingRecords* r : seen) {
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->triangles.count, 0);
  }
}
