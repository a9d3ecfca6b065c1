// TorvaAnimWindowLink: the animation window and its track area as the
// track manager reaches them.
#pragma once

#include "app/tracks/TorvaAnimEditorLink.h"

// A declaration is enough here because the class only holds a reference; the source file includes
// the full definition to call the window.
class TorvaAnimWindow;

// Rows are addressed by index, lanes and bars by pointer. Several names are overloaded on the
// control type, so GetSelected takes a name cell, a lane or a bar, and a bare nullptr would be
// ambiguous: pass a typed pointer.
class TorvaAnimWindowLink : public TorvaAnimEditorLink {
 public:
  // Only binds the reference and calls nothing on the window. The window must outlive the link.
  explicit TorvaAnimWindowLink(TorvaAnimWindow& window) : m_Window(window) {}

  qrWindow* AnimWindow() override;
  void StopPlaying() override;
  void UpdatePanes(int which) override;
  void UpdatePosePane(AnimPose* pose) override;
  void SetupTrackMenu() override;
  void SetupInterface() override;
  void SetFrame(int frame, bool redraw) override;
  void LoseFocus() override;
  int GetTimeMarker() override;
  void SetTimeMarker(int frame) override;
  // The value matters only to commands that take one; it is ignored when names are copied to
  // tracks.
  void SendCommand(long command, long value) override;
  void ReloadPresetsLists() override;
  void PauseDuringInteraction() override;
  void UnPauseDuringInteraction() override;
  void MakeSureWeAreOnSegmentFirstFrame() override;

  TorvaMultiTrackControl* TrackArea() override;
  int RowCount() override;
  TorvaTrackControl* Lane(int row) override;
  TorvaTrackEditControl* NameCell(int row) override;
  // Here which runs from 0 to 3: name cell, visibility, solo, lock. Anything else gives -1.
  long RowControlID(int row, int which) override;
  // Pass -1 as soloState or lockPressed to keep that button unchanged; visiblePressed has no such
  // setting.
  void SetRowButtons(int row, bool visiblePressed, int soloState, int lockPressed) override;
  TorvaTrackControl* AddRow(AnimTrack* track) override;
  void DeleteRow(TorvaTrackControl* lane) override;
  void DeleteAllRows(bool deleteTracks) override;
  // Goes to the track area, while the overload with a lane addresses just that lane and tolerates
  // null. RecalcSegmentSizes comes in the same two forms.
  void ValidateSegments() override;
  void RedrawTracks() override;
  void RecalcSegmentSizes(int visibleStart, int visibleEnd, int frameStart, int frameEnd) override;
  void ResizeToRows() override;
  void NamesToTracks() override;

  bool GetSelected(TorvaTrackEditControl* cell) override;

  AnimTrack* LaneTrack(TorvaTrackControl* lane) override;
  bool GetSelected(TorvaTrackControl* lane) override;
  void SetSelected(TorvaTrackControl* lane, bool on) override;
  int GetNumSegments(TorvaTrackControl* lane) override;
  TorvaTrackSegmentControl* GetSegmentControl(TorvaTrackControl* lane, int i) override;
  TorvaTrackSegmentControl* InsertSegment(TorvaTrackControl* lane, AnimTrackSegment* segment, int index) override;
  // The list is a non-const reference handed straight to the lane without a copy, as in the other
  // list calls, so do not count on the array being left unchanged.
  void SetObjectList(TorvaTrackControl* lane, qrArrayClass<Object*>& objects) override;
  void SetCameraList(TorvaTrackControl* lane, qrArrayClass<Camera*>& cameras) override;
  void DeleteObjects(TorvaTrackControl* lane, qrArrayClass<Object*>& objects) override;
  bool IsEmptyAfterRemovingThese(TorvaTrackControl* lane, qrArrayClass<SceneMember*>& members) override;
  void CloneTrack(TorvaTrackControl* lane, TorvaTrackControl* source, qrArrayClass<Object*>& oldObjects,
                  qrArrayClass<Object*>& newObjects) override;
  void ValidateSegments(TorvaTrackControl* lane) override;
  void RecalcSegmentSizes(TorvaTrackControl* lane, int visibleStart, int visibleEnd, int frameStart,
                          int frameEnd) override;
  int ChangeSegmentStart(TorvaTrackControl* lane, int index, int frame) override;
  int ChangeSegmentEnd(TorvaTrackControl* lane, int index, int frame) override;
  int CalcFrameVal(TorvaTrackControl* lane, int x) override;
  int CalcFrameX(TorvaTrackControl* lane, int frame) override;
  // Only the lane is checked for null; the bar is passed through as given.
  void SelectSegment(TorvaTrackControl* lane, TorvaTrackSegmentControl* bar, bool select, bool extend) override;
  void SortSegments(TorvaTrackControl* lane) override;
  void DeleteSelection(TorvaTrackControl* lane) override;
  void DeleteAllSegments(TorvaTrackControl* lane) override;
  bool AreSelectedSegmentsFlippable(TorvaTrackControl* lane) override;
  void FlipSelectedSegments(TorvaTrackControl* lane) override;

  AnimTrackSegment* BarSegment(TorvaTrackSegmentControl* bar) override;
  bool GetSelected(TorvaTrackSegmentControl* bar) override;
  bool GetPrimarySelection(TorvaTrackSegmentControl* bar) override;
  void SetSelected(TorvaTrackSegmentControl* bar, bool on) override;
  void SetPrimarySelection(TorvaTrackSegmentControl* bar, bool on) override;
  bool IsDragging(TorvaTrackSegmentControl* bar, int* first, int* last) override;
  void HideDescriptionEdit(TorvaTrackSegmentControl* bar) override;
  void SetUpForDragging(TorvaTrackSegmentControl* bar) override;
  void SetGrab(TorvaTrackSegmentControl* bar, int grab) override;
  bool ForwardMouse(TorvaTrackSegmentControl* bar, int phase, qrEvent& event) override;
  bool MovesFreely(TorvaTrackSegmentControl* bar) override;
  bool InConflict(TorvaTrackSegmentControl* bar) override;
  void SetConflict(TorvaTrackSegmentControl* bar, bool on) override;
  // A null bar makes this a no-op, but a null source is passed on to the bar unchecked.
  void CopyFrom(TorvaTrackSegmentControl* bar, int trackType, TorvaTrackSegmentControl* source) override;
  void OpenLabelEdit(TorvaTrackSegmentControl* bar) override;

 private:
  // Not owned. A reference cannot be reseated, so a link serves one window for its whole life and
  // cannot be copy-assigned.
  TorvaAnimWindow& m_Window;
};
