// The shading records of a tile: built in parts by the bands that start on
// it together, each record the same whichever band built it and whatever
// was built before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <latch>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "materials/MaterialsSetup.h"
#include "render/software/RenderContext.h"
#include "render/software/Tile.h"
#include "render/software/TileShading.h"
#include "render/software/Visibility.h"
#include "scene/MaterialInterval.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/ProfileI.h"
#include "scene/ShadingInfo.h"
#include "scene/ShadingInterpTriangle.h"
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

// Two extruded squares over the textured plane, bevelled on every side, one
// turned away from the camera: their faces take a bump-mapped and textured
// material, which wants every interpolant, their sides a plain one.
bool extrudedOverTexture(SceneBuilder& s) {
  if (!rendertest::texturedPlane(s)) return false;
  MaterialX* bumped = s.material("bumped", Color(0.9f, 0.8f, 0.3f));
  bumped->setColorMap("checker");
  bumped->setFlags(bumped->getFlags() | MaterialX::kColorMapFlag | MaterialX::kBumpMapFlag |
                   MaterialX::kReflectionMapFlag);
  s.material("side", Color(0.5f, 0.1f, 0.1f));
  auto* bevel = new ProfileI(&s.scene, "bevel");
  Curve2 edge;
  for (Vector2 p : {Vector2(0, 0), Vector2(-0.1, 20), Vector2(-0.1, 80), Vector2(0, 100)}) edge.appendPoint(p);
  edge.computeLength();
  CompositeCurve2 path;
  path.curves.add(edge);
  bevel->profileGeom()->outlines.add(path);
  bevel->computeLengths();
  auto* style = new ObjectXStyle(&s.scene, "style", ObjectXStyle::kAllParts);
  style->setDepth(0.5);
  style->setPerimProfile("bevel");
  for (bool front : {true, false}) {
    style->setMtlListName(0, "bumped", front);
    style->setMtlListName(1, "side", front);
  }
  style->setFrontFaceMtlidx(0);
  style->setBackFaceMtlidx(0);
  qrArrayClass<MaterialInterval> side;
  side.add(MaterialInterval(0.0, 1.0, 1));
  style->setPerimeterProperty(-1, side);
  auto* face = new ProfileI(&s.scene, "face");
  Curve2 square;
  square.flags = Curve2::kClosed;
  for (Vector2 p : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1), Vector2(0, 0)}) square.appendPoint(p);
  square.computeLength();
  CompositeCurve2 outline;
  outline.closed = CompositeCurve2::kClosed;
  outline.curves.add(square);
  face->profileGeom()->outlines.add(outline);
  face->computeLengths();
  for (const auto& [name, at, turn] : {std::tuple{"front", Vector3(-1.2, 0.2, 0.5), Vector3(0, 20, 0)},
                                       std::tuple{"away", Vector3(0.4, 0.3, 0.8), Vector3(0, 160, 10)}}) {
    auto* object = new ObjectX(&s.scene, name);
    object->setFaceProfile("face");
    object->setStyle("style");
    object->localTransform().setTranslation(at);
    object->localTransform().setRotation(turn);
    object->makeDirty(Object::kMeshStale | Object::kBoundsStale | Object::kWorldStale);
  }
  return true;
}

}  // namespace

TEST(TileShading, EveryRecordIsTheOneItsObjectGives) {
  // The renderer fills the records of extruded and primitive objects from
  // their arrays itself: each must be the object's own to the bit, facing
  // either way and with every set of interpolants.
  struct Case {
    const char* name;
    Frame::Build build;
  };
  const Case cases[] = {
      {"extruded squares", [](SceneBuilder& s) { ASSERT_TRUE(extrudedOverTexture(s)); }},
      {"bare parts", [](SceneBuilder& s) { ASSERT_TRUE(rendertest::barePartsOverTexture(s)); }},
      {"glass before a cube", rendertest::glassBeforeCube},
  };
  int extruded = 0, backFacing = 0, gradients = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Frame f(c.build, 1600);
    int filled = 0;
    for (int t = 0; t < f.visibility->tileCount(); ++t) {
      const Tile* tile = f.visibility->usedTile(t);
      if (!tile) continue;
      const int n = tile->getTriangles().count;
      const ShadingRecords records = built(f, *tile, 0, n);
      ShadingRecords own = built(f, *tile, 0, n);
      for (int k = 0; k < n; ++k) {
        const Origins& o = tile->getTriangles().data[k].origins;
        ShadingInfo s = f.sample;
        s.element = o.element;
        s.subTriangle = o.subTriangle;
        s.wanted = 0;
        if (const RenderMaterial* m = own.materials[k]) m->material->optimizeShadingInfo(&s);
        s.backFacing = (o.flags & Origins::kFacesCamera) ? 0 : 1;
        ShadingInfo probe = s;
        ShadingInterpTriangle scratch;
        const bool kept = f.context->fillShadingRecord(o, &probe, &scratch);
        o.object->getShadingInterpTriangle(&s, &own.triangles.data[k]);
        // Of its wants, the record keeps those its material's maps read
        // (RecordsWantOnlyWhatTheirMaterialsLookUp).
        if (const RenderMaterial* m = own.materials[k]) own.triangles.data[k].wanted &= m->wanted;
        expectSameRecord(records, own, k, t);
        filled += kept ? 1 : 0;
        extruded += kept && dynamic_cast<ObjectX*>(o.object) ? 1 : 0;
        backFacing += s.backFacing;
        gradients += (s.wanted & ShadingInfo::kWantGradients) ? 1 : 0;
      }
    }
    EXPECT_GT(filled, 0);
  }
  EXPECT_GT(extruded, 0);
  EXPECT_GT(backFacing, 0);
  EXPECT_GT(gradients, 0);
}

TEST(TileShading, RecordsWantOnlyWhatTheirMaterialsLookUp) {
  // The squares' faces switch on colour, bump and reflection maps but name
  // only a colour map: their samples want its footprint alone. The sides
  // and the plane want what their own maps read.
  const Frame f([](SceneBuilder& s) { ASSERT_TRUE(extrudedOverTexture(s)); }, 1600);
  std::map<std::string, std::set<int>> wants;
  for (int t = 0; t < f.visibility->tileCount(); ++t) {
    const Tile* tile = f.visibility->usedTile(t);
    if (!tile) continue;
    const int n = tile->getTriangles().count;
    const ShadingRecords records = built(f, *tile, 0, n);
    for (int k = 0; k < n; ++k)
      if (const RenderMaterial* m = records.materials[k])
        wants[m->material->name()].insert(records.triangles.data[k].wanted);
  }
  ASSERT_EQ(wants.count("bumped"), 1u);
  EXPECT_EQ(wants["bumped"], std::set<int>{ShadingInfo::kWantFootprint});
  ASSERT_EQ(wants.count("side"), 1u);
  EXPECT_EQ(wants["side"], std::set<int>{0});
}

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

namespace {

// Every fragment of every sample of pixel rows first to last of two tiles
// over one window, in list order, the same to the bit.
void expectSameFragments(const Tile& a, const Tile& b, int first, int last, int tile, int* compared) {
  const VWindow& w = a.getWindow();
  const int samples = a.getSamples();
  for (int y = std::max(w.y0, first * samples); y <= std::min(w.y1, last * samples + samples - 1); ++y)
    for (int x = w.x0; x <= w.x1; ++x) {
      const SubPixelCoverage* p = a.fragmentsAt(x, y);
      const SubPixelCoverage* q = b.fragmentsAt(x, y);
      for (; p && q; p = p->next, q = q->next, ++*compared) {
        ASSERT_TRUE(std::memcmp(&p->depth, &q->depth, sizeof p->depth) == 0 && p->id == q->id &&
                    p->opaque == q->opaque && p->fading == q->fading && p->objectIndex == q->objectIndex)
            << "tile " << tile << ", sample (" << x << ", " << y << ")";
      }
      ASSERT_EQ(p == nullptr, q == nullptr) << "tile " << tile << ", sample (" << x << ", " << y << ")";
    }
}

// Lines over filled surfaces: a hidden-line material with a fill and one
// without, a wireframe beside plain parts, an object of the scene's
// default material, which draws no lines of its own, and an object whose
// elements draw lines of either style or none.
void linesBesidePlainParts(SceneBuilder& s) {
  rendertest::litCube(s);
  MaterialX* filled = s.material("filled lines", Color(0.1f, 0.9f, 0.2f));
  filled->setStyle(MaterialX::HIDDENLINE);
  filled->setLineWidth(1.5);
  filled->setUseHiddenFillMaterial(true);
  filled->setThickenSilhouette(true);
  MaterialX* lines = s.material("lines", Color(0.9f, 0.1f, 0.6f));
  lines->setStyle(MaterialX::HIDDENLINE);
  MaterialX* wire = s.material("wire", Color(0.9f, 0.9f, 0.1f));
  wire->setStyle(MaterialX::WIREFRAME);
  wire->setLineWidth(2.0);
  s.primitive("lined box", ObjectP::kCube, Vector3(1.2, 1.2, 1.2), "filled lines", Vector3(-2, 0, 1),
              Vector3(15, 30, 0));
  s.primitive("lined ball", ObjectP::kSphere, Vector3(0.8, 0.8, 0.8), "lines", Vector3(0.5, 1.2, 1));
  s.primitive("cone", ObjectP::kCone, Vector3(1, 1.5, 1), "wire", Vector3(2, 0, 0));
  s.primitive("plain", ObjectP::kCube, Vector3(0.6, 0.6, 0.6), "defaultMtl", Vector3(0, -1, 1.5));
  // Elements of one object with lines and without, side by side.
  ObjectP* mixed = s.primitive("mixed", ObjectP::kCylinder, Vector3(0.7, 1, 0.7), "wire", Vector3(-0.6, -0.8, 2),
                               Vector3(70, 0, 20));
  mixed->setMtlListName(1, "clay", true);
  mixed->setMtlListName(2, "lines", true);
}

}  // namespace

TEST(TileShading, BandsScanConvertedWithTheRecordsLineFlagsAreTheBandsThatLookMaterialsUp) {
  // A band told which triangles draw lines converts the others without
  // their materials: every sample's list must be the one the band makes
  // asking each triangle's material, whole tiles and bands of a few rows,
  // and the records must flag the line triangles (with every flag cleared,
  // the lines' samples come out otherwise).
  const Frame f(linesBesidePlainParts, 1600);
  int lined = 0, plain = 0, compared = 0, told = 0;
  for (int t = 0; t < f.visibility->tileCount(); ++t) {
    const Tile* tile = f.visibility->usedTile(t);
    if (!tile) continue;
    const int n = tile->getTriangles().count;
    const ShadingRecords records = built(f, *tile, 0, n);
    for (int k = 0; k < n; ++k) (records.lines[k] ? lined : plain) += 1;
    const std::vector<unsigned char> none(static_cast<std::size_t>(n), 0);
    const VWindow& w = tile->getPixelWindow();
    for (const int band : {w.y1 - w.y0 + 1, 3, 1}) {
      SCOPED_TRACE("band of " + std::to_string(band) + " rows");
      for (int first = w.y0; first <= w.y1; first += band) {
        const int last = std::min(w.y1, first + band - 1);
        Tile flagged(Tile::RowsOf{*tile}), looked(Tile::RowsOf{*tile}), cleared(Tile::RowsOf{*tile});
        flagged.renderPixelRows(nullptr, first, last, records.rows.data(), records.lines.data());
        looked.renderPixelRows(nullptr, first, last, records.rows.data());
        cleared.renderPixelRows(nullptr, first, last, records.rows.data(), none.data());
        expectSameFragments(flagged, looked, first, last, t, &compared);
        int differ = 0;
        const int samples = tile->getSamples();
        for (int y = first * samples; y <= last * samples + samples - 1; ++y)
          for (int x = tile->getWindow().x0; x <= tile->getWindow().x1; ++x) {
            const SubPixelCoverage* p = looked.fragmentsAt(x, y);
            const SubPixelCoverage* q = cleared.fragmentsAt(x, y);
            for (; p && q && p->id == q->id; p = p->next, q = q->next) {
            }
            differ += (p != nullptr || q != nullptr) ? 1 : 0;
          }
        told += differ > 0 ? 1 : 0;
      }
    }
  }
  EXPECT_GT(lined, 0);
  EXPECT_GT(plain, 0);
  EXPECT_GT(compared, 0);
  EXPECT_GT(told, 0);
}
