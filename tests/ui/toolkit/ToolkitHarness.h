// A headless screen with the toolkit's dispatcher, and windows that record
// what reaches them.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/quickdraw/QuickDraw.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "platform/toolbox/Windows.h"
#include "ui/toolkit/qrBrush.h"
#include "ui/toolkit/qrControl.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPaintDevice.h"
#include "ui/toolkit/qrWindow.h"

namespace toolkittest {

// One call a window received.
struct Call {
  std::string what;  // "down", "up", "move", "double", "key", "keyup", "idle", "menu", "command", ...
  long x = 0, y = 0;
  long type = 0;
  long a = 0, b = 0;  // key or menu result; sender and message of a command
  bool operator==(const Call&) const = default;
};

inline void PrintTo(const Call& c, std::ostream* os) {
  *os << "{" << c.what << " " << c.x << "," << c.y << " type " << c.type << " " << c.a << " " << c.b << "}";
}

using CallLog = std::vector<std::pair<std::string, Call>>;  // window name, call

// A fresh screen for each test, and the dispatcher forgetting the last one.
class Screen {
 public:
  explicit Screen(int width = 640, int height = 480) : screen(width, height) { qrEvent::ResetDispatcherState(); }
  ~Screen() { qrEvent::ResetDispatcherState(); }

  // Runs every pending event through the dispatcher, as the application's
  // loop would.
  int run() {
    return screen.runUntilIdle([](EventRecord& e) { qrEvent::HandleEvent(&e, true, false, nullptr, nullptr); });
  }
  // One event call and one dispatch, however much input is waiting.
  bool step() {
    EventRecord e;
    WaitNextEvent(everyEvent, &e, 1, nullptr);
    return qrEvent::HandleEvent(&e, true, false, nullptr, nullptr);
  }

  platform::HeadlessScreen screen;
};

// A window that logs its calls and paints itself in one colour.
class LoggingWindow : public qrWindow {
 public:
  LoggingWindow(CallLog& log, const char* name, qrRect rect, qrWindow* parent, uint32_t colour = 0x808080,
                bool visible = true, bool modal = false)
      : qrWindow(rect, parent, name, visible, modal), m_Log(log), m_Colour(colour) {
    DoWindowCreate();
  }

  bool OnMouseDown(qrEvent& e) override { return note("down", e); }
  bool OnMouseUp(qrEvent& e) override { return note("up", e); }
  bool OnMouseMove(qrEvent& e) override { return note("move", e); }
  bool OnDoubleClick(qrEvent& e) override { return note("double", e); }
  bool OnKeyDown(qrEvent& e) override {
    Call c{"key", 0, 0, e.GetEventType(), e.m_Key, 0};
    m_Log.emplace_back(GetWindowName(), c);
    return true;
  }
  bool OnKeyUp(qrEvent& e) override {
    Call c{"keyup", 0, 0, e.GetEventType(), e.m_Key, 0};
    m_Log.emplace_back(GetWindowName(), c);
    return true;
  }
  void OnIdle() override { m_Log.emplace_back(GetWindowName(), Call{"idle"}); }
  void OnMenuSelect(long result) override { m_Log.emplace_back(GetWindowName(), Call{"menu", 0, 0, 0, result}); }
  bool OnCommand(qrEvent& e) override {
    m_Log.emplace_back(GetWindowName(), Call{"command", 0, 0, e.GetEventType(), e.m_SenderID, e.m_Message});
    if (onCommand) onCommand(e);
    return true;
  }
  bool OnPaint(qrEvent&) override {
    qrPaintDevice device(this);
    qrRect client;
    GetClientRect(client);
    qrBrush brush((m_Colour >> 16 & 0xFF) * 0x101, (m_Colour >> 8 & 0xFF) * 0x101, (m_Colour & 0xFF) * 0x101);
    device.FillRect(client, brush);
    return false;
  }

  std::function<void(qrEvent&)> onCommand;

 private:
  bool note(const char* what, qrEvent& e) {
    m_Log.emplace_back(GetWindowName(), Call{what, e.m_Point.x(), e.m_Point.y(), e.GetEventType()});
    return true;
  }
  CallLog& m_Log;
  uint32_t m_Colour;
};

// A top window on the screen: content at rect (screen coordinates).
class TopWindow : public LoggingWindow {
 public:
  TopWindow(CallLog& log, const char* name, qrRect rect, bool modal = false, uint32_t colour = 0xEEEEEE)
      : LoggingWindow(log, name, rect, nullptr, colour, true, modal) {}

  // The pixel of the window's backing store at x, y (window coordinates).
  uint32_t pixel(int x, int y) { return GetPlatformPort()->pixels.rgb(x, y); }
};

// A point (control or screen coordinates, as the test says) and the colour
// expected there, 0x00RRGGBB.
struct PixelCase {
  const char* what;
  int x, y;
  uint32_t rgb;
};

// A press is tracked until its release before the dispatcher returns: a
// control's look while pressed is read from inside a move of the press.
template <class Control>
class PressSampler : public Control {
 public:
  using Control::Control;
  bool OnMouseMove(qrEvent& e) override {
    const bool handled = Control::OnMouseMove(e);
    if (duringMove) duringMove();
    return handled;
  }
  std::function<void()> duringMove;
};

// A panel (a top window at kPanelLeft, kPanelTop, 200 x 150) holding one
// control, with the messages the control sent it.
constexpr int kPanelLeft = 40, kPanelTop = 60;

template <class Control>
struct ControlPanel {
  template <class... Args>
  explicit ControlPanel(qrRect controlRect, Args&&... args)
      : rect(controlRect),
        top(log, "top", qrRect(kPanelLeft, kPanelTop, kPanelLeft + 200, kPanelTop + 150)),
        control(rect, &top, std::forward<Args>(args)...) {
    top.onCommand = [this](qrEvent& e) { messages.push_back(e.m_Message); };
    s.run();
  }
  // The pixel at x, y of the control (its own coordinates).
  uint32_t pixel(int x, int y) { return top.pixel(rect.Left() + x, rect.Top() + y); }
  // The pixel at x, y of the control as the headless screen shows it now
  // (read from inside a press too).
  uint32_t screenPixel(int x, int y) { return s.screen.screen().rgb(screenX(x), screenY(y)); }
  // Screen coordinates of a point of the control.
  int screenX(int x) const { return kPanelLeft + static_cast<int>(rect.Left()) + x; }
  int screenY(int y) const { return kPanelTop + static_cast<int>(rect.Top()) + y; }

  Screen s;
  CallLog log;
  qrRect rect;
  TopWindow top;
  Control control;
  std::vector<long> messages;
};

// The names of the windows the calls of one kind went to, in order.
inline std::vector<std::string> callsOf(const CallLog& log, const std::string& what) {
  std::vector<std::string> names;
  for (const auto& [name, call] : log)
    if (call.what == what) names.push_back(name);
  return names;
}

}  // namespace toolkittest
