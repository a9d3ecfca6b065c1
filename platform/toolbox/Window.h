#pragma once
// A window of the virtual screen: its port (whose pixels are the window's
// backing store, the size of its content), where its content lies on the
// screen, its kind and state, and the part of it still waiting to be
// painted.
#include <string>

#include "platform/quickdraw/GrafPort.h"

typedef void* SRefCon;

namespace platform {

struct Window;

// The dialog record of a window made as a dialog; it lives inside its
// window.
struct Dialog {
  Window* window = nullptr;
};

// Modal windows stay in front of floating ones, floating ones in front of
// the rest.
enum class WindowLayer { Document = 0, Floating = 1, Modal = 2 };

struct Window {
  int32_t width() const { return content.right - content.left; }
  int32_t height() const { return content.bottom - content.top; }
  // Places the content's top-left corner on the screen.
  void moveTo(int32_t left, int32_t top);

  GrafPort port;
  int16_t procID = 0;
  WindowLayer layer = WindowLayer::Document;
  std::string title;  // Mac OS Roman
  bool visible = false;
  bool hilited = false;
  bool goAway = false;
  bool zoomed = false;
  IntRect content;  // global
  Region update;    // relative to the content's top-left corner
  SRefCon refCon = nullptr;
  IntRect userState;  // the content before zooming out
  bool isDialog = false;
  Dialog dialogRecord;
};

}  // namespace platform

typedef platform::Window* WindowRef;
typedef platform::Window* WindowPtr;
