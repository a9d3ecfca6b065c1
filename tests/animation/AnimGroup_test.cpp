// Animation groups: their block, equality and copies, and the segment's
// grouping operations (making, adding to, emptying and removing groups) with
// the scene's own group nodes left alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "scene/Group.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"
#include "tests/animation/AnimTestSupport.h"

using namespace animtest;

namespace {

// Objects o0 .. o3 spread along x, each with a record in that order.
struct Grouping {
  // Declared first because segment is constructed with a pointer to it; with the order reversed,
  // segment would receive the address of a scene not yet constructed.
  SceneX scene;
  std::vector<Object*> o;
  TestSegment segment{&scene};

  Grouping() {
    qrArrayClass<Object*> objects;
    for (int i = 0; i < 4; ++i) {
      o.push_back(new Box(&scene, ("o" + std::to_string(i)).c_str()));
      // The spacing of 10 along x gives the pivots checked later: o0 and o1 centre on 5, o1 and o2
      // on 15.
      o.back()->localTransform().setTranslation(Vector3(10.0 * i, 1, 0));
      objects.add(o.back());
    }
    // Only objects present at this call get records, so o0 to o3 hold records 0 to 3, and objects
    // a test creates later have none.
    segment.setObjects(objects);
  }

  // The result is null when the group ends up without objects, so tests check it before use.
  AnimGroup* make(const char* name, std::vector<SceneMember*> members, int type = AnimGroup::kHard) {
    qrArrayClass<SceneMember*> list;
    for (SceneMember* m : members) list.add(m);
    return segment.makeGroup(&scene, name, list, type);
  }

  int recordIndexOf(Group* node) {
    int at = -1;
    AnimTrackSegment::findElem(segment.getElemList(), node, &at);
    return at;
  }
};

// Measured in world space, so the result can be compared before and after an object changes its
// parent.
Vector3 worldPosition(DAGNode* node) {
  const Matrix4& m = node->worldMatrix();
  return m * Vector3::zero();
}

TEST(AnimGroupStream, RoundTripsByteForByteAndByIndexInPresets) {
  Grouping g;
  AnimGroup* group = g.make("pair", {g.o[3], g.o[1]});
  ASSERT_NE(group, nullptr);
  group->autoGroup = true;
  const std::string first = write(*group);
  EXPECT_NE(first.find("groupObject \"o3\""), std::string::npos);
  // The copy is read into the same scene, where the names in the block find the original objects
  // again.
  AnimGroup copy(&g.scene, AnimGroup::ForReading{});
  EXPECT_EQ(read(copy, body(first)), 0);
  EXPECT_EQ(write(copy), first);
  // A preset names the objects by their index in the scene.
  const std::string preset = write(*group, true);
  EXPECT_NE(preset.find("groupObject \"3\"\n"), std::string::npos);
  EXPECT_NE(preset.find("groupObject \"1\"\n"), std::string::npos);
}

TEST(AnimGroupStream, OnlyTheWordHardMakesAHardGroup) {
  // Quotes make no difference but case does, and a word other than hard is no error: it reads as
  // soft with status 0.
  const std::vector<std::pair<const char*, int>> cases = {{"\"hard\"", AnimGroup::kHard},
                                                          {"hard", AnimGroup::kHard},
                                                          {"\"HARD\"", AnimGroup::kSoft},
                                                          {"1", AnimGroup::kSoft}};
  for (const auto& [word, expected] : cases) {
    SceneX scene;
    AnimGroup group(&scene, AnimGroup::ForReading{});
    // Starting from the opposite type proves that the read sets it. The subtraction works as long
    // as the two constants are 0 and 1.
    group.groupType = 1 - expected;
    EXPECT_EQ(read(group, std::string("groupType ") + word + "\nend AnimGroup\n"), 0);
    EXPECT_EQ(group.groupType, expected) << word;
  }
  SceneX scene;
  AnimGroup group(&scene, AnimGroup::ForReading{});
  EXPECT_EQ(read(group, "autoGroup yes\nend AnimGroup\n"), 1);
}

TEST(AnimGroupStream, NumberedPresetsMakeTheirNodesAndPlaceholders) {
  SceneX scene;
  AnimGroup group(&scene, AnimGroup::ForReading{});
  EXPECT_EQ(
      read(group, "groupName \"g\"\ngroupObject \"0\"\ngroupObject \"0\"\ngroupObject \"2\"\nend AnimGroup\n", true),
      0);
  ASSERT_NE(group.getGroup(), nullptr);
  EXPECT_STREQ(group.getGroupName(), "g");
  EXPECT_EQ(group.memberCount(), 2);  // once each
  // Indices 0 and 2 each get one placeholder. The gap at 1 is not filled, and the group node is
  // not counted as an object.
  EXPECT_EQ(scene.objectCount(), 2);
}

// The type plays no part in equality: one is soft, two is hard, and they still compare equal. A
// second add of the same object returns -1. Later both hold two members but differ in one, and
// other has the same members under a different node.
TEST(AnimGroup, EqualGroupsShareNodeAndMembersInAnyOrder) {
  Grouping g;
  auto* node = new Group(&g.scene, "n");
  AnimGroup one(&g.scene, "n", AnimGroup::kSoft), two(&g.scene, "n", AnimGroup::kHard);
  EXPECT_EQ(one.getGroup(), node);
  one.addObject(g.o[0]);
  one.addObject(g.o[1]);
  two.addObject(g.o[1]);
  two.addObject(g.o[0]);
  EXPECT_TRUE(one == two);
  EXPECT_EQ(two.addObject(g.o[0]), -1);
  two.removeObject(g.o[0]);
  two.addObject(g.o[2]);
  EXPECT_FALSE(one == two);
  AnimGroup other(&g.scene, "m", AnimGroup::kSoft);
  other.addObject(g.o[0]);
  other.addObject(g.o[1]);
  EXPECT_FALSE(one == other);
}

TEST(AnimGroup, ACopyIntoAnotherSceneBringsItsNode) {
  Grouping g;
  AnimGroup* group = g.make("pair", {g.o[0], g.o[1]});
  ASSERT_NE(group, nullptr);
  group->autoGroup = true;
  SceneX target;
  AnimGroup copy(&target, AnimGroup::ForReading{});
  // Assignment takes the name, the type and the members but not autoGroup, which is true in the
  // source and false in the copy.
  copy = *group;
  ASSERT_NE(copy.getGroup(), nullptr);
  EXPECT_EQ(copy.getGroup()->scene(), &target);
  EXPECT_STREQ(copy.getGroupName(), "pair");
  EXPECT_FALSE(copy.autoGroup);
  EXPECT_EQ(copy.groupType, AnimGroup::kHard);
  EXPECT_EQ(copy.getObjectList().data[0], nullptr);  // waits for o0 in the target
  // Constructing an object with the awaited name is enough to fill the empty slot; the group is
  // not touched directly.
  auto* arrived = new ObjectP(&target, "o0");
  EXPECT_EQ(copy.getObjectList().data[0], arrived);
}

struct InsertCase {
  const char* what;
  std::vector<int> objects;  // object indices; 4 and up are objects without records
  int recordAt;
};

void PrintTo(const InsertCase& c, std::ostream* os) { *os << c.what; }

class GroupRecordPlace : public ::testing::TestWithParam<InsertCase> {};

TEST_P(GroupRecordPlace, IsTheFirstOfItsObjectsRecords) {
  Grouping g;
  // Created after the segment took its objects, so these two have no records.
  for (int i = 4; i < 6; ++i) g.o.push_back(new ObjectP(&g.scene, ("free" + std::to_string(i)).c_str()));
  std::vector<SceneMember*> members;
  for (int i : GetParam().objects) members.push_back(g.o[i]);
  // Grouping puts the object under a node with its own pivot, so its local transform has to change
  // for this position to stay the same.
  const Vector3 before = worldPosition(g.o[GetParam().objects[0]]);
  AnimGroup* group = g.make("grp", members);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(g.recordIndexOf(group->getGroup()), GetParam().recordAt);
  AnimElementCache* record = g.segment.getElemList().data[GetParam().recordAt];
  EXPECT_FALSE(record->isInherited);
  EXPECT_TRUE(record->isAnimated);
  // Objects with records hang below the node, where they stay in place.
  for (int i : GetParam().objects) EXPECT_EQ(g.o[i]->parent() == group->getGroup(), i < 4) << i;
  const Vector3 after = worldPosition(g.o[GetParam().objects[0]]);
  EXPECT_NEAR((after - before).length(), 0, 1e-9);
  EXPECT_TRUE(g.segment.cacheDirty);
}

// With records for all objects the lowest index wins, not the first listed: {3, 1} gives 1. One
// object without a record is enough to send the group's record to the end, so {2, 4} gives 4,
// behind the four existing records.
INSTANTIATE_TEST_SUITE_P(Cases, GroupRecordPlace,
                         ::testing::Values(InsertCase{"records at 3 and 1", {3, 1}, 1},
                                           InsertCase{"no records", {4, 5}, 4},
                                           InsertCase{"one object without a record", {2, 4}, 4}));

// A name that already belongs to a node keeps that node when grouping fails, while the node made
// for "fresh" is taken away again. Neither attempt leaves a group or a record in the segment.
TEST(AnimGroupMaking, AGroupLeftEmptyTakesOnlyANodeItMade) {
  Grouping g;
  auto* mine = new Group(&g.scene, "mine");
  auto* hollow = new Group(&g.scene, "hollow");  // a node without objects below it
  EXPECT_EQ(g.make("mine", {}), nullptr);
  EXPECT_EQ(g.scene.group("mine"), mine);
  EXPECT_EQ(g.make("fresh", {hollow, hollow}), nullptr);
  EXPECT_EQ(g.scene.group("fresh"), nullptr);
  EXPECT_EQ(g.segment.getGroupList().count, 0);
  EXPECT_EQ(g.segment.getElemList().count, 4);
}

TEST(AnimGroupMaking, ASingleGroupNodeOnlyChangesTheType) {
  Grouping g;
  AnimGroup* group = g.make("pair", {g.o[0], g.o[1]}, AnimGroup::kSoft);
  ASSERT_NE(group, nullptr);
  const int records = g.segment.getElemList().count;
  // The only member is the group's own node, so the existing group comes back and no record is
  // added. The type 7 is neither constant and ends as hard.
  EXPECT_EQ(g.make("pair", {group->getGroup()}, 7), group);
  EXPECT_EQ(group->groupType, AnimGroup::kHard);
  EXPECT_EQ(g.segment.getElemList().count, records);
}

TEST(AnimGroupMaking, ObjectsMoveBetweenGroupsOfASegment) {
  Grouping g;
  AnimGroup* first = g.make("first", {g.o[0], g.o[1]});
  AnimGroup* second = g.make("second", {g.o[1], g.o[2]});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // A node pivots on the centre of its objects.
  EXPECT_NEAR(first->getGroup()->localTransform().origin().x, 5, 1e-9);
  // Both pivots are checked after o1 has moved to the second group: the first node stays at 5 and
  // is not centred again on o0 alone.
  EXPECT_NEAR(second->getGroup()->localTransform().origin().x, 15, 1e-9);
  EXPECT_FALSE(first->findObject(g.o[1], nullptr));  // taken by the newer group
  EXPECT_EQ(g.o[1]->parent(), second->getGroup());
  qrArrayClass<Object*> moving;
  moving.add(g.o[3]);
  moving.add(g.o[2]);
  g.segment.addToGroup(first->getGroup(), moving);
  EXPECT_TRUE(first->findObject(g.o[3], nullptr));
  EXPECT_FALSE(second->findObject(g.o[2], nullptr));
  EXPECT_EQ(g.o[2]->parent(), first->getGroup());
  AnimElementCache* record = AnimTrackSegment::findElem(g.segment.getElemList(), static_cast<Object*>(g.o[2]), nullptr);
  // The local transform is now relative to the new parent, so the record's start has to be
  // refreshed with it; a stale one would place o2 relative to its old node.
  EXPECT_EQ(record->startTransform.translation(), g.o[2]->localTransform().translation());
  EXPECT_FALSE(g.segment.isGroupEmpty(second));
  g.segment.deleteGroup(second);
  // The assignment inside the call clears the pointer to the deleted group and also checks that a
  // null group counts as empty.
  EXPECT_TRUE(g.segment.isGroupEmpty(second = nullptr));
  EXPECT_EQ(g.o[1]->parent(), g.scene.DAGRoot());
  EXPECT_NE(g.scene.group("second"), nullptr);  // the node stays
}

TEST(AnimGroupRemoval, EmptyGroupsGoWithTheirNodeOnlyOnceNoSegmentUsesIt) {
  Grouping g;
  AnimGroup* group = g.make("pair", {g.o[0], g.o[1]});
  ASSERT_NE(group, nullptr);
  TestSegment later(&g.scene);
  later.copyGroupAndElemListFrom(&g.segment);
  qrArrayClass<AnimTrackSegment*> segments;
  segments.add(&g.segment);
  segments.add(&later);
  qrArrayClass<Object*> gone;
  gone.add(g.o[0]);
  gone.add(g.o[1]);

  // Empty in the later segment only: removed there, the node stays for the first.
  later.deleteObjects(gone);
  // The number is the calling segment's own position in the list. The first segment still has a
  // group on this node, which is why the node survives the call.
  later.removeEmptyGroups(segments, 1);
  EXPECT_EQ(later.getGroupList().count, 0);
  EXPECT_EQ(AnimTrackSegment::findElem(later.getElemList(), static_cast<Group*>(g.scene.group("pair")), nullptr),
            nullptr);
  ASSERT_NE(g.scene.group("pair"), nullptr);

  // Empty everywhere: the node goes too.
  g.segment.deleteObjects(gone);
  g.segment.removeEmptyGroups(segments, 0);
  EXPECT_EQ(g.segment.getGroupList().count, 0);
  EXPECT_EQ(g.scene.group("pair"), nullptr);
  // Four object records and one for the node made five; removing o0, o1 and the node leaves those
  // of o2 and o3.
  EXPECT_EQ(g.segment.getElemList().count, 2);
}

}  // namespace
