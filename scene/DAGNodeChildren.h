// DAGNodeChildren: a graph node's children, by name, in the order they came.
//
// Closing a scene takes every node out of its parent, and a parent may hold
// hundreds of thousands of children: removal must not search or shift. A
// removed child leaves an empty slot behind, and a count tree over the slots
// (a Fenwick tree) finds the i-th child among the filled slots in
// logarithmic time. Each child is removed through the slot it was given when
// added (its owner keeps it); the list closes its gaps once they outnumber
// the children, and reports the new slots then.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/NameTag.h"

class DAGNodeChildren {
 public:
  int count() const { return live; }
  // The i-th child, 0 <= i < count().
  const NameTag& at(int i) const { return *slots[slotOf(i)]; }

  // Appends a child; returns its slot.
  int add(const NameTag& tag);
  // Removes the child in `slot` when that slot holds the tag, else the first
  // child with the tag; false when none has it.
  bool remove(const NameTag& tag, int slot);
  // Removes the i-th child.
  void removeAt(int i);

  // Closes the gaps when they outnumber the children, telling `moved` the
  // new slot of every child; false when nothing moved.
  bool compactIfSparse(const std::function<void(const NameTag&, int)>& moved);

 private:
  int slotOf(int i) const;
  void empty(int slot);

  // Plain vectors: an empty list (most nodes have no children) allocates nothing.
  std::vector<std::optional<NameTag>> slots;
  // tree[k] counts the filled slots in (k - lowbit(k), k], slots numbered
  // from 1; tree[0] is unused, and the tree is empty until the first child.
  std::vector<int> tree;
  int live = 0;
};
