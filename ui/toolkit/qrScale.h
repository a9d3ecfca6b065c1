// qrScale: three scale values edited by dragging the edges of a small
// wireframe cube (horizontal edges X, vertical Y, depth Z, inside all three)
// or by typing into the fields beside it. A drag multiplies the values held
// at the press by 1 + d / 200 for d pixels of travel (never below 0). A
// double click restores the construction values.
#pragma once

#include "core/Vector3.h"
#include "ui/toolkit/qrControl.h"
#include "ui/toolkit/qrScaleFields.h"

class qrScale : public qrControl {
 public:
  enum eGrab : int { eGrabNone = 0, eGrabInside = 1, eGrabX = 2, eGrabY = 3, eGrabZ = 4 };

  qrScale(const char* caption, qrRect& rect, qrWindow* parent, long commandId, double x, double y, double z,
          bool withFields);
  ~qrScale() override = default;

  bool OnCommand(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;
  bool OnDoubleClick(qrEvent& event) override;
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;
  void Initialize() override;
  void DisableControl() override;
  void EnableControl() override;
  bool ActivateNext() override;
  bool ActivatePrev() override;

  virtual void Activate();
  using qrControl::Activate;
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
  // What a press at the last point grabs.
  virtual int DetermineWhichGrab();

  void UpdateEdit() { m_Fields.Show(m_Value); }
  bool PtInEdit(qrEvent& event, qrEditField* field) { return qrScaleFields::PtIn(this, event, field); }
  // The multiplier for a pointer at (x, y) after a press at the press point.
  double DragFactor(long x, long y) const;
  qrEditField* Field(int i) const { return m_Fields.Field(i); }
  const qrPoint& Corner(int i) const { return m_Corner[i]; }

 private:
  void SetOne(int i, double v);
  void DrawCube(bool enabled);

  qrPoint m_Corner[7];
  qrScaleFields m_Fields;
  double m_Default[3] = {0, 0, 0};
  double m_Value[3] = {0, 0, 0};
  long m_InitialWidth = 0;
  long m_FieldLeft = 0, m_FieldTop = 0;
  long m_CubeSize = 0;
  long m_CentreX = 0, m_CentreY = 0;
  bool m_Moved = false;
  double m_AtPress[3] = {0, 0, 0};
  long m_PressX = 0, m_PressY = 0;
  long m_LastX = 0, m_LastY = 0;
  int m_Grab = eGrabNone;
};
