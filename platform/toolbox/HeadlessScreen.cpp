/*
 * Scripts the window server for tests. The input methods build RawInput records and pass them
 * through push, which stamps them with the script's time; runUntilIdle then draws them out as
 * events. Two times are in play: the script's, which says when the next input is due, and the back
 * end's clock, which says what time it is now.
 */
#include "platform/toolbox/HeadlessScreen.h"

#include <algorithm>

#include "platform/fonts/MacRoman.h"
#include "platform/quickdraw/PngCodec.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/HeadlessBackend.h"
#include "platform/toolbox/KeyboardMapping.h"
#include "platform/toolbox/WindowServer.h"

namespace platform {

namespace {

WindowServer& server() { return WindowServer::get(); }

RawInput mouseInput(RawInput::Kind kind, int h, int v) {
  RawInput r;
  r.kind = kind;
  r.where = Point{int16_t(v), int16_t(h)};
  return r;
}

// A macChar of -1 means that no character was given, only the key.
RawInput keyInput(RawInput::Kind kind, HostKey key, int16_t macChar = -1, bool repeat = false) {
  RawInput r;
  r.kind = kind;
  r.key = key;
  r.macChar = macChar;
  r.repeat = repeat;
  return r;
}

}  // namespace

HeadlessScreen::HeadlessScreen(int width, int height) { server().reset(width, height); }
HeadlessScreen::~HeadlessScreen() { server().reset(1024, 768); }

// The cast is unchecked, so it relies on the server's back end being a HeadlessBackend.
HeadlessBackend& HeadlessScreen::backend() const { return static_cast<HeadlessBackend&>(server().backend()); }

void HeadlessScreen::push(RawInput input) {
  // Stamps never run backwards or lag behind the clock: with script time 2.0 and the clock at 3.5,
  // the input gets 3.5.
  fScriptTime = std::max(fScriptTime, server().now());
  input.when = fScriptTime;
  server().rawInput().push_back(input);
}

void HeadlessScreen::mouseMove(int h, int v) { push(mouseInput(RawInput::Kind::MouseMove, h, v)); }
void HeadlessScreen::mouseDown(int h, int v) { push(mouseInput(RawInput::Kind::MouseDown, h, v)); }
void HeadlessScreen::mouseUp(int h, int v) { push(mouseInput(RawInput::Kind::MouseUp, h, v)); }

void HeadlessScreen::click(int h, int v) {
  mouseDown(h, v);
  mouseUp(h, v);
}

void HeadlessScreen::drag(Point from, Point to, int steps) {
  mouseDown(from.h, from.v);
  steps = std::max(1, steps);
  // Multiplying before dividing keeps rounding errors from adding up, so the last move lands
  // exactly on the target: 0 to 10 in 3 steps gives 3, 6, 10.
  for (int i = 1; i <= steps; ++i)
    mouseMove(from.h + (to.h - from.h) * i / steps, from.v + (to.v - from.v) * i / steps);
  mouseUp(to.h, to.v);
}

void HeadlessScreen::keyDown(HostKey key) { push(keyInput(RawInput::Kind::KeyDown, key)); }
void HeadlessScreen::keyUp(HostKey key) { push(keyInput(RawInput::Kind::KeyUp, key)); }
void HeadlessScreen::repeatKey(HostKey key) { push(keyInput(RawInput::Kind::KeyDown, key, -1, true)); }

void HeadlessScreen::typeKey(HostKey key) {
  keyDown(key);
  keyUp(key);
}

void HeadlessScreen::typeText(const std::string& utf8) {
  for (unsigned char c : MacRoman::fromUtf8(utf8)) {
    // The Mac's Return character is a carriage return, hence the swap. As c is unsigned, codes
    // above 127 stay positive and cannot be mistaken for the -1 of keyInput.
    const int16_t ch = c == '\n' ? int16_t('\r') : int16_t(c);
    push(keyInput(RawInput::Kind::KeyDown, HostKey::None, ch));
    push(keyInput(RawInput::Kind::KeyUp, HostKey::None, ch));
  }
}

void HeadlessScreen::suspend() { push(mouseInput(RawInput::Kind::Suspend, 0, 0)); }
void HeadlessScreen::resume() { push(mouseInput(RawInput::Kind::Resume, 0, 0)); }
void HeadlessScreen::quitRequest() { push(mouseInput(RawInput::Kind::Quit, 0, 0)); }

// Only the script's time moves, and successive waits add up: two waits of 30 ticks put the next
// input a full second later.
void HeadlessScreen::wait(uint32_t ticks) { fScriptTime = std::max(fScriptTime, server().now()) + ticks / 60.0; }

// Moves the clock but not fScriptTime, which catches up at the next push or wait.
void HeadlessScreen::passTime(uint32_t ticks) { backend().reachTime(server().now() + ticks / 60.0); }

size_t HeadlessScreen::pendingInput() const { return server().rawInput().size(); }

int HeadlessScreen::runUntilIdle(const std::function<void(EventRecord&)>& dispatch, int maxEvents) {
  int count = 0;
  while (count < maxEvents) {
    EventRecord ev;
    // Noted before the call because the call may use up the last input and still return a null
    // event; the loop then goes round once more.
    const bool hadInput = !server().rawInput().empty();
    const bool got = WaitNextEvent(everyEvent, &ev, 1, nullptr);
    if (dispatch) dispatch(ev);
    ++count;
    // A null event with no input before or after it: nothing is left.
    if (!got && !hadInput && server().rawInput().empty()) break;
  }
  return count;
}

PixelBuffer HeadlessScreen::screen() const { return server().composeScreen(); }

bool HeadlessScreen::saveScreen(const std::string& path, std::string* error) const {
  return writePngFile(path, screen(), error);
}

std::vector<WindowRef> HeadlessScreen::windowsFrontToBack() const { return server().windows().frontToBack(); }
std::string HeadlessScreen::clipboard() const { return backend().clipboardText(); }
void HeadlessScreen::setClipboard(const std::string& utf8) { backend().setClipboardText(utf8); }
int HeadlessScreen::beeps() const { return backend().beeps(); }
const CursorState& HeadlessScreen::cursor() const { return backend().cursor(); }
double HeadlessScreen::now() const { return server().now(); }

}  // namespace platform
