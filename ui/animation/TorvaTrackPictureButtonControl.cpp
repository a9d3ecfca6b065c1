/*
 * Lets one press on a row button set its row and, while held, sweep the same column over other
 * rows. The press fills the area's drag record, which later moves read to choose the column handed
 * to DragColumn.
 */
#include "ui/animation/TorvaTrackPictureButtonControl.h"

#include "app/tracks/TorvaTrackManager.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/toolkit/qrEvent.h"

long TorvaTrackPictureButtonControl::s_ScrollOffset = 0;
uint32_t TorvaTrackPictureButtonControl::s_LastMove = 0;

TorvaTrackPictureButtonControl::TorvaTrackPictureButtonControl(qrRect& rect, qrWindow* parent, long command, long subId)
    : qrPictureButton(rect, parent, command), m_SubID(subId) {
  SetMoveWhilePressed(true);
}

bool TorvaTrackPictureButtonControl::OnMouseDown(qrEvent& event) {
  auto* area = dynamic_cast<TorvaMultiTrackControl*>(m_Parent);
  if (!area) return qrPictureButton::OnMouseDown(event);
  area->SendMessage(TorvaMultiTrackControl::kRowButton, TorvaMultiTrackControl::kPressBegins, eEventPlatform);
  qrDragCtl::OnMouseDown(event);
  s_ScrollOffset = 0;
  TorvaMultiTrackControl::RowDrag& drag = area->GetRowDrag();
  TorvaTrackManager* tracks = area->GetTrackManager();
  drag.row = tracks ? tracks->GetTrackIndexOf(m_SubID) : -1;
  // Read before the row's own message below goes out, so it holds the button's state from before
  // the press took effect.
  drag.onBefore = IsButtonOn();
  drag.visibility = area->IsSubIDVis(m_SubID);
  area->SendMessage(TorvaMultiTrackControl::kRowButton, m_SubID, eEventPlatform);
  if (tracks) tracks->RedrawTracks(nullptr);
  return true;
}

bool TorvaTrackPictureButtonControl::OnMouseMove(qrEvent& event) {
  if (!TorvaMultiTrackControl::MoveIsDue(s_LastMove)) {
    qrPictureButton::OnMouseMove(event);
    return false;
  }
  auto* area = dynamic_cast<TorvaMultiTrackControl*>(m_Parent);
  if (area && IsButtonDown() && area->GetRowDrag().row >= 0)
    area->DragColumn(area->GetRowDrag().visibility ? 0 : 2, event.m_Point.y(), s_ScrollOffset);
  return true;
}

bool TorvaTrackPictureButtonControl::OnMouseUp(qrEvent& event) {
  // The press has already sent the row's message, so the click message is held back while the base
  // class handles the release.
  m_SuppressClickMessage = true;
  qrDragCtl::OnMouseUp(event);
  m_SuppressClickMessage = false;
  return true;
}
