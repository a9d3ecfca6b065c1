// Where a segment's elements are: centre lists for the viewer's flight
// paths, the point a selection turns about under each version's rule, and
// the placement an element has at a segment's first or last frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "scene/Group.h"
#include "scene/SceneX.h"
#include "scene/VeskInterrupt.h"
#include "core/ScopeGuard.h"
#include "tests/animation/AnimTestSupport.h"

using namespace animtest;

namespace {

struct Two {
  SceneX scene;
  Box* left = new Box(&scene, "left");
  Box* right = new Box(&scene, "right");
  TestSegment pose{&scene, 0};
  TestSegment transition{&scene, 1};

  // The centre of the union of the two boxes as the scene places them.
  Vector3 boxCentre() {
    Bounds3 a = left->worldBounds(0), b = right->worldBounds(0);
    return Vector3((std::min(a.minX, b.minX) + std::max(a.maxX, b.maxX)) / 2,
                   (std::min(a.minY, b.minY) + std::max(a.maxY, b.maxY)) / 2,
                   (std::min(a.minZ, b.minZ) + std::max(a.maxZ, b.maxZ)) / 2);
  }

  Two() {
    left->localTransform().setTranslation(Vector3(-4, 0, 0));
    right->localTransform().setTranslation(Vector3(10, 2, 0));
    right->localTransform().setOrigin(Vector3(1, 1, 1));
    qrArrayClass<Object*> objects;
    objects.add(left);
    objects.add(right);
    for (TestSegment* s : {&pose, &transition}) {
      s->setObjects(objects);
      s->frameStart = 5;
      s->frameCount = 10;
    }
  }
};

TEST(AnimSegmentPositions, APoseGivesOnePositionPerFrameATransitionTwoMore) {
  Two t;
  qrArrayClass<bool> clear, compute;
  clear.add(true);
  clear.add(true);
  compute.add(false);
  compute.add(true);
  for (TestSegment* s : {&t.pose, &t.transition}) {
    EXPECT_TRUE(s->calcPositionLists(clear, compute, &t.pose, &t.pose));
    EXPECT_EQ(s->getElemList().data[0]->positions.count, 0);
    EXPECT_EQ(s->getElemList().data[1]->positions.count, s->getType() == 0 ? 10 : 12);
    // Translation plus pivot: (10, 2, 0) + (1, 1, 1).
    EXPECT_EQ(s->getElemList().data[1]->positions.data[0], Vector3(11, 3, 1));
    EXPECT_FALSE(s->hasPositionLists(0));
    EXPECT_TRUE(s->hasPositionLists(1));
    EXPECT_TRUE(s->hasPositionLists(2));  // past the last record
  }
}

// A long run asks every hundred steps whether the user holds the halt key
// (the question the application installs); a halt leaves no lists behind.
TEST(AnimSegmentPositions, TheHaltKeyStopsALongRunAndClearsItsLists) {
  static int asked;
  static int haltAt;
  VeskSetHaltKeyFunction([] { return ++asked == haltAt; });
  ScopeExit noHaltKey([] { VeskSetHaltKeyFunction(nullptr); });
  const struct {
    int frames;
    int haltAt;  // the question answered yes, from 1; 0 never
    bool finished;
    int questions;
  } cases[] = {{10, 1, true, 0}, {1500, 0, true, 30}, {1500, 3, false, 3}};
  for (const auto& c : cases) {
    Two t;
    t.pose.frameCount = c.frames;
    asked = 0;
    haltAt = c.haltAt;
    qrArrayClass<bool> clear, compute;
    for (bool on : {true, true}) clear.add(on), compute.add(on);
    EXPECT_EQ(t.pose.calcPositionLists(clear, compute, nullptr, nullptr), c.finished) << c.frames << " " << c.haltAt;
    EXPECT_EQ(asked, c.questions) << c.frames << " " << c.haltAt;
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(t.pose.getElemList().data[i]->positions.count, c.finished ? c.frames : 0) << i;
  }
  // Without the question installed nothing halts.
  VeskSetHaltKeyFunction(nullptr);
  Two t;
  t.pose.frameCount = 1500;
  qrArrayClass<bool> clear, compute;
  for (bool on : {true, true}) clear.add(on), compute.add(on);
  EXPECT_TRUE(t.pose.calcPositionLists(clear, compute, nullptr, nullptr));
}

TEST(AnimSegmentPositions, SelectionsTurnAboutPivotsInVersionThreeAndBoxCentresInFour) {
  Two t;
  qrArrayClass<SceneMember*> members;
  EXPECT_EQ(t.pose.manipGetRotationCenter(&t.scene, members, nullptr, nullptr), Vector3::zero());
  members.add(t.right);
  EXPECT_EQ(t.pose.manipGetRotationCenter(&t.scene, members, nullptr, nullptr), Vector3(11, 3, 1));
  members.add(t.left);
  qrArrayClass<Matrix4> one, two;
  EXPECT_EQ(t.pose.manipGetRotationCenter(&t.scene, members, &one, &two), t.boxCentre());
  ASSERT_EQ(two.count, 2);
  EXPECT_EQ(one.count, 2);
  t.pose.versionMajor = 3;
  // The mean of the pivots (11, 3, 1) and (-4, 0, 0).
  EXPECT_EQ(t.pose.manipGetRotationCenter(&t.scene, members, nullptr, nullptr), Vector3(3.5, 1.5, 0.5));
}

TEST(AnimSegmentPositions, AGroupWithoutARecordStartsAtItsObjectsCentre) {
  Two t;
  qrArrayClass<SceneMember*> both;
  both.add(t.left);
  both.add(t.right);
  AnimGroup* group = t.pose.makeGroup(&t.scene, "g", both, AnimGroup::kSoft);
  ASSERT_NE(group, nullptr);
  AnimElementCache probe(&t.scene, 4, 0);
  probe.setGroup(group->getGroup());
  probe.startTransform.setOrigin(Vector3(1, 0, 0));
  qrArrayClass<AnimElementCache*> none;
  const Transform start = t.pose.getStartTransform(none, &probe, false, nullptr);
  Transform copy = start;
  EXPECT_EQ(copy.translation(), t.boxCentre() - Vector3(1, 0, 0));
  Transform end = t.pose.getStartTransform(none, &probe, true, nullptr);
  EXPECT_EQ(end.origin(), t.boxCentre());
  // With its record, the record's placement.
  Transform found = t.pose.getStartTransform(&probe, false, nullptr);
  EXPECT_EQ(found.origin(), group->getGroup()->localTransform().origin());
}

}  // namespace
