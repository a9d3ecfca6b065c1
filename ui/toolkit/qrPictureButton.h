// qrPictureButton: a button drawn from up to six pictures (off, over, on,
// on-over, down, disabled) with an on/off state its owner sets; and
// qrTriPictureButton, a button with three states and a picture for each.
// Neither changes its state by itself: the owner does, from its OnCommand.
#pragma once

#include "ui/toolkit/qrDragCtl.h"
#include "ui/toolkit/qrPicture.h"

class qrPictureButton : public qrDragCtl {
 public:
  qrPictureButton(qrRect& rect, qrWindow* parent, long commandId, eDragObjType kind = eDragNothing);
  ~qrPictureButton() override;

  bool OnPaint(qrEvent& event) override;
  void Initialize() override;

  // Refused while an off picture id is set; otherwise the button takes the
  // picture and turns off.
  virtual void SetOffPicture(qrPicture* picture);
  // Each loads its slot's picture resource (0: none) and redraws; the
  // current id changes nothing.
  virtual void SetOffPictureID(long id);
  virtual void SetOnPictureID(long id);
  virtual void SetOnOverPictureID(long id);
  virtual void SetOverPictureID(long id);
  virtual void SetDownPictureID(long id);
  virtual void SetDisabledPictureID(long id);
  virtual bool IsButtonOn() { return m_OnState == 1; }
  virtual void SetButtonOn();
  virtual void SetButtonOff();
  // 0 turns on, 1 off; any other state is left alone.
  virtual void ToggleOnOffState();
  virtual qrPicture* GetOffPicture() { return m_Pictures[kOff]; }
  virtual qrPicture* GetOnPicture() { return m_Pictures[kOn]; }
  virtual qrPicture* GetOverPicture() { return m_Pictures[kOver]; }
  virtual qrPicture* GetDownPicture() { return m_Pictures[kDown]; }
  virtual qrPicture* GetDisabledPicture() { return m_Pictures[kDisabled]; }
  // With a caller-supplied off picture, deletes that one only.
  virtual void Cleanup();
  virtual void DeletePicture(qrPicture*& slot);

  // Any state other than 0 and 1 (set by derived buttons) is off.
  void SetOnState(long state) { m_OnState = state; }

 protected:
  enum Slot { kOff = 0, kOver, kOn, kOnOver, kDown, kDisabled, kSlotCount };
  // The picture the current look calls for, before falling back to off.
  virtual qrPicture* ChosenPicture();

 private:
  void SetPictureID(Slot slot, long id);

  bool m_CallerOffPicture = false;
  long m_OnState = 0;
  long m_IDs[kSlotCount] = {};
  qrPicture* m_Pictures[kSlotCount] = {};
};

class qrTriPictureButton : public qrDragCtl {
 public:
  enum eTriButtonState : long { eStateOff = 0, eState1 = 1, eState2 = 2 };

  qrTriPictureButton(qrRect& rect, qrWindow* parent, long commandId);
  ~qrTriPictureButton() override;

  bool OnPaint(qrEvent& event) override;
  // Reports message 0 at the press; the release reports nothing.
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  void Initialize() override;

  virtual void SetState(eTriButtonState state);
  virtual eTriButtonState GetState() { return m_State; }
  virtual void SetOffPictureID(long id);
  virtual void SetDisabledPictureID(long id);
  virtual void SetState1PictureID(long id);
  virtual void SetState2PictureID(long id);
  virtual qrPicture* GetState1Picture() { return m_Pictures[kState1]; }
  virtual qrPicture* GetState2Picture() { return m_Pictures[kState2]; }
  virtual qrPicture* GetOffPicture() { return m_Pictures[kOff]; }
  virtual qrPicture* GetDisabledPicture() { return m_Pictures[kDisabled]; }
  virtual void Cleanup();
  virtual void DeletePicture(qrPicture*& slot);
  // 0, 1, 2, 0...; any other state stays.
  void ToggleState();

 private:
  enum Slot { kState1 = 0, kState2, kOff, kDisabled, kSlotCount };
  void SetPictureID(Slot slot, long id);

  eTriButtonState m_State = eStateOff;
  long m_IDs[kSlotCount] = {};
  qrPicture* m_Pictures[kSlotCount] = {};
};

// Replaces the picture of a button's slot by the picture resource of that
// id (none for 0) and redraws; the current id changes nothing. A failed
// allocation throws past the redraw with the id stored and no picture.
template <class Button>
void qrLoadPictureSlot(Button& button, long& storedID, qrPicture*& slot, long id) {
  if (id == storedID) return;
  button.DeletePicture(slot);
  storedID = id;
  if (id != 0) slot = new qrPicture(id);
  button.UpdateWindow();
}

// Draws the picture at the control's origin, or the stand-in cross of a
// control without pictures.
void qrDrawPictureOrCross(qrWindow* control, qrPicture* picture);
