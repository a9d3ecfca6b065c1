// qrRotation: three rotation angles in degrees edited by dragging on a ball
// with three rings (the vertical ring turns about X, the horizontal ring
// about Y, the rim about Z, the inside about X and Y) or by typing into the
// fields under it. A pixel of travel is a degree; angles are not wrapped.
#pragma once

#include "ui/toolkit/qrScaleFamily.h"

class qrRotation : public qrScaleFamily {
 public:
  enum eGrab : int { eGrabNone = 0, eGrabInside = 1, eGrabVertical = 2, eGrabHorizontal = 3, eGrabRim = 4 };

  qrRotation(const char* caption, qrRect& rect, qrWindow* parent, long commandId, double x, double y, double z,
             int captionWidth, bool withFields);
  ~qrRotation() override = default;

  bool OnPaint(qrEvent& event) override;
  int DetermineWhichGrab() override;

  long Radius() const { return m_Radius; }
  long CentreX() const { return m_CentreX; }
  long CentreY() const { return m_CentreY; }

 protected:
  void ApplyDrag(long x, long y) override;

 private:
  long m_CaptionWidth = 0;
  long m_Radius = 0;
  long m_CentreX = 0, m_CentreY = 0;
};
