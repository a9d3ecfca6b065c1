#pragma once
// What the mouse does to a window's frame: dragging, growing, the close
// box and the zoom box. Each call follows the mouse until the button is
// released (StillDown), so the caller calls it on the mouse-down.
#include "platform/toolbox/Window.h"

// Moves the window by the mouse's travel, keeping the mouse inside
// boundsRect (global; null for the desktop) and the title bar below the
// menu bar. Selects the window unless Command is held.
void DragWindow(WindowRef w, Point startPt, const Rect* boundsRect);
// The new content size as (height << 16) | width, or 0 when it did not
// change. sizeConstraint holds the least width and height (left, top) and
// the greatest (right, bottom); a greatest of 0 means no limit.
long GrowWindow(WindowRef w, Point startPt, const Rect* sizeConstraint);
// True when the button is released inside the close box.
bool TrackGoAway(WindowRef w, Point thePt);
// True when the button is released inside the zoom box.
bool TrackBox(WindowRef w, Point thePt, int16_t partCode);

// inZoomOut: to the standard state (the desktop less a margin); inZoomIn:
// back to the user state.
void ZoomWindow(WindowRef w, int16_t partCode, bool front);
// inZoomOut: to the ideal size (h is the width, v the height), kept on the
// desktop; inZoomIn: back to the user state. The ideal size is not changed.
OSStatus ZoomWindowIdeal(WindowRef w, int16_t partCode, Point* ioIdealSize);
// The content rectangle to return to when zooming in (the current one
// while the window is not zoomed).
OSStatus GetWindowIdealUserState(WindowRef w, Rect* userState);
OSStatus SetWindowIdealUserState(WindowRef w, const Rect* userState);
bool IsWindowInStandardState(WindowRef w, Point* idealSize, Rect* idealStandardState);
