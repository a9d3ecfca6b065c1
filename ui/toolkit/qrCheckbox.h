// qrCheckbox: the two-state check box and, with its radio flag, the radio
// button. A radio button knows nothing of its group: a click on one that is
// off turns it on and tells the parent, which turns the others off.
#pragma once

#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrControl.h"

class qrCheckbox : public qrControl {
 public:
  static constexpr int kTitleSize = 160;

  qrCheckbox(qrRect& rect, qrWindow* parent, const char* title, long commandId, bool boxAtLeft = true,
             bool radio = false, qrColor* background = nullptr);
  ~qrCheckbox() override = default;

  bool OnCommand(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;
  bool OnDoubleClick(qrEvent& event) override;
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;
  void Initialize() override;

  // Neither sends a message.
  virtual void SetCheckOn();
  virtual void SetCheckOff();
  virtual bool IsCheckOn() { return m_On; }
  // A title longer than the buffer is cut; the layout stays as it was.
  virtual void SetName(const char* title);

  const char* Title() const { return m_Title; }
  const qrRect& BoxRect() const { return m_BoxRect; }
  const qrRect& TitleRect() const { return m_TitleRect; }

 private:
  // 0 off, 1 off and pressed, 2 on, 3 on and pressed.
  int VisualState();
  // A radio button that is on takes the plain control's handling only.
  bool IsOnRadio() const { return m_Radio && m_On; }
  void DrawCheckbox(int state);
  void DrawRadioButton(int state);

  char m_Title[kTitleSize];
  bool m_BoxAtLeft = true;
  qrRect m_BoxRect;
  bool m_On = false;
  qrRect m_TitleRect;
  bool m_Radio = false;
  bool m_HasBackground = false;
  qrColor m_Background;
};
