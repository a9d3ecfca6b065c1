#pragma once
// The Window Manager over the window server. A window's bounds are its
// content rectangle on the screen; its port's pixels are its backing store
// (white when made), so drawing into a hidden or covered window keeps.
// Update regions are kept per window and reported as update events until
// BeginUpdate takes them.
#include "platform/quickdraw/QDRefs.h"
#include "platform/quickdraw/QDTypes.h"
#include "platform/toolbox/Window.h"
#include "platform/toolbox/WindowFrame.h"

typedef uint32_t WindowRegionCode;
enum : WindowRegionCode {
  kWindowTitleBarRgn = 0,
  kWindowCloseBoxRgn = 2,
  kWindowZoomBoxRgn = 3,
  kWindowDragRgn = 5,
  kWindowGrowRgn = 6,
  kWindowStructureRgn = 32,
  kWindowContentRgn = 33,
  kWindowUpdateRgn = 34,
  kWindowGlobalPortRgn = 40,
};

enum : OSStatus {
  errInvalidWindowRef = -5600,
  errWindowRegionCodeInvalid = -5620,
};

// "behind" values of NewCWindow: in front of every window of its layer,
// and behind all of them.
inline WindowRef const kFirstWindowOfClass = reinterpret_cast<WindowRef>(intptr_t(-1));
inline WindowRef const kLastWindowOfClass = nullptr;

// The storage argument is not used: windows are always allocated here.
// The kind (procID) decides the frame and the layer: dBoxProc and
// movableDBoxProc windows are modal, the float kinds floating.
WindowRef NewCWindow(void* storage, const Rect* bounds, ConstStr255Param title, bool visible, int16_t procID,
                     WindowRef behind, bool goAwayFlag, SRefCon refCon);
void DisposeWindow(WindowRef w);
// True while the window exists (is one of ours, not yet disposed).
bool IsValidWindowPtr(WindowRef w);

SRefCon GetWRefCon(WindowRef w);
void SetWRefCon(WindowRef w, SRefCon refCon);
void SetWTitle(WindowRef w, ConstStr255Param title);
void GetWTitle(WindowRef w, Str255 title);
int16_t GetWindowProcID(WindowRef w);
CGrafPtr GetWindowPort(WindowRef w);
WindowRef GetWindowFromPort(CGrafPtr port);

void ShowWindow(WindowRef w);
void HideWindow(WindowRef w);
void ShowHide(WindowRef w, bool show);
bool IsWindowVisible(WindowRef w);
// Brings the window to the front of its layer; it becomes the active
// window unless a window of a higher layer is showing.
void SelectWindow(WindowRef w);
void BringToFront(WindowRef w);
void SendBehind(WindowRef w, WindowRef behindWindow);
void HiliteWindow(WindowRef w, bool hilite);
bool IsWindowHilited(WindowRef w);
// Makes the window the active one (or, with false, leaves no window
// active), queueing the activate and deactivate events.
OSStatus ActivateWindow(WindowRef w, bool activate);
bool IsWindowActive(WindowRef w);

WindowRef FrontWindow();
WindowRef FrontNonFloatingWindow();
WindowRef GetNextWindow(WindowRef w);
// The part of the screen under a global point and the window it belongs
// to (null for the desk and the menu bar).
int16_t FindWindow(Point where, WindowRef* w);

// Moves the content's top-left corner to h, v; front also selects it.
void MoveWindow(WindowRef w, int16_t h, int16_t v, bool front);
// New content size; the backing store keeps its pixels and fUpdate asks
// for the whole content to be painted again.
void SizeWindow(WindowRef w, int16_t width, int16_t height, bool fUpdate);
OSStatus GetWindowBounds(WindowRef w, WindowRegionCode code, Rect* bounds);
OSStatus SetWindowBounds(WindowRef w, WindowRegionCode code, const Rect* bounds);
OSStatus GetWindowRegion(WindowRef w, WindowRegionCode code, RgnHandle rgn);

// Rectangles and regions in the window port's local coordinates.
OSStatus InvalWindowRect(WindowRef w, const Rect* r);
OSStatus InvalWindowRgn(WindowRef w, RgnHandle rgn);
OSStatus ValidWindowRect(WindowRef w, const Rect* r);
OSStatus ValidWindowRgn(WindowRef w, RgnHandle rgn);
// Between them, the port's visible region is cut to what needed painting,
// and the window's update region is empty.
void BeginUpdate(WindowRef w);
void EndUpdate(WindowRef w);

// The desktop: the screen below the menu bar. The region belongs to the
// window server.
RgnHandle GetGrayRgn();
// The Window Manager's port: the whole screen, local coordinates global.
// A pixel read in it (GetCPixel) is the screen as it looks then, whatever
// window shows there; what is drawn into it is not shown.
void GetCWMgrPort(CGrafPtr* port);
