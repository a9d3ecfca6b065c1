/*
 * Turns mouse events into hover and press state and reports the outcome to the parent as message
 * codes. A press sets the pressed and inside flags and takes the capture, moves update the inside
 * flag and call the enter and leave hooks, and a release reads that flag to tell a click from a
 * drag that ended elsewhere.
 */
#include "ui/toolkit/qrControl.h"

#include <cstring>

#include "ui/toolkit/qrEvent.h"

qrControl::qrControl(qrRect& rect, qrWindow* parent, const char* name, long controlID) : qrWindow(rect, parent, name) {
  qrControl::Initialize();
  // Comes after Initialize, which zeroes the identifier.
  m_ControlID = controlID;
}

void qrControl::Initialize() {
  m_ButtonDown = false;
  m_ToolTipText[0] = 0;
  m_ShowToolTip = false;
  m_ToolTipActive = false;
  m_Disabled = false;
  m_ControlID = 0;
  m_MouseInControl = false;
  m_WantUpdates = false;
  m_SuppressClickMessage = false;
}

void qrControl::GetWinTypeName(char* buf) { std::strcpy(buf, "qrControl"); }

bool qrControl::PtInControl(qrPoint& p) {
  qrRect r;
  if (m_NoPlatformWindow)
    GetWindowRectGlobal(&r);
  else
    GetClientRect(r);
  return r.PtInRect(p);
}

void qrControl::DisableControl() {
  m_Disabled = true;
  UpdateControl();
}

void qrControl::EnableControl() {
  m_Disabled = false;
  UpdateControl();
}

bool qrControl::ActivateNext() {
  Activate(false);
  return true;
}

bool qrControl::ActivatePrev() {
  Activate(false);
  return true;
}

void qrControl::SetToolTipText(const char* text) {
  // Null hides the tooltip but leaves the old text in the buffer. Text is cut to 255 characters,
  // and the terminator is written by hand because strncpy adds none when it fills its limit.
  if (text) {
    std::strncpy(m_ToolTipText, text, kToolTipSize - 1);
    m_ToolTipText[kToolTipSize - 1] = 0;
  }
  m_ShowToolTip = text != nullptr;
}

void qrControl::OnMouseEnter(qrPoint&) {
  if (m_WantUpdates) UpdateControl();
  SetCapture();
}

void qrControl::OnMouseLeave(qrPoint&) {
  // While the button is held the capture stays, so that a release outside the control still
  // arrives here.
  if (!IsButtonDown()) ReleaseCapture();
  if (m_WantUpdates) UpdateControl();
}

void qrControl::SendControlMessage(long code, e_qrEventTypes type) {
  if (m_Disabled || !m_Parent) return;
  m_Parent->SendMessage(m_ControlID, code, type);
}

bool qrControl::OnMouseDown(qrEvent&) {
  // Moving the focus makes an edit field that holds it commit.
  SetFocusWindow(GetMasterWindow());
  m_ButtonDown = true;
  m_MouseInControl = true;
  SetCapture();
  UpdateControl();
  return false;
}

bool qrControl::OnMouseUp(qrEvent&) {
  // Read before the flags are cleared. The message goes out last, so the parent's handler finds
  // the control already released.
  const bool inside = m_MouseInControl;
  if (!inside) ReleaseCapture();
  m_MouseInControl = false;
  m_ButtonDown = false;
  UpdateControl();
  ReleaseCapture();
  if (inside && !m_SuppressClickMessage) SendControlMessage(eMsgChanged, eEventPlatform);
  return false;
}

bool qrControl::OnDoubleClick(qrEvent&) {
  SendControlMessage(eMsgCommit, eEventPlatform);
  return false;
}

bool qrControl::OnMouseMove(qrEvent& event) {
  qrPoint& p = event.m_Point;
  if (m_ShowToolTip) {
    const bool inside = PtInControl(p);
    if (!inside && m_ToolTipActive) {
      m_ToolTipActive = false;
      ReleaseCapture();
      SendControlMessage(eMsgToolTip, eEventPlatform);
    } else if (inside && !m_ToolTipActive) {
      m_ToolTipActive = true;
      m_MouseInControl = true;
      SetCapture();
      SendControlMessage(eMsgToolTip, eEventPlatform);
    }
  }
  // Another window may cover a control that has no platform window, so the master window must also
  // find this control at the point.
  if (m_NoPlatformWindow) {
    qrWindow* under = GetMasterWindow()->FindChildWindow(p.x(), p.y());
    if (under != this) {
      if (m_MouseInControl) {
        m_MouseInControl = false;
        OnMouseLeave(p);
      }
      return false;
    }
  }
  if (PtInControl(p)) {
    if (!m_MouseInControl) {
      m_MouseInControl = true;
      OnMouseEnter(p);
    }
  } else if (m_MouseInControl) {
    m_MouseInControl = false;
    OnMouseLeave(p);
  }
  return false;
}
