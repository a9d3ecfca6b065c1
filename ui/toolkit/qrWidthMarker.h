// qrWidthMarker: a small downward triangle on a strip, dragged sideways to
// set a width (the wrap width of a text block). Its value is a position in
// the strip's pixels plus a scroll offset, so the strip can follow a
// horizontally scrolled view. A press sends 1, every step of the drag
// (the press included) sends 0, and the release over the marker sends 0
// unless Shift is down.
#pragma once

#include "ui/toolkit/qrControl.h"

class qrDevice;

class qrWidthMarker : public qrControl {
 public:
  qrWidthMarker(qrRect& rect, qrWindow* parent, long commandId, double minimum, double maximum, double value);
  ~qrWidthMarker() override = default;

  bool OnCommand(qrEvent&) override { return false; }
  bool OnPaint(qrEvent& event) override;
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;
  void Initialize() override;
  void DisableControl() override;
  void EnableControl() override;

  virtual void Activate() {}
  using qrControl::Activate;
  virtual double GetValue() { return m_Value; }
  // Stored as given (no clamp, no message).
  virtual void SetValue(double value);
  virtual void SetMin(double m);
  virtual void SetMax(double m);
  virtual void SetScrollOffset(int offset) { m_ScrollOffset = offset; }
  virtual void DrawIndicator(qrDevice& device, int height);
  virtual int GetIndicatorLeft() { return GetIndicatorCenter() - 6; }
  virtual int GetIndicatorRight() { return GetIndicatorCenter() + 6; }
  virtual int GetIndicatorCenter();
  virtual int GetIndicatorBottom();

  bool IsDragging() const { return m_Dragging; }

 private:
  double m_Min;
  double m_Max;
  int m_ScrollOffset;
  double m_Value;
  int m_PressX;
  bool m_Dragging;
};
