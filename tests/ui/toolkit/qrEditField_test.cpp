/*
 * Plays clicks, keys and clipboard contents into a qrEditField on a simulated screen, then checks
 * its text, the messages it sent and its pixels. FieldPanel queues input and runs it at once, so a
 * test can check results as soon as a helper returns. Tests that type call focus() first, because
 * keys go to the focus window and that click selects the old text. The messages list keeps growing
 * until a test clears it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/toolkit/qrEditField.h"

using namespace toolkittest;
using platform::HostKey;

namespace {

constexpr long kID = 50;

struct Flags {
  bool numeric = false, returnInserts = false, upperCase = false, quietEnter = false;
};

struct FieldPanel : ControlPanel<qrEditField> {
  // The rectangle makes the field 100 wide and 20 high (120 - 20 by 40 - 20), the size look()
  // scans.
  explicit FieldPanel(Flags f = {}, const char* text = "")
      : ControlPanel(qrRect(20, 20, 120, 40), kID, f.numeric, f.returnInserts, false, f.upperCase, false, false, false,
                     false, f.quietEnter) {
    control.SetText(text);
    s.run();
  }
  // Clicks into the field (which selects its whole text the first time).
  void focus() {
    s.screen.click(screenX(10), screenY(10));
    s.run();
    // Lets the double-click time pass, so a test that calls focus() again makes a fresh click and
    // not the second half of a pair.
    s.screen.wait(60);
  }
  void type(const std::string& text) {
    s.screen.typeText(text);
    s.run();
  }
  void key(HostKey k) {
    s.screen.typeKey(k);
    s.run();
  }
  void command(HostKey k) {
    s.screen.keyDown(HostKey::LeftCtrl);  // the host's Ctrl is Command
    s.screen.typeKey(k);
    s.screen.keyUp(HostKey::LeftCtrl);
    s.run();
  }
};

TEST(qrEditField, TabCommitsAndMovesOn) {
  struct Case {
    const char* what;
    bool quiet;
    const char* typed;
    std::vector<long> messages;
  };
  // The 2 comes last in each case. A changed text adds one 1 and a field that is not quiet adds
  // another, so "changed" gives 1, 1, 2 and "quiet, unchanged" just 2.
  const Case cases[] = {
      {"changed", false, "7", {1, 1, 2}},
      {"unchanged", false, "", {1, 2}},
      {"quiet, changed", true, "7", {1, 2}},
      {"quiet, unchanged", true, "", {2}},
  };
  for (const Case& c : cases) {
    FieldPanel p({.quietEnter = c.quiet}, "5");
    p.focus();
    p.type(c.typed);
    p.key(HostKey::Tab);
    EXPECT_EQ(p.messages, c.messages) << c.what;
    // With nothing typed the "5" must survive; otherwise the typed text has replaced it, as
    // focus() selected it whole.
    EXPECT_EQ(p.control.Text(), *c.typed ? c.typed : "5") << c.what;
  }
}

TEST(qrEditField, AnEmptiedFieldGetsItsTextBack) {
  FieldPanel p({}, "12");
  for (int round = 0; round < 2; ++round) {
    p.focus();
    p.key(HostKey::Backspace);
    EXPECT_EQ(p.control.Text(), "");
    p.key(HostKey::Tab);
    EXPECT_EQ(p.control.Text(), "12") << round;
    // These are the messages of an unchanged field: emptying it and getting the text back does not
    // count as a change.
    EXPECT_EQ(p.messages, (std::vector<long>{1, 2})) << round;
    p.messages.clear();
    p.top.SetFocusWindow(&p.top);  // the parent moves on at the Tab
    EXPECT_TRUE(p.messages.empty());
  }
  // Leaving by the focus moving elsewhere restores it as well.
  p.focus();
  p.key(HostKey::Backspace);
  p.top.SetFocusWindow(&p.top);
  EXPECT_EQ(p.control.Text(), "12");
  // Losing the focus restores the text silently, where the Tab above sent 1 and 2.
  EXPECT_TRUE(p.messages.empty());
}

TEST(qrEditField, EnterReportsTwiceUnlessQuiet) {
  for (bool quiet : {false, true}) {
    FieldPanel p({.quietEnter = quiet}, "5");
    p.focus();
    p.type("8");
    p.key(HostKey::Return);
    EXPECT_EQ(p.messages, (quiet ? std::vector<long>{1} : std::vector<long>{1, 1})) << quiet;
    // Enter commits while the field still has the focus.
    EXPECT_EQ(p.control.CommittedText(), "8");
  }
}

TEST(qrEditField, KeysByKindOfField) {
  struct Case {
    const char* what;
    Flags flags;
    const char* start;
    std::function<void(FieldPanel&)> script;
    const char* text;
  };
  const Case cases[] = {
      {"numeric: letters ignored, - and . typed",
       {.numeric = true},
       "1",
       [](FieldPanel& p) { p.type("a-2.5x"); },
       "-2.5"},
      {"numeric: no paste",
       {.numeric = true},
       "1",
       [](FieldPanel& p) {
         // Digits would be legal here if typed, so it is the paste itself that is refused.
         p.s.screen.setClipboard("99");
         p.command(HostKey::V);
       },
       "1"},
      {"paste replaces the selection",
       {},
       "old",
       [](FieldPanel& p) {
         p.s.screen.setClipboard("new");
         p.command(HostKey::V);
       },
       "new"},
      {"upper case", {.upperCase = true}, "", [](FieldPanel& p) { p.type("q1"); }, "Q1"},
      {"line limit of three",
       {.returnInserts = true},
       "",
       [](FieldPanel& p) {
         // Four lines are typed, with Return after each. The first three Returns insert a break
         // and the fourth is dropped, so the text ends in "d" without a trailing \r.
         p.control.SetCRLimit(3);
         for (const char* line : {"a", "b", "c", "d"}) {
           p.type(line);
           p.key(HostKey::Return);
         }
       },
       "a\rb\rc\rd"},
  };
  for (const Case& c : cases) {
    FieldPanel p(c.flags, c.start);
    p.focus();
    c.script(p);
    EXPECT_EQ(p.control.Text(), c.text) << c.what;
  }
}

TEST(qrEditField, CopyPutsTheSelectionOnTheClipboard) {
  FieldPanel p({}, "copied");
  p.focus();
  // No selecting is needed first: the click in focus() has taken in the whole text.
  p.command(HostKey::C);
  EXPECT_EQ(p.s.screen.clipboard(), "copied");
  EXPECT_EQ(p.control.Text(), "copied");
}

TEST(qrEditField, NumbersInAndOut) {
  FieldPanel p;
  p.control.SetFloat(0.5);
  EXPECT_EQ(p.control.Text(), "0.5");
  p.control.SetInt(-3);
  EXPECT_EQ(p.control.Text(), "-3");
  EXPECT_EQ(p.control.GetInt(), -3);
  p.control.SetText("2.5e1");
  EXPECT_DOUBLE_EQ(p.control.GetFloat(), 25.0);
  EXPECT_TRUE(p.messages.empty()) << "the program's own changes are not reported";

  // Texts longer than a caller's buffer are cut, never overrun.
  const std::string longText(400, '7');
  p.control.SetText(longText.c_str());
  // Eight spare bytes filled with 'x' lie behind the permitted size, so a write past kTextSize
  // would show in the check below.
  char out[qrEditField::kTextSize + 8];
  std::memset(out, 'x', sizeof out);
  p.control.GetText(out);
  EXPECT_EQ(std::strlen(out), size_t(qrEditField::kTextSize - 1));
  EXPECT_EQ(out[qrEditField::kTextSize], 'x');
  // Only the copy handed out is cut; the control keeps all 400 characters.
  EXPECT_EQ(p.control.Text(), longText);
}

// Every pixel of the field, row by row.
std::vector<uint32_t> look(FieldPanel& p) {
  std::vector<uint32_t> out;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 100; ++x) out.push_back(p.pixel(x, y));
  return out;
}

TEST(qrEditField, SunkenBoxAndHiding) {
  FieldPanel p({}, "Text");
  EXPECT_EQ(p.pixel(0, 0), 0x000000u);
  EXPECT_EQ(p.pixel(1, 10), 0x8E8E8Eu);
  EXPECT_EQ(p.pixel(98, 10), 0xFFFFFFu);
  const std::vector<uint32_t> shown = look(p);
  // 100 + 2 * 20 = 140 is one full row and two full columns of the field; black beyond that count
  // is put down to the letters.
  EXPECT_GT(std::count(shown.begin(), shown.end(), 0x000000u), 100 + 2 * 20) << "the text is drawn";

  p.focus();
  EXPECT_TRUE(p.control.IsActive());
  p.control.HideWindow();
  EXPECT_FALSE(p.control.IsActive()) << "a hidden field keeps no caret";
  EXPECT_NE(p.top.GetFocusWindow(), &p.control);
  p.control.ShowWindow();
  p.s.run();
  // The first picture was taken before the click, so the selection and caret must be gone as well.
  EXPECT_EQ(look(p), shown) << "the text is back in place";

  p.control.DisableControl();
  EXPECT_EQ(p.pixel(0, 0), 0x808080u);
}

}  // namespace
