#include "platform/toolbox/MenuBar.h"

#include <algorithm>

#include "platform/quickdraw/FontEngine.h"
#include "platform/quickdraw/QuickDraw.h"
#include "platform/toolbox/ScreenPainting.h"

namespace platform {

namespace {

constexpr int kTitleStart = 10;
constexpr int kTitlePad = 10;
constexpr int kMarkRoom = 18;
constexpr int kMinMenuWidth = 100;
const TextStyle kMenuFont{systemFont, normal, 12};

int widthOf(const std::string& s) {
  return measureText(kMenuFont, reinterpret_cast<const uint8_t*>(s.data()), int(std::min<size_t>(s.size(), 255)));
}

// The Mac's Command key is Ctrl here, so shortcuts are shown that way.
std::string shortcutText(const MenuItem& item) {
  return item.commandKey ? std::string("Ctrl+") + char(item.commandKey) : std::string();
}

int itemHeight(const MenuItem& item) { return item.divider() ? MenuBar::kDividerHeight : MenuBar::kItemHeight; }

}  // namespace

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
  if (open.menu == menu) open = Open{};
}

void MenuBar::clear() {
  fMenus.clear();
  fHidden.clear();
  open = Open{};
  hilitedTitle = 0;
}

Menu* MenuBar::find(int16_t id) const {
  for (const auto* list : {&fMenus, &fHidden})
    for (Menu* m : *list)
      if (m->id == id) return m;
  return nullptr;
}

IntRect MenuBar::titleRect(const Menu* menu, int screenWidth) const {
  int32_t x = kTitleStart;
  for (const Menu* m : fMenus) {
    const int32_t w = widthOf(m->title) + 2 * kTitlePad;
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
  int32_t width = kMinMenuWidth, height = 2;
  for (const MenuItem& item : menu->items) {
    const std::string cmd = shortcutText(item);
    width = std::max(width, kMarkRoom + widthOf(item.text) + (cmd.empty() ? 0 : 24 + widthOf(cmd)) + 12);
    height += itemHeight(item);
  }
  return IntRect{left, top, left + width, top + height};
}

int32_t MenuBar::itemTop(Menu* menu, int index) {
  int32_t y = 1;
  for (int i = 1; i < index && size_t(i) <= menu->items.size(); ++i) y += itemHeight(menu->items[size_t(i) - 1]);
  return y;
}

int MenuBar::itemAt(Menu* menu, const IntRect& box, int32_t x, int32_t y) {
  if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) return 0;
  for (int i = 1; size_t(i) <= menu->items.size(); ++i) {
    const int32_t top = box.top + itemTop(menu, i);
    if (y >= top && y < top + itemHeight(menu->items[size_t(i) - 1])) return i;
  }
  return 0;
}

void MenuBar::drawMenu(Menu* menu, const IntRect& box, int hilitedItem) {
  PenNormal();
  TextFont(systemFont);
  TextSize(12);
  TextFace(normal);
  TextMode(srcOr);
  paintGrey(box, 0xFFFF);
  const RGBColor black{0, 0, 0};
  RGBForeColor(&black);
  const Rect frame = toRect(box);
  FrameRect(&frame);
  for (int i = 1; size_t(i) <= menu->items.size(); ++i) {
    const MenuItem& item = menu->items[size_t(i) - 1];
    const int32_t top = box.top + itemTop(menu, i);
    if (item.divider()) {
      paintGrey(IntRect{box.left + 1, top + kDividerHeight / 2, box.right - 1, top + kDividerHeight / 2 + 1}, 0xAAAA);
      continue;
    }
    const bool lit = i == hilitedItem && menu->selectable(i);
    if (lit) paintGrey(IntRect{box.left + 1, top, box.right - 1, top + kItemHeight}, 0x0000);
    const uint16_t ink = lit ? 0xFFFF : menu->selectable(i) ? 0x0000 : 0x9999;
    const int32_t baseline = top + 13;
    TextFace(item.style);
    if (item.mark) drawTextAt(std::string(1, char(item.mark)), box.left + 5, baseline, ink);
    drawTextAt(item.text, box.left + kMarkRoom, baseline, ink);
    TextFace(normal);
    const std::string cmd = shortcutText(item);
    if (!cmd.empty()) drawTextAt(cmd, box.right - 8 - widthOf(cmd), baseline, ink);
  }
}

void MenuBar::draw(int screenWidth) const {
  PenNormal();
  TextFont(systemFont);
  TextSize(12);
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
  if (open.menu) drawMenu(open.menu, open.box, open.hilitedItem);
}

}  // namespace platform
