// What the Set-Up window's object tabs and panels share: interface texts,
// the window of the current application object, the preview's redraw and
// the search of a menu and its submenus for an item's text.
#pragma once

class TorvaOptionsWindow;
class qrMenu;

// The interface text with that number, or the fallback without a table.
const char* TorvaTabText(long number, const char* fallback);
// The current application object's Set-Up window (null when none).
TorvaOptionsWindow* TorvaTabWindow();
// Asks the Set-Up window's scene viewer to draw the preview again.
void TorvaTabRefreshViewer();
// Empties the light and lighting-style bins with their swatch files and
// refills their tabs ("Clear Bin" with Option in the other bins' tabs).
void TorvaClearLightBins();
// The first item of the menu or its submenus whose text is name: the menu
// that holds it and its index there.
bool TorvaFindMenuItem(qrMenu* menu, const char* name, qrMenu** holder, long* index);
