/*
 * Runs the menu calls against scripted mouse input and checks which item they report. The helpers
 * take their points from the menu bar's own geometry, so the paths follow its layout instead of
 * fixed coordinates. A test scripts the press, moves and release first, takes the press out of the
 * queue, and leaves the rest for the tracking call to follow. Results carry the menu number in the
 * high 16 bits and the item, counted from 1, in the low ones; 0 means nothing was chosen.
 */
#include "ToolboxSupport.h"
#include "platform/toolbox/MenuFont.h"

using ToolboxMenus = ToolboxTest;

namespace {

MenuRef menuFrom(int16_t id, const char* title, const char* items) {
  Str255 t, i;
  c2pstrcpy(t, title);
  c2pstrcpy(i, items);
  MenuRef m = NewMenu(id, t);
  AppendMenu(m, i);
  return m;
}

// The middle of a menu's title in the bar, and of one of its items when
// pulled down.
Point titlePoint(MenuRef m) {
  // Point takes the vertical coordinate first, so the middle of top and bottom comes before that
  // of left and right.
  const platform::IntRect r = platform::WindowServer::get().menuBar().titleRect(m, 320);
  return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
}

// Works whether or not the menu is open: the items hang below the bar from the title's left edge,
// and the point lies 5 down in the item's row and 20 in from that edge.
Point itemPoint(MenuRef m, int item) {
  const platform::IntRect t = platform::WindowServer::get().menuBar().titleRect(m, 320);
  return Point{int16_t(platform::MenuBar::kHeight + platform::MenuBar::itemTop(m, item) + 5), int16_t(t.left + 20)};
}

// Waits for the scripted press and starts tracking where it happened. A press must be scripted
// before the call, since null events keep the loop going.
long select() {
  EventRecord ev;
  while (WaitNextEvent(mDownMask, &ev, 60, nullptr) == false && ev.what == nullEvent) {
  }
  return MenuSelect(ev.where);
}

}  // namespace

TEST_F(ToolboxMenus, ItemTextMarksAreParsed) {
  // The literal is split after \x12 because the C of "Checked" is a hex digit and would be read as
  // part of the escape. The return before "Last" separates items just as ";" does, which makes
  // six.
  MenuRef m = menuFrom(128, "File",
                       "Open/o;(Save;-;Bold<B;!\x12"
                       "Checked^1\rLast");
  ASSERT_EQ(CountMenuItems(m), 6);
  Str255 text;
  int16_t value = 0;
  GetMenuItemText(m, 1, text);
  EXPECT_EQ(platform::pascalToString(text), "Open");
  // The key was written as a small "o" and is reported as a capital.
  GetItemCmd(m, 1, &value);
  EXPECT_EQ(value, 'O');
  EXPECT_FALSE(IsMenuItemEnabled(m, 2));
  EXPECT_FALSE(IsMenuItemEnabled(m, 3));  // dividers cannot be chosen
  // The items vector counts from 0, so this is item 4, "Bold".
  EXPECT_EQ(m->items[3].style, bold);
  GetItemMark(m, 5, &value);
  EXPECT_EQ(value, checkMark);
  GetMenuItemText(m, 5, text);
  EXPECT_EQ(platform::pascalToString(text), "Checked");
  GetMenuItemText(m, 6, text);
  EXPECT_EQ(platform::pascalToString(text), "Last");
  // Text added as it is keeps its marks.
  Str255 literal;
  c2pstrcpy(literal, "Save As/Copy;(x)");
  // The slash, semicolon and parenthesis stay plain text here, so this adds one item, the seventh,
  // and not two.
  AppendMenuItemText(m, literal);
  GetMenuItemText(m, 7, text);
  EXPECT_EQ(platform::pascalToString(text), "Save As/Copy;(x)");
  DisposeMenu(m);
}

// Only the place of release decides: passing over an item and going back to the title gives 0.
// Item 3 of Edit gives 129 * 65536 + 3 = 8454147.
TEST_F(ToolboxMenus, MenuSelectFollowsTheMouseToTheReleasedItem) {
  MenuRef file = menuFrom(128, "File", "New;Open;-;(Gone");
  MenuRef edit = menuFrom(129, "Edit", "Undo;Cut;Copy");
  InsertMenu(file, 0);
  InsertMenu(edit, 0);
  struct Case {
    const char* name;
    std::vector<Point> path;  // pressed at the first, released at the last
    long result;
  } cases[] = {
      {"an item of the menu pressed", {titlePoint(edit), itemPoint(edit, 3)}, (129L << 16) | 3},
      {"across to another menu", {titlePoint(file), titlePoint(edit), itemPoint(edit, 2)}, (129L << 16) | 2},
      {"back to the first",
       {titlePoint(file), titlePoint(edit), titlePoint(file), itemPoint(file, 2)},
       (128L << 16) | 2},
      {"released on the title", {titlePoint(file), itemPoint(file, 1), titlePoint(file)}, 0},
      {"a disabled item", {titlePoint(file), itemPoint(file, 4)}, 0},
      {"a divider", {titlePoint(file), itemPoint(file, 3)}, 0},
      {"outside every menu", {titlePoint(edit), Point{200, 300}}, 0},
  };
  for (const Case& c : cases) {
    screen.mouseDown(c.path.front().h, c.path.front().v);
    // The press used the first point, so the moves start at the second. The last point is moved to
    // and then released at.
    for (size_t i = 1; i < c.path.size(); ++i) screen.mouseMove(c.path[i].h, c.path[i].v);
    screen.mouseUp(c.path.back().h, c.path.back().v);
    const long result = select();
    EXPECT_EQ(result, c.result) << c.name;
    // A chosen item's title stays highlighted until the caller is done.
    EXPECT_EQ(platform::WindowServer::get().menuBar().hilitedTitle, result >> 16) << c.name;
    // Takes the highlight off the title before the next case begins.
    HiliteMenu(0);
    EXPECT_EQ(platform::WindowServer::get().menuBar().open.menu, nullptr);
  }
  DisposeMenu(file);  // leaves the bar as well
  EXPECT_EQ(GetMenuHandle(128), nullptr);
  EXPECT_EQ(GetMenuHandle(129), edit);
  // DeleteMenu only takes the menu out of the bar; the menu itself lives on until DisposeMenu.
  DeleteMenu(129);
  DisposeMenu(edit);
}

// Letters match in either case, and a key whose item is disabled gives 0 just like a key no item
// has.
TEST_F(ToolboxMenus, CommandKeysFindEnabledItems) {
  MenuRef file = menuFrom(128, "File", "Open/O;(Print/P;Quit/Q");
  InsertMenu(file, 0);
  EXPECT_EQ(MenuKey('o'), (128L << 16) | 1);
  EXPECT_EQ(MenuKey('Q'), (128L << 16) | 3);
  EXPECT_EQ(MenuKey('p'), 0);
  EXPECT_EQ(MenuKey('z'), 0);
  // Item 0 stands for the whole menu: while it is off, none of its keys work, though "Open" itself
  // is enabled.
  DisableMenuItem(file, 0);
  EXPECT_EQ(MenuKey('o'), 0);
  EnableMenuItem(file, 0);
  SetItemCmd(file, 3, 'w');
  EXPECT_EQ(MenuKey('W'), (128L << 16) | 3);
  // The menu and its enabled "Open" still exist, but keys are looked up only in menus that the bar
  // holds.
  ClearMenuBar();
  EXPECT_EQ(MenuKey('o'), 0);
  DisposeMenu(file);
}

TEST_F(ToolboxMenus, PopUpShowsTheItemUnderTheMouse) {
  MenuRef pop = menuFrom(300, "", "Small;Medium;Large");
  InsertMenu(pop, hierMenu);
  EXPECT_EQ(GetMenuHandle(300), pop);
  screen.mouseDown(100, 100);
  // The pop-up puts the top of item 2 at 95, so the press at 100 is 5 inside it; one item height
  // further down is 5 inside item 3.
  screen.mouseMove(100, 100 + platform::MenuBar::kItemHeight);
  screen.mouseUp(100, 100 + platform::MenuBar::kItemHeight);
  EventRecord ev;
  // Takes the press from the queue, leaving the move and the release for PopUpMenuSelect.
  WaitNextEvent(mDownMask, &ev, 60, nullptr);
  // Item 2 is placed where the mouse went down, so one item lower is 3.
  EXPECT_EQ(PopUpMenuSelect(pop, 100 - 5, 80, 2), (300L << 16) | 3);
  DisposeMenu(pop);
}

// A pop-up borrows the system font for its items while it is open; the
// bar, redrawn meanwhile, keeps its titles where the user saw them.
TEST_F(ToolboxMenus, APopUpsFontLeavesTheBarsTitlesInPlace) {
  MenuRef file = menuFrom(128, "File", "Open");
  // The second menu is the one measured, since its left edge also depends on the width of the
  // title before it.
  MenuRef window = menuFrom(129, "Window", "Set-Up Window");
  InsertMenu(file, 0);
  InsertMenu(window, 0);
  const platform::IntRect before = platform::WindowServer::get().menuBar().titleRect(window, 320);
  const int16_t family = LMGetSysFontFam(), size = LMGetSysFontSize();
  LMSetSysFontFam(applFont);
  LMSetSysFontSize(9);
  const platform::IntRect during = platform::WindowServer::get().menuBar().titleRect(window, 320);
  // The system font is shared by everything that draws with it, so the saved family and size go
  // back before anything else runs.
  LMSetSysFontFam(family);
  LMSetSysFontSize(size);
  EXPECT_EQ(during.left, before.left);
  EXPECT_EQ(during.right, before.right);
  DeleteMenu(129);
  DeleteMenu(128);
  DisposeMenu(window);
  DisposeMenu(file);
}
