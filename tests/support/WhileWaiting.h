// Looks at the headless screen while an event loop waits for input, as a
// modal alert does for its answer: the look runs the first time the loop
// waits with nothing queued (and may queue the input that answers), and
// every wait is counted, with those that had a window on the screen. An
// alert that never runs its loop is never seen.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/toolbox/HeadlessScreen.h"
#include "platform/toolbox/WindowServer.h"

namespace halvoren_test {

class WhileWaiting {
 public:
  explicit WhileWaiting(platform::HeadlessScreen& screen, std::function<void()> look = {}) : m_look(std::move(look)) {
    platform::WindowServer::get().setIdleHandler([this, &screen] {
      if (!screen.windowsFrontToBack().empty()) ++m_waitsWithAWindow;
      if (m_waits++ == 0 && m_look) m_look();
    });
  }
  ~WhileWaiting() { platform::WindowServer::get().setIdleHandler(nullptr); }
  WhileWaiting(const WhileWaiting&) = delete;
  WhileWaiting& operator=(const WhileWaiting&) = delete;

  int waits() const { return m_waits; }
  int waitsWithAWindow() const { return m_waitsWithAWindow; }

 private:
  std::function<void()> m_look;
  int m_waits = 0;
  int m_waitsWithAWindow = 0;
};

// The user's answer to the next alert only: Return (its default button) for
// yes, Command-period for no.
inline std::unique_ptr<WhileWaiting> AnswerNextAlert(platform::HeadlessScreen& screen, bool yes) {
  return std::make_unique<WhileWaiting>(screen, [&screen, yes] {
    if (yes) {
      screen.typeKey(platform::HostKey::Return);
    } else {
      screen.keyDown(platform::HostKey::LeftCtrl);
      screen.typeKey(platform::HostKey::Period);
      screen.keyUp(platform::HostKey::LeftCtrl);
    }
  });
}

}  // namespace halvoren_test
