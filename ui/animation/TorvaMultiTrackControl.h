// TorvaMultiTrackControl: the animation window's track area. The time ruler
// across the top, over the lanes, then one row per animation track in
// display order (the scene's order): a visible button, a solo button, a
// lock button, a name cell and a lane, kept in parallel lists and owned
// here.
#pragma once

#include "core/qrArrayClass.h"
#include "ui/toolkit/qrControl.h"

class AnimTrack;
class qrTimeline;
class TorvaTrackControl;
class TorvaTrackEditControl;
class TorvaTrackStateButton;

class TorvaMultiTrackControl : public qrControl {
 public:
  static constexpr int TrackScrollbarHeight = 16;
  static constexpr int kRowHeight = 20;
  static constexpr int TimelineHeight = 24;
  static constexpr int TimelineGap = 5;
  // The first row's top, below the ruler.
  static constexpr int kRowsTop = TimelineHeight + TimelineGap;
  static constexpr long kTimelineID = 10017;

  TorvaMultiTrackControl(qrRect& rect, qrWindow* parent, long id);
  ~TorvaMultiTrackControl() override;

  // The ruler: its active area starts at the lanes' left edge, so that a
  // lane's x converts through GetTrackFrameFromPos.
  qrTimeline* GetTimeline() const { return m_Timeline; }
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
  // The bars and the ruler follow the range.
  void RecalcSegmentSizes(int visibleStart, int visibleEnd, int frameStart, int frameEnd);
  // Rows that fit below the ruler in the height.
  int NumVisible(int height) const { return height > kRowsTop ? (height - kRowsTop) / kRowHeight : 0; }
  void ResizeTo(int width, int height);
  // Fits the ruler and the bottom controls to the area's width.
  void SetupUI();
  // The scroll ranges follow the tracks and the time range.
  void SetupInterface();
  // Shows or hides the twirl button and its caption.
  void EnableTwirly(bool enable);

 private:
  void RemoveRow(int row, bool deleteTrack);
  void LayOutRows();

  qrTimeline* m_Timeline = nullptr;
  qrArrayClass<TorvaTrackStateButton*> m_VisibleButtons, m_SoloButtons, m_LockButtons;
  qrArrayClass<TorvaTrackEditControl*> m_NameCells;
  qrArrayClass<TorvaTrackControl*> m_Lanes;
  long m_NextID = 100;
};
