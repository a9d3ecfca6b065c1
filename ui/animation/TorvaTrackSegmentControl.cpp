#include "ui/animation/TorvaTrackSegmentControl.h"

#include "animation/AnimTrackSegment.h"
#include "app/tracks/TorvaTrackManager.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/animation/TorvaTrackControl.h"
#include "ui/toolkit/qrEvent.h"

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

TorvaTrackSegmentControl::TorvaTrackSegmentControl(qrRect& rect, qrWindow* lane, const char* title, long id,
                                                   AnimTrackSegment* segment, int index, bool isPose)
    : qrControl(rect, lane, title, id), m_Segment(segment), m_Index(index), m_IsPose(isPose) {}

bool TorvaTrackSegmentControl::GetSelected() const { return m_Segment && m_Segment->selected; }

bool TorvaTrackSegmentControl::GetPrimarySelection() const { return m_Segment && m_Segment->primarySelected; }

void TorvaTrackSegmentControl::SetSelected(bool on) {
  if (m_Segment) m_Segment->selected = on;
}

void TorvaTrackSegmentControl::SetPrimarySelection(bool on) {
  if (m_Segment) m_Segment->primarySelected = on;
}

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
  m_DescriptionShown = true;
  m_TypedDescription = m_Segment ? m_Segment->getDescription() : "";
}

void TorvaTrackSegmentControl::HideDescriptionEdit() {
  if (!m_DescriptionShown) return;
  SetDescription(m_TypedDescription.c_str());
  m_DescriptionShown = false;
}

void TorvaTrackSegmentControl::SetDescription(const char* text) {
  if (m_Segment) m_Segment->setDescription(text);
}

// ---- drags ----

namespace {

constexpr long kForwarded = -9999;

}  // namespace

TorvaTrackControl* TorvaTrackSegmentControl::Lane() const { return dynamic_cast<TorvaTrackControl*>(GetParent()); }

TorvaTrackManager* TorvaTrackSegmentControl::Manager() const {
  TorvaTrackControl* lane = Lane();
  qrWindow* area = lane ? lane->GetParent() : nullptr;
  auto* window = area ? dynamic_cast<TorvaAnimWindow*>(area->GetParent()) : nullptr;
  return window ? &window->GetTrackManager() : nullptr;
}

long TorvaTrackSegmentControl::LaneFrames() const {
  TorvaTrackControl* lane = Lane();
  long sum = 0;
  for (int i = 0; lane && i < lane->GetNumSegments(); ++i)
    if (AnimTrackSegment* segment = lane->GetSegmentControl(i)->GetSegment())
      sum = sum * 31 + segment->getFrameStart() * 7 + segment->getFrameCount();
  return sum;
}

int TorvaTrackSegmentControl::GrabAt(long x) {
  qrRect rect;
  GetWindowRect(rect);
  const long width = rect.Width();
  const long zone = width < 15 ? width / 3 : 5;
  if (x < rect.Left() + zone) return 1;
  if (x >= rect.Right() - zone) return 2;
  return 3;
}

bool TorvaTrackSegmentControl::OnMouseDown(qrEvent& event) {
  if (event.m_Point.X() <= kForwarded) return ForwardedDown(event);
  TorvaTrackManager* tracks = Manager();
  if (!tracks) return true;
  m_Grab = GrabAt(event.m_Point.X());
  tracks->SegmentMouseDown(event, this, m_Grab, event.m_ShiftDown, event.m_OptionDown);
  return true;
}

bool TorvaTrackSegmentControl::OnMouseMove(qrEvent& event) {
  if (event.m_Point.X() <= kForwarded) {
    ForwardedMove(event);
    return true;
  }
  if (TorvaTrackManager* tracks = Manager(); tracks && m_Dragging)
    tracks->SegmentMouseMove(event, this, m_Grab, event.m_ShiftDown, m_Free);
  return true;
}

bool TorvaTrackSegmentControl::OnMouseUp(qrEvent& event) {
  if (event.m_Point.X() <= kForwarded) return ForwardedUp(event);
  if (TorvaTrackManager* tracks = Manager(); tracks && m_Dragging)
    tracks->SegmentMouseUp(event, this, m_Grab, event.m_ShiftDown, m_Free);
  return true;
}

bool TorvaTrackSegmentControl::OnDoubleClick(qrEvent&) {
  ShowDescriptionEdit();
  return true;
}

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
      m_Segment->setFrameCount(m_DragEnd - m_DragStart + 1);
    } else if (event.m_Message == 1 && changed) {
      if (TorvaTrackManager* tracks = Manager()) tracks->CopySegment(lane, this, false);
    }
  }
  m_Dragging = m_Free = m_Conflict = m_Changed = false;
  return changed;
}

void TorvaTrackSegmentControl::CopyFrom(int, TorvaTrackSegmentControl* source) {
  AnimTrackSegment* from = source ? source->GetSegment() : nullptr;
  if (!m_Segment || !from || from == m_Segment) return;
  const int first = m_Segment->getFrameStart(), count = m_Segment->getFrameCount();
  m_Segment->copyValuesFrom(from);
  m_Segment->setFrameStart(first);
  m_Segment->setFrameCount(count);
}
