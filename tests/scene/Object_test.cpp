// What every object shares: its angle and mapping lines, measured and
// transformed bounds, the segment and marquee picks, and wire groups.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scene/Frustum.h"
#include "scene/ObjectP.h"
#include "scene/Ray.h"
#include "scene/SceneX.h"
#include "tests/scene/SceneTestKinds.h"

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

ObjectP* meshObject(SceneX& scene, const char* name) { return new ObjectP(&scene, name); }

void addQuad(ObjDB& m, int a, int b, int c, int d, int group) {
  const int q[4] = {a, b, c, d};
  m.addElement(0, 0, 4, q, 0, nullptr, 0, nullptr, group);
}

// Triangle 0 in the plane z = -6 and triangle 1 in z = -3, both around the z
// axis: a segment from (0, 0, 0) to (0, 0, -10) crosses them at 0.6 and 0.3.
void twoPanes(ObjDB& m) {
  for (double z : {-6.0, -3.0}) {
    const int base = m.vertexCount();
    m.addVertex(Vector3(-1, -1, z));
    m.addVertex(Vector3(1, -1, z));
    m.addVertex(Vector3(0, 1, z));
    const int t[3] = {base, base + 1, base + 2};
    m.addElement(0, 0, 3, t, 0, nullptr, 0, nullptr, -1);
  }
}

}  // namespace

TEST(Object, AngleAndMappingLines) {
  ObjectP::registerKind();
  const struct {
    double angle;
    const char* line;
  } cases[] = {{-1, "hardShadingAngle -1.0\n"},
               {-7.5, "hardShadingAngle -1.0\n"},
               {0, "hardShadingAngle 0.000000\n"},
               {40, "hardShadingAngle 40.000000\n"}};
  for (const auto& c : cases) {
    SceneX scene;
    ObjectP* p = meshObject(scene, "p");
    p->setHardShadingAngle(c.angle, false);
    scene.determineUsedMembers(1);
    const std::string text = scenetest::writeScene(scene);
    EXPECT_TRUE(contains(text, c.line)) << c.angle << "\n" << text;
    for (const char* line :
         {"mapAutoFit 1", "mapType \"MAP_TYPE_UV\"", "mapPosition 0.000000 0.000000 0.000000",
          "mapRotation 0.000000 0.000000 0.000000", "mapRepeatX 0", "mapMirrorY 0", "mapProportional 1"})
      EXPECT_TRUE(contains(text, line)) << line;
  }
  EXPECT_EQ(Object::getDefaultHardShadingAngle(), 40);
  EXPECT_EQ(Object::getDefaultWireAngle(), 1.0);
}

TEST(Object, MeasuredBoundsStandOnTheGround) {
  SceneX scene;
  ObjectP* p = meshObject(scene, "p");
  p->getMesh().addVertex(Vector3(10, 20, 30));
  p->getMesh().addVertex(Vector3(14, 26, 40));
  p->makeDirty(Object::kBoundsStale);
  Vector3 centre;
  const Bounds3 b = p->getMeasuredBounds(&centre, false);
  EXPECT_EQ(b, Bounds3(Vector3(-2, 0, -5), Vector3(2, 6, 5)));
  EXPECT_EQ(centre, Vector3(0, 3, 0));
  EXPECT_EQ(p->getMeasuredBounds_V3(), Bounds3(Vector3(10, 20, 30), Vector3(14, 26, 40)));

  // Local-transform and world bounds carry the eight corners.
  p->localTransform().setTranslation(Vector3(1, 0, 0));
  p->localTransform().setRotation(Vector3(0, 0, 90));
  const Bounds3 w = p->worldBounds(0);
  EXPECT_NEAR(w.minX, -26 + 1, 1e-6);
  EXPECT_NEAR(w.maxX, -20 + 1, 1e-6);
  EXPECT_NEAR(w.minY, 10, 1e-6);
  EXPECT_EQ(p->localTransformBounds(0), w);  // under the root the two agree
  // No mesh: no extent.
  EXPECT_TRUE(meshObject(scene, "empty")->worldBounds(0).isNull());
}

TEST(Object, RayPickFindsTheNearestCrossing) {
  SceneX scene;
  ObjectP* p = meshObject(scene, "p");
  twoPanes(p->getMesh());
  p->makeDirty(Object::kBoundsStale);
  const struct {
    Vector3 from, to;
    int element;
    double t;
  } cases[] = {
      {Vector3(0, 0, 0), Vector3(0, 0, -10), 1, 0.3},         // the nearer of two
      {Vector3(0, 0, -10), Vector3(0, 0, 0), 0, 0.4},         // from the other side
      {Vector3(0, 0, 0), Vector3(0, 0, -2.9), -1, 0},         // ends just before the surface
      {Vector3(-5, 0, -3), Vector3(5, 0, -3), -1, 0},         // along the plane
      {Vector3(3, 3, 0), Vector3(3, 3, -10), -1, 0},          // beside both
      {Vector3(0.9, 0.9, 0), Vector3(0.9, 0.9, -10), -1, 0},  // inside the box, outside the triangles
  };
  for (const auto& c : cases) {
    Ray ray(c.from, c.to);
    int element = 99;
    double t = -5;
    EXPECT_EQ(p->intersectsRay(ray, &element, &t), c.element >= 0);
    EXPECT_EQ(element, c.element);
    if (c.element >= 0) {
      EXPECT_NEAR(t, c.t, 1e-12);
    } else {
      EXPECT_EQ(t, -5);  // untouched on a miss
    }
    EXPECT_EQ(p->intersects(ray), c.element >= 0);
  }
  // The object moved: the segment is taken into its space.
  p->localTransform().setTranslation(Vector3(100, 0, 0));
  Ray moved(Vector3(100, 0, 0), Vector3(100, 0, -10));
  int element;
  double t;
  EXPECT_TRUE(p->intersectsRay(moved, &element, &t));
  EXPECT_EQ(element, 1);
  Ray missed(Vector3(0, 0, 0), Vector3(0, 0, -10));
  EXPECT_FALSE(p->intersects(missed));
}

TEST(Object, EqualCrossingsGoToTheLowerElement) {
  SceneX scene;
  ObjectP* p = meshObject(scene, "p");
  ObjDB& m = p->getMesh();
  for (const Vector3& v : {Vector3(-1, -1, -5), Vector3(1, -1, -5), Vector3(0, 1, -5)}) m.addVertex(v);
  const int a[3] = {0, 1, 2}, b[3] = {2, 1, 0};  // the same triangle both ways round
  m.addElement(0, 0, 3, a, 0, nullptr, 0, nullptr, -1);
  m.addElement(0, 0, 3, b, 0, nullptr, 0, nullptr, -1);
  p->makeDirty(Object::kBoundsStale);
  Ray ray(Vector3(0, 0, 0), Vector3(0, 0, -10));
  int element;
  double t;
  EXPECT_TRUE(p->intersectsRay(ray, &element, &t));
  EXPECT_EQ(element, 0);
}

// A square of two triangles wound alike: a ray through the diagonal they
// share, or through a corner, hits the square instead of passing between.
TEST(Object, ARayAlongAnEdgeTwoElementsShareHitsThem) {
  SceneX scene;
  ObjectP* p = meshObject(scene, "p");
  ObjDB& m = p->getMesh();
  for (const Vector3& v : {Vector3(-1, -1, -5), Vector3(1, -1, -5), Vector3(1, 1, -5), Vector3(-1, 1, -5)})
    m.addVertex(v);
  const int a[3] = {0, 1, 2}, b[3] = {0, 2, 3};
  m.addElement(0, 0, 3, a, 0, nullptr, 0, nullptr, -1);
  m.addElement(0, 0, 3, b, 0, nullptr, 0, nullptr, -1);
  p->makeDirty(Object::kBoundsStale);
  for (const Vector3& at : {Vector3(0, 0, 0), Vector3(0.5, 0.5, 0), Vector3(1, 1, 0), Vector3(0, -1, 0)}) {
    SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
    Ray ray(at, at + Vector3(0, 0, -10));
    int element = -1;
    double t = 0;
    EXPECT_TRUE(p->intersectsRay(ray, &element, &t));
    EXPECT_NEAR(t, 0.5, 1e-12);
  }
}

TEST(Object, MarqueeFrustumSeesTheMeshInItsPlace) {
  SceneX scene;
  ObjectP* p = meshObject(scene, "p");
  twoPanes(p->getMesh());
  p->makeDirty(Object::kBoundsStale);
  // A box-shaped frustum looking down -z over x and y in -0.5 .. 0.5.
  auto box = [](double cx) {
    return Frustum(Ray(Vector3(cx - 0.5, 0.5, 0), Vector3(cx - 0.5, 0.5, -20)),
                   Ray(Vector3(cx + 0.5, 0.5, 0), Vector3(cx + 0.5, 0.5, -20)),
                   Ray(Vector3(cx - 0.5, -0.5, 0), Vector3(cx - 0.5, -0.5, -20)),
                   Ray(Vector3(cx + 0.5, -0.5, 0), Vector3(cx + 0.5, -0.5, -20)));
  };
  EXPECT_TRUE(p->intersects(box(0)));
  EXPECT_FALSE(p->intersects(box(50)));
  p->localTransform().setTranslation(Vector3(50, 0, 0));
  EXPECT_TRUE(p->intersects(box(50)));
  EXPECT_FALSE(p->intersects(box(0)));
}

TEST(Object, WireGroupsAreTheOutlinesOfEachGroup) {
  SceneX scene;
  ObjectP* p = meshObject(scene, "p");
  ObjDB& m = p->getMesh();
  for (int i = 0; i < 6; ++i) m.addVertex(Vector3(i % 3, i / 3, 0));
  // Vertices 0 1 2 / 3 4 5: two quads sharing the edge 1-4.
  const struct {
    int groups[2];
    bool sameDirection;
    int slots;
    int edges[3];  // per slot
  } cases[] = {
      {{-1, -1}, false, 0, {0, 0, 0}},
      {{0, 0}, false, 1, {6, 0, 0}},
      {{0, 0}, true, 1, {8, 0, 0}},
      {{0, 2}, false, 3, {4, 0, 4}},
  };
  for (const auto& c : cases) {
    m.elements.count = 0;
    addQuad(m, 0, 1, 4, 3, c.groups[0]);
    if (c.sameDirection)
      addQuad(m, 1, 4, 5, 2, c.groups[1]);  // 1 -> 4 as in the first
    else
      addQuad(m, 1, 2, 5, 4, c.groups[1]);  // 4 -> 1: the shared edge cancels
    p->findWireGroups(&m);
    ASSERT_EQ(p->wireGroupCount(), c.slots);
    for (int g = 0; g < c.slots; ++g) EXPECT_EQ(p->getWireGroup(g).edges.count, c.edges[g]) << g;
  }
  // A point and a two-vertex line of one group.
  m.elements.count = 0;
  const int one[1] = {0}, two[2] = {1, 2};
  m.addElement(2, 0, 1, one, 0, nullptr, 0, nullptr, 0);
  m.addElement(1, 0, 2, two, 0, nullptr, 0, nullptr, 0);
  p->findWireGroups(&m);
  ASSERT_EQ(p->wireGroupCount(), 1);
  ASSERT_EQ(p->getWireGroup(0).edges.count, 1);
  EXPECT_EQ(p->getWireGroup(0).edges.data[0].from, 0);
  EXPECT_EQ(p->getWireGroup(0).edges.data[0].to, 0);
}
