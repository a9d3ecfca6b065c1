// TorvaTrackEditControl: a row's name cell. It shows the track's name (its
// window name), marks whether its row is selected, opens the row's name
// editor on a double click, and moves its row to another place when
// dragged up or down the rows, showing a drop line where the row will land.
#pragma once

#include <cstdint>

#include "ui/toolkit/qrControl.h"

class qrDevice;
class TorvaMultiTrackControl;

class TorvaTrackEditControl : public qrControl {
 public:
  TorvaTrackEditControl(qrRect& rect, qrWindow* parent, long command, long subId);
  ~TorvaTrackEditControl() override = default;

  void SetWindowRect(qrRect& rect) override { qrControl::SetWindowRect(rect); }
  bool OnCommand(qrEvent&) override { return true; }
  bool OnPaint(qrEvent& event) override;
  bool OnDoubleClick(qrEvent& event) override;
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  // Answers 1 for a handled move, 0 for one inside the time gate.
  bool OnMouseMove(qrEvent& event) override;
  virtual void DoPaint(qrDevice& device);

  long GetSubID() const { return m_SubID; }
  void GetText(char* text);
  void SetText(const char* text) { SetWindowName(text); }
  bool GetSelected() const { return m_Selected; }
  void SetSelected(bool select) { m_Selected = select; }
  bool GetDropBefore() const { return m_DropBefore; }
  bool GetDropAfter() const { return m_DropAfter; }

  // Pixels the rows scrolled since the press, and the last handled move
  // (milliseconds), shared by every name cell.
  static long s_ScrollOffset;
  static uint32_t s_LastMove;

 private:
  TorvaMultiTrackControl* Area();

  long m_SubID;
  bool m_Selected = false;
  bool m_DropBefore = false, m_DropAfter = false;
};
