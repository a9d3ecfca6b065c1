// The order in which a transition's top-level elements launch, and the
// evaluation order and launch slots the bake derives from it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "animation/AnimTransition.h"
#include "core/Bounds3.h"
#include "core/zRand.h"
#include "platform/toolbox/EventManager.h"
#include "scene/Group.h"
#include "scene/Object.h"
#include "scene/Scene.h"
#include "scene/unionBounds.h"

namespace {

using Seq = AnimSequenceParams;

bool isSelectionType(int type) { return type == Seq::eSelection || type == Seq::eRevSelection; }

// A seed of 0 or 1 asks for a new one, so a fresh seed is never below 2.
int freshSeed() {
  const uint32_t ticks = TickCount() & 0x7fffffff;
  return ticks < 2 ? static_cast<int>(ticks) + 2 : static_cast<int>(ticks);
}

// Whether entry j of the placement sort launches before entry i.
bool comesFirst(int type, const Bounds3& bi, const Bounds3& bj) {
  constexpr double kRow = 0.01;
  switch (type) {
    case Seq::eTopBottom: {
      const double d = bj.maxY - bi.maxY;
      return std::fabs(d) < kRow ? bi.minX > bj.minX : d >= kRow;
    }
    case Seq::eBottomTop: {
      const double d = bj.minY - bi.minY;
      return std::fabs(d) < kRow ? bj.maxX > bi.maxX : d <= -kRow;
    }
    case Seq::eLeftRight: {
      const double d = bj.minX - bi.minX;
      return std::fabs(d) < kRow ? bj.maxY > bi.maxY : d <= -kRow;
    }
    default: {  // RightLeft
      const double d = bj.maxX - bi.maxX;
      return std::fabs(d) < kRow ? bi.minY > bj.minY : d >= kRow;
    }
  }
}

}  // namespace

bool AnimTransition::isTopLevelElement(int i) {
  if (i < 0 || i >= elems.count) return false;
  AnimElementCache* e = elems.data[i];
  if (e->getGroup()) return true;
  Object* object = e->getObject();
  DAGNode* parent = object ? object->parent() : nullptr;
  return parent && parent->isRoot();
}

void AnimTransition::clearLaunchOrder() {
  qrArrayClass<int> none;
  launchOrder.swap(none);
}

void AnimTransition::reverseLaunchOrder() { std::reverse(launchOrder.data, launchOrder.data + launchOrder.count); }

namespace {

// The world box a placement order sorts an element by: its object's, or
// the union of its group node's children.
Bounds3 placementBox(AnimElementCache* e) {
  if (Group* node = e->getGroup()) {
    Bounds3 box;
    for (int c = 0; c < node->children(); ++c) {
      DAGNode* child = node->child(c);
      if (auto* object = dynamic_cast<Object*>(child))
        unionBounds(box, object->worldBounds(1));
      else if (child)
        unionBounds(box, child->worldBounds());
    }
    return box;
  }
  if (Object* object = e->getObject()) return object->worldBounds(1);
  return Bounds3();
}

// The seeded shuffle: the same seed gives the same order at every bake.
void shuffle(qrArrayClass<int>& order, int seed) {
  zRand(static_cast<long>(seed) + 1);
  for (int i = 1; i < order.count; ++i) {
    const float r = zRand(0);
    int j = static_cast<int>(static_cast<float>(i + 1) * r);
    if (j > i) j = i;  // a draw that rounds up to 1 stays inside the list
    if (j != 0) std::swap(order.data[i], order.data[i - j]);
  }
}

}  // namespace

void AnimTransition::calcLaunchOrder() {
  setUpGroupHierarchy(elems, groups, nullptr);
  const int type = sequenceParams.launchType;
  // A selection order is made once and kept until it is cleared.
  if (launchOrder.count > 0 && isSelectionType(type)) return;
  // The seed is kept with the transition, so a shuffle repeats at every
  // later bake and after loading.
  if (sequenceParams.launchSeed < 2) sequenceParams.launchSeed = freshSeed();
  clearLaunchOrder();

  qrArrayClass<int> candidates;
  for (int i = 0; i < elems.count; ++i)
    if (isTopLevelElement(i)) candidates.add(i);
  const int n = candidates.count;

  if (isSelectionType(type)) {
    const bool reverse = type == Seq::eRevSelection;
    std::vector<char> taken(static_cast<size_t>(elems.count), 0);
    const int picked = scene ? scene->selectedCount() : 0;
    for (int s = 0; s < picked; ++s) {
      SceneMember* member = scene->selected(reverse ? picked - 1 - s : s);
      if (!member) continue;
      int index = -1;
      if (member->memberType() == SceneMember::kGroup)
        findElem(elems, dynamic_cast<Group*>(member), &index);
      else
        findElem(elems, dynamic_cast<Object*>(member), &index);
      if (index < 0 || taken[index] || !isTopLevelElement(index)) continue;
      taken[index] = 1;
      launchOrder.add(index);
    }
    for (int c = 0; c < n; ++c) {
      const int index = candidates.data[reverse ? n - 1 - c : c];
      if (!taken[index]) launchOrder.add(index);
    }
    return;
  }

  launchOrder = candidates;
  switch (type) {
    case Seq::eRevBirth: reverseLaunchOrder(); break;
    case Seq::eRandom: shuffle(launchOrder, sequenceParams.launchSeed); break;
    case Seq::eTopBottom:
    case Seq::eBottomTop:
    case Seq::eLeftRight:
    case Seq::eRightLeft: {
      std::vector<Bounds3> boxes;
      for (int i = 0; i < n; ++i) boxes.push_back(placementBox(elems.data[launchOrder.data[i]]));
      // An exchange sort: equal keys keep the order it leaves them in.
      for (int i = 0; i + 1 < n; ++i)
        for (int j = i + 1; j < n; ++j)
          if (comesFirst(type, boxes[i], boxes[j])) {
            std::swap(launchOrder.data[i], launchOrder.data[j]);
            std::swap(boxes[i], boxes[j]);
          }
      break;
    }
    default: break;  // Birth, and any other code
  }
}

// The copy holds every element once: the source's entries that name one of
// this transition's elements, in their order, then the others in element
// order. An empty order stays empty (a selection order is then taken at the
// next bake).
void AnimTransition::copyLaunchOrderFrom(const AnimTransition& src) {
  if (&src == this) return;
  qrArrayClass<int> order;
  if (src.launchOrder.count > 0) {
    const int n = elems.count;
    std::vector<char> taken(static_cast<size_t>(n), 0);
    for (int i = 0; i < src.launchOrder.count; ++i) {
      const int k = src.launchOrder.data[i];
      if (k < 0 || k >= n || taken[k]) continue;
      taken[k] = 1;
      order.add(k);
    }
    for (int k = 0; k < n; ++k)
      if (!taken[k]) order.add(k);
  }
  launchOrder.swap(order);
}

void AnimTransition::calcEvalOrder() {
  const int n = elems.count;
  std::vector<char> top(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) top[i] = isTopLevelElement(i);

  // The stored entries that may stand at a top-level position, each once;
  // the top-level elements the order leaves out follow in element order.
  std::vector<char> used(static_cast<size_t>(n), 0);
  std::vector<int> queue;
  for (int i = 0; i < launchOrder.count; ++i) {
    const int k = launchOrder.data[i];
    if (k < 0 || k >= n || used[k] || !top[k]) continue;
    used[k] = 1;
    queue.push_back(k);
  }
  for (int k = 0; k < n; ++k)
    if (top[k] && !used[k]) queue.push_back(k);

  evalOrder.count = 0;
  size_t next = 0;
  for (int j = 0; j < n; ++j) evalOrder.add(launchOrder.count > 0 && top[j] ? queue[next++] : j);

  launchSlots.expandTo(n);
  slotCount = 0;
  for (int j = 0; j < n; ++j) {
    const int k = evalOrder.data[j];
    const bool moving = k < moves.count && moves.data[k];
    launchSlots.data[k] = elems.data[k]->isAnimated && moving ? slotCount++ : -1;
  }
  // The objects of a group launch with their group.
  for (int j = 0; j < n; ++j) {
    const int k = evalOrder.data[j];
    Object* object = elems.data[k]->getObject();
    if (!elems.data[k]->isAnimated || launchSlots.data[k] != -1 || !object) continue;
    AnimGroup* group = findGroup(groups, object, nullptr);
    int g = -1;
    if (group && findElem(elems, group->getGroup(), &g)) launchSlots.data[k] = launchSlots.data[g];
  }
}
