/*
 * Carries out the window calls on records held in the window server's list. Calls that take a
 * window pass it through live() first; those that then change its visibility or order finish with
 * the server's refreshActivation(), which sees the new state. A window's update region is kept
 * relative to the content's top-left corner, so moving the window leaves it valid. toContent()
 * brings port coordinates into that form, and BeginUpdate and the global queries convert it back
 * out.
 */
#include "platform/toolbox/Windows.h"

#include <algorithm>

#include "platform/quickdraw/PascalString.h"
#include "platform/quickdraw/RectOps.h"
#include "platform/toolbox/WindowServer.h"

using platform::IntRect;
using platform::Region;
using platform::Window;
using platform::WindowServer;

namespace {

WindowServer& server() { return WindowServer::get(); }

// Every call checks its window against the list, so a disposed or foreign
// reference is refused instead of followed.
Window* live(WindowRef w) { return server().windows().contains(w) ? w : nullptr; }

// A rectangle or region of the port's local coordinates, in content
// coordinates (origin at the content's top-left corner).
Region toContent(const Window& w, Region r) {
  // The port's origin need not be 0, 0: with portRect.left at 10, local x 15 becomes content x 5.
  // The intersection keeps areas outside the content from entering the update region.
  r.offset(-w.port.portRect.left, -w.port.portRect.top);
  return r & Region::fromRect(IntRect{0, 0, w.width(), w.height()});
}

void invalidateAll(Window& w) { w.update = Region::fromRect(IntRect{0, 0, w.width(), w.height()}); }

}  // namespace

// Builds the whole record before the list sees it. Null bounds or a backing store that can't be
// created give null, and the half-made window is freed on return.
WindowRef NewCWindow(void*, const Rect* bounds, ConstStr255Param title, bool visible, int16_t procID, WindowRef behind,
                     bool goAwayFlag, SRefCon refCon) {
  if (!bounds) return nullptr;
  auto w = std::make_unique<Window>();
  // Inverted bounds give a size of 0, not a negative one; content below is built from these
  // clamped values.
  const int32_t width = std::max(0, bounds->right - bounds->left), height = std::max(0, bounds->bottom - bounds->top);
  if (!w->port.create(width, height, 0xFFFFFFFF)) return nullptr;
  w->procID = procID;
  w->layer = platform::layerOf(procID);
  w->title = platform::pascalToString(title);
  w->goAway = goAwayFlag;
  w->refCon = refCon;
  w->content = IntRect{bounds->left, bounds->top, bounds->left + width, bounds->top + height};
  w->moveTo(bounds->left, bounds->top);
  w->userState = w->content;
  // GetWindowFromPort finds the window through this back pointer. The record stays at one address
  // while the unique_ptr moves, so the pointer holds after the window joins the list.
  w->port.owner = w.get();
  w->dialogRecord.window = w.get();
  invalidateAll(*w);
  // kFirstWindowOfClass is the address -1, not a window, so it is turned into a null and a flag
  // before the list gets it.
  const bool inFront = behind == kFirstWindowOfClass;
  Window* raw = server().windows().add(std::move(w), inFront ? nullptr : behind, inFront);
  // Showing must follow add(): ShowWindow refuses a window that is not in the list yet.
  if (visible) ShowWindow(raw);
  return raw;
}

void DisposeWindow(WindowRef w) {
  if (!live(w)) return;
  // The server drops its references while the window is still listed. The local then owns the
  // record until the function ends, so activation is worked out without this window but before its
  // memory goes.
  server().forgetWindow(w);
  std::unique_ptr<Window> gone = server().windows().take(w);
  server().refreshActivation();
}

bool IsValidWindowPtr(WindowRef w) { return live(w) != nullptr; }

SRefCon GetWRefCon(WindowRef w) { return live(w) ? w->refCon : nullptr; }

void SetWRefCon(WindowRef w, SRefCon refCon) {
  if (live(w)) w->refCon = refCon;
}

void SetWTitle(WindowRef w, ConstStr255Param title) {
  if (live(w)) w->title = platform::pascalToString(title);
}

void GetWTitle(WindowRef w, Str255 title) {
  // A window that is not live gives an empty title, so the caller's buffer is filled either way.
  if (title) platform::stringToPascal(live(w) ? w->title : std::string(), title);
}

int16_t GetWindowProcID(WindowRef w) { return live(w) ? w->procID : 0; }
CGrafPtr GetWindowPort(WindowRef w) { return live(w) ? &w->port : nullptr; }

WindowRef GetWindowFromPort(CGrafPtr port) {
  if (!port) return nullptr;
  return live(static_cast<Window*>(port->owner));
}

void ShowWindow(WindowRef w) {
  if (!live(w) || w->visible) return;
  w->visible = true;
  // Floating windows are highlighted by being shown and dimmed by HideWindow, apart from which
  // window is active.
  if (w->layer == platform::WindowLayer::Floating) w->hilited = true;
  server().refreshActivation();
}

void HideWindow(WindowRef w) {
  if (!live(w) || !w->visible) return;
  w->visible = false;
  if (w->layer == platform::WindowLayer::Floating) w->hilited = false;
  server().refreshActivation();
}

void ShowHide(WindowRef w, bool show) { show ? ShowWindow(w) : HideWindow(w); }
bool IsWindowVisible(WindowRef w) { return live(w) && w->visible; }

void SelectWindow(WindowRef w) {
  if (!live(w)) return;
  server().windows().bringToFront(w);
  server().refreshActivation();
}

void BringToFront(WindowRef w) { SelectWindow(w); }

void SendBehind(WindowRef w, WindowRef behindWindow) {
  if (!live(w)) return;
  // A behindWindow that is not in the list is passed on as null.
  server().windows().sendBehind(w, live(behindWindow));
  server().refreshActivation();
}

void HiliteWindow(WindowRef w, bool hilite) {
  if (live(w)) w->hilited = hilite;
}

bool IsWindowHilited(WindowRef w) { return live(w) && w->hilited; }

OSStatus ActivateWindow(WindowRef w, bool activate) {
  if (!live(w)) return errInvalidWindowRef;
  // Deactivating a window that is not the active one leaves the active window alone and still
  // answers noErr.
  if (activate)
    server().setActive(w);
  else if (server().activeWindow() == w)
    server().setActive(nullptr);
  return noErr;
}

bool IsWindowActive(WindowRef w) { return live(w) && server().activeWindow() == w; }

WindowRef FrontWindow() { return server().windows().front(); }
WindowRef FrontNonFloatingWindow() { return server().windows().frontNonFloating(); }
WindowRef GetNextWindow(WindowRef w) { return live(w) ? server().windows().next(w) : nullptr; }

int16_t FindWindow(Point where, WindowRef* w) {
  if (w) *w = nullptr;
  // Tested before the windows, so a window reaching under the menu bar can't take a click there.
  if (where.v >= 0 && where.v < platform::MenuBar::kHeight) return inMenuBar;
  // The frontmost visible window with a part at the point wins; hidden ones are passed over.
  for (Window* candidate : server().windows().frontToBack()) {
    if (!candidate->visible) continue;
    const int16_t part = platform::partAt(*candidate, where.h, where.v);
    if (part != inNoWindow) {
      if (w) *w = candidate;
      return part;
    }
  }
  return inDesk;
}

void MoveWindow(WindowRef w, int16_t h, int16_t v, bool front) {
  if (!live(w)) return;
  w->moveTo(h, v);
  if (front) SelectWindow(w);
}

void SizeWindow(WindowRef w, int16_t width, int16_t height, bool fUpdate) {
  if (!live(w) || width < 0 || height < 0) return;
  // An unchanged size stops here, so fUpdate asks for no repaint in that case.
  if (width == w->width() && height == w->height()) return;
  // The port is resized first; when that fails, content keeps its old size and the two still
  // agree.
  if (!w->port.resize(width, height, 0xFFFFFFFF)) return;
  w->content.right = w->content.left + width;
  w->content.bottom = w->content.top + height;
  // Shrinking cuts off pending updates that now lie outside: an area 300 wide in a window made 200
  // wide ends at 200.
  w->update = w->update & Region::fromRect(IntRect{0, 0, width, height});
  if (fUpdate) invalidateAll(*w);
}

OSStatus GetWindowBounds(WindowRef w, WindowRegionCode code, Rect* bounds) {
  if (!live(w)) return errInvalidWindowRef;
  if (!bounds) return paramErr;
  switch (code) {
    case kWindowContentRgn:
    case kWindowGlobalPortRgn: *bounds = toRect(w->content); return noErr;
    case kWindowStructureRgn: *bounds = toRect(platform::structureRect(*w)); return noErr;
    case kWindowTitleBarRgn:
    case kWindowDragRgn: *bounds = toRect(platform::titleBarRect(*w)); return noErr;
    case kWindowCloseBoxRgn: *bounds = toRect(platform::closeBoxRect(*w)); return noErr;
    case kWindowZoomBoxRgn: *bounds = toRect(platform::zoomBoxRect(*w)); return noErr;
    case kWindowGrowRgn: *bounds = toRect(platform::growBoxRect(*w)); return noErr;
    // Moved from content to screen coordinates: with the content at 100, 50, an update area
    // starting at 10, 10 is reported from 110, 60. An empty area is not moved.
    case kWindowUpdateRgn: {
      IntRect b = w->update.bounds();
      if (!b.empty())
        b = IntRect{b.left + w->content.left, b.top + w->content.top, b.right + w->content.left,
                    b.bottom + w->content.top};
      *bounds = toRect(b);
      return noErr;
    }
    default: return errWindowRegionCodeInvalid;
  }
}

OSStatus SetWindowBounds(WindowRef w, WindowRegionCode code, const Rect* bounds) {
  if (!live(w)) return errInvalidWindowRef;
  if (!bounds) return paramErr;
  if (code != kWindowContentRgn && code != kWindowStructureRgn) return errWindowRegionCodeInvalid;
  Rect content = *bounds;
  // The frame's present margins are taken off the wanted outer rectangle: if the structure starts
  // 1 left of the content, an outer left of 200 puts the content at 201.
  if (code == kWindowStructureRgn) {
    const IntRect s = platform::structureRect(*w);
    content = MakeRect(bounds->left + (w->content.left - s.left), bounds->top + (w->content.top - s.top),
                       bounds->right - (s.right - w->content.right), bounds->bottom - (s.bottom - w->content.bottom));
  }
  MoveWindow(w, content.left, content.top, false);
  // Since SizeWindow returns early for an equal size, a pure move repaints nothing.
  SizeWindow(w, int16_t(std::max(0, content.right - content.left)), int16_t(std::max(0, content.bottom - content.top)),
             true);
  return noErr;
}

OSStatus GetWindowRegion(WindowRef w, WindowRegionCode code, RgnHandle rgn) {
  if (!live(w)) return errInvalidWindowRef;
  if (!rgn) return paramErr;
  // The update region is copied with its true shape; the other codes go through GetWindowBounds
  // and come out as plain rectangles.
  if (code == kWindowUpdateRgn) {
    *rgn = w->update;
    rgn->offset(w->content.left, w->content.top);
    return noErr;
  }
  Rect r;
  const OSStatus err = GetWindowBounds(w, code, &r);
  if (err == noErr) *rgn = Region::fromRect(r);
  return err;
}

OSStatus InvalWindowRect(WindowRef w, const Rect* r) {
  if (!live(w)) return errInvalidWindowRef;
  if (r) w->update = w->update | toContent(*w, Region::fromRect(*r));
  return noErr;
}

OSStatus InvalWindowRgn(WindowRef w, RgnHandle rgn) {
  if (!live(w)) return errInvalidWindowRef;
  if (rgn) w->update = w->update | toContent(*w, *rgn);
  return noErr;
}

OSStatus ValidWindowRect(WindowRef w, const Rect* r) {
  if (!live(w)) return errInvalidWindowRef;
  if (r) w->update = w->update - toContent(*w, Region::fromRect(*r));
  return noErr;
}

OSStatus ValidWindowRgn(WindowRef w, RgnHandle rgn) {
  if (!live(w)) return errInvalidWindowRef;
  if (rgn) w->update = w->update - toContent(*w, *rgn);
  return noErr;
}

void BeginUpdate(WindowRef w) {
  if (!live(w)) return;
  Region area = w->update;
  // The reverse of toContent's shift, as vis is in the port's local coordinates.
  area.offset(w->port.portRect.left, w->port.portRect.top);
  w->port.vis = Region::fromRect(w->port.portRect) & area;
  // Cleared before the caller paints, so areas invalidated during the painting stay for the next
  // update.
  w->update.clear();
}

void EndUpdate(WindowRef w) {
  if (live(w)) w->port.vis = Region::fromRect(w->port.portRect);
}

// This points at the server's own region, so callers should only read it.
RgnHandle GetGrayRgn() { return const_cast<Region*>(&server().grayRegion()); }

void GetCWMgrPort(CGrafPtr* port) {
  if (port) *port = &server().screenPort();
}
