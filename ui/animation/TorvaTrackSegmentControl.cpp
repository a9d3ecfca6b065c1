/*
 * Draws the bar of one track segment and turns presses on it into selection, frame changes, copies
 * or new poses. A real mouse event is shifted to lane coordinates and handed to the track manager;
 * an event with a marker X goes to the Forwarded methods, which keep the drag's starting frames
 * and neighbours and ask the manager to adjust the segments. The release uses what those methods
 * recorded to tell a drag from a click. Selection and description live in the segment, while drag
 * state lives in the bar. The marching pattern is shared by all bars.
 */
#include "ui/animation/TorvaTrackSegmentControl.h"

#include <utility>

#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "app/tracks/TorvaTrackManager.h"
#include "app/undo/VeskUndo.h"
#include "core/ScopeGuard.h"
#include "platform/quickdraw/QuickDraw.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/EventManager.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaMultiTrackControl.h"
#include "ui/animation/TorvaTrackControl.h"
#include "ui/animation/qrTimeline.h"
#include "ui/toolkit/qrBrush.h"
#include "ui/toolkit/qrDevice.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFont.h"

const qrColor TorvaTrackSegmentControl::Color_Pose(0x6060, 0x7171, 0x9191, qrColor::eRGB);
const qrColor TorvaTrackSegmentControl::Color_Transition(0x9F9F, 0xA9A9, 0xC2C2, qrColor::eRGB);
const qrColor TorvaTrackSegmentControl::Color_Camera_Pose(0x7575, 0x9191, 0x6E6E, qrColor::eRGB);
const qrColor TorvaTrackSegmentControl::Color_Camera_Transition(0x9E9E, 0xBABA, 0x9999, qrColor::eRGB);
// Copies, so their definitions follow the four above in this file.
const qrColor TorvaTrackSegmentControl::Color_Pose_Inner(Color_Pose);
const qrColor TorvaTrackSegmentControl::Color_Transition_Inner(Color_Transition);
const qrColor TorvaTrackSegmentControl::Color_Camera_Pose_Inner(Color_Camera_Pose);
const qrColor TorvaTrackSegmentControl::Color_Camera_Transition_Inner(Color_Camera_Transition);
const qrColor TorvaTrackSegmentControl::Color_Pose_Highlight(0xCACA, 0xD6D6, 0xECEC, qrColor::eRGB);
const qrColor TorvaTrackSegmentControl::Color_Pose_Shadow(0x3F3F, 0x4A4A, 0x5F5F, qrColor::eRGB);
const qrColor TorvaTrackSegmentControl::Color_Transition_Highlight(0xD5D5, 0xDCDC, 0xECEC, qrColor::eRGB);
const qrColor TorvaTrackSegmentControl::Color_Transition_Shadow(0x7676, 0x7D7D, 0x8F8F, qrColor::eRGB);
const qrColor TorvaTrackSegmentControl::Color_Green_Ant(0x0000, 0xA8A8, 0x2F2F, qrColor::eRGB);
const qrColor TorvaTrackSegmentControl::Color_Red_Ant(0xFFFF, 0x0000, 0x0000, qrColor::eRGB);
const qrColor TorvaTrackSegmentControl::Color_White(qrColor::eUIWhite);
const qrColor TorvaTrackSegmentControl::Color_Black(qrColor::eUIBlack);

namespace {

const Pattern kMarqueeStart = {{0x1F, 0x3E, 0x7C, 0xF8, 0xF1, 0xE3, 0xC7, 0x8F}};

}  // namespace

Pattern TorvaTrackSegmentControl::m_Marquee = kMarqueeStart;
uint32_t TorvaTrackSegmentControl::m_TimeToAnimate = 1;
uint32_t TorvaTrackSegmentControl::m_LastAnimTime = 0;

TorvaTrackSegmentControl::TorvaTrackSegmentControl(qrRect& rect, qrWindow* lane, const char* title, long id,
                                                   AnimTrackSegment* segment, int index, bool isPose)
    : qrControl(rect, lane, title, id), m_Segment(segment), m_Index(index), m_IsPose(isPose) {
  // The size is only a placeholder: ShowDescriptionEdit fits the field to the bar each time it
  // opens. The field reports when it loses focus, and OnCommand then stores its text.
  qrRect box(0, 0, 100, 16);
  m_DescriptionEdit = new qrEditField(box, this, kDescriptionEditID);
  m_DescriptionEdit->SetAlwaysSendOnKillFocus(true);
  m_DescriptionEdit->HideWindow();
  m_DescriptionEdit->SetText(m_Segment ? m_Segment->getDescription() : "");
}

TorvaTrackSegmentControl::~TorvaTrackSegmentControl() { delete m_DescriptionEdit; }

void TorvaTrackSegmentControl::SetSegment(AnimTrackSegment* segment) {
  m_Segment = segment;
  m_IsPose = segment && segment->getType() == AnimTrack::kPose;
}

// The flag is the segment's own, so it stays with the segment when a bar is given another one; a
// bar without a segment reads as unselected.
bool TorvaTrackSegmentControl::GetSelected() const { return m_Segment && m_Segment->selected; }

bool TorvaTrackSegmentControl::GetPrimarySelection() const { return m_Segment && m_Segment->primarySelected; }

void TorvaTrackSegmentControl::SetSelected(bool on) {
  if (m_Segment) m_Segment->selected = on;
}

void TorvaTrackSegmentControl::SetPrimarySelection(bool on) {
  if (m_Segment) m_Segment->primarySelected = on;
}

// Keeps the frames from before the drag. Later steps pass these to the manager instead of the
// current ones, and a refused free move is restored from them.
void TorvaTrackSegmentControl::SetUpForDragging() {
  if (!m_Segment) return;
  SetDragFrames(m_Segment->getFrameStart(), m_Segment->getFrameEnd());
}

void TorvaTrackSegmentControl::SetDragFrames(int first, int last) {
  m_Dragging = true;
  m_DragStart = first;
  m_DragEnd = last;
}

bool TorvaTrackSegmentControl::IsDragging(int* first, int* last) const {
  if (!m_Dragging) return false;
  if (first) *first = m_DragStart;
  if (last) *last = m_DragEnd;
  return true;
}

void TorvaTrackSegmentControl::ShowDescriptionEdit() {
  qrRect bar;
  GetWindowRect(bar);
  // Leaves 4 pixels free on each side: a bar 60 wide gets a field from 4 to 56.
  qrRect box(4, 0, 4 + bar.Width() - 8, 16);
  m_DescriptionEdit->SetWindowRect(box);
  m_DescriptionEdit->SetText(m_Segment ? m_Segment->getDescription() : "");
  m_DescriptionEdit->ShowWindow();
  m_DescriptionEdit->Activate(true);
}

bool TorvaTrackSegmentControl::IsDescriptionEditShown() const { return !m_DescriptionEdit->IsHidden(); }

void TorvaTrackSegmentControl::HideDescriptionEdit() {
  // A hidden field may hold old text, so it must not be written back to the segment.
  if (m_DescriptionEdit->IsHidden()) return;
  char text[qrEditField::kTextSize];
  m_DescriptionEdit->GetText(text);
  SetDescription(text);
  m_DescriptionEdit->HideWindow();
}

void TorvaTrackSegmentControl::SetDescription(const char* text) {
  if (!m_Segment) return;
  m_Segment->setDescription(text);
  // Read back from the segment, so the field shows the text the segment actually holds.
  m_DescriptionEdit->SetText(m_Segment->getDescription());
}

bool TorvaTrackSegmentControl::OnCommand(qrEvent& event) {
  if (event.m_SenderID != kDescriptionEditID || m_DescriptionEdit->IsHidden()) return false;
  HideDescriptionEdit();
  if (TorvaTrackControl* lane = Lane())
    if (TorvaAnimWindow* window = lane->Window()) window->Activate();
  UpdateControl();
  return false;
}

// ---- drags ----

namespace {

// An X at or below this marks a forwarded drag step, not a pointer position. In a forwarded move,
// m_Message carries the pixels and m_SenderID the value shared between rows.
constexpr long kForwarded = -9999;

}  // namespace

TorvaTrackControl* TorvaTrackSegmentControl::Lane() const { return dynamic_cast<TorvaTrackControl*>(GetParent()); }

TorvaTrackManager* TorvaTrackSegmentControl::Manager() const {
  TorvaTrackControl* lane = Lane();
  qrWindow* area = lane ? lane->GetParent() : nullptr;
  auto* window = area ? dynamic_cast<TorvaAnimWindow*>(area->GetParent()) : nullptr;
  return window ? &window->GetTrackManager() : nullptr;
}

// A fingerprint of the lane's frames, compared before and after an adjustment to notice changes to
// neighbours as well as to this bar. Segments 10 to 14 and 15 to 19 give 10 * 7 + 5 = 75, then 75
// * 31 + 15 * 7 + 5 = 2435.
long TorvaTrackSegmentControl::LaneFrames() const {
  TorvaTrackControl* lane = Lane();
  long sum = 0;
  for (int i = 0; lane && i < lane->GetNumSegments(); ++i)
    if (AnimTrackSegment* segment = lane->GetSegmentControl(i)->GetSegment())
      sum = sum * 31 + segment->getFrameStart() * 7 + segment->getFrameCount();
  return sum;
}

// Answers 1 for the left edge, 2 for the right edge and 3 for the body, with x in lane
// coordinates. Narrow bars give each part a third: with left 100, right 112 and width 12 the zone
// is 4, so 100 to 103 is left, 104 to 107 body and 108 on right. Below 3 pixels the zone is 0 and
// only the body is left to grab.
int TorvaTrackSegmentControl::GrabAt(long x) {
  qrRect rect;
  GetWindowRect(rect);
  const long width = rect.Width();
  const long zone = width < 15 ? width / 3 : 5;
  if (x < rect.Left() + zone) return 1;
  if (x >= rect.Right() - zone) return 2;
  return 3;
}

// The bar can move during its own drag, so its coordinates would shift under a still pointer; the
// lane's do not. The event is changed in place and must go through here only once. Y stays
// relative to the bar.
void TorvaTrackSegmentControl::ToLane(qrEvent& event) {
  qrRect rect;
  GetWindowRect(rect);
  event.m_Point.SetPoint(event.m_Point.X() + rect.Left(), event.m_Point.Y());
}

bool TorvaTrackSegmentControl::OnMouseDown(qrEvent& event) {
  if (event.m_Point.X() <= kForwarded) return ForwardedDown(event);
  ToLane(event);
  m_PressShift = event.m_ShiftDown;
  m_PressOption = event.m_OptionDown;
  m_PressCommand = event.m_CommandDown;
  // Stays false for a locked lane or a Command press, so the moves that follow do nothing and the
  // release takes its early way out.
  m_Pressed = m_UndoRecorded = false;
  TorvaTrackControl* lane = Lane();
  TorvaTrackManager* tracks = Manager();
  if (!lane || !tracks) return true;
  AnimTrack* track = lane->GetTrack();
  if (!track || track->lock != 1) {
    SysBeep(1);
    return true;
  }
  if (m_PressCommand) {
    tracks->SelectTrack(lane, true, m_PressShift);
    tracks->SelectAllObjectsForSelectedTracks(nullptr);
    return true;
  }
  m_Pressed = true;
  m_PressX = event.m_Point.X();
  m_Grab = GrabAt(m_PressX);
  tracks->SegmentMouseDown(event, this, m_Grab, event.m_ShiftDown, event.m_OptionDown);
  return true;
}

bool TorvaTrackSegmentControl::OnMouseMove(qrEvent& event) {
  if (event.m_Point.X() <= kForwarded) {
    ForwardedMove(event);
    return true;
  }
  ToLane(event);
  TorvaTrackManager* tracks = Manager();
  // m_Dragging is set through ForwardedDown, not by the press itself, so a press that never came
  // back as a forwarded one drags nothing.
  if (!tracks || !m_Pressed || !m_Dragging) return true;
  // One undo step for the whole drag, before its first change.
  if (!m_UndoRecorded && event.m_Point.X() != m_PressX) {
    // A press that never leaves its column records nothing here, and OnMouseUp relies on that to
    // recognise a click.
    VeskUndoAddModify(tracks->GetAnimTrackListAsSceneMembers(), false);
    m_UndoRecorded = true;
  }
  tracks->SegmentMouseMove(event, this, m_Grab, m_PressShift, m_Free);
  return true;
}

bool TorvaTrackSegmentControl::OnMouseUp(qrEvent& event) {
  if (event.m_Point.X() <= kForwarded) return ForwardedUp(event);
  ToLane(event);
  TorvaTrackControl* lane = Lane();
  TorvaTrackManager* tracks = Manager();
  auto* window =
      lane ? dynamic_cast<TorvaAnimWindow*>(lane->GetParent() ? lane->GetParent()->GetParent() : nullptr) : nullptr;
  if (!tracks || !window || !m_Pressed) {
    // A Command press changed the selection without starting a drag, so the display is refreshed
    // here, on an unlocked lane only.
    if (tracks && window && m_PressCommand && lane && lane->GetTrack() && lane->GetTrack()->lock == 1) {
      tracks->RedrawTracks(nullptr);
      window->UpdatePanes(-1);
    }
    m_PressCommand = false;
    return true;
  }
  m_Pressed = false;
  const long x = event.m_Point.X();
  // Taken before SegmentMouseUp, because ForwardedUp clears m_Free and the click test below still
  // needs it.
  const bool option = m_Free;
  const bool moved = m_UndoRecorded;
  // Cleared first so that what is read after SegmentMouseUp belongs to this release alone.
  m_LastChanged = false;
  if (m_Dragging) tracks->SegmentMouseUp(event, this, m_Grab, m_PressShift, m_Free);
  const bool changed = m_LastChanged;
  if (!moved && !changed && m_Segment) {
    if (option) {
      AddPoseWhereClicked(x);
    } else {
      // A click: the bar joins or leaves the selection.
      VeskUndoAddModify(tracks->GetAnimTrackListAsSceneMembers(), false);
      // Only a Shift click on a selected bar deselects it; a plain click on a selected bar selects
      // it again without extending.
      tracks->SelectSegment(this, !(GetSelected() && m_PressShift), m_PressShift, true);
      if (GetSelected() && GetPrimarySelection()) window->SetFrame(m_Segment->getFrameStart(), false);
    }
  }
  if (TorvaMultiTrackControl* area = dynamic_cast<TorvaMultiTrackControl*>(lane->GetParent())) area->SetupInterface();
  m_UndoRecorded = false;
  if (changed) {
    // Filling the gaps may delete this bar (a transition dragged to nothing):
    // nothing below touches the bar's own members.
    tracks->RecalcSegmentSizes(nullptr);
    tracks->FillInPoseGaps();
    tracks->RecalcAllSegments(nullptr);
    tracks->RedrawTracks(nullptr);
    window->UpdatePanes(-1);
  }
  window->SetFrame(tracks->GetCurrFrame(), false);
  return true;
}

void TorvaTrackSegmentControl::AddPoseWhereClicked(long x) {
  TorvaTrackControl* lane = Lane();
  TorvaTrackManager* tracks = Manager();
  auto* area = lane ? dynamic_cast<TorvaMultiTrackControl*>(lane->GetParent()) : nullptr;
  auto* window = area ? dynamic_cast<TorvaAnimWindow*>(area->GetParent()) : nullptr;
  if (!tracks || !window || !m_Segment) return;
  // Read through the ruler; close to the current frame means that frame.
  qrTimeline* ruler = area->GetTimeline();
  const int column = static_cast<int>(x);
  int frame = ruler->GetTrackFrameFromPos(column);
  const int now = tracks->GetCurrFrame();
  if (ruler->GetTrackFrameFromPos(column - 10) <= now && now <= ruler->GetTrackFrameFromPos(column + 10)) frame = now;
  // Done before the test below, so a refused click still moves the current frame. Poses, and
  // transitions of one or two frames, take no new pose.
  window->SetFrame(frame, false);
  if (m_IsPose || m_Segment->getFrameCount() <= 2) {
    SysBeep(1);
    return;
  }
  window->SendMessage(TorvaAnimWindow::kAddPose, 1, eEventPlatform);
  tracks->FillInPoseGaps();
  tracks->RecalcAllSegments(lane);
}

bool TorvaTrackSegmentControl::OnDoubleClick(qrEvent&) {
  TorvaTrackControl* lane = Lane();
  if (lane && lane->GetTrack() && lane->GetTrack()->lock != 1) {
    SysBeep(1);
    return true;
  }
  // One bar's description at a time: the others' selections go first.
  if (TorvaTrackManager* tracks = Manager()) {
    tracks->ClearSegmentSelections(nullptr);
    tracks->RedrawTracks(nullptr);
  }
  if (TorvaAnimWindow* window = lane ? lane->Window() : nullptr) window->UpdatePanes(-1);
  ShowDescriptionEdit();
  return true;
}

bool TorvaTrackSegmentControl::OnKeyDown(qrEvent& event) {
  if (TorvaTrackControl* lane = Lane()) lane->HandleKey(event, false);
  return true;
}

// Fixes what the whole drag works with. A selected bar moves as the run from the first to the last
// selected bar, an unselected one alone. The neighbours just outside that block are remembered by
// their starting frames, with -1 where there is none.
bool TorvaTrackSegmentControl::ForwardedDown(qrEvent& event) {
  TorvaTrackControl* lane = Lane();
  if (!m_Segment || !lane) return true;
  SetUpForDragging();
  m_Free = event.m_OptionDown;
  m_Conflict = m_Changed = false;
  if (GetSelected()) {
    m_BlockFirstIndex = lane->GetFirstSelectedSegmentIndex();
    m_BlockLastIndex = lane->GetLastSelectedSegmentIndex();
  } else {
    m_BlockFirstIndex = m_BlockLastIndex = lane->GetSegmentIndex(this);
  }
  m_BlockFirst = lane->GetSegmentControl(m_BlockFirstIndex);
  m_BlockLast = lane->GetSegmentControl(m_BlockLastIndex);
  TorvaTrackSegmentControl* before = lane->GetSegmentControl(m_BlockFirstIndex - 1);
  TorvaTrackSegmentControl* after = lane->GetSegmentControl(m_BlockLastIndex + 1);
  m_BeforeFirst = before ? before->GetSegment()->getFrameStart() : -1;
  m_BeforeLast = before ? before->GetSegment()->getFrameEnd() : -1;
  m_AfterFirst = after ? after->GetSegment()->getFrameStart() : -1;
  m_AfterLast = after ? after->GetSegment()->getFrameEnd() : -1;
  // A touching neighbour follows the block; Shift keeps a neighbouring
  // pose where it is.
  const int blockStart = m_BlockFirst->GetSegment()->getFrameStart();
  const int blockEnd = m_BlockLast->GetSegment()->getFrameEnd();
  // Touching means no free frame between them: a neighbour ending at 19 touches a block that
  // starts at 20, while one ending at 17 leaves a gap and is not pushed.
  m_PushBefore = before && m_BeforeLast == blockStart - 1 && !(event.m_ShiftDown && m_IsPose && before->IsPose());
  m_PushAfter = after && m_AfterFirst == blockEnd + 1 && !(event.m_ShiftDown && m_IsPose && after->IsPose());
  if (TorvaTrackManager* tracks = Manager())
    tracks->CollectSnapPoints(tracks->GetCurrFrame(), true, GetSelected(), this);
  return true;
}

void TorvaTrackSegmentControl::ForwardedMove(qrEvent& event) {
  TorvaTrackManager* tracks = Manager();
  if (!m_Dragging || !tracks) return;
  const long frames = LaneFrames();
  const int pixels = static_cast<int>(event.m_Message);
  // A block move or a group scale agrees its value with the other rows.
  const bool agreed = m_Grab == 3 || m_Free;
  // Goes in with the value from the event and comes out with what the adjustment settled on;
  // writing it back into the event lets the caller carry it to another row. Edge drags that are
  // not free pass null and work on their own.
  int value = static_cast<int>(event.m_SenderID);
  int* shared = agreed ? &value : nullptr;
  const int scale = m_Free ? 1 : 0;
  if (m_Grab == 1)
    tracks->AdjustSegmentLeft(this, m_DragStart, m_DragEnd, m_BeforeFirst, m_BeforeLast, m_PushBefore, false, pixels,
                              -1, 1, scale, shared);
  else if (m_Grab == 2)
    tracks->AdjustSegmentRight(this, m_DragStart, m_DragEnd, m_AfterFirst, m_AfterLast, m_PushAfter, false, pixels, -1,
                               1, scale, shared);
  else
    tracks->AdjustSegmentAll(this, m_DragStart, m_DragEnd, m_BlockFirst, m_BlockFirstIndex, m_BlockLast,
                             m_BlockLastIndex, pixels, m_PushBefore, m_BeforeFirst, m_BeforeLast, m_PushAfter,
                             m_AfterFirst, m_AfterLast, 1, 0, shared);
  if (agreed) event.m_SenderID = value;
  // Stays set until the drag ends, so a bar dragged away and back to its first frames still counts
  // as changed.
  if (LaneFrames() != frames) m_Changed = true;
}

bool TorvaTrackSegmentControl::ForwardedUp(qrEvent& event) {
  if (!m_Dragging) return false;
  const bool changed = m_Changed;
  TorvaTrackControl* lane = Lane();
  if (m_Free && m_Grab == 3 && m_Segment) {
    // A free move that overlaps goes back; one that fits leaves a copy where
    // it was dropped on the clicked bar's row.
    if (m_Conflict) {
      m_Segment->setFrameStart(m_DragStart);
      // Both ends are included: frames 10 to 14 make a count of 5.
      m_Segment->setFrameCount(m_DragEnd - m_DragStart + 1);
    } else if (event.m_Message == 1 && changed) {
      if (TorvaTrackManager* tracks = Manager()) tracks->CopySegment(lane, this, false);
    }
  }
  m_Dragging = m_Free = m_Conflict = m_Changed = false;
  // Adds to the flag instead of replacing it, so a later call in the same release cannot hide a
  // change already reported. OnMouseUp resets it.
  m_LastChanged = m_LastChanged || changed;
  return changed;
}

void TorvaTrackSegmentControl::CopyFrom(int, TorvaTrackSegmentControl* source) {
  AnimTrackSegment* from = source ? source->GetSegment() : nullptr;
  if (!m_Segment || !from || from == m_Segment) return;
  // The target keeps its place on the track: its start and count are saved here and put back after
  // the copy, whatever copyValuesFrom does to them.
  const int first = m_Segment->getFrameStart(), count = m_Segment->getFrameCount();
  m_Segment->copyValuesFrom(from);
  m_Segment->setFrameStart(first);
  m_Segment->setFrameCount(count);
  m_DescriptionEdit->SetText(m_Segment->getDescription());
}

// ---- drawing ----

namespace {

void drawLine(qrDevice& device, const qrColor& colour, long x0, long y0, long x1, long y1) {
  device.SetForegroundColor(colour);
  device.DeviceMoveTo(x0, y0);
  device.DeviceLineTo(x1, y1);
}

// The no-drop badge: a struck-through circle with a lighter copy up and to
// the left.
void drawNoDrop(const qrRect& r, bool pose) {
  const long cx = static_cast<long>(r.Left() + (r.Right() - r.Left()) * 0.5);
  const long cy = static_cast<long>(r.Top() + (r.Bottom() - r.Top()) * 0.5);
  Rect box{static_cast<short>(cy - 4), static_cast<short>(cx - 5), static_cast<short>(cy + 6),
           static_cast<short>(cx + 5)};
  // The toolbox calls below change the port's pen and colour, which other drawing shares, so both
  // are put back on leaving.
  RGBColor savedFore;
  GetForeColor(&savedFore);
  const ScopeExit restore([&savedFore] {
    PenNormal();
    RGBForeColor(&savedFore);
  });
  PenNormal();
  PenSize(2, 2);
  const unsigned short dark = pose ? 0x7777 : 0x9999, light = pose ? 0xBBBB : 0x7777;
  for (const unsigned short grey : {dark, light}) {
    const RGBColor colour{grey, grey, grey};
    RGBForeColor(&colour);
    FrameOval(&box);
    // The 2 by 2 pen hangs below and to the right of its point, so the stroke stops 3 short of the
    // far edges to stay inside the circle's box.
    MoveTo(box.left + 1, box.bottom - 3);
    LineTo(box.right - 3, box.top + 1);
    OffsetRect(&box, -1, -1);
  }
}

}  // namespace

bool TorvaTrackSegmentControl::DoPaint(qrDevice& device, qrRect& rect, int scheme) {
  DrawNormal(device, rect, scheme);
  return true;
}

void TorvaTrackSegmentControl::DrawNormal(qrDevice& device, qrRect& rect, int scheme) {
  const long l = rect.Left(), t = rect.Top(), r = rect.Right(), b = rect.Bottom();
  // Skipped only when both edges are negative; a bar that starts left of the lane but reaches into
  // it is still drawn.
  if (l < 0 && r < 0) return;
  const qrColor& inner = scheme == 1 ? (m_IsPose ? Color_Camera_Pose_Inner : Color_Camera_Transition_Inner)
                                     : (m_IsPose ? Color_Pose_Inner : Color_Transition_Inner);
  const qrColor& highlight = m_IsPose ? Color_Pose_Highlight : Color_Transition_Highlight;
  const qrColor& shadow = m_IsPose ? Color_Pose_Shadow : Color_Transition_Shadow;
  // The right and bottom values are themselves painted columns and rows, while a filled rectangle
  // stops before its edge, hence the extra 1.
  qrRect body(l, t, r + 1, b + 1);
  qrBrush fill(&inner);
  device.FillRect(body, fill);
  drawLine(device, highlight, l, t, r, t);
  drawLine(device, highlight, l, t + 1, r, t + 1);
  drawLine(device, highlight, l, t + 2, l, b);
  drawLine(device, shadow, r, t, r, b);
  // A bar one column wide has no room for the bottom shadow, which starts at l + 1 and would fall
  // outside it.
  if (l != r) {
    drawLine(device, shadow, l + 1, b - 1, r, b - 1);
    drawLine(device, shadow, l + 1, b, r, b);
  }
  if (m_Conflict) drawNoDrop(rect, m_IsPose);
  if (GetSelected()) {
    // Marching ants over the highlight colour: red round the primary bar.
    qrBrush ants(GetPrimarySelection() ? &Color_Red_Ant : &Color_Green_Ant), back(&highlight);
    RGBColor savedFore, savedBack;
    GetForeColor(&savedFore);
    GetBackColor(&savedBack);
    const ScopeExit restore([&] {
      PenNormal();
      RGBForeColor(&savedFore);
      RGBBackColor(&savedBack);
    });
    PenNormal();
    // The pattern's set bits take the foreground colour and the others the background, so the ants
    // need both colours set before the frame is drawn.
    PenPat(&m_Marquee);
    const RGBColor f = ants.GetRGBColor(), k = back.GetRGBColor();
    RGBForeColor(&f);
    RGBBackColor(&k);
    Rect frame{static_cast<short>(t), static_cast<short>(l), static_cast<short>(b + 1), static_cast<short>(r + 1)};
    ::FrameRect(&frame);
  }
  const char* text = m_Segment ? m_Segment->getDescription() : "";
  if (text && *text) {
    qrFont font(qrFont::eSystemFont);
    // The font has to be in the device before FitText measures, or the widths would belong to
    // another font.
    font.SelectIntoDevice(&device);
    qrRect box(l + 8, t + 3, r - 5, b);
    const std::string shown =
        FitText(text, box.Width(), [&device](const char* s) { return device.DeviceGetTextWidth(s); });
    if (!shown.empty()) {
      device.SetForegroundColor(Color_Black);
      device.DeviceDrawTextTransparent(shown.c_str(), box, 0);
    }
  }
}

// Returns the longest start of the text that fits with three dots after it. At 10 pixels a
// character, "Walking" needs 70; in a width of 65 the cuts shrink until "Wal..." at 60 fits. A
// width of 30 leaves just the dots, and 20 gives an empty string, which the caller does not draw.
std::string TorvaTrackSegmentControl::FitText(const std::string& text, long width,
                                              const std::function<long(const char*)>& measure) {
  if (measure(text.c_str()) <= width) return text;
  // The test compares before it decrements, so the unsigned counter ends the loop at zero instead
  // of wrapping round inside it.
  for (size_t keep = text.size(); keep-- > 0;) {
    const std::string cut = text.substr(0, keep) + "...";
    if (keep > 0 && measure(cut.c_str()) <= width) return cut;
  }
  return measure("...") <= width ? "..." : "";
}

// Moves the shared pattern down one row, with the last row returning to the top. Since the time
// gate is shared too, several bars calling this in the same tick advance it once, not once each.
// With a delay of 1 and a last step at tick 100, tick 101 is still refused and tick 102 moves it.
void TorvaTrackSegmentControl::AnimateMarquee() {
  const uint32_t now = TickCount();
  if (now <= m_LastAnimTime + m_TimeToAnimate) return;
  const uint8_t last = m_Marquee.pat[7];
  // Runs from the bottom up so that each row is copied before it is overwritten.
  for (int i = 7; i > 0; --i) m_Marquee.pat[i] = m_Marquee.pat[i - 1];
  m_Marquee.pat[0] = last;
  m_LastAnimTime = now;
}

void TorvaTrackSegmentControl::ResetMarquee() {
  m_Marquee = kMarqueeStart;
  // Restarting the clock as well holds the first pattern for a full delay before it moves.
  m_LastAnimTime = TickCount();
}
