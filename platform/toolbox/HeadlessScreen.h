#pragma once
// Drives the headless screen from a test or a tool: starts a fresh screen,
// queues input the way a user gives it, lets time pass, runs events and
// shows what the screen and its windows look like. Making one resets the
// process-wide window server; so does its end, so that nothing leaks from
// one test into the next.
#include <functional>
#include <string>
#include <vector>

#include "platform/quickdraw/PixelBuffer.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HostKey.h"
#include "platform/toolbox/RawInput.h"
#include "platform/toolbox/Window.h"

namespace platform {

class HeadlessBackend;

class HeadlessScreen {
 public:
  explicit HeadlessScreen(int width = 640, int height = 480);
  ~HeadlessScreen();
  HeadlessScreen(const HeadlessScreen&) = delete;
  HeadlessScreen& operator=(const HeadlessScreen&) = delete;

  // Input at the script's time, in global coordinates. Each piece is taken
  // in by one event call or one poll of a tracking loop.
  void mouseMove(int h, int v);
  void mouseDown(int h, int v);
  void mouseUp(int h, int v);
  void click(int h, int v);
  // Presses at `from`, moves in `steps` equal steps to `to`, releases.
  void drag(Point from, Point to, int steps);
  void keyDown(HostKey key);
  void keyUp(HostKey key);
  void repeatKey(HostKey key);
  void typeKey(HostKey key);
  // Each character (UTF-8, converted to Mac OS Roman) typed as a key
  // press and release.
  void typeText(const std::string& utf8);
  void suspend();
  void resume();
  void quitRequest();
  // The script's next input comes this many ticks later.
  void wait(uint32_t ticks);
  // The clock moves on this many ticks at once, as while a program is
  // busy: no event is taken and no timer fires.
  void passTime(uint32_t ticks);
  size_t pendingInput() const;

  // Takes events (waiting a tick at a time, so timers and scripted pauses
  // run) and hands each to dispatch, up to and including the first null
  // event that comes with no input left; answers the number of events
  // handed over. Stops after maxEvents as a guard against a loop that
  // never settles.
  int runUntilIdle(const std::function<void(EventRecord&)>& dispatch, int maxEvents = 100000);

  PixelBuffer screen() const;
  bool saveScreen(const std::string& path, std::string* error = nullptr) const;
  std::vector<WindowRef> windowsFrontToBack() const;
  // The host's clipboard (UTF-8).
  std::string clipboard() const;
  void setClipboard(const std::string& utf8);
  int beeps() const;
  const CursorState& cursor() const;
  double now() const;

 private:
  void push(RawInput input);
  HeadlessBackend& backend() const;

  double fScriptTime = 0;
};

}  // namespace platform
