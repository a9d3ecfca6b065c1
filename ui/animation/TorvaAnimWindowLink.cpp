/*
 * Hands calls on to the animation window, its track area, and the lanes and segment bars inside
 * it. Window calls go straight to m_Window, row calls fetch the track area from the window anew
 * each time, and lane and bar calls act on the control pointer the caller passes in. A null lane
 * or bar is tolerated: setters do nothing and getters give a fixed fallback value. Row calls use
 * the track area unchecked, so it has to exist before they are made. Apart from the window
 * reference nothing is stored here, so there is no cached row or lane to go stale.
 */
#include "ui/animation/TorvaAnimWindowLink.h"

#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/animation/TorvaTrackControl.h"
#include "ui/animation/TorvaTrackEditControl.h"
#include "ui/animation/TorvaTrackSegmentControl.h"
#include "ui/animation/TorvaTrackPictureButtonControl.h"
#include "ui/animation/TorvaTrackTriPictureButtonControl.h"
#include "ui/toolkit/qrEvent.h"

qrWindow* TorvaAnimWindowLink::AnimWindow() { return &m_Window; }
// Harmless when nothing plays: the window clears its playing flag, and its timer's Remove returns
// at once if no timer is installed. The play buttons get their stopped faces but are not told to
// redraw.
void TorvaAnimWindowLink::StopPlaying() { m_Window.StopPlaying(); }
void TorvaAnimWindowLink::UpdatePanes(int which) { m_Window.UpdatePanes(which); }
void TorvaAnimWindowLink::UpdatePosePane(AnimPose* pose) { m_Window.UpdatePosePane(pose); }
void TorvaAnimWindowLink::SetupTrackMenu() { m_Window.SetupTrackMenu(); }
void TorvaAnimWindowLink::SetupInterface() { m_Window.SetupInterface(); }
// A negative frame leaves the marker where it is, yet the window still sends its frame-changed
// command, so SetFrame(-1, true) evaluates the current frame again. The redraw flag travels as
// that command's value, 1 or 0.
void TorvaAnimWindowLink::SetFrame(int frame, bool redraw) { m_Window.SetFrame(frame, redraw); }
void TorvaAnimWindowLink::LoseFocus() { m_Window.SetFocusWindow(nullptr); }
int TorvaAnimWindowLink::GetTimeMarker() { return m_Window.GetTimeMarker(); }
// Unlike SetFrame, this stores the frame and sets the ruler without sending the frame-changed
// command itself, and it does not filter out negative frames. If playback is running and not
// holding at the end, the next played frame notices the moved ruler and goes on from there.
void TorvaAnimWindowLink::SetTimeMarker(int frame) { m_Window.SetTimeMarker(frame); }
void TorvaAnimWindowLink::ReloadPresetsLists() { m_Window.ReloadPresetsLists(); }
void TorvaAnimWindowLink::PauseDuringInteraction() { m_Window.PauseDuringInteraction(); }
void TorvaAnimWindowLink::UnPauseDuringInteraction() { m_Window.UnPauseDuringInteraction(); }
// The window looks up the first track with a primary selected segment and moves to that segment's
// start frame; with no such segment the marker stays put.
void TorvaAnimWindowLink::MakeSureWeAreOnSegmentFirstFrame() { m_Window.MakeSureWeAreOnSegmentFirstFrame(); }
// Names-to-tracks drops the value, and loading a preset passes it as the preset argument. Every
// other command is sent as an eEventCommand message, not as the eEventPlatform kind that the
// window's own SetFrame uses.
void TorvaAnimWindowLink::SendCommand(long command, long value) {
  // Only the window's own commands go through its dispatch.
  if (command == TorvaAnimWindow::kNamesToTracks)
    m_Window.NamesToTracks();
  else if (command == TorvaAnimWindow::kLoadTrackPreset)
    m_Window.LoadTrackPreset(value);
  else
    m_Window.SendMessage(command, value, eEventCommand);
}

TorvaMultiTrackControl* TorvaAnimWindowLink::TrackArea() { return m_Window.GetTrackArea(); }
int TorvaAnimWindowLink::RowCount() { return TrackArea()->GetNumTracks(); }
TorvaTrackControl* TorvaAnimWindowLink::Lane(int row) { return TrackArea()->GetTrack(row); }
// Can be null for a row without a name cell, which is why RowControlID tests the same lookup
// before using it.
TorvaTrackEditControl* TorvaAnimWindowLink::NameCell(int row) { return TrackArea()->GetNameCell(row); }

// The rows' controls are told apart by their sub-identifiers: every row
// button reports the same command.
long TorvaAnimWindowLink::RowControlID(int row, int which) {
  // The result -1 means either that the row lacks the control or that which is out of range, so a
  // caller must rule it out before comparing it with a reported sub-identifier.
  TorvaMultiTrackControl* area = TrackArea();
  switch (which) {
    case 0: {
      TorvaTrackEditControl* cell = area->GetNameCell(row);
      return cell ? cell->GetSubID() : -1;
    }
    case 1: {
      TorvaTrackPictureButtonControl* vis = area->GetVisButton(row);
      return vis ? vis->GetSubID() : -1;
    }
    case 2: {
      TorvaTrackTriPictureButtonControl* solo = area->GetSoloButton(row);
      return solo ? solo->GetSubID() : -1;
    }
    case 3: {
      TorvaTrackPictureButtonControl* lock = area->GetLockButton(row);
      return lock ? lock->GetSubID() : -1;
    }
    default: return -1;
  }
}

// The visibility button is always written, while a negative solo or lock value means leave that
// button as it is. For example, (2, true, -1, 0) turns row 2's visibility button on, keeps its
// solo state and turns its lock button off. Buttons the row lacks are skipped one by one.
void TorvaAnimWindowLink::SetRowButtons(int row, bool visiblePressed, int soloState, int lockPressed) {
  TorvaMultiTrackControl* area = TrackArea();
  if (TorvaTrackPictureButtonControl* vis = area->GetVisButton(row)) {
    if (visiblePressed)
      vis->SetButtonOn();
    else
      vis->SetButtonOff();
  }
  // The range test comes before the cast because an int outside 0 to 2 names no button state; a 3
  // is ignored just like -1.
  if (TorvaTrackTriPictureButtonControl* solo = area->GetSoloButton(row); solo && soloState >= 0 && soloState <= 2)
    solo->SetState(static_cast<qrTriPictureButton::eTriButtonState>(soloState));
  if (TorvaTrackPictureButtonControl* lock = area->GetLockButton(row); lock && lockPressed >= 0) {
    if (lockPressed)
      lock->SetButtonOn();
    else
      lock->SetButtonOff();
  }
}

TorvaTrackControl* TorvaAnimWindowLink::AddRow(AnimTrack* track) { return TrackArea()->AddTrack(track); }
void TorvaAnimWindowLink::DeleteRow(TorvaTrackControl* lane) { TrackArea()->DeleteTrack(lane); }
void TorvaAnimWindowLink::DeleteAllRows(bool deleteTracks) { TrackArea()->DeleteAllTracks(deleteTracks); }
void TorvaAnimWindowLink::ValidateSegments() { TrackArea()->ValidateSegments(); }
void TorvaAnimWindowLink::RedrawTracks() { TrackArea()->RedrawTracks(); }
void TorvaAnimWindowLink::RecalcSegmentSizes(int visibleStart, int visibleEnd, int frameStart, int frameEnd) {
  TrackArea()->RecalcSegmentSizes(visibleStart, visibleEnd, frameStart, frameEnd);
}
// The row count is read at the moment of the call, so add or delete rows first and resize
// afterwards.
void TorvaAnimWindowLink::ResizeToRows() { TrackArea()->ResizeTo(-1, RowCount()); }
void TorvaAnimWindowLink::NamesToTracks() { m_Window.NamesToTracks(); }

bool TorvaAnimWindowLink::GetSelected(TorvaTrackEditControl* cell) { return cell && cell->GetSelected(); }

AnimTrack* TorvaAnimWindowLink::LaneTrack(TorvaTrackControl* lane) { return lane ? lane->GetTrack() : nullptr; }
bool TorvaAnimWindowLink::GetSelected(TorvaTrackControl* lane) { return lane && lane->GetSelected(); }
void TorvaAnimWindowLink::SetSelected(TorvaTrackControl* lane, bool on) {
  if (lane) lane->SetSelected(on);
}
// Zero for a missing lane lets a loop over its segments simply run no times.
int TorvaAnimWindowLink::GetNumSegments(TorvaTrackControl* lane) { return lane ? lane->GetNumSegments() : 0; }
TorvaTrackSegmentControl* TorvaAnimWindowLink::GetSegmentControl(TorvaTrackControl* lane, int i) {
  return lane ? lane->GetSegmentControl(i) : nullptr;
}
// With no lane the segment is neither inserted nor freed, so on a null result the caller still has
// to deal with it.
TorvaTrackSegmentControl* TorvaAnimWindowLink::InsertSegment(TorvaTrackControl* lane, AnimTrackSegment* segment,
                                                             int index) {
  return lane ? lane->InsertSegment(segment, index) : nullptr;
}
void TorvaAnimWindowLink::SetObjectList(TorvaTrackControl* lane, qrArrayClass<Object*>& objects) {
  if (lane) lane->SetObjectList(objects);
}
void TorvaAnimWindowLink::SetCameraList(TorvaTrackControl* lane, qrArrayClass<Camera*>& cameras) {
  if (lane) lane->SetCameraList(cameras);
}
void TorvaAnimWindowLink::DeleteObjects(TorvaTrackControl* lane, qrArrayClass<Object*>& objects) {
  if (lane) lane->DeleteObjects(objects);
}
// A missing lane answers false, so it is never reported as a lane that would become empty.
bool TorvaAnimWindowLink::IsEmptyAfterRemovingThese(TorvaTrackControl* lane, qrArrayClass<SceneMember*>& members) {
  return lane && lane->IsEmptyAfterRemovingThese(members);
}
// Only the receiving lane is tested; source is passed on as it comes, so the caller should make
// sure it is valid.
void TorvaAnimWindowLink::CloneTrack(TorvaTrackControl* lane, TorvaTrackControl* source,
                                     qrArrayClass<Object*>& oldObjects, qrArrayClass<Object*>& newObjects) {
  if (lane) lane->CloneTrack(source, oldObjects, newObjects);
}
void TorvaAnimWindowLink::ValidateSegments(TorvaTrackControl* lane) {
  if (lane) lane->ValidateSegments();
}
void TorvaAnimWindowLink::RecalcSegmentSizes(TorvaTrackControl* lane, int visibleStart, int visibleEnd, int frameStart,
                                             int frameEnd) {
  if (lane) lane->RecalcSegmentSizes(visibleStart, visibleEnd, frameStart, frameEnd);
}
// Without a lane nothing is changed and the result is -1, the same as for ChangeSegmentEnd.
int TorvaAnimWindowLink::ChangeSegmentStart(TorvaTrackControl* lane, int index, int frame) {
  return lane ? lane->ChangeSegmentStart(index, frame) : -1;
}
int TorvaAnimWindowLink::ChangeSegmentEnd(TorvaTrackControl* lane, int index, int frame) {
  return lane ? lane->ChangeSegmentEnd(index, frame) : -1;
}

AnimTrackSegment* TorvaAnimWindowLink::BarSegment(TorvaTrackSegmentControl* bar) {
  return bar ? bar->GetSegment() : nullptr;
}
bool TorvaAnimWindowLink::GetSelected(TorvaTrackSegmentControl* bar) { return bar && bar->GetSelected(); }
bool TorvaAnimWindowLink::GetPrimarySelection(TorvaTrackSegmentControl* bar) {
  return bar && bar->GetPrimarySelection();
}
void TorvaAnimWindowLink::SetSelected(TorvaTrackSegmentControl* bar, bool on) {
  if (bar) bar->SetSelected(on);
}
// Primary selection and plain selection are set by separate calls; this one does not call
// SetSelected, so a caller that needs both must ask for both.
void TorvaAnimWindowLink::SetPrimarySelection(TorvaTrackSegmentControl* bar, bool on) {
  if (bar) bar->SetPrimarySelection(on);
}
// With a null bar first and last are not written, so read them only after a true result or
// initialise them beforehand.
bool TorvaAnimWindowLink::IsDragging(TorvaTrackSegmentControl* bar, int* first, int* last) {
  return bar && bar->IsDragging(first, last);
}
void TorvaAnimWindowLink::HideDescriptionEdit(TorvaTrackSegmentControl* bar) {
  if (bar) bar->HideDescriptionEdit();
}
// The fallback 0 is also a frame that SetFrame accepts, so the result alone does not reveal a
// missing lane.
int TorvaAnimWindowLink::CalcFrameVal(TorvaTrackControl* lane, int x) { return lane ? lane->CalcFrameVal(x) : 0; }
int TorvaAnimWindowLink::CalcFrameX(TorvaTrackControl* lane, int frame) { return lane ? lane->CalcFrameX(frame) : 0; }
void TorvaAnimWindowLink::SelectSegment(TorvaTrackControl* lane, TorvaTrackSegmentControl* bar, bool select,
                                        bool extend) {
  if (lane) lane->SelectSegment(bar, select, extend);
}
void TorvaAnimWindowLink::SortSegments(TorvaTrackControl* lane) {
  if (lane) lane->SortSegments();
}
void TorvaAnimWindowLink::DeleteSelection(TorvaTrackControl* lane) {
  if (lane) lane->DeleteSelection();
}
// The lane's own flag is fixed to true here, so callers of the link cannot choose it.
void TorvaAnimWindowLink::DeleteAllSegments(TorvaTrackControl* lane) {
  if (lane) lane->DeleteAllSegments(true);
}
// The one query that answers true for a null lane: a check across several lanes is then not
// blocked by a missing one, and FlipSelectedSegments skips that lane anyway.
bool TorvaAnimWindowLink::AreSelectedSegmentsFlippable(TorvaTrackControl* lane) {
  return !lane || lane->AreSelectedSegmentsFlippable();
}
void TorvaAnimWindowLink::FlipSelectedSegments(TorvaTrackControl* lane) {
  if (lane) lane->FlipSelectedSegments();
}
void TorvaAnimWindowLink::SetUpForDragging(TorvaTrackSegmentControl* bar) {
  if (bar) bar->SetUpForDragging();
}
void TorvaAnimWindowLink::SetGrab(TorvaTrackSegmentControl* bar, int grab) {
  if (bar) bar->SetGrab(grab);
}
// Phase 0 is mouse down and 1 is mouse move; any other value, not just 2, is treated as mouse up.
// False comes back for a missing bar, otherwise the bar's own answer.
bool TorvaAnimWindowLink::ForwardMouse(TorvaTrackSegmentControl* bar, int phase, qrEvent& event) {
  if (!bar) return false;
  if (phase == 0) return bar->OnMouseDown(event);
  if (phase == 1) return bar->OnMouseMove(event);
  return bar->ForwardedUp(event);
}
bool TorvaAnimWindowLink::MovesFreely(TorvaTrackSegmentControl* bar) { return bar && bar->MovesFreely(); }
bool TorvaAnimWindowLink::InConflict(TorvaTrackSegmentControl* bar) { return bar && bar->InConflict(); }
void TorvaAnimWindowLink::SetConflict(TorvaTrackSegmentControl* bar, bool on) {
  if (bar) bar->SetConflict(on);
}
void TorvaAnimWindowLink::CopyFrom(TorvaTrackSegmentControl* bar, int trackType, TorvaTrackSegmentControl* source) {
  if (bar) bar->CopyFrom(trackType, source);
}
// Opens the edit by calling the bar's double-click handler directly, with a made-up event at point
// (0, 0). The event lives on the stack and is gone once the handler returns.
void TorvaAnimWindowLink::OpenLabelEdit(TorvaTrackSegmentControl* bar) {
  if (!bar) return;
  qrEvent event(bar, nullptr, Point{0, 0}, 0, eEventMouseDown);
  bar->OnDoubleClick(event);
}
