// TorvaTrackSegmentControl: one segment bar of a track lane. Its selected
// and primary flags are mirrored into the segment; while it is dragged it
// stands at its drag frames; its description editor, a field opened over
// the bar, holds the text being typed. The lane paints it (DoPaint): a bevelled block in its
// kind's colours, marching ants round a selected bar, its description.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/quickdraw/QDTypes.h"

#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrControl.h"

class AnimTrackSegment;
class TorvaTrackControl;
class TorvaTrackManager;
class qrDevice;
class qrEditField;

class TorvaTrackSegmentControl : public qrControl {
 public:
  // Bar colours by kind; the animation window's pane headings use them too.
  static const qrColor Color_Pose, Color_Transition, Color_Camera_Pose, Color_Camera_Transition;
  // The bars' fills: copies of the four bar colours.
  static const qrColor Color_Pose_Inner, Color_Transition_Inner, Color_Camera_Pose_Inner, Color_Camera_Transition_Inner;
  static const qrColor Color_Pose_Highlight, Color_Pose_Shadow, Color_Transition_Highlight, Color_Transition_Shadow;
  // The selection frame: red for the primary selection, green otherwise.
  static const qrColor Color_Green_Ant, Color_Red_Ant, Color_White, Color_Black;

  // The selection frame's pattern, shared by every bar, and the ticks
  // between its steps.
  static Pattern m_Marquee;
  static uint32_t m_TimeToAnimate, m_LastAnimTime;

  // The description editor's command.
  static constexpr long kDescriptionEditID = 10101;

  TorvaTrackSegmentControl(qrRect& rect, qrWindow* lane, const char* title, long id, AnimTrackSegment* segment,
                           int index, bool isPose);
  ~TorvaTrackSegmentControl() override;

  // The lane paints the bars.
  bool OnPaint(qrEvent&) override { return false; }
  // Draws the bar into rect (lane coordinates, edges inclusive) in the
  // colours of the scheme: 0 object track, 1 camera track.
  virtual bool DoPaint(qrDevice& device, qrRect& rect, int scheme);
  void DrawNormal(qrDevice& device, qrRect& rect, int scheme);
  // A copy being dragged, drawn where it would land.
  void DrawGhost(qrDevice& device, qrRect& rect, int scheme) { DrawNormal(device, rect, scheme); }
  // Steps the marching ants once the ticks between steps have passed.
  static void AnimateMarquee();
  // Back to the first step, now.
  static void ResetMarquee();
  // The part of text that fits in width as `measure` measures it: all of
  // it, else as much as fits followed by "...", else "..." alone when that
  // fits, else nothing.
  static std::string FitText(const std::string& text, long width, const std::function<long(const char*)>& measure);

  AnimTrackSegment* GetSegment() const { return m_Segment; }
  // The lane points the bar at another segment when it reorders them.
  void SetSegment(AnimTrackSegment* segment);
  int GetIndex() const { return m_Index; }
  void SetIndex(int index) { m_Index = index; }
  bool IsPose() const { return m_IsPose; }

  bool GetSelected() const;
  bool GetPrimarySelection() const;
  void SetSelected(bool on);
  void SetPrimarySelection(bool on);

  // The segment's frames become the drag frames until the drag ends.
  void SetUpForDragging();
  void SetDragFrames(int first, int last);
  void EndDragging() { m_Dragging = false; }
  bool IsDragging(int* first, int* last) const;

  // Mouse events: from the toolkit they go to the track manager, which
  // coordinates the drag and sends them back with the point (-10000, 0).
  // The screen gives a real event's point from the bar's own left edge; the
  // bar takes it in the lane's columns, which stay put while the bar moves.
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  bool OnDoubleClick(qrEvent& event) override;
  // The grab a press at the lane's pixel column makes: 1 left edge, 2 right
  // edge, 3 whole bar.
  int GrabAt(long x);
  void SetGrab(int grab) { m_Grab = grab; }
  // What a forwarded event does to this bar; at mouse-up whether the drag
  // changed anything.
  bool ForwardedDown(qrEvent& event);
  void ForwardedMove(qrEvent& event);
  bool ForwardedUp(qrEvent& event);
  bool MovesFreely() const { return m_Free; }
  bool InConflict() const { return m_Conflict; }
  void SetConflict(bool on) { m_Conflict = on; }
  // Set while a copy is dragged; no-drop when its frames are taken.
  bool IsCopyDragging() const { return m_Free && m_Dragging && m_Grab == 3; }
  bool GetNoDrop() const { return m_Conflict; }
  // A transition not alone between two poses (the lane's ValidateSegments).
  bool GetInvalid() const { return m_Invalid; }
  void SetInvalid(bool on) { m_Invalid = on; }
  bool OnKeyDown(qrEvent& event) override;
  // The segment settings of another bar (frames kept).
  void CopyFrom(int trackType, TorvaTrackSegmentControl* source);

  // Opens the editor over the bar, holding the description, with the
  // keyboard focus.
  void ShowDescriptionEdit();
  bool IsDescriptionEditShown() const;
  // The editor's text becomes the description; the editor hides.
  void HideDescriptionEdit();
  // The segment takes the text (cleaned of what a description cannot
  // hold); the editor shows what it kept.
  void SetDescription(const char* text);
  qrEditField* DescriptionEdit() const { return m_DescriptionEdit; }
  // The editor reports Enter, Tab and the focus leaving it: the text is
  // committed and the animation window takes the focus back.
  bool OnCommand(qrEvent& event) override;

 private:
  AnimTrackSegment* m_Segment;
  int m_Index;
  bool m_IsPose;
  bool m_Dragging = false;
  int m_DragStart = 0, m_DragEnd = 0;
  TorvaTrackControl* Lane() const;
  TorvaTrackManager* Manager() const;
  // A sum of the lane's frames, to tell whether a move changed anything.
  long LaneFrames() const;

  int m_Grab = 3;
  bool m_Free = false, m_Conflict = false, m_Changed = false;
  bool m_PushBefore = true, m_PushAfter = true;
  TorvaTrackSegmentControl *m_BlockFirst = nullptr, *m_BlockLast = nullptr;
  int m_BlockFirstIndex = -1, m_BlockLastIndex = -1;
  int m_BeforeFirst = -1, m_BeforeLast = -1, m_AfterFirst = -1, m_AfterLast = -1;
  qrEditField* m_DescriptionEdit = nullptr;
  bool m_Invalid = false;
  // The modifiers of the last real press, and whether that press began a
  // drag (a locked lane or Command starts none).
  bool m_PressShift = false, m_PressOption = false, m_PressCommand = false;
  bool m_Pressed = false, m_UndoRecorded = false, m_LastChanged = false;
  long m_PressX = 0;
  // An Option-click without a move: a pose at the clicked frame inside a
  // transition long enough to split.
  void AddPoseWhereClicked(long x);
  void ToLane(qrEvent& event);
};
