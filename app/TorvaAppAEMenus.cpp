// The effect plug-in's menu bar while the Set-Up window is open, and
// bringing it up to date before the bar is tracked.
#include <cstring>

#include "app/TorvaAppAE.h"
#include "app/objects/TorvaObjectManager.h"
#include "app/undo/VeskUndo.h"
#include "platform/quickdraw/PascalString.h"
#include "platform/toolbox/Menus.h"

namespace {

struct MenuText {
  short id;
  const char* title;
  // Items separated by ';' ("-" a divider), numbered from 1 as the
  // commands count them.
  const char* items;
};

// The position of an item is its command number in the handlers of TorvaAppAE, dividers included:
// in the File menu the divider is 5 and Preferences 6. Inserting or moving an item means changing
// the handler's cases, the numbers in AdjustMenusForContext and kEditLabelItem, which is 12, with
// it.
const MenuText kMenus[] = {
    {TorvaAppAE::kAppleMenu, "\x14", "About Kinemastral..."},
    {TorvaAppAE::kFileMenu, "File", "New Scene;Open Scene...;Merge Scene...;Save Scene As...;-;Preferences..."},
    {TorvaAppAE::kEditMenu, "Edit",
     "Undo;Redo;-;Delete;Remove All Objects;New Scene;-;Duplicate;Select All;Select None;-;Edit Label"},
    {TorvaAppAE::kObjectMenu, "Object",
     "Reset Transforms;-;Create 3D Text;Open Illustrator File;Create Layer Cycling Object;Create 3D Primitive;-;"
     "Import 3D Object...;Export 3D Object..."},
    {TorvaAppAE::kWindowMenu, "Window", "Set-Up Window;Animation Window"},
};

// The menu must not be null here, unlike in enable, which lets callers pass the result of
// GetMenuHandle untested.
void setItem(MenuRef menu, short item, const char* text, bool enabled) {
  Str255 pascal;
  CopyCStringToPascal(text, pascal);
  SetMenuItemText(menu, item, pascal);
  if (enabled)
    EnableMenuItem(menu, item);
  else
    DisableMenuItem(menu, item);
}

void enable(MenuRef menu, short item, bool on) {
  if (!menu) return;
  if (on)
    EnableMenuItem(menu, item);
  else
    DisableMenuItem(menu, item);
}

}  // namespace

void TorvaAppAE::installMenuBar() {
  for (const MenuText& m : kMenus) {
    // A menu that already exists is left alone, so a repeated call adds no second copy.
    if (GetMenuHandle(m.id)) continue;
    Str255 title;
    CopyCStringToPascal(m.title, title);
    MenuRef menu = NewMenu(m.id, title);
    if (!menu) continue;
    Str255 items;
    CopyCStringToPascal(m.items, items);
    AppendMenu(menu, items);
    // Inserting before 0 puts the menu at the end of the bar, so the bar follows the order of
    // kMenus.
    InsertMenu(menu, 0);
  }
  if (MenuRef window = GetMenuHandle(kWindowMenu)) CheckMenuItem(window, 1, true);
  InvalMenuBar();
}

void TorvaAppAE::removeMenuBar() {
  for (const MenuText& m : kMenus)
    if (MenuRef menu = GetMenuHandle(m.id)) DisposeMenu(menu);
  InvalMenuBar();
}

void TorvaAppAE::AdjustMenusForContext() {
  TorvaAppAE* app = GetApp();
  if (!app) return;
  app->StopPlaying();
  // The counts start at 0, so without a scene both items read "Can't" and are disabled.
  int undoCount = 0, redoCount = 0;
  if (SceneX* scene = app->GetScene()) VeskUndoState(scene, &undoCount, &redoCount);
  MenuRef edit = GetMenuHandle(kEditMenu);
  if (edit) {
    setItem(edit, 1, undoCount > 0 ? "Undo" : "Can't Undo", undoCount > 0);
    setItem(edit, 2, redoCount > 0 ? "Redo" : "Can't Redo", redoCount > 0);
  }
  // Delete, Duplicate and Reset Transforms act on the selection and are disabled while it is
  // empty.
  const bool selection = app->objectManager.GetSelectedObjectCount() > 0;
  enable(edit, 4, selection);
  enable(edit, 8, selection);
  enable(GetMenuHandle(kObjectMenu), 1, selection);
}
