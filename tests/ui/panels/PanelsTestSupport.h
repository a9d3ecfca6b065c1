// A headless screen for the panels' windows, the test acting as the user
// while a window's modal loop waits for input: clicks on controls, typed
// text and the dialog keys.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/toolbox/HeadlessScreen.h"
#include "platform/toolbox/HostKey.h"
#include "platform/toolbox/WindowServer.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WhileWaiting.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrWindow.h"

namespace panelstest {

using platform::HostKey;

// The dialog keys as a user presses them.
enum class DialogKey { Return, Enter, Escape, CommandPeriod };

inline const char* keyName(DialogKey k) {
  switch (k) {
    case DialogKey::Return: return "Return";
    case DialogKey::Enter: return "Enter";
    case DialogKey::Escape: return "Escape";
    case DialogKey::CommandPeriod: return "Command-period";
  }
  return "?";
}

class Screen {
 public:
  Screen() {
    qrEvent::ResetDispatcherState();
    // A loop nobody ends fails instead of waiting for ever.
    platform::WindowServer::get().setIdleLimit(5);
  }
  ~Screen() {
    platform::WindowServer::get().setIdleLimit(0);
    qrEvent::ResetDispatcherState();
  }

  // Clicks the middle of a shown control (or a point of it).
  void click(qrWindow* control) {
    qrRect r;
    control->GetWindowRectGlobal(&r);
    clickAt(control, (r.left + r.right) / 2 - r.left, (r.top + r.bottom) / 2 - r.top);
  }
  void clickAt(qrWindow* control, long x, long y) {
    const Point p = global(control, x, y);
    screen.click(p.h, p.v);
    screen.wait(60);  // the next press is no double click
  }
  // A point of a control in screen coordinates.
  Point global(qrWindow* control, long x, long y) {
    qrRect r;
    control->GetWindowRectGlobal(&r);
    WindowRef top = control->FindTopParent()->GetPlatformWindow();
    return Point{static_cast<int16_t>(top->content.top + r.top + y),
                 static_cast<int16_t>(top->content.left + r.left + x)};
  }
  void press(DialogKey k) {
    switch (k) {
      case DialogKey::Return: screen.typeKey(HostKey::Return); break;
      case DialogKey::Enter: screen.typeKey(HostKey::KeypadEnter); break;
      case DialogKey::Escape: screen.typeKey(HostKey::Escape); break;
      case DialogKey::CommandPeriod:
        screen.keyDown(HostKey::LeftCtrl);
        screen.typeKey(HostKey::Period);
        screen.keyUp(HostKey::LeftCtrl);
        break;
    }
  }
  // The screen as it is now, for a look by eye, under the build's scratch folder.
  std::string save(const std::string& name) {
    const std::string path = std::string(HALVOREN_TEST_TMP) + "/" + name + ".png";
    EXPECT_TRUE(screen.saveScreen(path)) << path;
    return path;
  }

  platform::HeadlessScreen screen{1024, 768};
};

// The front window as a window of the panels (null when it is another).
template <class T>
T* front() {
  return dynamic_cast<T*>(qrWindow::GetFrontWindow());
}

}  // namespace panelstest
