#include "ui/animation/TorvaMultiTrackControl.h"

#include "animation/AnimPose.h"
#include "animation/AnimTrack.h"
#include "scene/SceneX.h"
#include "ui/animation/TorvaTrackControl.h"
#include "ui/animation/TorvaTrackEditControl.h"
#include "ui/animation/TorvaTrackSegmentControl.h"
#include "ui/animation/TorvaTrackStateButton.h"
#include "ui/animation/qrTimeline.h"

namespace {

constexpr int kButtonWidth = 16;
constexpr int kNameWidth = 120;
constexpr int kLaneLeft = 3 * kButtonWidth + kNameWidth;

}  // namespace

TorvaMultiTrackControl::TorvaMultiTrackControl(qrRect& rect, qrWindow* parent, long id)
    : qrControl(rect, parent, "Tracks", id) {
  qrRect ruler(0, 0, 1, TimelineHeight);
  m_Timeline = new qrTimeline("Time", ruler, this, kTimelineID, 0, 0, 300, 0, 300, 0, 300, false, 30.0, false);
  LayOutRows();
}

TorvaMultiTrackControl::~TorvaMultiTrackControl() {
  for (int row = m_Lanes.count - 1; row >= 0; --row) RemoveRow(row, false);
  delete m_Timeline;
}

TorvaTrackControl* TorvaMultiTrackControl::GetTrack(int row) const {
  return row >= 0 && row < m_Lanes.count ? m_Lanes.data[row] : nullptr;
}

TorvaTrackEditControl* TorvaMultiTrackControl::GetNameCell(int row) const {
  return row >= 0 && row < m_NameCells.count ? m_NameCells.data[row] : nullptr;
}

TorvaTrackStateButton* TorvaMultiTrackControl::GetButton(int row, int which) const {
  const qrArrayClass<TorvaTrackStateButton*>* lists[] = {&m_VisibleButtons, &m_SoloButtons, &m_LockButtons};
  if (which < 0 || which > 2 || row < 0 || row >= lists[which]->count) return nullptr;
  return lists[which]->data[row];
}

TorvaTrackControl* TorvaMultiTrackControl::AddTrack(AnimTrack* track) {
  // The camera track's row is always the first, as its track is the scene's first.
  const int at = track && track->trackType == AnimTrack::kCameraTrack ? 0 : m_Lanes.count;
  // Each list takes the row after index at - 1.
  qrRect cell(0, 0, kButtonWidth, kRowHeight);
  m_VisibleButtons.insert(new TorvaTrackStateButton(cell, this, "Visible", m_NextID++), at - 1);
  m_SoloButtons.insert(new TorvaTrackStateButton(cell, this, "Solo", m_NextID++), at - 1);
  m_LockButtons.insert(new TorvaTrackStateButton(cell, this, "Lock", m_NextID++), at - 1);
  qrRect name(0, 0, kNameWidth, kRowHeight);
  auto* nameCell = new TorvaTrackEditControl(name, this, track ? track->name() : "", m_NextID++);
  m_NameCells.insert(nameCell, at - 1);
  qrRect lane(0, 0, 1, kRowHeight);
  auto* made = new TorvaTrackControl(lane, this, m_NextID++, track, nameCell);
  m_Lanes.insert(made, at - 1);
  LayOutRows();
  return made;
}

void TorvaMultiTrackControl::RemoveRow(int row, bool deleteTrack) {
  AnimTrack* track = m_Lanes.data[row]->GetTrack();
  delete m_Lanes.data[row];
  delete m_NameCells.data[row];
  delete m_VisibleButtons.data[row];
  delete m_SoloButtons.data[row];
  delete m_LockButtons.data[row];
  for (auto* list : {&m_VisibleButtons, &m_SoloButtons, &m_LockButtons}) list->del(row, 1, false);
  m_NameCells.del(row, 1, false);
  m_Lanes.del(row, 1, false);
  if (auto* scene = deleteTrack && track ? dynamic_cast<SceneX*>(track->scene()) : nullptr) scene->deleteMember(track);
}

void TorvaMultiTrackControl::DeleteTrack(TorvaTrackControl* lane) {
  for (int row = m_Lanes.count - 1; row >= 0; --row) {
    TorvaTrackControl* each = m_Lanes.data[row];
    if (lane ? each != lane : !each->GetSelected()) continue;
    // The members go back to the track's first pose before the track goes.
    if (AnimTrack* track = each->GetTrack())
      for (int s = 0; s < track->getSegmentCount(); ++s)
        if (auto* pose = dynamic_cast<AnimPose*>(track->getSegment(s))) {
          pose->evaluate(pose->getFrameStart(), true);
          break;
        }
    RemoveRow(row, true);
  }
  LayOutRows();
}

void TorvaMultiTrackControl::DeleteAllTracks(bool deleteTracks) {
  for (int row = m_Lanes.count - 1; row >= 0; --row) RemoveRow(row, deleteTracks);
}

void TorvaMultiTrackControl::ValidateSegments() {
  for (int row = 0; row < m_Lanes.count; ++row) m_Lanes.data[row]->ValidateSegments();
}

void TorvaMultiTrackControl::RecalcSegmentSizes(int visibleStart, int visibleEnd, int frameStart, int frameEnd) {
  // The frame range first: its setters pull the view in.
  m_Timeline->SetFrameStart(frameStart);
  m_Timeline->SetFrameEnd(frameEnd);
  m_Timeline->SetVisibleStart(visibleStart);
  m_Timeline->SetVisibleEnd(visibleEnd);
  for (int row = 0; row < m_Lanes.count; ++row)
    m_Lanes.data[row]->RecalcSegmentSizes(visibleStart, visibleEnd, frameStart, frameEnd);
}

void TorvaMultiTrackControl::ResizeTo(int width, int height) {
  qrRect rect;
  GetWindowRect(rect);
  rect.SetRight(rect.Left() + width);
  rect.SetBottom(rect.Top() + height);
  SetWindowRect(rect);
  LayOutRows();
}

void TorvaMultiTrackControl::LayOutRows() {
  qrRect area;
  GetClientRect(area);
  const long laneRight = area.Width() > kLaneLeft + 1 ? area.Width() : kLaneLeft + 1;
  // Frame f of the ruler's view lies at x 5 + p(f) of the ruler and at p(f)
  // of a lane: the ruler starts 5 to the left of the lanes, and its active
  // area, one pixel narrower than a lane, gives a lane showing n + 1 frames
  // over n + 1 pixels the same scale. Its right border lies past the lanes.
  qrRect ruler(kLaneLeft - 5, 0, laneRight + 6, TimelineHeight);
  m_Timeline->SetWindowRect(ruler);
  for (int row = 0; row < m_Lanes.count; ++row) {
    const long top = kRowsTop + row * kRowHeight;
    for (int which = 0; which < 3; ++which) {
      qrRect button(which * kButtonWidth, top, (which + 1) * kButtonWidth, top + kRowHeight);
      GetButton(row, which)->SetWindowRect(button);
    }
    qrRect name(3 * kButtonWidth, top, kLaneLeft, top + kRowHeight);
    m_NameCells.data[row]->SetWindowRect(name);
    qrRect lane(kLaneLeft, top, laneRight, top + kRowHeight);
    m_Lanes.data[row]->SetWindowRect(lane);
  }
}

void TorvaMultiTrackControl::SetupUI() {}

void TorvaMultiTrackControl::SetupInterface() {}

void TorvaMultiTrackControl::EnableTwirly(bool) {}
