/*
 * Implements the Menu Manager calls over the window server's MenuBar and a list of the live menus.
 * Menus are made by NewMenu, filled item by item or from one text, put in the bar or the hidden
 * list, and freed by DisposeMenu; the bar only points to them. MenuSelect and PopUpMenuSelect both
 * end in track, which runs until the mouse is released and returns the menu and item numbers
 * packed in one long, as MenuKey does.
 */
#include "platform/toolbox/Menus.h"

#include <algorithm>
#include <cctype>

#include "platform/quickdraw/PascalString.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/WindowServer.h"

using platform::IntRect;
using platform::Menu;
using platform::MenuBar;
using platform::MenuItem;
using platform::WindowServer;

namespace {

WindowServer& server() { return WindowServer::get(); }
MenuBar& bar() { return server().menuBar(); }

// Null for a null menu or a number outside 1 to the count, which lets the callers skip a bad item
// with one test.
MenuItem* itemOf(MenuRef menu, int16_t item) { return menu ? menu->item(item) : nullptr; }

// Every menu made and not yet disposed, oldest first.
std::vector<Menu*>& liveMenus() {
  static std::vector<Menu*> menus;
  return menus;
}

bool isLive(const Menu* menu) {
  const std::vector<Menu*>& all = liveMenus();
  return std::find(all.begin(), all.end(), menu) != all.end();
}

// Every item with the command, in the menu given or in every live menu.
template <class Fn>
void forCommand(MenuRef menu, MenuCommand command, Fn&& fn) {
  // 0 is what items without a command hold, so it would match all of those.
  if (command == 0) return;
  auto inMenu = [&](Menu* m) {
    for (MenuItem& item : m->items)
      if (item.command == command) fn(item);
  };
  if (menu) {
    inMenu(menu);
    return;
  }
  for (Menu* m : liveMenus()) inMenu(m);
}

// "Save/S<B" gives the text Save, key S and bold; a ( disables the item. Each other marker takes
// the character after it, and a marker at the very end is dropped, so "Save/" is just Save.
MenuItem parseItem(const std::string& spec) {
  MenuItem item;
  for (size_t i = 0; i < spec.size(); ++i) {
    const char c = spec[i];
    const bool hasArg = i + 1 < spec.size();
    switch (c) {
      case '(': item.enabled = false; break;
      case '/':
        if (hasArg) item.commandKey = uint8_t(std::toupper(uint8_t(spec[++i])));
        break;
      case '!':
        if (hasArg) item.mark = uint8_t(spec[++i]);
        break;
      case '^':
        if (hasArg) ++i;
        break;
      case '<':
        if (hasArg) {
          const char s = spec[++i];
          const int16_t bits = s == 'B'   ? int16_t(bold)
                               : s == 'I' ? int16_t(italic)
                               : s == 'U' ? int16_t(underline)
                                          : int16_t(0);
          item.style = int16_t(item.style | bits);
        }
        break;
      default: item.text += c; break;
    }
  }
  if (item.divider()) item.enabled = false;
  return item;
}

// Where menus may open: below the bar when it shows menus.
IntRect menuArea() {
  const int32_t top = bar().menus().empty() ? 0 : MenuBar::kHeight;
  return IntRect{0, top, server().width(), server().height()};
}

// Follows the mouse until release over the bar (when tracking it) and the
// open menus; the choice under the mouse at release.
long track(bool overBar) {
  MenuBar& b = bar();
  const IntRect area = menuArea();
  auto follow = [&] {
    const Point m = server().input().mouse;
    if (overBar) {
      Menu* title = b.menuAt(m.h, m.v, server().width());
      // Opens only on a change of title; placing the same menu on every step would drop its
      // submenus and scrolling.
      if (title && title != b.open.menu) {
        const IntRect t = b.titleRect(title, server().width());
        b.closeAll();
        b.open = MenuBar::place(title, t.left, MenuBar::kHeight + MenuBar::itemTop(title, 1), 1, area);
        b.hilitedTitle = title->id;
      }
    }
    b.follow(m.h, m.v, area);
    if (b.trackingStep) b.trackingStep();
    server().presentIfDue();
  };
  do {
    follow();
  } while (StillDown());
  // One more step after release, so that the choice comes from where the mouse ended.
  follow();
  // Must be read before closeAll, which clears the hilited item.
  const long choice = b.choice();
  // After a choice from the bar the title stays lit, until HiliteMenu or a later change of the bar
  // puts it out.
  if (!choice || !overBar) b.hilitedTitle = 0;
  b.closeAll();
  return choice;
}

}  // namespace

MenuRef NewMenu(int16_t menuID, ConstStr255Param title) {
  auto* m = new Menu();
  m->id = menuID;
  m->title = platform::pascalToString(title);
  liveMenus().push_back(m);
  return m;
}

void DisposeMenu(MenuRef menu) {
  if (!menu) return;
  // The bar and the live list hold plain pointers, so both must let go before the delete.
  bar().forget(menu);
  std::vector<Menu*>& all = liveMenus();
  all.erase(std::remove(all.begin(), all.end(), menu), all.end());
  delete menu;
}

int16_t GetMenuID(MenuRef menu) { return menu ? menu->id : 0; }

void AppendMenu(MenuRef menu, ConstStr255Param data) {
  if (!menu || !data) return;
  const std::string all = platform::pascalToString(data);
  size_t start = 0;
  // Runs one step past the end to take the last item, so "Cut/X;-;Quit" adds three and an empty
  // text adds one empty item. Splitting comes first, so ; can't be a marker's argument.
  for (size_t i = 0; i <= all.size(); ++i)
    if (i == all.size() || all[i] == ';' || all[i] == '\r') {
      menu->items.push_back(parseItem(all.substr(start, i - start)));
      start = i + 1;
    }
}

OSStatus AppendMenuItemText(MenuRef menu, ConstStr255Param text) {
  return InsertMenuItemText(menu, text, menu ? int16_t(menu->items.size()) : 0);
}

OSStatus InsertMenuItemText(MenuRef menu, ConstStr255Param text, int16_t afterItem) {
  if (!menu || !text) return paramErr;
  // 0 inserts at the front and a number past the end appends. The text is taken as it stands, so
  // "On/Off" keeps its slash, unlike in AppendMenu.
  const size_t at = size_t(std::clamp<int>(afterItem, 0, int(menu->items.size())));
  MenuItem item;
  item.text = platform::pascalToString(text);
  menu->items.insert(menu->items.begin() + ptrdiff_t(at), item);
  return noErr;
}

void DeleteMenuItem(MenuRef menu, int16_t item) {
  if (itemOf(menu, item)) menu->items.erase(menu->items.begin() + (item - 1));
}

int16_t CountMenuItems(MenuRef menu) { return menu ? int16_t(menu->items.size()) : 0; }

void SetMenuItemText(MenuRef menu, int16_t item, ConstStr255Param text) {
  if (MenuItem* it = itemOf(menu, item)) it->text = platform::pascalToString(text);
}

void GetMenuItemText(MenuRef menu, int16_t item, Str255 text) {
  const MenuItem* it = itemOf(menu, item);
  platform::stringToPascal(it ? it->text : std::string(), text);
}

void EnableMenuItem(MenuRef menu, int16_t item) {
  // Number 0 stands for the menu as a whole; the item lookup below finds nothing for it.
  if (menu && item == 0) menu->enabled = true;
  if (MenuItem* it = itemOf(menu, item)) it->enabled = true;
}

void DisableMenuItem(MenuRef menu, int16_t item) {
  if (menu && item == 0) menu->enabled = false;
  if (MenuItem* it = itemOf(menu, item)) it->enabled = false;
}

bool IsMenuItemEnabled(MenuRef menu, int16_t item) {
  if (menu && item == 0) return menu->enabled;
  const MenuItem* it = itemOf(menu, item);
  return it && it->enabled;
}

void CheckMenuItem(MenuRef menu, int16_t item, bool checked) { SetItemMark(menu, item, checked ? checkMark : noMark); }

void SetItemMark(MenuRef menu, int16_t item, int16_t markChar) {
  if (MenuItem* it = itemOf(menu, item)) it->mark = uint8_t(markChar);
}

void GetItemMark(MenuRef menu, int16_t item, int16_t* markChar) {
  const MenuItem* it = itemOf(menu, item);
  if (markChar) *markChar = it ? it->mark : 0;
}

void SetItemCmd(MenuRef menu, int16_t item, int16_t cmdChar) {
  if (MenuItem* it = itemOf(menu, item)) it->commandKey = uint8_t(std::toupper(uint8_t(cmdChar)));
}

void GetItemCmd(MenuRef menu, int16_t item, int16_t* cmdChar) {
  const MenuItem* it = itemOf(menu, item);
  if (cmdChar) *cmdChar = it ? it->commandKey : 0;
}

void SetItemStyle(MenuRef menu, int16_t item, int16_t style) {
  if (MenuItem* it = itemOf(menu, item)) it->style = style;
}

OSStatus SetMenuItemHierarchicalID(MenuRef menu, int16_t item, int16_t hierID) {
  MenuItem* it = itemOf(menu, item);
  if (!it) return paramErr;
  it->submenuID = hierID;
  return noErr;
}

OSStatus GetMenuItemHierarchicalID(MenuRef menu, int16_t item, int16_t* hierID) {
  const MenuItem* it = itemOf(menu, item);
  if (hierID) *hierID = it ? it->submenuID : 0;
  return it ? noErr : paramErr;
}

OSStatus SetMenuItemCommandID(MenuRef menu, int16_t item, MenuCommand command) {
  MenuItem* it = itemOf(menu, item);
  if (!it) return paramErr;
  it->command = command;
  return noErr;
}

void EnableMenuCommand(MenuRef menu, MenuCommand command) {
  forCommand(menu, command, [](MenuItem& item) { item.enabled = true; });
}

void DisableMenuCommand(MenuRef menu, MenuCommand command) {
  forCommand(menu, command, [](MenuItem& item) { item.enabled = false; });
}

bool IsMenuCommandEnabled(MenuRef menu, MenuCommand command) {
  bool found = false, enabled = true;
  forCommand(menu, command, [&](const MenuItem& item) {
    found = true;
    enabled = enabled && item.enabled;
  });
  // False when no item has the command, and also when any one of several is disabled.
  return found && enabled;
}

struct MenuBarRecord {
  std::vector<Menu*> menus;
};

// A copy of the list only, owned by the caller until DisposeMenuBar; the menus themselves are not
// copied and may be disposed meanwhile.
MenuBarHandle GetMenuBar() { return new MenuBarRecord{bar().menus()}; }

void SetMenuBar(MenuBarHandle kept) {
  if (!kept) return;
  // The hidden menus (submenus, pop-ups) stay known.
  const std::vector<Menu*> shown = bar().menus();
  // Works on a copy because forget erases from the list that menus() returns.
  for (Menu* m : shown) bar().forget(m);
  // isLive compares pointers without reading the menu, so one disposed since the list was taken is
  // passed over. A beforeID of 0 puts each menu last when none is numbered 0, which keeps the
  // order.
  for (Menu* m : kept->menus)
    if (isLive(m)) bar().insert(m, 0);
  InvalMenuBar();
}

void DisposeMenuBar(MenuBarHandle kept) { delete kept; }

std::vector<int16_t> MenuBarMenuIDs(MenuBarHandle kept) {
  std::vector<int16_t> ids;
  if (kept)
    for (const Menu* m : kept->menus) ids.push_back(m->id);
  return ids;
}

MenuBarHandle NewMenuBarOf(const int16_t* menuIDs, int count) {
  auto* kept = new MenuBarRecord;
  for (int i = 0; menuIDs && i < count; ++i) {
    // The newest menu of the number, as GetMenuHandle would find it in the bar.
    const std::vector<Menu*>& all = liveMenus();
    // Searching from the back finds the newest. A number with no live menu is left out, so the
    // result can be shorter than count.
    auto m = std::find_if(all.rbegin(), all.rend(), [&](const Menu* x) { return x->id == menuIDs[i]; });
    if (m != all.rend()) kept->menus.push_back(*m);
  }
  return kept;
}

void InsertMenu(MenuRef menu, int16_t beforeID) {
  if (beforeID == hierMenu)
    bar().insertHidden(menu);
  else
    bar().insert(menu, beforeID);
}

void DeleteMenu(int16_t menuID) { bar().remove(menuID); }
MenuRef GetMenuHandle(int16_t menuID) { return bar().find(menuID); }
void ClearMenuBar() { bar().clear(); }
void DrawMenuBar() { server().presentIfDue(true); }
void InvalMenuBar() { server().presentIfDue(); }

void HiliteMenu(int16_t menuID) { bar().hilitedTitle = menuID; }

long MenuSelect(Point) { return track(true); }

long MenuKey(int16_t ch) {
  // Shortcuts are stored in upper case, so 's' finds an item with 'S'. 0 is refused since items
  // without a shortcut hold 0.
  const uint8_t key = uint8_t(std::toupper(uint8_t(ch)));
  if (!key) return 0;
  // Goes through the bar from left to right and takes the first selectable match; hidden menus
  // aren't searched.
  for (Menu* m : bar().menus())
    for (int i = 1; size_t(i) <= m->items.size(); ++i)
      if (m->items[size_t(i) - 1].commandKey == key && m->selectable(i)) {
        bar().hilitedTitle = m->id;
        return (long(m->id) << 16) | i;
      }
  return 0;
}

long PopUpMenuSelect(MenuRef menu, int16_t top, int16_t left, int16_t popUpItem) {
  if (!menu) return 0;
  // 0 or less becomes item 1; the inner max keeps the bounds in order for an empty menu. The menu
  // then opens with this item's top at the given top, where there is room.
  const int item = std::clamp<int>(popUpItem, 1, std::max<int>(1, int(menu->items.size())));
  bar().closeAll();
  bar().open = MenuBar::place(menu, left, top, item, menuArea());
  return track(false);
}
