/*
 * Checks the pop-up menu control by the platform menu it builds, by scripted pointer and key
 * input, and by pixels compared with reference images. MenuPanel holds one qrMenu on a headless
 * screen and turns item places into screen points; a script lays down a press and moves, then
 * releaseAt runs the events, after which the parent's messages can be read. Tests that must see
 * the menu while it is open hang a callback on the menu bar's trackingStep and take it off
 * afterwards, because the menu bar is shared through WindowServer.
 */
#include "ui/toolkit/qrMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/quickdraw/PascalString.h"
#include "platform/toolbox/MenuFont.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/WindowServer.h"
#include "tests/support/ReferenceImage.h"
#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/toolkit/qrFont.h"
#include "ui/toolkit/qrPaintDevice.h"

using namespace toolkittest;
using platform::HostKey;
using platform::MenuBar;
using platform::WindowServer;

namespace {

constexpr long kMenuID = 7;
constexpr int kItem = MenuBar::kItemHeight;

// A, B, a submenu S of C and D, then two disabled items E and F.
void fillExample(qrMenu& m, qrWindow* parent) {
  // Indices and identifiers differ here: A, B, S, E and F stand at indices 0 to 4, while the
  // identifiers 1 to 6 also count C and D inside the submenu. S has no identifier of its own.
  m.AddMenuItem("A", 1);
  m.AddMenuItem("B", 2);
  qrRect none(0, 0, 0, 0);
  auto* sub = new qrMenu(none, parent, 0, false, false, true);
  sub->AddMenuItem("C", 3);
  sub->AddMenuItem("D", 4);
  m.AddSubMenu("S", sub);
  m.AddMenuItem("E", 5);
  m.AddMenuItem("F", 6);
  // SetItemEnabled goes by identifier, so 5 and 6 are E and F.
  m.SetItemEnabled(5, false);
  m.SetItemEnabled(6, false);
}

struct MenuPanel : ControlPanel<PressSampler<qrMenu>> {
  explicit MenuPanel(qrRect where = qrRect(20, 20, 120, 40), bool leftAligned = false)
      : ControlPanel(where, kMenuID, false, leftAligned) {}

  // Screen points: the control's middle, and the middle of item `item`
  // (from 1) of a pop-up dropped below the control, given the heights of
  // the items above it.
  int middleX() { return screenX(static_cast<int>(rect.Width()) / 2); }
  int middleY() { return screenY(static_cast<int>(rect.Height()) / 2); }
  // The number of heights passed is the number of items skipped: none gives the first item, and
  // one height of 18 gives the control's bottom + 18 + 9, the middle of the second. Dividers have
  // a height of their own, which is why heights are passed and not a count.
  int itemY(const std::vector<int>& heightsAbove) {
    int y = screenY(static_cast<int>(rect.Height()));
    for (int h : heightsAbove) y += h;
    return y + kItem / 2;
  }
  int itemX() { return screenX(31); }
  // A submenu item: its submenu opens beside the parent item at parentY.
  int subItemX() { return screenX(1) + MenuBar::kMinMenuWidth - 2 + 20; }

  // Neither press nor moveTo runs the event loop. The whole gesture is laid down first and played
  // when releaseAt calls run, so a trackingStep callback must be set before that.
  void press() { s.screen.mouseDown(middleX(), middleY()); }
  void moveTo(int x, int y) { s.screen.mouseMove(x, y); }
  void releaseAt(int x, int y) {
    s.screen.mouseUp(x, y);
    s.run();
    s.screen.wait(60);  // the next press is no double click
  }
  std::string label() {
    // LabelText measures with the font selected into the device, so the font goes in before the
    // call and comes out before the device ends. A width of 1000 leaves short labels uncut.
    qrPaintDevice device(&control);
    qrFont font(qrFont::eSmallFont);
    font.SelectIntoDevice(&device);
    char out[qrMenu::kLabelSize];
    control.LabelText(out, 1000, device);
    font.DeselectObjectFromDevice();
    return out;
  }
};

std::vector<std::string> texts(MenuRef m) {
  std::vector<std::string> out;
  for (const platform::MenuItem& it : m->items) out.push_back(it.text);
  return out;
}

std::vector<int> marks(MenuRef m) {
  std::vector<int> out;
  for (const platform::MenuItem& it : m->items) out.push_back(it.mark);
  return out;
}

TEST(qrMenu, TheWorkedExampleBuildsPrefixesTheSubmenuMarkAndTheBullet) {
  MenuPanel p;
  fillExample(p.control, &p.top);
  // The counter hands out platform menu identifiers: the menu takes 5001, its submenu 5002, and
  // 5003 is left for the next one. MakePlatformMenu advances it through the pointer.
  int next = qrMenu::kFirstPlatformMenuID;
  MenuRef built = p.control.MakePlatformMenu("", &next, p.control.CurrentID(), p.control.SubMenuIndex(), true);
  EXPECT_EQ(GetMenuID(built), 5001);
  EXPECT_EQ(next, 5003);
  // The three blanks keep the texts in line with the "> " that marks the submenu holding the
  // selection.
  EXPECT_EQ(texts(built), (std::vector<std::string>{"   A", "   B", "   S", "   E", "   F"}));
  int16_t hier = 0;
  // Platform item numbers start at 1, so item 3 is S and item 4 below is E, while texts and marks
  // count from 0.
  GetMenuItemHierarchicalID(built, 3, &hier);
  EXPECT_EQ(hier, 5002);
  EXPECT_FALSE(IsMenuItemEnabled(built, 4));
  // The menu has to go before the next build, which starts again from 5001. Disposing of it takes
  // the submenu 5002 along.
  p.control.NukePlatformMenu(built);
  EXPECT_EQ(GetMenuHandle(5001), nullptr);
  EXPECT_EQ(GetMenuHandle(5002), nullptr);

  p.control.SelectItemByID(4);
  EXPECT_EQ(p.control.GetItemSelected(nullptr), 4);
  EXPECT_EQ(p.label(), "D");
  next = qrMenu::kFirstPlatformMenuID;
  built = p.control.MakePlatformMenu("", &next, p.control.CurrentID(), p.control.SubMenuIndex(), true);
  EXPECT_EQ(texts(built)[2], "> S");
  // The selected D lies in the submenu, so the bullet is there and the top level has none; S is
  // marked by its text alone.
  EXPECT_EQ(marks(built), (std::vector<int>{0, 0, 0, 0, 0}));
  MenuRef sub = GetMenuHandle(5002);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->title, "> S");
  EXPECT_EQ(texts(sub), (std::vector<std::string>{"C", "D"}));
  EXPECT_EQ(marks(sub), (std::vector<int>{0, qrMenu::kBulletMark}));
  p.control.NukePlatformMenu(built);

  // Without the submenu mark, the submenu keeps the plain indent.
  p.control.SetMarkLastSelectedSubMenu(false);
  next = qrMenu::kFirstPlatformMenuID;
  built = p.control.MakePlatformMenu("", &next, p.control.CurrentID(), p.control.SubMenuIndex(), true);
  EXPECT_EQ(texts(built)[2], "   S");
  p.control.NukePlatformMenu(built);
}

TEST(qrMenu, AnUnknownIdentifierShowsTheFirstItemWhileTheBulletRemembers) {
  MenuPanel p;
  fillExample(p.control, &p.top);
  p.control.SelectItemByID(2);
  // Two memories part here. The unknown 77 makes the selection fall back to A, the first item,
  // while the bullet stays with B, the last identifier that was found.
  p.control.SelectItemByID(77);
  EXPECT_EQ(p.control.GetItemSelected(nullptr), 1);
  EXPECT_EQ(p.label(), "A");
  int next = qrMenu::kFirstPlatformMenuID;
  MenuRef built = p.control.MakePlatformMenu("", &next, p.control.CurrentID(), p.control.SubMenuIndex(), true);
  EXPECT_EQ(marks(built)[1], qrMenu::kBulletMark);
  p.control.NukePlatformMenu(built);
}

TEST(qrMenu, StylesAndDividersReachThePlatformMenu) {
  MenuPanel p;
  p.control.AddMenuItem("Plain", 1);
  p.control.AddDivider();
  p.control.AddMenuItem("Heavy", 2);
  p.control.AddMenuItem("Slanted", 3);
  p.control.SetItemFlags(2, true, false, false);
  // This call goes by index and the one above by identifier. The divider takes index 1 but no
  // identifier, so index 3 is Slanted. Its third flag adds nothing to the platform style, which
  // stays italic.
  p.control.SetItemFlagsByIndex(3, false, true, true);
  int next = qrMenu::kFirstPlatformMenuID;
  MenuRef built = p.control.MakePlatformMenu("", &next, -1, -1, true);
  EXPECT_TRUE(built->items[1].divider());
  EXPECT_EQ(built->items[2].style, bold);
  EXPECT_EQ(built->items[3].style, italic);
  p.control.NukePlatformMenu(built);
  p.control.ClearAllFlags();
  EXPECT_FALSE(p.control.GetMenuInfoByIndex(2)->bold);
  // ClearAllFlags takes away bold but leaves the third flag standing.
  EXPECT_TRUE(p.control.GetMenuInfoByIndex(3)->third);
}

// A pointer script over the pop-up, what the parent heard and the value
// the menu holds afterwards.
struct Script {
  const char* name;
  std::vector<std::pair<int, int>> moves;  // after the press on the control; released at the last
  std::vector<long> messages;
  long value;
};

TEST(qrMenu, PointerScriptsChooseItemsAndSubmenuItems) {
  // The places depend on the panel's layout only; one panel at a time lives.
  int x, subX, a, b, s, e, midX, midY;
  {
    // The probe lives in a block of its own so that it is gone before the first script builds its
    // panel.
    MenuPanel probe;
    x = probe.itemX(), subX = probe.subItemX(), midX = probe.middleX(), midY = probe.middleY();
    a = probe.itemY({}), b = probe.itemY({kItem}), s = probe.itemY({kItem, kItem});
    e = probe.itemY({kItem, kItem, kItem});
  }
  // D lies at the same height as E: both are three items and a half below the control. Only the
  // horizontal place tells them apart, so the script crosses to the submenu level with S before it
  // goes down.
  const int d = s + kItem;  // D, the second item of the submenu opened at S
  const Script scripts[] = {
      {"an item", {{x, b}}, {2}, 2},
      {"across items to the first", {{x, b}, {x, s}, {x, a}}, {1}, 1},
      {"into the submenu", {{x, s}, {subX, s}, {subX, d}}, {4}, 4},
      {"released on the submenu item itself", {{x, s}}, {}, 0},
      {"a disabled item", {{x, e}}, {}, 0},
      {"released on the control", {{midX, midY}}, {}, 0},
      {"released far away", {{x, b}, {600, 400}}, {}, 0},
  };
  for (const Script& sc : scripts) {
    MenuPanel p;
    fillExample(p.control, &p.top);
    // Without a current item the scripts that choose nothing can be told from one that chooses A.
    p.control.SetItemSelected(-1);  // no current item: value 0 below
    p.press();
    for (const auto& [mx, my] : sc.moves) p.moveTo(mx, my);
    p.releaseAt(sc.moves.back().first, sc.moves.back().second);
    EXPECT_EQ(p.messages, sc.messages) << sc.name;
    const long value = p.control.GetItemSelected(nullptr);
    EXPECT_EQ(value < 0 ? 0 : value, sc.value) << sc.name;
    EXPECT_FALSE(p.control.IsButtonDown()) << sc.name;
    EXPECT_EQ(WindowServer::get().menuBar().open.menu, nullptr) << sc.name;
    EXPECT_EQ(GetMenuHandle(5001), nullptr) << sc.name;  // the platform menus are gone
  }
}

TEST(qrMenu, AChoiceTwoSubmenusDeepChangesNothingAndSaysNothing) {
  MenuPanel p;
  qrRect none(0, 0, 0, 0);
  auto* inner = new qrMenu(none, &p.top, 0, false, false, true);
  inner->AddMenuItem("Z", 9);
  auto* sub = new qrMenu(none, &p.top, 0, false, false, true);
  sub->AddMenuItem("C", 3);
  sub->AddSubMenu("T", inner);
  p.control.AddMenuItem("A", 1);
  p.control.AddSubMenu("S", sub);
  p.control.SelectItemByID(1);
  // A submenu opens with its first item level with its parent item, so C is at s and T one item
  // lower. Z in turn is level with T, one menu width further right.
  const int s = p.itemY({kItem}), t = s + kItem;
  const int innerX = p.subItemX() + MenuBar::kMinMenuWidth - 2;
  bool deepest = false;
  // Records that two submenus were open at once. Without this, a pointer path that missed the
  // inner menu would pass the test too, as it also leaves no message.
  WindowServer::get().menuBar().trackingStep = [&] {
    deepest = deepest || WindowServer::get().menuBar().submenus.size() == 2;
  };
  p.press();
  p.moveTo(p.itemX(), s);
  p.moveTo(p.subItemX(), s);
  p.moveTo(p.subItemX(), t);
  p.moveTo(innerX, t);
  p.releaseAt(innerX, t);
  // The callback refers to a local variable and must not outlast this test.
  WindowServer::get().menuBar().trackingStep = nullptr;
  EXPECT_TRUE(deepest);
  EXPECT_TRUE(p.messages.empty());
  EXPECT_EQ(p.control.GetItemSelected(nullptr), 1);
}

TEST(qrMenu, ADisabledMenuNeitherOpensNorSpeaks) {
  MenuPanel p;
  fillExample(p.control, &p.top);
  p.control.DisableControl();
  bool opened = false;
  // The callback would run at the first step of an open pop-up, so opened staying false shows that
  // tracking did not begin.
  WindowServer::get().menuBar().trackingStep = [&] { opened = true; };
  p.press();
  p.moveTo(p.itemX(), p.itemY({kItem}));
  p.releaseAt(p.itemX(), p.itemY({kItem}));
  WindowServer::get().menuBar().trackingStep = nullptr;
  EXPECT_FALSE(opened);
  EXPECT_TRUE(p.messages.empty());
}

TEST(qrMenu, TheBottomGroupKeepsItsOwnSelection) {
  MenuPanel p(qrRect(20, 5, 120, 25));
  for (long i = 0; i < 8; ++i) p.control.AddMenuItem(std::string(1, char('A' + i)).c_str(), 10 + i);
  p.control.SetBottomGroupStartIndex(5);
  p.control.SelectItemByID(12);
  // Six heights lead to index 6, identifier 16, inside the bottom group that starts at index 5.
  std::vector<int> above(6, kItem);
  p.press();
  p.moveTo(p.itemX(), p.itemY(above));
  p.releaseAt(p.itemX(), p.itemY(above));
  // The parent hears 12, the selection of the upper group, although 16 was picked. The pick itself
  // is read through the pointer argument of GetItemSelected.
  EXPECT_EQ(p.messages, std::vector<long>{12});
  long bottom = -1;
  EXPECT_EQ(p.control.GetItemSelected(&bottom), 12);
  EXPECT_EQ(bottom, 16);
  EXPECT_EQ(p.control.BottomIndex(), 6);
}

TEST(qrMenu, EveryItemCanToggle) {
  MenuPanel p;
  p.control.SetEveryItemCanToggle(true);
  for (long i = 0; i < 3; ++i) p.control.AddMenuItem(std::string(1, char('A' + i)).c_str(), 20 + i);
  // Item 1 is picked twice and ends off again; items 2 and 0 are picked once and stay on. Each
  // pick is reported, also the one that switches off.
  for (int pick : {1, 2, 1, 0}) {
    std::vector<int> above(size_t(pick), kItem);
    p.press();
    p.moveTo(p.itemX(), p.itemY(above));
    p.releaseAt(p.itemX(), p.itemY(above));
  }
  EXPECT_EQ(p.messages, (std::vector<long>{21, 22, 21, 20}));
  EXPECT_TRUE(p.control.GetToggleItemOn(0));
  EXPECT_FALSE(p.control.GetToggleItemOn(1));
  EXPECT_TRUE(p.control.GetToggleItemOn(2));
  EXPECT_FALSE(p.control.GetToggleItemOn(9));
  int next = qrMenu::kFirstPlatformMenuID;
  MenuRef built = p.control.MakePlatformMenu("", &next, 21, -1, true);
  // The bullets follow the toggles and not the current identifier: 21 is passed as current, yet
  // its item has no mark.
  EXPECT_EQ(marks(built), (std::vector<int>{qrMenu::kBulletMark, 0, qrMenu::kBulletMark}));
  p.control.NukePlatformMenu(built);
}

// Keys typed while the menu has the focus, the messages and the value.
struct KeyScript {
  const char* name;
  long startID;
  std::vector<HostKey> keys;
  std::vector<long> messages;
  long value;
};

TEST(qrMenu, ArrowKeysStepTheSelectionWhenFocused) {
  const KeyScript scripts[] = {
      {"down enters the submenu", 2, {HostKey::Down}, {3}, 3},
      {"right steps inside it", 3, {HostKey::Right}, {4}, 4},
      {"past only disabled items: no move", 4, {HostKey::Down}, {}, 4},
      {"up leaves the submenu", 3, {HostKey::Up}, {2}, 2},
      {"backwards a submenu is entered at its end", 5, {HostKey::Left}, {4}, 4},
      {"up at the first item", 1, {HostKey::Up, HostKey::Down}, {2}, 2},
  };
  for (const KeyScript& sc : scripts) {
    MenuPanel p;
    fillExample(p.control, &p.top);
    // Selecting by identifier sends no message, so the messages compared below come from the keys.
    // It also accepts the disabled E, from which the backwards case starts.
    p.control.SelectItemByID(sc.startID);
    p.top.SetFocusWindow(&p.control);
    for (HostKey k : sc.keys) p.s.screen.typeKey(k);
    p.s.run();
    EXPECT_EQ(p.messages, sc.messages) << sc.name;
    EXPECT_EQ(p.control.GetItemSelected(nullptr), sc.value) << sc.name;
  }
}

TEST(qrMenu, OtherKeysGoToTheParentWithTheFocus) {
  MenuPanel p;
  fillExample(p.control, &p.top);
  p.control.SetWantsFocus(true);
  p.press();
  // Released on the control, the pop-up closes without a choice and the focus gained by the press
  // remains.
  p.releaseAt(p.middleX(), p.middleY());
  EXPECT_TRUE(p.control.HasFocus());
  EXPECT_EQ(p.top.GetFocusWindow(), &p.control);
  p.s.screen.typeKey(HostKey::A);
  p.s.run();
  EXPECT_FALSE(p.control.HasFocus());
  EXPECT_EQ(p.top.GetFocusWindow(), &p.top);
  // Stops the test here if no key arrived, since back() on an empty vector is undefined.
  ASSERT_FALSE(callsOf(p.log, "key").empty());
  EXPECT_EQ(callsOf(p.log, "key").back(), "top");
}

TEST(qrMenu, LookupsByIdentifierAndText) {
  MenuPanel p;
  fillExample(p.control, &p.top);
  p.control.AddMenuItem("Style:Bold", 8);
  char text[qrMenu::kItemTextSize];
  EXPECT_EQ(p.control.GetItemTextByID(4, text), 1);
  EXPECT_STREQ(text, "D");
  EXPECT_EQ(p.control.GetItemTextByID(99, text), 0);
  // FindItemString looks at the top level only, so D is not found; FindIDByString below also
  // searches the submenu.
  EXPECT_EQ(p.control.FindItemString("S"), 2);
  EXPECT_EQ(p.control.FindItemString("D"), -1);
  bool found = false;
  EXPECT_EQ(p.control.FindIDByString("D", &found), 4);
  EXPECT_TRUE(found);
  EXPECT_EQ(p.control.FindIDByString("Q", &found), -1);
  EXPECT_FALSE(found);
  EXPECT_EQ(p.control.GetItemIndexByID(6), 4);
  // Gives the index of the top-level item whose submenu holds the identifier: 3 is C, under S at
  // index 2. Identifier 2 is B, which is in no submenu, hence -1.
  EXPECT_EQ(p.control.FindItemSubMenu(-1, 3), 2);
  EXPECT_EQ(p.control.FindItemSubMenu(-1, 2), -1);
  p.control.SelectItemByName("C");
  EXPECT_EQ(p.control.GetItemSelected(nullptr), 3);
  EXPECT_EQ(p.control.SubMenuIndex(), 2);
  EXPECT_EQ(p.control.Anchor(), 4);
  p.control.SelectItemByName("Style:Bold");
  // The label drops the part up to the colon, while the item is still looked up by its whole text.
  EXPECT_EQ(p.label(), "Bold");
  p.control.MakeCommandMenu("Actions", true, false);
  EXPECT_EQ(p.label(), "Actions");
  p.control.MakeCommandMenu("Actions", true, true);
  EXPECT_EQ(p.label(), "Bold");
  // Refilled: the old selection reads nothing.
  p.control.ClearItems();
  EXPECT_EQ(p.control.GetItemSelected(nullptr), -1);
  EXPECT_EQ(p.control.ItemCount(), 0);
}

TEST(qrMenu, LeftAlignedLabelsAreCutToTheirWidth) {
  // 132 wide: a label box of 132 - 8 - 19 = 105 keeps 105 / 5.25 - 1 = 19 characters.
  MenuPanel p(qrRect(20, 20, 152, 40), true);
  const std::string longText = "Quite a long item text here";
  p.control.AddMenuItem(longText.c_str(), 1);
  p.control.AddMenuItem("Short", 2);
  qrPaintDevice device(&p.control);
  qrFont font(qrFont::eSmallFont);
  font.SelectIntoDevice(&device);
  qrRect client;
  p.control.GetClientRect(client);
  // The metrics belong to the font selected above; LabelRect needs them to place the label box.
  FontInfo info;
  GetFontInfo(&info);
  const long width = qrMenu::LabelRect(client, info.ascent, info.descent).Width();
  EXPECT_EQ(width, 105);
  char out[qrMenu::kLabelSize];
  p.control.LabelText(out, width, device);
  // The three dots come on top of the 19 characters kept, so the cut label is 22 long.
  EXPECT_EQ(std::string(out), longText.substr(0, 19) + "...");
  p.control.SelectItemByID(2);
  p.control.LabelText(out, width, device);
  EXPECT_STREQ(out, "Short");
  font.DeselectObjectFromDevice();
}

TEST(qrMenu, TextsLongerThanTheirSlotsAreCut) {
  MenuPanel p;
  const std::string huge(1000, 'x');
  p.control.AddMenuItem(huge.c_str(), 1);
  qrRect none(0, 0, 0, 0);
  auto* sub = new qrMenu(none, &p.top, 0, false, false, true);
  sub->AddMenuItem(huge.c_str(), 2);
  p.control.AddSubMenu(huge.c_str(), sub);
  p.control.MakeCommandMenu(huge.c_str(), true, false);
  char text[qrMenu::kItemTextSize];
  p.control.GetItemTextByIndex(0, text);
  EXPECT_EQ(std::string(text), huge.substr(0, 255));
  // An overlong text is cut on replacing as on adding: 1001 characters go in and 255 come back.
  p.control.SetItemTextByIndex(0, (huge + "y").c_str());
  p.control.GetItemTextByIndex(0, text);
  EXPECT_EQ(std::string(text).size(), 255u);
  EXPECT_EQ(p.label(), huge.substr(0, 255));
  p.control.SelectItemByID(2);
  int next = qrMenu::kFirstPlatformMenuID;
  MenuRef built = p.control.MakePlatformMenu(huge.c_str(), &next, 2, 1, true);
  EXPECT_EQ(built->title.size(), 255u);
  // The prefix counts towards the limit of 255, so only 253 characters of the text are left after
  // it.
  EXPECT_EQ(built->items[1].text, "> " + huge.substr(0, 253));
  EXPECT_EQ(GetMenuHandle(5002)->items[0].text.size(), 255u);
  p.control.NukePlatformMenu(built);
  p.s.run();  // paints the long label
}

// Items 1..60 with identifiers 101..160.
void fillLong(qrMenu& m, long currentID) {
  for (long i = 1; i <= 60; ++i) m.AddMenuItem(("Item " + std::to_string(i)).c_str(), 100 + i);
  m.AllowMenuScrolls();
  // Selected after the items exist, as an identifier not yet in the menu would be unknown.
  m.SelectItemByID(currentID);
}

TEST(qrMenu, ALongMenuOpensOverTheControlAndScrolls) {
  struct Case {
    const char* name;
    long currentID;
    int arrowY, steps;  // rests on an arrow for that many steps first
    long chosen;
  };
  // The control lies at 80..100 on the screen and the press at 90. The item
  // after the current one is placed at the control's bottom, so the current
  // item covers the control; the menu, too tall for the screen, starts at
  // the screen's top with the items above hidden: 1 + 40 * 18 - 100 = 621
  // pixels for item 40, 81 for item 10 (whose menu also runs past the
  // screen's bottom).
  const Case cases[] = {
      {"the current item under the press", 140, 0, 0, 140},
      {"three steps up", 140, 5, 3, 137},
      {"nothing below to scroll to", 140, 455, 2, 140},
      {"two steps down", 110, 470, 2, 112},
  };
  for (const Case& c : cases) {
    MenuPanel p;
    fillLong(p.control, c.currentID);
    MenuBar& bar = WindowServer::get().menuBar();
    int32_t scroll = -1, boxTop = -1;
    // The open menu is gone once the button is up, so its scroll and top edge are copied at each
    // step and the last values remain.
    bar.trackingStep = [&] {
      scroll = bar.open.scroll;
      boxTop = bar.open.box.top;
    };
    p.press();
    // Each repeated move to the same point gives one scroll step. In the case at 455 no arrow is
    // hit: item 60 ends at 1 + 60 * 18 - 621 = 460, so the pointer rests on an item and nothing
    // scrolls.
    for (int i = 0; i < c.steps; ++i) p.moveTo(p.middleX(), c.arrowY);
    p.moveTo(p.middleX(), p.middleY());
    p.releaseAt(p.middleX(), p.middleY());
    bar.trackingStep = nullptr;
    const long start = c.currentID - 100;
    EXPECT_EQ(boxTop, 0) << c.name;
    // For three steps up from item 40 this is 621 - 3 * 18 = 567. The release at 90 is then 657
    // pixels into the menu, which falls in item 37, hence identifier 137.
    EXPECT_EQ(scroll, 1 + start * kItem - 100 + (c.chosen - c.currentID) * kItem) << c.name;
    EXPECT_EQ(p.messages, std::vector<long>{c.chosen}) << c.name;
  }
}

// The screen region around the panel and its pop-up.
platform::PixelBuffer crop(const platform::PixelBuffer& screen, int x0, int y0, int w, int h) {
  platform::PixelBuffer out;
  // Nothing is clipped here: the caller has to pass a region that lies within the screen.
  out.allocate(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.setRGB(x, y, screen.rgb(x0 + x, y0 + y));
  return out;
}

TEST(qrMenu, LooksClosed) {
  Screen s;
  CallLog log;
  TopWindow top(log, "top", qrRect(kPanelLeft, kPanelTop, kPanelLeft + 200, kPanelTop + 110));
  qrRect r1(10, 10, 130, 27), r2(10, 40, 130, 64), r3(10, 76, 130, 93), r4(140, 10, 190, 30);
  qrMenu plain(r1, &top, 1), tall(r2, &top, 2, true, true), dimmed(r3, &top, 3);
  qrColor green(0x8888, 0xCCCC, 0x8888, qrColor::eRGB);
  qrMenu coloured(r4, &top, 4, false, false, false, &green);
  plain.AddMenuItem("Medium", 1);
  tall.AddMenuItem("A label far too long to fit", 1);
  dimmed.AddMenuItem("Off", 1);
  coloured.AddMenuItem("Hue", 1);
  dimmed.DisableControl();
  // Paints the four controls; the pixels read below are blank before this.
  s.run();
  // The arrow columns: 19 pixels for 17 high, 22 for taller.
  EXPECT_EQ(top.pixel(130 - 19, 18), 0xAAAAAAu);
  EXPECT_EQ(top.pixel(130 - 22, 52), 0xAAAAAAu);
  EXPECT_EQ(top.pixel(40, 84), 0xDDDDDDu);
  EXPECT_TRUE(halvoren_test::matchesReferenceImage("toolkit", "menu-closed", top.GetPlatformPort()->pixels));
}

TEST(qrMenu, LooksOpenWithASubmenu) {
  MenuPanel p;
  p.control.AddMenuItem("Plain", 1);
  p.control.AddMenuItem("Heavy", 2);
  p.control.AddMenuItem("Slanted", 3);
  p.control.AddDivider();
  p.control.AddMenuItem("Greyed", 5);
  qrRect none(0, 0, 0, 0);
  auto* sub = new qrMenu(none, &p.top, 0, false, false, true);
  sub->AddMenuItem("Inner", 6);
  sub->AddMenuItem("Chosen", 7);
  p.control.AddSubMenu("More", sub);
  p.control.SetItemFlags(2, true, false, false);
  p.control.SetItemFlags(3, false, true, false);
  p.control.SetItemEnabled(5, false);
  p.control.SelectItemByID(7);
  p.s.run();
  const int more = p.itemY({kItem, kItem, kItem, MenuBar::kDividerHeight, kItem});
  platform::PixelBuffer open;
  uint32_t face = 0;
  int16_t size = 0;
  WindowServer::get().menuBar().trackingStep = [&] {
    // Later steps overwrite the picture only while a submenu is open, so the last complete view
    // survives the move away to the release point.
    if (!WindowServer::get().menuBar().submenus.empty()) open = p.s.screen.screen();
    face = p.pixel(5, 10);
    size = LMGetSysFontSize();
  };
  p.press();
  p.moveTo(p.itemX(), more);
  p.moveTo(p.subItemX(), more);
  // Released far from the menus, so nothing is chosen and no message is sent.
  p.releaseAt(600, 400);
  WindowServer::get().menuBar().trackingStep = nullptr;
  EXPECT_EQ(face, 0x666666u);  // pressed while open
  // The small font for the pop-up only.
  EXPECT_EQ(size, 9);
  // The pop-up borrows the system font settings, so size and family must be back at their usual
  // values after it closes.
  EXPECT_EQ(LMGetSysFontSize(), 12);
  EXPECT_EQ(LMGetSysFontFam(), systemFont);
  EXPECT_TRUE(p.messages.empty());
  // crop would read from an empty buffer if the submenu had not opened.
  ASSERT_FALSE(open.empty());
  EXPECT_TRUE(halvoren_test::matchesReferenceImage("toolkit", "menu-open", crop(open, 30, 50, 270, 200)));
}

}  // namespace
