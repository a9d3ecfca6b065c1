// qrScale: three scale values edited by dragging the edges of a small
// wireframe cube (horizontal edges X, vertical Y, depth Z, inside all three)
// or by typing into the fields beside it. A drag multiplies the values held
// at the press by 1 + d / 200 for d pixels of travel (never below 0). A
// double click restores the construction values.
#pragma once

#include "ui/toolkit/qrScaleFamily.h"

class qrScale : public qrScaleFamily {
 public:
  enum eGrab : int { eGrabNone = 0, eGrabInside = 1, eGrabX = 2, eGrabY = 3, eGrabZ = 4 };

  qrScale(const char* caption, qrRect& rect, qrWindow* parent, long commandId, double x, double y, double z,
          bool withFields);
  ~qrScale() override = default;

  bool OnPaint(qrEvent& event) override;
  int DetermineWhichGrab() override;

  // The multiplier for a pointer at (x, y) after a press at the press point.
  double DragFactor(long x, long y) const;
  const qrPoint& Corner(int i) const { return m_Corner[i]; }

 protected:
  void ApplyDrag(long x, long y) override;

 private:
  void DrawCube(bool enabled);

  qrPoint m_Corner[7];
  long m_InitialWidth = 0;
  long m_FieldLeft = 0, m_FieldTop = 0;
  long m_CubeSize = 0;
  long m_CentreX = 0, m_CentreY = 0;
};
