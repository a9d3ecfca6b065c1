#pragma once

#include "core/qrArrayClass.h"
#include "geometry/ScratchArray.h"

// Classes of indices joined pairwise; every class is named by its smallest
// index, so the result does not depend on the order of the joins.
class UnionFind {
 public:
  explicit UnionFind(int n) {
    parent.expandTo(n);
    for (int k = 0; k < n; ++k) parent.data[k] = k;
  }

  int find(int v) {
    int root = v;
    while (parent.data[root] != root) root = parent.data[root];
    while (parent.data[v] != root) {  // path compression
      const int up = parent.data[v];
      parent.data[v] = root;
      v = up;
    }
    return root;
  }

  // Joins the classes of a and b; false when they were one already.
  bool join(int a, int b) {
    a = find(a);
    b = find(b);
    if (a == b) return false;
    if (a < b)
      parent.data[b] = a;
    else
      parent.data[a] = b;
    return true;
  }

 private:
  ScratchArray<int> parent;
};
