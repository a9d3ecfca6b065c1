#pragma once
// The menu bar strip along the top of the screen: the menus in it, their
// titles' places, the menu pulled down while the mouse tracks it, and the
// drawing of both.
#include <memory>
#include <vector>

#include "platform/quickdraw/Region.h"
#include "platform/toolbox/Menu.h"

namespace platform {

class MenuBar {
 public:
  static constexpr int kHeight = 20;
  static constexpr int kItemHeight = 18;
  static constexpr int kDividerHeight = 8;

  // The bar holds the menus it is given but does not own them.
  void insert(Menu* menu, int16_t beforeID);
  void remove(int16_t id);
  void clear();
  Menu* find(int16_t id) const;
  const std::vector<Menu*>& menus() const { return fMenus; }
  // Submenus and pop-ups known by number but not shown in the bar.
  void insertHidden(Menu* menu);
  // Forgets a menu that is going away.
  void forget(const Menu* menu);

  // The title's rectangle in the bar, and the menu whose title is under x.
  IntRect titleRect(const Menu* menu, int screenWidth) const;
  Menu* menuAt(int32_t x, int32_t y, int screenWidth) const;

  // The box of a pulled-down menu whose top-left corner is at left, top.
  static IntRect menuBox(Menu* menu, int32_t left, int32_t top);
  // The item under a point of a pulled-down menu's box; 0 for none.
  static int itemAt(Menu* menu, const IntRect& box, int32_t x, int32_t y);
  static int32_t itemTop(Menu* menu, int index);

  // The menu being tracked, shown pulled down.
  struct Open {
    Menu* menu = nullptr;
    IntRect box;
    int hilitedItem = 0;
  };
  Open open;
  int16_t hilitedTitle = 0;

  // Drawing on the current port, in screen coordinates.
  void draw(int screenWidth) const;
  static void drawMenu(Menu* menu, const IntRect& box, int hilitedItem);

 private:
  std::vector<Menu*> fMenus;
  std::vector<Menu*> fHidden;
};

}  // namespace platform
