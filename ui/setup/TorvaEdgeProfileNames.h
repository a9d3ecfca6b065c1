// The built-in bevel-profile library as the edge menus show it: each
// library profile's display name (its stored name but for a few renamed
// ones) and the menu's groups.
#pragma once

namespace edgenames {

constexpr int kEdgeProfileCount = 107;

struct MenuGroup {
  const char* title;
  const char* const* names;
  int count;
};

// The display name of library profile i (null outside the library).
const char* DisplayName(int i);
// The position of a display name in the library, -1 when absent.
int DisplayIndex(const char* name);
// The display name of the library profile stored under that name; null
// for any other name (custom edges, other profiles).
const char* DisplayNameOfStored(const char* stored);
// The menu's groups in menu order.
const MenuGroup* Groups(int* count);

}  // namespace edgenames
