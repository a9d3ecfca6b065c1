/*
 * Steps the number in an edit field when the upper or lower half is pressed. The press reads the
 * field's text, writes the new number back and notifies the parent under the field's own command
 * identifier, so the parent handles it as a change of that field. The pressed half is remembered
 * until the release and selects the picture to paint. The two pressed pictures are owned here and
 * freed by Cleanup.
 */
#include "ui/toolkit/qrScrollButton.h"

#include <cctype>
#include <string>

#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPicture.h"

qrScrollButton::qrScrollButton(qrRect& rect, qrWindow* parent, long commandID, qrEditField* field, double up,
                               double down, double upShift, double downShift)
    : qrPictureButton(rect, parent, commandID, eDragNothing),
      m_Field(field),
      m_Up(up),
      m_Down(down),
      m_UpShift(upShift),
      m_DownShift(downShift) {}

qrScrollButton::~qrScrollButton() { qrScrollButton::Cleanup(); }

void qrScrollButton::Initialize() {
  // Frees the pictures before their identifiers are reset.
  Cleanup();
  qrPictureButton::Initialize();
  m_Pressed = eNone;
  m_TopOnID = m_BottomOnID = 0;
}

void qrScrollButton::DeletePicture(qrPicture*& slot) {
  delete slot;
  slot = nullptr;
}

// May run repeatedly, because DeletePicture nulls each slot after deleting it.
void qrScrollButton::Cleanup() {
  DeletePicture(m_TopOnPicture);
  DeletePicture(m_BottomOnPicture);
}

void qrScrollButton::SetTopOnPictureID(long id) { qrLoadPictureSlot(*this, m_TopOnID, m_TopOnPicture, id); }
void qrScrollButton::SetBottomOnPictureID(long id) { qrLoadPictureSlot(*this, m_BottomOnID, m_BottomOnPicture, id); }

void qrScrollButton::SetButtonTopOn() {
  m_Pressed = eTop;
  UpdateControl();
}

void qrScrollButton::SetButtonBottomOn() {
  m_Pressed = eBottom;
  UpdateControl();
}

bool qrScrollButton::OnMouseDown(qrEvent& event) {
  if (IsDisabled() || !m_Field) return true;
  std::string text = m_Field->Text();
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    // A bracketed value (shown for a mixed selection) steps from its number.
    m_Field->SetFloat(std::atof(text.substr(1, text.size() - 2).c_str()));
  } else if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '.')) {
    return true;
  }
  qrRect client;
  GetClientRect(client);
  // At a height of 20, y = 10 still counts as the upper half.
  const bool upper = event.m_Point.y() <= client.Height() / 2;
  if (upper)
    SetButtonTopOn();
  else
    SetButtonBottomOn();
  const double step = upper ? (event.m_ShiftDown ? m_UpShift : m_Up) : (event.m_ShiftDown ? m_DownShift : m_Down);
  // The step is added for both halves, so the lower half decreases the number when its amount is
  // negative.
  m_Field->SetFloat(m_Field->GetFloat() + step);
  if (m_Parent) m_Parent->SendMessage(m_Field->GetCommandID(), eMsgChanged, eEventPlatform);
  return true;
}

bool qrScrollButton::OnMouseUp(qrEvent&) {
  m_Pressed = eNone;
  UpdateControl();
  return true;
}

bool qrScrollButton::OnPaint(qrEvent&) {
  qrPicture* p = nullptr;
  if (IsDisabled())
    p = GetDisabledPicture();
  else if (m_Pressed == eTop)
    p = m_TopOnPicture;
  else if (m_Pressed == eBottom)
    p = m_BottomOnPicture;
  else
    p = GetOffPicture();
  // A state without its own picture falls back to the off picture.
  qrDrawPictureOrCross(this, p ? p : GetOffPicture());
  return false;
}
