#pragma once
// The menu bar strip along the top of the screen: the menus in it, their
// titles' places, the menus open while the mouse tracks them (the one
// pulled down or popped up, and the submenus opened from it), and the
// drawing of all of them.
#include <functional>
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
  static constexpr int kMinMenuWidth = 100;
  // The strips at the ends of a scrolling menu that show its arrows.
  static constexpr int kScrollArrowHeight = 12;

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

  // The box of a pulled-down menu whose top-left corner is at left, top,
  // with room for every item.
  static IntRect menuBox(Menu* menu, int32_t left, int32_t top);
  static int32_t itemTop(Menu* menu, int index);

  // An open menu: its box on the screen and the item under the mouse.
  struct Open {
    Menu* menu = nullptr;
    IntRect box;
    int hilitedItem = 0;
    int32_t scroll = 0;  // pixels of the menu hidden above its box
    // Pixels hidden below the box.
    int32_t hiddenBelow() const;
  };
  // The menu placed with the top of item `item` at itemY and its left edge
  // at left, inside area: moved into it when it fits, else cut to it and
  // scrolled so that the item stays at itemY where it can.
  static Open place(Menu* menu, int32_t left, int32_t itemY, int item, const IntRect& area);
  // The item under a point of an open menu; 0 for none (the scroll arrows
  // and the space outside count as none).
  static int itemAt(const Open& menu, int32_t x, int32_t y);

  // The menus shown while the mouse tracks them: the one pulled down or
  // popped up, then the submenus opened from it, innermost last.
  Open open;
  std::vector<Open> submenus;
  // One step of tracking with the mouse at x, y: the innermost open menu
  // under the mouse hilites the item there (closing the submenus beyond
  // it) and opens that item's submenu, or scrolls when the mouse is on one
  // of its arrows. Outside every menu the innermost one hilites nothing.
  void follow(int32_t x, int32_t y, const IntRect& area);
  // What a release now would choose: (menu number << 16) | item, 0 for
  // none (nothing, a divider, a disabled item or one that opens a submenu).
  long choice() const;
  void closeAll();
  // Called after every step of tracking, with the open menus as the
  // screen shows them (a recorder or a test looks at them there).
  std::function<void()> trackingStep;
  int16_t hilitedTitle = 0;

  // Drawing on the current port, in screen coordinates.
  void draw(int screenWidth) const;
  static void drawMenu(const Open& menu);

 private:
  std::vector<Menu*> fMenus;
  std::vector<Menu*> fHidden;
};

}  // namespace platform
