// The animation track at work: the segment that governs a frame, adding
// segments between neighbours, evaluation at whole and fractional frames,
// the order in which segments bake, inheritance carried forward and tweaks.
#include <gtest/gtest.h>

#include <string>

#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "animation/AnimPathAction.h"
#include "animation/AnimRefs.h"
#include "scene/Group.h"
#include "tests/animation/AnimTrackTestSupport.h"

using namespace animtest;

namespace {

constexpr double kTol = 1e-6;

TEST(AnimTrackFind, FindsTheSegmentOfAFrameBackwardAndForward) {
  TrackSample s(1);
  s.append(AnimTrack::kPose, 0, 9);
  s.append(AnimTrack::kPose, 20, 29);
  struct Case {
    int frame;
    bool backward;
    int skip;  // index of the segment that counts as absent, or -1
    int want;  // index answered, -1 for none
  } const cases[] = {
      {15, true, -1, 0},   {15, false, -1, 1}, {15, true, 0, -1},  {15, false, 1, -1}, {5, true, -1, 0},
      {5, false, 0, 1},    {25, false, -1, 1}, {25, true, 1, 0},   {9, false, -1, 0},  {40, true, -1, 1},
      {40, false, -1, -1}, {-5, true, -1, -1}, {-5, false, -1, 0}, {-5, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << (c.backward ? " backward" : " forward") << " skip "
                                    << c.skip);
    int index = 99;
    AnimTrackSegment* got = s.track->findClosestSegment(c.frame, c.backward, &index, s.track->getSegment(c.skip));
    EXPECT_EQ(index, c.want);
    EXPECT_EQ(got, s.track->getSegment(c.want));
  }
  int index = 99;
  EXPECT_EQ(s.track->findSegment(15, &index), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(s.track->findSegment(29, &index), s.track->getSegment(1));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(s.track->getSegment(2), nullptr);
  EXPECT_EQ(s.track->getSegment(-1), nullptr);
}

TEST(AnimTrackAdd, NewSegmentsFitBetweenTheirNeighbours) {
  struct Case {
    const char* name;
    int type, start, end;
    int want;
    const char* layout;
  } const cases[] = {
      {"clipped before the next segment", AnimTrack::kPose, 5, 30, 1, "P0-4 P5-19 P20-29"},
      {"a start inside a segment is refused", AnimTrack::kPose, 25, 27, -1, "P0-4 P20-29"},
      {"a start at another's first frame would hold no frame", AnimTrack::kTransition, 20, 25, -1, "P0-4 P20-29"},
      {"an end before the start holds no frame", AnimTrack::kPose, 12, 11, -1, "P0-4 P20-29"},
      {"after every segment", AnimTrack::kTransition, 30, 39, 2, "P0-4 P20-29 T30-39"},
      {"before every segment", AnimTrack::kTransition, -10, 3, 0, "T-10--1 P0-4 P20-29"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackSample s(2);
    ASSERT_EQ(s.add(AnimTrack::kPose, 0, 4), 0);
    ASSERT_EQ(s.add(AnimTrack::kPose, 20, 29), 1);
    EXPECT_EQ(s.add(c.type, c.start, c.end), c.want);
    EXPECT_EQ(TrackSample::layout(*s.track), c.layout);
    if (c.want < 0) continue;
    // The new segment animates the same boxes, every record inheriting.
    qrArrayClass<AnimElementCache*>& records = s.track->getSegment(c.want)->getElemList();
    ASSERT_EQ(records.count, 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(records.data[i]->getObject(), s.boxes[i]);
      EXPECT_TRUE(records.data[i]->isInherited);
    }
    EXPECT_TRUE(s.track->getSegment(c.want)->cacheDirty);
  }
}

TEST(AnimTrackAdd, ANewPoseMarksTheTransitionsBesideIt) {
  TrackSample s(1);
  s.append(AnimTrack::kTransition, 0, 9);
  s.append(AnimTrack::kPose, 10, 19);
  s.append(AnimTrack::kTransition, 30, 39);
  s.append(AnimTrack::kTransition, 60, 69);
  EXPECT_EQ(s.add(AnimTrack::kPose, 40, 49), 3);
  // The transitions before and after the new pose fly to and from it; the
  // first one, far away, keeps its bake.
  EXPECT_EQ(TrackSample::dirt(*s.track), "..ddd");
}

TEST(AnimTrackAdd, ATransitionTakesTheGroupsOfThePoseBeforeIt) {
  TrackSample s(3);
  ASSERT_TRUE(s.poseAndTransition());
  AnimTrackSegment* t = s.track->getSegment(1);
  ASSERT_EQ(t->getGroupList().count, 1);
  EXPECT_STREQ(t->getGroupList().data[0]->getGroupName(), "pair");
  EXPECT_EQ(t->getElemList().count, s.pose(0)->getElemList().count);
}

// A box spun by the first pose (a quarter turn over its 11 frames) and
// lifted to y = 5 in the second: where it stands shows which pose governs,
// its turn the pose's progress at the frame.
TEST(AnimTrackEvaluate, TheGoverningSegmentEvaluatesTheUntruncatedFrame) {
  TrackSample s(1);
  ASSERT_EQ(s.add(AnimTrack::kPose, 0, 10), 0);
  s.pose(0)->getPoseAction().actionType = AnimPathAction::ePoseSpin;
  s.pose(0)->getPoseAction().amount1 = 90;
  s.boxes[0]->localTransform().setTranslation(Vector3(0, 5, 0));
  ASSERT_EQ(s.add(AnimTrack::kPose, 20, 29), 1);
  s.track->calculateCache(-1);
  struct Case {
    double frame;
    double wantY, wantSpin;
  } const cases[] = {
      {0, 0, 0},   {4, 0, 36}, {4.5, 0, 40.5}, {5, 0, 45}, {10, 0, 90},  {10.5, 0, 90},
      {15, 0, 90}, {-5, 0, 0}, {19.9, 0, 90},  {20, 5, 0}, {29.5, 5, 0}, {40, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame);
    EXPECT_EQ(s.track->evaluate(c.frame), 0);
    Transform& t = s.boxes[0]->localTransform();
    EXPECT_NEAR(t.translation().y, c.wantY, kTol);
    EXPECT_NEAR(t.rotation().y, c.wantSpin, 1e-4);
  }
}

TEST(AnimTrackEvaluate, ATrackWithoutSegmentsPutsItsObjectsUnderTheRoot) {
  TrackSample s(2);
  auto* holder = new Group(&s.scene, "holder");
  animrefs::moveUnder(s.boxes[1], holder);
  EXPECT_EQ(s.track->getVersionMajor(), 0);
  EXPECT_EQ(s.track->getVersionMinor(), 0);
  s.track->evaluate(3);
  EXPECT_EQ(s.boxes[1]->parent(), s.scene.DAGRoot());
}

TEST(AnimTrackEvaluate, RecordsWhoseMemberWasDeletedAreLeftOut) {
  TrackSample s(2);
  ASSERT_TRUE(s.poseAndTransition());
  s.boxes[1]->localTransform().setTranslation(Vector3(0, 0, 4));
  ASSERT_EQ(s.add(AnimTrack::kPose, 20, 29), 2);
  delete s.boxes[0];
  s.track->calculateCache(-1);
  for (double frame : {-3.0, 5.0, 15.5, 25.0}) s.track->evaluate(frame);
  EXPECT_PRED3(vnear, s.boxes[1]->localTransform().translation() + s.boxes[1]->localTransform().origin(),
               Vector3(0, 0, 4), kTol);
  EXPECT_EQ(s.track->getObjectList().data[0], nullptr);
}

// A segment whose bakes are noted in a shared log, by its letter.
template <class Segment>
struct Logged : Segment {
  Logged(Scene* home, std::string* into, char mark) : Segment(home, nullptr), log(into), letter(mark) {}
  using Segment::operator=;
  void calculateCache(qrArrayClass<AnimTrackSegment*>& list, int index, bool force) override {
    if (this->cacheDirty) *log += letter;
    Segment::calculateCache(list, index, force);
  }
  std::string* log;
  char letter;
};

TEST(AnimTrackBake, PosesBakeBeforeTheTransitionsBetweenThem) {
  struct Case {
    const char* dirty;  // per segment of A t B u C, 'd' for dirty
    int index;
    const char* wantLog;
  } const cases[] = {
      {".....", -1, ""},      {"..d..", -1, "Btu"}, {"d....", -1, "At"}, {"....d", -1, "Cu"}, {".d...", -1, "t"},
      {"ddddd", -1, "ABCtu"}, {".....", 1, "t"},    {".....", 2, "B"},   {"d....", 7, ""},    {"d....", -2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dirty << " at " << c.index);
    TrackSample s(1);
    std::string log;
    qrArrayClass<AnimTrackSegment*>& list = s.track->getSegmentList();
    const char letters[] = "AtBuC";
    for (int i = 0; i < 5; ++i) {
      AnimTrackSegment* made = i % 2 == 0
                                   ? static_cast<AnimTrackSegment*>(new Logged<AnimPose>(&s.scene, &log, letters[i]))
                                   : new Logged<AnimTransition>(&s.scene, &log, letters[i]);
      made->frameStart = 10 * i;
      made->frameCount = 10;
      list.add(made);
    }
    for (int i = 0; i < 5; ++i) list.data[i]->cacheDirty = c.dirty[i] == 'd';
    EXPECT_EQ(s.track->calculateCache(c.index), 0);
    // Upper case for poses, lower for transitions: the log shows the order.
    EXPECT_EQ(log, c.wantLog);
  }
}

TEST(AnimTrackInheritance, PropagationStopsAtTheFirstSegmentThatDoesNotChange) {
  struct Case {
    const char* name;
    int notInheritingIn;  // segment whose record of b0 stops inheriting, or -1
    int index;
    const char* want;  // per segment, whether b0 animates
  } const cases[] = {
      {"from the start, through every segment", -1, -1, "----"},
      {"from the first segment on", -1, 0, "----"},
      {"stops where a record keeps its own flag", 2, -1, "--aa"},
      {"from after an unchanged segment: nothing to carry", -1, 1, "-aaa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackSample s(2);
    ASSERT_EQ(s.add(AnimTrack::kPose, 0, 9), 0);
    ASSERT_EQ(s.add(AnimTrack::kTransition, 10, 19), 1);
    ASSERT_EQ(s.add(AnimTrack::kPose, 20, 29), 2);
    ASSERT_EQ(s.add(AnimTrack::kTransition, 30, 39), 3);
    auto record = [&](int i) {
      return AnimTrackSegment::findElem(s.track->getSegment(i)->getElemList(), s.boxes[0], nullptr);
    };
    record(0)->isAnimated = false;
    if (c.notInheritingIn >= 0) record(c.notInheritingIn)->isInherited = false;
    EXPECT_EQ(s.track->updateBasedOnInheritance(c.index), 0);
    std::string got;
    for (int i = 0; i < 4; ++i) got += record(i)->isAnimated ? "a" : "-";
    EXPECT_EQ(got, c.want);
  }
}

TEST(AnimTrackTweaks, OnlyPoseTweaksOfAMillionthOrMoreCount) {
  struct Case {
    const char* name;
    int segment;  // 0 the pose, 1 the transition
    Vector3 translation, scale;
    bool want;
  } const cases[] = {
      {"none", 0, Vector3(0, 0, 0), Vector3(1, 1, 1), false},
      {"below a millionth", 0, Vector3(0, 9e-7, 0), Vector3(1, 1, 1.0000009), false},
      {"a millionth moved", 0, Vector3(0, 0, -1.5e-6), Vector3(1, 1, 1), true},
      {"scaled", 0, Vector3(0, 0, 0), Vector3(1, 1.00001, 1), true},
      {"in a transition", 1, Vector3(3, 0, 0), Vector3(2, 2, 2), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackSample s(2);
    ASSERT_EQ(s.add(AnimTrack::kPose, 0, 9), 0);
    ASSERT_EQ(s.add(AnimTrack::kTransition, 10, 19), 1);
    AnimElementCache* record = s.track->getSegment(c.segment)->getElemList().data[1];
    record->tweakTransform.setTranslation(c.translation);
    record->tweakTransform.setScale(c.scale);
    EXPECT_EQ(s.track->anythingHaveTweaks(), c.want);
    qrArrayClass<Object*> only;
    only.add(s.boxes[1]);
    EXPECT_EQ(s.track->anyObjectsHaveTweaks(only), c.want);
    only.data[0] = s.boxes[0];
    EXPECT_FALSE(s.track->anyObjectsHaveTweaks(only));
  }
  // A rotation counts as much, but only for objects the track names.
  TrackSample s(1);
  ASSERT_EQ(s.add(AnimTrack::kPose, 0, 9), 0);
  s.pose(0)->getElemList().data[0]->tweakTransform.setRotation(Vector3(0, 0, 2));
  EXPECT_TRUE(s.track->anythingHaveTweaks());
  s.track->removeObject(0);
  EXPECT_FALSE(s.track->anyObjectsHaveTweaks(s.objects));
}

TEST(AnimTrackReset, ElementsTiedByLaterGroupsStartAgainFromTheSegment) {
  TrackSample s(3);
  ASSERT_TRUE(s.poseAndTransition());
  ASSERT_EQ(s.add(AnimTrack::kPose, 20, 29), 2);
  auto record = [&](int i, int box) {
    return AnimTrackSegment::findElem(s.track->getSegment(i)->getElemList(), s.boxes[box], nullptr);
  };
  for (int box = 0; box < 3; ++box) record(2, box)->startTransform.setTranslation(Vector3(99, 0, box));
  for (int i = 0; i < 3; ++i) s.track->getSegment(i)->cacheDirty = false;
  qrArrayClass<Group*> groups;
  qrArrayClass<Object*> objects;
  objects.add(s.boxes[0]);
  s.track->resetAffectedElements(0, groups, objects);
  // b1 shares b0's group in the later segments, so it starts again too.
  ASSERT_EQ(groups.count, 1);
  EXPECT_STREQ(groups.data[0]->name(), "pair");
  ASSERT_EQ(objects.count, 2);
  EXPECT_EQ(objects.data[1], s.boxes[1]);
  EXPECT_EQ(TrackSample::dirt(*s.track), "ddd");
  for (int box = 0; box < 2; ++box)
    EXPECT_PRED3(vnear, record(2, box)->startTransform.translation(), record(0, box)->startTransform.translation(),
                 kTol);
  EXPECT_PRED3(vnear, record(2, 2)->startTransform.translation(), Vector3(99, 0, 2), kTol);
  // An index outside the list changes nothing.
  s.track->resetAffectedElements(3, groups, objects);
  EXPECT_EQ(objects.count, 2);
}

}  // namespace
