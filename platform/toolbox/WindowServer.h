#pragma once
// The window server: the one process-wide virtual screen with its windows,
// menu bar, input, event queue, timers, clipboard and cursor, over a back
// end that holds the pixels and supplies input (headless unless told
// otherwise). The Toolbox calls of this folder are thin layers over it.
#include <deque>
#include <functional>
#include <memory>

#include "platform/quickdraw/GrafPort.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/EventQueue.h"
#include "platform/toolbox/InputState.h"
#include "platform/toolbox/MenuBar.h"
#include "platform/toolbox/RawInput.h"
#include "platform/toolbox/ScrapStore.h"
#include "platform/toolbox/ScreenBackend.h"
#include "platform/toolbox/TimerList.h"
#include "platform/toolbox/WindowList.h"

namespace platform {

class WindowServer {
 public:
  static WindowServer& get();

  // Starts over with an empty screen of the given size on the back end
  // (headless when none is given): every window, menu, timer, queued
  // event and clipboard flavour is dropped.
  void reset(int width, int height, std::unique_ptr<ScreenBackend> backend = nullptr);
  ScreenBackend& backend() { return *fBackend; }

  // The screen.
  int width() const { return fWidth; }
  int height() const { return fHeight; }
  IntRect screenBounds() const { return IntRect{0, 0, fWidth, fHeight}; }
  // The desktop: the screen below the menu bar.
  const Region& grayRegion() const { return fGray; }
  // The whole screen as it looks now.
  PixelBuffer composeScreen();
  // A port over the whole screen in global coordinates whose pixels, when
  // read, are the screen as it looks at that moment; drawing into it is
  // not shown.
  GrafPort& screenPort();
  // Shows the screen on a back end that displays it, at most every frame.
  void presentIfDue(bool force = false);

  WindowList& windows() { return fWindows; }
  MenuBar& menuBar() { return fMenuBar; }
  InputState& input() { return fInput; }
  RawInputQueue& rawInput() { return fRaw; }
  EventQueue& events() { return fEvents; }
  TimerList& timers() { return fTimers; }
  ScrapStore& scrap() { return fScrap; }
  CursorState& cursor() { return fCursor; }
  void cursorChanged() { fBackend->setCursor(fCursor); }

  // Activation follows the frontmost window that is not floating;
  // every change queues a deactivate event for the window that was
  // active and an activate event for the new one.
  Window* activeWindow() const { return fActive; }
  void setActive(Window* w);
  void refreshActivation();
  // Drops every trace of a window that is going away.
  void forgetWindow(Window* w);

  // Time in seconds and in ticks (1/60 s) since the back end started.
  double now() const { return fBackend->now(); }
  uint32_t ticks() const;
  uint32_t doubleClickTicks() const { return 30; }

  // The next event whose kind is in the mask: activate events first,
  // then posted events (host input included), then update events;
  // otherwise a null event after waiting up to `sleep` ticks (timers fire
  // meanwhile). False for a null event. With remove false nothing waits
  // and nothing is taken.
  bool nextEvent(EventMask mask, EventRecord& ev, uint32_t sleepTicks, bool remove);
  bool postEvent(EventKind what, uintptr_t message);
  // Takes the next piece of host input while the button is held (tracking
  // loops); with none left, the headless screen lets the button go.
  void pollInput();
  void nullEventRecord(EventRecord& ev) const;

  // Called when the headless screen has nothing more to do: the queue is
  // empty and the event calls would only wait. A loop that runs longer
  // than the idle limit without any input fails loudly rather than hang.
  void setIdleHandler(std::function<void()> handler) { fIdleHandler = std::move(handler); }
  void setIdleLimit(double seconds) { fIdleLimit = seconds; }
  // Called when the host asks the program to quit (its window closed).
  void setQuitHandler(std::function<void()> handler) { fQuitHandler = std::move(handler); }
  // A quit on its way to the program's own loop (the host's window closed,
  // a termination signal): while one is pending every modal loop ends as
  // its Cancel would, innermost first, and leaves the quit to the loop
  // outside it. Whoever takes the quit at last clears it.
  void setQuitPending(bool pending) { fQuitPending = pending; }
  bool quitPending() const { return fQuitPending; }

 private:
  WindowServer();

  bool takeQueued(EventMask mask, EventRecord& ev, bool remove);
  bool updateEvent(EventRecord& ev);
  bool consumeRaw();
  void postInputEvent(EventKind what, uint32_t message);
  void idle();
  void noteEvent(const EventRecord& ev);

  std::unique_ptr<ScreenBackend> fBackend;
  int fWidth = 0;
  int fHeight = 0;
  Region fGray;
  WindowList fWindows;
  MenuBar fMenuBar;
  InputState fInput;
  RawInputQueue fRaw;
  EventQueue fEvents;
  TimerList fTimers;
  ScrapStore fScrap;
  CursorState fCursor;
  GrafPort fScreenPort;
  Window* fActive = nullptr;
  std::deque<std::pair<Window*, bool>> fActivations;
  std::function<void()> fIdleHandler;
  std::function<void()> fQuitHandler;
  bool fQuitPending = false;
  double fIdleLimit = 600;
  double fIdleSince = 0;
  int fRepeatedUpdates = 0;
  const Window* fLastUpdate = nullptr;
  double fLastPresent = -1;
};

}  // namespace platform
