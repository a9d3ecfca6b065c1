/*
 * Runs a whole colour pick inside the message call: the button is switched on, the pick loop
 * blocks until the mouse is released, and the code goes out last, when the target already has its
 * final colour.
 */
#include "ui/toolkit/qrDropper.h"

#include "platform/memory/MemoryManager.h"
#include "platform/quickdraw/QuickDraw.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/Windows.h"
#include "ui/toolkit/qrColorControl.h"

qrDropper::qrDropper(qrRect& rect, qrWindow* parent, long commandId, qrColorControl* target)
    : qrPictureButton(rect, parent, commandId, eDragNothing), m_Target(target) {
  SetOffPictureID(kOffPicture);
  SetOnPictureID(kOnPicture);
  SetOnOverPictureID(kOffPicture);
  SetOverPictureID(kOffPicture);
  SetDownPictureID(kOffPicture);
  SetDisabledPictureID(kDisabledPicture);
}

void qrDropper::Initialize() {
  qrPictureButton::Initialize();
  m_Target = nullptr;
}

void qrDropper::SendControlMessage(long code, e_qrEventTypes type) {
  if (IsDisabled()) return;
  SetButtonOn();
  if (CursHandle cursor = GetCursor(kPickCursor)) {
    SetCursor(*cursor);
    DisposeHandle(reinterpret_cast<Handle>(cursor));
  }

  if (WaitMouseDown()) {
    // The colour is read off the screen as the user sees it, over any
    // window, not from the port of the window the dropper sits in.
    CGrafPtr screen;
    GetCWMgrPort(&screen);
    // Sampling comes before the test, so a quick click still picks once.
    do {
      RGBColor c;
      {
        const PortSaver onScreen(screen);
        // GetMouse and GetCPixel both use the local coordinates of the current port, here the
        // screen's.
        Point where;
        GetMouse(&where);
        GetCPixel(where.h, where.v, &c);
      }
      if (m_Target) m_Target->SetColor(qrColor(c.red, c.green, c.blue, qrColor::eRGB));
    } while (Button());
    // Drops the queued press, which would otherwise act on the window it landed in.
    FlushEvents(mDownMask, 0);
  }
  InitCursor();
  SetButtonOff();
  qrControl::SendControlMessage(code, type);
}
