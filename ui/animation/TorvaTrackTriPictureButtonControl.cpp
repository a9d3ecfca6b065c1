/*
 * Turns a press on a row's button into the start of a column drag kept by the enclosing track
 * area. The press records the row and the old state in the area's RowDrag, moves that are due hand
 * the pointer's height to DragColumn, and the release gives up the capture.
 */
#include "ui/animation/TorvaTrackTriPictureButtonControl.h"

#include "app/tracks/TorvaTrackManager.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/toolkit/qrEvent.h"

long TorvaTrackTriPictureButtonControl::s_ScrollOffset = 0;
uint32_t TorvaTrackTriPictureButtonControl::s_LastMove = 0;

TorvaTrackTriPictureButtonControl::TorvaTrackTriPictureButtonControl(qrRect& rect, qrWindow* parent, long command,
                                                                     long subId)
    : qrTriPictureButton(rect, parent, command), m_SubID(subId) {
  SetMoveWhilePressed(true);
}

bool TorvaTrackTriPictureButtonControl::OnMouseDown(qrEvent& event) {
  auto* area = dynamic_cast<TorvaMultiTrackControl*>(m_Parent);
  if (!area) return qrTriPictureButton::OnMouseDown(event);
  area->SendMessage(TorvaMultiTrackControl::kRowButton, TorvaMultiTrackControl::kPressBegins, eEventPlatform);
  qrTriPictureButton::OnMouseDown(event);
  s_ScrollOffset = 0;
  TorvaMultiTrackControl::RowDrag& drag = area->GetRowDrag();
  TorvaTrackManager* tracks = area->GetTrackManager();
  drag.row = tracks ? tracks->GetTrackIndexOf(m_SubID) : -1;
  // Read before the message carrying m_SubID goes out, so soloBefore holds the state from before
  // the area acts on that row.
  drag.soloBefore = GetState();
  area->SendMessage(TorvaMultiTrackControl::kRowButton, m_SubID, eEventPlatform);
  if (tracks) tracks->RedrawTracks(nullptr);
  return true;
}

bool TorvaTrackTriPictureButtonControl::OnMouseMove(qrEvent& event) {
  // A move inside the time gate goes to the base class alone; one that is due goes to the area
  // alone.
  if (!TorvaMultiTrackControl::MoveIsDue(s_LastMove)) {
    qrTriPictureButton::OnMouseMove(event);
    return false;
  }
  auto* area = dynamic_cast<TorvaMultiTrackControl*>(m_Parent);
  if (area && IsButtonDown() && area->GetRowDrag().row >= 0) area->DragColumn(1, event.m_Point.y(), s_ScrollOffset);
  return true;
}

bool TorvaTrackTriPictureButtonControl::OnMouseUp(qrEvent& event) {
  m_SuppressClickMessage = true;
  qrTriPictureButton::OnMouseUp(event);
  m_SuppressClickMessage = false;
  ReleaseCapture();
  return true;
}
