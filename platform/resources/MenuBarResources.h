#pragma once
// Menu bars by number from the deliverable's resource folder: MBAR/<id>.txt,
// the menu numbers in the bar's order separated by white space ('#' starts
// a comment line). The menus themselves are the ones the program has made.
#include "platform/toolbox/Menus.h"

// A kept bar of the listed menus that exist; null when the resource is
// absent or holds anything but menu numbers. The caller disposes of it
// with DisposeMenuBar.
MenuBarHandle GetNewMBar(short menuBarID);
