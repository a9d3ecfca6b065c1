// The flattened-geometry cache shared by the imported, library and
// text-character profiles: when it builds, the stamps it hands out, the
// sliver filter of imported outlines, and several flatnesses served at once.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/ChangeCounter.h"
#include "scene/ProfileGeometry.h"
#include "scene/ProfileI.h"
#include "scene/ProfileL.h"
#include "tests/scene/ProfileTestSupport.h"

using profiletest::add;
using profiletest::square;

TEST(ProfileCache, StampsStepByOneAndWrapToOne) {
  unsigned c = 41;
  stepChangeCounter(c);
  EXPECT_EQ(c, 42u);
  c = 4294967295u;
  stepChangeCounter(c);
  EXPECT_EQ(c, 1u);
}

TEST(ProfileCache, FirstRequestBuildsAndEqualRequestsReuse) {
  SceneX scene;
  auto* p = new ProfileI(&scene, "art");
  add(*p->profileGeom(), square(0, 0, 10));
  EXPECT_EQ(p->getTimeStamp(), 1u);
  EXPECT_TRUE(p->localBounds().isNull());

  // The constructor's own tolerance builds too: nothing was built yet.
  unsigned stamp = 0;
  ProfileGeometry* g = p->flattenGeom(ProfileI::kFirstTolerance, 10, &stamp);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(stamp, 2u);
  ASSERT_EQ(g->elementCount(), 1);
  EXPECT_NEAR(g->elements.data[0].length, 40, 1e-9);
  EXPECT_EQ(p->localBounds(), Bounds2(0, 0, 10, 10));

  // Another angle alone builds nothing.
  unsigned again = 0;
  EXPECT_EQ(p->flattenGeom(ProfileI::kFirstTolerance, 80, &again), g);
  EXPECT_EQ(again, 2u);
  EXPECT_EQ(p->getTimeStamp(), 2u);

  // A tolerance one bit away does.
  EXPECT_NE(p->flattenGeom(std::nextafter(ProfileI::kFirstTolerance, 2.0), 10, &again), nullptr);
  EXPECT_EQ(again, 3u);

  // So does a change of the outline announced with forceRebuild.
  EXPECT_EQ(p->forceRebuild(), 4u);
  EXPECT_NE(p->flattenGeom(ProfileI::kFirstTolerance, 10, &again), nullptr);
  EXPECT_EQ(again, 5u);
}

TEST(ProfileCache, TwoFlatnessesAreServedWithoutRebuildingEachOther) {
  SceneX scene;
  auto* p = new ProfileL(&scene, "bevel");
  add(*p->profileGeom(), square(0, 0, 10));
  unsigned a = 0, b = 0;
  ProfileGeometry* coarse = p->flattenGeom(3.0, 10, &a);
  ProfileGeometry* fine = p->flattenGeom(0.5, 10, &b);
  ASSERT_NE(coarse, nullptr);
  ASSERT_NE(fine, nullptr);
  EXPECT_NE(coarse, fine);
  // The holder of the older stamp sees one change, then both settle.
  EXPECT_EQ(p->flattenGeom(3.0, 10, &a), coarse);
  EXPECT_EQ(a, b);
  const unsigned settled = p->getTimeStamp();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(p->flattenGeom(0.5, 10, &b), fine);
    EXPECT_EQ(p->flattenGeom(3.0, 10, &a), coarse);
  }
  EXPECT_EQ(p->getTimeStamp(), settled);
  EXPECT_EQ(a, settled);
}

TEST(ProfileCache, ImportedOutlinesDropSliversAndFailWhenNothingIsLeft) {
  SceneX scene;
  auto* p = new ProfileI(&scene, "dust");
  add(*p->profileGeom(), square(0, 0, 0.01));
  add(*p->profileGeom(), square(5, 5, 0.01));
  unsigned stamp = 7;
  EXPECT_EQ(p->flattenGeom(0.5, 10, &stamp), nullptr);
  EXPECT_EQ(stamp, 7u);
  // The empty build stands: the same request answers the empty geometry.
  ProfileGeometry* g = p->flattenGeom(0.5, 10, &stamp);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->elementCount(), 0);
  EXPECT_EQ(stamp, p->getTimeStamp());

  // Two slivers in a row are both tested; a big loop and an open two-point
  // line stay.
  add(*p->profileGeom(), square(20, 20, 4));
  CompositeCurve2 line;
  Curve2 piece;
  piece.appendPoint(Vector2(0, 0));
  piece.appendPoint(Vector2(0, 1e-4));
  piece.computeLength();
  line.curves.add(piece);
  add(*p->profileGeom(), line);
  p->forceRebuild();
  g = p->flattenGeom(0.5, 10, nullptr);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->elementCount(), 2);
  EXPECT_EQ(g->elementBounds(0), Bounds2(20, 20, 24, 24));
  EXPECT_EQ(g->elements.data[1].vertices.count, 2);
}

TEST(ProfileCache, LibraryOutlinesKeepSliversAndSucceedEmpty) {
  SceneX scene;
  auto* p = new ProfileL(&scene, "empty");
  ProfileGeometry* g = p->flattenGeom(0.5, 10, nullptr);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->elementCount(), 0);
  add(*p->profileGeom(), square(0, 0, 0.01));
  p->forceRebuild();
  EXPECT_EQ(p->flattenGeom(0.5, 10, nullptr)->elementCount(), 1);
}

TEST(ProfileCache, CopiesStartUnbuiltAndAssignmentAdvances) {
  SceneX scene;
  auto* p = new ProfileI(&scene, "art");
  add(*p->profileGeom(), square(0, 0, 10));
  p->flattenGeom(0.5, 10, nullptr);
  p->flattenGeom(0.5, 10, nullptr);
  auto* copy = new ProfileI(&scene, "copy", p);
  EXPECT_EQ(copy->getTimeStamp(), 1u);
  EXPECT_EQ(copy->getPathType(), 2);
  // The copy's polylines are those of the source, but it builds anew.
  EXPECT_EQ(copy->localBounds(), Bounds2(0, 0, 10, 10));
  unsigned stamp = 0;
  copy->flattenGeom(0.5, 10, &stamp);
  EXPECT_EQ(stamp, 2u);

  auto* other = new ProfileI(&scene, "other");
  const unsigned before = other->getTimeStamp();
  *other = *p;
  EXPECT_EQ(other->getTimeStamp(), before + 1);
  EXPECT_STREQ(other->name(), "other");
  EXPECT_EQ(other->profileGeom()->outlines.count, 1);
}
