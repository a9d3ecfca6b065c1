// qrDirection: a direction picked on a disc that stands for a sphere seen
// from the front. In 3D mode it holds an elevation (up positive) and a
// horizontal angle (left positive, 180 at the back); in 2D mode one angle. A
// click sets the direction from the clicked point, snapping to the centre,
// the edges and the diagonals; a double click takes the point on the back
// half; a drag turns by a quarter degree per pixel.
#pragma once

#include "ui/toolkit/qrControl.h"

class qrDirection : public qrControl {
 public:
  // Degrees per radian as the stored directions were made with.
  static constexpr double kDegreesPerRadian = 57.2957786667;

  qrDirection(const char* caption, qrRect& rect, qrWindow* parent, long commandId, double first, double second,
              bool is3D);
  ~qrDirection() override = default;

  bool OnCommand(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;
  bool OnDoubleClick(qrEvent& event) override;
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;
  void Initialize() override;
  void DisableControl() override { qrControl::DisableControl(); }
  void EnableControl() override { qrControl::EnableControl(); }

  // Each through the pointers that are not null.
  virtual void GetValue(double* first, double* second);
  virtual void GetValueAsVector(double* x, double* y, double* z) { EvaluateTo3DVector(x, y, z); }
  // Does not redraw.
  virtual void SetValueAsVector(double x, double y, double z) { SetAs3DVector(x, y, z); }
  virtual void SetValue(double first, double second);
  virtual bool Is3D() { return m_3D; }
  virtual void EvaluateTo3DVector(double* x, double* y, double* z);
  virtual void SetAs3DVector(double x, double y, double z);
  // True, with the angles set, when (px, py) lies on one of the nine spots
  // around the centre (cx, cy); the back flag puts the centre at the back.
  virtual bool CheckPredefinedSpots(double& first, double& second, int px, int py, int cx, int cy, bool back);

  bool BackFlag() const { return m_Back; }

 private:
  // The angles for a click at (px, py) that hits no spot.
  void MapClick(long px, long py, double& first, double& second);
  // The spots or the click mapping; true when a spot was hit.
  bool AnglesFromPoint(long px, long py, bool back);

  bool m_3D = true;
  double m_First = 0, m_Second = 0;
  bool m_Moved = false;
  long m_PressX = 0, m_PressY = 0;
  double m_FirstAtPress = 0, m_SecondAtPress = 0;
  bool m_Back = false;
};
