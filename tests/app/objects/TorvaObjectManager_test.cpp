// The object manager's core: the opened selection and its walk, selecting
// all, by name and by group, the refresh of the Set-Up window, moving into
// groups, transforms, and deleting characters of text blocks; every edit
// one undo step that is undone and redone exactly.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "animation/AnimTrack.h"
#include "app/TorvaOptionsWindow.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/api/VeskNames.h"
#include "app/api/VeskPivots.h"
#include "app/undo/VeskUndo.h"
#include "core/ScopeGuard.h"
#include "scene/ObjectXStyle.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ObjectManagerTestSupport.h"
#include "tests/app/PrimitiveTestSupport.h"
#include "tests/support/FailureExpect.h"

using namespace apptest;

namespace {

// The Set-Up window as the manager sees it, noting what it was told.
class FakeWindow : public TorvaOptionsWindow {
 public:
  void ObjectTabSelectionChanged() override { calls += "object "; }
  void ExtrudedObjectTabSelectionChanged() override { calls += "extruded "; }
  void ReloadObjectList() override { calls += "reload "; }
  bool IsMaterialSetUpEnabled() const override { return materialSetUp; }
  void SetMaterialSetUpEnabled(bool on) override {
    materialSetUp = on;
    calls += on ? "enable " : "disable ";
  }
  void SetProfileEditorStyle(ObjectXStyle* style) override { editorStyle = style; }

  std::string calls;
  bool materialSetUp = false;
  ObjectXStyle* editorStyle = nullptr;
};

class ObjectManagerTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    AnimTrack::registerKind();
    VeskUndoStacksize(&scene, 10);
    // The timing is written once it holds values; an edit that evaluates
    // the tracks gives it some.
    app.trackManager.SetFrame(0);
  }

  TorvaObjectManager& manager() { return app.objectManager; }

  Group* group(int number) {
    char name[32];
    VeskCreateGroupName(number, name);
    return new Group(&scene, name);
  }
  Object* obj(const char* name) { return dynamic_cast<Object*>(scene.memberData(name)); }
  AnimTrack* track(const char* name, std::vector<Object*> objects) {
    auto* t = new AnimTrack(&scene, name, AnimTrack::kObjectTrack);
    qrArrayClass<Object*> list;
    for (Object* o : objects) list.add(o);
    t->setObjectList(list);
    return t;
  }

  // The names of every walk of the selected objects.
  std::string walked() {
    std::string out;
    int index = 0;
    while (Object* o = manager().GetNextSelectedObject(&index))
      out += (out.empty() ? "" : " ") + std::string(o->name());
    return out;
  }

  std::string undoState() {
    int u = -1, r = -1;
    VeskUndoState(&scene, &u, &r);
    return "u" + std::to_string(u) + " r" + std::to_string(r);
  }

  // The scene as text without the selection marks: undo and redo select
  // what was selected before them, not what the edit started from.
  std::string content() {
    std::string out, line;
    for (char c : sceneText(scene)) {
      line += c;
      if (c != '\n') continue;
      if (line.find("selected ") == std::string::npos) out += line;
      line.clear();
    }
    return out;
  }

  // Runs an edit that must record exactly one step; `check` sees the scene
  // as the edit left it. Then undo must give the scene back as it was and
  // redo as the edit left it.
  void expectOneExactStep(
      const std::function<void()>& edit, const std::function<void()>& check = [] {}) {
    VeskUndoClear(&scene);
    const std::string before = content();
    edit();
    const std::string after = content();
    ASSERT_NE(before, after) << "the edit changed nothing";
    EXPECT_EQ(undoState(), "u1 r0");
    check();
    EXPECT_NE(VeskUndo(&scene), kVeskUndoNothing);
    EXPECT_EQ(content(), before);
    EXPECT_NE(VeskRedo(&scene), kVeskUndoNothing);
    EXPECT_EQ(content(), after);
  }
};

void expectNear(const Vector3& a, const Vector3& b, const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-9) << what << " [" << i << "]";
}

TEST_F(ObjectManagerTest, AGroupOpensIntoItsObjectsAndANestedGroupIsSkippedByTheWalk) {
  Group* outer = group(1);
  Group* inner = group(2);
  inner->attachTo(outer->getNameTag());
  object("a")->attachTo(outer->getNameTag());
  object("b")->attachTo(inner->getNameTag());
  object("c");
  object("d")->attachTo(outer->getNameTag());
  scene.select(outer);
  scene.selectAdd(scene.memberData("c"));
  scene.selectAdd(scene.memberData("a"));  // also in the group: reported once

  qrArrayClass<SceneMember*> selection;
  for (int i = 0; i < scene.selectedCount(); ++i) selection.add(scene.selected(i));
  auto names = [](const auto& list) {
    std::string out;
    for (int i = 0; i < list.count; ++i) out += (out.empty() ? "" : " ") + std::string(list.data[i]->name());
    return out;
  };
  EXPECT_EQ(names(TorvaObjectManager::GetExpandedGroupObjectListFrom(selection)), "|TORVA_GROUP1 |TORVA_GROUP2 a d c");
  EXPECT_EQ(names(TorvaObjectManager::GetExpandedObjectSceneMemberListFrom(selection)), "|TORVA_GROUP2 a d c");
  EXPECT_EQ(names(TorvaObjectManager::GetExpandedObjectListFrom(selection)), "a d c");

  EXPECT_EQ(walked(), "a d c");
  EXPECT_EQ(manager().GetSelectedObjectCount(), 3);
  EXPECT_EQ(manager().GetPrimarySelection(), obj("a"));
  EXPECT_EQ(manager().GetPrimarySelectionGroup(), 1);
  char name[SceneMember::kNameSize] = "x";
  EXPECT_TRUE(manager().GetPrimarySelectionName(name));
  EXPECT_STREQ(name, "a");

  manager().ClearSelection();
  EXPECT_EQ(manager().GetPrimarySelection(), nullptr);
  EXPECT_FALSE(manager().GetPrimarySelectionName(name));
  EXPECT_STREQ(name, "");
  EXPECT_EQ(manager().GetPrimarySelectionGroup(), 0);
}

TEST_F(ObjectManagerTest, SelectAllTakesOnlyUnlockedShownObjectsOfTheAskedState) {
  Object* plain = object("plain");
  Object* locked = object("locked");
  Object* hidden = object("hidden");
  Object* off = object("off");
  off->setStatus(1, DAGNode::kDisabled);
  track("Free", {plain, off});
  track("Locked", {locked})->lock = 0;
  track("Hidden", {hidden})->vis = 1;

  manager().SelectAll(true);
  EXPECT_EQ(selectionNames(scene), "plain");
  manager().SelectAll(false);
  EXPECT_EQ(selectionNames(scene), "off");
}

TEST_F(ObjectManagerTest, TheStandaloneSelectAllTakesAGroupAsAWhole) {
  Group* g = group(3);
  object("a")->attachTo(g->getNameTag());
  object("b")->attachTo(g->getNameTag());
  object("c");

  manager().SelectAll(true);
  EXPECT_EQ(selectionNames(scene), "a b c");

  TorvaSceneManager::SetStandaloneApplication(true);
  ScopeExit restore([] { TorvaSceneManager::SetStandaloneApplication(false); });
  manager().SelectAll(true);
  EXPECT_EQ(selectionNames(scene), "|TORVA_GROUP3 c");
  EXPECT_EQ(walked(), "a b c");
}

TEST_F(ObjectManagerTest, SelectingByNameByBlockAndByGroupNumber) {
  Object* a = object("a");
  Object* b = object("b");
  track("Locked", {b})->lock = 0;
  characterBlock(scene, "T", "xy");
  Group* g = group(4);

  char nameA[] = "a", nameB[] = "b", missing[] = "none", blockName[] = "T";
  EXPECT_FALSE(manager().SelectObjectByName(missing, false));
  EXPECT_FALSE(manager().SelectObjectByName(nameB, false));  // its track is locked
  EXPECT_TRUE(manager().SelectObjectByName(nameA, false));
  EXPECT_EQ(selectionNames(scene), "a");
  EXPECT_TRUE(manager().SelectTextBlockByName(blockName, true));
  EXPECT_EQ(selectionNames(scene), "a T x T y");
  // Selected already: it becomes the first selected member.
  EXPECT_TRUE(manager().SelectObjectByName(nameA, false));
  EXPECT_EQ(scene.active(), a);
  EXPECT_TRUE(manager().SelectObjectByName(nameA, true));
  EXPECT_EQ(selectionNames(scene), "T x T y");
  EXPECT_TRUE(manager().SelectTextBlockByName(blockName, false));
  EXPECT_EQ(selectionNames(scene), "T x T y");

  EXPECT_TRUE(manager().SelectGroupNum(4));
  EXPECT_EQ(scene.active(), g);
  EXPECT_FALSE(manager().SelectGroupNum(0));
  EXPECT_EQ(scene.selectedCount(), 0);
  EXPECT_TRUE(manager().SelectGroupNum(4));
  EXPECT_FALSE(manager().SelectGroupNum(9));
  EXPECT_EQ(scene.selectedCount(), 0);
}

TEST_F(ObjectManagerTest, TheRefreshTellsTheWindowAndTheSavedSelectionComesBack) {
  FakeWindow window;
  app.optionsWindow = &window;
  ScopeExit detach([this] { app.optionsWindow = nullptr; });
  int materialCalls = 0;
  static int* counter = nullptr;
  counter = &materialCalls;
  app.materialSelectionChanged = [] { ++*counter; };

  auto* style = new ObjectXStyle(&scene, "look", ObjectXStyle::kAllParts);
  auto* extruded = new ObjectX(&scene, "extruded");
  extruded->setStyle("look");
  object("plain");
  scene.select(extruded);
  manager().ObjectSelectionChanged();
  EXPECT_EQ(manager().primaryObject(), extruded);
  EXPECT_EQ(manager().primaryStyle(), style);
  EXPECT_EQ(materialCalls, 1);
  EXPECT_EQ(window.calls.substr(0, 16), "object extruded ");
  manager().ProfileChanged();
  EXPECT_EQ(window.editorStyle, style);

  scene.selectAdd(scene.memberData("plain"));
  manager().SaveSelection();
  manager().ClearSelection();
  EXPECT_EQ(manager().primaryObject(), nullptr);
  EXPECT_EQ(scene.selectedCount(), 0);
  manager().RestoreSelection();
  EXPECT_EQ(selectionNames(scene), "extruded plain");
  EXPECT_EQ(manager().primaryObject(), extruded);

  // A saved object the scene lost since is not brought back.
  manager().SaveSelection();
  scene.deleteMember(scene.memberData("plain"));
  manager().RestoreSelection();
  EXPECT_EQ(selectionNames(scene), "extruded");

  window.calls.clear();
  manager().SceneInit();
  EXPECT_EQ(manager().savedSelection().count, 0);
  EXPECT_EQ(window.calls.substr(0, 7), "reload ");
  app.materialSelectionChanged = nullptr;
}

TEST_F(ObjectManagerTest, MovingIntoAGroupIsOneStep) {
  builtPrimitive(scene, "a", ObjectP::kCube, 2)->localTransform().setTranslation(Vector3(10, 0, 0));
  builtPrimitive(scene, "b", ObjectP::kCube, 2)->localTransform().setTranslation(Vector3(20, 4, 6));
  group(1);
  scene.select(obj("a"));
  scene.selectAdd(obj("b"));
  expectOneExactStep([&] { manager().SetObjectGroup(1, nullptr, true, true); });
  EXPECT_EQ(obj("a")->getGroupNum(), 1);
  EXPECT_EQ(obj("b")->getGroupNum(), 1);
  // The objects kept their place in the world.
  expectNear(VeskGetWorldPivot(obj("b")), Vector3(20, 4, 6), "b");

  // A given object is what the step takes back.
  object("c");
  group(2);
  expectOneExactStep([&] { manager().SetObjectGroup(2, obj("c"), true, true); });
  EXPECT_EQ(obj("c")->getGroupNum(), 2);
  EXPECT_EQ(obj("a")->getGroupNum(), 1);

  // A selected group's objects are what moves, and what undo takes back.
  object("e")->attachTo(group(4)->getNameTag());
  scene.select(scene.memberData("|TORVA_GROUP4"));
  expectOneExactStep([&] { manager().SetObjectGroup(2, nullptr, true, true); });
  EXPECT_EQ(obj("e")->getGroupNum(), 2);
}

TEST_F(ObjectManagerTest, AnEmptyGroupTakesItsOriginFromTheObjectsMovedIn) {
  builtPrimitive(scene, "a", ObjectP::kCube, 2)->localTransform().setTranslation(Vector3(10, 0, 0));
  builtPrimitive(scene, "b", ObjectP::kCube, 2)->localTransform().setTranslation(Vector3(20, 4, 6));
  Group* g = group(1);
  scene.select(obj("a"));
  scene.selectAdd(obj("b"));
  // Undo gives the group its origin back too.
  expectOneExactStep([&] { manager().SetObjectGroup(1, nullptr, true, false); });
  expectNear(g->localTransform().origin(), Vector3(15, 2, 3), "origin");
  expectNear(VeskGetWorldPivot(obj("b")), Vector3(20, 4, 6), "b");

  // Into a group that has children the origin stays.
  builtPrimitive(scene, "c", ObjectP::kCube, 2)->localTransform().setTranslation(Vector3(-50, 0, 0));
  manager().SetObjectGroup(1, obj("c"), false, false);
  EXPECT_EQ(obj("c")->getGroupNum(), 1);
  expectNear(g->localTransform().origin(), Vector3(15, 2, 3), "origin kept");

  // With keepOrigin an empty group keeps its origin too.
  Group* other = group(2);
  manager().SetObjectGroup(2, obj("c"), false, true);
  expectNear(other->localTransform().origin(), Vector3(0, 0, 0), "kept");

  // A turned empty group: the new origin moves the objects in the world,
  // and undo and redo put them back exactly.
  Group* turned = group(3);
  turned->localTransform().setRotation(Vector3(0, 90, 0));
  turned->localTransform().setTranslation(Vector3(5, 0, 0));
  builtPrimitive(scene, "d", ObjectP::kCube, 2)->localTransform().setTranslation(Vector3(30, 0, 0));
  expectOneExactStep([&] { manager().SetObjectGroup(3, obj("d"), true, false); });
  EXPECT_EQ(obj("d")->getGroupNum(), 3);
}

TEST_F(ObjectManagerTest, AGroupNameOnAnotherKindOfMemberFails) {
  object("|TORVA_GROUP5");
  object("a");
  scene.select(obj("a"));
  EXPECT_FAILURE(manager().SetObjectGroup(5, nullptr, true, false), eFailureKind::kTorvaError);
  EXPECT_EQ(obj("a")->getGroupNum(), 0);
  // A missing group does nothing.
  manager().SetObjectGroup(6, nullptr, true, false);
  EXPECT_EQ(undoState(), "u0 r0");
}

TEST_F(ObjectManagerTest, SetTransformWritesOnlyTheChannelsThatDiffer) {
  for (const char* name : {"a", "b", "c"}) object(name);
  obj("a")->localTransform().setTranslation(Vector3(1, 2, 3));
  obj("b")->localTransform().setTranslation(Vector3(-4, 5, 0));
  obj("b")->localTransform().setRotation(Vector3(0, 30, 40));
  obj("c")->localTransform().setScale(Vector3(2, 2, 2));
  scene.select(obj("a"));
  scene.selectAdd(obj("b"));
  scene.selectAdd(obj("c"));

  // Equal within the tolerance: nothing is recorded or changed.
  Transform same = obj("a")->localTransform();
  same.setTranslation(Vector3(1.0005, 2, 3));
  manager().SetTransform(same, nullptr);
  EXPECT_EQ(undoState(), "u0 r0");

  Transform turned = obj("a")->localTransform();
  turned.setRotation(Vector3(25, 0, 0));
  expectOneExactStep([&] { manager().SetTransform(turned, nullptr); });
  expectNear(obj("a")->localTransform().rotation(), Vector3(25, 0, 0), "a");
  expectNear(obj("b")->localTransform().rotation(), Vector3(25, 30, 40), "b");
  expectNear(obj("c")->localTransform().rotation(), Vector3(25, 0, 0), "c");
  expectNear(obj("b")->localTransform().translation(), Vector3(-4, 5, 0), "b moved");
  expectNear(obj("c")->localTransform().scale(), Vector3(2, 2, 2), "c scaled");

  // A given object alone; the translation places its pivot in the world.
  Group* g = group(1);
  g->localTransform().setTranslation(Vector3(100, 0, 0));
  obj("c")->attachTo(g->getNameTag());
  Transform placed = obj("c")->localTransform();
  placed.setTranslation(Vector3(7, 8, 9));
  manager().SetTransform(placed, obj("c"));
  expectNear(VeskGetWorldPivot(obj("c")), Vector3(7, 8, 9), "placed");
  expectNear(obj("a")->localTransform().translation(), Vector3(1, 2, 3), "a stays");
}

TEST_F(ObjectManagerTest, ResettingAndCentringAreOneStepEach) {
  builtPrimitive(scene, "a", ObjectP::kCube, 2)->localTransform().setTranslation(Vector3(10, 0, 4));
  builtPrimitive(scene, "b", ObjectP::kCube, 2)->localTransform().setTranslation(Vector3(20, 6, 8));
  obj("b")->localTransform().setRotation(Vector3(10, 20, 30));
  scene.select(obj("a"));
  scene.selectAdd(obj("b"));

  qrArrayClass<Object*> both;
  both.add(obj("a"));
  both.add(obj("b"));
  const double depth = SceneX::objectCenter(both, nullptr).z;
  expectOneExactStep([&] { manager().MoveSelectionToCenter(true); });
  expectNear(SceneX::objectCenter(both, nullptr), Vector3(0, 0, depth), "centred in x and y");

  expectOneExactStep([&] { manager().ResetSelectionTransforms(); });
  expectNear(obj("b")->localTransform().translation(), Vector3(0, 0, 0), "b");
  expectNear(obj("b")->localTransform().rotation(), Vector3(0, 0, 0), "b");
  expectNear(obj("b")->localTransform().scale(), Vector3(1, 1, 1), "b");

  // Nothing selected: nothing recorded.
  manager().ClearSelection();
  VeskUndoClear(&scene);
  manager().ResetSelectionTransforms();
  manager().MoveSelectionToCenter(false);
  EXPECT_EQ(undoState(), "u0 r0");
}

TEST_F(ObjectManagerTest, GroupTransformsAreSetAndMovedToTheCentre) {
  Group* g = group(2);
  g->localTransform().setOrigin(Vector3(1, 1, 1));
  builtPrimitive(scene, "a", ObjectP::kCube, 2)->attachTo(g->getNameTag());
  obj("a")->localTransform().setTranslation(Vector3(6, 0, 0));

  Transform t;
  t.setTranslation(Vector3(3, 4, 5));
  t.setRotation(Vector3(0, 90, 0));
  t.setOrigin(Vector3(9, 9, 9));
  // One step, whose undo gives the group its transform back.
  expectOneExactStep([&] { manager().SetGroupTransform(2, t, true); });
  Transform read;
  manager().GetGroupTransform(2, read);
  expectNear(read.translation(), Vector3(3, 4, 5), "translation");
  expectNear(read.rotation(), Vector3(0, 90, 0), "rotation");
  expectNear(read.origin(), Vector3(1, 1, 1), "origin kept");

  scene.select(obj("a"));
  manager().MoveGroupToCenter();
  qrArrayClass<Object*> one;
  one.add(obj("a"));
  expectNear(SceneX::objectCenter(one, nullptr), Vector3(0, 0, 0), "centred");
}

// Deleting characters: the block loses them, the later objects move down
// one index and their characters' source index with them. Undo brings back
// the block, the objects and the track; redo deletes them again.
TEST_F(ObjectManagerTest, DeletingTheMiddleCharacterRenumbersTheRest) {
  characterBlock(scene, "T", "abc");
  track("Text", {obj("T a"), obj("T b"), obj("T c")});
  scene.select(obj("T b"));

  // Undo gives back the renumbered outlines and the deleted object's own
  // outline (no renamed copy of it); redo renumbers them again.
  expectOneExactStep([&] { manager().DeleteSelection(false, false); },
                     [&] {
                       auto* block = dynamic_cast<TextBlock*>(scene.textBlock("T"));
                       ASSERT_NE(block, nullptr);
                       EXPECT_EQ(objectNames(scene), "T a T c");
                       EXPECT_EQ(block->charCount(), 2);
                       EXPECT_EQ(block->getChar(1)->code, 'c');
                       EXPECT_EQ(block->getChar(1)->origIndex, 1);
                       EXPECT_EQ(charIndexOf(obj("T a")), 0);
                       EXPECT_EQ(charIndexOf(obj("T c")), 1);
                       EXPECT_EQ(static_cast<AnimTrack*>(scene.animTrack("Text"))->getObjectNameCount(), 2);
                     });
  EXPECT_EQ(objectNames(scene), "T a T c");
  EXPECT_EQ(charIndexOf(obj("T c")), 1);

  EXPECT_NE(VeskUndo(&scene), kVeskUndoNothing);
  EXPECT_EQ(objectNames(scene), "T a T b T c");
  auto* block = dynamic_cast<TextBlock*>(scene.textBlock("T"));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->charCount(), 3);
  EXPECT_EQ(block->getChar(2)->origIndex, 2);
  EXPECT_EQ(charIndexOf(obj("T b")), 1);
  EXPECT_EQ(charIndexOf(obj("T c")), 2);
  EXPECT_STREQ(dynamic_cast<ObjectX*>(obj("T b"))->getFaceProfile()->name(), "T.face1");
  EXPECT_EQ(scene.memberData("T.face1.1"), nullptr);
  EXPECT_EQ(static_cast<AnimTrack*>(scene.animTrack("Text"))->getObjectNameCount(), 3);
}

TEST_F(ObjectManagerTest, DeletingTheOnlyCharacterDeletesTheBlockAndItsEmptyTrack) {
  characterBlock(scene, "One", "x");
  object("other");
  track("Text", {obj("One x")});
  scene.select(obj("One x"));
  manager().DeleteSelection(true, true);
  EXPECT_EQ(undoState(), "u1 r0");
  EXPECT_EQ(scene.textBlock("One"), nullptr);
  EXPECT_EQ(scene.animTrack("Text"), nullptr);
  EXPECT_EQ(objectNames(scene), "other");
  EXPECT_EQ(manager().primaryObject(), nullptr);

  EXPECT_NE(VeskUndo(&scene), kVeskUndoNothing);
  EXPECT_EQ(objectNames(scene), "One x other");
  ASSERT_NE(scene.textBlock("One"), nullptr);
  EXPECT_EQ(static_cast<TextBlock*>(scene.textBlock("One"))->charCount(), 1);
  ASSERT_NE(scene.animTrack("Text"), nullptr);
  EXPECT_NE(VeskRedo(&scene), kVeskUndoNothing);
  EXPECT_EQ(objectNames(scene), "other");
  EXPECT_EQ(scene.textBlock("One"), nullptr);
  EXPECT_EQ(scene.animTrack("Text"), nullptr);
}

TEST_F(ObjectManagerTest, DeletingAGroupsObjectsAndNothingSelected) {
  Group* g = group(1);
  object("a")->attachTo(g->getNameTag());
  object("b")->attachTo(g->getNameTag());
  object("c");
  // The deletion empties one track and leaves the other: redo does the same.
  track("Both", {obj("a"), obj("b")});
  track("Mixed", {obj("a"), obj("c")});
  manager().DeleteSelection(true, true);  // nothing selected
  EXPECT_EQ(undoState(), "u0 r0");
  scene.select(g);
  expectOneExactStep([&] { manager().DeleteSelection(false, false); });
  EXPECT_EQ(objectNames(scene), "c");
  EXPECT_EQ(scene.animTrack("Both"), nullptr);
  ASSERT_NE(scene.animTrack("Mixed"), nullptr);
}

// The static deletion works on any scene, not only the current one.
TEST_F(ObjectManagerTest, TheDeletionItselfRunsOnAnotherScene) {
  SceneX other("other");
  characterBlock(other, "T", "ab");
  other.select(other.memberData("T a"));
  EXPECT_TRUE(TorvaObjectManager::DeleteSelectionFromTextBlocks(&other, false));
  EXPECT_EQ(objectNames(other), "T b");
  auto* block = dynamic_cast<TextBlock*>(other.textBlock("T"));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->charCount(), 1);
  EXPECT_EQ(charIndexOf(other.memberData("T b")), 0);
  EXPECT_EQ(block->getChar(0)->origIndex, 0);
}

}  // namespace
