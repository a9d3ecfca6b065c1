// TorvaTrackPictureButtonControl: a row's visibility or lock button. A
// press toggles its row through the track area; dragging down or up the
// column gives every row the pointer crosses the state the pressed button
// took, scrolling the rows at the top and bottom edges.
#pragma once

#include <cstdint>

#include "ui/toolkit/qrPictureButton.h"

class TorvaTrackPictureButtonControl : public qrPictureButton {
 public:
  TorvaTrackPictureButtonControl(qrRect& rect, qrWindow* parent, long command, long subId);
  ~TorvaTrackPictureButtonControl() override = default;

  void SetWindowRect(qrRect& rect) override { qrPictureButton::SetWindowRect(rect); }
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  // Answers 1 for a handled move, 0 for one inside the time gate.
  bool OnMouseMove(qrEvent& event) override;

  long GetSubID() const { return m_SubID; }

  // Pixels the rows scrolled since the press, and the last handled move
  // (milliseconds), shared by every two-state row button.
  static long s_ScrollOffset;
  static uint32_t s_LastMove;

 private:
  long m_SubID;
};
