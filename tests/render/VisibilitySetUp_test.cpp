// The visibility set-up of a scene: which objects and polygons it files, with
// which flags, and the barycentric weights its coefficients give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "geometry/ObjDB.h"
#include "render/software/RenderContext.h"
#include "render/software/Tile.h"
#include "scene/ObjectP.h"
#include "tests/render/RenderTestFrame.h"
#include "materials/MaterialX.h"

using rendertest::Frame;

namespace {

// A square of side 2·half in the plane z = 0, facing the camera on +z;
// with five corners a point above its top edge joins the outline.
ObjectP* square(SceneX& scene, const char* name, double half, int corners = 4) {
  auto* p = new ObjectP(&scene, name);
  ObjDB& m = p->getMesh();
  for (const Vector3& v : {Vector3(-half, -half, 0), Vector3(half, -half, 0), Vector3(half, half, 0),
                           Vector3(-half, half, 0), Vector3(-half * 0.5, half * 1.2, 0)})
    m.addVertex(v);
  // Five corners: the square with a point raised above its top edge.
  const int five[5] = {0, 1, 2, 4, 3}, four[4] = {0, 1, 2, 3};
  m.addElement(0, 0, corners, corners == 5 ? five : four, 0, nullptr, 0, nullptr, -1);
  p->makeDirty(Object::kBoundsStale | Object::kWorldStale);
  return p;
}

// The flags of every triangle filed in any tile.
std::vector<int> filedFlags(const Visibility& v) {
  std::vector<int> flags;
  for (int i = 0; i < v.allTileCount(); ++i)
    if (const Tile* t = v.tileAt(i))
      for (int k = 0; k < t->getTriangles().count; ++k) flags.push_back(t->getTriangles().data[k].origins.flags);
  return flags;
}

// A 32 x 32 frame seen through an orthographic camera 64 units wide.
struct OrthoScene {
  SceneX scene;
  RenderParams params;
  OrthoScene() {
    MaterialX::registerKind();
    auto* camera = new CameraX(&scene, "dflt_cam");
    camera->setProjectionType(Camera::ORTHOGRAPHIC);
    camera->setOrthoWidth(64);
    params.width = params.height = 32;
    params.samplesPerSide = 2;
  }
};

}  // namespace

TEST(VisibilitySetUp, FadeAndSelectionChooseWhatIsFiled) {
  OrthoScene s;
  auto* opaque = new MaterialX(&s.scene, "defaultMtl");
  opaque->setTransparency(0);
  ObjectP* a = square(s.scene, "a", 8, 5);
  ObjectP* b = square(s.scene, "b", 4);
  const struct {
    double fadeA, fadeB;
    bool selectedOnly;
    int selectB;  // 0 none, 1 b, 2 b then a
    std::vector<int> flags;
  } cases[] = {
      // A five-corner polygon yields three triangles, a square two; both face the camera.
      {1.0, 1.0, false, 0, {3, 3, 3, 3, 3}}, {0.0, 1.0, false, 0, {3, 3}},
      {0.5, 1.0, false, 0, {7, 7, 7, 3, 3}}, {1.0, 1.0, true, 0, {}},
      {1.0, 1.0, true, 2, {3, 3}},
  };
  for (const auto& c : cases) {
    a->setVisibility(c.fadeA);
    b->setVisibility(c.fadeB);
    s.scene.deselectAll();
    if (c.selectB >= 1) s.scene.selectAdd(b);
    if (c.selectB == 2) s.scene.selectAdd(a);
    s.params.selectedOnly = c.selectedOnly;
    Visibility v(&s.scene, s.params, nullptr, false);
    std::vector<int> flags = filedFlags(v);
    EXPECT_EQ(flags, c.flags) << c.fadeA << " " << c.selectedOnly << " " << c.selectB;
  }
}

TEST(VisibilitySetUp, TransparentAndShadowPassSurfaces) {
  OrthoScene s;
  auto* glass = new MaterialX(&s.scene, "defaultMtl");
  glass->setTransparency(0.5);
  square(s.scene, "a", 4);
  Visibility v(&s.scene, s.params, nullptr, false);
  EXPECT_EQ(filedFlags(v), (std::vector<int>{2, 2}));
  glass->setTransparency(0);
  s.params.allowOpaque = 0;  // shadow maps keep every surface
  Visibility all(&s.scene, s.params, nullptr, true);
  EXPECT_EQ(filedFlags(all), (std::vector<int>{2, 2}));
}

TEST(VisibilitySetUp, AWholeSquareCoversItsPixelsOnce) {
  OrthoScene s;
  square(s.scene, "a", 8);  // 16 units wide: 8 pixels at 2 units a pixel
  Visibility v(&s.scene, s.params, nullptr, false);
  ASSERT_EQ(v.tileCount(), 1);
  Tile* tile = v.getTile(0);
  int full = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (const PixelCoverage* r = tile->getPixelCoverage(x, y)) {
        double sum = 0;
        for (const PixelCoverage* p = r; p; p = p->next) sum += p->coverage;
        EXPECT_DOUBLE_EQ(sum, 1.0) << x << "," << y;
        ++full;
      }
  EXPECT_EQ(full, 64);
}

TEST(VisibilitySetUp, PerspectiveWeightsFindTheSurfacePointAtTheCentroid) {
  Frame f(16, 16, 3, true);
  // A slanted triangle in camera space, well in front of the camera.
  const Vector3 p[3] = {Vector3(-3, -2, -8), Vector3(4, -3, -14), Vector3(0, 4, -20)};
  const PlaneEq plane(p[0], p[1], p[2]);
  Vector3 d, u, v;
  Visibility& vis = *f.visibility;
  ASSERT_EQ(vis.findDepthCoefs(plane.a, plane.b, plane.c, plane.d, &d), 0);
  ASSERT_EQ(vis.findUVCoefs(vis.subPixelCoordinate(p[0]), vis.subPixelCoordinate(p[1]), vis.subPixelCoordinate(p[2]), d,
                            &u, &v),
            0);
  vis.clipAndAddTriangle(p[0], p[1], p[2], plane.a, plane.b, plane.c, plane.d, Origins(), d, u, v);
  vis.collectUsedTiles();
  ASSERT_EQ(vis.tileCount(), 1);
  Tile* tile = vis.getTile(0);
  int checked = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const PixelCoverage* r = tile->getPixelCoverage(x, y);
      if (!r || r->coverage < 1.0) continue;
      // The surface point of the weights projects back to the pixel's centre
      // (the centroid of a fully covered pixel) at the depth the samples hold.
      const Vector3 q = p[0] * r->s + p[1] * r->t + p[2] * (1 - r->s - r->t);
      const Vector3 screen = vis.subPixelCoordinate(q);
      EXPECT_NEAR(screen.x, x * 3 + 1.5, 1e-6) << x << "," << y;
      EXPECT_NEAR(screen.y, y * 3 + 1.5, 1e-6) << x << "," << y;
      const SubPixelCoverage* middle = tile->fragmentsAt(x * 3 + 1, y * 3 + 1);
      ASSERT_NE(middle, nullptr);
      EXPECT_NEAR(middle->depth, screen.z, 1e-6);
      ++checked;
    }
  EXPECT_GT(checked, 5);
}

TEST(VisibilitySetUp, AContextFilesTheSurfacesTheMaterialsMake) {
  // What the context found of each element's material, for the shadow maps
  // and then the frame of one render, is what the set-up finds alone.
  const struct {
    double transparency;
    int style;
  } materials[] = {
      {0, MaterialX::STANDARD}, {0.5, MaterialX::STANDARD}, {0, MaterialX::MATTE}, {0, MaterialX::WIREFRAME}};
  for (const auto& m : materials) {
    OrthoScene s;
    auto* material = new MaterialX(&s.scene, "defaultMtl");
    material->setTransparency(m.transparency);
    material->setStyle(m.style);
    square(s.scene, "a", 4, 5);
    const std::vector<int> shadowAlone = filedFlags(Visibility(&s.scene, s.params, nullptr, true));
    const std::vector<int> frameAlone = filedFlags(Visibility(&s.scene, s.params, nullptr, false));
    RenderContext context(s.params, false);
    for (int map = 0; map < 2; ++map)
      EXPECT_EQ(filedFlags(Visibility(&s.scene, s.params, nullptr, true, &context)), shadowAlone)
          << m.transparency << " " << m.style << " map " << map;
    EXPECT_EQ(filedFlags(Visibility(&s.scene, s.params, nullptr, false, &context)), frameAlone)
        << m.transparency << " " << m.style;
  }
}

TEST(VisibilitySetUp, AFrameFiledAgainInOneContextLooksItsMaterialsUpAfresh) {
  OrthoScene s;
  auto* material = new MaterialX(&s.scene, "defaultMtl");
  material->setTransparency(0);
  square(s.scene, "a", 4);
  RenderContext context(s.params, false);
  EXPECT_EQ(filedFlags(Visibility(&s.scene, s.params, nullptr, false, &context)), (std::vector<int>{3, 3}));
  material->setTransparency(0.5);
  EXPECT_EQ(filedFlags(Visibility(&s.scene, s.params, nullptr, false, &context)), (std::vector<int>{2, 2}));
}

namespace {

// Strips across the frame thinner than a sample, some over a sample row's
// centre and some between two, over a square further back; each strip is
// one polygon of two triangles.
void stripsOverASquare(SceneX& scene, bool across) {
  auto* back = new ObjectP(&scene, "back");
  for (const Vector3& v : {Vector3(-20, -20, -3), Vector3(20, -20, -3), Vector3(20, 20, -3), Vector3(-20, 20, -3)})
    back->getMesh().addVertex(v);
  const int corners[4] = {0, 1, 2, 3};
  back->getMesh().addElement(0, 0, 4, corners, 0, nullptr, 0, nullptr, -1);
  back->makeDirty(Object::kBoundsStale | Object::kWorldStale);
  auto* p = new ObjectP(&scene, "strips");
  ObjDB& m = p->getMesh();
  for (int k = 0; k < 24; ++k) {
    const double at = -22 + k * 1.83, thin = 0.15 + 0.05 * (k % 4);
    const int first = m.vertexCount();
    for (const Vector2& c : {Vector2(-18, at), Vector2(18, at), Vector2(18, at + thin), Vector2(-18, at + thin)})
      m.addVertex(across ? Vector3(c.x, c.y, 0.1 * k) : Vector3(c.y, c.x, 0.1 * k));
    const int quad[4] = {first, first + 1, first + 2, first + 3};
    m.addElement(0, 0, 4, quad, 0, nullptr, 0, nullptr, -1);
  }
  p->makeDirty(Object::kBoundsStale | Object::kWorldStale);
}

// Per sample of every used tile, the surfaces its list holds front to back:
// depth, object, polygon and fan triangle of each.
std::vector<double> samplesOf(Visibility& v) {
  std::vector<double> out;
  for (int i = 0; i < v.tileCount(); ++i) {
    Tile* tile = v.getTile(i);
    const VWindow& w = tile->getWindow();
    for (int y = w.y0; y <= w.y1; ++y)
      for (int x = w.x0; x <= w.x1; ++x)
        for (const SubPixelCoverage* f = tile->fragmentsAt(x, y); f; f = f->next) {
          const Origins& o = tile->getTriangles().data[f->id].origins;
          out.insert(out.end(),
                     {static_cast<double>(x), static_cast<double>(y), f->depth, static_cast<double>(o.objectIndex),
                      static_cast<double>(o.element), static_cast<double>(o.subTriangle)});
        }
  }
  return out;
}

int filedCount(const Visibility& v) {
  int count = 0;
  for (int i = 0; i < v.allTileCount(); ++i)
    if (const Tile* t = v.tileAt(i)) count += t->getTriangles().count;
  return count;
}

}  // namespace

TEST(VisibilitySetUp, AShadowMapsSetUpKeepsEverySampleOfTheFramesSetUp) {
  // A map's set-up leaves out the triangles that cover no sample and the
  // weights its tiles never read: its samples hold what the frame's set-up
  // of the same view gives them, surface for surface, to the bit.
  const struct {
    const char* name;
    bool perspective, across;
    int tileArea;
  } cases[] = {{"orthographic, strips across", false, true, 10000},
               {"orthographic, strips down, small tiles", false, false, 64},
               {"perspective, strips across", true, true, 10000},
               {"perspective, strips down, small tiles", true, false, 64}};
  for (const auto& c : cases) {
    OrthoScene s;
    if (c.perspective) {
      auto* camera = dynamic_cast<CameraX*>(s.scene.camera("dflt_cam"));
      ASSERT_NE(camera, nullptr);
      camera->setProjectionType(Camera::PERSPECTIVE);
      camera->setCameraMode(Camera::LOOKAT);
      camera->setEye(Vector3(3, 2, 60));
      camera->setTarget(Vector3(0, 0, 0));
    }
    stripsOverASquare(s.scene, c.across);
    s.params.samplesPerSide = 1;
    s.params.allowOpaque = 0;
    s.params.maxTileArea = c.tileArea;
    Visibility map(&s.scene, s.params, nullptr, true);
    Visibility frame(&s.scene, s.params, nullptr, false);
    // Some strips across fall between two sample rows; strips down cross
    // every row, though some cover no column.
    if (c.across)
      EXPECT_LT(filedCount(map), filedCount(frame)) << c.name;
    else
      EXPECT_EQ(filedCount(map), filedCount(frame)) << c.name;
    const std::vector<double> ofMap = samplesOf(map), ofFrame = samplesOf(frame);
    EXPECT_GT(ofFrame.size(), 0u) << c.name;
    EXPECT_TRUE(ofMap == ofFrame) << c.name;
  }
}

TEST(VisibilitySetUp, ATriangleClippedWholeIsFiledAsWhenAddedWhole) {
  // A triangle in front of the near plane is clipped into itself and
  // written in place: each tile holds what filing the projected triangle
  // as it is gives, to the bit.
  const struct {
    const char* name;
    Vector3 a, b, c;
  } cases[] = {{"slanted", Vector3(-3, -2, -8), Vector3(4, -3, -14), Vector3(0, 4, -20)},
               {"corners on sample centres", Vector3(-2.5, -1.5, -10), Vector3(3.5, -1.5, -10), Vector3(0.5, 4.5, -10)},
               {"a corner far above", Vector3(-3, -2, -8), Vector3(4, -3, -8), Vector3(0, 1e22, -8)},
               {"a corner not a number", Vector3(-3, -2, -8), Vector3(4, std::nan(""), -8), Vector3(0, 4, -8)}};
  for (bool perspective : {false, true})
    for (const auto& c : cases) {
      Frame clipped(16, 16, 3, perspective), whole(16, 16, 3, perspective);
      const PlaneEq plane(c.a, c.b, c.c);
      const Vector3 d(0.01, 0.02, 0.5), u(0.1, 0.2, 0.3), v(-0.3, 0.2, 0.1);
      Origins origins;
      origins.objectIndex = 3;
      origins.element = 5;
      clipped.visibility->clipAndAddTriangle(c.a, c.b, c.c, plane.a, plane.b, plane.c, plane.d, origins, d, u, v);
      whole.visibility->addTriangle(c.a, c.b, c.c, origins, d, u, v);
      std::vector<double> got, expected;
      for (const auto& [frame, out] : {std::pair{&clipped, &got}, std::pair{&whole, &expected}})
        for (int i = 0; i < frame->visibility->allTileCount(); ++i)
          for (int k = 0; k < frame->visibility->tileAt(i)->getTriangles().count; ++k) {
            const TileTriangle& t = frame->visibility->tileAt(i)->getTriangles().data[k];
            out->push_back(i);
            for (const Vector2& p : t.points) out->insert(out->end(), {p.x, p.y});
            out->insert(out->end(), {t.yMin, t.yMax, static_cast<double>(t.origins.objectIndex),
                                     static_cast<double>(t.origins.element)});
            for (const Vector3& k3 : {t.depthCoefs, t.uCoefs, t.vCoefs}) out->insert(out->end(), {k3.x, k3.y, k3.z});
          }
      EXPECT_TRUE(got == expected) << c.name << (perspective ? ", perspective" : "");
      EXPECT_EQ(got.empty(), std::string(c.name) == "a corner not a number") << c.name;
    }
}

namespace {

// A square that counts how often a set-up asks it for its mesh.
class CountedSquare : public ObjectP {
 public:
  CountedSquare(SceneX* scene, const char* name) : ObjectP(scene, name) {
    for (const Vector3& v : {Vector3(-4, -4, 0), Vector3(4, -4, 0), Vector3(4, 4, 0), Vector3(-4, 4, 0)})
      getMesh().addVertex(v);
    const int corners[4] = {0, 1, 2, 3};
    getMesh().addElement(0, 0, 4, corners, 0, nullptr, 0, nullptr, -1);
    makeDirty(Object::kBoundsStale | Object::kWorldStale);
  }
  GeometryInterface* geometry(int level, unsigned* stamp) override {
    ++asked;
    return ObjectP::geometry(level, stamp);
  }
  int asked = 0;
};

}  // namespace

TEST(VisibilitySetUp, TheSetUpsOfOneContextAskAnObjectOnceForTheMapsAndTheFrameAfterThem) {
  // A map's set-up keeps what it asked of the object; the next map's and
  // the frame's after them read it, and the frame's leaves none behind. A
  // set-up at another detail asks afresh. Whatever was kept, every set-up
  // places the object where a set-up of its own would.
  struct Step {
    bool map;
    bool renderProcess;
    bool moveFirst;  // the object moved before this set-up
    int asked;       // the mesh asked so far
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"two maps and the frame", {{true, true, false, 1}, {true, true, false, 1}, {false, true, false, 1}}},
      {"the frame alone, twice, moved between", {{false, true, false, 1}, {false, true, true, 2}}},
      {"a map, the frame, the frame again moved",
       {{true, true, false, 1}, {false, true, false, 1}, {false, true, true, 2}}},
      {"a map, the frame, a map moved", {{true, true, false, 1}, {false, true, false, 1}, {true, true, true, 2}}},
      {"maps at another detail than the frame",
       {{true, false, false, 1}, {true, false, false, 1}, {false, true, false, 2}, {true, false, true, 3}}},
  };
  for (const auto& c : cases) {
    OrthoScene s;
    new MaterialX(&s.scene, "defaultMtl");
    auto* square = new CountedSquare(&s.scene, "a");
    RenderContext context(s.params, false);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      if (step.moveFirst) square->localTransform().setTranslation(Vector3(1.5 * static_cast<double>(i), -2, 0));
      RenderParams params = s.params;
      params.renderProcess = step.renderProcess;
      const Visibility set(&s.scene, params, nullptr, step.map, &context);
      EXPECT_EQ(square->asked, step.asked) << c.name << ", set-up " << i;
      const Matrix4 placed = set.placementOf(square).toCamera;
      const Visibility alone(&s.scene, params, nullptr, step.map);
      const Matrix4 own = alone.placementOf(square).toCamera;
      EXPECT_EQ(std::memcmp(&placed, &own, sizeof placed), 0) << c.name << ", set-up " << i;
      EXPECT_EQ(filedFlags(set), filedFlags(alone)) << c.name << ", set-up " << i;
      square->asked = step.asked;
    }
  }
}
