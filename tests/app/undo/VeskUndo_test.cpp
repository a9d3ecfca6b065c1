// Undo and redo over a scene's ring: every kind of step, alternating undo
// and redo, the ring's depth, and memory running out while recording.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "animation/AnimGlobals.h"
#include "animation/AnimTrack.h"
#include "app/undo/VeskUndo.h"
#include "scene/ObjectX.h"
#include "scene/ProfileT.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "scene/UndoItem.h"
#include "scene/UndoX.h"
#include "tests/app/AppTestSupport.h"

using namespace apptest;

namespace {

class UndoTest : public AppTest {
 protected:
  std::string state() {
    int u = -1, r = -1;
    VeskUndoState(&scene, &u, &r);
    return "u" + std::to_string(u) + " r" + std::to_string(r);
  }
  double x(const char* name) {
    auto* node = DAGNode::asNode(scene.memberData(name));
    return node ? node->localTransform().translation().x : -1;
  }
  void setX(const char* name, double v) {
    DAGNode::asNode(scene.memberData(name))->localTransform().setTranslation(Vector3(v, 0, 0));
  }
  std::string parentOf(const char* name) {
    auto* node = DAGNode::asNode(scene.memberData(name));
    return node ? node->getParentTag().name() : "-";
  }
  // The slot's name list cannot grow: the allocation fails as it does when
  // memory runs out (a thrown allocation Failure).
  void starveSlot(int i) {
    UndoItem* item = scene.getUndoredo()->slot(i);
    ASSERT_EQ(item->names.capacity, 0);
    item->names.step = INT32_MAX - 1;
  }
};

int stops = 0;

void countStop() { ++stops; }

TEST_F(UndoTest, ModifyStepsUndoAndRedoAlternately) {
  stops = 0;
  app.stopPlaying = countStop;  // an undo stops playback first; a redo does not
  object("ball");
  setX("ball", 1);
  VeskUndoAddModify(scene.memberData("ball"), false);
  setX("ball", 2);
  EXPECT_EQ(state(), "u1 r0");
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(VeskUndo(&scene), SceneMember::kObject);
    EXPECT_DOUBLE_EQ(x("ball"), 1);
    EXPECT_EQ(state(), "u0 r1");
    EXPECT_EQ(VeskUndo(&scene), kVeskUndoNothing);
    EXPECT_EQ(VeskRedo(&scene), SceneMember::kObject);
    EXPECT_DOUBLE_EQ(x("ball"), 2);
    EXPECT_EQ(state(), "u1 r0");
    EXPECT_EQ(VeskRedo(&scene), kVeskUndoNothing);
  }
  // Modified members stay themselves: the scene holds one ball.
  EXPECT_EQ(objectNames(scene), "ball");
  EXPECT_EQ(stops, 6);
  int u = -1, r = -1;
  VeskUndoState(nullptr, &u, &r);
  EXPECT_EQ(u + r, 0);
}

// The snapshot scene has a timing member of its own: the step must take the
// scene's values into it, or undo would report success and change nothing.
TEST_F(UndoTest, ATimingStepPutsTheFrameRangeBackAndForth) {
  auto* timing = dynamic_cast<AnimGlobals*>(scene.getAnimGlobals());
  ASSERT_NE(timing, nullptr);
  timing->setFrameStart(0);
  timing->setFrameEnd(100);
  VeskUndoAddModify(timing, false);
  timing->setFrameEnd(40);
  VeskUndo(&scene);
  EXPECT_EQ(dynamic_cast<AnimGlobals*>(scene.getAnimGlobals())->getFrameEnd(), 100);
  VeskRedo(&scene);
  EXPECT_EQ(dynamic_cast<AnimGlobals*>(scene.getAnimGlobals())->getFrameEnd(), 40);
}

TEST_F(UndoTest, TheRingKeepsItsDepthAndANewStepEndsRedo) {
  object("ball");
  for (int i = 1; i <= 6; ++i) {
    setX("ball", i);
    VeskUndoAddModify(scene.memberData("ball"), false);
  }
  setX("ball", 7);
  EXPECT_EQ(state(), "u5 r0");  // the first step went
  for (int i = 6; i >= 2; --i) {
    EXPECT_EQ(VeskUndo(&scene), SceneMember::kObject);
    EXPECT_DOUBLE_EQ(x("ball"), i);
  }
  EXPECT_EQ(VeskUndo(&scene), kVeskUndoNothing);
  EXPECT_EQ(state(), "u0 r5");
  EXPECT_EQ(VeskRedo(&scene), SceneMember::kObject);
  EXPECT_DOUBLE_EQ(x("ball"), 3);
  VeskUndoAddModify(scene.memberData("ball"), false);
  EXPECT_EQ(state(), "u2 r0");
  EXPECT_EQ(VeskRedo(&scene), kVeskUndoNothing);

  VeskUndoStacksize(&scene, 0);
  VeskUndoAddModify(scene.memberData("ball"), false);
  EXPECT_EQ(state(), "u0 r0");
  EXPECT_EQ(VeskUndo(&scene), kVeskUndoNothing);
}

TEST_F(UndoTest, CreationsAreTakenBackAndReplayedInTheirGroupAndPlace) {
  auto* group = new Group(&scene, "|TORVA_GROUP4");
  group->localTransform().setTranslation(Vector3(100, 0, 0));
  object("first");
  ObjectP* made = object("made");
  made->setParent(group->getNameTag());
  setX("made", 5);
  object("last");
  ASSERT_EQ(objectNames(scene), "first made last");
  SceneMember* gold = material("gold");
  qrArrayClass<SceneMember*> created;
  created.add(made);
  created.add(gold);
  VeskUndoAddCreate(created);
  scene.select(scene.memberData("first"));

  EXPECT_EQ(VeskUndo(&scene), SceneMember::kMaterial);
  EXPECT_EQ(objectNames(scene), "first last");
  EXPECT_EQ(materialNames(scene), "");  // what the creation made goes with it
  EXPECT_EQ(selectionNames(scene), "first");

  EXPECT_EQ(VeskRedo(&scene), SceneMember::kMaterial);
  EXPECT_EQ(objectNames(scene), "first made last");
  EXPECT_EQ(parentOf("made"), "|TORVA_GROUP4");
  EXPECT_DOUBLE_EQ(x("made"), 5);
  EXPECT_EQ(selectionNames(scene), "first");

  EXPECT_EQ(VeskUndo(&scene), SceneMember::kMaterial);
  EXPECT_EQ(objectNames(scene), "first last");
}

TEST_F(UndoTest, DeletionsComeBackAndAreDeletedAgainOnRedo) {
  new Group(&scene, "|TORVA_GROUP2");
  for (const char* n : {"a", "b", "c", "d"}) object(n);
  DAGNode::asNode(scene.memberData("c"))->setParent("|TORVA_GROUP2");
  setX("c", 3);
  qrArrayClass<SceneMember*> going;
  going.add(scene.memberData("c"));
  going.add(scene.memberData("a"));
  VeskUndoAddDelete(going);
  scene.select(scene.memberData("a"));
  scene.selectAdd(scene.memberData("c"));
  scene.selectedDelete();
  ASSERT_EQ(objectNames(scene), "b d");

  EXPECT_EQ(VeskUndo(&scene), kVeskUndoDeleted);
  EXPECT_EQ(objectNames(scene), "a b c d");
  EXPECT_EQ(parentOf("c"), "|TORVA_GROUP2");
  EXPECT_DOUBLE_EQ(x("c"), 3);
  EXPECT_EQ(parentOf("a"), "root");
  EXPECT_EQ(selectionNames(scene), "");  // what was selected before: nothing still there

  EXPECT_EQ(VeskRedo(&scene), SceneMember::kObject);
  EXPECT_EQ(objectNames(scene), "b d");
  EXPECT_EQ(VeskRedo(&scene), kVeskUndoNothing);
  EXPECT_EQ(VeskUndo(&scene), kVeskUndoDeleted);
  EXPECT_EQ(objectNames(scene), "a b c d");
}

TEST_F(UndoTest, SelectionsRenamesAndGroupsUndoAndRedo) {
  for (const char* n : {"a", "b", "c"}) object(n);
  new Group(&scene, "|TORVA_GROUP1");
  scene.select(scene.memberData("a"));
  VeskUndoAddSelect(&scene);
  scene.select(scene.memberData("b"));
  scene.selectAdd(scene.memberData("c"));

  VeskUndoAddRename(&scene, "c", "sea");
  scene.memberData("c")->rename("sea");

  qrArrayClass<SceneMember*> moved;
  moved.add(scene.memberData("b"));
  VeskUndoAddGroup(moved);
  DAGNode::asNode(scene.memberData("b"))->setParent("|TORVA_GROUP1");

  EXPECT_EQ(VeskUndo(&scene), kVeskUndoGrouped);
  EXPECT_EQ(parentOf("b"), "root");
  EXPECT_EQ(VeskUndo(&scene), SceneMember::kObject);
  EXPECT_NE(scene.memberData("c"), nullptr);
  EXPECT_EQ(scene.memberData("sea"), nullptr);
  EXPECT_EQ(VeskUndo(&scene), 0);
  // Whatever a step did, the members selected before an undo or redo are
  // selected after it.
  EXPECT_EQ(selectionNames(scene), "b c");
  EXPECT_EQ(state(), "u0 r3");

  EXPECT_EQ(VeskRedo(&scene), 0);
  EXPECT_EQ(VeskRedo(&scene), SceneMember::kObject);
  EXPECT_NE(scene.memberData("sea"), nullptr);
  EXPECT_EQ(VeskRedo(&scene), kVeskUndoGrouped);
  EXPECT_EQ(parentOf("b"), "|TORVA_GROUP1");
  EXPECT_EQ(state(), "u3 r0");
}

TEST_F(UndoTest, ARenameOvertakenByAnotherIsUsedUpWithoutChange) {
  object("a");
  VeskUndoAddRename(&scene, "a", "b");
  scene.memberData("a")->rename("b");
  scene.memberData("b")->rename("c");
  EXPECT_EQ(VeskUndo(&scene), kVeskUndoNothing);
  EXPECT_EQ(objectNames(scene), "c");
  EXPECT_EQ(state(), "u0 r1");
}

// Text edits: the block, every track and the block's character objects.
TEST_F(UndoTest, TextChangesComeBackWithTheirCharacters) {
  auto* block = new TextBlock(&scene, "Title");
  for (int i = 0; i < 2; ++i) {
    block->AddChar(new TextChar)->code = static_cast<unsigned short>('a' + i);
    const std::string face = "face" + std::to_string(i), name = "Title " + std::string(1, char('a' + i));
    new ProfileT(&scene, face.c_str(), block, i);
    (new ObjectX(&scene, name.c_str()))->setFaceProfile(face.c_str());
  }
  auto* track = new AnimTrack(&scene, "Object Track", AnimTrack::kObjectTrack);
  qrArrayClass<Object*> all;
  block->CollectAllObjects(all);
  track->setObjectList(all);

  qrArrayClass<SceneMember*> list;
  list.add(block);
  list.add(track);
  for (int i = 0; i < all.count; ++i) list.add(all.data[i]);
  VeskUndoAddTextModify(list, false);
  // The edit: the last character goes.
  scene.select(scene.memberData("Title b"));
  TorvaObjectManager::DeleteSelectionFromTextBlocks(&scene, false);
  block->DeleteCharIndex(1);
  ASSERT_EQ(objectNames(scene), "Title a");

  EXPECT_EQ(VeskUndo(&scene), kVeskUndoText);
  EXPECT_EQ(objectNames(scene), "Title a Title b");
  auto* restored = static_cast<TextBlock*>(scene.textBlock("Title"));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->charCount(), 2);
  EXPECT_EQ(static_cast<AnimTrack*>(scene.animTrack(0))->getObjectNameCount(), 2);

  EXPECT_EQ(VeskRedo(&scene), kVeskUndoText);
  EXPECT_EQ(objectNames(scene), "Title a");
  EXPECT_EQ(static_cast<TextBlock*>(scene.textBlock("Title"))->charCount(), 1);
  EXPECT_EQ(VeskUndo(&scene), kVeskUndoText);
  EXPECT_EQ(objectNames(scene), "Title a Title b");
}

TEST_F(UndoTest, RunningOutOfMemoryWhileRecordingClearsTheHistoryAndTheEditGoesAhead) {
  object("ball");
  VeskUndoAddModify(scene.memberData("ball"), false);
  VeskUndoAddSelect(&scene);
  ASSERT_EQ(state(), "u2 r0");
  starveSlot(2);
  VeskUndoAddModify(scene.memberData("ball"), false);  // must not throw
  EXPECT_EQ(state(), "u0 r0");
  EXPECT_EQ(VeskUndo(&scene), kVeskUndoNothing);
  // The ring works again afterwards.
  setX("ball", 1);
  VeskUndoAddModify(scene.memberData("ball"), false);
  setX("ball", 2);
  EXPECT_EQ(VeskUndo(&scene), SceneMember::kObject);
  EXPECT_DOUBLE_EQ(x("ball"), 1);
}

// Undo and redo record their inverse first; when that runs out of memory
// the step they work through is still applied whole, and only then is the
// history cleared.
TEST_F(UndoTest, RunningOutOfMemoryWhileUndoingKeepsTheStepWhole) {
  struct Case {
    const char* label;
    void (*record)(SceneX&);
    double xAfter;
    const char* objects;
    const char* state;
  };
  // A creation's step is its own inverse: taking it back needs no memory
  // and keeps it to redo.
  const Case cases[] = {
      {"modify", [](SceneX& s) { VeskUndoAddModify(s.memberData("ball"), false); }, 1, "ball", "u0 r0"},
      {"create", [](SceneX& s) { VeskUndoAddCreate(s.memberData("ball")); }, -1, "", "u0 r1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (int i = scene.objectCount() - 1; i >= 0; --i) scene.deleteMember(scene.object(i));
    VeskUndoStacksize(&scene, 3);
    object("ball");
    setX("ball", 1);
    c.record(scene);
    setX("ball", 2);
    starveSlot(3);  // the spare slot
    EXPECT_NE(VeskUndo(&scene), kVeskUndoNothing);
    EXPECT_DOUBLE_EQ(x("ball"), c.xAfter);
    EXPECT_EQ(objectNames(scene), c.objects);
    EXPECT_EQ(state(), c.state);
  }
}

}  // namespace
