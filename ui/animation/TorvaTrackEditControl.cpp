/*
 * Paints a row's name cell and runs the drag that moves the row. A press records the row in the
 * drag record kept by the track area, moves mark the cells where the row could land, and the
 * release reads those marks, has the area reorder the tracks, then clears marks and record. Moves
 * measure the pointer from the pressed cell, so the record's row and the scroll offset must be set
 * before the first move is handled.
 */
#include "ui/animation/TorvaTrackEditControl.h"

#include <cstring>

#include "animation/AnimTrack.h"
#include "app/tracks/TorvaTrackManager.h"
#include "platform/toolbox/Dialogs.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/animation/TorvaTrackControl.h"
#include "ui/toolkit/qrBrush.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPaintDevice.h"

long TorvaTrackEditControl::s_ScrollOffset = 0;
uint32_t TorvaTrackEditControl::s_LastMove = 0;

TorvaTrackEditControl::TorvaTrackEditControl(qrRect& rect, qrWindow* parent, long command, long subId)
    : qrControl(rect, parent, "", command), m_SubID(subId) {
  // Automatic scrolling goes on while the pointer rests at an edge.
  SetMoveWhilePressed(true);
}

TorvaMultiTrackControl* TorvaTrackEditControl::Area() { return dynamic_cast<TorvaMultiTrackControl*>(m_Parent); }

void TorvaTrackEditControl::GetText(char* text) {
  if (text) std::strcpy(text, GetWindowName());
}

bool TorvaTrackEditControl::OnDoubleClick(qrEvent&) {
  if (m_Parent) m_Parent->SendMessage(TorvaMultiTrackControl::kOpenNameEditor, m_SubID, eEventPlatform);
  return true;
}

bool TorvaTrackEditControl::OnMouseDown(qrEvent& event) {
  qrControl::OnMouseDown(event);
  TorvaMultiTrackControl* area = Area();
  TorvaTrackManager* tracks = area ? area->GetTrackManager() : nullptr;
  if (!tracks) return true;
  const int row = tracks->GetTrackIndexOf(this);
  TorvaTrackControl* lane = tracks->GetTrackControl(row);
  if (!lane) return true;
  area->SendMessage(TorvaMultiTrackControl::kNameCellPress, m_SubID, eEventPlatform);
  if (event.m_CommandDown) tracks->SelectAllObjectsForSelectedTracks(nullptr);
  // The row message has already gone out by now, so a press on a locked lane still reaches the
  // area; it just beeps and leaves the drag record unarmed.
  if (tracks->GetLock(lane) != 1) {
    SysBeep(1);
    return true;
  }
  s_ScrollOffset = 0;
  TorvaMultiTrackControl::RowDrag& drag = area->GetRowDrag();
  drag.row = row;
  drag.subID = m_SubID;
  tracks->RedrawTracks(nullptr);
  return true;
}

bool TorvaTrackEditControl::OnMouseMove(qrEvent& event) {
  if (!TorvaMultiTrackControl::MoveIsDue(s_LastMove)) return false;
  TorvaMultiTrackControl* area = Area();
  if (!area || !IsButtonDown()) return true;
  TorvaMultiTrackControl::RowDrag& drag = area->GetRowDrag();
  constexpr long kPitch = TorvaMultiTrackControl::TrackHeight;
  const long x = event.m_Point.x(), y = event.m_Point.y();
  qrRect client;
  GetClientRect(client);
  const int rows = area->GetNumTracks();
  // Rows minus the scroll range is the number of rows in view: with 12 rows, a range of 4 and
  // position 2, the last visible row is 2 + 8 - 1 = 9.
  const int lastVisible = area->GetVertPos() + (rows - area->GetVertRange()) - 1;
  for (int k = 0; k < rows; ++k) {
    TorvaTrackEditControl* cell = area->GetNameCell(k);
    cell->m_DropBefore = cell->m_DropAfter = false;
    // Zero lies half a pitch above row k's top edge, so 0 to one pitch is the band centred on that
    // edge. With a pitch of 20, row 2 pressed and y = 35, row 4 gets 35 + 10 - 40 = 5, which marks
    // a drop before it.
    const long d = y + s_ScrollOffset + kPitch / 2 - (k - drag.row) * kPitch;
    const int scrolled = drag.row < 0 ? 0 : area->AutoScrollAt(k, d > 0 && d<kPitch / 2, d> kPitch + kPitch / 2);
    // Keeps y comparable with the rows after they have scrolled under a pointer that did not move.
    s_ScrollOffset += scrolled * kPitch;
    if (scrolled > 0) break;
    if (drag.subID < 0 || k == drag.row || x < 0 || x > client.Width()) continue;
    // A drop before the row just below the dragged one would change nothing, so that row gets no
    // mark.
    if ((d > 0 && d < kPitch && drag.row != k - 1) || (k == 0 && d < 0))
      cell->m_DropBefore = true;
    else if (d >= kPitch && (k == rows - 1 || k == lastVisible))
      cell->m_DropAfter = true;
  }
  area->SendMessage(TorvaMultiTrackControl::kRedrawRows, m_SubID, eEventPlatform);
  return true;
}

bool TorvaTrackEditControl::OnMouseUp(qrEvent& event) {
  m_SuppressClickMessage = true;
  qrControl::OnMouseUp(event);
  m_SuppressClickMessage = false;
  TorvaMultiTrackControl* area = Area();
  if (!area) return true;
  TorvaMultiTrackControl::RowDrag& drag = area->GetRowDrag();
  const int rows = area->GetNumTracks();
  if (drag.subID > 0) {
    int before = -1, after = -1;
    for (int k = 0; k < rows; ++k) {
      if (before < 0 && area->GetNameCell(k)->m_DropBefore) before = k;
      if (after < 0 && area->GetNameCell(k)->m_DropAfter) after = k;
    }
    // Both marks can be set at the last visible row: after it and before the next one are the same
    // gap, so one reorder is enough.
    if (before >= 0)
      area->ReorderTracks(drag.row, before, false);
    else if (after >= 0)
      area->ReorderTracks(drag.row, after, true);
  }
  for (int k = 0; k < rows; ++k) area->GetNameCell(k)->m_DropBefore = area->GetNameCell(k)->m_DropAfter = false;
  drag.row = -1;
  drag.subID = -1;
  if (TorvaTrackManager* tracks = area->GetTrackManager()) tracks->RedrawTracks(nullptr);
  return true;
}

bool TorvaTrackEditControl::OnPaint(qrEvent&) {
  qrPaintDevice device(this);
  DoPaint(device);
  TorvaMultiTrackControl* area = Area();
  // The drop line goes on after the cell's face, which would otherwise cover it.
  if (area && area->GetRowDrag().row >= 0 && (m_DropBefore || m_DropAfter)) {
    qrRect client;
    GetClientRect(client);
    qrRect bar = client;
    if (m_DropBefore)
      bar.SetBottom(bar.Top() + 3);
    else
      bar.SetTop(bar.Bottom() - 3);
    const qrColor black(qrColor::eUIBlack);
    qrBrush brush(&black);
    device.FillRect(bar, brush);
  }
  return true;
}

void TorvaTrackEditControl::DoPaint(qrDevice& device) {
  if (IsHidden()) return;
  qrRect client;
  GetClientRect(client);
  const unsigned short face = m_Selected ? 0xC0C0 : 0xEEEE;
  qrBrush fill(face, face, face);
  device.FillRect(client, fill);
  const qrColor grey(qrColor::eUIShadow);
  qrBrush frame(IsDisabled() ? &grey : nullptr);
  device.FrameRect(client, frame);
  qrRect text = client;
  text.Offset(4, 2);
  device.DeviceDrawTextTransparent(GetWindowName(), text, 0);
}
