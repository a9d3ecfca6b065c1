// The selection operations, deleting the selection and the scene's bounds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scene/Group.h"
#include "scene/SceneX.h"
#include "tests/scene/SceneTestKinds.h"

using namespace scenetest;

namespace {

// Joins the names in selection order. The operations test uses names of one letter, so "acb" can
// be read in only one way.
std::string order(const SceneX& scene) {
  std::string s;
  for (int i = 0; i < scene.selectedCount(); ++i) s += scene.selected(i)->name();
  return s;
}

}  // namespace

TEST(Selection, Operations) {
  // Each case starts with a, b and c selected in that order, and d in the scene but unselected.
  // Adding "if necessary" brings a selected member to the front and keeps the others, but an
  // unselected one replaces the whole selection. Making d active instead puts it in front of the
  // three.
  struct Case {
    const char* what;
    std::function<void(SceneX&, SceneMember*, SceneMember*, SceneMember*)> act;
    const char* result;
  } cases[] = {
      {"select none empties", [](SceneX& s, SceneMember*, SceneMember*, SceneMember*) { s.select(nullptr); }, ""},
      {"select one", [](SceneX& s, SceneMember*, SceneMember* b, SceneMember*) { s.select(b); }, "b"},
      {"toggle the second", [](SceneX& s, SceneMember*, SceneMember* b, SceneMember*) { s.selectToggle(b); }, "ac"},
      {"toggle twice",
       [](SceneX& s, SceneMember*, SceneMember* b, SceneMember*) {
         // The first call takes b out and leaves "ac". The second appends it at the end, so
         // toggling twice restores the set but not the order.
         s.selectToggle(b);
         s.selectToggle(b);
       },
       "acb"},
      {"active third", [](SceneX& s, SceneMember*, SceneMember*, SceneMember* c) { s.selectActive(c); }, "cab"},
      {"active first", [](SceneX& s, SceneMember* a, SceneMember*, SceneMember*) { s.selectActive(a); }, "abc"},
      {"add if necessary, selected",
       [](SceneX& s, SceneMember*, SceneMember* b, SceneMember*) { s.selectAddIfNecessary(b); }, "bac"},
      {"add if necessary, unselected",
       [](SceneX& s, SceneMember*, SceneMember*, SceneMember*) { s.selectAddIfNecessary(s.memberData("d")); }, "d"},
      {"active, unselected",
       [](SceneX& s, SceneMember*, SceneMember*, SceneMember*) { s.selectActive(s.memberData("d")); }, "dabc"},
      {"deselect all", [](SceneX& s, SceneMember*, SceneMember*, SceneMember*) { s.deselectAll(); }, ""},
      {"a deleted member leaves the selection",
       [](SceneX& s, SceneMember*, SceneMember* b, SceneMember*) { s.deleteMember(b); }, "ac"},
  };
  for (const Case& c : cases) {
    // A fresh scene for each case is needed because the operations change the selection and one of
    // them deletes a member.
    SceneX scene;
    SceneMember* a = new Marker(&scene, "a");
    SceneMember* b = new Marker(&scene, "b");
    SceneMember* cc = new Marker(&scene, "c");
    new Marker(&scene, "d");
    scene.select(a);
    scene.selectAdd(b);
    scene.selectAdd(cc);
    c.act(scene, a, b, cc);
    EXPECT_EQ(order(scene), c.result) << c.what;
    // The active member is simply the first one selected, and null when nothing is selected.
    EXPECT_EQ(scene.active(), scene.selectedCount() ? scene.selected(0) : nullptr) << c.what;
  }
}

TEST(Selection, DeletingTheSelection) {
  SceneX scene;
  auto* g = new Group(&scene, "g");
  auto* inner = new Group(&scene, "inner");
  inner->setParent("g");
  for (const char* n : {"x", "y"}) (new Marker(&scene, n))->setParent("g");
  (new Marker(&scene, "z"))->setParent("inner");
  // Neither selected nor in a group, so it is the one object that must survive.
  auto* kept = new Marker(&scene, "kept");
  auto* mat = plain<SceneMember::kMaterial>(scene, "mat");
  // The group first, then one of its own children: that child is gone by
  // the time the pass reaches it.
  scene.select(g);
  scene.selectAdd(scene.object("x"));
  // The material is part of the selection but is not deleted with it. It only drops out of the
  // selection, as the checks below show.
  scene.selectAdd(mat);
  scene.selectedDelete();
  EXPECT_EQ(scene.selectedCount(), 0);
  EXPECT_EQ(scene.groupCount(), 1);  // the group stays, nested groups go
  EXPECT_EQ(g->children(), 0);
  EXPECT_EQ(scene.objectCount(), 1);
  EXPECT_EQ(scene.object(0), kept);
  EXPECT_EQ(scene.material("mat"), mat);
  EXPECT_TRUE(kept->isEnabled());
}

// Every child goes, the nested group's own children (handed up to the group
// as it goes) too, and the members around the group keep their order.
TEST(Selection, DeletingALargeGroupLeavesTheRestInOrder) {
  SceneX scene;
  new Marker(&scene, "before");
  auto* g = new Group(&scene, "g");
  constexpr int kChildren = 3000;
  for (int i = 0; i < kChildren; ++i) {
    (new Marker(&scene, ("c" + std::to_string(i)).c_str()))->setParent("g");
    // The nested group goes in right after c1500, so it has plain children on both sides of it
    // when the group is emptied.
    if (i == kChildren / 2) {
      (new Group(&scene, "inner"))->setParent("g");
      for (const char* n : {"x", "y", "z"}) (new Marker(&scene, n))->setParent("inner");
    }
  }
  new Marker(&scene, "after");
  auto* outside = new Group(&scene, "outside");
  (new Marker(&scene, "under"))->setParent("outside");
  // The nested group counts as one child. Its own x, y and z are not included in the count of g.
  ASSERT_EQ(g->children(), kChildren + 1);
  scene.select(g);
  scene.selectedDelete();
  EXPECT_EQ(g->children(), 0);
  std::string objects;
  for (int i = 0; i < scene.objectCount(); ++i) objects += std::string(scene.object(i)->name()) + " ";
  // The three survivors stood before, after and outside the deleted run, so this catches both a
  // lost member and a changed order.
  EXPECT_EQ(objects, "before after under ");
  ASSERT_EQ(scene.groupCount(), 2);
  EXPECT_EQ(scene.group(0), g);
  EXPECT_EQ(scene.group(1), outside);
  EXPECT_EQ(outside->children(), 1);
  // The first and last child, the one just before the nested group, the nested group and two of
  // its children stand for the whole run.
  for (const char* gone : {"c0", "c1500", "c2999", "inner", "x", "z"})
    EXPECT_EQ(scene.memberData(gone), nullptr) << gone;
}

TEST(Selection, BoundsIgnoreEmptyBoxes) {
  SceneX scene;
  EXPECT_TRUE(scene.bounds().isNull());
  auto* empty = new Marker(&scene, "empty");
  // A default box is null. If it were joined in as a point at the origin, the bounds checked below
  // would reach back to 0.
  empty->box = Bounds3();
  EXPECT_TRUE(scene.bounds().isNull());
  auto* m = new Marker(&scene, "m");
  m->localTransform().setTranslation(Vector3(10, 0, 0));
  const Bounds3 b = scene.bounds();
  // The marker's own box runs from -1 to 1, and the shift of 10 along x turns that into 9 to 11.
  EXPECT_EQ(b, Bounds3(Vector3(9, -1, -1), Vector3(11, 1, 1)));
  // A group alone adds nothing: only objects and lights count.
  (new Group(&scene, "far"))->localTransform().setTranslation(Vector3(100, 0, 0));
  EXPECT_EQ(scene.bounds(), b);
}
