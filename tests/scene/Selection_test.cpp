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

std::string order(const SceneX& scene) {
  std::string s;
  for (int i = 0; i < scene.selectedCount(); ++i) s += scene.selected(i)->name();
  return s;
}

}  // namespace

TEST(Selection, Operations) {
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
  auto* kept = new Marker(&scene, "kept");
  auto* mat = plain<SceneMember::kMaterial>(scene, "mat");
  // The group first, then one of its own children: that child is gone by
  // the time the pass reaches it.
  scene.select(g);
  scene.selectAdd(scene.object("x"));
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

TEST(Selection, BoundsIgnoreEmptyBoxes) {
  SceneX scene;
  EXPECT_TRUE(scene.bounds().isNull());
  auto* empty = new Marker(&scene, "empty");
  empty->box = Bounds3();
  EXPECT_TRUE(scene.bounds().isNull());
  auto* m = new Marker(&scene, "m");
  m->localTransform().setTranslation(Vector3(10, 0, 0));
  const Bounds3 b = scene.bounds();
  EXPECT_EQ(b, Bounds3(Vector3(9, -1, -1), Vector3(11, 1, 1)));
  // A group alone adds nothing: only objects and lights count.
  (new Group(&scene, "far"))->localTransform().setTranslation(Vector3(100, 0, 0));
  EXPECT_EQ(scene.bounds(), b);
}
