// Launch orders: the nine launch types, seeds, stored selection orders,
// reversing and clearing, and the evaluation order and slots the bake
// derives from an order, whatever the stored order holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "scene/Group.h"
#include "tests/animation/AnimTransitionTestSupport.h"

using namespace animtest;
using Seq = AnimSequenceParams;

namespace {

std::vector<int> orderOf(TransitionSample& s, int type, int seed = 0) {
  s.transition.getSequenceParams().launchType = type;
  s.transition.getSequenceParams().launchSeed = seed;
  s.transition.clearLaunchOrder();
  s.transition.calcLaunchOrder();
  return listOf(s.transition.launchOrder);
}

bool isPermutation(std::vector<int> order, int n) {
  std::sort(order.begin(), order.end());
  for (int i = 0; i < n; ++i)
    if (static_cast<int>(order.size()) != n || order[i] != i) return false;
  return true;
}

// Boxes (2 units wide) at these centres: tops 1, 6, 4, -3; lefts -1, 9, -11, 4.
const std::vector<Vector3> kScattered = {{0, 0, 0}, {10, 5, 0}, {-10, 3, 0}, {5, -4, 0}};

TEST(AnimTransitionLaunchOrder, EveryLaunchTypeGivesItsOrder) {
  struct Case {
    int type;
    std::vector<int> order;
  };
  const Case cases[] = {
      {Seq::eBirth, {0, 1, 2, 3}},     {Seq::eRevBirth, {3, 2, 1, 0}},
      {Seq::eSelection, {2, 0, 1, 3}}, {Seq::eRevSelection, {0, 2, 3, 1}},
      {Seq::eTopBottom, {1, 2, 0, 3}}, {Seq::eBottomTop, {3, 0, 2, 1}},
      {Seq::eLeftRight, {2, 0, 3, 1}}, {Seq::eRightLeft, {1, 3, 0, 2}},
      {10199, {0, 1, 2, 3}},  // an unknown code launches by birth
  };
  for (const Case& c : cases) {
    TransitionSample s(4, kScattered);
    s.scene.select(s.boxes[2]);
    s.scene.selectAdd(s.boxes[0]);
    EXPECT_EQ(orderOf(s, c.type), c.order) << "launch type " << c.type;
  }
}

// Within 0.01 of each other two boxes share a row (or column), and the
// second rule of each placement order decides.
TEST(AnimTransitionLaunchOrder, PlacementOrdersBreakTiesWithinARow) {
  struct Case {
    int type;
    std::vector<Vector3> places;
    std::vector<int> order;
  };
  const Case cases[] = {
      {Seq::eTopBottom, {{5, 0.005, 0}, {0, 0, 0}}, {1, 0}},  // the leftmost first
      {Seq::eTopBottom, {{5, 0.02, 0}, {0, 0, 0}}, {0, 1}},   // two rows: the higher first
      {Seq::eBottomTop, {{0, 0.005, 0}, {5, 0, 0}}, {1, 0}},  // the rightmost first
      {Seq::eLeftRight, {{0.005, 0, 0}, {0, 5, 0}}, {1, 0}},  // the highest first
      {Seq::eRightLeft, {{0, 5, 0}, {0.005, 0, 0}}, {1, 0}},  // the lowest first
  };
  for (const Case& c : cases) {
    TransitionSample s(2, c.places);
    EXPECT_EQ(orderOf(s, c.type), c.order) << "launch type " << c.type;
  }
}

TEST(AnimTransitionLaunchOrder, ARandomOrderRepeatsForItsSeed) {
  TransitionSample s(8);
  const std::vector<int> first = orderOf(s, Seq::eRandom, 0);
  const int seed = s.transition.getSequenceParams().launchSeed;
  EXPECT_GE(seed, 2);  // the tick count, stored with the transition
  EXPECT_TRUE(isPermutation(first, 8));
  s.transition.calcLaunchOrder();
  EXPECT_EQ(listOf(s.transition.launchOrder), first);
  EXPECT_EQ(orderOf(s, Seq::eRandom, seed), first);
  bool shuffled = false;
  for (int other = 2; other < 12; ++other) {
    const std::vector<int> order = orderOf(s, Seq::eRandom, other);
    EXPECT_TRUE(isPermutation(order, 8));
    shuffled = shuffled || order != std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7};
  }
  EXPECT_TRUE(shuffled);
  // A stored seed stays; a seed of 1 asks for a new one too.
  orderOf(s, Seq::eBirth, 5);
  EXPECT_EQ(s.transition.getSequenceParams().launchSeed, 5);
  orderOf(s, Seq::eBirth, 1);
  EXPECT_GE(s.transition.getSequenceParams().launchSeed, 2);
}

// A selection order read from a file is used as it stands.
TEST(AnimTransitionLaunchOrder, AStoredSelectionOrderStandsUntilCleared) {
  TransitionSample s(3);
  s.transition.getSequenceParams().launchType = Seq::eSelection;
  setList(s.transition.launchOrder, {1, 2, 0});
  AnimTransition t(&s.scene, nullptr);
  ASSERT_EQ(read(t, body(write(s.transition))), 0);
  s.scene.select(s.boxes[2]);
  t.calcLaunchOrder();
  EXPECT_EQ(listOf(t.launchOrder), (std::vector<int>{1, 2, 0}));
  t.clearLaunchOrder();
  EXPECT_EQ(t.launchOrder.capacity, 0);
  t.calcLaunchOrder();
  EXPECT_EQ(listOf(t.launchOrder), (std::vector<int>{2, 0, 1}));
  // Any other type is worked out afresh at every bake.
  t.getSequenceParams().launchType = Seq::eRevBirth;
  t.calcLaunchOrder();
  EXPECT_EQ(listOf(t.launchOrder), (std::vector<int>{2, 1, 0}));
}

TEST(AnimTransitionLaunchOrder, ReverseTurnsTheOrderAround) {
  TransitionSample s(1);
  s.transition.reverseLaunchOrder();
  EXPECT_EQ(s.transition.launchOrder.count, 0);
  setList(s.transition.launchOrder, {0, 3, 1, 2});
  s.transition.reverseLaunchOrder();
  EXPECT_EQ(listOf(s.transition.launchOrder), (std::vector<int>{2, 1, 3, 0}));
}

TEST(AnimTransitionLaunchOrder, ACameraTrackHasNoOrder) {
  TransitionSample s(0);
  s.useCamera();
  EXPECT_EQ(orderOf(s, Seq::eRevBirth), std::vector<int>{});
  s.sizeLists();
  s.transition.calcEvalOrder();
  EXPECT_EQ(listOf(s.transition.evalOrder), std::vector<int>{0});
  EXPECT_EQ(s.transition.launchSlots.data[0], 0);
}

// The objects of a group are not in the order; the group's record is, and
// the objects launch in its slot.
TEST(AnimTransitionLaunchOrder, GroupedObjectsLaunchWithTheirGroup) {
  TransitionSample s(3);
  AnimTransition& t = s.transition;
  qrArrayClass<SceneMember*> pair;
  pair.add(s.boxes[1]);
  pair.add(s.boxes[2]);
  AnimGroup* group = t.makeGroup(&s.scene, "pair", pair, AnimGroup::kSoft);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(t.getElemList().count, 4);
  int g = -1, free = -1, b1 = -1, b2 = -1;
  AnimTrackSegment::findElem(t.getElemList(), group->getGroup(), &g);
  AnimTrackSegment::findElem(t.getElemList(), s.boxes[0], &free);
  AnimTrackSegment::findElem(t.getElemList(), s.boxes[1], &b1);
  AnimTrackSegment::findElem(t.getElemList(), s.boxes[2], &b2);

  // Reversed element order: of the top-level elements the later comes first.
  const std::vector<int> order = orderOf(s, Seq::eRevBirth);
  EXPECT_EQ(order, (std::vector<int>{std::max(g, free), std::min(g, free)}));
  s.sizeLists();
  for (int k : {b1, b2}) t.moves.data[k] = false;  // they ride on the group
  t.calcEvalOrder();
  // The top-level positions take the order's entries; the grouped objects keep theirs.
  std::vector<int> eval = {0, 1, 2, 3};
  std::swap(eval[g], eval[free]);
  EXPECT_EQ(listOf(t.evalOrder), eval);
  EXPECT_EQ(t.slotCount, 2);
  EXPECT_EQ(t.launchSlots.data[order[0]], 0);
  EXPECT_EQ(t.launchSlots.data[order[1]], 1);
  EXPECT_EQ(t.launchSlots.data[b1], t.launchSlots.data[g]);
  EXPECT_EQ(t.launchSlots.data[b2], t.launchSlots.data[g]);
}

// Whatever the stored order holds (too few entries, entries out of range
// or repeated, records whose member was deleted), the evaluation order
// names every element once and the moving ones get slots 0, 1, 2, ...
TEST(AnimTransitionLaunchOrder, TheEvaluationOrderNamesEveryElementOnce) {
  struct Case {
    std::vector<int> stored;
    int deleted;  // the box deleted from the scene, or -1
    std::vector<int> eval;
  };
  const Case cases[] = {
      {{3, 1, 0, 2}, -1, {3, 1, 0, 2}},     {{}, -1, {0, 1, 2, 3}},          {{2, 0}, -1, {2, 0, 1, 3}},
      {{3, 3, 9, -1, 1}, -1, {3, 1, 0, 2}}, {{1, 2, 0, 3}, 1, {2, 1, 0, 3}},
  };
  for (const Case& c : cases) {
    TransitionSample s(4);
    if (c.deleted >= 0) s.scene.deleteMember(s.boxes[c.deleted]);
    setList(s.transition.launchOrder, c.stored);
    s.sizeLists();
    if (c.deleted >= 0) s.transition.moves.data[c.deleted] = false;
    s.transition.calcEvalOrder();
    EXPECT_EQ(listOf(s.transition.evalOrder), c.eval);
    int slot = 0;
    for (int k : c.eval) EXPECT_EQ(s.transition.launchSlots.data[k], k == c.deleted ? -1 : slot++);
    EXPECT_EQ(s.transition.slotCount, slot);
  }
}

}  // namespace
