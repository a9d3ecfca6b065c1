// TorvaTrackTriPictureButtonControl: a row's solo button (states 0, 1, 2).
// A press advances its row through the track area; dragging along the
// column gives every row the pointer crosses the state the pressed button
// took.
#pragma once

#include <cstdint>

#include "ui/toolkit/qrPictureButton.h"

class TorvaTrackTriPictureButtonControl : public qrTriPictureButton {
 public:
  TorvaTrackTriPictureButtonControl(qrRect& rect, qrWindow* parent, long command, long subId);
  ~TorvaTrackTriPictureButtonControl() override = default;

  void SetWindowRect(qrRect& rect) override { qrTriPictureButton::SetWindowRect(rect); }
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  // Answers 1 for a handled move, 0 for one inside the time gate.
  bool OnMouseMove(qrEvent& event) override;

  long GetSubID() const { return m_SubID; }

  // Pixels the rows scrolled since the press, and the last handled move
  // (milliseconds), shared by every solo button.
  static long s_ScrollOffset;
  static uint32_t s_LastMove;

 private:
  long m_SubID;
};
