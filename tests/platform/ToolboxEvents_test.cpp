#include "ToolboxSupport.h"

using platform::HostKey;
using ToolboxEvents = ToolboxTest;
using Strings = std::vector<std::string>;

namespace {

// The next event, waiting up to a second of the script's time for it.
EventRecord next(EventMask mask = everyEvent) {
  EventRecord ev;
  WaitNextEvent(mask, &ev, 60, nullptr);
  return ev;
}

bool keyInMap(uint8_t code) {
  KeyMap keys;
  GetKeys(keys);
  return (keys[code / 8] >> (code % 8)) & 1;
}

}  // namespace

// The host's modifier keys as the Mac's: Ctrl is Command, Alt is Option,
// Super is Control; both sides of each count.
TEST_F(ToolboxEvents, ModifierKeysMapToTheMacs) {
  struct Case {
    HostKey key;
    EventModifiers bit;
    uint8_t code;
  } cases[] = {
      {HostKey::LeftCtrl, cmdKey, kVK_Command},      {HostKey::RightCtrl, cmdKey, kVK_Command},
      {HostKey::LeftAlt, optionKey, kVK_Option},     {HostKey::RightAlt, optionKey, kVK_Option},
      {HostKey::LeftSuper, controlKey, kVK_Control}, {HostKey::RightShift, shiftKey, kVK_Shift},
      {HostKey::CapsLock, alphaLock, kVK_CapsLock},
  };
  for (const Case& c : cases) {
    screen.keyDown(c.key);
    EXPECT_EQ(next().what, nullEvent);  // modifier keys alone make no event
    EXPECT_EQ(GetCurrentKeyModifiers() & (cmdKey | optionKey | controlKey | shiftKey | alphaLock), c.bit);
    EXPECT_TRUE(keyInMap(c.code));
    screen.keyUp(c.key);
    next();
    EXPECT_FALSE(keyInMap(c.code));
  }
  // Holding both sides and letting one go keeps the key down.
  screen.keyDown(HostKey::LeftCtrl);
  screen.keyDown(HostKey::RightCtrl);
  screen.keyUp(HostKey::LeftCtrl);
  screen.keyDown(HostKey::Space);
  EXPECT_EQ(run(), (Strings{"keyDown  "}));
  EXPECT_TRUE(keyInMap(kVK_Command));
  EXPECT_TRUE(keyInMap(kVK_Space));
  EXPECT_EQ(GetCurrentKeyModifiers() & cmdKey, cmdKey);
}

TEST_F(ToolboxEvents, KeysTypeCharactersWithTheirCodes) {
  screen.typeKey(HostKey::A);
  screen.keyDown(HostKey::LeftShift);
  screen.typeKey(HostKey::Digit1);
  screen.keyUp(HostKey::LeftShift);
  screen.keyDown(HostKey::LeftCtrl);
  screen.typeKey(HostKey::Q);
  screen.keyUp(HostKey::LeftCtrl);
  screen.repeatKey(HostKey::Left);
  screen.typeText("\xC3\xA9\n");  // e acute and a line break
  EXPECT_EQ(run(), (Strings{"keyDown a", "keyUp a", "keyDown !", "keyUp !", "keyDown q", "keyUp q", "autoKey #28",
                            "keyDown #142", "keyUp #142", "keyDown #13", "keyUp #13"}));

  screen.keyDown(HostKey::LeftCtrl);
  screen.keyDown(HostKey::Q);
  next();
  const EventRecord q = next();
  EXPECT_EQ(q.what, keyDown);
  EXPECT_EQ((q.message & keyCodeMask) >> 8, kVK_ANSI_Q);
  EXPECT_EQ(q.modifiers & cmdKey, cmdKey);
}

TEST_F(ToolboxEvents, EveryMouseMoveIsOneNullEvent) {
  screen.mouseMove(10, 30);
  screen.mouseMove(11, 31);
  const EventRecord a = next(), b = next();
  EXPECT_EQ(a.what, nullEvent);
  EXPECT_EQ(a.where.h, 10);
  EXPECT_EQ(b.where.h, 11);
  EXPECT_EQ(b.modifiers & btnState, btnState);
}

// Scripted pauses are time on the screen's clock, which only moves when the
// script or a wait says so.
TEST_F(ToolboxEvents, TimeComesFromTheScript) {
  EXPECT_EQ(TickCount(), 0u);
  screen.click(5, 30);
  screen.wait(25);
  screen.click(5, 30);
  const EventRecord d1 = next(mDownMask);
  const EventRecord d2 = next(mDownMask);
  EXPECT_EQ(d1.when, 0u);
  EXPECT_EQ(d2.when, 25u);
  EXPECT_LT(d2.when - d1.when, GetDblTime());
  uint32_t after = 0;
  Delay(10, &after);
  EXPECT_EQ(after, 35u);
}

TEST_F(ToolboxEvents, MasksLeaveOtherEventsQueued) {
  screen.click(7, 40);
  screen.typeKey(HostKey::B);
  EventRecord ev;
  ASSERT_TRUE(EventAvail(keyDownMask, &ev));
  EXPECT_EQ(describe(ev), "keyDown b");
  ASSERT_TRUE(GetNextEvent(keyDownMask, &ev));
  EXPECT_EQ(describe(ev), "keyDown b");
  FlushEvents(mUpMask, 0);
  EXPECT_EQ(run(), (Strings{"mouseDown 7,40", "keyUp b"}));
  EXPECT_EQ(PostEvent(kHighLevelEvent, 42), noErr);
  ASSERT_TRUE(GetNextEvent(highLevelEventMask, &ev));
  EXPECT_EQ(ev.message, 42u);
  screen.suspend();
  screen.resume();
  EXPECT_EQ(run(), (Strings{"suspend", "resume"}));
}

// While the button is held each poll takes one step of the script, so a
// tracking loop sees every movement; the release ends it and stays queued.
TEST_F(ToolboxEvents, TrackingLoopsSeeOneStepPerPoll) {
  makeWindow("W", 10, 40, 200, 200);
  run();
  SetPort(GetWindowPort(FrontWindow()));
  screen.drag(Point{/*v*/ 50, /*h*/ 20}, Point{80, 50}, 3);
  ASSERT_EQ(next(mDownMask | mUpMask).what, mouseDown);
  Strings seen;
  while (StillDown()) {
    Point p;
    GetMouse(&p);
    seen.push_back(std::to_string(p.h) + "," + std::to_string(p.v));
  }
  EXPECT_EQ(seen, (Strings{"20,20", "30,30", "40,40"}));
  EXPECT_EQ(describe(next(mUpMask)), "mouseUp 50,80");

  // A script that ends with the button held lets it go.
  screen.mouseDown(30, 60);
  next();
  EXPECT_FALSE(StillDown());
  EXPECT_EQ(next(mUpMask).what, mouseUp);
  EXPECT_FALSE(Button());
}

namespace {

// A screen shown elsewhere: its host input arrives while the program
// runs, and the back end hands it over whenever it is asked for input.
class ArrivingInput : public platform::ScreenBackend {
 public:
  bool headless() const override { return false; }
  double now() const override { return 0; }
  void waitUntil(double, platform::RawInputQueue& queue) override {
    for (const platform::RawInput& r : arrived) queue.push_back(r);
    arrived.clear();
  }
  std::string clipboardText() override { return {}; }
  void setClipboardText(const std::string&) override {}
  std::vector<platform::RawInput> arrived;
};

}  // namespace

// Looking for an event takes in the input that has arrived by then, so
// that a loop that only looks (playback) sees the user's key.
TEST_F(ToolboxEvents, LookingForAnEventTakesInArrivedInput) {
  auto backend = std::make_unique<ArrivingInput>();
  ArrivingInput& input = *backend;
  platform::WindowServer::get().reset(320, 240, std::move(backend));
  EventRecord ev;
  EXPECT_FALSE(EventAvail(keyDownMask, &ev));
  platform::RawInput key;
  key.kind = platform::RawInput::Kind::KeyDown;
  key.key = HostKey::B;
  input.arrived.push_back(key);
  ASSERT_TRUE(EventAvail(keyDownMask, &ev));
  EXPECT_EQ(describe(ev), "keyDown b");
  ASSERT_TRUE(GetNextEvent(keyDownMask, &ev)) << "still there to take";
}
