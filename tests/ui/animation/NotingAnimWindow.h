// The animation window, noting every command that reaches it as (sender,
// message) before it handles it.
#pragma once

#include <utility>
#include <vector>

#include "ui/animation/TorvaAnimWindow.h"
#include "ui/toolkit/qrEvent.h"

class NotingAnimWindow : public TorvaAnimWindow {
 public:
  using TorvaAnimWindow::TorvaAnimWindow;
  bool OnCommand(qrEvent& event) override {
    commands.emplace_back(event.m_SenderID, event.m_Message);
    return TorvaAnimWindow::OnCommand(event);
  }
  std::vector<std::pair<long, long>> commands;
};
