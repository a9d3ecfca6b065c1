/*
 * Tracks a press on a check box or radio button, flips its state on release and paints it from one
 * state number. The mouse handlers let the base control do the tracking and add the redraws, the
 * toggle and the changed message. The box and title rectangles are worked out once, in the
 * constructor, and each paint reuses them. A radio button that is already on bypasses the toggle,
 * so a click cannot turn it off.
 */
#include "ui/toolkit/qrCheckbox.h"

#include <cstring>

#include "ui/toolkit/qrBrush.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFont.h"
#include "ui/toolkit/qrOffscreenDevice.h"
#include "ui/toolkit/qrShapes.h"

namespace {

RGBColor uiColour(qrColor::eUIColor c) { return qrShapes::Rgb(qrColor(c)); }

}  // namespace

qrCheckbox::qrCheckbox(qrRect& rect, qrWindow* parent, const char* title, long commandId, bool boxAtLeft, bool radio,
                       qrColor* background)
    : qrControl(rect, parent, nullptr, commandId) {
  // Resets the state, title and box side, so it has to run before the arguments are stored.
  qrCheckbox::Initialize();
  m_ControlID = commandId;
  DoWindowCreate();
  if (background) {
    m_Background = *background;
    m_HasBackground = true;
  }
  m_BoxAtLeft = boxAtLeft;
  m_Radio = radio;
  SetName(title);

  qrRect client;
  GetClientRect(client);
  m_BoxRect = qrRect(0, 0, 16, 16);
  // In a control 20 high the 16-pixel cell moves down 3 and spans 3 to 19; the inset then leaves a
  // 12-pixel box from 5 to 17.
  m_BoxRect.Offset(0, (client.Height() - 16) / 2 + 1);
  m_BoxRect.Inset(2, 2);
  m_TitleRect = client;
  m_TitleRect.Offset(1, 1);
  // At the left the box ends at 14, so the title starts at 16. At the right, in a control 100
  // wide, the box moves by 84 and spans 86 to 98.
  if (m_BoxAtLeft)
    m_TitleRect.SetLeft(m_BoxRect.Right() + 2);
  else
    m_BoxRect.Offset(client.Width() - 16, 0);
}

void qrCheckbox::Initialize() {
  qrControl::Initialize();
  m_On = false;
  m_Title[0] = 0;
  m_BoxAtLeft = true;
}

void qrCheckbox::SetName(const char* title) {
  std::strncpy(m_Title, title ? title : "", kTitleSize - 1);
  // strncpy adds no terminator when the title fills the buffer; at most 159 characters are kept.
  m_Title[kTitleSize - 1] = 0;
  UpdateControl();
}

void qrCheckbox::SetCheckOn() {
  m_On = true;
  UpdateControl();
}

void qrCheckbox::SetCheckOff() {
  m_On = false;
  UpdateControl();
}

bool qrCheckbox::OnCommand(qrEvent& event) {
  // The parent sees this control's id as the sender; without a parent the command is reported as
  // unhandled.
  event.m_SenderID = m_ControlID;
  return m_Parent ? m_Parent->OnCommand(event) : false;
}

// Swallowed: a double click neither commits nor toggles by itself.
bool qrCheckbox::OnDoubleClick(qrEvent&) { return true; }

bool qrCheckbox::OnMouseDown(qrEvent& event) {
  if (IsDisabled()) return false;
  if (IsOnRadio()) return qrControl::OnMouseDown(event);
  qrControl::OnMouseDown(event);
  // Handled at once as a move too, so the pressed look appears before the mouse stirs.
  return OnMouseMove(event);
}

bool qrCheckbox::OnMouseMove(qrEvent& event) {
  if (IsDisabled()) return false;
  if (IsOnRadio()) return qrControl::OnMouseMove(event);
  const bool handled = qrControl::OnMouseMove(event);
  // Redrawn on each move, since the pressed look goes when the mouse leaves the box's control and
  // returns with it.
  UpdateControl();
  return handled;
}

bool qrCheckbox::OnMouseUp(qrEvent& event) {
  if (IsDisabled()) return false;
  // Raised only around the base handler and lowered again on both paths, because this method sends
  // its own message further down.
  m_SuppressClickMessage = true;
  if (IsOnRadio()) {
    qrControl::OnMouseUp(event);
    m_SuppressClickMessage = false;
    return false;
  }
  // Read before the base handler runs, as that ends the press and may change what is reported.
  const bool over = IsMouseInControl();
  qrControl::OnMouseUp(event);
  m_SuppressClickMessage = false;
  if (over) m_On = !m_On;
  UpdateControl();
  // Sent last, so a receiver that asks IsCheckOn gets the new state. A release outside the control
  // changes nothing and sends nothing.
  if (over) SendControlMessage(eMsgChanged, eEventPlatform);
  return false;
}

// An on box held down gives 3, and drops to 2 while the mouse is dragged off it.
int qrCheckbox::VisualState() { return (m_On ? 2 : 0) + (IsButtonDown() && IsMouseInControl() ? 1 : 0); }

bool qrCheckbox::OnPaint(qrEvent&) {
  qrOffscreenDevice device(this);
  qrRect client;
  GetClientRect(client);
  if (m_HasBackground) {
    device.SetBackgroundColor(m_Background);
    DrawTopParentBGToChild(&device);
    qrBrush fill(&m_Background);
    device.FillRect(client, fill);
  } else {
    DrawTopParentBGToChild(&device);
  }
  const int state = VisualState();
  if (m_Radio)
    DrawRadioButton(state);
  else
    DrawCheckbox(state);

  qrFont font(qrFont::eSmallFont);
  font.SelectIntoDevice(&device);
  {
    qrShapes::ForeColorScope text(IsDisabled() ? qrShapes::Grey(0x8888) : qrShapes::Grey(0));
    qrRect title = m_TitleRect;
    // The title is centred down but not across, so it stays beside the box.
    device.DeviceDrawTextTransparent(m_Title, title, 2);
  }
  font.DeselectObjectFromDevice();
  // Through a paint device of this control, clipped like any paint of it.
  device.DrawToDevice(&device);
  return false;
}

void qrCheckbox::DrawCheckbox(int state) {
  const long L = m_BoxRect.Left(), T = m_BoxRect.Top(), R = m_BoxRect.Right(), B = m_BoxRect.Bottom();
  const RGBColor white = uiColour(qrColor::eUIWhite), black = uiColour(qrColor::eUIBlack);
  const RGBColor light = uiColour(qrColor::eUIPanelBackground), mid = uiColour(qrColor::eUIDisabledText);
  // Each array lists x, y pairs for three points, an L-shaped half of a frame. Two frames nest,
  // the outer in white and mid grey, the inner in light grey and black, with the darker halves at
  // the top and left for a sunken look.
  const long whiteEdge[] = {L, B - 1, R - 1, B - 1, R - 1, T};
  const long midEdge[] = {R - 2, T, L, T, L, B - 1};
  const long lightEdge[] = {L + 1, B - 2, R - 2, B - 2, R - 2, T + 1};
  const long blackEdge[] = {R - 3, T + 1, L + 1, T + 1, L + 1, B - 2};
  qrShapes::Polyline(whiteEdge, 3, white);
  qrShapes::Polyline(midEdge, 3, mid);
  qrShapes::Polyline(lightEdge, 3, light);
  qrShapes::Polyline(blackEdge, 3, black);
  if (state < 0 || state > 3) return;

  const long l = L + 2, t = T + 2, r = R - 2, b = B - 2;
  // Bit 0 of the state is the press, and 2 or more means on.
  const RGBColor inner = state & 1 ? mid : white;
  qrShapes::PaintRect(qrRect(l, t, r, b), inner);
  if (state >= 2) {
    // With the box at 2, 5 to 14, 17 the tick runs from 4, 10 down to 6, 13 and up to 10, 8.
    const long tick[] = {l, t + 3, l + 2, b - 2, r - 2, t + 1};
    qrShapes::Polyline(tick, 3, black, 2);
  }
}

void qrCheckbox::DrawRadioButton(int state) {
  const bool on = state == 2 || state == 3;
  const bool pressed = state == 1 || state == 3;
  const RGBColor white = uiColour(qrColor::eUIWhite), black = uiColour(qrColor::eUIBlack);
  const RGBColor light = uiColour(qrColor::eUIPanelBackground), mid = uiColour(qrColor::eUIDisabledText);
  qrRect r = m_BoxRect;
  qrShapes::FrameArc(r, 225, 180, black);
  qrShapes::FrameArc(r, 45, 180, mid);
  r.Inset(1, 1);
  // The inner arcs cover 35 to 235 and 230 to 400 degrees, which is 40 again, so they overlap by 5
  // at both ends and leave no gap.
  qrShapes::FrameArc(r, 35, 200, pressed ? mid : light);
  qrShapes::FrameArc(r, 230, 170, mid);
  r.Inset(1, 1);
  qrShapes::PaintOval(r, pressed ? mid : white);
  if (on) {
    // The 12-pixel box has shrunk to 8 by now, so the dot is 4 across.
    r.Inset(2, 2);
    qrShapes::PaintOval(r, black);
  }
}
