// What the Set-Up window's object tabs and panels share: interface texts,
// the window of the current application object, the preview's redraw and
// the search of a menu and its submenus for an item's text.
#pragma once

class TorvaOptionsWindow;
class TorvaTabBase;
class qrCaption;
class qrMenu;
class qrWindow;

// The interface text with that number, or the fallback without a table.
const char* TorvaTabText(long number, const char* fallback);
// The current application object's Set-Up window (null when none).
TorvaOptionsWindow* TorvaTabWindow();
// Asks the Set-Up window's scene viewer to draw the preview again.
void TorvaTabRefreshViewer();
// The object tabs' header across a tab of that width: a strip and the
// title in the panel colour over a black line. Answers the title, which
// the tab owns.
qrCaption* TorvaCreateTabHeader(TorvaTabBase* tab, long width, const char* title);
// Empties the light and lighting-style bins with their swatch files and
// refills their tabs ("Clear Bin" with Option in the other bins' tabs).
void TorvaClearLightBins();
// The first item of the menu or its submenus whose text is name: the menu
// that holds it and its index there.
bool TorvaFindMenuItem(qrMenu* menu, const char* name, qrMenu** holder, long* index);
// A left tab's paint: the parent's background, then the one-pixel frame
// 3 pixels down whose top edge stays open from openLeft to openRight
// pixels, where the tab strip's tab comes down to it, with a grey line one
// pixel inside along the right and bottom edges.
void TorvaPaintLeftTabFrame(qrWindow* tab, long openLeft, long openRight);
