// The window tree's platform side: creating and disposing the platform
// window, its place and size on the screen, repaint requests, and showing
// and hiding.
#include <cstring>

#include "platform/quickdraw/QuickDraw.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/Windows.h"
#include "ui/toolkit/qrPlatformValues.h"
#include "ui/toolkit/qrWindow.h"
#include "ui/toolkit/qrWindowRecord.h"

namespace {

// A null window yields an all-zero rectangle, so position and size queries report 0 instead of
// failing.
Rect contentBounds(WindowRef w) {
  Rect r{0, 0, 0, 0};
  if (w) GetWindowBounds(w, kWindowContentRgn, &r);
  return r;
}

}  // namespace

// Climbs from master to master until a window is its own master; that one's m_PlatformWindow,
// possibly null, serves the windows below it.
WindowRef qrWindow::GetPlatformWindow() {
  qrWindow* master = GetMasterWindow();
  return master == this ? m_PlatformWindow : master->GetPlatformWindow();
}

CGrafPtr qrWindow::GetPlatformPort() {
  WindowRef w = GetPlatformWindow();
  return w ? GetWindowPort(w) : nullptr;
}

// Creates a platform window just for a parentless window. A child returns early and works through
// its master's, and a window flagged m_NoPlatformWindow merely derives its hidden state from
// m_Visible.
void qrWindow::DoWindowCreate() {
  if (m_NoPlatformWindow) {
    m_Hidden = !m_Visible;
    return;
  }
  if (m_Parent) return;
  const Rect bounds = qrPlatformRect(m_Rect);
  Str255 title;
  c2pstrcpy(title, m_Name);
  // Made before the window because its handle goes in as the reference value, from which
  // qrWindowRecord::WindowOf finds this object.
  Handle record = qrWindowRecord::Create(this, m_Name);
  if (m_ModalDialog) {
    // A named dialog gets the movable frame, which has a title bar for the name; an unnamed one
    // gets the plain box.
    const int16_t kind = m_Name[0] ? movableDBoxProc : dBoxProc;
    DialogRef dialog =
        NewColorDialog(nullptr, &bounds, title, !m_Hidden, kind, kFirstWindowOfClass, true, record, nullptr);
    m_PlatformWindow = dialog ? GetDialogWindow(dialog) : nullptr;
    m_OwnsDialog = m_PlatformWindow != nullptr;
  } else {
    // m_DocumentWindow outranks m_ZoomBox, and it also decides the place in the stacking order:
    // front of the class for a document window, back for the others.
    int16_t kind = m_DocumentWindow ? documentProc : (m_ZoomBox ? zoomNoGrow : noGrowDocProc);
    WindowRef behind = m_DocumentWindow ? kFirstWindowOfClass : kLastWindowOfClass;
    m_PlatformWindow = NewCWindow(nullptr, &bounds, title, !m_Hidden, kind, behind, true, record);
    m_OwnsPlatformWindow = m_PlatformWindow != nullptr;
  }
  // With no window to carry the record it is freed here. Otherwise it lives until
  // DisposePlatformWindow.
  if (!m_PlatformWindow) qrWindowRecord::Dispose(record);
  m_Rect.Normal();
}

// Acts just on a window that DoWindowCreate made, as the ownership flags tell. Pointer and flags
// are cleared at the end, so a second call does nothing.
void qrWindow::DisposePlatformWindow() {
  if (!m_PlatformWindow || !(m_OwnsPlatformWindow || m_OwnsDialog)) return;
  qrWindowRecord::Dispose(static_cast<Handle>(GetWRefCon(m_PlatformWindow)));
  // The reference value is cleared before disposal, so a WindowOf lookup made meanwhile gets null
  // and not a freed handle.
  SetWRefCon(m_PlatformWindow, nullptr);
  if (m_OwnsDialog)
    DisposeDialog(GetDialogFromWindow(m_PlatformWindow));
  else
    DisposeWindow(m_PlatformWindow);
  m_PlatformWindow = nullptr;
  m_OwnsPlatformWindow = m_OwnsDialog = false;
}

// Reports the content area of the platform window, so a child gets the position of the window it
// sits in, not its own.
void qrWindow::GetWindowPos(long* x, long* y) {
  const Rect r = contentBounds(GetPlatformWindow());
  if (x) *x = r.left;
  if (y) *y = r.top;
}

void qrWindow::GetWindowSize(long* w, long* h) {
  const Rect r = contentBounds(GetPlatformWindow());
  if (w) *w = r.right - r.left;
  if (h) *h = r.bottom - r.top;
}

// Marks the area for a later update event; nothing is painted here.
void qrWindow::InvalidateWindowRect() {
  WindowRef w = GetPlatformWindow();
  if (!w) return;
  qrRect g;
  GetWindowRectGlobal(&g);
  const Rect r = qrPlatformRect(g);
  InvalWindowRect(w, &r);
}

void qrWindow::ValidateWindowRect(qrRect*) {
  WindowRef w = GetPlatformWindow();
  if (!w) return;
  qrRect g;
  GetWindowRectGlobal(&g);
  const Rect r = qrPlatformRect(g);
  ValidWindowRect(w, &r);
}

// The last argument keeps the window's place in the stacking order. m_Rect is not touched, unlike
// in ResizeWindow.
void qrWindow::MoveWindow(int x, int y) {
  if (WindowRef w = GetPlatformWindow()) ::MoveWindow(w, static_cast<int16_t>(x), static_cast<int16_t>(y), false);
}

// m_Rect takes the new size even when there is no platform window; its left and top edges stay
// put.
void qrWindow::ResizeWindow(int w, int h) {
  m_Rect.SetWidth(w, qrRect::eWidthPinLeft);
  m_Rect.SetHeight(h, qrRect::eHeightPinTop);
  if (WindowRef pw = GetPlatformWindow()) SizeWindow(pw, static_cast<int16_t>(w), static_cast<int16_t>(h), true);
}

void qrWindow::PlaceTopWindow(long x, long y) {
  if (WindowRef w = FindTopParent()->GetPlatformWindow())
    ::MoveWindow(w, static_cast<int16_t>(x), static_cast<int16_t>(y), false);
}

// Centres the content area on the main screen. A 400 by 300 window on a 1024 by 768 screen at 0, 0
// goes to 312, 234.
void qrWindow::CenterTopWindow() {
  const Rect s = GetMainDevice()->gdRect;
  const Rect c = contentBounds(FindTopParent()->GetPlatformWindow());
  const long w = c.right - c.left, h = c.bottom - c.top;
  PlaceTopWindow(s.left + ((s.right - s.left) - w) / 2, s.top + ((s.bottom - s.top) - h) / 2);
}

// A third of the spare height goes above the window: with 768 and 300 that is 468 / 3, so top is
// 156.
void qrWindow::CenterTopWindowHigher() {
  const Rect s = GetMainDevice()->gdRect;
  const Rect c = contentBounds(FindTopParent()->GetPlatformWindow());
  const long w = c.right - c.left, h = c.bottom - c.top;
  PlaceTopWindow(s.left + ((s.right - s.left) - w) / 2, s.top + ((s.bottom - s.top) - h) / 3);
}

// A sixth of the spare height stays below the window: with 768 and 300, top is 468 - 78 = 390.
void qrWindow::CenterTopWindowLower() {
  const Rect s = GetMainDevice()->gdRect;
  const Rect c = contentBounds(FindTopParent()->GetPlatformWindow());
  const long w = c.right - c.left, h = c.bottom - c.top;
  PlaceTopWindow(s.left + ((s.right - s.left) - w) / 2, (s.bottom - h) - ((s.bottom - s.top) - h) / 6);
}

void qrWindow::PlaceAt(int x, int y) { PlaceTopWindow(x, y); }

void qrWindow::ShowHideWalk(bool show) {
  for (int i = 0; i < m_Children.count; ++i) {
    qrWindow* child = m_Children.data[i];
    if (!child) continue;
    if (show)
      child->ShowWindow();
    else
      child->HideWindow();
    child->ShowHideWalk(show);
  }
}

void qrWindow::HideWindow() {
  // Tested ahead of the walk flag, so such a window changes m_Hidden even when a walk calls it.
  if (m_NoPlatformWindow) {
    m_Hidden = true;
    return;
  }
  if (!m_Parent) {
    if (m_PlatformWindow) ::HideWindow(m_PlatformWindow);
    m_Hidden = true;
    return;
  }
  // A call that finds the flag up returns without changing m_Hidden or starting another walk.
  if (GetInHideIter()) return;
  m_Hidden = true;
  InvalidateWindowRect();
  // The descendants stay hidden through us; the walk lets derived classes
  // hide their platform parts.
  SetInHideIter(true);
  ShowHideWalk(false);
  SetInHideIter(false);
}

void qrWindow::ShowWindow() {
  if (m_NoPlatformWindow) {
    m_Hidden = false;
    return;
  }
  if (!m_Parent) {
    if (m_PlatformWindow) {
      ::ShowWindow(m_PlatformWindow);
      // The Toolbox's ShowWindow leaves the stacking order alone, so coming to the front takes a
      // separate call.
      BringToFront(m_PlatformWindow);
    }
    m_Hidden = false;
    return;
  }
  if (GetInHideIter()) return;
  InvalidateWindowRect();
  m_Hidden = false;
  SetInHideIter(true);
  ShowHideWalk(true);
  SetInHideIter(false);
}

// Null when the front window carries no toolkit record, or when there is no front window.
qrWindow* qrWindow::GetFrontWindow() { return qrWindowRecord::WindowOf(FrontWindow()); }

// Measures the main screen; further monitors do not count.
long qrWindow::GetScreenWidth() {
  const Rect r = GetMainDevice()->gdRect;
  return r.right - r.left;
}

long qrWindow::GetScreenHeight() {
  const Rect r = GetMainDevice()->gdRect;
  return r.bottom - r.top;
}
