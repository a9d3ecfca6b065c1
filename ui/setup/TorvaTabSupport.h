// What the Set-Up window's tabs and panels share: interface texts, the
// current application object's window, scene and scene manager, the making
// of controls, the preview's redraw and the search of a menu and its
// submenus for an item's text.
#pragma once

#include "ui/controls/TorvaMakeControl.h"

class SceneX;
class TorvaOptionsWindow;
class TorvaSceneManager;
class TorvaTabBase;
class qrCaption;
class qrEvent;
class qrMenu;
class qrRect;
class qrScrollbar;
class qrWindow;
// The current application object's Set-Up window (null when none).
TorvaOptionsWindow* TorvaTabWindow();
// The current application object's scene and scene manager (null when none).
SceneX* TorvaTabScene();
TorvaSceneManager* TorvaTabSceneManager();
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
// A left tab's frame in its client rectangle: a one-pixel outline whose top
// edge runs three pixels below the tab's top and stays open from gapLeft to
// gapRight (where the tab strip's tab comes down to it), and a grey line one
// pixel inside along the right and bottom edges. Draws into the current port.
void TorvaDrawTabFrame(const qrRect& client, long gapLeft, long gapRight);
// A left tab's whole paint: the parent's background, then the frame above.
void TorvaPaintLeftTabFrame(qrWindow* tab, long gapLeft, long gapRight);
// Moves a bin's scroll bar by the bar's message (a line or a page either
// way, or to the position the code gives); false for any other message.
bool TorvaScrollBin(qrScrollbar& bar, const qrEvent& event);
