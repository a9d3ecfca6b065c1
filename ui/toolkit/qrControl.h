// qrControl: the base of every interactive control.
//
// A control never acts on the application itself: it reports to its parent
// window with a message code, and the parent's OnCommand decides. The codes
// are the toolkit's message protocol: 0 value changed or clicked, 1 double
// click or commit, 2 Tab, 12345 the pointer entered or left a control with
// a tooltip, -12345 an interaction begins; controls may define others. A
// disabled control sends nothing.
#pragma once

#include "ui/toolkit/qrWindow.h"

class qrControl : public qrWindow {
 public:
  enum eMessage : long {
    eMsgChanged = 0,
    eMsgCommit = 1,
    eMsgTab = 2,
    eMsgToolTip = 12345,
    eMsgBeginInteraction = -12345,
  };
  static constexpr int kToolTipSize = 256;

  qrControl(qrRect& rect, qrWindow* parent, const char* name, long controlID);
  ~qrControl() override = default;

  void GetWinTypeName(char* buf) override;
  long GetCommandID() override { return m_ControlID; }
  bool OnDoubleClick(qrEvent& event) override;
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;
  void Initialize() override;

  // Edges count as inside.
  virtual bool PtInControl(qrPoint& p);
  virtual void UpdateControl() { ForceWindowUpdate(); }
  virtual void DisableControl();
  virtual void EnableControl();
  virtual bool IsDisabled() { return m_Disabled; }
  // The tab-order protocol: true when the control took the focus.
  virtual bool ActivateNext();
  virtual bool ActivatePrev();
  virtual void SetToolTipText(const char* text);
  virtual char* GetToolTipText() { return m_ToolTipText; }
  virtual void SetShowToolTip(bool on) { m_ShowToolTip = on; }
  virtual bool GetShowToolTip() { return m_ShowToolTip; }
  virtual void SetToolTipActive(bool on) { m_ToolTipActive = on; }
  virtual bool GetToolTipActive() { return m_ToolTipActive; }
  virtual void OnMouseEnter(qrPoint& p);
  virtual void OnMouseLeave(qrPoint& p);
  virtual bool IsMouseInControl() { return m_MouseInControl; }
  virtual bool IsButtonDownInControl() { return m_MouseInControl && IsButtonDown(); }
  virtual bool IsButtonDown() { return m_ButtonDown; }
  virtual void WantUpdates() { m_WantUpdates = true; }
  virtual void DontWantUpdates() { m_WantUpdates = false; }
  // Hands the parent a command event carrying this control's identifier
  // and the code; nothing when the control is disabled.
  virtual void SendControlMessage(long code, e_qrEventTypes type);

 protected:
  bool m_ButtonDown;
  char m_ToolTipText[kToolTipSize];
  bool m_ShowToolTip;
  bool m_ToolTipActive;
  bool m_Disabled;
  long m_ControlID;
  bool m_MouseInControl;
  bool m_WantUpdates;
  // While set, the base release handler sends no message 0 (derived release
  // handlers set it around their call and send their own).
  bool m_SuppressClickMessage;
};
