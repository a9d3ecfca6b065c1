// qrSlider: the horizontal value control of the editing windows: a caption,
// a bar with a triangular thumb and up to two numeric fields. As a double
// slider it edits a range with two thumbs and an optional middle bar that
// drags both. The bar maps linearly or on a log-like curve. A drag is held to
// the soft range; typed values may leave it and are held only by the optional
// hard limits. Drags report live or at the release as qrEvent::m_RealtimeSliders
// says, inverted while Shift is held: -12345 at a press, 0 for a dragged
// change, 1 or 2 passed on from a field.
#pragma once

#include <memory>

#include "ui/toolkit/qrColorControl.h"
#include "ui/toolkit/qrControl.h"

class qrDevice;
class qrEditField;

class qrSlider : public qrControl {
 public:
  enum eTextPos : int { eTextLeft = 0, eTextAbove = 1 };
  enum eDragState : int { eDragNone = 0, eDragFirst = 1, eDragSecond = 2, eDragMiddle = 3 };
  // The double clamp that means none.
  static constexpr double kNoClamp = -10000;

  qrSlider(const char* caption, qrRect& rect, qrWindow* parent, long commandId, double minimum, double maximum,
           double value, long decimals, eTextPos textPos, bool withFields, bool logScale = false,
           bool doubleSlider = false, bool crossover = false, int value2 = 0, bool middleDragBar = false);
  ~qrSlider() override;

  void SetWindowRect(qrRect& rect) override;
  void Activate(bool force) override;
  bool OnCommand(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;
  void Initialize() override;
  void DisableControl() override;
  void EnableControl() override;
  // Paints the slider, then its fields on top of it again.
  void UpdateControl() override;
  bool ActivateNext() override;
  bool ActivatePrev() override;

  virtual double GetSliderRange() { return m_Max - m_Min; }
  virtual void SetDoubleSlider(bool on);
  virtual bool GetDoubleSlider() { return m_DoubleSlider; }
  virtual void SetDoubleClamp(double clamp);
  virtual double GetDoubleClamp() { return m_DoubleClamp; }
  virtual void SetAllowCrossover(bool on) { m_Crossover = on; }
  virtual bool GetAllowCrossover() { return m_Crossover; }
  virtual double GetValue() { return m_Value; }
  virtual void SetValue(double value);
  virtual double GetValue2() { return m_Value2; }
  virtual void SetValue2(double value);
  virtual void SetHasHardLimits(bool on) { m_HasHardMin = m_HasHardMax = on; }
  virtual void SetHardLimits(double low, double high);
  virtual void SetHardMin(double low);
  virtual void SetHardMax(double high);
  virtual void SetLogScale(bool on);
  virtual void SetDetantValue(long detent);
  virtual void SetMin(double m);
  virtual void SetMax(double m);
  virtual void SetDecimals(long decimals);
  virtual void SetMinMaxDecimals(double minimum, double maximum, long decimals);
  virtual double GetMin() { return m_Min; }
  virtual double GetMax() { return m_Max; }
  virtual void DrawBaseline(qrDevice& device);
  virtual void DrawIndicator(qrDevice& device, bool first);
  virtual void DrawMiddleDragBar(qrDevice& device);
  virtual int GetBarRight();
  virtual int GetBarLeft();
  virtual int GetBarBottom();
  virtual int GetBarWidth() { return GetBarRight() - GetBarLeft(); }
  virtual int GetIndicatorLeft(bool first) { return GetIndicatorCenter(first) - 6; }
  virtual int GetIndicatorRight(bool first) { return GetIndicatorCenter(first) + 6; }
  virtual int GetIndicatorCenter(bool first);
  virtual int GetIndicatorBottom(bool) { return GetBarBottom() + 5; }
  // The value at a horizontal position (client coordinates), detent applied.
  virtual double CalcValueFromPos(int pos);
  // Holds both values to the hard limits that are set.
  virtual void PinNewValue();

  // Refreshes the field texts from the values.
  void UpdateEdit();
  // Whether the event's point lies in the first (true) or second field.
  bool PtInEdit(qrEvent& event, bool first);

  // The text a field shows for a value with the given decimals.
  static void FormatFieldValue(char* out, int size, double value, long decimals);
  qrEditField* Field(bool first) { return (first ? m_Field1 : m_Field2).get(); }
  int GetDragState() const { return m_DragState; }
  int GetLabelWidth() const { return m_LabelWidth; }

 private:
  // The thumb centre of a value before it is held to the bar.
  double CentreOf(double value);
  void MakeFields(int count);
  void PlaceFields();
  void BuildCurve();
  bool SplitLogScale() const;
  // Brings the other value within the clamp of the one just set.
  static void Clamp(double fixed, double& other, double clamp);
  bool DragsReportLive() const;

  std::unique_ptr<qrEditField> m_Field1;
  std::unique_ptr<qrEditField> m_Field2;
  double m_Min, m_Max;
  bool m_HasHardMin, m_HasHardMax;
  double m_HardMin, m_HardMax;
  eTextPos m_TextPos;
  int m_LabelWidth;
  double m_Value;
  double m_Value2;
  int m_DragPos1, m_DragPos2;
  int m_LastMouse;
  int m_PressPos;
  bool m_Moved;
  int m_GrabOffset1, m_GrabOffset2;
  long m_Decimals;
  bool m_LogScale;
  std::unique_ptr<Gamma> m_Curve;
  bool m_HasDetent;
  long m_Detent;
  bool m_DoubleSlider;
  bool m_Crossover;
  double m_DoubleClamp;
  bool m_MiddleDragBar;
  int m_DragState;
};
