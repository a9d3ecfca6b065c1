// TorvaMultiTrackControl: the animation window's track area. One row per
// animation track in display order (the scene's order): a visible button, a
// solo button, a lock button, a name cell and a lane, kept in parallel
// lists and owned here.
#pragma once

#include "core/qrArrayClass.h"
#include "ui/toolkit/qrControl.h"

class AnimTrack;
class TorvaTrackControl;
class TorvaTrackEditControl;
class TorvaTrackStateButton;

class TorvaMultiTrackControl : public qrControl {
 public:
  static constexpr int TrackScrollbarHeight = 16;
  static constexpr int kRowHeight = 20;

  TorvaMultiTrackControl(qrRect& rect, qrWindow* parent, long id);
  ~TorvaMultiTrackControl() override;

  int GetNumTracks() const { return m_Lanes.count; }
  TorvaTrackControl* GetTrack(int row) const;
  TorvaTrackEditControl* GetNameCell(int row) const;
  TorvaTrackStateButton* GetButton(int row, int which) const;  // 0 visible, 1 solo, 2 lock

  // A row at the end for the track (the first for the camera track); its
  // lane.
  TorvaTrackControl* AddTrack(AnimTrack* track);
  // Removes the lane's row (the selected rows when null) and deletes its
  // track, first putting the members back to the track's first pose.
  void DeleteTrack(TorvaTrackControl* lane);
  void DeleteAllTracks(bool deleteTracks);
  void ValidateSegments();
  void RedrawTracks() { InvalidateWindowRect(); }
  void RecalcSegmentSizes(int visibleStart, int visibleEnd, int frameStart, int frameEnd);
  int NumVisible(int height) const { return height / kRowHeight; }
  void ResizeTo(int width, int height);

 private:
  void RemoveRow(int row, bool deleteTrack);
  void LayOutRows();

  qrArrayClass<TorvaTrackStateButton*> m_VisibleButtons, m_SoloButtons, m_LockButtons;
  qrArrayClass<TorvaTrackEditControl*> m_NameCells;
  qrArrayClass<TorvaTrackControl*> m_Lanes;
  long m_NextID = 100;
};
