// The render windows a render leaves on screen, listed after the main and
// the animation window in the Window menu, each item marked while its
// window is in front.
#include <cstring>
#include <string>

#include "platform/quickdraw/PascalString.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Windows.h"
#include "standalone/TorvaAppQam.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/panels/TorvaRenderWindow.h"
#include "ui/toolkit/qrEvent.h"

namespace {

// Platform titles and menu texts hold 255 characters; a longer name keeps
// its first ones.
void pascalOf(const char* text, Str255 out) {
  // Room for 255 characters and the terminator, so the length fits the single length byte of a
  // Pascal string. Null text gives an empty one.
  char cut[256];
  std::snprintf(cut, sizeof cut, "%s", text ? text : "");
  CopyCStringToPascal(cut, out);
}

void mark(short item, bool on) {
  if (gHWindowMenu) CheckMenuItem(gHWindowMenu, item, on);
}

void bringToFront(qrWindow* window) {
  if (!window || !window->GetPlatformWindow()) return;
  window->ShowWindow();
  SelectWindow(window->GetPlatformWindow());
}

}  // namespace

TorvaRenderWindow* TorvaAppQam::RenderWindowAt(int i) const {
  return i >= 0 && i < m_RenderWindows.count ? m_RenderWindows.data[i] : nullptr;
}

// Finds a window by its address. A negative answer stands for null as well as for a window that is
// not listed, so callers test the sign before they turn the index into a menu item.
int TorvaAppQam::listIndexOf(const qrWindow* window) const {
  if (!window) return -1;
  for (int i = 0; i < m_RenderWindows.count; ++i)
    if (static_cast<const qrWindow*>(m_RenderWindows.data[i]) == window) return i;
  return -1;
}

bool TorvaAppQam::AddRenderWindow(TorvaRenderWindow* window) {
  if (!window) return false;
  m_RenderWindows.add(window);
  // The item goes to the end of the menu as the window goes to the end of the list, which keeps
  // list index i at item i + 4.
  if (gHWindowMenu) {
    Str255 text;
    pascalOf(window->GetWindowName(), text);
    // Taken as it is: no character of a title acts on the menu.
    AppendMenuItemText(gHWindowMenu, text);
  }
  return true;
}

void TorvaAppQam::RemoveListWindow(qrWindow* window) {
  const int i = listIndexOf(window);
  if (i < 0) {
    // A window outside the list has no item to delete; the main window takes the focus instead.
    if (qrWindow* main = MainWindow()) main->SetFocusWindow(main);
    return;
  }
  m_RenderWindows.del(i, 1, true);
  // The index was found before the list shrank. Both deletions move the later entries up by one,
  // so indices and items stay in step.
  if (gHWindowMenu) DeleteMenuItem(gHWindowMenu, short(i + kFirstRenderItem));
}

void TorvaAppQam::DoWindowRename(qrWindow* window, int item, const char* name) {
  if (!window || !name) return;
  Str255 text;
  pascalOf(name, text);
  char cut[256];
  // The name goes through the Pascal string and back, so the window's name, its title and its menu
  // text all carry the same cut.
  CopyPascalStringToC(text, cut);
  window->SetWindowName(cut);
  if (WindowRef platformWindow = window->GetPlatformWindow()) SetWTitle(platformWindow, text);
  if (item >= 0 && gHWindowMenu) SetMenuItemText(gHWindowMenu, short(item), text);
}

void TorvaAppQam::RenameRenderWindow(qrWindow* window, const char* name) {
  const int i = listIndexOf(window);
  if (i >= 0) DoWindowRename(window, i + kFirstRenderItem, name);
}

void TorvaAppQam::RenameSceneWindows(const char* oldName, const char* newName) {
  if (!newName || !newName[0]) return;
  DoWindowRename(MainWindow(), kMainWindowItem, newName);
  // A comparison over zero characters matches everything, so an empty old name would put the new
  // name in front of every title.
  if (!oldName || !oldName[0]) return;
  const size_t oldLength = std::strlen(oldName);
  for (int i = 0; i < m_RenderWindows.count; ++i) {
    TorvaRenderWindow* window = m_RenderWindows.data[i];
    if (!window || !window->GetPlatformWindow()) continue;
    const char* title = window->GetWindowName();
    if (std::strncmp(title, oldName, oldLength) != 0) continue;
    // Only the leading scene name is exchanged: when "Lamp" becomes "Desk", a window titled "Lamp
    // 2" becomes "Desk 2".
    const std::string renamed = std::string(newName) + (title + oldLength);
    DoWindowRename(window, i + kFirstRenderItem, renamed.c_str());
  }
}

void TorvaAppQam::QamWindowMenu(int item) {
  stopPlayback();
  if (item == kMainWindowItem || item == kAnimWindowItem) {
    bringToFront(item == kMainWindowItem ? MainWindow() : AnimWindow());
    mark(kMainWindowItem, item == kMainWindowItem);
    mark(kAnimWindowItem, item == kAnimWindowItem);
    for (int i = 0; i < m_RenderWindows.count; ++i) mark(short(i + kFirstRenderItem), false);
    return;
  }
  mark(kMainWindowItem, false);
  mark(kAnimWindowItem, false);
  for (int i = 0; i < m_RenderWindows.count; ++i) {
    // Item 5 chooses index 1. An item that matches no listed window, such as the divider, leaves
    // every mark off.
    const bool chosen = i == item - kFirstRenderItem;
    if (chosen) {
      TorvaRenderWindow* window = m_RenderWindows.data[i];
      bringToFront(window);
      window->SetFocusWindow(window);
    }
    mark(short(i + kFirstRenderItem), chosen);
  }
}

void TorvaAppQam::MarkFrontWindow() {
  qrWindow* front = qrEvent::GetQrWindow(FrontNonFloatingWindow());
  int frontIndex = 0;
  // The index counts from zero and the last line adds one: listed window 0 gives 3 and so item 4,
  // the animation window gives item 2. Any other front window, or none, falls back to item 1.
  if (const int i = listIndexOf(front); i >= 0)
    frontIndex = i + 3;
  else if (front && front == AnimWindow())
    frontIndex = 1;
  for (int item = 1; item <= m_RenderWindows.count + 3; ++item) mark(short(item), false);
  mark(short(frontIndex + 1), true);
}
