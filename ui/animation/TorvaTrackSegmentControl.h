// TorvaTrackSegmentControl: one segment bar of a track lane. Its selected
// and primary flags are mirrored into the segment; while it is dragged it
// stands at its drag frames; its description field, while open, holds the
// text being typed.
#pragma once

#include <string>

#include "ui/toolkit/qrControl.h"

class AnimTrackSegment;
class TorvaTrackControl;

class TorvaTrackSegmentControl : public qrControl {
 public:
  TorvaTrackSegmentControl(qrRect& rect, qrWindow* lane, const char* title, long id, AnimTrackSegment* segment,
                           int index, bool isPose);

  AnimTrackSegment* GetSegment() const { return m_Segment; }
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

  void ShowDescriptionEdit();
  void TypeDescription(const char* text) { m_TypedDescription = text; }
  bool IsDescriptionEditShown() const { return m_DescriptionShown; }
  void HideDescriptionEdit();
  void SetDescription(const char* text);

 private:
  AnimTrackSegment* m_Segment;
  int m_Index;
  bool m_IsPose;
  bool m_Dragging = false;
  int m_DragStart = 0, m_DragEnd = 0;
  bool m_DescriptionShown = false;
  std::string m_TypedDescription;
};
