// qrDirectionKnob: an angle in degrees set on a circular dial as a bearing
// (0 up, clockwise). A double knob holds a start and an end angle drawn as
// two arrows joined by an arc; dragging the arc turns both. A press near an
// arrow grabs it without a jump, elsewhere the nearer arrow turns to the
// pointer; drags snap to multiples of 90 unless Shift is held. Angles are
// not wrapped.
#pragma once

#include <memory>

#include "ui/toolkit/qrControl.h"
#include "ui/toolkit/qrEditField.h"

class qrDevice;

class qrDirectionKnob : public qrControl {
 public:
  enum eDrag : int { eDragNone = 0, eDragStart = 1, eDragEnd = 2, eDragArc = 3 };
  // The caption column left of the dial.
  static constexpr int kCaptionWidth = 85;

  qrDirectionKnob(const char* caption, qrRect& rect, qrWindow* parent, long commandId, double start, double end,
                  bool doubleKnob, bool withFields);
  ~qrDirectionKnob() override = default;

  bool OnCommand(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;
  void Initialize() override;
  void DisableControl() override;
  void EnableControl() override;
  bool ActivateNext() override;
  bool ActivatePrev() override;

  using qrControl::Activate;
  virtual void Activate();
  virtual double GetStartValue() { return m_Start; }
  virtual double GetEndValue() { return m_End; }
  virtual void SetStartValue(double v);
  virtual void SetEndValue(double v);
  virtual void SetDoubleKnob(bool on);
  virtual bool GetDoubleKnob() { return m_Double; }

  void UpdateEdit();
  void DrawArrow(qrDevice* device, double angle, double cx, double cy, double radius);
  // The bearing of the current point from the dial centre.
  double CalcAngleFromPos();
  // Turns the start (true) or end angle after the pointer; the turn made,
  // before snapping.
  double CalcValueFromPos(bool start, bool snap);
  bool PtInEdit(qrEvent& event, bool first);

  int DragState() const { return m_Drag; }
  double GrabOffset() const { return m_GrabOffset; }
  qrEditField* Field(int i) const { return (i == 0 ? m_First : m_Second).get(); }

 private:
  void PlaceDial();
  void MakeFields(bool two);
  // The press rules: grab an arrow or the arc, or turn the nearer arrow.
  void GrabOrTurn();

  bool m_ShowFields = false;
  std::unique_ptr<qrEditField> m_First, m_Second;
  double m_Start = 0, m_End = 0;
  bool m_Double = false;
  long m_CentreX = 0, m_CentreY = 0, m_Radius = 0;
  bool m_Moved = false;
  long m_PressX = 0, m_PressY = 0;
  long m_CurX = 0, m_CurY = 0;
  int m_Drag = eDragNone;
  double m_GrabOffset = 0;
};
