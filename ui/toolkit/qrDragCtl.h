// qrDragCtl: a control that can be dragged onto other windows.
//
// It tracks the press, starts a drag at the first movement, runs the
// drop-target protocol of qrWindow against the window under the mouse,
// draws an XOR outline that follows the mouse and delivers the drop. Every
// picture-based button derives from it; those of kind 0 never drag.
#pragma once

#include <cstdint>

#include "ui/toolkit/qrControl.h"
#include "ui/toolkit/qrPoint.h"

class qrDragCtl : public qrControl {
 public:
  // What a drag source carries; targets compare it with what they take.
  enum eDragObjType : long {
    eDragNothing = 0,
    eDragMaterialSwatch = 1,
    eDragMaterialChip = 2,
    eDragObjectStyleSwatch = 3,
    eDragLightingStyleSwatch = 4,
    eDragLightSwatch = 5,
    eDragImageWell = 7,
  };

  // The object being dragged, process-wide: one drag at a time. Set at
  // every press, zeroed at the end of every drag release.
  static uintptr_t m_DragContents;

  // Does not create the window: derived constructors call DoWindowCreate.
  qrDragCtl(qrRect& rect, qrWindow* parent, const char* name, long commandId, eDragObjType kind);
  ~qrDragCtl() override = default;

  bool OnDoubleClick(qrEvent& event) override;
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;

  virtual bool IsOkToDrag() { return true; }
  virtual uintptr_t GetWhatWeAreDragging() { return 0; }
  // Draws the outline; drawn a second time, it erases it.
  virtual void DrawTrackRect();

  void UpdateDragContents() { m_DragContents = GetWhatWeAreDragging(); }
  eDragObjType GetDragKind() const { return m_DragKind; }
  bool GetOptionAtPress() const { return m_OptionAtPress; }
  bool IsDragging() const { return m_Dragging; }
  bool IsOutlineShown() const { return m_OutlineShown; }
  qrWindow* GetCurrentTarget() const { return m_CurrentTarget; }

 protected:
  eDragObjType m_DragKind;

 private:
  void DragStep(qrEvent& event);

  bool m_Dragging = false;
  bool m_TargetAccepts = false;
  qrWindow* m_CurrentTarget = nullptr;
  qrPoint m_LastDragPoint;
  bool m_OutlineShown = false;
  bool m_OptionAtPress = false;
  bool m_MovedSincePress = false;
  long m_PressX = -1, m_PressY = -1;
};
