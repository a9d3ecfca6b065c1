// qrScrollButton: the two-part spinner beside an edit field. A click in its
// upper half adds one amount to the field's number, in its lower half
// another (larger ones with Shift); the parent hears it as a change of the
// field. Holding the button does not repeat.
#pragma once

#include "ui/toolkit/qrPictureButton.h"

class qrEditField;

class qrScrollButton : public qrPictureButton {
 public:
  enum ePressedPart : long { eNone = 0, eTop = 1, eBottom = 2 };

  qrScrollButton(qrRect& rect, qrWindow* parent, long commandID, qrEditField* field, double up, double down,
                 double upShift, double downShift);
  ~qrScrollButton() override;

  bool OnPaint(qrEvent& event) override;
  bool OnDoubleClick(qrEvent& event) override { return OnMouseDown(event); }
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  void Initialize() override;
  void Cleanup() override;
  void DeletePicture(qrPicture*& slot) override;

  virtual void SetTopOnPictureID(long id);
  virtual void SetBottomOnPictureID(long id);
  virtual bool IsButtonTopOn() { return m_Pressed == eTop; }
  virtual bool IsButtonBottomOn() { return m_Pressed == eBottom; }
  virtual void SetButtonTopOn();
  virtual void SetButtonBottomOn();
  virtual qrPicture* GetTopOnPicture() { return m_TopOnPicture; }
  virtual qrPicture* GetBottomOnPicture() { return m_BottomOnPicture; }
  virtual void OnIdle() override {}

 private:
  qrEditField* m_Field;
  double m_Up, m_Down, m_UpShift, m_DownShift;
  ePressedPart m_Pressed = eNone;
  long m_TopOnID = 0, m_BottomOnID = 0;
  qrPicture* m_TopOnPicture = nullptr;
  qrPicture* m_BottomOnPicture = nullptr;
};
