// TorvaTrackControl: one track lane of the animation window. It refers to
// its animation track and owns the segment bars, one per segment in frame
// order; its row's name cell shows whether it is selected.
#pragma once

#include "core/qrArrayClass.h"
#include "ui/toolkit/qrControl.h"

class AnimTrack;
class AnimTrackSegment;
class Camera;
class Object;
class SceneMember;
class TorvaTrackEditControl;
class TorvaTrackManager;
class TorvaTrackSegmentControl;

class TorvaTrackControl : public qrControl {
 public:
  TorvaTrackControl(qrRect& rect, qrWindow* parent, long id, AnimTrack* track, TorvaTrackEditControl* nameCell);
  ~TorvaTrackControl() override;

  // A double click on an unlocked lane adds a pose at the frame under the
  // pointer (read from the ruler), or at the current frame when that lies
  // within 10 pixels; a locked lane beeps.
  bool OnDoubleClick(qrEvent& event) override;

  AnimTrack* GetTrack() const { return m_Track; }
  TorvaTrackEditControl* GetNameCell() const { return m_NameCell; }

  // Mirrors the track's selected flag into the name cell; deselecting also
  // deselects the bars.
  bool GetSelected() const;
  void SetSelected(bool on);

  int GetNumSegments() const { return m_Bars.count; }
  TorvaTrackSegmentControl* GetSegmentControl(int i) const;
  // A new bar for the segment at the index (the end when out of range).
  TorvaTrackSegmentControl* InsertSegment(AnimTrackSegment* segment, int index);
  // Every bar goes; with `withSegments` the track's segments too.
  void DeleteAllSegments(bool withSegments = false);
  // The bars follow the track's segments again: a bar for each segment
  // that has none, none for a segment that went, in frame order.
  void ValidateSegments();
  void RecalcSegmentSizes(int visibleStart, int visibleEnd, int frameStart, int frameEnd);
  int ChangeSegmentStart(int index, int frame);
  int ChangeSegmentEnd(int index, int frame);
  // Pixel column (lane coordinates) and frame over the visible range of
  // the last layout.
  int CalcFrameVal(int x) const;
  int CalcFrameX(int frame) const;
  int GetSegmentIndex(TorvaTrackSegmentControl* bar) const;
  int GetFirstSelectedSegmentIndex() const;
  int GetLastSelectedSegmentIndex() const;
  void SelectSegment(TorvaTrackSegmentControl* bar, bool select, bool extend);
  // Track segments and bars back in frame order.
  void SortSegments();
  void DeleteSelection();
  bool AreSelectedSegmentsFlippable() const;
  void FlipSelectedSegments();

  void SetObjectList(qrArrayClass<Object*>& objects);
  void SetCameraList(qrArrayClass<Camera*>& cameras);
  // Takes the objects off the track and out of every segment.
  void DeleteObjects(qrArrayClass<Object*>& objects);
  bool IsEmptyAfterRemovingThese(qrArrayClass<SceneMember*>& members) const;
  // This lane's track becomes a copy of the source's segments with the
  // objects replaced by their copies.
  void CloneTrack(TorvaTrackControl* source, qrArrayClass<Object*>& oldObjects, qrArrayClass<Object*>& newObjects);

 private:
  TorvaTrackManager* Manager() const;

  AnimTrack* m_Track;
  TorvaTrackEditControl* m_NameCell;
  qrArrayClass<TorvaTrackSegmentControl*> m_Bars;
  long m_NextBarID = 1;
  int m_VisibleStart = 0, m_VisibleEnd = 99;
};
