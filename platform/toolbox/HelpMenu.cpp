/*
 * Looks the Help menu up by its ID and creates it only when that fails, so repeated calls share
 * one menu.
 */
#include "platform/toolbox/HelpMenu.h"

#include "platform/quickdraw/PascalString.h"

OSErr HMGetHelpMenu(MenuRef* menu, int16_t* firstCustomItem) {
  if (!menu) return paramErr;
  MenuRef help = GetMenuHandle(kHMHelpMenuID);
  if (!help) {
    Str255 title;
    CopyCStringToPascal("Help", title);
    help = NewMenu(kHMHelpMenuID, title);
    if (!help) return memFullErr;
    // Once inserted, the menu can be found by GetMenuHandle on the next call.
    InsertMenu(help, 0);
  }
  *menu = help;
  if (firstCustomItem) *firstCustomItem = 1;
  return noErr;
}
