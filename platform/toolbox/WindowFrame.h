#pragma once
// The frame the window server draws around a window's content, by window
// kind: title bar, close box, zoom box and grow box, where they are and
// which part of the window a screen point falls in.
#include "platform/quickdraw/GrafPort.h"
#include "platform/toolbox/Window.h"

// Window kinds (the definition procedures' numbers).
enum : int16_t {
  documentProc = 0,
  dBoxProc = 1,
  plainDBox = 2,
  altDBoxProc = 3,
  noGrowDocProc = 4,
  movableDBoxProc = 5,
  zoomDocProc = 8,
  zoomNoGrow = 12,
  floatProc = 1985,
  floatGrowProc = 1987,
  floatZoomProc = 1989,
  floatZoomGrowProc = 1991,
  floatSideProc = 1993,
  floatSideGrowProc = 1995,
  floatSideZoomProc = 1997,
  floatSideZoomGrowProc = 1999,
};

// Part codes of FindWindow.
enum : int16_t {
  inDesk = 0,
  inNoWindow = 0,
  inMenuBar = 1,
  inSysWindow = 2,
  inContent = 3,
  inDrag = 4,
  inGrow = 5,
  inGoAway = 6,
  inZoomIn = 7,
  inZoomOut = 8,
};

namespace platform {

struct FrameStyle {
  int titleBar = 0;  // height of the title bar, 0 for none
  int border = 1;
  bool closeBox = false;
  bool zoomBox = false;
  bool growBox = false;
};

FrameStyle frameStyle(int16_t procID, bool goAway);
WindowLayer layerOf(int16_t procID);
bool isFloatingKind(int16_t procID);

IntRect structureRect(const Window& w);
IntRect titleBarRect(const Window& w);
IntRect closeBoxRect(const Window& w);
IntRect zoomBoxRect(const Window& w);
IntRect growBoxRect(const Window& w);
// The part of w under the global point, inNoWindow when outside it.
int16_t partAt(const Window& w, int32_t x, int32_t y);

// Draws the frame on a screen port (global coordinates).
void drawFrame(const Window& w);
// Marks over the content that are the frame's too (the grow box).
void drawFrameOverlay(const Window& w);

inline bool rectContains(const IntRect& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace platform
