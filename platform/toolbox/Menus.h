#pragma once
// The Menu Manager: menus, the menu bar along the top of the screen, and
// choosing from them with the mouse or a Command-key combination. Texts are
// Mac OS Roman. A menu choice is (menu number << 16) | item number, 0 for
// none.
#include <vector>

#include "platform/quickdraw/QDTypes.h"
#include "platform/toolbox/Menu.h"

enum : int16_t {
  hierMenu = -1,  // InsertMenu: known by number but not shown in the bar
  noMark = 0,
  commandMark = 0x11,
  checkMark = 0x12,
  diamondMark = 0x13,
};

MenuRef NewMenu(int16_t menuID, ConstStr255Param title);
void DisposeMenu(MenuRef menu);
int16_t GetMenuID(MenuRef menu);

// Items from text with the Mac's marks: items separated by ';' or a
// return; "(" disables an item, "/x" gives it Command-x, "!x" marks it
// with x, "<B", "<I", "<U" set its style, "^n" (an icon) is skipped, and an
// item "-" (or "(-") is a divider.
void AppendMenu(MenuRef menu, ConstStr255Param data);
// One item, the text taken as it is.
OSStatus AppendMenuItemText(MenuRef menu, ConstStr255Param text);
OSStatus InsertMenuItemText(MenuRef menu, ConstStr255Param text, int16_t afterItem);
void DeleteMenuItem(MenuRef menu, int16_t item);
int16_t CountMenuItems(MenuRef menu);
void SetMenuItemText(MenuRef menu, int16_t item, ConstStr255Param text);
void GetMenuItemText(MenuRef menu, int16_t item, Str255 text);
// Item 0 stands for the whole menu.
void EnableMenuItem(MenuRef menu, int16_t item);
void DisableMenuItem(MenuRef menu, int16_t item);
bool IsMenuItemEnabled(MenuRef menu, int16_t item);
void CheckMenuItem(MenuRef menu, int16_t item, bool checked);
void SetItemMark(MenuRef menu, int16_t item, int16_t markChar);
void GetItemMark(MenuRef menu, int16_t item, int16_t* markChar);
void SetItemCmd(MenuRef menu, int16_t item, int16_t cmdChar);
void GetItemCmd(MenuRef menu, int16_t item, int16_t* cmdChar);
void SetItemStyle(MenuRef menu, int16_t item, int16_t style);
// Binds an item to the menu of that number (inserted with hierMenu), which
// opens beside the item while the mouse is on it; 0 unbinds.
OSStatus SetMenuItemHierarchicalID(MenuRef menu, int16_t item, int16_t hierID);
OSStatus GetMenuItemHierarchicalID(MenuRef menu, int16_t item, int16_t* hierID);

// Commands: four characters packed big end first ('pref', 'quit'), which
// find an item whatever menu it is in. A null menu stands for every menu
// that exists, in the bar or not.
typedef uint32_t MenuCommand;
OSStatus SetMenuItemCommandID(MenuRef menu, int16_t item, MenuCommand command);
void EnableMenuCommand(MenuRef menu, MenuCommand command);
void DisableMenuCommand(MenuRef menu, MenuCommand command);
// False when no item has the command.
bool IsMenuCommandEnabled(MenuRef menu, MenuCommand command);

// A menu bar kept aside: the menus it shows, in order. GetMenuBar copies
// the bar's; SetMenuBar makes a kept bar the bar (menus disposed since it
// was kept are left out) and the caller still disposes of the record.
struct MenuBarRecord;
typedef MenuBarRecord* MenuBarHandle;
MenuBarHandle GetMenuBar();
void SetMenuBar(MenuBarHandle bar);
void DisposeMenuBar(MenuBarHandle bar);
// The numbers of a kept bar's menus, in order.
std::vector<int16_t> MenuBarMenuIDs(MenuBarHandle bar);
// A kept bar of the menus that exist with the numbers given, in order;
// numbers without a menu are left out.
MenuBarHandle NewMenuBarOf(const int16_t* menuIDs, int count);

// The bar holds the menus but does not own them: dispose a menu after
// taking it out of the bar (DisposeMenu does both).
void InsertMenu(MenuRef menu, int16_t beforeID);
void DeleteMenu(int16_t menuID);
MenuRef GetMenuHandle(int16_t menuID);
void ClearMenuBar();
void DrawMenuBar();
void InvalMenuBar();
// Shows the menu's title highlighted (0: none).
void HiliteMenu(int16_t menuID);

// Called on a mouse-down in the menu bar: follows the mouse over the
// titles and the menu pulled down until the button is released. A chosen
// item leaves its menu's title highlighted. An item bound to a submenu
// opens it beside itself and is never chosen; the choice may come from
// the submenu. A menu taller than the screen below the bar is cut to it
// and scrolls while the mouse rests on the arrow at either end.
long MenuSelect(Point startPt);
// The enabled item of an enabled menu in the bar whose Command key is the
// character (either case); its title is highlighted.
long MenuKey(int16_t ch);
// Shows the menu with item popUpItem at top, left (global) and follows the
// mouse until the button is released (item 0 counts as 1). A menu that
// fits is moved onto the screen; a taller one is cut to it, keeping
// popUpItem at top where it can, and scrolls.
long PopUpMenuSelect(MenuRef menu, int16_t top, int16_t left, int16_t popUpItem);
