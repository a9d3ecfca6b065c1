#pragma once
// The system Help menu: one menu numbered kHMHelpMenuID, made and put at
// the right end of the menu bar the first time a program asks for it,
// so that the program can append its own help items.
#include "platform/memory/MacTypes.h"
#include "platform/toolbox/Menus.h"

constexpr int16_t kHMHelpMenuID = -16490;

// The Help menu and the number of its first item the program may use
// (1 while it holds none of the system's). paramErr without an answer.
OSErr HMGetHelpMenu(MenuRef* menu, int16_t* firstCustomItem);
