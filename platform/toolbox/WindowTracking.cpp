/*
 * Carries out mouse gestures on a window's frame and switches windows between their user and
 * zoomed rectangles. The gestures act on the point where the button is released, so the window is
 * not moved or sized step by step. DragWindow moves the window itself, while GrowWindow only
 * returns a size for its caller to apply. The zoom calls share the window's zoomed flag and
 * userState, and go through place to fit the result into the desktop.
 */
#include "platform/toolbox/WindowTracking.h"

#include <algorithm>

#include "platform/quickdraw/RectOps.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/Windows.h"
#include "platform/toolbox/WindowServer.h"

using platform::IntRect;
using platform::Window;
using platform::WindowServer;

namespace {

constexpr int kZoomMargin = 4;

WindowServer& server() { return WindowServer::get(); }
// Compares pointers only, so a null or stale reference is turned down without being read.
Window* live(WindowRef w) { return server().windows().contains(w) ? w : nullptr; }

// Follows the mouse until release; answers the global mouse position then.
Point trackToRelease() {
  while (StillDown()) {
  }
  return server().input().mouse;
}

// Right and bottom edges are exclusive: with right at 1024, h 2000 becomes 1023. The rectangle
// must not be empty, or the clamp's limits would cross.
Point pinned(Point p, const IntRect& r) {
  return Point{int16_t(std::clamp<int32_t>(p.v, r.top, r.bottom - 1)),
               int16_t(std::clamp<int32_t>(p.h, r.left, r.right - 1))};
}

// The content rectangle of a window moved and sized into the desktop.
void place(Window* w, IntRect content) {
  const IntRect desk = server().grayRegion().bounds();
  const int32_t titleRoom = w->content.top - platform::structureRect(*w).top;
  // The size is cut to the desktop before the position is clamped, so the largest allowed left is
  // never less than desk.left. On a desktop 0 to 1024 wide, content from 900 to 1300 keeps its
  // width of 400 and moves to left 624.
  const int32_t width = std::min(content.right - content.left, desk.right - desk.left);
  const int32_t height = std::min(content.bottom - content.top, desk.bottom - desk.top - titleRoom);
  const int32_t left = std::clamp(content.left, desk.left, desk.right - width);
  const int32_t top = std::clamp(content.top, desk.top + titleRoom, desk.bottom - height);
  MoveWindow(w, int16_t(left), int16_t(top), false);
  SizeWindow(w, int16_t(width), int16_t(height), true);
}

// The box is worked out after the release, and letting go outside it answers false, which lets the
// user back out.
bool trackBox(WindowRef w, IntRect (*box)(const Window&)) {
  if (!live(w)) return false;
  const Point up = trackToRelease();
  return platform::rectContains(box(*w), up.h, up.v);
}

}  // namespace

void DragWindow(WindowRef w, Point startPt, const Rect* boundsRect) {
  if (!live(w)) return;
  // With the Command key down the window is dragged without being selected.
  if (!(server().input().modifiers() & cmdKey)) SelectWindow(w);
  const IntRect bounds = boundsRect ? IntRect{boundsRect->left, boundsRect->top, boundsRect->right, boundsRect->bottom}
                                    : server().grayRegion().bounds();
  // Both points are pinned to the same bounds, so their difference is the travel: from h 100 to a
  // release at 2000, bounds ending at 1024, the window moves 923.
  const Point start = pinned(startPt, bounds), end = pinned(trackToRelease(), bounds);
  const int32_t titleRoom = w->content.top - platform::structureRect(*w).top;
  const int32_t left = w->content.left + (end.h - start.h);
  // Keeps the title bar from sliding under the menu bar.
  const int32_t top = std::max<int32_t>(w->content.top + (end.v - start.v), platform::MenuBar::kHeight + titleRoom);
  if (left != w->content.left || top != w->content.top) MoveWindow(w, int16_t(left), int16_t(top), false);
}

long GrowWindow(WindowRef w, Point startPt, const Rect* sizeConstraint) {
  if (!live(w)) return 0;
  const Point end = trackToRelease();
  int32_t width = w->width() + (end.h - startPt.h), height = w->height() + (end.v - startPt.v);
  // The constraint's left and top are the least width and height, its right and bottom the
  // greatest. A maximum of zero or less means 32767, and one below the minimum is raised to it, so
  // the clamps stay valid.
  const int32_t minW = sizeConstraint ? std::max<int32_t>(sizeConstraint->left, 1) : 1;
  const int32_t minH = sizeConstraint ? std::max<int32_t>(sizeConstraint->top, 1) : 1;
  const int32_t maxW =
      sizeConstraint && sizeConstraint->right > 0 ? std::max<int32_t>(sizeConstraint->right, minW) : 32767;
  const int32_t maxH =
      sizeConstraint && sizeConstraint->bottom > 0 ? std::max<int32_t>(sizeConstraint->bottom, minH) : 32767;
  width = std::clamp(width, minW, maxW);
  height = std::clamp(height, minH, maxH);
  if (width == w->width() && height == w->height()) return 0;
  // Height in the high 16 bits, width in the low: 300 wide by 200 high gives 13107500. Zero is
  // left to mean no change.
  return (long(height) << 16) | long(width);
}

bool TrackGoAway(WindowRef w, Point) { return trackBox(w, &platform::closeBoxRect); }
bool TrackBox(WindowRef w, Point, int16_t) { return trackBox(w, &platform::zoomBoxRect); }

void ZoomWindow(WindowRef w, int16_t partCode, bool front) {
  if (!live(w)) return;
  if (partCode == inZoomOut) {
    // Saved only when not yet zoomed; a second zoom out would otherwise replace the user's
    // rectangle with the zoomed one.
    if (!w->zoomed) w->userState = w->content;
    const IntRect desk = server().grayRegion().bounds();
    const int32_t titleRoom = w->content.top - platform::structureRect(*w).top;
    place(w, IntRect{desk.left + kZoomMargin, desk.top + titleRoom + kZoomMargin, desk.right - kZoomMargin,
                     desk.bottom - kZoomMargin});
    w->zoomed = true;
  } else if (partCode == inZoomIn && w->zoomed) {
    place(w, w->userState);
    w->zoomed = false;
  }
  if (front) SelectWindow(w);
}

OSStatus ZoomWindowIdeal(WindowRef w, int16_t partCode, Point* ioIdealSize) {
  if (!live(w)) return errInvalidWindowRef;
  if (partCode == inZoomOut) {
    if (!ioIdealSize) return paramErr;
    if (!w->zoomed) w->userState = w->content;
    // The top left corner stays unless the ideal size does not fit there; place then shifts or
    // shrinks the window.
    place(w,
          IntRect{w->content.left, w->content.top, w->content.left + ioIdealSize->h, w->content.top + ioIdealSize->v});
    w->zoomed = true;
  } else if (partCode == inZoomIn) {
    if (w->zoomed) place(w, w->userState);
    w->zoomed = false;
  } else {
    return paramErr;
  }
  return noErr;
}

OSStatus GetWindowIdealUserState(WindowRef w, Rect* userState) {
  if (!live(w)) return errInvalidWindowRef;
  if (!userState) return paramErr;
  // Outside the zoomed state userState may be old or never set, so the current content is
  // answered.
  const IntRect r = w->zoomed ? w->userState : w->content;
  *userState = MakeRect(r.left, r.top, r.right, r.bottom);
  return noErr;
}

OSStatus SetWindowIdealUserState(WindowRef w, const Rect* userState) {
  if (!live(w)) return errInvalidWindowRef;
  if (!userState) return paramErr;
  // Only stored here: a zoom in uses it while the window is zoomed, and a zoom out from the
  // unzoomed state overwrites it.
  w->userState = IntRect{userState->left, userState->top, userState->right, userState->bottom};
  return noErr;
}

bool IsWindowInStandardState(WindowRef w, Point*, Rect* idealStandardState) {
  if (!live(w)) return false;
  if (idealStandardState)
    *idealStandardState = MakeRect(w->content.left, w->content.top, w->content.right, w->content.bottom);
  return w->zoomed;
}
