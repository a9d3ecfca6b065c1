// The undo ring: slot arithmetic and who owns the snapshot scenes. Run under
// the sanitizers, a snapshot freed twice, freed while its names still point
// into it, or never freed fails the test.
#include <gtest/gtest.h>

#include "scene/SceneX.h"
#include "scene/UndoItem.h"
#include "scene/UndoX.h"
#include "tests/scene/SceneTestKinds.h"

using namespace scenetest;

namespace {

// A snapshot scene holding one member, with the slot naming it.
SceneX* snapshot(int step) {
  auto* s = new SceneX("snapshot");
  plain<SceneMember::kMaterial>(*s, ("m" + std::to_string(step)).c_str());
  return s;
}

// Records a step the way the scene API does; the param tells steps apart.
int record(UndoX& ring, int step) {
  int slot = ring.GetUndoStackSlot();
  if (slot < 0) return slot;
  SceneX* s = snapshot(step);
  ring.SetSlot(slot, UndoItem::kModify, step, s);
  ring.slot(slot)->names.add(NameTag(&s->memberRegistry(), ("m" + std::to_string(step)).c_str()));
  ++ring.undoCount;
  return slot;
}

std::vector<int> params(const UndoX& ring, int first, int n) {
  std::vector<int> out;
  for (int i = first; i < first + n; ++i) out.push_back(ring.slot(i)->param);
  return out;
}

}  // namespace

TEST(UndoX, ANewRingHasSixEmptySlots) {
  SceneX scene;
  UndoX* ring = scene.getUndoredo();
  EXPECT_EQ(ring, scene.getUndoredo());
  EXPECT_EQ(ring->getStacksize(), 5);
  EXPECT_EQ(ring->slotCount(), 6);
  EXPECT_EQ(ring->undoCount, 0);
  EXPECT_EQ(ring->redoCount, 0);
  EXPECT_EQ(ring->slot(0)->kind, UndoItem::kModify);
  EXPECT_EQ(ring->GetUndoStackSlot(), 0);
}

TEST(UndoX, AFullRingDropsTheOldestStep) {
  UndoX ring;
  for (int step = 1; step <= 5; ++step) EXPECT_EQ(record(ring, step), step - 1);
  EXPECT_EQ(ring.undoCount, 5);
  EXPECT_EQ(record(ring, 6), 4);
  EXPECT_EQ(ring.undoCount, 5);
  EXPECT_EQ(params(ring, 0, 5), (std::vector<int>{2, 3, 4, 5, 6}));
  // The spare slot never moved and holds nothing.
  EXPECT_EQ(ring.slot(5)->snapshot, nullptr);
  for (int step = 7; step <= 12; ++step) record(ring, step);
  EXPECT_EQ(params(ring, 0, 5), (std::vector<int>{8, 9, 10, 11, 12}));
}

TEST(UndoX, UndoAndRedoMoveStepsBetweenTheRanges) {
  UndoX ring;
  for (int step = 1; step <= 4; ++step) record(ring, step);
  // Undo twice the way the recorder does: present state into the spare
  // slot, apply, free, swap.
  for (int k = 0; k < 2; ++k) {
    const int spare = ring.getStacksize();
    ring.SetSlot(spare, UndoItem::kModify, 100 + k, snapshot(100 + k));
    --ring.undoCount;
    ring.FreeSlot(ring.undoCount);
    ring.SwapUndos(ring.undoCount, spare);
    ++ring.redoCount;
  }
  EXPECT_EQ(ring.undoCount, 2);
  EXPECT_EQ(ring.redoCount, 2);
  EXPECT_EQ(params(ring, 0, 4), (std::vector<int>{1, 2, 101, 100}));
  // A new step makes the undone ones unreachable.
  EXPECT_EQ(ring.GetUndoStackSlot(), 2);
  EXPECT_EQ(ring.redoCount, 0);
  EXPECT_EQ(ring.slot(2)->snapshot, nullptr);
  EXPECT_EQ(ring.slot(3)->snapshot, nullptr);
  EXPECT_NE(ring.slot(1)->snapshot, nullptr);
}

TEST(UndoX, SizesAndClearing) {
  UndoX ring;
  for (int step = 1; step <= 3; ++step) record(ring, step);
  ring.setStacksize(3);
  EXPECT_EQ(ring.slotCount(), 4);
  EXPECT_EQ(ring.undoCount + ring.redoCount, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ring.slot(i)->snapshot, nullptr);

  record(ring, 1);
  ring.Clear();
  EXPECT_EQ(ring.undoCount, 0);
  EXPECT_EQ(ring.slot(0)->snapshot, nullptr);
  EXPECT_EQ(ring.slot(0)->names.count, 0);

  ring.setStacksize(0);
  EXPECT_EQ(ring.slotCount(), 0);
  EXPECT_EQ(ring.GetUndoStackSlot(), -1);
  ring.setStacksize(-4);
  EXPECT_EQ(ring.GetUndoStackSlot(), -1);
  // A size from a damaged preferences file is capped, not allocated.
  ring.setStacksize(2000000000);
  EXPECT_EQ(ring.getStacksize(), UndoX::kMaxStackSize);
  EXPECT_EQ(ring.slotCount(), UndoX::kMaxStackSize + 1);
  // Indexes outside the ring are ignored.
  ring.FreeSlot(-1);
  ring.ClearSlot(UndoX::kMaxStackSize + 1);
  ring.SwapUndos(0, 5000);
}

TEST(UndoX, ClearingASlotHandsItsSnapshotOver) {
  UndoX ring;
  record(ring, 1);
  SceneX* taken = ring.slot(0)->snapshot;
  ring.ClearSlot(0);
  EXPECT_EQ(ring.slot(0)->snapshot, nullptr);
  EXPECT_EQ(ring.slot(0)->names.count, 0);
  ring.FreeSlot(0);  // nothing left to free: the scene is ours
  EXPECT_EQ(taken->materialCount(), 1);
  delete taken;
}

TEST(UndoX, ItemsShareASnapshotOnlyUntilOneLetsGo) {
  UndoItem a, b;
  a.kind = UndoItem::kRename;
  a.param = 7;
  a.stepFlag = true;
  a.snapshot = snapshot(1);
  a.names.add(NameTag(&a.snapshot->memberRegistry(), "old"));
  a.names.add(NameTag(&a.snapshot->memberRegistry(), "new"));
  b.names.add(NameTag(&NameTag::defaultRegistry, "stale"));
  b = a;
  EXPECT_EQ(b.kind, UndoItem::kRename);
  EXPECT_EQ(b.param, 7);
  EXPECT_FALSE(b.stepFlag);
  EXPECT_EQ(b.snapshot, a.snapshot);
  EXPECT_EQ(b.names.count, 2);
  EXPECT_STREQ(b.names.data[1].name(), "new");
  a.clear();  // a gives it up; b frees it when it goes
}

// The leak checker of the test build is this test's assertion: a snapshot or
// name that outlived its scene would be reported as a leak and fail the run.
TEST(UndoX, TheRingGoesWithItsScene) {
  auto* scene = new SceneX;
  UndoX* ring = scene->getUndoredo();
  for (int step = 1; step <= 7; ++step) record(*ring, step);
  delete scene;  // every snapshot with it, names first
}
