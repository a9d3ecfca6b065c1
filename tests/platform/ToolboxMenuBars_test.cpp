// Menu bars kept aside and put back, commands found in any menu, and menu
// bars read from the deliverable's resources.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ToolboxSupport.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/resources/MenuBarResources.h"
#include "tests/support/TestPaths.h"

using ToolboxMenuBars = ToolboxTest;

namespace {

namespace fs = std::filesystem;

// Makes a menu titled "Menu" whose items come from AppendMenu's notation, with ";" between them.
// The menu is not in the bar yet; the caller inserts it if needed and disposes of it.
MenuRef menuFrom(int16_t id, const char* items) {
  Str255 t, i;
  c2pstrcpy(t, "Menu");
  c2pstrcpy(i, items);
  MenuRef m = NewMenu(id, t);
  AppendMenu(m, i);
  return m;
}

// Reads the bar through a temporary handle; the numbers are in their own vector before the handle
// is disposed of.
std::vector<int16_t> shownMenus() {
  MenuBarHandle bar = GetMenuBar();
  std::vector<int16_t> ids = MenuBarMenuIDs(bar);
  DisposeMenuBar(bar);
  return ids;
}

constexpr MenuCommand kPref = 0x70726566;  // 'pref'

}  // namespace

// The kept bar holds menus 1 and 2 and the hierarchical menu 4. Menu 2 is disposed of while only
// the kept bar lists it, so putting that bar back must show 1 alone. Menu 4 never appears in the
// shown numbers, as those leave out hierarchical menus.
TEST_F(ToolboxMenuBars, AKeptBarComesBackWithoutTheMenusDisposedMeanwhile) {
  MenuRef a = menuFrom(1, "A"), b = menuFrom(2, "B"), c = menuFrom(3, "C"), sub = menuFrom(4, "S");
  InsertMenu(a, 0);
  InsertMenu(b, 0);
  InsertMenu(sub, hierMenu);
  MenuBarHandle kept = GetMenuBar();
  ClearMenuBar();
  InsertMenu(sub, hierMenu);
  InsertMenu(c, 0);
  EXPECT_EQ(shownMenus(), (std::vector<int16_t>{3}));
  DisposeMenu(b);
  SetMenuBar(kept);
  // The handle may go as soon as the bar is set: the bar in use still lists menu 1 afterwards.
  DisposeMenuBar(kept);
  EXPECT_EQ(shownMenus(), (std::vector<int16_t>{1}));
  // Hidden menus stay known by number.
  EXPECT_EQ(GetMenuHandle(4), sub);
  // No menu has number 9, so it is skipped. Menu 3 is found although it is out of the bar by now,
  // and the order given is kept: 3, then 1.
  const int16_t wanted[] = {3, 9, 1};
  MenuBarHandle made = NewMenuBarOf(wanted, 3);
  SetMenuBar(made);
  DisposeMenuBar(made);
  EXPECT_EQ(shownMenus(), (std::vector<int16_t>{3, 1}));
  DisposeMenu(a);
  DisposeMenu(c);
  DisposeMenu(sub);
}

// A null menu means a search through every menu, and "aside" is never inserted in the bar to show
// that such menus count too. Passing a menu limits the change to that one.
TEST_F(ToolboxMenuBars, CommandsAreFoundInEveryMenuInTheBarOrNot) {
  MenuRef shown = menuFrom(1, "Preferences...;Other"), aside = menuFrom(2, "Settings...");
  InsertMenu(shown, 0);
  SetMenuItemCommandID(shown, 1, kPref);
  SetMenuItemCommandID(aside, 1, kPref);
  // The menu has two items, so item 5 is refused with an error.
  EXPECT_EQ(SetMenuItemCommandID(shown, 5, kPref), paramErr);
  EXPECT_TRUE(IsMenuCommandEnabled(nullptr, kPref));
  DisableMenuCommand(nullptr, kPref);
  EXPECT_FALSE(IsMenuItemEnabled(shown, 1));
  EXPECT_FALSE(IsMenuItemEnabled(aside, 1));
  EXPECT_TRUE(IsMenuItemEnabled(shown, 2));
  EnableMenuCommand(aside, kPref);
  EXPECT_TRUE(IsMenuItemEnabled(aside, 1));
  // One enabled item is not enough here: the command is on again in "aside" but still off in
  // "shown", and the answer for all menus is false.
  EXPECT_FALSE(IsMenuCommandEnabled(nullptr, kPref));
  EnableMenuCommand(nullptr, kPref);
  EXPECT_TRUE(IsMenuCommandEnabled(nullptr, kPref));
  // A command no item has is not enabled.
  EXPECT_FALSE(IsMenuCommandEnabled(nullptr, 0x71756974));
  DisposeMenu(shown);
  DisposeMenu(aside);
}

struct MenuBarFileCase {
  const char* name;
  const char* text;            // null: a hundred menu numbers
  std::vector<int16_t> shown;  // empty: the file is refused
};

// GoogleTest finds this overload through the argument's type, so the trace in the loop prints the
// case's name instead of the struct's bytes.
void PrintTo(const MenuBarFileCase& c, std::ostream* os) { *os << c.name; }

// Each case writes its text as MBAR/130.txt and asks for menu bar 130. An unknown number such as
// 99 is merely left out, but a word, a number beyond 16 bits signed such as 40000, an empty list
// or a hundred entries refuses the whole file.
TEST_F(ToolboxMenuBars, MenuBarsFromResourcesListMenuNumbersOnly) {
  const fs::path root = fs::path(HALVOREN_TEST_TMP) / "menubar_resources";
  const MenuBarFileCase cases[] = {
      {"numbers in order", "20 10\n30\n", {20, 10, 30}},
      {"comments and blank lines", "# the bar\n\n  10\t20 \r\n", {10, 20}},
      {"a number without a menu", "10 99 20", {10, 20}},
      {"a word", "10 File 20", {}},
      {"a number out of range", "10 40000", {}},
      {"nothing listed", "# none\n", {}},
      {"too many menus", nullptr, {}},  // the text is made below
  };
  // These menus are never inserted; they only have to exist for their numbers to be found.
  MenuRef ten = menuFrom(10, "X"), twenty = menuFrom(20, "Y"), thirty = menuFrom(30, "Z");
  SetDeliverableResourceFolder(root.string());
  std::string many;
  for (int i = 0; i < 100; ++i) many += "10 ";
  for (const MenuBarFileCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    fs::remove_all(root);
    fs::create_directories(root / "MBAR");
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // GetNewMBar looks for it.
    std::ofstream(root / "MBAR" / "130.txt", std::ios::binary) << (c.text ? c.text : many.c_str());
    MenuBarHandle bar = GetNewMBar(130);
    if (c.shown.empty()) {
      EXPECT_EQ(bar, nullptr);
      continue;
    }
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(MenuBarMenuIDs(bar), c.shown);
    DisposeMenuBar(bar);
  }
  EXPECT_EQ(GetNewMBar(131), nullptr);
  SetDeliverableResourceFolder("");
  DisposeMenu(ten);
  DisposeMenu(twenty);
  DisposeMenu(thirty);
}
