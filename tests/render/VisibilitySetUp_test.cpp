// The visibility set-up of a scene: which objects and polygons it files, with
// which flags, and the barycentric weights its coefficients give.
#include <gtest/gtest.h>

#include <cmath>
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
