// The window tree: construction, children, coordinates, capture, focus,
// clipping and the forwarding of drags to the parent.
#include "ui/toolkit/qrWindow.h"

#include <cstring>

#include "core/Failure.h"
#include "platform/quickdraw/Regions.h"
#include "platform/toolbox/Windows.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPicture.h"

long qrWindow::m_MasterEventMask = 0xFFFF;

qrWindow::qrWindow(qrRect& rect, qrWindow* parent, const char* name, bool visible, bool modalDialog,
                   bool documentWindow, bool noPlatformWindow, bool zoomBox) {
  m_BGColor = nullptr;
  m_ZoomBox = false;
  // Runs before the arguments are stored, since it resets those same fields. It leaves m_BGColor
  // and m_ZoomBox alone, hence their own assignments.
  qrWindow::Initialize();
  m_Parent = parent;
  if (name) SetWindowName(name);
  m_Rect = rect;
  m_Visible = visible;
  m_Hidden = !visible;
  m_ModalDialog = modalDialog;
  m_DocumentWindow = documentWindow;
  // A tree whose top window has no platform window passes that on to each window built into it,
  // whatever the argument says.
  m_NoPlatformWindow = noPlatformWindow || (parent && parent->FindTopParent()->m_NoPlatformWindow);
  if (parent) parent->RegisterChild(this);
  m_BGColor = nullptr;
  m_ZoomBox = zoomBox;
}

void qrWindow::Initialize() {
  // Owned resources go first, so that a reset leaks nothing.
  delete m_BGPicture;
  // On the constructor's call both pointers are null through their in-class initialisers; without
  // those, this would free garbage.
  if (m_OverrideClip) DisposeRgn(m_OverrideClip);
  m_PlatformWindow = nullptr;
  m_Parent = nullptr;
  m_PlatformOffsetX = m_PlatformOffsetY = 0;
  m_Name[0] = 0;
  m_Rect.SetLTRB(0, 0, 0, 0);
  m_Captured = false;
  m_OwnsPlatformWindow = false;
  m_OwnsDialog = false;
  m_CommandID = 0;
  m_BGBitmapID = 0;
  m_BGPicture = nullptr;
  m_BGOffsetX = m_BGOffsetY = 0;
  m_ModalDialog = false;
  m_DocumentWindow = false;
  m_Hidden = false;
  m_NoPlatformWindow = false;
  m_Visible = true;
  m_MoveWhilePressed = false;
  m_Children.count = 0;
  m_UpdateClip = nullptr;
  m_OverrideClip = nullptr;
  m_FocusWindow = nullptr;
  m_InHideIter = false;
}

qrWindow::~qrWindow() {
  delete m_BGPicture;
  m_BGPicture = nullptr;
  // Children still listed outlive us only by their owner's mistake: cut them
  // loose so that they never reach back into a window that is gone.
  for (int i = 0; i < m_Children.count; ++i)
    if (m_Children.data[i]) m_Children.data[i]->m_Parent = nullptr;
  m_Children.count = 0;
  // The update clip belongs to the paint pass that set it.
  if (m_OverrideClip) DisposeRgn(m_OverrideClip);
  m_OverrideClip = nullptr;
  DisposePlatformWindow();
  delete m_BGColor;
  m_BGColor = nullptr;
  // Needs m_Parent still set, as the focus pointer lives in the top window. It is cleared
  // directly, so KillFocus is not called on a window half torn down.
  if (m_Parent) {
    qrWindow* top = FindTopParent();
    if (top->m_FocusWindow == this) top->m_FocusWindow = nullptr;
    m_Parent->UnregisterChild(this);
  }
  // The dispatcher must not deliver to a window that is gone.
  qrEvent::ForgetWindow(this);
}

void qrWindow::ResetWindowInfo(qrRect& rect, qrWindow* parent) {
  m_Parent = parent;
  m_Rect = rect;
}

void qrWindow::GetWinTypeName(char* buf) { std::strcpy(buf, "qrWindow"); }

void qrWindow::GetClientRect(qrRect& rect) {
  rect = m_Rect;
  rect.Normal();
}

void qrWindow::GetWindowRect(qrRect& rect) { rect = m_Rect; }

void qrWindow::SetWindowRect(qrRect& rect) { m_Rect = rect; }

char* qrWindow::GetWindowName() { return m_Name; }

void qrWindow::SetWindowName(const char* name) {
  // strncpy adds no NUL when it cuts a long name, so the last byte is set by hand; at most 259
  // characters are kept.
  std::strncpy(m_Name, name ? name : "", kNameSize - 1);
  m_Name[kNameSize - 1] = 0;
}

// Calls OnCommand directly, so the handler has finished when this returns, and the event is gone
// afterwards: a handler must not keep a pointer to it.
void qrWindow::SendMessage(long senderID, long code, e_qrEventTypes type) {
  qrEvent event(this, nullptr, Point{0, 0}, type, type == eEventPlatform ? eEventCommand : type);
  event.m_SenderID = senderID;
  event.m_Message = code;
  OnCommand(event);
}

qrWindow* qrWindow::GetMasterWindow() { return FindTopParent(); }

qrWindow* qrWindow::FindTopParent() {
  qrWindow* w = this;
  while (w->m_Parent) w = w->m_Parent;
  return w;
}

bool qrWindow::IsHidden() {
  for (qrWindow* w = this; w; w = w->m_Parent)
    if (w->m_Hidden) return true;
  return false;
}

// Starts with this window itself. When no window up the chain has a picture the top one is
// returned, so the result can still have a null m_BGPicture.
qrWindow* qrWindow::FindFirstParentWithBG() {
  for (qrWindow* w = this; w; w = w->m_Parent)
    if (w->m_BGPicture) return w;
  return FindTopParent();
}

void qrWindow::RegisterChild(qrWindow* child) {
  for (int i = 0; i < m_Children.count; ++i)
    if (m_Children.data[i] == child) return;
  try {
    m_Children.add(child);
  } catch (const Failure&) {
    // No room: the child stays unregistered, as a failed list always left it.
  }
}

void qrWindow::UnregisterChild(qrWindow* child) {
  for (int i = m_Children.count - 1; i >= 0; --i)
    if (m_Children.data[i] == child) {
      m_Children.del(i, 1, m_Children.count == 1);
      return;
    }
}

// Gives back what func returned for the last child, not a sum; 0 when there are no children.
long qrWindow::IterateChildren(long (*func)(qrWindow*, long), long param) {
  long result = 0;
  for (int i = 0; i < m_Children.count; ++i)
    if (m_Children.data[i]) result = func(m_Children.data[i], param);
  return result;
}

// Adds up the top-left corners of all ancestors, the top window's included, and then takes out the
// platform offset. Lefts of 10, 30 and 100 from the window up to the top, with an offset of 100,
// give 40.
void qrWindow::GetWindowRectGlobal(qrRect* rect) {
  *rect = m_Rect;
  qrWindow* w = m_Parent;
  qrWindow* top = this;
  for (; w; w = w->m_Parent) {
    rect->Offset(w->m_Rect.Left(), w->m_Rect.Top());
    top = w;
  }
  rect->Offset(-top->m_PlatformOffsetX, -top->m_PlatformOffsetY);
}

// Descends before testing a child's own rectangle, so a grandchild is found even where it sticks
// out of its parent. A window without children answers null; its own rectangle is tested by the
// caller's loop.
qrWindow* qrWindow::FindChildWindow(long x, long y) {
  if (!HasChildren() || IsHidden()) return nullptr;
  for (int i = 0; i < m_Children.count; ++i) {
    qrWindow* child = m_Children.data[i];
    if (!child) continue;
    if (child->HasChildren()) {
      if (qrWindow* deeper = child->FindChildWindow(x, y)) return deeper;
    }
    if (child->IsHidden()) continue;
    qrRect g;
    child->GetWindowRectGlobal(&g);
    // Right and bottom edges are outside, as for pixels.
    if (g.Left() <= x && x < g.Right() && g.Top() <= y && y < g.Bottom()) return child;
  }
  return nullptr;
}

void qrWindow::DoWindowIdle() {
  for (int i = 0; i < m_Children.count; ++i)
    if (m_Children.data[i]) m_Children.data[i]->DoWindowIdle();
  OnIdle();
}

// Reads and writes the rectangle through the virtual pair, so overrides of either get to run; with
// this class's own versions it comes out unchanged.
void qrWindow::SetTopWindowRect(bool children) {
  if (children)
    for (int i = 0; i < m_Children.count; ++i)
      if (m_Children.data[i]) m_Children.data[i]->SetTopWindowRect(true);
  qrRect r;
  GetWindowRect(r);
  SetWindowRect(r);
}

// Later siblings and deeper windows replace earlier finds. This window's own flag is not looked
// at, so GetCapturedWindow answers null when the top window itself holds the capture.
qrWindow* qrWindow::LastCapturedBelow() {
  qrWindow* found = nullptr;
  for (int i = 0; i < m_Children.count; ++i) {
    qrWindow* child = m_Children.data[i];
    if (!child) continue;
    if (child->m_Captured) found = child;
    if (qrWindow* deeper = child->LastCapturedBelow()) found = deeper;
  }
  return found;
}

void qrWindow::ClearCaptureBelow() {
  for (int i = 0; i < m_Children.count; ++i)
    if (qrWindow* child = m_Children.data[i]) {
      child->m_Captured = false;
      child->ClearCaptureBelow();
    }
}

qrWindow* qrWindow::GetCapturedWindow() { return FindTopParent()->LastCapturedBelow(); }

void qrWindow::ClearCapturedWindow() { FindTopParent()->ClearCaptureBelow(); }

// Clears the flag throughout the tree before setting it here, so one window at most holds it. The
// top window is cleared separately because ClearCaptureBelow starts at the children.
void qrWindow::SetCapture() {
  if (m_NoPlatformWindow) return;
  qrWindow* top = FindTopParent();
  top->m_Captured = false;
  top->ClearCaptureBelow();
  m_Captured = true;
}

void qrWindow::ReleaseCapture() {
  if (m_NoPlatformWindow) return;
  qrWindow* top = FindTopParent();
  top->m_Captured = false;
  top->ClearCaptureBelow();
}

void qrWindow::SetFocusWindow(qrWindow* w) {
  if (m_NoPlatformWindow) return;
  qrWindow* top = FindTopParent();
  qrWindow* previous = top->m_FocusWindow;
  // Called while top still names the old window, so GetFocusWindow inside KillFocus returns it.
  // Setting the same window again skips the call.
  if (previous && previous != w) previous->KillFocus();
  top->m_FocusWindow = w;
  WindowRef platformWindow = top->GetPlatformWindow();
  if (platformWindow && !IsWindowActive(platformWindow)) ActivateWindow(platformWindow, true);
}

qrWindow* qrWindow::GetFocusWindow() { return FindTopParent()->m_FocusWindow; }

void qrWindow::SetInHideIter(bool on) { FindTopParent()->m_InHideIter = on; }

bool qrWindow::GetInHideIter() { return FindTopParent()->m_InHideIter; }

void qrWindow::SetClipping(RgnHandle region) { FindTopParent()->m_UpdateClip = region; }

// Keeps a copy, so the caller still owns region; null removes the override. SetClipping, by
// contrast, stores the handle it is given.
void qrWindow::SetOverrideClipping(RgnHandle region) {
  qrWindow* top = FindTopParent();
  if (top->m_OverrideClip) DisposeRgn(top->m_OverrideClip);
  top->m_OverrideClip = nullptr;
  if (!region) return;
  top->m_OverrideClip = NewRgn();
  CopyRgn(region, top->m_OverrideClip);
}

RgnHandle qrWindow::GetClipping() {
  qrWindow* top = FindTopParent();
  return top->m_OverrideClip ? top->m_OverrideClip : top->m_UpdateClip;
}

void qrWindow::ResetPlatformWindow(WindowRef window, int x, int y) {
  m_PlatformWindow = window;
  m_PlatformOffsetX = x;
  m_PlatformOffsetY = y;
}

void qrWindow::TranslateRectToNewCoords(qrRect& rect, qrWindow* other) {
  qrPoint p;
  GetPointTranslationOffset(p, other);
  rect.Offset(p.x(), p.y());
}

void qrWindow::TranslatePointToNewCoords(qrPoint& point, qrWindow* other) {
  qrPoint p;
  GetPointTranslationOffset(p, other);
  point.OffsetPoint(p.x(), p.y());
}

// With this window's left at 40 and other's at 10, p.x is 30, so x = 5 here is x = 35 there.
void qrWindow::GetPointTranslationOffset(qrPoint& p, qrWindow* other) {
  qrRect mine, theirs;
  GetWindowScreenRect(mine);
  if (other) other->GetWindowScreenRect(theirs);
  p.SetPoint(mine.Left() - theirs.Left(), mine.Top() - theirs.Top());
}

// The event is const and its point is relative to this window, so a copy is translated for the
// parent. Each level repeats this until an override answers or the top window returns false.
bool qrWindow::DragTargetEnter(qrDragCtl* drag, const qrEvent& event) {
  if (!m_Parent) return false;
  qrEvent copy(event);
  TranslatePointToNewCoords(copy.m_Point, m_Parent);
  return m_Parent->DragTargetEnter(drag, copy);
}

bool qrWindow::DragTargetLeave(qrDragCtl* drag, const qrEvent& event) {
  if (!m_Parent) return false;
  qrEvent copy(event);
  TranslatePointToNewCoords(copy.m_Point, m_Parent);
  return m_Parent->DragTargetLeave(drag, copy);
}

bool qrWindow::DragTargetMove(qrDragCtl* drag, const qrEvent& event, bool& accepted) {
  // No override up the chain ended the walk: accepted is set to true although the result is false.
  if (!m_Parent) {
    accepted = true;
    return false;
  }
  qrEvent copy(event);
  TranslatePointToNewCoords(copy.m_Point, m_Parent);
  return m_Parent->DragTargetMove(drag, copy, accepted);
}

bool qrWindow::DropTargetHit(qrDragCtl* drag, const qrEvent& event) {
  if (!m_Parent) return false;
  qrEvent copy(event);
  TranslatePointToNewCoords(copy.m_Point, m_Parent);
  return m_Parent->DropTargetHit(drag, copy);
}

bool qrWindow::OnSuspend(qrEvent&) {
  SetFocusWindow(nullptr);
  return true;
}

// A press on a window that does not override this moves the focus to the top window, so a
// different former holder gets KillFocus.
bool qrWindow::OnMouseDown(qrEvent&) {
  SetFocusWindow(FindTopParent());
  return true;
}
