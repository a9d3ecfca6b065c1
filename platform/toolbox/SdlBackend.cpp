#include "platform/toolbox/SdlBackend.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <iterator>
#include <thread>

#include "platform/fonts/MacRoman.h"
#include "platform/toolbox/KeyboardMapping.h"

namespace platform {

namespace {

HostKey hostKeyOf(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return HostKey(int(HostKey::A) + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return HostKey(int(HostKey::Digit1) + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return HostKey(int(HostKey::F1) + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    case SDL_SCANCODE_0: return HostKey::Digit0;
    case SDL_SCANCODE_MINUS: return HostKey::Minus;
    case SDL_SCANCODE_EQUALS: return HostKey::Equals;
    case SDL_SCANCODE_LEFTBRACKET: return HostKey::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return HostKey::RightBracket;
    case SDL_SCANCODE_BACKSLASH: return HostKey::Backslash;
    case SDL_SCANCODE_SEMICOLON: return HostKey::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return HostKey::Quote;
    case SDL_SCANCODE_COMMA: return HostKey::Comma;
    case SDL_SCANCODE_PERIOD: return HostKey::Period;
    case SDL_SCANCODE_SLASH: return HostKey::Slash;
    case SDL_SCANCODE_GRAVE: return HostKey::Grave;
    case SDL_SCANCODE_SPACE: return HostKey::Space;
    case SDL_SCANCODE_RETURN: return HostKey::Return;
    case SDL_SCANCODE_KP_ENTER: return HostKey::KeypadEnter;
    case SDL_SCANCODE_TAB: return HostKey::Tab;
    case SDL_SCANCODE_ESCAPE: return HostKey::Escape;
    case SDL_SCANCODE_BACKSPACE: return HostKey::Backspace;
    case SDL_SCANCODE_DELETE: return HostKey::Delete;
    case SDL_SCANCODE_INSERT: return HostKey::Insert;
    case SDL_SCANCODE_LEFT: return HostKey::Left;
    case SDL_SCANCODE_RIGHT: return HostKey::Right;
    case SDL_SCANCODE_UP: return HostKey::Up;
    case SDL_SCANCODE_DOWN: return HostKey::Down;
    case SDL_SCANCODE_HOME: return HostKey::Home;
    case SDL_SCANCODE_END: return HostKey::End;
    case SDL_SCANCODE_PAGEUP: return HostKey::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return HostKey::PageDown;
    case SDL_SCANCODE_LSHIFT: return HostKey::LeftShift;
    case SDL_SCANCODE_RSHIFT: return HostKey::RightShift;
    case SDL_SCANCODE_LCTRL: return HostKey::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return HostKey::RightCtrl;
    case SDL_SCANCODE_LALT: return HostKey::LeftAlt;
    case SDL_SCANCODE_RALT: return HostKey::RightAlt;
    case SDL_SCANCODE_LGUI: return HostKey::LeftSuper;
    case SDL_SCANCODE_RGUI: return HostKey::RightSuper;
    case SDL_SCANCODE_CAPSLOCK: return HostKey::CapsLock;
    default: return HostKey::None;
  }
}

SDL_SystemCursor systemCursorOf(ThemeCursor theme) {
  switch (theme) {
    case kThemeIBeamCursor: return SDL_SYSTEM_CURSOR_IBEAM;
    case kThemeCrossCursor:
    case kThemePlusCursor: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case kThemeWatchCursor:
    case kThemeSpinningCursor: return SDL_SYSTEM_CURSOR_WAIT;
    case kThemeClosedHandCursor:
    case kThemeOpenHandCursor:
    case kThemePointingHandCursor: return SDL_SYSTEM_CURSOR_HAND;
    case kThemeResizeLeftRightCursor: return SDL_SYSTEM_CURSOR_SIZEWE;
    case kThemeNotAllowedCursor: return SDL_SYSTEM_CURSOR_NO;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

RawInput input(RawInput::Kind kind, double when) {
  RawInput r;
  r.kind = kind;
  r.when = when;
  return r;
}

// A termination signal becomes the host's request to quit, as closing the
// window is, and it comes at once: the program waits in SDL for as long as
// nothing is due, and a signal alone would not end that wait. SDL's own
// handlers would do the first part but displace the program's (the one
// that notes the signal), and only for SIGINT and SIGTERM: ours runs the
// program's handler after its own work, and takes SIGHUP too when the
// program watches it.
class TerminationWake {
 public:
  static void open() {
    if (fUsers++ > 0) return;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    fRead = ends[0];
    fWrite = ends[1];
    fcntl(fWrite, F_SETFL, O_NONBLOCK);
    // Signals reach the other threads, never this one: its read is only
    // for the wake.
    sigset_t block, old;
    sigemptyset(&block);
    for (int s : kSignals) sigaddset(&block, s);
    pthread_sigmask(SIG_BLOCK, &block, &old);
    fThread = std::thread(relay, fRead);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    for (size_t i = 0; i < std::size(kSignals); ++i) take(i);
  }

  static void close() {
    if (fUsers == 0 || --fUsers > 0) return;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
      if (!fTaken[i]) continue;
      struct sigaction current = {};
      sigaction(kSignals[i], nullptr, &current);
      // A handler installed after ours stays: it may be chaining to it, so
      // ours stays too (it does nothing more once the wake has gone).
      if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == onSignal)
        sigaction(kSignals[i], &fPrevious[i], nullptr);
      fTaken[i] = false;
    }
    const char stop = 0;
    const int write = fWrite;
    fWrite = -1;
    // Full (the relay behind on many signals), the pipe has room again soon.
    while (::write(write, &stop, 1) < 0 && (errno == EINTR || errno == EAGAIN)) {
    }
    if (fThread.joinable()) fThread.join();
    ::close(write);
    ::close(fRead);
    fRead = -1;
  }

 private:
  static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

  static void take(size_t i) {
    struct sigaction current = {};
    if (sigaction(kSignals[i], nullptr, &current) != 0) return;
    const bool handled = (current.sa_flags & SA_SIGINFO)
                             ? current.sa_sigaction != nullptr
                             : current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN;
    const bool byDefault = !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_DFL;
    // Ignored stays ignored; SIGHUP left to its default still ends the
    // program, as SDL leaves it.
    if (!handled && !(byDefault && kSignals[i] != SIGHUP)) return;
    struct sigaction ours = {};
    ours.sa_sigaction = onSignal;
    sigemptyset(&ours.sa_mask);
    // No SA_RESTART: a wait in progress returns early.
    ours.sa_flags = SA_SIGINFO;
    fPrevious[i] = current;
    fTaken[i] = sigaction(kSignals[i], &ours, nullptr) == 0;
  }

  static void onSignal(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    const char wake = 1;
    if (fWrite >= 0) (void)!::write(fWrite, &wake, 1);
    for (size_t i = 0; i < std::size(kSignals); ++i) {
      if (kSignals[i] != signal) continue;
      const struct sigaction& before = fPrevious[i];
      if (before.sa_flags & SA_SIGINFO) {
        if (before.sa_sigaction) before.sa_sigaction(signal, info, context);
      } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(signal);
      }
    }
    errno = savedErrno;
  }

  // Each signal becomes SDL's quit event, which also ends SDL's wait.
  static void relay(int readEnd) {
    for (;;) {
      char c = 0;
      const ssize_t n = ::read(readEnd, &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || c == 0) return;
      SDL_Event quit = {};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  }

  static inline int fUsers = 0;
  static inline int fRead = -1;
  static inline volatile sig_atomic_t fWrite = -1;
  static inline std::thread fThread;
  static inline struct sigaction fPrevious[std::size(kSignals)] = {};
  static inline bool fTaken[std::size(kSignals)] = {};
};

}  // namespace

struct SdlBackend::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_Cursor* cursor = nullptr;
  int width = 0, height = 0;
  uint64_t start = 0;
  // A printable key waits for its text, which brings the character.
  HostKey pendingKey = HostKey::None;

  bool wakesOnSignals = false;

  ~Impl() {
    // The relay pushes into SDL's queue: it stops before SDL does.
    if (wakesOnSignals) TerminationWake::close();
    if (cursor) SDL_FreeCursor(cursor);
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    // SDL is ours alone in the process: quitting it whole also lets go
    // of what it holds besides video (its desktop bus connection).
    SDL_Quit();
  }

  double now() const { return double(SDL_GetTicks64() - start) / 1000.0; }

  // The last screen shown, shown again where the window system lost it.
  void showAgain() {
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }

  void translate(const SDL_Event& e, RawInputQueue& queue) {
    const double t = now();
    switch (e.type) {
      case SDL_MOUSEMOTION: {
        RawInput r = input(RawInput::Kind::MouseMove, t);
        r.where = Point{int16_t(e.motion.y), int16_t(e.motion.x)};
        queue.push_back(r);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT) break;
        RawInput r = input(e.type == SDL_MOUSEBUTTONDOWN ? RawInput::Kind::MouseDown : RawInput::Kind::MouseUp, t);
        r.where = Point{int16_t(e.button.y), int16_t(e.button.x)};
        queue.push_back(r);
        break;
      }
      case SDL_KEYDOWN: {
        const HostKey key = hostKeyOf(e.key.keysym.scancode);
        if (key == HostKey::None) break;
        const MacKey mac = macKeyFor(key);
        const bool commandOrControl = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
        if (mac.plain >= 0x20 && mac.plain < 0x7F && !commandOrControl && !e.key.repeat) {
          pendingKey = key;
          break;
        }
        RawInput r = input(RawInput::Kind::KeyDown, t);
        r.key = key;
        r.repeat = e.key.repeat != 0;
        queue.push_back(r);
        break;
      }
      case SDL_TEXTINPUT: {
        for (unsigned char c : MacRoman::fromUtf8(e.text.text)) {
          RawInput r = input(RawInput::Kind::KeyDown, t);
          r.key = pendingKey;
          r.macChar = int16_t(c);
          pendingKey = HostKey::None;
          queue.push_back(r);
        }
        break;
      }
      case SDL_KEYUP: {
        const HostKey key = hostKeyOf(e.key.keysym.scancode);
        if (key == HostKey::None) break;
        if (pendingKey == key) {
          // The key typed no text (a dead key): it still went down.
          RawInput down = input(RawInput::Kind::KeyDown, t);
          down.key = key;
          queue.push_back(down);
          pendingKey = HostKey::None;
        }
        RawInput r = input(RawInput::Kind::KeyUp, t);
        r.key = key;
        queue.push_back(r);
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) queue.push_back(input(RawInput::Kind::Suspend, t));
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) queue.push_back(input(RawInput::Kind::Resume, t));
        // The screen is shown only when it changes: uncovered or
        // restored, the window shows it again.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          showAgain();
        break;
      case SDL_QUIT: queue.push_back(input(RawInput::Kind::Quit, t)); break;
      default: break;
    }
  }
};

std::unique_ptr<SdlBackend> SdlBackend::open(int width, int height, std::string* error) {
  SDL_SetMainReady();
  // The screen goes out through the window system's own framebuffer, never
  // through an OpenGL one: SDL's context, current on this thread, would keep
  // the previews' own OpenGL contexts from being made current (or, made
  // current over it, leave the screen unshown).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Termination signals are ours to turn into a quit request (below).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->width = width;
  impl->height = height;
  impl->start = SDL_GetTicks64();
  impl->window = SDL_CreateWindow("Halvoren", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  // The software renderer, for the same reason: the screen is a pixel
  // buffer shown as it is.
  if (impl->window) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
  if (impl->renderer)
    impl->texture =
        SDL_CreateTexture(impl->renderer, SDL_PIXELFORMAT_ARGB32, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!impl->texture) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  SDL_StartTextInput();
  TerminationWake::open();
  impl->wakesOnSignals = true;
  return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(impl)));
}

SdlBackend::SdlBackend(std::unique_ptr<Impl> impl) : fImpl(std::move(impl)) {}
SdlBackend::~SdlBackend() = default;

double SdlBackend::now() const { return fImpl->now(); }

void SdlBackend::waitUntil(double time, RawInputQueue& queue) {
  SDL_Event e;
  const double wait = time - now();
  // Rounded up: waking before the time would only wait again.
  if (wait > 0 && SDL_WaitEventTimeout(&e, int(std::min(std::ceil(wait * 1000.0), 1000.0)))) fImpl->translate(e, queue);
  while (SDL_PollEvent(&e)) fImpl->translate(e, queue);
}

void SdlBackend::present(const PixelBuffer& screen) {
  // Our pixels are bytes alpha, red, green, blue: SDL's ARGB32 order.
  SDL_UpdateTexture(fImpl->texture, nullptr, screen.data(), screen.rowBytes());
  SDL_RenderClear(fImpl->renderer);
  SDL_RenderCopy(fImpl->renderer, fImpl->texture, nullptr, nullptr);
  SDL_RenderPresent(fImpl->renderer);
}

std::string SdlBackend::clipboardText() {
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

void SdlBackend::setClipboardText(const std::string& utf8) { SDL_SetClipboardText(utf8.c_str()); }

void SdlBackend::setCursor(const CursorState& cursor) {
  SDL_Cursor* next = nullptr;
  if (cursor.custom) {
    // The classic cursor's bits are SDL's: data 1 black, mask 1 opaque.
    uint8_t data[32], mask[32];
    for (int i = 0; i < 16; ++i) {
      data[2 * i] = uint8_t(cursor.bits.data[i] >> 8);
      data[2 * i + 1] = uint8_t(cursor.bits.data[i]);
      mask[2 * i] = uint8_t(cursor.bits.mask[i] >> 8);
      mask[2 * i + 1] = uint8_t(cursor.bits.mask[i]);
    }
    next = SDL_CreateCursor(data, mask, 16, 16, std::clamp<int>(cursor.bits.hotSpot.h, 0, 15),
                            std::clamp<int>(cursor.bits.hotSpot.v, 0, 15));
  } else {
    next = SDL_CreateSystemCursor(systemCursorOf(cursor.theme));
  }
  if (next) {
    SDL_SetCursor(next);
    if (fImpl->cursor) SDL_FreeCursor(fImpl->cursor);
    fImpl->cursor = next;
  }
  SDL_ShowCursor(cursor.visible() ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace platform
