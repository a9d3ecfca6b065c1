#pragma once
// A menu: its number, title and items. Texts are Mac OS Roman.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct MenuItem {
  std::string text;
  uint8_t commandKey = 0;  // the character typed with Command; 0 for none
  uint8_t mark = 0;        // the mark character drawn before the text; 0 for none
  int16_t style = 0;       // text face bits
  bool enabled = true;
  int16_t submenuID = 0;  // the hierarchical menu the item opens; 0 for none
  uint32_t command = 0;   // the item's command ('pref', 'quit'); 0 for none
  // A text of hyphens only ("-", "---") draws as a dividing line.
  bool divider() const { return !text.empty() && text.find_first_not_of('-') == std::string::npos; }
};

struct Menu {
  int16_t id = 0;
  std::string title;
  std::vector<MenuItem> items;
  bool enabled = true;
  // Items count from 1; 0 or past the end: none.
  MenuItem* item(int index) {
    return index >= 1 && size_t(index) <= items.size() ? &items[size_t(index) - 1] : nullptr;
  }
  bool selectable(int index) {
    const MenuItem* it = item(index);
    return enabled && it && it->enabled && !it->divider();
  }
};

}  // namespace platform

typedef platform::Menu* MenuRef;
typedef platform::Menu* MenuHandle;
