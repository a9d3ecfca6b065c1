/*
 * Turns mouse positions on a strip into a value and draws a triangle at that value. A press stores
 * the position and hands over to OnMouseMove, which limits the value, repaints and sends the
 * change message; the release ends the drag. Painting works back from the value:
 * GetIndicatorCenter takes the scroll offset off again, and the triangle's sides are placed around
 * that centre.
 */
#include "ui/toolkit/qrWidthMarker.h"

#include <algorithm>
#include <cmath>

#include "platform/toolbox/Cursors.h"
#include "ui/toolkit/qrBrush.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrOffscreenDevice.h"
#include "ui/toolkit/qrRegion.h"

qrWidthMarker::qrWidthMarker(qrRect& rect, qrWindow* parent, long commandId, double minimum, double maximum,
                             double value)
    : qrControl(rect, parent, "", commandId) {
  qrWidthMarker::Initialize();
  // Initialize cleared the identifier the base took: the marker reports under it.
  m_ControlID = commandId;
  m_Min = minimum;
  m_Max = maximum;
  m_Value = value;
  DoWindowCreate();
}

void qrWidthMarker::Initialize() {
  qrControl::Initialize();
  m_Min = m_Max = m_Value = 0;
  m_ScrollOffset = 0;
  m_PressX = 0;
  m_Dragging = false;
}

void qrWidthMarker::DisableControl() {
  m_Disabled = true;
  UpdateControl();
}

void qrWidthMarker::EnableControl() {
  m_Disabled = false;
  UpdateControl();
}

void qrWidthMarker::SetValue(double value) {
  m_Value = value;
  UpdateControl();
}

// A value below the new minimum moves up with it, without a message: a value of 30 becomes 50 when
// the minimum is set to 50.
void qrWidthMarker::SetMin(double m) {
  m_Min = m;
  if (m_Value < m) m_Value = m;
  UpdateControl();
}

void qrWidthMarker::SetMax(double m) {
  m_Max = m;
  if (m_Value > m) m_Value = m;
  UpdateControl();
}

int qrWidthMarker::GetIndicatorCenter() {
  // Truncated toward zero; a value set far outside any strip stays at the int range's ends.
  const double held = std::clamp(m_Value, -1e9, 1e9);
  // std::clamp hands a NaN through, and converting one to int is undefined, so it counts as 0
  // here. A value of 120.7 with a scroll offset of 20 gives 100.
  return static_cast<int>(std::isnan(held) ? 0 : held) - m_ScrollOffset;
}

int qrWidthMarker::GetIndicatorBottom() {
  qrRect client;
  GetClientRect(client);
  return static_cast<int>(client.Height());
}

bool qrWidthMarker::OnMouseDown(qrEvent& event) {
  if (IsDisabled()) return false;
  m_Dragging = true;
  m_PressX = static_cast<int>(event.m_Point.x());
  m_Value = static_cast<double>(m_PressX + m_ScrollOffset);
  qrControl::OnMouseDown(event);
  SendControlMessage(eMsgCommit, eEventPlatform);
  return OnMouseMove(event);
}

bool qrWidthMarker::OnMouseMove(qrEvent& event) {
  if (IsDisabled()) return false;
  InitCursor();
  const bool handled = qrControl::OnMouseMove(event);
  if (!IsButtonDown()) return handled;
  const int x = static_cast<int>(event.m_Point.x());
  m_Dragging = m_Dragging || x != m_PressX;
  if (m_Dragging) {
    m_Value = x + m_ScrollOffset;
    if (m_Value < m_Min) m_Value = m_Min;
    if (m_Value >= m_Max) m_Value = m_Max;
    UpdateControl();
    SendControlMessage(eMsgChanged, eEventPlatform);
  }
  return handled;
}

bool qrWidthMarker::OnMouseUp(qrEvent& event) {
  if (IsDisabled()) return false;
  // Read before m_Dragging is cleared below; the suppress flag then covers just the base class's
  // release handling.
  const bool quiet = m_Dragging && event.m_ShiftDown;
  if (quiet) m_SuppressClickMessage = true;
  m_Dragging = false;
  const bool handled = qrControl::OnMouseUp(event);
  m_SuppressClickMessage = false;
  UpdateControl();
  return handled;
}

bool qrWidthMarker::OnPaint(qrEvent&) {
  qrOffscreenDevice device(this);
  DrawTopParentBGToChild(&device);
  if (!IsDisabled()) DrawIndicator(device, GetIndicatorBottom());
  device.DrawToDevice(&device);
  return false;
}

void qrWidthMarker::DrawIndicator(qrDevice& device, int) {
  const long c = GetIndicatorCenter(), l = GetIndicatorLeft(), r = GetIndicatorRight();
  // For a centre of 100 the sides are 94 and 106, so the corners lie at (100, 10), (93, 2) and
  // (107, 2); the last point repeats the first to close the outline.
  const qrPoint outline[] = {qrPoint(c, 10), qrPoint(l - 1, 2), qrPoint(r + 1, 2), qrPoint(c, 10)};
  qrRegion triangle(outline, 4);
  const unsigned short level = m_Dragging ? 0xBBBB : 0xDDDD;
  qrBrush fill(level, level, level);
  qrBrush black(0, 0, 0);
  device.FillRegion(triangle, fill);
  device.FrameRegion(triangle, black);
}
