// TorvaAnimPane: one pane of the animation window below the track area. It
// keeps its own tab order and hands every other command of its controls,
// however deeply nested, up to its parent, so that they all reach the
// animation window.
#pragma once

#include "ui/toolkit/qrTabbedWindow.h"

class TorvaAnimPane : public qrTabbedWindow {
 public:
  // Created hidden; the window shows the pane it needs.
  TorvaAnimPane(qrRect& rect, qrWindow* parent);
  ~TorvaAnimPane() override = default;

  void GetWinTypeName(char* buf) override;
  bool OnCommand(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;
};
