/*
 * Paints buttons from sets of pictures, one slot per look. The setters load pictures into slots by
 * resource number, state changes ask for a repaint, and OnPaint picks the slot that fits the
 * moment. An empty slot falls back to the off picture, and if that is missing too, a placeholder
 * cross is drawn. The buttons own what their slots hold and delete it when they are cleaned up or
 * initialized again.
 */
#include "ui/toolkit/qrPictureButton.h"

#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPaintDevice.h"
#include "ui/toolkit/qrPicture.h"

void qrDrawPictureOrCross(qrWindow* control, qrPicture* picture) {
  qrPaintDevice device(control);
  if (picture) {
    picture->DrawToDevice(&device, 0, 0);
    return;
  }
  control->DrawPlaceholderCross(device);
}

qrPictureButton::qrPictureButton(qrRect& rect, qrWindow* parent, long commandId, eDragObjType kind)
    : qrDragCtl(rect, parent, "", commandId, kind) {
  DoWindowCreate();
}

// Cleanup stops after the off slot when the caller supplied that picture, so the loop frees the
// rest. Slots already freed are null, and deleting null does nothing.
qrPictureButton::~qrPictureButton() {
  qrPictureButton::Cleanup();
  // Pictures loaded beside a caller-supplied off picture go too.
  for (qrPicture*& p : m_Pictures) DeletePicture(p);
}

// Deletes before it resets, so on entry the slots must hold null or pictures the button owns.
void qrPictureButton::Initialize() {
  for (qrPicture*& p : m_Pictures) DeletePicture(p);
  qrDragCtl::Initialize();
  m_CallerOffPicture = false;
  m_OnState = 0;
  for (int i = 0; i < kSlotCount; ++i) {
    m_IDs[i] = 0;
    m_Pictures[i] = nullptr;
  }
}

void qrPictureButton::DeletePicture(qrPicture*& slot) {
  delete slot;
  slot = nullptr;
}

void qrPictureButton::Cleanup() {
  if (m_CallerOffPicture) {
    DeletePicture(m_Pictures[kOff]);
    return;
  }
  for (qrPicture*& p : m_Pictures) DeletePicture(p);
}

void qrPictureButton::SetPictureID(Slot slot, long id) { qrLoadPictureSlot(*this, m_IDs[slot], m_Pictures[slot], id); }
void qrPictureButton::SetOffPictureID(long id) { SetPictureID(kOff, id); }
void qrPictureButton::SetOnPictureID(long id) { SetPictureID(kOn, id); }
void qrPictureButton::SetOnOverPictureID(long id) { SetPictureID(kOnOver, id); }
void qrPictureButton::SetOverPictureID(long id) { SetPictureID(kOver, id); }
void qrPictureButton::SetDownPictureID(long id) { SetPictureID(kDown, id); }
void qrPictureButton::SetDisabledPictureID(long id) { SetPictureID(kDisabled, id); }

// Takes ownership of the picture, which is deleted on replacement or cleanup. When an off picture
// number is already set the call does nothing, and the picture remains the caller's.
void qrPictureButton::SetOffPicture(qrPicture* picture) {
  if (m_IDs[kOff] != 0) return;
  m_CallerOffPicture = true;
  m_OnState = 0;
  DeletePicture(m_Pictures[kOff]);
  m_Pictures[kOff] = picture;
  UpdateWindow();
}

void qrPictureButton::SetButtonOn() {
  m_OnState = 1;
  UpdateControl();
}

void qrPictureButton::SetButtonOff() {
  m_OnState = 0;
  UpdateControl();
}

// A state other than 0 or 1 is left as it is.
void qrPictureButton::ToggleOnOffState() {
  if (m_OnState == 0)
    SetButtonOn();
  else if (m_OnState == 1)
    SetButtonOff();
}

// Disabled outranks on, and on outranks hovering and pressing, so a button that is on does not
// show its down picture. A missing down picture gives way to the over picture. The result may be
// null, which OnPaint handles.
qrPicture* qrPictureButton::ChosenPicture() {
  if (IsDisabled()) return m_Pictures[kDisabled];
  if (IsButtonOn()) return IsMouseInControl() && m_Pictures[kOnOver] ? m_Pictures[kOnOver] : m_Pictures[kOn];
  if (IsMouseInControl()) {
    qrPicture* p = IsButtonDownInControl() ? m_Pictures[kDown] : m_Pictures[kOver];
    return p ? p : m_Pictures[kOver];
  }
  return m_Pictures[kOff];
}

bool qrPictureButton::OnPaint(qrEvent&) {
  qrPicture* p = ChosenPicture();
  qrDrawPictureOrCross(this, p ? p : m_Pictures[kOff]);
  return false;
}

qrTriPictureButton::qrTriPictureButton(qrRect& rect, qrWindow* parent, long commandId)
    : qrDragCtl(rect, parent, "", commandId, eDragNothing) {
  DoWindowCreate();
}

qrTriPictureButton::~qrTriPictureButton() { qrTriPictureButton::Cleanup(); }

void qrTriPictureButton::Initialize() {
  Cleanup();
  qrDragCtl::Initialize();
  m_State = eStateOff;
  for (int i = 0; i < kSlotCount; ++i) {
    m_IDs[i] = 0;
    m_Pictures[i] = nullptr;
  }
}

void qrTriPictureButton::DeletePicture(qrPicture*& slot) {
  delete slot;
  slot = nullptr;
}

void qrTriPictureButton::Cleanup() {
  for (qrPicture*& p : m_Pictures) DeletePicture(p);
}

void qrTriPictureButton::SetPictureID(Slot slot, long id) {
  qrLoadPictureSlot(*this, m_IDs[slot], m_Pictures[slot], id);
}
void qrTriPictureButton::SetOffPictureID(long id) { SetPictureID(kOff, id); }
void qrTriPictureButton::SetDisabledPictureID(long id) { SetPictureID(kDisabled, id); }
void qrTriPictureButton::SetState1PictureID(long id) { SetPictureID(kState1, id); }
void qrTriPictureButton::SetState2PictureID(long id) { SetPictureID(kState2, id); }

void qrTriPictureButton::SetState(eTriButtonState state) {
  m_State = state;
  UpdateControl();
}

// Cycles off, state 1, state 2 and back to off. No message is sent from here; the control is just
// repainted.
void qrTriPictureButton::ToggleState() {
  if (m_State == eStateOff)
    m_State = eState1;
  else if (m_State == eState1)
    m_State = eState2;
  else if (m_State == eState2)
    m_State = eStateOff;
  UpdateControl();
}

// A disabled button shows its disabled picture whatever its state.
bool qrTriPictureButton::OnPaint(qrEvent&) {
  qrPicture* p;
  if (IsDisabled())
    p = GetDisabledPicture();
  else if (m_State == eState1)
    p = GetState1Picture();
  else if (m_State == eState2)
    p = GetState2Picture();
  else
    p = GetOffPicture();
  qrDrawPictureOrCross(this, p ? p : GetOffPicture());
  return false;
}

// Reports the change on the press, after the base class has handled it. The state itself is not
// altered here, so whoever receives the message has to call SetState or ToggleState.
bool qrTriPictureButton::OnMouseDown(qrEvent& event) {
  if (IsDisabled()) return true;
  const bool handled = qrDragCtl::OnMouseDown(event);
  SendControlMessage(eMsgChanged, eEventPlatform);
  return handled;
}

// The press has already been reported, so the flag is up just while the base class handles the
// release.
bool qrTriPictureButton::OnMouseUp(qrEvent& event) {
  m_SuppressClickMessage = true;
  const bool handled = qrDragCtl::OnMouseUp(event);
  m_SuppressClickMessage = false;
  return handled;
}
