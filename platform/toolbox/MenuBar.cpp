/*
 * Keeps the list of menus in the bar, lays out titles and menu boxes, tracks the mouse through
 * open menus and paints the result. Layout is worked out afresh from the items each time: itemTop
 * is the common measure behind box size, hit testing, scrolling and drawing, so these agree only
 * while they all go through it. During tracking, follow changes open and submenus step by step,
 * and choice reads the innermost before closeAll empties both. Measuring and drawing must use the
 * same font, the changeable system font for menus and a fixed one for the bar.
 */
#include "platform/toolbox/MenuBar.h"

#include <algorithm>

#include "platform/quickdraw/FontEngine.h"
#include "platform/quickdraw/QuickDraw.h"
#include "platform/toolbox/MenuFont.h"
#include "platform/toolbox/ScreenPainting.h"

namespace platform {

namespace {

constexpr int kTitleStart = 10;
constexpr int kTitlePad = 10;
constexpr int kMarkRoom = 18;
constexpr int kSubmenuArrowRoom = 16;
// The system font as menus see it (process-wide, as on the Mac).
int16_t gSysFontFamily = systemFont;
int16_t gSysFontSize = 12;
int32_t gLastSpaceExtra = -1;
// The bar's titles keep the system font's start-up face: a pop-up that
// borrows the system font for its items must not move them while it is
// open (the screen here redraws the bar then).
constexpr int16_t kBarFontFamily = systemFont, kBarFontSize = 12;

TextStyle menuFont() { return TextStyle{gSysFontFamily, normal, gSysFontSize}; }
TextStyle barFont() { return TextStyle{kBarFontFamily, normal, kBarFontSize}; }

void useMenuFont() {
  TextFont(gSysFontFamily);
  TextSize(gSysFontSize);
}

int widthIn(const TextStyle& font, const std::string& s) {
  return measureText(font, reinterpret_cast<const uint8_t*>(s.data()), int(std::min<size_t>(s.size(), 255)));
}
int widthOf(const std::string& s) { return widthIn(menuFont(), s); }

// The Mac's Command key is Ctrl here, so shortcuts are shown that way.
std::string shortcutText(const MenuItem& item) {
  return item.commandKey ? std::string("Ctrl+") + char(item.commandKey) : std::string();
}

int itemHeight(const MenuItem& item) { return item.divider() ? MenuBar::kDividerHeight : MenuBar::kItemHeight; }

bool contains(const IntRect& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// A triangle of one-pixel rows: pointing right (rows grow and shrink down
// its height), up or down (rows widen away from the tip).
enum class Tip { Right, Up, Down };
// At size 5, Right paints columns 9, 7, 5, 3 and 1 pixels high around row y, starting at x; Up and
// Down paint rows 1 to 9 pixels wide around column x, with the tip at y or at y + 4.
void paintTriangle(int32_t x, int32_t y, int size, Tip tip, uint16_t grey) {
  for (int i = 0; i < size; ++i) {
    if (tip == Tip::Right) {
      const int32_t h = size - 1 - i;
      paintGrey(IntRect{x + i, y - h, x + i + 1, y + h + 1}, grey);
    } else {
      const int32_t row = tip == Tip::Up ? y + i : y + size - 1 - i;
      paintGrey(IntRect{x - i, row, x + i + 1, row + 1}, grey);
    }
  }
}

// Restores the port's clipping after drawing inside a menu.
class ClipSaver {
 public:
  ClipSaver() : fSaved(NewRgn()) { GetClip(fSaved); }
  ~ClipSaver() {
    SetClip(fSaved);
    DisposeRgn(fSaved);
  }
  ClipSaver(const ClipSaver&) = delete;
  ClipSaver& operator=(const ClipSaver&) = delete;

 private:
  RgnHandle fSaved;
};

int32_t fullHeight(Menu* menu) { return MenuBar::itemTop(menu, int(menu->items.size()) + 1) + 1; }

}  // namespace

// A number stands for one menu at most in the bar: any menu with the same number is taken out
// first, so inserting a menu again moves it. The position is looked up after that, since erasing
// invalidates iterators, and an unknown beforeID puts the menu last.
void MenuBar::insert(Menu* menu, int16_t beforeID) {
  if (!menu) return;
  remove(menu->id);
  auto at = std::find_if(fMenus.begin(), fMenus.end(), [beforeID](const Menu* m) { return m->id == beforeID; });
  fMenus.insert(at, menu);
}

void MenuBar::insertHidden(Menu* menu) {
  if (!menu) return;
  forget(menu);
  fHidden.push_back(menu);
}

void MenuBar::remove(int16_t id) {
  auto byId = [id](const Menu* m) { return m->id == id; };
  fMenus.erase(std::remove_if(fMenus.begin(), fMenus.end(), byId), fMenus.end());
  fHidden.erase(std::remove_if(fHidden.begin(), fHidden.end(), byId), fHidden.end());
  if (hilitedTitle == id) hilitedTitle = 0;
}

void MenuBar::forget(const Menu* menu) {
  fMenus.erase(std::remove(fMenus.begin(), fMenus.end(), menu), fMenus.end());
  fHidden.erase(std::remove(fHidden.begin(), fHidden.end(), menu), fHidden.end());
  if (open.menu == menu) closeAll();
  // A submenu that goes takes the ones opened from it along, as they come later in the list.
  auto gone = std::find_if(submenus.begin(), submenus.end(), [menu](const Open& o) { return o.menu == menu; });
  submenus.erase(gone, submenus.end());
}

void MenuBar::closeAll() {
  open = Open{};
  submenus.clear();
}

void MenuBar::clear() {
  fMenus.clear();
  fHidden.clear();
  closeAll();
  hilitedTitle = 0;
}

Menu* MenuBar::find(int16_t id) const {
  for (const auto* list : {&fMenus, &fHidden})
    for (Menu* m : *list)
      if (m->id == id) return m;
  return nullptr;
}

// Titles sit side by side from x = 10, each as wide as its text plus 10 pixels on both sides: a
// 30-pixel title covers 10 to 60 and the next starts at 60. A menu not in the bar gets an empty
// rectangle.
IntRect MenuBar::titleRect(const Menu* menu, int screenWidth) const {
  int32_t x = kTitleStart;
  for (const Menu* m : fMenus) {
    const int32_t w = widthIn(barFont(), m->title) + 2 * kTitlePad;
    if (m == menu) return IntRect{x, 0, std::min<int32_t>(x + w, screenWidth), kHeight - 1};
    x += w;
  }
  return {};
}

Menu* MenuBar::menuAt(int32_t x, int32_t y, int screenWidth) const {
  if (y < 0 || y >= kHeight) return nullptr;
  for (Menu* m : fMenus) {
    const IntRect r = titleRect(m, screenWidth);
    if (x >= r.left && x < r.right) return m;
  }
  return nullptr;
}

IntRect MenuBar::menuBox(Menu* menu, int32_t left, int32_t top) {
  int32_t width = kMinMenuWidth;
  for (const MenuItem& item : menu->items) {
    const std::string cmd = shortcutText(item);
    // An item with a submenu gets room for its arrow and none for a shortcut, just as drawMenu
    // paints it. An 80-pixel text with a 40-pixel shortcut needs 18 + 80 + 24 + 40 + 12 = 174
    // pixels.
    const int32_t extra = item.submenuID ? kSubmenuArrowRoom : cmd.empty() ? 0 : 24 + widthOf(cmd);
    width = std::max(width, kMarkRoom + widthOf(item.text) + extra + 12);
  }
  return IntRect{left, top, left + width, top + fullHeight(menu)};
}

int32_t MenuBar::itemTop(Menu* menu, int index) {
  // Starts below the one-pixel frame: after a plain item and a divider, item 3 is at 1 + 18 + 8 =
  // 27. An index one past the end gives the end of the items, which fullHeight relies on.
  int32_t y = 1;
  for (int i = 1; i < index && size_t(i) <= menu->items.size(); ++i) y += itemHeight(menu->items[size_t(i) - 1]);
  return y;
}

int32_t MenuBar::Open::hiddenBelow() const {
  return menu ? std::max(0, fullHeight(menu) - scroll - (box.bottom - box.top)) : 0;
}

MenuBar::Open MenuBar::place(Menu* menu, int32_t left, int32_t itemY, int item, const IntRect& area) {
  Open o;
  o.menu = menu;
  // Works back from the wanted item to the menu's top: if item 3 follows two plain items, its
  // offset is 37, so itemY 200 puts the top at 163.
  const IntRect full = menuBox(menu, left, itemY - itemTop(menu, item));
  const int32_t w = full.right - full.left, h = full.bottom - full.top, room = area.bottom - area.top;
  // The inner max keeps clamp's bounds in order when the menu is wider than the area; the left
  // edge then wins.
  const int32_t x = std::clamp(full.left, area.left, std::max(area.left, area.right - w));
  if (h <= room) {
    const int32_t y = std::clamp(full.top, area.top, area.bottom - h);
    o.box = IntRect{x, y, x + w, y + h};
    return o;
  }
  // Too tall: never less than a few items' worth of box below the top.
  const int32_t least = std::min(room, 5 * kItemHeight + 2 * kScrollArrowHeight);
  const int32_t top = std::clamp(full.top, area.top, area.bottom - least);
  // With the area starting at 20 and the full menu at -80, the box starts at 20 and 100 pixels are
  // scrolled away, which leaves the item at itemY.
  o.scroll = top - full.top > 0 ? top - full.top : 0;
  o.box = IntRect{x, top, x + w, std::min(area.bottom, top + h - o.scroll)};
  return o;
}

int MenuBar::itemAt(const Open& o, int32_t x, int32_t y) {
  if (!o.menu || !contains(o.box, x, y)) return 0;
  if (o.scroll > 0 && y < o.box.top + 1 + kScrollArrowHeight) return 0;
  if (o.hiddenBelow() > 0 && y >= o.box.bottom - 1 - kScrollArrowHeight) return 0;
  for (int i = 1; size_t(i) <= o.menu->items.size(); ++i) {
    const int32_t top = o.box.top + itemTop(o.menu, i) - o.scroll;
    if (y >= top && y < top + itemHeight(o.menu->items[size_t(i) - 1])) return i;
  }
  return 0;
}

void MenuBar::follow(int32_t x, int32_t y, const IntRect& area) {
  if (!open.menu) return;
  // Level 0 is the pulled-down or popped-up menu, level i is submenus[i - 1]. The search runs from
  // the innermost outwards, because submenus overlap their parents.
  auto level = [this](size_t i) -> Open& { return i == 0 ? open : submenus[i - 1]; };
  size_t depth = submenus.size() + 1;
  while (depth > 0 && !contains(level(depth - 1).box, x, y)) --depth;
  if (depth == 0) {
    level(submenus.size()).hilitedItem = 0;
    return;
  }
  // Closes the deeper menus before taking the reference. A submenu of the item under the mouse is
  // thus rebuilt on each step, while the hilites of outer menus stay as they were.
  submenus.resize(depth - 1);
  Open& o = level(depth - 1);
  // On an arrow: one item's height further each step.
  if (o.scroll > 0 && y < o.box.top + 1 + kScrollArrowHeight) {
    o.scroll = std::max(0, o.scroll - kItemHeight);
    o.hilitedItem = 0;
    return;
  }
  if (const int32_t below = o.hiddenBelow(); below > 0 && y >= o.box.bottom - 1 - kScrollArrowHeight) {
    o.scroll += std::min<int32_t>(below, kItemHeight);
    o.hilitedItem = 0;
    return;
  }
  o.hilitedItem = itemAt(o, x, y);
  const MenuItem* item = o.menu->item(o.hilitedItem);
  if (!item || !item->submenuID || !o.menu->selectable(o.hilitedItem)) return;
  Menu* sub = find(item->submenuID);
  if (!sub || !sub->enabled || sub == open.menu) return;
  for (const Open& s : submenus)
    if (s.menu == sub) return;  // a menu that holds itself opens once
  const int32_t itemY = o.box.top + itemTop(o.menu, o.hilitedItem) - o.scroll;
  // Starts two pixels inside the parent's right edge. place moves a box left when it would leave
  // the area, so a smaller left than asked for means there was no room.
  Open opened = place(sub, o.box.right - 2, itemY, 1, area);
  // No room on the right: the left side of the parent.
  if (opened.box.left < o.box.right - 2) {
    const int32_t w = opened.box.right - opened.box.left;
    const int32_t left = std::max(area.left, o.box.left + 2 - w);
    opened.box.left = left;
    opened.box.right = left + w;
  }
  // o may refer into submenus, so it must not be used after this, as growing the vector can move
  // its elements.
  submenus.push_back(opened);
}

long MenuBar::choice() const {
  const Open& o = submenus.empty() ? open : submenus.back();
  const MenuItem* item = o.menu ? o.menu->item(o.hilitedItem) : nullptr;
  if (!item || !o.menu->selectable(o.hilitedItem)) return 0;
  // A submenu number that find doesn't know leaves the item an ordinary choice.
  if (item->submenuID && find(item->submenuID)) return 0;
  // Menu 129, item 3 gives 129 * 65536 + 3 = 8454147.
  return (long(o.menu->id) << 16) | o.hilitedItem;
}

void MenuBar::drawMenu(const Open& o) {
  Menu* menu = o.menu;
  const IntRect& box = o.box;
  PenNormal();
  useMenuFont();
  TextFace(normal);
  TextMode(srcOr);
  paintGrey(box, 0xFFFF);
  const RGBColor black{0, 0, 0};
  RGBForeColor(&black);
  const Rect frame = toRect(box);
  FrameRect(&frame);
  // Made after the frame is drawn, and undone on leaving: the clip set next shuts out the frame,
  // so scrolled items can't paint over it.
  const ClipSaver savedClip;
  const Rect inside = toRect(IntRect{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1});
  ClipRect(&inside);
  for (int i = 1; size_t(i) <= menu->items.size(); ++i) {
    const MenuItem& item = menu->items[size_t(i) - 1];
    const int32_t top = box.top + itemTop(menu, i) - o.scroll;
    if (top >= box.bottom || top + itemHeight(item) <= box.top) continue;
    if (item.divider()) {
      paintGrey(IntRect{box.left + 1, top + kDividerHeight / 2, box.right - 1, top + kDividerHeight / 2 + 1}, 0xAAAA);
      continue;
    }
    const bool lit = i == o.hilitedItem && menu->selectable(i);
    if (lit) paintGrey(IntRect{box.left + 1, top, box.right - 1, top + kItemHeight}, 0x0000);
    const uint16_t ink = lit ? 0xFFFF : menu->selectable(i) ? 0x0000 : 0x9999;
    const int32_t baseline = top + 13;
    TextFace(item.style);
    if (item.mark) drawTextAt(std::string(1, char(item.mark)), box.left + 5, baseline, ink);
    drawTextAt(item.text, box.left + kMarkRoom, baseline, ink);
    // Back to plain before the shortcut, whose place is computed from its plain width.
    TextFace(normal);
    if (item.submenuID) paintTriangle(box.right - 12, top + kItemHeight / 2, 5, Tip::Right, ink);
    const std::string cmd = shortcutText(item);
    if (!cmd.empty() && !item.submenuID) drawTextAt(cmd, box.right - 8 - widthOf(cmd), baseline, ink);
  }
  const int32_t middle = (box.left + box.right) / 2;
  // Painted after the items, to cover those that run under the strip.
  if (o.scroll > 0) {
    paintGrey(IntRect{box.left + 1, box.top + 1, box.right - 1, box.top + 1 + kScrollArrowHeight}, 0xFFFF);
    paintTriangle(middle, box.top + 4, 5, Tip::Up, 0x0000);
  }
  if (o.hiddenBelow() > 0) {
    paintGrey(IntRect{box.left + 1, box.bottom - 1 - kScrollArrowHeight, box.right - 1, box.bottom - 1}, 0xFFFF);
    paintTriangle(middle, box.bottom - 1 - kScrollArrowHeight + 3, 5, Tip::Down, 0x0000);
  }
}

void MenuBar::draw(int screenWidth) const {
  PenNormal();
  TextFont(kBarFontFamily);
  TextSize(kBarFontSize);
  TextFace(normal);
  TextMode(srcOr);
  paintGrey(IntRect{0, 0, screenWidth, kHeight - 1}, 0xFFFF);
  paintGrey(IntRect{0, kHeight - 1, screenWidth, kHeight}, 0x0000);
  for (Menu* m : fMenus) {
    const IntRect r = titleRect(m, screenWidth);
    const bool lit = m->id == hilitedTitle;
    if (lit) paintGrey(r, 0x0000);
    drawTextAt(m->title, r.left + kTitlePad, 14, lit ? 0xFFFF : m->enabled ? 0x0000 : 0x9999);
  }
  if (open.menu) drawMenu(open);
  for (const Open& sub : submenus) drawMenu(sub);
}

}  // namespace platform

int16_t LMGetSysFontFam() { return platform::gSysFontFamily; }
void LMSetSysFontFam(int16_t family) { platform::gSysFontFamily = family; }
int16_t LMGetSysFontSize() { return platform::gSysFontSize; }
void LMSetSysFontSize(int16_t size) { platform::gSysFontSize = size > 0 ? size : int16_t(12); }
int32_t LMGetLastSPExtra() { return platform::gLastSpaceExtra; }
void LMSetLastSPExtra(int32_t value) { platform::gLastSpaceExtra = value; }
