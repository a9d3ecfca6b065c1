/*
 * Feeds scripted mouse and keyboard input through the event loop and checks which window hears
 * which call, in what order and in whose coordinates. Scene builds a top window with two children,
 * a and b, whose handlers write into one shared CallLog. Tests queue input on the screen and then
 * take it with run(), or with a single step() where it matters that one event does the work. The
 * log is cleared after any setup that would add calls of its own. Tests that install menus or a
 * hook take them out again before they end.
 */
#include <gtest/gtest.h>

#include "platform/toolbox/Menus.h"
#include "platform/toolbox/WindowServer.h"
#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/toolkit/qrServiceHooks.h"

using namespace toolkittest;

namespace {

// The top window's content lies at 40, 60 on the screen.
constexpr int kLeft = 40, kTop = 60;

struct Scene {
  // In top-window coordinates a covers 10 to 60 across and b covers 100 to 150, both from 10 to 60
  // down. A point at 20, 20 is thus 10, 10 inside a.
  Scene()
      : top(log, "top", qrRect(kLeft, kTop, kLeft + 300, kTop + 200)),
        a(log, "a", qrRect(10, 10, 60, 60), &top),
        b(log, "b", qrRect(100, 10, 150, 60), &top) {
    s.run();  // activation and the first paint
    log.clear();
  }
  // A screen point from top-window coordinates.
  int x(int tx) const { return kLeft + tx; }
  int y(int ty) const { return kTop + ty; }

  // Order matters: the screen and the log must exist before the windows that use them, and
  // destruction in reverse takes the children before their parent.
  Screen s;
  CallLog log;
  TopWindow top;
  LoggingWindow a, b;
};

TEST(qrEvent, ANullEventWithoutMovementOnlyIdles) {
  Scene sc;
  sc.s.screen.mouseMove(sc.x(20), sc.y(20));
  sc.s.run();
  // The move into a has been dealt with by now, so the next step finds the pointer where it was.
  sc.log.clear();
  sc.s.step();
  EXPECT_EQ(callsOf(sc.log, "idle"), (std::vector<std::string>{"a", "b", "top"}));  // children first
  EXPECT_TRUE(callsOf(sc.log, "move").empty());
}

TEST(qrEvent, HoverLeavesOneWindowBeforeEnteringTheNext) {
  Scene sc;
  sc.s.screen.mouseMove(sc.x(20), sc.y(25));
  sc.s.run();
  // Each window hears the point in its own coordinates. For 120, 25 the window being left, a,
  // hears 120 - 10 = 110, and b hears 120 - 100 = 20; y is 25 - 10 = 15 for both.
  sc.s.screen.mouseMove(sc.x(120), sc.y(25));
  sc.s.run();
  std::vector<Call> moves;
  std::vector<std::string> who;
  for (const auto& [name, call] : sc.log)
    if (call.what == "move") {
      who.push_back(name);
      moves.push_back(call);
    }
  // The top window had the pointer before (at the screen's corner).
  ASSERT_EQ(who, (std::vector<std::string>{"top", "a", "a", "b"}));
  EXPECT_EQ(moves[0], (Call{"move", 20, 25, eEventMouseMove}));
  EXPECT_EQ(moves[1], (Call{"move", 10, 15, eEventMouseMove}));
  EXPECT_EQ(moves[2], (Call{"move", 110, 15, eEventMouseMove}));  // outside a: it sees the pointer go
  EXPECT_EQ(moves[3], (Call{"move", 20, 15, eEventMouseMove}));

  // While a window holds the capture, it alone hears about moves.
  sc.log.clear();
  sc.a.SetCapture();
  // This point lies inside b, and the next one outside both children, yet a hears both.
  sc.s.screen.mouseMove(sc.x(130), sc.y(30));
  sc.s.screen.mouseMove(sc.x(200), sc.y(100));
  sc.s.run();
  EXPECT_EQ(callsOf(sc.log, "move"), (std::vector<std::string>{"a", "a"}));
  Call last;
  for (const auto& entry : sc.log)
    if (entry.second.what == "move") last = entry.second;
  // 200 - 10 and 100 - 10: the captured position is still relative to a, far outside its 50 by 50
  // area.
  EXPECT_EQ(last, (Call{"move", 190, 90, eEventMouseMove}));
}

TEST(qrEvent, DoubleClicksNeedTimeAndPlace) {
  struct Case {
    const char* what;
    // The offsets are horizontal distances from the click before, and the waits are the pauses
    // before the second and third clicks. A wait2 of 0 means there is no third click.
    int dx1, wait1, dx2, wait2;
    std::vector<std::string> calls;
  };
  // In "third after a double" the last click comes 20 + 15 = 35 after the first, so it is a plain
  // down although only 15 have passed since the second. In "third soon enough" 10 + 10 = 20 is
  // still in time, and a second double follows.
  const Case cases[] = {
      {"4 pixels apart", 4, 10, 0, 0, {"down", "up", "double", "up"}},
      {"5 pixels apart", 5, 10, 0, 0, {"down", "up", "down", "up"}},
      {"too late", 0, 31, 0, 0, {"down", "up", "down", "up"}},
      // A third click is timed against the first of the pair before it.
      {"third after a double", 0, 20, 0, 15, {"down", "up", "double", "up", "down", "up"}},
      {"third soon enough", 0, 10, 0, 10, {"down", "up", "double", "up", "double", "up"}},
  };
  for (const Case& c : cases) {
    Scene sc;
    sc.s.screen.click(sc.x(20), sc.y(20));
    sc.s.run();
    sc.s.screen.wait(c.wait1);
    sc.s.screen.click(sc.x(20 + c.dx1), sc.y(20));
    sc.s.run();
    if (c.wait2) {
      sc.s.screen.wait(c.wait2);
      sc.s.screen.click(sc.x(20 + c.dx1 + c.dx2), sc.y(20));
      sc.s.run();
    }
    std::vector<std::string> calls;
    for (const auto& [name, call] : sc.log)
      if (call.what != "move" && call.what != "idle") {
        EXPECT_EQ(name, "a");
        calls.push_back(call.what);
      }
    EXPECT_EQ(calls, c.calls) << c.what;
  }
}

TEST(qrEvent, AClickOnAnInactiveWindowOnlyActivatesIt) {
  Scene sc;
  // A log of its own keeps this window's calls apart from those of the scene.
  CallLog otherLog;
  TopWindow other(otherLog, "other", qrRect(400, 300, 500, 400));  // plain windows open behind
  sc.s.run();
  ASSERT_EQ(FrontWindow(), sc.top.GetPlatformWindow());
  // The point lies in the other window, 400 to 500 by 300 to 400, and clear of the top window,
  // which ends at 340, 260.
  sc.s.screen.click(450, 350);
  sc.s.run();
  EXPECT_TRUE(callsOf(otherLog, "down").empty());
  EXPECT_EQ(FrontWindow(), other.GetPlatformWindow());
  // No wait separates the two clicks, yet this one is expected as a plain down: the click that
  // activated the window does not count as the first half of a double-click.
  sc.s.screen.click(450, 350);
  sc.s.run();
  EXPECT_EQ(callsOf(otherLog, "down"), (std::vector<std::string>{"other"}));
}

TEST(qrEvent, APressRunsToCompletionInsideOneEvent) {
  for (bool moveWhilePressed : {false, true}) {
    Scene sc;
    sc.a.SetMoveWhilePressed(moveWhilePressed);
    sc.s.screen.mouseDown(sc.x(20), sc.y(20));
    sc.s.screen.mouseMove(sc.x(20), sc.y(20));  // the mouse stands still
    sc.s.screen.mouseMove(sc.x(20), sc.y(20));
    sc.s.screen.mouseMove(sc.x(30), sc.y(22));
    sc.s.screen.mouseMove(sc.x(90), sc.y(22));  // out of a: still a's press
    sc.s.screen.mouseUp(sc.x(90), sc.y(22));
    // All the input is queued beforehand and one step must use it up. The press keeps reading
    // events itself until the button is released.
    sc.s.step();
    EXPECT_EQ(sc.s.screen.pendingInput(), 0u);
    std::vector<Call> calls;
    for (const auto& [name, call] : sc.log)
      if (call.what != "idle") {
        EXPECT_EQ(name, "a");
        calls.push_back(call);
      }
    std::vector<Call> want = {{"down", 10, 10, eEventMouseDown}};
    // The two moves that stay on the spot are reported only to a window that asked for moves while
    // pressed; real movement is reported either way.
    if (moveWhilePressed) {
      want.push_back({"move", 10, 10, eEventMouseMove});
      want.push_back({"move", 10, 10, eEventMouseMove});
    }
    want.push_back({"move", 20, 12, eEventMouseMove});
    want.push_back({"move", 80, 12, eEventMouseMove});
    want.push_back({"up", 80, 12, eEventMouseUp});
    EXPECT_EQ(calls, want) << "move while pressed: " << moveWhilePressed;
  }
}

TEST(qrEvent, CommandKeysGoToMenusOnlyWhenAnItemAnswers) {
  Scene sc;
  Str255 title, items;
  c2pstrcpy(title, "File");
  // In this notation ; separates the items and / gives the key equivalent, so Close is item 2 and
  // answers to W.
  c2pstrcpy(items, "Open/O;Close/W");
  MenuRef menu = NewMenu(128, title);
  AppendMenu(menu, items);
  InsertMenu(menu, 0);
  sc.top.SetFocusWindow(&sc.b);
  sc.s.run();
  sc.log.clear();

  sc.s.screen.keyDown(platform::HostKey::LeftCtrl);  // the host's Ctrl is Command
  sc.s.screen.typeKey(platform::HostKey::W);
  sc.s.screen.typeKey(platform::HostKey::J);    // no item has it
  sc.s.screen.repeatKey(platform::HostKey::W);  // repeats never choose items
  sc.s.screen.keyUp(platform::HostKey::LeftCtrl);
  sc.s.screen.typeKey(platform::HostKey::O);
  sc.s.run();
  std::vector<std::pair<std::string, Call>> keys;
  for (const auto& entry : sc.log)
    if (entry.second.what != "idle" && entry.second.what != "move") keys.push_back(entry);
  // A menu choice carries the menu ID in the high word and the item in the low one, here 128 and
  // 2. The menu takes only the press of W; its release still goes to b. J matches no item and so
  // arrives as a key, as does the repeated W, which is told apart by eEventPlatform. O comes after
  // Ctrl is up and is an ordinary key.
  const std::vector<std::pair<std::string, Call>> want = {
      {"top", {"menu", 0, 0, 0, (128 << 16) | 2}}, {"b", {"keyup", 0, 0, eEventPlatform, 'w'}},
      {"b", {"key", 0, 0, eEventKeyDown, 'j'}},    {"b", {"keyup", 0, 0, eEventPlatform, 'j'}},
      {"b", {"key", 0, 0, eEventPlatform, 'w'}},   {"b", {"key", 0, 0, eEventKeyDown, 'o'}},
      {"b", {"keyup", 0, 0, eEventPlatform, 'o'}},
  };
  EXPECT_EQ(keys, want);
  DisposeMenu(menu);
}

// Counts the calls of the hooks below, which capture nothing and so need a variable outside the
// test. It outlives a test, so each one that counts sets it to 0 first.
int gMenusAdjusted = 0;

TEST(qrEvent, MenusAreBroughtUpToDateBeforeTracking) {
  Scene sc;
  Str255 title, items;
  c2pstrcpy(title, "File");
  c2pstrcpy(items, "Open");
  MenuRef menu = NewMenu(128, title);
  AppendMenu(menu, items);
  InsertMenu(menu, 0);
  SetAdjustMenusForContextHook([] { ++gMenusAdjusted; });
  gMenusAdjusted = 0;
  sc.s.screen.click(20, 10);  // on the title, released there: nothing chosen
  sc.s.run();
  // Taken out before the checks, so that later tests do not run it.
  SetAdjustMenusForContextHook(nullptr);
  EXPECT_EQ(gMenusAdjusted, 1);
  // Tracking that ends without a choice is still passed to the top window, with 0 as the choice.
  EXPECT_EQ(callsOf(sc.log, "menu"), (std::vector<std::string>{"top"}));
  for (const auto& entry : sc.log) {
    if (entry.second.what == "menu") {
      EXPECT_EQ(entry.second.a, 0);
    }
  }
  DisposeMenu(menu);
}

// A key equivalent finds its item as it is now: the items are brought up to
// date first, as before a tracking.
TEST(qrEvent, CommandKeysSeeTheMenusBroughtUpToDate) {
  Scene sc;
  Str255 title, items;
  c2pstrcpy(title, "Edit");
  c2pstrcpy(items, "Undo/Z");
  // Static, so that the hook can reach it without a capture.
  static MenuRef menu = nullptr;
  menu = NewMenu(129, title);
  AppendMenu(menu, items);
  InsertMenu(menu, 0);
  // Only the hook enables the item again. A menu call for it therefore shows that the hook ran
  // before the key was looked up.
  DisableMenuItem(menu, 1);  // as the last tracking left it
  SetAdjustMenusForContextHook([] {
    ++gMenusAdjusted;
    EnableMenuItem(menu, 1);
  });
  gMenusAdjusted = 0;
  sc.top.SetFocusWindow(&sc.b);
  sc.s.run();
  sc.log.clear();
  sc.s.screen.keyDown(platform::HostKey::LeftCtrl);
  sc.s.screen.typeKey(platform::HostKey::Z);
  sc.s.screen.keyUp(platform::HostKey::LeftCtrl);
  sc.s.run();
  SetAdjustMenusForContextHook(nullptr);
  EXPECT_EQ(gMenusAdjusted, 1);
  std::vector<std::string> menus, keys;
  for (const auto& entry : sc.log) {
    if (entry.second.what == "menu") menus.push_back(entry.first + " " + std::to_string(entry.second.a));
    if (entry.second.what == "key") keys.push_back(entry.first);
  }
  EXPECT_EQ(menus, (std::vector<std::string>{"top " + std::to_string((129L << 16) | 1)}));
  EXPECT_TRUE(keys.empty()) << "the letter reached the focus window";
  DisposeMenu(menu);
  menu = nullptr;
}

// From an ordinary window a Command key chooses its menu item and leaves no
// title lit; a modal dialog keeps the key for its focus window.
TEST(qrEvent, CommandKeysStayWithAModalDialog) {
  const struct {
    const char* what;
    bool modal;
    std::vector<std::string> menus, keys;
  } cases[] = {
      {"ordinary window", false, {"top"}, {}},
      {"modal dialog", true, {}, {"b"}},
  };
  for (const auto& c : cases) {
    Screen s;
    CallLog log;
    // Built by hand instead of with Scene, because the modal flag is given to the constructor.
    TopWindow top(log, "top", qrRect(kLeft, kTop, kLeft + 300, kTop + 200), c.modal);
    LoggingWindow b(log, "b", qrRect(100, 10, 150, 60), &top);
    Str255 title, items;
    c2pstrcpy(title, "Edit");
    c2pstrcpy(items, "Undo/Z");
    MenuRef menu = NewMenu(129, title);
    AppendMenu(menu, items);
    InsertMenu(menu, 0);
    top.SetFocusWindow(&b);
    s.run();
    log.clear();
    s.screen.keyDown(platform::HostKey::LeftCtrl);
    s.screen.typeKey(platform::HostKey::Z);
    s.screen.keyUp(platform::HostKey::LeftCtrl);
    s.run();
    std::vector<std::string> menus, keys;
    for (const auto& entry : log) {
      if (entry.second.what == "menu") menus.push_back(entry.first);
      if (entry.second.what == "key") keys.push_back(entry.first);
    }
    EXPECT_EQ(menus, c.menus) << c.what;
    EXPECT_EQ(keys, c.keys) << c.what;
    EXPECT_EQ(platform::WindowServer::get().menuBar().hilitedTitle, 0) << c.what;
    // Disposed of inside the loop, so the next case starts with just its own menu.
    DisposeMenu(menu);
  }
}

TEST(qrEvent, KeysReachNobodyWithoutAFocusWindow) {
  Scene sc;
  sc.s.screen.typeKey(platform::HostKey::A);
  sc.s.run();
  EXPECT_TRUE(callsOf(sc.log, "key").empty());
}

TEST(qrEvent, HaltNeedsCommandAndPeriod) {
  struct Case {
    std::vector<platform::HostKey> held;
    bool halt;
  };
  const Case cases[] = {
      {{platform::HostKey::Period}, false},
      {{platform::HostKey::LeftCtrl}, false},
      {{platform::HostKey::LeftCtrl, platform::HostKey::Period}, true},
  };
  for (const Case& c : cases) {
    // The keys are never released, so each case needs a fresh screen: a Period left down from the
    // first would turn the second into a halt.
    Screen s;
    for (platform::HostKey k : c.held) s.screen.keyDown(k);
    s.run();
    EXPECT_EQ(qrEvent::IsHaltKeyDown(), c.halt);
    // Ctrl comes first in the cases that hold it, so looking at the front key is enough.
    EXPECT_EQ(qrEvent::IsCommandDown(), c.held.front() == platform::HostKey::LeftCtrl);
  }
}

TEST(qrEvent, AWindowDeletedDuringItsPressHearsNoMore) {
  Scene sc;
  struct SelfDeleting : LoggingWindow {
    using LoggingWindow::LoggingWindow;
    bool OnMouseDown(qrEvent&) override {
      // The object is gone after this line, so the return must not touch a member.
      delete this;
      return true;
    }
  };
  // No pointer is kept, as the window frees itself at the press.
  new SelfDeleting(sc.log, "gone", qrRect(200, 100, 260, 160), &sc.top);
  sc.s.screen.mouseMove(sc.x(210), sc.y(110));  // hovered first: remembered as the last moved over
  sc.s.run();
  sc.log.clear();
  sc.s.screen.mouseDown(sc.x(210), sc.y(110));
  sc.s.screen.mouseMove(sc.x(220), sc.y(120));
  sc.s.screen.mouseUp(sc.x(220), sc.y(120));
  sc.s.screen.mouseMove(sc.x(20), sc.y(20));
  sc.s.run();
  EXPECT_TRUE(callsOf(sc.log, "up").empty());
  // The last move goes from where the deleted window was into a. Had the loop still remembered
  // that window, it would have been told of the pointer leaving before a heard anything.
  EXPECT_EQ(callsOf(sc.log, "move"), (std::vector<std::string>{"a"}));
}

TEST(qrEvent, TheCloseBoxDeletesAWindowThatAgrees) {
  Screen s;
  struct Closable : qrWindow {
    Closable(qrRect r, bool* gone) : qrWindow(r, nullptr, "closable", true, false, true), m_Gone(gone) {
      DoWindowCreate();
    }
    ~Closable() override { *m_Gone = true; }
    bool* m_Gone;
  };
  bool gone = false;
  // The click on the close box frees this window, so w must not be used after the second run. The
  // flag lives in the test and can still be read then.
  auto* w = new Closable(qrRect(100, 100, 200, 200), &gone);
  s.run();
  const platform::IntRect box = platform::closeBoxRect(*w->GetPlatformWindow());
  s.screen.click((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  s.run();
  EXPECT_TRUE(gone);
}

}  // namespace
