// Poses: their block written and read back byte for byte; the bake of the
// arrangement into entry 0 with shuffles; evaluation with actions over their
// windows, fades and tweaks; tweaks from dragged elements; cameras; copies.
#include <gtest/gtest.h>

#include <string>

#include "animation/AnimElementCache.h"
#include "animation/AnimGlobals.h"
#include "animation/AnimGroup.h"
#include "scene/CameraX.h"
#include "scene/Group.h"
#include "tests/animation/AnimPoseTestSupport.h"

using namespace animtest;

namespace {

// Checks how a pose turns its settings into placements, and how placements turn back into offsets.
// Settings go in first; bake() works the arrangement out into entry 0 of the elements, and
// evaluate() then places the boxes for one frame with the action and fade applied.
// calculateTweakTransforms() runs the other way, from a moved box or camera to an offset kept on
// its element, which the next bake and evaluation bring back. The tests bake again after changing
// a setting or a tweak, because evaluation works from the baked entry. PoseSample gives each test
// its own scene, so no state carries over.
constexpr double kTol = 1e-6;

TEST(AnimPoseStream, RoundTripsByteForByteWithItsRecords) {
  PoseSample s(2);
  s.pose.frameStart = 5;
  s.pose.frameCount = 20;
  s.pose.setDescription("two boxes");
  s.pose.startCenter = Vector3(1, 2, 3);
  s.pose.startBounds = Bounds3(Vector3(-1, -2, -3), Vector3(4, 5, 6));
  s.pose.getSettings().distributeType = AnimPoseSettings::eCircleY;
  s.pose.getSettings().randomizeSeed = 7;
  s.pose.getSettings().distributeParam2b = 300;
  s.pose.getPoseAction().actionType = AnimPathAction::ePoseSpin;
  s.pose.getPoseAction().amount1 = 90;
  s.pose.getPoseVis().visType = AnimVis::eFadeOff;
  const std::string first = write(s.pose);
  EXPECT_NE(first.find("startBounds -1.000000 -2.000000 -3.000000  4.000000 5.000000 6.000000"), std::string::npos);

  AnimPose copy(&s.scene, nullptr);
  // The copy starts without objects, so the element count of 2 checked below can only come from
  // the text. It is made in the same scene, where the boxes named in that text exist.
  EXPECT_EQ(read(copy, body(first)), 0);
  EXPECT_EQ(write(copy), first);
  EXPECT_TRUE(copy.cacheDirty);
  EXPECT_EQ(copy.getSettings().distributeType, AnimPoseSettings::eCircleY);
  EXPECT_EQ(copy.getPoseAction().actionType, AnimPathAction::ePoseSpin);
  EXPECT_EQ(copy.getPoseVis().visType, AnimVis::eFadeOff);
  EXPECT_EQ(copy.getElemList().count, 2);
}

TEST(AnimPoseStream, RefusesUnknownRecordsAndIgnoresTextGrouping) {
  PoseSample s(1);
  AnimPose pose(&s.scene, nullptr);
  EXPECT_NE(read(pose, "begin \"AnimTransition\"\nend \"AnimTransition\"\nend \"AnimPose\"\n"), 0);
  AnimPose other(&s.scene, nullptr);
  EXPECT_EQ(read(other, "animateTextBy 3\nend \"AnimPose\"\n"), 0);
  EXPECT_TRUE(other.cacheDirty);
  // The read fails as a whole: the finite 1 before the nan must not reach startCenter either,
  // which is why the next check compares with a tolerance of 0.
  EXPECT_NE(read(other, "startCenter 1 nan 2\nend \"AnimPose\"\n"), 0);
  EXPECT_PRED3(vnear, other.startCenter, Vector3(0, 0, 0), 0.0);
}

TEST(AnimPoseBake, BakesTheArrangementIntoEntryZeroAndEvaluatesIt) {
  PoseSample s(2);
  s.pose.getSettings().moveDistance = 5;
  // The direction is not normalised: its length of 2 multiplies the distance, so the boxes move 5
  // * -2 = -10 along z.
  s.pose.getSettings().moveDirectionVector = Vector3(0, 0, -2);
  s.bake();
  EXPECT_FALSE(s.pose.cacheDirty);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(s.pose.getElemList().data[i]->getTransforms().count, 1);
    EXPECT_PRED3(vnear, s.entry(i).translation(), Vector3(10.0 * i, 0, -10), kTol);
  }
  // The scene is put back at its start, then evaluation places the nodes.
  s.pose.evaluate(0, true);
  EXPECT_PRED3(vnear, s.at(1), Vector3(10, 0, 0), kTol);
  // With true as the second argument the box stood at its recorded start in spite of the bake;
  // with false it takes the baked place, 10 units back along z.
  s.pose.evaluate(3, false);
  EXPECT_PRED3(vnear, s.at(1), Vector3(10, 0, -10), kTol);
}

TEST(AnimPoseEvaluate, ActionsAndFadesFollowTheirWindows) {
  // Window times are percentages of the pose, and the pose's progress is frame / (frameCount - 1),
  // held between 0 and 1. With 11 frames each frame is 10 percent: frame 8 is at 80, past a window
  // of 50 to 70, so the spin is complete at 90 degrees. A single frame has no span to divide by
  // and counts as the end.
  struct Case {
    int frameCount;
    double frame;
    double actionStart, actionEnd;
    double wantSpin;  // degrees about y, of 90 at the window's end
    double wantVisibility;
  };
  const Case cases[] = {
      {11, 0, 0, 100, 0, 0.0},    // first frame
      {11, 5, 0, 100, 45, 0.5},   // half way
      {11, 10, 0, 100, 90, 1.0},  // last frame
      {11, 5, 50, 100, 0, 0.5},   // the action has not started
      {11, 8, 50, 70, 90, 0.8},   // the action has finished
      {1, 0, 0, 100, 90, 1.0},    // a one-frame pose stands at the end
      {11, -4, 0, 100, 0, 0.0},   // before the pose
  };
  for (const Case& c : cases) {
    PoseSample s(1);
    s.pose.frameCount = c.frameCount;
    AnimPathAction spin;
    spin.actionType = AnimPathAction::ePoseSpin;
    spin.amount1 = 90;
    spin.startTime = c.actionStart;
    spin.endTime = c.actionEnd;
    s.pose.setPoseAction(&spin);
    // The fade keeps its own window, separate from the action's. At frame 8 the spin has finished
    // while the visibility is still 0.8, so the two must not share one fraction.
    s.pose.getPoseVis().visType = AnimVis::eFadeOn;
    s.bake();
    s.pose.evaluate(c.frame, false);
    SCOPED_TRACE(testing::Message() << "frames " << c.frameCount << " at " << c.frame);
    EXPECT_NEAR(s.boxes[0]->localTransform().rotation().y, c.wantSpin, 1e-4);
    EXPECT_NEAR(s.boxes[0]->getVisibility(), c.wantVisibility, 1e-9);
  }
}

TEST(AnimPoseEvaluate, TitleActionsRunInSecondsOfTheScene) {
  PoseSample s(1);
  s.pose.frameCount = 60;
  static_cast<AnimGlobals*>(s.scene.getAnimGlobals())->setFPS(30);
  s.pose.getPoseAction().actionType = AnimPathAction::ePoseTitleRollUp;
  s.pose.getPoseAction().amount1 = 1;
  s.bake();
  s.pose.evaluate(59, false);
  // The last frame counts as the full duration: 60 frames at 30 a second are 2 seconds, and at 1
  // unit a second the box rises 2. Using 59 / 30 would give 1.967 and miss the tolerance.
  EXPECT_PRED3(vnear, s.at(0), Vector3(0, 2, 0), 1e-4);
}

TEST(AnimPoseEvaluate, ObjectsOfAnAnimationGroupTakeNoActionOfTheirOwn) {
  PoseSample s(3);
  qrArrayClass<SceneMember*> pair;
  pair.add(s.boxes[0]);
  pair.add(s.boxes[1]);
  // Grouping gives the group's scene node an element of its own beside those of the boxes; it is
  // looked up below through getGroup().
  AnimGroup* group = s.pose.makeGroup(&s.scene, "pair", pair, AnimGroup::kHard);
  ASSERT_NE(group, nullptr);
  s.pose.getPoseAction().actionType = AnimPathAction::ePoseTitleCrawlRight;
  s.pose.getPoseAction().amount1 = 3;
  s.bake();
  AnimElementCache* b0 = AnimTrackSegment::findElem(s.pose.getElemList(), s.boxes[0], nullptr);
  AnimElementCache* b2 = AnimTrackSegment::findElem(s.pose.getElemList(), s.boxes[2], nullptr);
  AnimElementCache* node = AnimTrackSegment::findElem(s.pose.getElemList(), group->getGroup(), nullptr);
  ASSERT_TRUE(b0 && b2 && node);
  const double end = s.pose.frameStart + s.pose.frameCount - 1;
  // The sample's 10 frames at 30 a second last a third of a second, so a crawl of 3 units a second
  // covers 1 unit.
  const double seconds = 10.0 / 30.0;
  // Subtracting the baked entry leaves only what the action adds. Box 0 must show nothing here
  // because its group's node already carries the crawl; adding it to both would move the box
  // twice.
  auto moved = [&](AnimElementCache* e) {
    return s.pose.calcFinalTransform(end, e, 0, false, false).translation().x - e->evaluate(0)->translation().x;
  };
  EXPECT_NEAR(moved(b0), 0.0, kTol);
  EXPECT_NEAR(moved(b2), 3 * seconds, 1e-4);
  EXPECT_NEAR(moved(node), 3 * seconds, 1e-4);
}

TEST(AnimPoseBake, ShufflesWithinBlocksAndRepeatsForTheSameSeed) {
  // A new sample for each call means that equal results for equal seeds come from the seed alone,
  // not from an order left by an earlier bake.
  auto order = [](int type, int seed) {
    PoseSample s(4);
    s.pose.getSettings().shuffleType = type;
    s.pose.getSettings().shuffleSeed = seed;
    s.bake();
    std::vector<int> slots;
    // The boxes start 10 apart, so a baked x of 20 means slot 2. Rounding keeps small floating
    // point errors from changing the slot.
    for (int i = 0; i < 4; ++i) slots.push_back(static_cast<int>(std::lround(s.entry(i).translation().x / 10)));
    return slots;
  };
  for (int seed = 1; seed <= 12; ++seed) {
    const std::vector<int> pairs = order(2, seed);
    EXPECT_EQ(pairs, order(2, seed));
    // Objects 0 and 1 share slots 0 and 1, objects 2 and 3 slots 2 and 3.
    EXPECT_EQ(pairs[0] + pairs[1], 1) << "seed " << seed;
    // Two different slots from 0 to 3 add up to 5 only as 2 and 3, so the sum holds whether or not
    // the pair was swapped.
    EXPECT_EQ(pairs[2] + pairs[3], 5) << "seed " << seed;
    // A block of one object leaves nothing to exchange, so the order stays as it was for any seed
    // tried.
    EXPECT_EQ(order(1, seed), (std::vector<int>{0, 1, 2, 3}));
  }
  bool changed = false;
  // A type of -1 shuffles across the whole row. A shuffle may by chance return the original order,
  // so one changed order among twelve seeds is enough.
  for (int seed = 1; seed <= 12; ++seed) changed = changed || order(-1, seed) != std::vector<int>{0, 1, 2, 3};
  EXPECT_TRUE(changed);
}

// A dragged element keeps its offset from the arrangement, and the tweak is
// taken with the element's own index: an action that differs per element
// (a free wander) must not make the element jump when the dragged members
// come in another order than the elements.
TEST(AnimPoseTweak, ADraggedElementStaysWhereItWasDropped) {
  PoseSample s(2);
  s.pose.getPoseAction().actionType = AnimPathAction::ePoseFreeWander;
  s.pose.getPoseAction().amount2 = 20;
  s.pose.getPoseAction().randomSeed = 5;
  s.bake();
  s.pose.evaluate(9, false);
  const Vector3 before = s.at(1);
  s.boxes[1]->localTransform().setTranslation(s.boxes[1]->localTransform().translation() + Vector3(1, 0, 0));
  qrArrayClass<SceneMember*> dragged;
  // Box 1 is at index 0 of the dragged list but at index 1 of the elements. Taking the wander for
  // index 0 would put the difference between two wanders into the tweak.
  dragged.add(s.boxes[1]);
  // A null list means the wanted placement is read from the box as it now stands in the scene. The
  // action at frame 9 is taken out, which leaves just the drag of (1, 0, 0).
  s.pose.calculateTweakTransforms(9, dragged, nullptr);
  EXPECT_PRED3(vnear, s.pose.getElemList().data[1]->tweakTransform.translation(), Vector3(1, 0, 0), kTol);
  s.bake();
  s.pose.evaluate(9, false);
  EXPECT_PRED3(vnear, s.at(1), before + Vector3(1, 0, 0), kTol);

  // Rearranged, it stays one unit right of its new place.
  s.pose.getSettings().moveDistance = 4;
  s.bake();
  s.pose.evaluate(9, false);
  // The new distance of 4 moves the arrangement to z -4 while the tweak still adds 1 in x.
  EXPECT_PRED3(vnear, s.at(1), before + Vector3(1, 0, -4), kTol);
}

TEST(AnimPoseTweak, ACollapsedScaleGivesNoZeroTweakScale) {
  PoseSample s(1);
  s.bake();
  qrArrayClass<SceneMember*> members;
  members.add(s.boxes[0]);
  qrArrayClass<Transform> wanted;
  Transform flat;
  // The tweak scale is wanted over baked: y gives 2 / 1 = 2, but x would give 0 / 1 = 0, a factor
  // that cannot be divided out again, so 1 is kept there.
  flat.setScale(Vector3(0, 2, 1));
  wanted.add(flat);
  s.pose.calculateTweakTransforms(0, members, &wanted);
  EXPECT_PRED3(vnear, s.pose.getElemList().data[0]->tweakTransform.scale(), Vector3(1, 2, 1), kTol);
}

TEST(AnimPoseCamera, BakesTheCameraFromItsTweakSnapshot) {
  PoseSample s(0);
  auto* cam = new CameraX(&s.scene, "cam");
  qrArrayClass<Camera*> cameras;
  cameras.add(cam);
  s.pose.setCameras(cameras);
  // The constructor recorded the start before the camera was added, so the start has to be
  // recorded again.
  s.pose.setKey();
  AnimElementCache* e = s.pose.getElemList().data[0];
  CameraCache moved;
  moved.eye = Vector3(0, 0, 300);
  cam->setFromCacheValues(&moved, false);
  qrArrayClass<SceneMember*> none;
  // The camera's tweak is taken even though the member list is empty.
  s.pose.calculateTweakTransforms(0, none, nullptr);
  EXPECT_TRUE(e->tweakCameraCacheUsed);
  // A copy by value, because resetting the camera on the next line changes its own transform.
  const Transform there = cam->localTransform();
  // Moves the camera off the dragged view, so that a match after the bake must come from the
  // stored snapshot and not from where the camera stands.
  cam->setFromCacheValues(&e->cameraCache, false);
  s.bake();
  ASSERT_EQ(e->getTransforms().count, 1);
  EXPECT_TRUE(e->evaluate(0)->isClose(const_cast<Transform&>(there), 1e-6));
}

TEST(AnimPoseCopy, CopiesRebuildTheListsAndKeepOrTakeTheFrames) {
  PoseSample s(2);
  s.pose.getSettings().spread = 40;
  s.pose.getPoseVis().visType = AnimVis::eOff;
  s.pose.selected = true;
  s.pose.frameStart = 3;
  s.bake();
  AnimPose whole(&s.scene, nullptr);
  whole.copyFrom(0, &s.pose);
  EXPECT_EQ(whole.frameStart, 3);
  EXPECT_TRUE(whole.selected);
  // The source was just baked and is not dirty, so this flag is set by the copying and not carried
  // over.
  EXPECT_TRUE(whole.cacheDirty);
  EXPECT_EQ(whole.getSettings().spread, 40);
  ASSERT_EQ(whole.getElemList().count, 2);
  // The copied element refers to the same box as the source; the scene object is not duplicated.
  EXPECT_EQ(whole.getElemList().data[1]->getObject(), s.boxes[1]);

  AnimPose values(&s.scene, nullptr);
  values.frameStart = 100;
  values.copyValuesFrom(&s.pose);
  values.copyValuesFrom(&s.pose);  // again: the lists are replaced, not grown
  EXPECT_EQ(values.frameStart, 100);
  EXPECT_FALSE(values.selected);
  EXPECT_EQ(values.getPoseVis().visType, AnimVis::eOff);
  EXPECT_EQ(values.getElemList().count, 2);
}

// A global turn reaches grouped objects once, through their group's node,
// and ungrouped ones directly: all end on the same turn about the centre.
TEST(AnimPoseBake, GroupsCarryTheGlobalTurnForTheirObjects) {
  PoseSample s(3, {{9, 0, 0}, {11, 2, 0}, {-10, -1, 0}});
  qrArrayClass<SceneMember*> pair;
  pair.add(s.boxes[0]);
  pair.add(s.boxes[1]);
  ASSERT_NE(s.pose.makeGroup(&s.scene, "pair", pair, AnimGroup::kHard), nullptr);
  s.pose.setKey();
  s.pose.getSettings().globalCenterRotation = Vector3(0, 0, 90);
  s.bake();
  s.pose.evaluate(0, false);
  // The expected turn comes from the pose itself, so the last check pins it to a real quarter
  // turn; otherwise an identity matrix could satisfy the loop.
  const Matrix4 turn = s.pose.calcRotationTransform(true, &s.pose.globalCenter).matrix();
  const Vector3 starts[] = {{9, 0, 0}, {11, 2, 0}, {-10, -1, 0}};
  // World matrices are compared because a grouped box gets its turn from its parent node, which
  // its local transform does not show. A turn applied to both node and box would end at 180
  // degrees.
  for (int i = 0; i < 3; ++i)
    EXPECT_PRED3(vnear, s.boxes[i]->worldMatrix().origin(), turn * starts[i], 1e-4) << "box " << i;
  // The turn is a quarter about z.
  EXPECT_PRED3(vnear, turn * (s.pose.globalCenter + Vector3(1, 0, 0)) - s.pose.globalCenter, Vector3(0, 1, 0), 1e-6);
}

}  // namespace
