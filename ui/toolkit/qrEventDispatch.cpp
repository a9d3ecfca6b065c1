// The dispatcher: one platform event becomes calls on the window tree.
#include <cstdlib>

#include "platform/events/AppleEvents.h"
#include "platform/quickdraw/QuickDraw.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/IdleTime.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/WindowTracking.h"
#include "platform/toolbox/Windows.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrEventState.h"
#include "ui/toolkit/qrServiceHooks.h"
#include "ui/toolkit/qrWindow.h"
#include "core/ScopeGuard.h"

using namespace qrEventState;

namespace {

// Makes the window's port current with its origin at 0, 0.
void usePort(WindowRef w) {
  SetPort(GetWindowPort(w));
  SetOrigin(0, 0);
}

Point mouseNow() {
  Point p;
  GetMouse(&p);
  return p;
}

// A point of the top window's coordinates in the window's own.
Point localTo(qrWindow* w, Point p) {
  qrRect g;
  w->GetWindowRectGlobal(&g);
  return Point{static_cast<int16_t>(p.v - g.Top()), static_cast<int16_t>(p.h - g.Left())};
}

bool samePoint(Point a, Point b) { return a.h == b.h && a.v == b.v; }

bool onNullEvent(EventRecord* event) {
  // The windows' idle work asks afresh for the time of its next pass.
  BeginIdlePass();
  WindowRef w = FrontNonFloatingWindow();
  if (!w) return false;
  usePort(w);
  const Point p = mouseNow();
  qrWindow* q = qrEvent::GetQrWindow(w);
  if (!q) {
    gLastMousePos = p;
    return false;
  }
  q->DoWindowIdle();
  if (samePoint(p, gLastMousePos)) return true;
  qrWindow* captured = q->GetCapturedWindow();
  qrWindow* target = captured ? captured : qrEvent::FindqrWindow(q, p);
  if (gLastMouseMoveQV && gLastMouseMoveQV != target && !captured) {
    // The window the pointer was over sees it leave.
    qrWindow* previous = gLastMouseMoveQV;
    qrEvent leave(previous, event, localTo(previous, p), 0, eEventMouseMove);
    previous->OnMouseMove(leave);
  }
  if (target) {
    qrEvent move(target, event, localTo(target, p), 0, eEventMouseMove);
    target->OnMouseMove(move);
  }
  gLastMouseMoveQV = target;
  gLastMousePos = p;
  return true;
}

// A press: the click, the moves while the button is held and the release,
// all delivered to the window clicked.
void runPress(EventRecord* event, qrWindow* target, Point lastWhere) {
  gPressTarget = target;
  Point local = localTo(target, mouseNow());
  const bool doubleClick = event->when - gLastWhen < GetDblTime() && std::abs(event->where.h - lastWhere.h) <= 4 &&
                           std::abs(event->where.v - lastWhere.v) <= 4;
  qrEvent press(target, event, local, 0, eEventMouseDown);
  if (doubleClick) {
    target->OnDoubleClick(press);
  } else {
    target->OnMouseDown(press);
    gLastWhen = event->when;
  }
  gLastMousePos = local;
  while (StillDown()) {
    if (!gPressTarget) continue;  // the window went away: let the press run out
    local = localTo(target, mouseNow());
    if (target->GetMoveWhilePressed() || !samePoint(local, gLastMousePos)) {
      qrEvent move(target, event, local, 0, eEventMouseMove);
      target->OnMouseMove(move);
    }
    gLastMousePos = local;
  }
  if (gPressTarget) {
    local = localTo(target, mouseNow());
    qrEvent release(target, event, local, 0, eEventMouseUp);
    target->OnMouseUp(release);
  }
  gPressTarget = nullptr;
  event->what = mouseUp;
}

bool onMouseDown(EventRecord* event) {
  const Point lastWhere = gLastWhere;
  gLastWhere = Point{0, 0};
  WindowRef w = nullptr;
  const int16_t part = FindWindow(event->where, &w);
  if (part == inMenuBar || part == inGoAway || part == inZoomIn || part == inZoomOut) w = FrontNonFloatingWindow();
  if (!w) return false;
  qrWindow* q = qrEvent::GetQrWindow(w);
  switch (part) {
    case inMenuBar: {
      if (!q) return false;
      AdjustMenusForContext();
      const long result = MenuSelect(event->where);
      HiliteMenu(0);
      q->OnMenuSelect(result);
      return true;
    }
    case inContent: {
      usePort(w);
      if (!q) return false;
      Point where = event->where;
      GlobalToLocal(&where);
      qrWindow* target = qrEvent::FindqrWindow(q, where);
      if (q == gSaveLastWindow || q->IsModalDialog()) {
        runPress(event, target, lastWhere);
        gLastWhere = event->where;
      } else {
        // The first click on an inactive window only activates it.
        SelectWindow(w);
        gSaveLastWindow = q;
      }
      return true;
    }
    case inDrag: {
      const ValueSaver<long> mask(qrWindow::m_MasterEventMask, 0xFFFF);
      Rect bounds;
      GetRegionBounds(GetGrayRgn(), &bounds);
      DragWindow(w, event->where, &bounds);
      return true;
    }
    case inGrow: {
      qrPoint least, most;
      if (q) {
        q->GetMinSize(least);
        q->GetMaxSize(most);
      }
      Rect limits;
      SetRect(&limits, static_cast<int16_t>(least.x()), static_cast<int16_t>(least.y()), static_cast<int16_t>(most.x()),
              static_cast<int16_t>(most.y()));
      const long size = GrowWindow(w, event->where, &limits);
      if (size != 0) {
        const int width = size & 0xFFFF, height = (size >> 16) & 0xFFFF;
        if (q) {
          q->ResizeWindow(width, height);
          qrEvent resize(q, event, event->where, 0, eEventMouseDown);
          q->OnResize(resize);
        } else {
          SizeWindow(w, static_cast<int16_t>(width), static_cast<int16_t>(height), true);
        }
      }
      return true;
    }
    case inGoAway: {
      if (q && TrackGoAway(w, event->where)) {
        usePort(w);
        Point where = event->where;
        GlobalToLocal(&where);
        qrEvent close(q, event, where, 0, eEventPlatform);
        if (q->OnDestroy(close)) {
          delete q;
          gLastMouseMoveQV = nullptr;
        }
      }
      return true;
    }
    case inZoomOut:
    case inZoomIn: {
      if (!TrackBox(w, event->where, part)) return false;
      Rect user;
      GetWindowIdealUserState(w, &user);
      Point ideal{static_cast<int16_t>(user.bottom - user.top), static_cast<int16_t>(user.right - user.left)};
      if (part == inZoomOut && q) {
        qrRect r(user.left, user.top, user.right, user.bottom);
        qrEvent zoom(q, event, event->where, 0, eEventPlatform);
        q->OnMaximize(zoom, r);
      }
      ZoomWindowIdeal(w, part, &ideal);
      return false;
    }
    default: return false;
  }
}

bool onKey(EventRecord* event) {
  WindowRef w = FrontNonFloatingWindow();
  qrWindow* q = qrEvent::GetQrWindow(w);
  if (!q) return false;
  usePort(w);
  const long character = static_cast<long>(event->message & charCodeMask);
  // A modal dialog keeps its Command keys (its text box's Undo and Copy, its
  // own equivalents): the menu bar waits behind it, and an item chosen there
  // would reach a window that has no menu commands.
  if (event->what == keyDown && (event->modifiers & cmdKey) && !q->IsModalDialog()) {
    // The items are brought up to date as before a tracking, so that a key
    // equivalent acts as its item would now (Undo right after the first
    // undoable change, say), and not as the menu was when last opened.
    AdjustMenusForContext();
    const long result = MenuKey(static_cast<int16_t>(character));
    if ((result >> 16) != 0) {
      q->OnMenuSelect(result);
      // As after a choice with the mouse, the title lights only while the
      // command runs.
      HiliteMenu(0);
      return true;
    }
  }
  qrWindow* focus = q->GetFocusWindow();
  if (!focus) return true;
  qrEvent key(focus, event, mouseNow(), character, eEventPlatform);
  if (event->what == keyUp)
    focus->OnKeyUp(key);
  else
    focus->OnKeyDown(key);
  return true;
}

bool onUpdate(EventRecord* event) {
  WindowRef w = reinterpret_cast<WindowRef>(event->message);
  qrWindow* q = qrEvent::GetQrWindow(w);
  if (!q) return false;
  usePort(w);
  BeginUpdate(w);
  q->UpdateTopWindow(true);
  EndUpdate(w);
  SetOrigin(0, 0);
  Rect everything;
  SetRect(&everything, -32767, -32767, 32767, 32767);
  ClipRect(&everything);
  return true;
}

WindowRef platformWindowOf(qrWindow* w) { return w ? w->GetPlatformWindow() : nullptr; }

bool onActivate(EventRecord* event, bool appLoop, bool keepInFront, qrWindow* first, qrWindow* second) {
  WindowRef w = reinterpret_cast<WindowRef>(event->message);
  qrWindow* q = qrEvent::GetQrWindow(w);
  if (!(event->modifiers & activeFlag)) {
    if (q) {
      gLastDeactivatedQrWindow = q;
      gLastDeactivatedWindow = q->GetPlatformWindow();
      q->Deactivate();
    }
    // The plug-in's editing windows stay in front of the host's.
    if (keepInFront && !appLoop && (first || second)) {
      WindowRef front = FrontWindow();
      if (front != platformWindowOf(first) && front != platformWindowOf(second)) {
        if (second) SelectWindow(platformWindowOf(second));
        if (first) SelectWindow(platformWindowOf(first));
      }
    }
    return false;
  }
  if (q != gSaveLastWindow) {
    SelectWindow(w);
    gSaveLastWindow = q;
    gLastActivatedWindow = w;
  }
  if (!q) {
    if (appLoop) return false;
    if (!first && !second) {
      if (!gLastDeactivatedQrWindow) return false;
      SelectWindow(gLastDeactivatedWindow);
      gLastDeactivatedQrWindow->Activate(false);
      return false;
    }
    if (second) {
      SelectWindow(platformWindowOf(second));
      second->Activate(false);
      second->ClearCapturedWindow();
    }
    if (!first) return false;
    SelectWindow(platformWindowOf(first));
    q = first;
  }
  q->Activate(false);
  q->ClearCapturedWindow();
  return false;
}

bool onOperatingSystemEvent(EventRecord* event) {
  if (((event->message & osEvtMessageMask) >> 24) != suspendResumeMessage) return false;
  WindowRef w = FrontWindow();
  if (!w) return false;
  usePort(w);
  const Point p = mouseNow();
  qrWindow* q = qrEvent::GetQrWindow(w);
  if (!q) return false;
  if (event->message & resumeFlag) {
    qrEvent resume(q, event, p, 0, eEventResume);
    q->OnResume(resume);
    q->Activate(false);
  } else {
    q->Deactivate();
    qrEvent suspend(q, event, p, 0, eEventSuspend);
    q->OnSuspend(suspend);
  }
  return false;
}

}  // namespace

bool qrEvent::HandleEvent(EventRecord* event, bool appLoop, bool keepInFront, qrWindow* first, qrWindow* second) {
  if (!event) return false;
  switch (event->what) {
    case nullEvent: return onNullEvent(event);
    case mouseDown: return onMouseDown(event);
    case keyDown:
    case autoKey:
    case keyUp: return onKey(event);
    case updateEvt: return onUpdate(event);
    case activateEvt: return onActivate(event, appLoop, keepInFront, first, second);
    case osEvt: return onOperatingSystemEvent(event);
    case kHighLevelEvent: return AEProcessAppleEvent(event) == noErr;
    default: return false;
  }
}
