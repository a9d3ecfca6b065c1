#include "scene/DAGNodeChildren.h"

#include "core/Diagnostics.h"

namespace {

int lowbit(int k) { return k & -k; }

// Below this many empty slots a list is never compacted: small lists would
// otherwise copy themselves on every other removal.
constexpr int kMinGaps = 16;

}  // namespace

int DAGNodeChildren::add(const NameTag& tag) {
  slots.emplace_back(std::in_place, tag);
  if (tree.empty()) tree.push_back(0);
  // The new count node covers (k - lowbit(k), k]: its own slot plus the
  // nodes that already sum the slots before it in that range.
  const int k = static_cast<int>(slots.size());
  int sum = 1;
  for (int j = k - 1; j > k - lowbit(k); j -= lowbit(j)) sum += tree[j];
  tree.push_back(sum);
  ++live;
  return k - 1;
}

void DAGNodeChildren::empty(int slot) {
  slots[slot].reset();
  for (int k = slot + 1; k < static_cast<int>(tree.size()); k += lowbit(k)) --tree[k];
  --live;
  // Empty slots at the end go at once: nothing counts on them.
  while (!slots.empty() && !slots.back()) {
    slots.pop_back();
    tree.pop_back();
  }
}

bool DAGNodeChildren::remove(const NameTag& tag, int slot) {
  const int n = static_cast<int>(slots.size());
  if (slot < 0 || slot >= n || !slots[slot] || *slots[slot] != tag) {
    slot = -1;
    for (int s = 0; s < n && slot < 0; ++s)
      if (slots[s] && *slots[s] == tag) slot = s;
    if (slot < 0) return false;
  }
  empty(slot);
  return true;
}

void DAGNodeChildren::removeAt(int i) { empty(slotOf(i)); }

int DAGNodeChildren::slotOf(int i) const {
  HV_CHECK(i >= 0 && i < live, "child index out of range");
  const int n = static_cast<int>(slots.size());
  if (live == n) return i;
  // The smallest k whose count of filled slots up to k reaches i + 1.
  int k = 0, remaining = i + 1;
  int step = 1;
  while (step * 2 <= n) step *= 2;
  for (; step > 0; step /= 2) {
    if (k + step <= n && tree[k + step] < remaining) {
      k += step;
      remaining -= tree[k];
    }
  }
  return k;  // slot k, counted from 0, is the (k + 1)-th counted from 1
}

bool DAGNodeChildren::compactIfSparse(const std::function<void(const NameTag&, int)>& moved) {
  const int gaps = static_cast<int>(slots.size()) - live;
  if (gaps < kMinGaps || gaps <= live) return false;
  std::vector<std::optional<NameTag>> packed;
  packed.reserve(static_cast<size_t>(live));
  for (std::optional<NameTag>& s : slots)
    if (s) packed.emplace_back(std::in_place, *s);
  slots.swap(packed);
  tree.assign(slots.size() + 1, 0);
  for (int k = 1; k < static_cast<int>(tree.size()); ++k) {
    tree[k] += 1;
    const int up = k + lowbit(k);
    if (up < static_cast<int>(tree.size())) tree[up] += tree[k];
  }
  for (int s = 0; s < live; ++s) moved(*slots[s], s);
  return true;
}
