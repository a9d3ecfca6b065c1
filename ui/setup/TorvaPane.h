// TorvaPane: a plain area of the Set-Up window. It shows the background of
// the nearest window behind it that has a background picture (its own when
// it has one) and passes its children's commands on to its parent, so
// that the controls placed in panes report to the Set-Up window.
#pragma once

#include "ui/toolkit/qrWindow.h"

class TorvaPane : public qrWindow {
 public:
  TorvaPane(qrRect& rect, qrWindow* parent);
  ~TorvaPane() override = default;

  void GetWinTypeName(char* buf) override;
  bool OnPaint(qrEvent& event) override;
  bool OnCommand(qrEvent& event) override;
};
