// qrColorControl: the colour swatch of the editing panels. A click opens the
// colour picker; when it closes the swatch takes the colour it hands back
// and, when the release was over it, reports message 0 to its parent.
#pragma once

#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrControl.h"

class qrColorControl : public qrControl {
 public:
  qrColorControl(qrRect& rect, qrWindow* parent, const char* name, long commandId, qrColor colour);
  ~qrColorControl() override = default;

  bool OnPaint(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;

  virtual const qrColor& GetColor() const { return m_Color; }
  // Keeps every part of the colour (model and both forms); sends nothing.
  virtual void SetColor(const qrColor& colour);
  // Keeps the colour's red, green and blue as an RGB colour.
  virtual void Initialize(qrColor colour);
  using qrControl::Initialize;

 private:
  qrColor m_Color;
};

// The power curve through (x0, y0) and (x1, y1) whose exponent makes ym the
// output at the middle of a linear curve's input: g = sqrt((y1 - y0) / (ym - y0)).
// Callers give x1 != x0, y1 != y0 and ym strictly between y0 and y1.
class Gamma {
 public:
  Gamma(double x0, double x1, double y0, double ym, double y1);
  void setOutputRange(double y0, double ym, double y1);
  double output(double x) const;
  double input(double y) const;
  double exponent() const { return m_Exponent; }

 private:
  double m_X0, m_XSpan;
  double m_Y0 = 0, m_YSpan = 1;
  double m_Exponent = 1;
};
