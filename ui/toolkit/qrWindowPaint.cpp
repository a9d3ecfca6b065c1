// The window tree's painting: the paint pass, the default look of a window
// and its background.
#include <new>

#include "core/Failure.h"
#include "platform/quickdraw/QuickDraw.h"
#include "ui/toolkit/qrBrush.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPaintDevice.h"
#include "ui/toolkit/qrPen.h"
#include "ui/toolkit/qrPicture.h"
#include "ui/toolkit/qrWindow.h"
#include "core/ScopeGuard.h"

namespace {

qrEvent paintEvent(qrWindow* w) { return qrEvent(w, nullptr, Point{0, 0}, 0, eEventUpdate); }

}  // namespace

// Depth first: a child's own descendants paint before the child does, so its OnPaint runs last in
// its subtree. Empty slots in the child list are skipped.
void qrWindow::PaintDescendants() {
  for (int i = 0; i < m_Children.count; ++i) {
    qrWindow* child = m_Children.data[i];
    if (!child || child->IsHidden()) continue;  // its subtree goes with it
    child->PaintDescendants();
    qrEvent event = paintEvent(child);
    child->OnPaint(event);
  }
}

// Paints this window, with its descendants first when children is true. OnPaint works inside the
// port and clip set here, so the set-up has to come before any painting.
void qrWindow::UpdateTopWindow(bool children) {
  // The pass paints into the tree's port; the caller's port comes back after.
  const GWorldSaver saved;
  CGrafPtr port = GetPlatformPort();
  // Without a port of its own the tree paints into the caller's port, and current then names that
  // one.
  if (port) SetGWorld(port, saved.device());
  CGrafPtr current = port ? port : saved.port();

  RgnHandle savedClip = NewRgn();
  RgnHandle update = NewRgn();
  // A clip belongs to a port, so it is read after the switch. On leaving, restore is destroyed
  // before saved, which puts this clip back while the tree's port is still current.
  GetClip(savedClip);
  // A handler that throws leaves the port, its clip and the device as they were.
  const ScopeExit restore([&] {
    SetClipping(nullptr);
    SetClip(savedClip);
    DisposeRgn(update);
    DisposeRgn(savedClip);
  });
  GetPortVisibleRegion(current, update);
  SetClipping(update);

  if (children) PaintDescendants();
  if (!IsHidden()) {
    qrEvent event = paintEvent(this);
    OnPaint(event);
  }
}

// Paints at once, without the port and clip set-up of UpdateTopWindow and without the children.
void qrWindow::UpdateWindow() {
  if (IsHidden()) return;
  qrEvent event = paintEvent(this);
  OnPaint(event);
}

// Like UpdateWindow this leaves the children out, but it goes through UpdateTopWindow and so
// paints in the tree's port, clipped to its visible region.
void qrWindow::ForceWindowUpdate() {
  if (IsHidden() || m_NoPlatformWindow) return;
  UpdateTopWindow(false);
}

void qrWindow::DrawPlaceholderCross(qrDevice& device) {
  qrRect c;
  GetClientRect(c);
  qrPen pen(2);
  pen.SelectIntoDevice(&device);
  device.DeviceMoveTo(c.Left(), c.Top());
  device.DeviceLineTo(c.Right(), c.Bottom());
  device.DeviceMoveTo(c.Right(), c.Top());
  device.DeviceLineTo(c.Left(), c.Bottom());
}

// The background comes from the first case that fits: the window's own picture, then for a window
// with children the picture found up the parent chain, else the placeholder cross.
bool qrWindow::OnPaint(qrEvent&) {
  qrPaintDevice device(this);
  if (m_BGPicture) {
    qrRect client;
    GetClientRect(client);
    qrColor fill = m_BGColor ? *m_BGColor : qrColor(qrColor::eUIWindowBackground);
    qrBrush brush(&fill);
    // The fill goes down first, so the colour shows wherever the picture, moved by its offset,
    // does not reach.
    device.FillRect(client, brush);
    m_BGPicture->DrawToDevice(&device, m_BGOffsetX, m_BGOffsetY);
  } else if (HasChildren()) {
    DrawTopParentBGToChild(&device);
  } else {
    DrawPlaceholderCross(device);
  }
  return false;
}

// Uses the standard background colour even when m_BGColor or a picture is set.
bool qrWindow::PaintPlainBackground() {
  qrPaintDevice device(this);
  qrRect client;
  GetClientRect(client);
  const qrColor background(qrColor::eUIWindowBackground);
  qrBrush brush(&background);
  device.FillRect(client, brush);
  return false;
}

// Shows the part of the holder's picture that lies behind this window, over a fill in this
// window's own colour. FindFirstParentWithBG must return a window even when no picture exists; a
// holder without one ends the work after the fill, with false.
bool qrWindow::DrawTopParentBGToChild(qrDevice* device) {
  qrWindow* holder = FindFirstParentWithBG();
  qrPicture* picture = holder->m_BGPicture;
  qrColor fill = m_BGColor ? *m_BGColor : qrColor(qrColor::eUIWindowBackground);
  qrBrush brush(&fill);
  qrRect client;
  GetClientRect(client);
  device->FillRect(client, brush);
  if (!picture) return false;

  qrRect global;
  GetWindowRectGlobal(&global);
  // Both rectangles shrink to the picture's size with left and top fixed, so they stay alike: a
  // window 300 wide over a picture 200 wide copies 200 to 200.
  qrRect source = global, destination = client;
  if (source.Width() > picture->GetWidth()) source.SetWidth(picture->GetWidth(), qrRect::eWidthPinLeft);
  if (source.Height() > picture->GetHeight()) source.SetHeight(picture->GetHeight(), qrRect::eHeightPinTop);
  if (destination.Width() > picture->GetWidth()) destination.SetWidth(picture->GetWidth(), qrRect::eWidthPinLeft);
  if (destination.Height() > picture->GetHeight()) destination.SetHeight(picture->GetHeight(), qrRect::eHeightPinTop);
  // Turns the window's place into a place in the picture. With a parentless holder at global left
  // 20 and offset 5, dx is -25, so a window at global left 50 reads the picture from 25.
  long dx = 0, dy = 0;
  for (qrWindow* w = holder; w; w = w->m_Parent) {
    qrRect g;
    w->GetWindowRectGlobal(&g);
    dx += -w->m_BGOffsetX - g.Left();
    dy += -w->m_BGOffsetY - g.Top();
  }
  source.Offset(dx, dy);
  // A source starting at or past the picture's right or bottom edge has nothing to copy, and the
  // fill stands alone.
  if (source.Top() < picture->GetHeight() && source.Left() < picture->GetWidth())
    picture->DrawToDevice(device, source, destination);
  if (m_BGPicture && source.Left() < 0) {
    qrRect strip(0, 0, global.Left() - source.Left(), destination.Bottom());
    device->FillRect(strip, brush);
  }
  return true;
}

// The window owns its picture. The pointer is cleared before the new allocation, so a throw leaves
// no picture rather than a deleted one. An id of 0 just removes it. Nothing is repainted here.
void qrWindow::SetBGBitmapID(long id) {
  m_BGBitmapID = id;
  delete m_BGPicture;
  m_BGPicture = nullptr;
  if (id == 0) return;
  m_BGPicture = new (std::nothrow) qrPicture(id);
  if (!m_BGPicture) throw Failure::allocation("window background picture");
}

void qrWindow::SetBGColor(const qrColor& colour) {
  delete m_BGColor;
  m_BGColor = nullptr;
  // The window keeps its own RGB copy. If the allocation fails m_BGColor stays null, and painting
  // falls back to the standard background.
  m_BGColor = new (std::nothrow) qrColor(colour.R(), colour.G(), colour.B(), qrColor::eRGB);
  if (!m_BGColor) throw Failure::allocation("window background colour");
}

// Repaints at once, unless the window is hidden; then the new offset just waits for the next
// paint.
void qrWindow::SetBGPictureOffset(long x, long y) {
  m_BGOffsetX = x;
  m_BGOffsetY = y;
  UpdateWindow();
}

void qrWindow::GetBGPictureOffset(long* x, long* y) {
  if (x) *x = m_BGOffsetX;
  if (y) *y = m_BGOffsetY;
}
