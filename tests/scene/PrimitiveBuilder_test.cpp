// Primitive meshes: the counts of every kind at both details, closed kinds
// that are closed surfaces facing outward, volumes that approach the exact
// ones, and tolerances that cannot run away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "geometry/ObjDB.h"
#include "scene/ObjectP.h"
#include "scene/PrimitiveBuilder.h"
#include "scene/SceneX.h"
#include "tests/scene/ClosedSolid.h"
#include "tests/support/FailureExpect.h"

namespace {

using meshtest::expectClosedManifold;
using meshtest::signedVolume;

constexpr double kPi = 3.14159265358979323846;

// Marks the mesh stale once the kind and sizes are set, so the next geometry request builds with
// them.
ObjectP* primitive(SceneX& scene, int kind, double v1, double v2, double v3) {
  auto* p = new ObjectP(&scene, "prim");
  p->setPrimitiveType(kind);
  p->setPrimVal1(v1);
  p->setPrimVal2(v2);
  p->setPrimVal3(v3);
  p->makeDirty(Object::kMeshStale);
  return p;
}

// Expected sizes per kind, level 0 being the preview and level 1 the render. They follow from n
// and its derived counts: a plane has (n + 1)^2 points and n^2 elements, a sphere (L + 1)(A + 1)
// and L * A, a torus (M + 1)(A + 1) and M * A. A cylinder's side has (R + 1)(A + 1) points, and
// each cap adds A + 2 points and A elements.
struct Counts {
  int kind;
  const char* name;
  int previewVertices, previewElements;  // tolerance 3.0: n = 8
  int renderVertices, renderElements;    // tolerance 0.5: n = 14
};

// n = 8: A = 20, L = 10, R = 17, M = 52; n = 14: A = 32, L = 16, R = 29, M = 88.
const Counts kCounts[] = {
    {ObjectP::kSphere, "sphere", 11 * 21, 10 * 20, 17 * 33, 16 * 32},
    {ObjectP::kPlane, "plane", 81, 64, 225, 196},
    {ObjectP::kCube, "cube", 6 * 81, 6 * 64, 6 * 225, 6 * 196},
    {ObjectP::kCylinder, "cylinder", 18 * 21 + 2 * 22, 17 * 20 + 2 * 20, 30 * 33 + 2 * 34, 29 * 32 + 2 * 32},
    {ObjectP::kCone, "cone", 18 * 21 + 22, 17 * 20 + 20, 30 * 33 + 34, 29 * 32 + 32},
    {ObjectP::kTorus, "torus", 53 * 21, 52 * 20, 89 * 33, 88 * 32},
    {ObjectP::kPyramid3, "pyramid3", 4 * 81, 4 * 64, 4 * 225, 4 * 196},
    {ObjectP::kPyramid4, "pyramid4", 5 * 81, 5 * 64, 5 * 225, 5 * 196},
    {ObjectP::kDisk, "disk", 0, 0, 0, 0},
    {ObjectP::kNull, "null", 0, 0, 0, 0},
};

TEST(PrimitiveBuilder, SegmentCountsFollowTheTolerance) {
  const struct {
    double f;
    int n;
  } cases[] = {{3.0, 8}, {1.0, 10}, {0.99, 12}, {0.5, 14}, {0.25, 18}, {10.0, 1}, {10.5, 1}, {11.0, 1}};
  // The table fits 11 - f from 1.0 upward and 10 + 2 / f below it, cut to a whole number and never
  // under 1: 3.0 gives 8, 0.25 gives 18, and 0.99 gives 12.02 and so 12. At 10.5 and 11.0 the
  // lower limit takes over.
  for (const auto& c : cases) EXPECT_EQ(ObjectP::segmentCount(c.f), c.n) << c.f;
  ObjDB mesh;
  const PrimitiveBuilder b8(mesh, 8, nullptr), b14(mesh, 14, nullptr), b0(mesh, 0, nullptr);
  // For these n the counts are A = 2n + 4, L = n + 2, R = 2n + 1 and M = 6n + 4. Even n = 0 leaves
  // at least one segment in each direction.
  EXPECT_EQ(std::make_tuple(b8.A, b8.L, b8.R, b8.M), std::make_tuple(20, 10, 17, 52));
  EXPECT_EQ(std::make_tuple(b14.A, b14.L, b14.R, b14.M), std::make_tuple(32, 16, 29, 88));
  EXPECT_EQ(std::make_tuple(b0.A, b0.L, b0.R, b0.M), std::make_tuple(4, 2, 1, 4));
}

TEST(PrimitiveBuilder, EveryKindHasTheCountsOfItsRecipeAtBothDetails) {
  SceneX scene;
  for (const Counts& c : kCounts) {
    ObjectP* p = primitive(scene, c.kind, 100, 60, 80);
    // Both levels are asked of the same object, so the second request must not be answered with
    // the mesh of the first.
    for (int level : {0, 1}) {
      GeometryInterface* g = p->geometry(level, nullptr);
      // The disk and the null kind also answer a geometry; theirs is empty rather than null.
      ASSERT_NE(g, nullptr);
      EXPECT_EQ(g->vertexCount(), level ? c.renderVertices : c.previewVertices) << c.name << " level " << level;
      EXPECT_EQ(g->elementCount(), level ? c.renderElements : c.previewElements) << c.name << " level " << level;
      // One texture vertex per point, a normal run on every element.
      EXPECT_EQ(g->textureVertexCount(), g->vertexCount()) << c.name;
      for (int e = 0; e < g->elementCount(); ++e) {
        const ObjElement& el = p->getMesh().elements.data[e];
        ASSERT_TRUE(el.textures && el.normals) << c.name << " element " << e;
        ASSERT_EQ(el.smoothingGroup, -1);
        ASSERT_EQ(el.type, 0);
      }
    }
    delete p;
  }
}

TEST(PrimitiveBuilder, PartsFollowTheirSwitchesAndProperties) {
  SceneX scene;
  ObjectP* cube = primitive(scene, ObjectP::kCube, 10, 10, 10);
  // Leaves a single face on. Its points must start at index 0, as faces switched off take up no
  // indices.
  for (int i = 0; i < 6; ++i) cube->setFaceOn(i, i == 3);
  ObjDB& mesh = static_cast<ObjDB&>(*cube->geometry(0, nullptr));
  ASSERT_EQ(mesh.vertexCount(), 81);
  EXPECT_EQ(mesh.elements.data[0].property, 1);
  // Points lie in rows of 9, so point (1, 1) is 1 * 9 + 1 = 10.
  EXPECT_EQ(mesh.elements.data[0].vertices[0], 10);  // point (1, 1) of a face starting at 0
  EXPECT_DOUBLE_EQ(mesh.vertices.data[0].z, -5);     // the back

  // A cylinder without top: the bottom follows the side's points.
  ObjectP* cylinder = primitive(scene, ObjectP::kCylinder, 10, 20, 10);
  cylinder->setFaceOn(1, false);
  ObjDB& c = static_cast<ObjDB&>(*cylinder->geometry(0, nullptr));
  const int side = 18 * 21;
  ASSERT_EQ(c.vertexCount(), side + 22);
  // The side has R * A = 17 * 20 = 340 elements, so index 340 is the first one of the bottom.
  const ObjElement& first = c.elements.data[340];
  EXPECT_EQ(first.property, 2);
  EXPECT_EQ(first.vertices[0], side);  // the bottom's own centre
  // Half of the height 20 below the middle.
  EXPECT_DOUBLE_EQ(c.vertices.data[side].y, -10);
}

TEST(PrimitiveBuilder, SphereSharesPolesAndSeamInPositionsButNotInTextures) {
  SceneX scene;
  ObjectP* s = primitive(scene, ObjectP::kSphere, 50, 0, 0);
  ObjDB& mesh = static_cast<ObjDB&>(*s->geometry(0, nullptr));
  const int A = 20;
  for (int j = 0; j < A; ++j) {
    const ObjElement& q = mesh.elements.data[j];  // ring 1
    // At the pole the whole row of points shares position 0, so two corners of the quad coincide.
    EXPECT_EQ(q.vertices[0], 0);
    EXPECT_EQ(q.vertices[1], 0);
  }
  const ObjElement& last = mesh.elements.data[A - 1];  // column A of ring 1
  EXPECT_EQ(last.vertices[1], 0);
  // The last quad closes the circle by going back to column 0 of its ring, position 21. Its
  // texture index goes on to column 20, entry 41, where u reaches 1; using column 0 there as well
  // would squeeze the whole texture backwards into this one quad.
  EXPECT_EQ(last.vertices[2], (A + 1) + 0);
  EXPECT_EQ(last.textures[2], (A + 1) + A);
  EXPECT_DOUBLE_EQ(mesh.textureVertices.data[last.textures[2]].x, 1.0);
  // The sizes the sphere couples: all three radii are the first.
  EXPECT_DOUBLE_EQ(mesh.vertices.data[0].y, -50);
}

struct Solid {
  int kind;
  const char* name;
  double v1, v2, v3;
  double volume;
  bool faceted;  // flat faces: the volume is exact at every detail
};

// Volumes follow from how the sizes are read: radius and height for cylinder and cone, ring and
// tube radius for the torus, full edge lengths for the cube. The three-sided pyramid's value
// equals that of an equilateral base inscribed in a circle of radius 20, area 519.6, with height
// 30: about 5196.
const Solid kSolids[] = {
    {ObjectP::kSphere, "sphere", 40, 40, 40, 4.0 / 3 * kPi * 40 * 40 * 40, false},
    {ObjectP::kCube, "cube", 30, 20, 10, 30 * 20 * 10, true},
    {ObjectP::kCylinder, "cylinder", 20, 50, 20, kPi * 20 * 20 * 50, false},
    {ObjectP::kCone, "cone", 20, 50, 20, kPi * 20 * 20 * 50 / 3, false},
    {ObjectP::kTorus, "torus", 60, 60, 15, 2 * kPi* kPi * 60 * 15 * 15, false},
    {ObjectP::kPyramid3, "pyramid3", 40, 30, 40, std::sqrt(0.75 * 20 * 20) * 40 * 30 / 4, true},
    {ObjectP::kPyramid4, "pyramid4", 40, 30, 40, 40 * 30 * 40 / 3.0, true},
};

TEST(PrimitiveBuilder, ClosedKindsAreClosedSurfacesWhoseVolumeConverges) {
  SceneX scene;
  for (const Solid& s : kSolids) {
    ObjectP* p = primitive(scene, s.kind, s.v1, s.v2, s.v3);
    // Starts above any error expected, so the first detail passes and each later one must beat the
    // one before.
    double previous = 1e9;
    for (double f : {3.0, 0.5, 0.1}) {
      p->setFlatnessRender(f);
      p->makeDirty(Object::kMeshStale);
      const ObjDB& mesh = static_cast<ObjDB&>(*p->geometry(1, nullptr));
      // Faces meet in equal positions: closed at any weld distance.
      expectClosedManifold(mesh, s.name, 0);
      const double error = std::fabs(signedVolume(mesh) - s.volume) / s.volume;
      // Positive volume: the faces turn outward.
      EXPECT_GT(signedVolume(mesh), 0) << s.name;
      // Flat faces have no curvature to approximate, so only rounding is allowed; demanding a
      // falling error would then compare noise.
      if (s.faceted) {
        EXPECT_LT(error, 1e-9) << s.name << " at " << f;
      } else {
        EXPECT_LT(error, previous) << s.name << " at " << f;
        previous = error;
      }
    }
    if (!s.faceted) {
      EXPECT_LT(previous, 5e-3) << s.name;
    }
    delete p;
  }
}

TEST(PrimitiveBuilder, ToleranceFromAnyValueStaysWithinItsRange) {
  const struct {
    // A NaN ends at the coarsest tolerance, not the finest, so a meaningless value cannot ask for
    // the largest mesh.
    double given, taken;
  } cases[] = {{0.0, ObjectP::kMinFlatness},  {1e-12, ObjectP::kMinFlatness}, {-4, ObjectP::kMinFlatness},
               {1e12, ObjectP::kMaxFlatness}, {NAN, ObjectP::kMaxFlatness},   {2.5, 2.5}};
  SceneX scene;
  ObjectP* p = primitive(scene, ObjectP::kTorus, 50, 50, 10);
  for (const auto& c : cases) {
    EXPECT_EQ(ObjectP::clampFlatness(c.given), c.taken);
    p->setFlatnessRender(c.given);
    // An exact comparison also shows that no NaN was stored, since a NaN equals nothing, itself
    // included.
    EXPECT_EQ(p->getFlatnessRender(), c.taken);
    p->setFlatnessPreview(c.given);
    EXPECT_EQ(p->getFlatnessPreview(), c.taken);
  }
  // The finest torus, the largest mesh of all, stays near a hundred and
  // fifty thousand points; the coarsest still closes.
  p->setFlatnessRender(0);
  p->setFlatnessPreview(1e12);
  // At n = 110 the torus has M = 664 and A = 224, and one more row and column of points: 665 * 225
  // = 149625.
  EXPECT_EQ(p->geometry(1, nullptr)->vertexCount(), 665 * 225);  // n = 110
  // At n = 1 the counts are M = 8 and A = 4, where 6n + 4 and 2n + 4 would give 10 and 6.
  EXPECT_EQ(p->geometry(0, nullptr)->vertexCount(), 9 * 5);      // n = 1
}

}  // namespace

namespace {

int rowsAsked = 0;
bool stopAtThirdRow(int done, int) {
  ++rowsAsked;
  // Returning true asks the build to stop.
  return done == 3;
}

}  // namespace

TEST(PrimitiveBuilder, AnInterruptedBuildIsTriedAgainAtTheNextRequest) {
  SceneX scene;
  ObjectP* p = primitive(scene, ObjectP::kPlane, 10, 10, 0);
  const unsigned stamp = p->getTimeStamp();
  Object::setInterruptFunc(stopAtThirdRow);
  EXPECT_FAILURE(p->geometry(0, nullptr), eFailureKind::kCancelled);
  // Taken out before the next request, which would otherwise be stopped at the same row.
  Object::setInterruptFunc(nullptr);
  EXPECT_EQ(rowsAsked, 4);  // rows 0 to 3
  // The stale flag outlives the cancelled build, which is what makes the next request build again.
  // The stamp moves only with a finished mesh, so holders of the old stamp see no change until
  // then.
  EXPECT_NE(p->getDirtyFlags() & Object::kMeshStale, 0u);
  EXPECT_EQ(p->getTimeStamp(), stamp);
  ASSERT_NE(p->geometry(0, nullptr), nullptr);
  EXPECT_EQ(p->getMesh().elementCount(), 64);
  EXPECT_EQ(p->getTimeStamp(), stamp + 1);
}

TEST(PrimitiveBuilder, OnlyTheSeamColumnOfAFineSphereSnapsToTheSeam) {
  SceneX scene;
  ObjectP* s = primitive(scene, ObjectP::kSphere, 10, 0, 0);
  s->setFlatnessRender(0.04);  // n = 60: A = 124 columns
  const ObjDB& mesh = static_cast<ObjDB&>(*s->geometry(1, nullptr));
  // L is 62 at n = 60, so ring 31 lies halfway between the poles, where columns are farthest
  // apart.
  const int A = 124, ring = 31;  // a ring near the equator
  const Vector3& last = mesh.vertices.data[ring * (A + 1) + A - 1];
  const Vector3& seam = mesh.vertices.data[ring * (A + 1) + A];
  const Vector3& first = mesh.vertices.data[ring * (A + 1)];
  // On a circle of radius 10, one of 124 shares is about 0.507 long.
  EXPECT_GT(distance(last, first), 0.4);  // an even share of the circle away
  EXPECT_LT(distance(seam, first), 1e-12);
  // Here u is 123/124, about 0.992. That is close enough to 1 for a loose seam test to catch this
  // column too and pull its points onto column 0.
  EXPECT_NEAR(mesh.textureVertices.data[ring * (A + 1) + A - 1].x, (A - 1.0) / A, 1e-12);
  EXPECT_EQ(mesh.textureVertices.data[ring * (A + 1) + A].x, 1.0);
}
