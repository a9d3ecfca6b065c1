// Copies of a track: into another scene, by assignment and onto other
// objects; what a track takes with it when it goes; its list of objects.
#include <gtest/gtest.h>

#include <string>

#include "animation/AnimGroup.h"
#include "animation/AnimRefs.h"
#include "scene/Group.h"
#include "tests/animation/AnimTrackTestSupport.h"

using namespace animtest;

namespace {

// The objects a segment's records lead to, by name ("pair" for a group record).
std::string recordNames(AnimTrackSegment* segment) {
  std::string out;
  qrArrayClass<AnimElementCache*>& records = segment->getElemList();
  for (int i = 0; i < records.count; ++i) {
    DAGNode* node = records.data[i]->getElementNode();
    out += std::string(out.empty() ? "" : " ") + (node ? node->name() : "?");
  }
  return out;
}

TEST(AnimTrackCopy, ACopyInAnotherSceneAnimatesThatScenesMembers) {
  TrackSample s(3);
  ASSERT_TRUE(s.poseAndTransition());
  s.track->vis = 1;
  s.track->solo = 2;
  s.track->lock = 0;
  s.track->selected = true;
  s.track->trackType = AnimTrack::kCameraTrack;
  s.track->getSegment(1)->versionMajor = 3;
  s.track->getSegment(1)->versionMinor = 2;

  TrackSample other(3);
  AnimTrack copy(&other.scene, "copy", s.track);
  EXPECT_EQ(TrackSample::layout(copy), "P0-9 T10-19");
  EXPECT_EQ(copy.vis, 1);
  EXPECT_EQ(copy.solo, 2);
  EXPECT_EQ(copy.lock, 0);
  EXPECT_TRUE(copy.selected);
  EXPECT_EQ(copy.trackType, AnimTrack::kCameraTrack);
  // An old segment stays old: its copy evaluates by the same rules.
  EXPECT_EQ(copy.getSegment(1)->versionMajor, 3);
  EXPECT_EQ(copy.getSegment(1)->versionMinor, 2);
  qrArrayClass<Object*> named = copy.getObjectList();
  ASSERT_EQ(named.count, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(named.data[i], other.boxes[i]);
  AnimTrackSegment* pose = copy.getSegment(0);
  EXPECT_EQ(recordNames(pose), "pair b0 b1 b2");
  EXPECT_EQ(pose->getElemList().data[1]->getObject(), other.boxes[0]);
  EXPECT_EQ(pose->getGroupList().data[0]->getGroup()->scene(), &other.scene);
}

TEST(AnimTrackCopy, AssignmentReplacesTheContentsAndKeepsTheEditorFlags) {
  TrackSample s(3);
  ASSERT_TRUE(s.poseAndTransition());
  s.track->solo = 2;
  // The target has a group of its own, whose node goes with its old contents.
  TrackSample target(3);
  ASSERT_EQ(target.add(AnimTrack::kPose, 40, 49), 0);
  qrArrayClass<SceneMember*> two;
  two.add(target.boxes[1]);
  two.add(target.boxes[2]);
  ASSERT_NE(target.pose(0)->makeGroup(&target.scene, "mine", two, AnimGroup::kHard), nullptr);
  target.track->vis = 1;
  target.track->lock = 0;

  *target.track = *s.track;
  EXPECT_EQ(TrackSample::layout(*target.track), "P0-9 T10-19");
  EXPECT_EQ(target.track->vis, 1);
  EXPECT_EQ(target.track->solo, 1);
  EXPECT_EQ(target.track->lock, 0);
  EXPECT_EQ(target.scene.group("mine"), nullptr);
  EXPECT_EQ(target.boxes[1]->parent(), target.scene.DAGRoot());
  EXPECT_EQ(target.track->getObjectNameCount(), 3);
}

TEST(AnimTrackCopy, ATrackTakesItsGroupNodesWithItWhenItGoes) {
  TrackSample s(3);
  ASSERT_TRUE(s.poseAndTransition());
  s.track->evaluate(0);
  ASSERT_NE(s.scene.group("pair"), nullptr);
  EXPECT_EQ(s.boxes[0]->parent()->name(), std::string("pair"));
  delete s.track;
  EXPECT_EQ(s.scene.group("pair"), nullptr);
  EXPECT_EQ(s.boxes[0]->parent(), s.scene.DAGRoot());
  EXPECT_EQ(s.boxes[1]->parent(), s.scene.DAGRoot());
  EXPECT_EQ(s.scene.animTrackCount(), 0);
}

TEST(AnimTrackCopy, CloningMovesTheCopyOntoNewObjectsAndFreshGroups) {
  TrackSample s(3);
  ASSERT_TRUE(s.poseAndTransition());
  qrArrayClass<Object*> fresh;
  for (int i = 0; i < 3; ++i) fresh.add(new Box(&s.scene, ("c" + std::to_string(i)).c_str()));
  auto* copy = new AnimTrack(&s.scene, "copy", s.track);
  copy->cloneTrack(s.track, s.objects, fresh);
  qrArrayClass<Object*> named = copy->getObjectList();
  ASSERT_EQ(named.count, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(named.data[i], fresh.data[i]);
  AnimTrackSegment* pose = copy->getSegment(0);
  ASSERT_EQ(pose->getGroupList().count, 1);
  AnimGroup* group = pose->getGroupList().data[0];
  ASSERT_NE(group->getGroup(), nullptr);
  EXPECT_NE(static_cast<SceneMember*>(group->getGroup()), s.scene.group("pair"));
  EXPECT_EQ(group->getObjectList().data[0], fresh.data[0]);
  EXPECT_EQ(recordNames(pose), std::string(group->getGroupName()) + " c0 c1 c2");
  // The original still animates its own boxes in its own group.
  EXPECT_EQ(recordNames(s.track->getSegment(0)), "pair b0 b1 b2");
}

TEST(AnimTrackObjects, ObjectsJoinNextToAnEntryAndLeaveByIndex) {
  TrackSample s(5);
  qrArrayClass<Object*> first;
  first.add(s.boxes[0]);
  first.add(s.boxes[1]);
  s.track->setObjectList(first);
  struct Case {
    std::vector<int> add;
    int after;  // index of the box placed next to, or -1 for none
    bool placeAfter;
    const char* want;
  } const cases[] = {
      {{2, 3}, 0, true, "b0 b3 b2 b1"},   // in reverse order after b0
      {{2, 3}, 1, false, "b0 b3 b2 b1"},  // in reverse order before b1
      {{2, 0}, -1, true, "b0 b1 b2"},     // appended; b0 is there already
      {{4}, 3, true, "b0 b1 b4"},         // b3 is not named: appended
  };
  for (const Case& c : cases) {
    s.track->setObjectList(first);
    qrArrayClass<Object*> more;
    for (int i : c.add) more.add(s.boxes[i]);
    s.track->addToObjectList(more, c.after < 0 ? nullptr : s.boxes[c.after], c.placeAfter);
    std::string got;
    qrArrayClass<Object*> named = s.track->getObjectList();
    for (int i = 0; i < named.count; ++i) got += std::string(i ? " " : "") + named.data[i]->name();
    EXPECT_EQ(got, c.want);
  }
  int index = -1;
  EXPECT_TRUE(s.track->findObject(s.boxes[1], &index));
  EXPECT_EQ(index, 1);
  s.track->removeObject(0);
  s.track->removeObject(7);
  EXPECT_FALSE(s.track->findObject(s.boxes[0], nullptr));
  // A name whose member was deleted answers null in its place.
  delete s.boxes[1];
  qrArrayClass<Object*> named = s.track->getObjectList();
  ASSERT_EQ(named.count, 2);
  EXPECT_EQ(named.data[0], nullptr);
  EXPECT_EQ(named.data[1], s.boxes[4]);
}

TEST(AnimTrackObjects, TheDumpListsSegmentsWithTheirGroups) {
  TrackSample s(3);
  ASSERT_TRUE(s.poseAndTransition());
  char text[AnimTrack::kDumpSize];
  s.track->dumpText(text);
  EXPECT_STREQ(text, "[0] Pose (0, 9)  [pair]\r[1] Trans (10, 19)  [pair]\r");
}

}  // namespace
