#include "ui/toolkit/qrPaintDevice.h"

#include <algorithm>

#include "platform/quickdraw/QuickDraw.h"
#include "ui/toolkit/qrPlatformValues.h"
#include "ui/toolkit/qrWindow.h"

namespace {

// The part of the window its parent shows, in top-window coordinates.
qrRect visiblePart(qrWindow* w) {
  qrRect limit;
  w->GetWindowRectGlobal(&limit);
  if (qrWindow* parent = w->GetParentWindow()) {
    qrRect p;
    parent->GetWindowRectGlobal(&p);
    limit.SetLTRB(std::max(limit.Left(), p.Left()), std::max(limit.Top(), p.Top()), std::min(limit.Right(), p.Right()),
                  std::min(limit.Bottom(), p.Bottom()));
  }
  return limit;
}

}  // namespace

qrPaintDevice::qrPaintDevice(qrWindow* w) : qrDevice(w) {
  if (!w || !m_Port) return;
  Rect bounds;
  GetPortBounds(m_Port, &bounds);
  m_SavedOriginLeft = bounds.left;
  m_SavedOriginTop = bounds.top;
  SetOrigin(0, 0);

  qrWindow* top = w->GetMasterWindow();
  RgnHandle paintable = top->GetClipping();
  qrRect global;
  w->GetWindowRectGlobal(&global);
  if (paintable) {
    RgnHandle clip = NewRgn();
    const Rect r = qrPlatformRect(visiblePart(w));
    RectRgn(clip, &r);
    SectRgn(clip, paintable, clip);
    OffsetRgn(clip, qrCut16(-global.Left()), qrCut16(-global.Top()));
    SetClip(clip);
    DisposeRgn(clip);
  }
  SetOrigin(qrCut16(-global.Left()), qrCut16(-global.Top()));
}

qrPaintDevice::~qrPaintDevice() {
  if (!m_Window || !m_Port) return;
  SetOrigin(0, 0);
  if (RgnHandle paintable = m_Window->GetMasterWindow()->GetClipping()) {
    // Only what this window could paint is taken out: a part of it that
    // sticks out of its parent was never painted and stays for the windows
    // behind.
    RgnHandle mine = NewRgn();
    const Rect r = qrPlatformRect(visiblePart(m_Window));
    RectRgn(mine, &r);
    DiffRgn(paintable, mine, paintable);
    DisposeRgn(mine);
  }
  SetOrigin(m_SavedOriginLeft, m_SavedOriginTop);
}
