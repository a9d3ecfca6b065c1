#include "geometry/Index.h"

#include <algorithm>

Index::Index(qrArrayClass<Comparable*> items) {
  const int n = items.count;
  if (n <= 0) return;
  qrArrayClass<int> order;
  order.expandTo(n);
  for (int k = 0; k < n; ++k) order.data[k] = k;
  // The comparison is passed as a closure, so no process-wide sort context is
  // needed; the stable sort picks the same representative on every run.
  Comparable* const* list = items.data;
  std::stable_sort(order.data, order.data + n, [list](int a, int b) { return list[a]->compare(*list[b]) < 0; });

  references.expandTo(n);
  unique.add(list[order.data[0]]);
  references.data[order.data[0]] = 0;
  for (int k = 1; k < n; ++k) {
    const int prev = order.data[k - 1], cur = order.data[k];
    if (list[prev]->compare(*list[cur]) != 0)
      references.data[cur] = unique.add(list[cur]);
    else
      references.data[cur] = references.data[prev];
  }
}
