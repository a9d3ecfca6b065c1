// A panel for the value controls that are dragged: one press, one move and
// the release, with a key held through it, and the live-drag setting for
// the length of a test.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "tests/ui/toolkit/ToolkitHarness.h"

namespace toolkittest {

// Sets qrEvent::m_RealtimeSliders and gives the old value back after it.
struct LiveScope {
  explicit LiveScope(bool on) : saved(qrEvent::m_RealtimeSliders) { qrEvent::m_RealtimeSliders = on; }
  ~LiveScope() { qrEvent::m_RealtimeSliders = saved; }
  LiveScope(const LiveScope&) = delete;
  LiveScope& operator=(const LiveScope&) = delete;
  bool saved;
};

template <class Control>
struct DragPanel : ControlPanel<Control> {
  using ControlPanel<Control>::ControlPanel;
  // Presses at (x0, y0), moves to (x1, y1) and releases there (control
  // coordinates). The host's Super key is the platform's Control key.
  void drag(int x0, int y0, int x1, int y1, std::optional<platform::HostKey> held = std::nullopt) {
    auto& screen = this->s.screen;
    if (held) screen.keyDown(*held);
    screen.mouseDown(this->screenX(x0), this->screenY(y0));
    screen.mouseMove(this->screenX(x1), this->screenY(y1));
    screen.mouseUp(this->screenX(x1), this->screenY(y1));
    this->s.run();
    if (held) screen.keyUp(*held);
    this->s.run();
    screen.wait(60);  // the next press is no double click
  }
  void doubleClick(int x, int y) {
    this->s.screen.click(this->screenX(x), this->screenY(y));
    this->s.screen.click(this->screenX(x), this->screenY(y));
    this->s.run();
    this->s.screen.wait(60);
  }
};

// The grab and the three values a drag left on a scale or rotation control.
template <class Control>
void expectDragResult(Control& control, int grab, double x, double y, double z, const char* what) {
  EXPECT_EQ(control.GetDragConstraint(), grab) << what;
  EXPECT_DOUBLE_EQ(control.GetXVal(), x) << what;
  EXPECT_DOUBLE_EQ(control.GetYVal(), y) << what;
  EXPECT_DOUBLE_EQ(control.GetZVal(), z) << what;
}

}  // namespace toolkittest
