// TorvaAnimEditorLink: what the track manager asks of the animation window
// and its track area. The animation editor links after the application
// layer, so the manager sees its windows only as the handles below and
// reaches them through this link, which the animation window makes, hands
// to the manager when it is built and takes back when it goes.
//
// The track area holds one row per animation track in display order; a row
// is a visible button, a solo button, a lock button, a name cell and a
// lane, and a row index names one of each. A lane holds its segment bars in
// frame order.
#pragma once

#include "core/qrArrayClass.h"

class AnimPose;
class AnimTrack;
class AnimTrackSegment;
class Camera;
class Object;
class SceneMember;
class TorvaMultiTrackControl;
class TorvaTrackControl;
class TorvaTrackEditControl;
class TorvaTrackSegmentControl;
class qrEvent;
class qrWindow;

class TorvaAnimEditorLink {
 public:
  virtual ~TorvaAnimEditorLink() = default;

  // The animation window.
  virtual qrWindow* AnimWindow() = 0;
  virtual void StopPlaying() = 0;
  virtual void UpdatePanes(int which) = 0;
  virtual void UpdatePosePane(AnimPose* pose) = 0;
  virtual void SetupTrackMenu() = 0;
  virtual void SetupInterface() = 0;
  virtual void SetFrame(int frame, bool redraw) = 0;
  virtual void LoseFocus() = 0;
  // The ruler's time marker.
  virtual int GetTimeMarker() = 0;
  virtual void SetTimeMarker(int frame) = 0;
  // Sends the window a command event (10047 Add Pose, ...).
  virtual void SendCommand(long command, long value) = 0;
  // Rebuilds the preset menus from the preset folders.
  virtual void ReloadPresetsLists() = 0;
  // While a control of the window's panes is worked, playback holds (the
  // window says it is not playing) and the current frame goes to the
  // first frame of the primary selected segment.
  virtual void PauseDuringInteraction() {}
  virtual void UnPauseDuringInteraction() {}
  virtual void MakeSureWeAreOnSegmentFirstFrame() {}

  // The track area and its rows.
  virtual TorvaMultiTrackControl* TrackArea() = 0;
  virtual int RowCount() = 0;
  virtual TorvaTrackControl* Lane(int row) = 0;
  virtual TorvaTrackEditControl* NameCell(int row) = 0;
  // The sub-identifiers of a row's name cell, visible, solo and lock
  // buttons (0 to 3).
  virtual long RowControlID(int row, int which) = 0;
  // A row's buttons show the track's states: visible pressed for hidden 0,
  // solo button state 0, 1 or 2, lock pressed or released (-1 unchanged).
  virtual void SetRowButtons(int row, bool visiblePressed, int soloState, int lockPressed) = 0;
  // Adds a row at the end for the track; its lane.
  virtual TorvaTrackControl* AddRow(AnimTrack* track) = 0;
  // Removes the lane's row (the selected rows when null) and deletes its
  // track, first putting the members back to the track's first pose.
  virtual void DeleteRow(TorvaTrackControl* lane) = 0;
  virtual void DeleteAllRows(bool deleteTracks) = 0;
  virtual void ValidateSegments() = 0;
  virtual void RedrawTracks() = 0;
  virtual void RecalcSegmentSizes(int visibleStart, int visibleEnd, int frameStart, int frameEnd) = 0;
  // Sized to show every row.
  virtual void ResizeToRows() = 0;
  // Every track takes the name its name cell shows (command 10027).
  virtual void NamesToTracks() = 0;

  // Name cells.
  virtual bool GetSelected(TorvaTrackEditControl* cell) = 0;

  // Lanes.
  virtual AnimTrack* LaneTrack(TorvaTrackControl* lane) = 0;
  virtual bool GetSelected(TorvaTrackControl* lane) = 0;
  // Selecting a lane selects its name cell and writes the track's selected
  // flag; deselecting it also deselects its bars.
  virtual void SetSelected(TorvaTrackControl* lane, bool on) = 0;
  virtual int GetNumSegments(TorvaTrackControl* lane) = 0;
  virtual TorvaTrackSegmentControl* GetSegmentControl(TorvaTrackControl* lane, int i) = 0;
  // A new bar for the segment, inserted at the index.
  virtual TorvaTrackSegmentControl* InsertSegment(TorvaTrackControl* lane, AnimTrackSegment* segment, int index) = 0;
  virtual void SetObjectList(TorvaTrackControl* lane, qrArrayClass<Object*>& objects) = 0;
  virtual void SetCameraList(TorvaTrackControl* lane, qrArrayClass<Camera*>& cameras) = 0;
  virtual void DeleteObjects(TorvaTrackControl* lane, qrArrayClass<Object*>& objects) = 0;
  virtual bool IsEmptyAfterRemovingThese(TorvaTrackControl* lane, qrArrayClass<SceneMember*>& members) = 0;
  virtual void CloneTrack(TorvaTrackControl* lane, TorvaTrackControl* source, qrArrayClass<Object*>& oldObjects,
                          qrArrayClass<Object*>& newObjects) = 0;
  virtual void ValidateSegments(TorvaTrackControl* lane) = 0;
  virtual void RecalcSegmentSizes(TorvaTrackControl* lane, int visibleStart, int visibleEnd, int frameStart,
                                  int frameEnd) = 0;
  virtual int ChangeSegmentStart(TorvaTrackControl* lane, int index, int frame) = 0;
  virtual int ChangeSegmentEnd(TorvaTrackControl* lane, int index, int frame) = 0;
  // The frame under a lane's pixel column and a frame's left column, over
  // the visible range the lane was last laid out for.
  virtual int CalcFrameVal(TorvaTrackControl* lane, int x) = 0;
  virtual int CalcFrameX(TorvaTrackControl* lane, int frame) = 0;
  // The lane (de)selects a bar; with `extend` its range of selected bars
  // grows to the bar or shrinks.
  virtual void SelectSegment(TorvaTrackControl* lane, TorvaTrackSegmentControl* bar, bool select, bool extend) = 0;
  // Bars and track segments back in frame order.
  virtual void SortSegments(TorvaTrackControl* lane) = 0;
  // The lane deletes its selected bars (all bars) with their segments.
  virtual void DeleteSelection(TorvaTrackControl* lane) = 0;
  virtual void DeleteAllSegments(TorvaTrackControl* lane) = 0;
  // The selection starts and ends with segments of one type.
  virtual bool AreSelectedSegmentsFlippable(TorvaTrackControl* lane) = 0;
  // The selected segments reversed in time within their frames.
  virtual void FlipSelectedSegments(TorvaTrackControl* lane) = 0;

  // Segment bars.
  virtual AnimTrackSegment* BarSegment(TorvaTrackSegmentControl* bar) = 0;
  virtual bool GetSelected(TorvaTrackSegmentControl* bar) = 0;
  virtual bool GetPrimarySelection(TorvaTrackSegmentControl* bar) = 0;
  // Both mirrored into the segment.
  virtual void SetSelected(TorvaTrackSegmentControl* bar, bool on) = 0;
  virtual void SetPrimarySelection(TorvaTrackSegmentControl* bar, bool on) = 0;
  // While the bar is dragged it stands at its drag frames.
  virtual bool IsDragging(TorvaTrackSegmentControl* bar, int* first, int* last) = 0;
  // Closes the description field, first storing its text in the segment.
  virtual void HideDescriptionEdit(TorvaTrackSegmentControl* bar) = 0;
  // Stores the bar's present frames as its drag frames.
  virtual void SetUpForDragging(TorvaTrackSegmentControl* bar) = 0;
  // A bar of another row takes over the clicked bar's grab (1 left edge,
  // 2 right edge, 3 whole bar) before a coordinated drag.
  virtual void SetGrab(TorvaTrackSegmentControl* bar, int grab) = 0;
  // Hands the bar a mouse event the manager coordinates (0 down, 1 move,
  // 2 up) with its point at (-10000, 0); the message code carries the
  // distance in pixels (at mouse-up: 1 for the clicked bar's row), the
  // sender field the value reported (-10000 asks) or agreed. Answers, at
  // mouse-up, whether the bar's drag changed anything.
  virtual bool ForwardMouse(TorvaTrackSegmentControl* bar, int phase, qrEvent& event) = 0;
  // Option held at mouse-down: the bar moves freely and may overlap.
  virtual bool MovesFreely(TorvaTrackSegmentControl* bar) = 0;
  virtual bool InConflict(TorvaTrackSegmentControl* bar) = 0;
  virtual void SetConflict(TorvaTrackSegmentControl* bar, bool on) = 0;
  // The new bar takes the source bar's segment settings.
  virtual void CopyFrom(TorvaTrackSegmentControl* bar, int trackType, TorvaTrackSegmentControl* source) = 0;
  // Opens the bar's label editor (its double-click).
  virtual void OpenLabelEdit(TorvaTrackSegmentControl* bar) = 0;
};
