/*
 * Runs the press, drag and release cycle for a control with three values. A press saves the
 * pointer and a copy of the values, then asks the derived class what was grabbed; moves let
 * ApplyDrag recompute m_Value from that copy, after which drawing and fields are refreshed. Typed
 * entries arrive through OnCommand and take the opposite path, from the fields into m_Value.
 * Setters refresh the display without sending a control message themselves.
 */
#include "ui/toolkit/qrScaleFamily.h"

#include "platform/toolbox/Cursors.h"
#include "ui/toolkit/qrEvent.h"

qrScaleFamily::qrScaleFamily(const char* caption, qrRect& rect, qrWindow* parent, long commandId, double x, double y,
                             double z)
    : qrControl(rect, parent, caption, commandId) {
  qrScaleFamily::Initialize();
  m_ControlID = commandId;
  m_Default[0] = m_Value[0] = x;
  m_Default[1] = m_Value[1] = y;
  m_Default[2] = m_Value[2] = z;
  DoWindowCreate();
}

void qrScaleFamily::Initialize() {
  qrControl::Initialize();
  m_Grab = 0;
  m_Moved = false;
}

// Called by the derived constructors, since the position depends on their layout.
void qrScaleFamily::CreateFields(long left, long top) {
  m_Fields.Create(this, m_ControlID, left, top);
  UpdateEdit();
}

void qrScaleFamily::SetOne(int i, double v) {
  m_Value[i] = v;
  UpdateControl();
  UpdateEdit();
}

void qrScaleFamily::SetValue(double x, double y, double z) {
  m_Value[0] = x;
  m_Value[1] = y;
  m_Value[2] = z;
  UpdateControl();
  UpdateEdit();
}

void qrScaleFamily::Activate() {
  if (!IsDisabled() && m_Fields.Present()) m_Fields.Field(0)->Activate(false);
}

bool qrScaleFamily::OnCommand(qrEvent& event) {
  const long code = event.m_Message;
  if (code != eMsgCommit && code != eMsgTab) return false;
  // The fields are not rewritten afterwards, so a typed 2.5 stays visible as typed, whereas
  // UpdateEdit would show 2.
  m_Fields.Read(m_Value);
  UpdateControl();
  SendControlMessage(code, eEventPlatform);
  return true;
}

bool qrScaleFamily::OnMouseDown(qrEvent& event) {
  if (IsDisabled()) return false;
  SendControlMessage(eMsgBeginInteraction, eEventPlatform);
  m_PressX = m_LastX = event.m_Point.x();
  m_PressY = m_LastY = event.m_Point.y();
  for (int i = 0; i < 3; ++i) m_AtPress[i] = m_Value[i];
  m_Moved = false;
  // DetermineWhichGrab reads m_LastX and m_LastY, so they must be set before this call.
  m_Grab = DetermineWhichGrab();
  qrControl::OnMouseDown(event);
  return OnMouseMove(event);
}

bool qrScaleFamily::OnMouseMove(qrEvent& event) {
  if (IsDisabled()) return false;
  if (m_Grab == 0 && m_Fields.PassMove(this, event)) return true;
  InitCursor();
  qrControl::OnMouseMove(event);
  if (!IsButtonDown()) return false;
  const long x = event.m_Point.x(), y = event.m_Point.y();
  // The flag stays set for the rest of the press, so returning to the press point is still applied
  // and brings the saved values back.
  if (x != m_PressX || y != m_PressY) m_Moved = true;
  m_LastX = x;
  m_LastY = y;
  if (!m_Moved || m_Grab == 0) return false;
  ApplyDrag(x, y);
  UpdateControl();
  UpdateEdit();
  if (qrScaleFields::DragsReportLive()) SendControlMessage(eMsgChanged, eEventPlatform);
  return false;
}

bool qrScaleFamily::OnMouseUp(qrEvent& event) {
  if (IsDisabled()) return false;
  qrControl::OnMouseUp(event);
  if (qrScaleFields::ReleaseReports(this, event, m_Moved)) SendControlMessage(eMsgChanged, eEventPlatform);
  return false;
}

bool qrScaleFamily::OnDoubleClick(qrEvent&) {
  if (IsDisabled()) return false;
  SendControlMessage(eMsgBeginInteraction, eEventPlatform);
  for (int i = 0; i < 3; ++i) m_Value[i] = m_Default[i];
  UpdateControl();
  UpdateEdit();
  SendControlMessage(eMsgChanged, eEventPlatform);
  return false;
}
