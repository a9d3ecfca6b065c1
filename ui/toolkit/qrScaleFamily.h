// qrScaleFamily: what the scale and rotation controls share. Three values X,
// Y and Z with the defaults a double click restores, optional value fields,
// and a press that grabs a part of the drawing and drags the values held at
// the press. The derived control supplies the grab zones, the drag rule and
// the looks.
#pragma once

#include "core/Vector3.h"
#include "ui/toolkit/qrControl.h"
#include "ui/toolkit/qrScaleFields.h"

class qrScaleFamily : public qrControl {
 public:
  qrScaleFamily(const char* caption, qrRect& rect, qrWindow* parent, long commandId, double x, double y, double z);
  ~qrScaleFamily() override = default;

  bool OnCommand(qrEvent& event) override;
  bool OnDoubleClick(qrEvent& event) override;
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;
  void Initialize() override;
  void DisableControl() override { qrControl::DisableControl(); }
  void EnableControl() override { qrControl::EnableControl(); }
  bool ActivateNext() override { return m_Fields.Step(true); }
  bool ActivatePrev() override { return m_Fields.Step(false); }

  using qrControl::Activate;
  virtual void Activate();
  virtual double GetXVal() { return m_Value[0]; }
  virtual double GetYVal() { return m_Value[1]; }
  virtual double GetZVal() { return m_Value[2]; }
  virtual Vector3 GetValue() { return Vector3(m_Value[0], m_Value[1], m_Value[2]); }
  virtual void SetXVal(double v) { SetOne(0, v); }
  virtual void SetYVal(double v) { SetOne(1, v); }
  virtual void SetZVal(double v) { SetOne(2, v); }
  virtual void SetValue(Vector3 v) { SetValue(v.x, v.y, v.z); }
  virtual void SetValue(double x, double y, double z);
  virtual int GetDragConstraint() { return m_Grab; }
  // What a press at the last point grabs; 0 is nothing.
  virtual int DetermineWhichGrab() = 0;

  void UpdateEdit() { m_Fields.Show(m_Value); }
  bool PtInEdit(qrEvent& event, qrEditField* field) { return qrScaleFields::PtIn(this, event, field); }
  qrEditField* Field(int i) const { return m_Fields.Field(i); }

 protected:
  // Sets the values for a pointer at (x, y) of a drag with a grab.
  virtual void ApplyDrag(long x, long y) = 0;
  void CreateFields(long left, long top);

  qrScaleFields m_Fields;
  double m_Default[3] = {0, 0, 0};
  double m_Value[3] = {0, 0, 0};
  bool m_Moved = false;
  double m_AtPress[3] = {0, 0, 0};
  long m_PressX = 0, m_PressY = 0;
  long m_LastX = 0, m_LastY = 0;
  int m_Grab = 0;

 private:
  void SetOne(int i, double v);
};
