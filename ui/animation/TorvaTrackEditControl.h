// TorvaTrackEditControl: a row's name cell. It shows the track's name and
// marks whether its row is selected.
#pragma once

#include "ui/toolkit/qrControl.h"

class TorvaTrackEditControl : public qrControl {
 public:
  TorvaTrackEditControl(qrRect& rect, qrWindow* parent, const char* name, long id)
      : qrControl(rect, parent, name, id) {}

  bool GetSelected() const { return m_Selected; }
  void SetSelected(bool on) { m_Selected = on; }

 private:
  bool m_Selected = false;
};
