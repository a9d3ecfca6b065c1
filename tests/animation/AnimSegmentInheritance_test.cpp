// Inheritance between consecutive segments: flags and groups carried from
// one segment into the next, and the editor's commands that switch
// inheritance and animation for objects and group nodes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "scene/Group.h"
#include "scene/SceneX.h"
#include "tests/animation/AnimTestSupport.h"

using namespace animtest;

namespace {

// Objects o0 .. o3, each with a record in a pose and in the transition
// that follows it.
struct Chain {
  // Declared first because both segments take its address when they are constructed. Members are
  // destroyed in reverse order, so the segments also go before the scene does.
  SceneX scene;
  std::vector<Object*> o;
  TestSegment previous{&scene, 0};
  TestSegment next{&scene, 1};

  Chain() {
    qrArrayClass<Object*> objects;
    for (int i = 0; i < 4; ++i) {
      o.push_back(new Box(&scene, ("o" + std::to_string(i)).c_str()));
      o.back()->localTransform().setTranslation(Vector3(10.0 * i, 0, 0));
      objects.add(o.back());
    }
    // Both segments get records for the same four objects in the same order, so record i belongs
    // to o[i] until a group adds a record of its own among them.
    previous.setObjects(objects);
    next.setObjects(objects);
  }

  // Null members pass through unchanged; the last command case depends on that.
  static qrArrayClass<SceneMember*> list(std::vector<SceneMember*> members) {
    qrArrayClass<SceneMember*> out;
    for (SceneMember* m : members) out.add(m);
    return out;
  }
  // Asks for a hard group whatever the segment's type, so in the expected strings "hard" marks a
  // group made here and "soft" one taken over by updateBasedOnInheritance.
  Group* group(TestSegment& segment, const char* name, std::vector<SceneMember*> members) {
    qrArrayClass<SceneMember*> l = list(members);
    AnimGroup* made = segment.makeGroup(&scene, name, l, AnimGroup::kHard);
    return made ? made->getGroup() : nullptr;
  }
  // Null when the object has no record in the segment. The cases write through the result
  // unchecked, relying on the constructor having given both segments all four objects.
  AnimElementCache* record(TestSegment& segment, Object* object) {
    return AnimTrackSegment::findElem(segment.getElemList(), object, nullptr);
  }
  // Finds a group node by name for the command cases, whose lambdas receive only the Chain and not
  // the pointer group() returned.
  Group* node(const char* name) { return dynamic_cast<Group*>(scene.group(name)); }

  // Each group of the segment as name:type:objects@record index.
  std::string groups(TestSegment& segment) {
    std::string out;
    qrArrayClass<AnimGroup*>& list = segment.getGroupList();
    for (int i = 0; i < list.count; ++i) {
      AnimGroup* g = list.data[i];
      // findElem hands the index back through this variable. No real index is -1, so a group
      // without a record would stand out in the string.
      int at = -1;
      AnimTrackSegment::findElem(segment.getElemList(), g->getGroup(), &at);
      // A hard group "pair" of two objects whose record has index 1 reads "pair:hard:2@1". Spaces
      // stand only between entries, and a group without a name shows as "?".
      out += std::string(out.empty() ? "" : " ") + (g->getGroupName() ? g->getGroupName() : "?") + ":" +
             (g->groupType == AnimGroup::kHard ? "hard" : "soft") + ":" + std::to_string(g->memberCount()) + "@" +
             std::to_string(at);
    }
    return out;
  }
  // Each object's record: i when it inherits, a when it animates.
  std::string flags(TestSegment& segment) {
    std::string out;
    for (Object* object : o) {
      AnimElementCache* r = record(segment, object);
      // "i-" inherits but holds still, "-a" animates without inheriting, ".." has no record. A
      // space follows each entry, the last included, so the expected strings end in one. Group
      // records are left out because the loop runs over o.
      out += r ? std::string(r->isInherited ? "i" : "-") + (r->isAnimated ? "a" : "-") : "..";
      out += " ";
    }
    return out;
  }
};

struct InheritCase {
  const char* name;
  std::function<void(Chain&)> prepare;
  // Compared with both the return value of updateBasedOnInheritance and the segment's cacheDirty.
  bool changed;
  const char* groups;  // the transition's groups afterwards
  const char* flags;   // its object records afterwards
};

TEST(AnimSegmentInheritance, FlagsAndGroupsCarryIntoTheNextSegment) {
  const InheritCase cases[] = {
      {"nothing differs: no change, so propagation stops here", [](Chain&) {}, false, "", "ia ia ia ia "},
      {"a still element stays still where it inherits",
       [](Chain& c) {
         // o0 and o1 both hold still in the pose, but only o0 inherits in the transition: it turns
         // to "i-" while o1 keeps "-a".
         c.record(c.previous, c.o[0])->isAnimated = false;
         c.record(c.previous, c.o[1])->isAnimated = false;
         c.record(c.next, c.o[1])->isInherited = false;
       },
       true, "", "i- -a ia ia "},
      {"a group is carried over, its record where it stood before",
       [](Chain& c) {
         c.group(c.previous, "pair", {c.o[2], c.o[1]});
       },
       true, "pair:soft:2@1", "ia ia ia ia "},
      {"a group whose objects do not inherit is not carried",
       [](Chain& c) {
         c.group(c.previous, "pair", {c.o[2], c.o[1]});
         c.record(c.next, c.o[1])->isInherited = false;
         c.record(c.next, c.o[2])->isInherited = false;
       },
       false, "", "ia -a -a ia "},
      {"a group record that does not inherit leaves the group alone",
       [](Chain& c) {
         c.group(c.previous, "pair", {c.o[2], c.o[1]});
         c.group(c.next, "pair", {c.o[1]});
       },
       false, "pair:hard:1@1", "ia ia ia ia "},
      {"an inheriting group takes the previous group's objects",
       [](Chain& c) {
         c.group(c.previous, "pair", {c.o[2], c.o[1]});
         Group* pair = c.group(c.next, "pair", {c.o[1]});
         qrArrayClass<SceneMember*> l = Chain::list({pair});
         // The one step that differs from the case before. There the transition's group keeps its
         // single object and stays hard; here it ends with the pose's two objects and turns soft.
         c.next.setInheritOn(l, true);
       },
       true, "pair:soft:2@1", "ia ia ia ia "},
      {"an inheriting group that ended before is taken apart",
       [](Chain& c) {
         Group* solo = c.group(c.next, "solo", {c.o[3]});
         qrArrayClass<SceneMember*> l = Chain::list({solo});
         // The pose has no "solo", so an inheriting group has nothing to take over: the group
         // goes, while o3 keeps its record and flags.
         c.next.setInheritOn(l, true);
       },
       true, "", "ia ia ia ia "},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Chain c;
    k.prepare(c);
    // Clears whatever the preparation may have left set, so the check below sees only what the
    // update itself does.
    c.next.cacheDirty = false;
    EXPECT_EQ(c.next.updateBasedOnInheritance(&c.previous), k.changed);
    EXPECT_EQ(c.next.cacheDirty, k.changed);
    EXPECT_EQ(c.groups(c.next), k.groups);
    EXPECT_EQ(c.flags(c.next), k.flags);
  }
}

TEST(AnimSegmentInheritance, ACarriedGroupStartsFromItsStoredPlacement) {
  Chain c;
  Group* pair = c.group(c.previous, "pair", {c.o[1], c.o[2]});
  ASSERT_NE(pair, nullptr);
  ASSERT_TRUE(c.next.updateBasedOnInheritance(&c.previous));
  // The lookup in the transition uses the node made for the pose: a carried group has its own
  // record there but shares the scene node.
  AnimElementCache* carried = AnimTrackSegment::findElem(c.next.getElemList(), pair, nullptr);
  ASSERT_NE(carried, nullptr);
  EXPECT_TRUE(carried->isInherited);
  EXPECT_EQ(carried->startTransform.origin(), pair->localTransform().origin());
  EXPECT_EQ(carried->startTransform.translation(), pair->localTransform().translation());
  // The objects are found in the carried group, a second pass changes nothing.
  EXPECT_FALSE(c.next.doIInheritGroupMembers(c.next.getGroupList().data[0]));
  // The update must settle after one pass, or a caller that goes on while segments report changes
  // would see one here again.
  EXPECT_FALSE(c.next.updateBasedOnInheritance(&c.previous));
  EXPECT_EQ(c.groups(c.next), "pair:soft:2@1");
}

struct CommandCase {
  const char* name;
  std::function<void(Chain&)> run;
  const char* groups;
  const char* flags;
};

TEST(AnimSegmentInheritance, TheEditorsCommandsSwitchInheritanceAndAnimation) {
  // Each starts from a pose with the group "pair" of o1 and o2.
  auto on = [](std::vector<SceneMember*> members, auto command) {
    // A named list, because the commands receive it by reference. Each must answer 0, even when it
    // skips members.
    qrArrayClass<SceneMember*> l = Chain::list(members);
    EXPECT_EQ(command(l), 0);
  };
  // Rows come in pairs, a command given the group node and then one object of it. Independence or
  // stillness takes a single object out of its group, leaving "1@1"; switching inheritance off
  // does not. Stillness also ends inheritance, hence "--" rather than "i-".
  const CommandCase cases[] = {
      {"independent group: objects leave it, animate, inherit nothing",
       [&](Chain& c) { on({c.node("pair")}, [&](auto& l) { return c.previous.makeIndependent(l); }); }, "",
       "ia -a -a ia "},
      {"independent object: out of its group",
       [&](Chain& c) { on({c.o[1]}, [&](auto& l) { return c.previous.makeIndependent(l); }); }, "pair:hard:1@1",
       "ia -a ia ia "},
      {"still group: the group stays, its objects hold still",
       [&](Chain& c) { on({c.node("pair")}, [&](auto& l) { return c.previous.makeDoAnimate(l, false); }); },
       "pair:hard:2@1", "ia -- -- ia "},
      {"still object: out of its group",
       [&](Chain& c) { on({c.o[2]}, [&](auto& l) { return c.previous.makeDoAnimate(l, false); }); }, "pair:hard:1@1",
       "ia ia -- ia "},
      {"inheriting object stays in its group",
       [&](Chain& c) { on({c.o[1]}, [&](auto& l) { return c.previous.setInheritOn(l, false); }); }, "pair:hard:2@1",
       "ia -a ia ia "},
      {"inheriting group: its objects follow",
       [&](Chain& c) { on({c.node("pair")}, [&](auto& l) { return c.previous.setInheritOn(l, false); }); },
       "pair:hard:2@1", "ia -a -a ia "},
      {"a node without a group here is skipped",
       [&](Chain& c) {
         Group* other = new Group(&c.scene, "other");
         // Neither a node this segment has no group for nor a null entry may disturb "pair" or
         // count as an error.
         on({other, nullptr}, [&](auto& l) { return c.previous.makeIndependent(l); });
       },
       "pair:hard:2@1", "ia ia ia ia "},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Chain c;
    // Stops the test if grouping fails, since the cases look the node up by name and need it to
    // exist.
    ASSERT_NE(c.group(c.previous, "pair", {c.o[1], c.o[2]}), nullptr);
    // Grouping made the objects inherit nothing; start from inheriting ones.
    for (Object* object : c.o) c.record(c.previous, object)->isInherited = true;
    k.run(c);
    EXPECT_EQ(c.groups(c.previous), k.groups);
    EXPECT_EQ(c.flags(c.previous), k.flags);
  }
}

}  // namespace
