// TorvaMultiTrackControl: the animation window's track area. The time ruler
// across the top, then one row per animation track in display order (the
// scene's order): a visibility button, a solo button, a lock button, a name
// cell with its hidden name editor and a lane, kept in parallel lists and
// owned here. Around the rows: the scroll bars, the zoom buttons, the
// resize bar, the corner grip and the details twirl. Every command that
// reaches the area is handled here first and then passed to the window.
#pragma once

#include <cstdint>

#include "core/qrArrayClass.h"
#include "ui/toolkit/qrWindow.h"

class AnimTrack;
class TorvaParentPictureButton;
class TorvaTrackControl;
class TorvaTrackEditControl;
class TorvaTrackManager;
class TorvaTrackPictureButtonControl;
class TorvaTrackTriPictureButtonControl;
class qrCaption;
class qrEditField;
class qrPictureButton;
class qrScrollbar;
class qrTimeline;

class TorvaMultiTrackControl : public qrWindow {
 public:
  static constexpr int TimelineHeight = 24;
  static constexpr int TimelineGap = 5;
  static constexpr int TrackHeight = 20;
  static constexpr int TrackScrollbarHeight = 16;
  static constexpr int TrackBarHeight = 5;
  static constexpr int TextWidth = 200;
  // The first row's top, below the ruler; rows overlap by one pixel.
  static constexpr int kRowsTop = TimelineHeight + TimelineGap;
  static constexpr int kRowPitch = TrackHeight - 1;
  // The narrowest the corner grip drags the area.
  static constexpr int kMinDragWidth = TrackScrollbarHeight + 935;

  // Commands of the area's controls. The window carries out those the area
  // only passes on (twirl, zoom, scroll bars, resized).
  static constexpr long kTwirl = 10001;
  static constexpr long kZoomIn = 10014;
  static constexpr long kZoomOut = 10015;
  static constexpr long kZoomFit = 10016;
  static constexpr long kTimelineID = 10017;
  static constexpr long kHorzScroll = 10019;
  static constexpr long kVertScroll = 10020;
  static constexpr long kResizeBar = 10021;
  static constexpr long kCornerGrip = 10022;
  static constexpr long kResized = 10023;
  static constexpr long kRedrawRows = 10024;
  static constexpr long kOpenNameEditor = 10025;
  static constexpr long kNameEditor = 10026;
  static constexpr long kNameCellPress = 10027;
  static constexpr long kRowButton = 10028;
  static constexpr long kCurrentFrame = 10075;
  // The row buttons' message when a press begins (one undo step).
  static constexpr long kPressBegins = -12345;

  // The next sub-identifier of a row control, process-wide; never reused,
  // so that it tells the rows apart for the whole run.
  static long subIDCount;

  // What the row controls' drags share between press and release.
  struct RowDrag {
    int row = -1;             // the row pressed (-1: no drag)
    long subID = -1;          // the dragged name cell's sub-identifier (-1: none)
    int soloBefore = 0;       // the pressed solo button's state before the press
    bool onBefore = false;    // the pressed visibility or lock button's state
    bool visibility = false;  // the pressed two-state button shows visibility
  };

  // The row count is accepted for the record: the area starts with no rows
  // whatever it says, and rows come from AddTrack.
  TorvaMultiTrackControl(const char* name, qrRect& rect, qrWindow* parent, int rows);
  ~TorvaMultiTrackControl() override;

  bool OnCommand(qrEvent& event) override;
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;

  // The ruler, the bottom controls and the lanes' bars fit the area.
  void SetupUI();
  // The scroll ranges follow the tracks and the time range.
  void SetupInterface();
  // Shows `rows` rows (at least one) and, when width is above 0, takes that
  // width; tells the window (command 10023, message = width).
  void ResizeTo(int width, int rows);
  // The rows that fit in the height (the client height when below 1), at
  // most the row count + 3.
  int NumVisible(int height);
  // Shows the rows from `first` on, as far as they fit.
  void SetVertPos(int first);
  int GetVertPos();
  int GetVertRange();
  void EnableTwirly(bool enable);

  // Rows. A camera track's row is always the first.
  TorvaTrackControl* AddTrack(AnimTrack* track);
  // Removes the lane's row (every selected row when null) and deletes its
  // track, first putting the members back to the track's first pose.
  void DeleteTrack(TorvaTrackControl* lane);
  void DeleteAllTracks(bool deleteTracks);
  // Moves row `from` directly before (after false) or after row `to`, its
  // track with it in the scene's order.
  void ReorderTracks(int from, int to, bool after);
  int GetNumTracks() const { return m_Lanes.count; }
  TorvaTrackControl* GetTrack(int index) const;
  // The name cell's text; empty out of range. `text` holds a window name.
  void GetTrackName(int index, char* text) const;
  bool IsSubIDVis(long subId) const;
  void RedrawTracks();
  void RecalcSegmentSizes(int visibleStart, int visibleEnd, int frameStart, int frameEnd);
  void ValidateSegments();

  // A row's controls; null out of range.
  TorvaTrackPictureButtonControl* GetVisButton(int row) const { return at(m_VisButtons, row); }
  TorvaTrackTriPictureButtonControl* GetSoloButton(int row) const { return at(m_SoloButtons, row); }
  TorvaTrackPictureButtonControl* GetLockButton(int row) const { return at(m_LockButtons, row); }
  TorvaTrackEditControl* GetNameCell(int row) const { return at(m_NameCells, row); }
  qrEditField* GetNameEditor(int row) const { return at(m_NameEditors, row); }

  // The ruler: its active area starts at the lanes' left edge, so that a
  // lane's x converts through GetTrackFrameFromPos.
  qrTimeline* GetTimeline() const { return m_Timeline; }
  qrEditField* GetCurrentFrameField() const { return m_CurrentFrame; }
  qrScrollbar* GetVertScrollbar() const { return m_VertScroll; }
  qrScrollbar* GetHorzScrollbar() const { return m_HorzScroll; }
  qrPictureButton* GetZoomButton(int which) const { return which >= 0 && which < 3 ? m_Zoom[which] : nullptr; }
  qrPictureButton* GetResizeBar() const { return m_ResizeBar; }
  TorvaParentPictureButton* GetCornerGrip() const { return m_CornerGrip; }
  qrPictureButton* GetTwirl() const { return m_Twirl; }
  qrCaption* GetTwirlCaption() const { return m_TwirlCaption; }
  bool IsResizing() const { return m_Resizing; }

  // For the row controls.
  RowDrag& GetRowDrag() { return m_RowDrag; }
  TorvaTrackManager* GetTrackManager() const;
  // One row of automatic scrolling while a row control is dragged: up when
  // row k is the first visible row, not row 0, and the pointer is above it;
  // down when k is the last visible row, not the last row, and the pointer
  // is below it. Answers -1 (up), 1 (down) or 0.
  int AutoScrollAt(int k, bool above, bool below);
  // A row button's drag over its column (0 visibility, 1 solo, 2 lock),
  // with y in the pressed button's coordinates: every row under the pointer
  // is put back into the pressed button's old state and advanced as it was.
  void DragColumn(int column, long y, long& scrollOffset);
  // True, and `last` moves on, when 200 ms have passed since `last`
  // (milliseconds from the tick count); the row controls' move gate.
  static bool MoveIsDue(uint32_t& last);

 private:
  template <class T>
  static T* at(const qrArrayClass<T*>& list, int i) {
    return i >= 0 && i < list.count ? list.data[i] : nullptr;
  }
  void LayOutBottom(int width, int height);
  void RemoveRow(int row, bool deleteTrack);
  void DeleteRowControls(int row);
  // Closes row i's name editor; the name it holds is applied (refused when
  // another member has it).
  void CloseEditor(int row);
  bool ApplyName(int row, const char* text);
  void CommitNames();
  void SelectRowOf(long subId, bool extend);
  void ApplyRowButton(long subId);
  void SnapRuler();
  void UndoStepOverTracks();
  void ApplyDragState(int column, int row);

  qrEditField* m_CurrentFrame = nullptr;
  qrTimeline* m_Timeline = nullptr;
  qrPictureButton* m_Headers[3] = {};
  qrScrollbar* m_VertScroll = nullptr;
  qrScrollbar* m_HorzScroll = nullptr;
  qrPictureButton* m_Zoom[3] = {};  // out, in, fit
  qrPictureButton* m_ResizeBar = nullptr;
  TorvaParentPictureButton* m_CornerGrip = nullptr;
  qrPictureButton* m_Twirl = nullptr;
  qrCaption* m_TwirlCaption = nullptr;

  qrArrayClass<TorvaTrackPictureButtonControl*> m_VisButtons;
  qrArrayClass<TorvaTrackTriPictureButtonControl*> m_SoloButtons;
  qrArrayClass<TorvaTrackPictureButtonControl*> m_LockButtons;
  qrArrayClass<TorvaTrackEditControl*> m_NameCells;
  qrArrayClass<qrEditField*> m_NameEditors;
  qrArrayClass<TorvaTrackControl*> m_Lanes;

  // The corner grip's drag.
  long m_PressX = 0, m_PressY = 0;
  int m_PressWidth = 0;
  int m_PressRows = 0, m_LastRows = 0;
  bool m_Resizing = false;

  RowDrag m_RowDrag;
};
