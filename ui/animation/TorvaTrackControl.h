// TorvaTrackControl: one track lane of the animation window. It refers to
// its animation track and owns the segment bars, one per segment in frame
// order; its row's name cell shows whether it is selected. It paints its
// background and its bars, and takes clicks and keys on its free space.
#pragma once

#include "core/qrArrayClass.h"
#include "ui/toolkit/qrControl.h"

class AnimTrack;
class AnimTrackSegment;
class TorvaAnimWindow;
class Camera;
class Object;
class SceneMember;
class TorvaTrackEditControl;
class TorvaTrackManager;
class TorvaTrackSegmentControl;
class qrDevice;

class TorvaTrackControl : public qrControl {
 public:
  TorvaTrackControl(qrRect& rect, qrWindow* parent, long id, AnimTrack* track, TorvaTrackEditControl* nameCell);
  ~TorvaTrackControl() override;

  // Background, then the bars (a locked camera lane shows why instead).
  bool OnPaint(qrEvent& event) override;
  void DrawNormal(qrDevice& device);
  void DrawHilited(qrDevice& device);
  void DrawRemoteLock(qrDevice& device);
  // A press on the free space selects the row (Shift adds it, Command also
  // selects its objects) and clears its bars; a locked lane beeps.
  bool OnMouseDown(qrEvent& event) override;
  // Arrows step the selection, Space plays, Delete deletes, Home goes to
  // the start; every key counts as handled.
  bool OnKeyDown(qrEvent& event) override;
  // The keys a lane and its bars share; the lane also redraws itself after
  // the arrows and the deletion.
  void HandleKey(qrEvent& event, bool fromLane);
  // The selected bars' frames march.
  void OnIdle() override;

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
  TorvaTrackSegmentControl* GetFirstSegment() const { return GetSegmentControl(0); }
  TorvaTrackSegmentControl* GetLastSegment() const { return GetSegmentControl(m_Bars.count - 1); }
  // A new bar for the segment at the index (the end when out of range).
  TorvaTrackSegmentControl* InsertSegment(AnimTrackSegment* segment, int index);
  // Bar i and its segment go (i must be a bar's position).
  void DeleteSegment(int i);
  // Every bar goes; with `withSegments` the track's segments too.
  void DeleteAllSegments(bool withSegments = false);
  // Every segment whose frames meet first..last goes with its bar.
  void DeleteSegmentsInRange(int first, int last);
  // The bars follow the track's segments again (a bar for each segment
  // that has none, none for a segment that went, in the track's order),
  // then a transition not alone between two poses is flagged invalid.
  void ValidateSegments();
  // Whether no bar's frames meet first..last. A free window known to the
  // caller (freeStart and freeEnd, -1 for an open end) answers at once;
  // selected bars count only with includeSelected; a dragged bar counts
  // at the frames it had when its drag began.
  bool IsTrackAvailable(int first, int last, int freeStart, int freeEnd, bool includeSelected) const;
  // The segment edge nearest the frame, for snapping; -1 without bars or
  // while the host camera drives the track.
  int GetClosestSegmentBoundary(int frame) const;
  // Every bar takes the rectangle of its segment's frames.
  void RecalcSegmentSizes(int visibleStart, int visibleEnd, int frameStart, int frameEnd);
  // The bar rectangle of the frames first..last over the visible range:
  // inset 2 from the lane's top and bottom, on the ruler's scale. The frame
  // range does not change it.
  void CalcSegmentRect(qrRect& rect, int first, int last, int visibleStart, int visibleEnd, int frameStart,
                       int frameEnd);
  // The frame under lane column x over the visible range.
  int CalcFrameVal(int x, int visibleStart, int visibleEnd, int frameStart, int frameEnd);
  int ChangeSegmentStart(int index, int frame);
  int ChangeSegmentEnd(int index, int frame);
  // Pixel column (lane coordinates) and frame over the visible range of
  // the last layout.
  int CalcFrameVal(int x) const;
  int CalcFrameX(int frame) const;
  int GetSegmentIndex(TorvaTrackSegmentControl* bar) const;
  int GetFirstSelectedSegmentIndex() const;
  int GetLastSelectedSegmentIndex() const;
  int GetFirstPrimarySelectedSegmentIndex() const;
  int GetNumSelectedSegments() const;
  // Without extend every bar is deselected and the bar takes `select`.
  // Extending keeps one run of selected bars: selecting grows it to the
  // bar, deselecting its first bar drops that bar, any other bar cuts the
  // run before it.
  int SelectSegment(TorvaTrackSegmentControl* bar, bool select, bool extend);
  // Each bar in turn through the track manager, adding to the selection.
  void SelectAllSegments();
  // Track segments and bars back in frame order; a segment without frames
  // goes before the one that starts where it does.
  void SortSegments();
  void DeleteSelection();
  // True without a selection, false for one bar, else whether the first
  // and last selected segments are of one kind.
  bool AreSelectedSegmentsFlippable() const;
  // The segments from the first to the last selected one play in reverse
  // order, end to end from where the first began; the bars keep their
  // places and selection.
  void FlipSelectedSegments();

  // Every segment gets an element for the object when it has none, placed
  // by the neighbour (at the end without one).
  int AddIfNotFound(Object* object, Object* neighbour, bool placeAfter);
  void AddToObjectList(qrArrayClass<Object*>& objects, Object* neighbour, bool placeAfter);
  // The track animates these objects, in this order; every segment gets
  // elements for those it lacks (with `replace`, fresh ones for all).
  void SetObjectList(qrArrayClass<Object*>& objects, bool replace = false);
  void SetCameraList(qrArrayClass<Camera*>& cameras);
  // Takes the objects off the track and out of every segment.
  void DeleteObjects(qrArrayClass<Object*>& objects);
  bool IsEmptyAfterRemovingThese(qrArrayClass<SceneMember*>& members) const;
  // This lane's track becomes a copy of the source's segments with the
  // objects replaced by their copies.
  void CloneTrack(TorvaTrackControl* source, qrArrayClass<Object*>& oldObjects, qrArrayClass<Object*>& newObjects);
  // The animation window the lane is in; null outside one.
  TorvaAnimWindow* Window() const;

 private:
  // The lane's border and bevel around a grey of that level, framed or filled.
  void DrawBackground(qrDevice& device, unsigned short level, bool filled);
  TorvaTrackManager* Manager() const;
  // Bars for the track's segments in its order (the manager edits the
  // track directly, then asks the lane to follow).
  void SyncBars();
  void RecordUndo();

  AnimTrack* m_Track;
  TorvaTrackEditControl* m_NameCell;
  qrArrayClass<TorvaTrackSegmentControl*> m_Bars;
  long m_NextBarID = 1;
  int m_VisibleStart = 0, m_VisibleEnd = 99;
};
