// TorvaTrackStateButton: a row's visible, solo or lock button. It keeps the
// state it shows (pressed or released; the solo button's three states) and
// reports a click to its parent.
#pragma once

#include "ui/toolkit/qrControl.h"

class TorvaTrackStateButton : public qrControl {
 public:
  TorvaTrackStateButton(qrRect& rect, qrWindow* parent, const char* name, long id)
      : qrControl(rect, parent, name, id) {}

  int GetState() const { return m_State; }
  void SetState(int state) { m_State = state; }

 private:
  int m_State = 0;
};
