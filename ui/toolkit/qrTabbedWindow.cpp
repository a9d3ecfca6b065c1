/*
 * Appends controls to a list with unique identifiers and, on a Tab message, finds the sender there
 * and asks one control after another to pass the focus on until one reports success.
 */
#include "ui/toolkit/qrTabbedWindow.h"

#include "ui/toolkit/qrControl.h"
#include "ui/toolkit/qrEvent.h"

qrTabbedWindow::qrTabbedWindow(qrRect& rect, qrWindow* parent, char* name, bool visible, bool modalDialog,
                               bool documentWindow, bool noPlatformWindow, bool zoomBox)
    : qrWindow(rect, parent, name, visible, modalDialog, documentWindow, noPlatformWindow, zoomBox) {
  m_TabOrder.step = 10;
}

long qrTabbedWindow::AddTabControl(qrControl* control) {
  if (!control) return -1;
  for (int i = 0; i < m_TabOrder.count; ++i)
    if (m_TabOrder.data[i]->GetCommandID() == control->GetCommandID()) return -1;
  m_TabOrder.add(control);
  return 0;
}

bool qrTabbedWindow::OnCommand(qrEvent& event) {
  if (event.m_Message != qrControl::eMsgTab) return false;
  auto focusable = [](qrControl* c) { return !c->IsHidden() && !c->IsDisabled(); };
  const int n = m_TabOrder.count;
  const int step = event.m_ShiftDown ? -1 : 1;
  bool asked = false;
  for (int i = 0; i < n; ++i) {
    qrControl* sender = m_TabOrder.data[i];
    if (!focusable(sender) || sender->GetCommandID() != event.m_SenderID) continue;
    // From the sender itself, once round the order at most: a control that
    // cannot take the focus must not keep the walk going for ever.
    for (int k = 0, j = i; k < n; ++k, j = (j + step + n) % n) {
      // Adding n before the remainder keeps j in range when stepping back: with n = 3, j = 0 and
      // step -1, the next j is 2.
      qrControl* c = m_TabOrder.data[j];
      if (!focusable(c)) continue;
      asked = true;
      if (event.m_ShiftDown ? c->ActivatePrev() : c->ActivateNext()) break;
    }
  }
  // True once a focusable control was asked, even if none of them took up the request.
  return asked;
}
