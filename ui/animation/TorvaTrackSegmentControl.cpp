#include "ui/animation/TorvaTrackSegmentControl.h"

#include "animation/AnimTrackSegment.h"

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
