/*
 * Turns mouse moves into drag and drop between windows. OnMouseDown records the press and the
 * dragged object, OnMouseMove calls DragStep once the pointer has left the press point, and
 * DragStep finds the window under the pointer and keeps it in m_CurrentTarget. OnMouseUp delivers
 * the drop to that window if it accepted, then clears the drag state.
 */
#include "ui/toolkit/qrDragCtl.h"

#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPaintDevice.h"

uintptr_t qrDragCtl::m_DragContents = 0;

qrDragCtl::qrDragCtl(qrRect& rect, qrWindow* parent, const char* name, long commandId, eDragObjType kind)
    : qrControl(rect, parent, name, commandId), m_DragKind(kind) {
  m_LastDragPoint.SetPoint(0, 0);
}

bool qrDragCtl::OnDoubleClick(qrEvent&) {
  SendControlMessage(eMsgCommit, eEventPlatform);
  return true;
}

bool qrDragCtl::OnMouseDown(qrEvent& event) {
  m_OptionAtPress = event.m_OptionDown;
  m_DragContents = GetWhatWeAreDragging();
  m_PressX = event.m_Point.x();
  m_PressY = event.m_Point.y();
  m_MovedSincePress = false;
  return qrControl::OnMouseDown(event);
}

bool qrDragCtl::OnMouseMove(qrEvent& event) {
  // Any movement starts a drag: there is no distance threshold.
  if (!m_MovedSincePress && (event.m_Point.x() != m_PressX || event.m_Point.y() != m_PressY)) m_MovedSincePress = true;
  if (m_MovedSincePress && IsButtonDown() && m_DragKind != eDragNothing && (IsOkToDrag() || m_DragContents != 0)) {
    DragStep(event);
    return true;
  }
  return qrControl::OnMouseMove(event);
}

void qrDragCtl::DragStep(qrEvent& event) {
  bool outline = true;
  // The outline is XORed, so it must be erased at the old m_LastDragPoint before that point
  // changes or a target draws beneath it.
  if (m_Dragging && m_OutlineShown) {
    DrawTrackRect();
    m_OutlineShown = false;
  }
  qrRect global;
  GetWindowRectGlobal(&global);
  qrWindow* master = GetMasterWindow();
  qrWindow* target = master->FindChildWindow(event.m_Point.x() + global.Left(), event.m_Point.y() + global.Top());
  if (!target) target = master;

  qrEvent copy(event);
  TranslatePointToNewCoords(copy.m_Point, target);
  if (target != m_CurrentTarget) {
    // A leave goes just to a window that accepted the enter; its answer is kept until the target
    // changes.
    if (m_CurrentTarget && m_TargetAccepts) m_CurrentTarget->DragTargetLeave(this, copy);
    m_CurrentTarget = target;
    m_TargetAccepts = target->DragTargetEnter(this, copy);
  }
  if (m_TargetAccepts) m_CurrentTarget->DragTargetMove(this, copy, outline);

  m_LastDragPoint = event.m_Point;
  m_Dragging = true;
  if (outline) {
    m_OutlineShown = true;
    DrawTrackRect();
  }
}

bool qrDragCtl::OnMouseUp(qrEvent& event) {
  if (m_DragKind == eDragNothing || (!IsOkToDrag() && m_DragContents == 0)) return qrControl::OnMouseUp(event);
  if (m_Dragging && m_OutlineShown) DrawTrackRect();
  if (m_Dragging && m_CurrentTarget && m_TargetAccepts) {
    m_CurrentTarget->DropTargetHit(this, event);
    m_ButtonDown = false;
    // Keeps the base class from reporting the release as a click on top of the drop.
    m_SuppressClickMessage = true;
    qrControl::OnMouseUp(event);
    m_SuppressClickMessage = false;
  } else {
    // Drag steps bypass hover tracking: the press left the mouse "in" the
    // control, so a drag that found no taker reports a click wherever it ended.
    qrControl::OnMouseUp(event);
  }
  m_CurrentTarget = nullptr;
  m_TargetAccepts = false;
  m_Dragging = false;
  m_OutlineShown = false;
  m_DragContents = 0;
  return true;
}

void qrDragCtl::DrawTrackRect() {
  qrWindow* master = GetMasterWindow();
  qrPaintDevice device(master);
  qrRect r;
  GetClientRect(r);
  r.SetCenter(m_LastDragPoint.x(), m_LastDragPoint.y());
  qrRect mine, masters;
  GetWindowRectGlobal(&mine);
  master->GetWindowRectGlobal(&masters);
  // Shifts from this control's coordinates to the master's: a control at global 300, 200 in a
  // master at 100, 50 moves the outline by 200, 150.
  r.Offset(mine.Left() - masters.Left(), mine.Top() - masters.Top());
  device.DrawXORRect(r);
}
