#include "platform/toolbox/WindowServer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/quickdraw/QuickDraw.h"
#include "platform/toolbox/HeadlessBackend.h"
#include "platform/toolbox/IdleTime.h"
#include "platform/toolbox/KeyboardMapping.h"
#include "platform/toolbox/WindowFrame.h"

namespace platform {

namespace {

constexpr uint32_t kDesktop = 0x6F7F99;
// The program ran (or a timer fired) since the screen was last shown. One
// screen per process, as the server is one.
bool gPresentPending = false;
// Update events of one window delivered this many times in a row without
// being painted mean nobody paints it: the headless screen stops there.
constexpr int kMaxRepeatedUpdates = 10000;

void blit(PixelBuffer& screen, const Window& w) {
  const IntRect c = w.content;
  const int32_t x0 = std::max(0, c.left), x1 = std::min(screen.width(), c.right);
  if (x0 >= x1) return;
  for (int32_t y = std::max(0, c.top); y < std::min(screen.height(), c.bottom); ++y)
    std::memcpy(screen.at(x0, y), w.port.pixels.at(x0 - c.left, y - c.top), size_t(x1 - x0) * 4);
}

}  // namespace

IdleSchedule& idleSchedule() {
  static IdleSchedule schedule;
  return schedule;
}

WindowServer::WindowServer() { reset(1024, 768); }

WindowServer& WindowServer::get() {
  static WindowServer server;
  return server;
}

void WindowServer::reset(int width, int height, std::unique_ptr<ScreenBackend> backend) {
  for (Window* w : fWindows.frontToBack()) QDState::get().forget(&w->port);
  fWindows.clear();
  fMenuBar.clear();
  fBackend = backend ? std::move(backend) : std::make_unique<HeadlessBackend>();
  fWidth = std::clamp(width, 64, 8192);
  fHeight = std::clamp(height, 64, 8192);
  QDState::get().mainDevice.gdRect = MakeRect(0, 0, fWidth, fHeight);
  fGray = Region::fromRect(IntRect{0, MenuBar::kHeight, fWidth, fHeight});
  fInput.clear();
  fRaw.clear();
  fEvents.clear();
  fTimers.clear();
  fScrap.reset();
  fCursor = CursorState{};
  fActive = nullptr;
  fActivations.clear();
  fIdleHandler = nullptr;
  fQuitHandler = nullptr;
  fQuitPending = false;
  fIdleLimit = 600;
  fIdleSince = now();
  fRepeatedUpdates = 0;
  fLastUpdate = nullptr;
  fLastPresent = -1;
  gPresentPending = false;
  idleSchedule() = IdleSchedule{};
}

PixelBuffer WindowServer::composeScreen() {
  GrafPort screen;
  screen.create(fWidth, fHeight, 0xFF000000 | kDesktop);
  const PortSaver saved(&screen);
  const auto& order = fWindows.frontToBack();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const Window& w = **it;
    if (!w.visible) continue;
    drawFrame(w);
    blit(screen.pixels, w);
    drawFrameOverlay(w);
  }
  fMenuBar.draw(fWidth);
  return std::move(screen.pixels);
}

GrafPort& WindowServer::screenPort() {
  if (fScreenPort.width() != fWidth || fScreenPort.height() != fHeight) {
    fScreenPort.create(fWidth, fHeight, 0xFF000000 | kDesktop);
    fScreenPort.fetchPixels = [this](GrafPort& port) {
      const PixelBuffer screen = composeScreen();
      // Held over a change of screen size, the port takes the new size.
      const bool sameSize = port.width() == screen.width() && port.height() == screen.height();
      if (!sameSize && !port.resize(screen.width(), screen.height(), 0)) return;
      std::memcpy(port.pixels.data(), screen.data(), size_t(screen.rowBytes()) * size_t(screen.height()));
    };
  }
  return fScreenPort;
}

void WindowServer::presentIfDue(bool force) {
  if (fBackend->headless() || !fBackend->wantsPresent()) return;
  gPresentPending = true;
  if (!force && fLastPresent >= 0 && now() - fLastPresent < 1.0 / 60) return;
  fBackend->present(composeScreen());
  fLastPresent = now();
  gPresentPending = false;
}

void WindowServer::setActive(Window* w) {
  if (w == fActive) return;
  if (fActive) {
    fActive->hilited = fActive->layer == WindowLayer::Floating;
    fActivations.emplace_back(fActive, false);
  }
  fActive = w;
  if (w) {
    w->hilited = true;
    fActivations.emplace_back(w, true);
  }
}

void WindowServer::refreshActivation() { setActive(fWindows.frontNonFloating()); }

void WindowServer::forgetWindow(Window* w) {
  if (fActive == w) fActive = nullptr;
  fActivations.erase(
      std::remove_if(fActivations.begin(), fActivations.end(), [w](const auto& a) { return a.first == w; }),
      fActivations.end());
  QDState::get().forget(&w->port);
  fEvents.removeIf([w](const EventRecord& e) {
    return (e.what == updateEvt || e.what == activateEvt) && e.message == reinterpret_cast<uintptr_t>(w);
  });
  if (fLastUpdate == w) fLastUpdate = nullptr;
}

uint32_t WindowServer::ticks() const { return uint32_t(std::floor(now() * 60 + 1e-6)); }

void WindowServer::nullEventRecord(EventRecord& ev) const {
  ev = EventRecord{nullEvent, 0, ticks(), fInput.mouse, fInput.modifiers()};
}

bool WindowServer::updateEvent(EventRecord& ev) {
  for (Window* w : fWindows.frontToBack())
    if (w->visible && !w->update.empty()) {
      ev = EventRecord{updateEvt, reinterpret_cast<uintptr_t>(w), ticks(), fInput.mouse, fInput.modifiers()};
      return true;
    }
  return false;
}

bool WindowServer::takeQueued(EventMask mask, EventRecord& ev, bool remove) {
  if ((mask & activMask) && !fActivations.empty()) {
    const auto [w, on] = fActivations.front();
    ev = EventRecord{activateEvt, reinterpret_cast<uintptr_t>(w), ticks(), fInput.mouse,
                     EventModifiers(fInput.modifiers() | (on ? EventModifiers(activeFlag) : EventModifiers(0)))};
    if (remove) fActivations.pop_front();
    return true;
  }
  return fEvents.take(mask, ev, remove);
}

void WindowServer::noteEvent(const EventRecord& ev) {
  // What an event changed may want idle time (a caret that starts to
  // blink): one idle pass follows every event.
  if (ev.what != nullEvent) idleSchedule().owed = true;
  if (ev.what == updateEvt) {
    const auto* w = reinterpret_cast<const Window*>(ev.message);
    fRepeatedUpdates = w == fLastUpdate ? fRepeatedUpdates + 1 : 0;
    fLastUpdate = w;
    if (fBackend->headless() && fRepeatedUpdates > kMaxRepeatedUpdates)
      throw std::runtime_error("headless screen: update events of a window are never painted");
    return;
  }
  fRepeatedUpdates = 0;
  fLastUpdate = nullptr;
  if (ev.what != nullEvent) fIdleSince = now();
}

void WindowServer::postInputEvent(EventKind what, uint32_t message) {
  fEvents.post(EventRecord{what, message, ticks(), fInput.mouse, fInput.modifiers()});
}

bool WindowServer::postEvent(EventKind what, uintptr_t message) {
  return fEvents.post(EventRecord{what, message, ticks(), fInput.mouse, fInput.modifiers()});
}

bool WindowServer::consumeRaw() {
  const RawInput r = fRaw.front();
  fRaw.pop_front();
  fBackend->reachTime(r.when);
  fIdleSince = now();
  switch (r.kind) {
    case RawInput::Kind::MouseMove:
      fInput.mouse = r.where;
      if (fCursor.obscured) {
        fCursor.obscured = false;
        cursorChanged();
      }
      return false;
    case RawInput::Kind::MouseDown:
    case RawInput::Kind::MouseUp:
      fInput.mouse = r.where;
      fInput.button = r.kind == RawInput::Kind::MouseDown;
      postInputEvent(fInput.button ? mouseDown : mouseUp, 0);
      return true;
    case RawInput::Kind::KeyDown:
    case RawInput::Kind::KeyUp: {
      const bool down = r.kind == RawInput::Kind::KeyDown;
      fInput.setKey(r.key, down);
      const MacKey mac = macKeyFor(r.key);
      if (mac.modifier || (!mac.valid && r.macChar < 0)) return false;
      const uint8_t ch = r.macChar >= 0 ? uint8_t(r.macChar) : macCharFor(r.key, fInput.modifiers());
      const uint8_t code = mac.valid ? mac.code : macKeyFor(hostKeyForChar(ch)).code;
      postInputEvent(!down ? keyUp : r.repeat ? autoKey : keyDown, uint32_t(ch) | (uint32_t(code) << 8));
      return true;
    }
    case RawInput::Kind::Suspend:
    case RawInput::Kind::Resume:
      postInputEvent(osEvt,
                     (suspendResumeMessage << 24) | (r.kind == RawInput::Kind::Resume ? uint32_t(resumeFlag) : 0u));
      return true;
    case RawInput::Kind::Quit:
      if (fQuitHandler) fQuitHandler();
      return false;
  }
  return false;
}

void WindowServer::idle() {
  if (!fBackend->headless()) return;
  if (fIdleHandler) fIdleHandler();
  if (fRaw.empty() && now() - fIdleSince > fIdleLimit)
    throw std::runtime_error("headless screen: the event loop ran idle past its limit without input");
}

// The Mac's order: activate events, then posted events, then the input
// waiting to be taken (which becomes posted events), then updates, then
// null events.
bool WindowServer::nextEvent(EventMask mask, EventRecord& ev, uint32_t sleepTicks, bool remove) {
  const bool wantUpdates = mask & updateMask;
  if (!remove) {
    // Input the host has for us by now counts as waiting, though nothing
    // waits for more.
    fBackend->waitUntil(now(), fRaw);
    for (;;) {
      if (takeQueued(mask, ev, false)) return true;
      if (fRaw.empty() || fRaw.front().when > now()) break;
      consumeRaw();
    }
    if (wantUpdates && updateEvent(ev)) return true;
    nullEventRecord(ev);
    return false;
  }
  // Whatever the program drew since it last asked is shown before a wait.
  gPresentPending = true;
  const double start = now();
  const bool onDemand = sleepTicks == kSleepUntilIdleDue && !fBackend->headless();
  const double fixedDeadline = start + (sleepTicks == kSleepUntilIdleDue ? 1u : sleepTicks) / 60.0;
  // Asked for anew on every turn: a timer's callback may ask for idle time.
  auto deadline = [&] {
    const IdleSchedule& idle = idleSchedule();
    return !onDemand ? fixedDeadline : idle.owed ? start + 1.0 / 60 : idle.due;
  };
  // Composing the screen is the costly part of a pass: a wait with nothing
  // drawn since the last showing shows nothing again, and a change drawn
  // too soon after the last showing is shown when its frame is due.
  auto showBefore = [this](double until) {
    if (!gPresentPending || fBackend->headless() || !fBackend->wantsPresent()) return until;
    const double due = fLastPresent + 1.0 / 60;
    if (fLastPresent >= 0 && now() < due) return std::min(until, due);
    presentIfDue(true);
    return until;
  };
  for (;;) {
    // A timer that fired may have drawn.
    if (fTimers.nextFire() <= now()) gPresentPending = true;
    fTimers.fireDue(now());
    if (takeQueued(mask, ev, true)) {
      noteEvent(ev);
      return true;
    }
    if (!fRaw.empty() && fRaw.front().when <= now()) {
      if (consumeRaw()) continue;
      // A mouse movement comes back as one null event (unless a window
      // waits to be painted), so that hover tracking sees every step.
      if (wantUpdates && updateEvent(ev)) {
        noteEvent(ev);
        return true;
      }
      nullEventRecord(ev);
      noteEvent(ev);
      return false;
    }
    if (wantUpdates && updateEvent(ev)) {
      noteEvent(ev);
      return true;
    }
    if (now() >= deadline()) {
      if (fRaw.empty()) idle();
      nullEventRecord(ev);
      noteEvent(ev);
      return false;
    }
    double until = std::min(deadline(), fTimers.nextFire());
    if (!fRaw.empty()) until = std::min(until, fRaw.front().when);
    fBackend->waitUntil(showBefore(until), fRaw);
  }
}

void WindowServer::pollInput() {
  if (!fRaw.empty()) {
    consumeRaw();
    return;
  }
  if (fBackend->headless()) {
    // The script ended with the button held: let it go rather than
    // track forever.
    if (fInput.button) {
      fInput.button = false;
      postInputEvent(mouseUp, 0);
    }
    return;
  }
  presentIfDue();
  fBackend->waitUntil(now() + 1.0 / 60, fRaw);
  if (!fRaw.empty()) consumeRaw();
}

}  // namespace platform
