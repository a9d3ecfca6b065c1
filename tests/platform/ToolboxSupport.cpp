/*
 * Makes windows and turns Toolbox events and window lists into strings that tests can compare
 * whole. ToolboxTest::run drains the screen's queued input and passes what it sees through
 * describe, which names windows through titleOf. Because run empties the queue, its log holds what
 * happened since the call before it.
 */
#include "ToolboxSupport.h"

WindowRef makeWindow(const char* title, int left, int top, int right, int bottom, int16_t procID, bool visible,
                     WindowRef behind, bool goAway) {
  Str255 name;
  c2pstrcpy(name, title);
  const Rect bounds = MakeRect(left, top, right, bottom);
  return NewCWindow(nullptr, &bounds, name, visible, procID, behind, goAway, nullptr);
}

std::string titleOf(WindowRef w) {
  Str255 t;
  GetWTitle(w, t);
  return platform::pascalToString(t);
}

std::string describe(const EventRecord& ev) {
  auto where = [&] { return std::to_string(ev.where.h) + "," + std::to_string(ev.where.v); };
  switch (ev.what) {
    case nullEvent: return "null";
    case mouseDown: return "mouseDown " + where();
    case mouseUp: return "mouseUp " + where();
    case keyDown:
    case keyUp:
    case autoKey: {
      const char* kind = ev.what == keyDown ? "keyDown " : ev.what == keyUp ? "keyUp " : "autoKey ";
      // Printable ASCII is written as itself and other codes as a number: 97 gives "keyDown a", 13
      // gives "keyDown #13".
      const int c = int(ev.message & charCodeMask);
      return kind + (c >= 32 && c < 127 ? std::string(1, char(c)) : "#" + std::to_string(c));
    }
    case updateEvt: return "update " + titleOf(reinterpret_cast<WindowRef>(ev.message));
    case activateEvt:
      return std::string(ev.modifiers & activeFlag ? "activate " : "deactivate ") +
             titleOf(reinterpret_cast<WindowRef>(ev.message));
    case osEvt: return (ev.message & resumeFlag) ? "resume" : "suspend";
    default: return "kind " + std::to_string(ev.what);
  }
}

std::vector<std::string> windowTitles(const std::vector<WindowRef>& windows) {
  std::vector<std::string> names;
  for (WindowRef w : windows) names.push_back(titleOf(w));
  return names;
}

std::vector<std::string> ToolboxTest::run() {
  std::vector<std::string> log;
  screen.runUntilIdle([&](EventRecord& ev) {
    if (ev.what == updateEvt) {
      // The pair empties the update region without drawing. Left unanswered, the update would be
      // reported again and the loop would not become idle.
      BeginUpdate(reinterpret_cast<WindowRef>(ev.message));
      EndUpdate(reinterpret_cast<WindowRef>(ev.message));
    }
    if (ev.what != nullEvent) log.push_back(describe(ev));
  });
  return log;
}
