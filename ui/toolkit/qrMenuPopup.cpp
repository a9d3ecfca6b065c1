// The pop-up of a menu: the platform menus built for one click, the answer
// mapped back to an item, and the keys that step the selection.
#include <cstring>
#include <string>
#include <vector>

#include "core/ScopeGuard.h"
#include "platform/quickdraw/PascalString.h"
#include "platform/quickdraw/Ports.h"
#include "platform/toolbox/MenuFont.h"
#include "platform/toolbox/Menus.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrMenu.h"

namespace {

// Font family number that OnMouseDown hands to LMSetSysFontFam for the small pop-up font.
constexpr int16_t kGeneva = 3;
constexpr long kLeftArrow = 28, kRightArrow = 29, kUpArrow = 30, kDownArrow = 31;

// Platform texts hold at most 255 characters: a longer one is cut.
void toPascal(const std::string& text, Str255 out) { platform::stringToPascal(text.substr(0, 255), out); }

void appendLiteral(MenuRef menu, const std::string& text) {
  // A placeholder first, so that no character of the text acts as a mark.
  Str255 placeholder, shown;
  toPascal("x", placeholder);
  toPascal(text, shown);
  AppendMenu(menu, placeholder);
  // AppendMenu puts the placeholder last, so the item count is also the new item's number.
  SetMenuItemText(menu, CountMenuItems(menu), shown);
}

}  // namespace

// Builds this menu and, by recursion, its submenus. Item i becomes platform item i + 1, and
// ItemIDfromMenu undoes that shift. A menu takes its ID before its submenus take theirs: starting
// from 10, the outer menu gets 10, its first submenu 11, and a second one 12 if the first holds no
// submenus. The caller's counter moves on past the IDs used.
MenuRef qrMenu::MakePlatformMenu(const char* title, int* nextMenuID, long selectedID, long subMenuIndex,
                                 bool markSelected) {
  Str255 platformTitle;
  toPascal(title ? title : "", platformTitle);
  MenuRef menu = NewMenu(static_cast<int16_t>(*nextMenuID), platformTitle);
  ++*nextMenuID;
  bool anySubMenu = false;
  // Submenu items are prefixed below, so plain items beside them get three spaces too. A menu that
  // is itself a submenu leaves this false and does not indent its plain items.
  for (long i = 0; i < m_ItemCount && !m_IsSubMenu; ++i) anySubMenu = anySubMenu || SubMenuAt(i);

  for (long i = 0; i < m_ItemCount; ++i) {
    const auto n = static_cast<int16_t>(i + 1);
    const std::string text = ItemText(i);
    const long id = m_ItemIDs.data[i];
    if (qrMenu* sub = SubMenuAt(i)) {
      const bool holdsCurrent = i == subMenuIndex;
      const std::string shown = (holdsCurrent && m_MarkSubMenu ? "> " : "   ") + text;
      // Just the submenu holding the current item receives selectedID and the wish to mark. Its
      // own subMenuIndex is -1, because the bullet test below requires that value.
      MenuRef subMenu = sub->MakePlatformMenu(shown.c_str(), nextMenuID, holdsCurrent ? selectedID : -1, -1,
                                              holdsCurrent && markSelected);
      appendLiteral(menu, shown);
      // This ID is the only link from the item to its submenu; ItemIDfromMenu and NukePlatformMenu
      // both read it back.
      SetMenuItemHierarchicalID(menu, n, GetMenuID(subMenu));
    } else {
      appendLiteral(menu, anySubMenu && text != "---" ? "   " + text : text);
      // With toggles, an item shows its own state. Otherwise the current item and the bottom
      // group's choice can both carry a bullet, but neither does while the selection lies in a
      // submenu.
      bool bullet;
      if (m_EveryItemCanToggle)
        bullet = GetToggleItemOn(static_cast<int>(i));
      else
        bullet = subMenuIndex == -1 && markSelected && (id == selectedID || (m_BottomStart >= 0 && id == m_BottomID));
      if (bullet) SetItemMark(menu, n, kBulletMark);
    }
    if (const qrMenuInfo* info = GetMenuInfoByIndex(i)) {
      const int16_t style = static_cast<int16_t>((info->bold ? bold : 0) | (info->italic ? italic : 0));
      if (style) SetItemStyle(menu, n, style);
      if (info->disabled) DisableMenuItem(menu, n);
    }
  }
  // The menu must be in the platform's menu list for its ID to be found, both by the pop-up and by
  // GetMenuHandle in NukePlatformMenu.
  InsertMenu(menu, hierMenu);
  return menu;
}

// Turns the platform's answer into the selection fields and returns whether it could be placed. It
// reads hierarchical IDs from the menu, so it has to run before NukePlatformMenu.
bool qrMenu::ItemIDfromMenu(MenuRef menu, long menuID, long itemNumber) {
  const long index = itemNumber - 1;
  if (menuID != kFirstPlatformMenuID) {
    // One level of submenus is resolved; a deeper answer changes nothing.
    for (long i = 0; i < m_ItemCount; ++i) {
      qrMenu* sub = SubMenuAt(i);
      int16_t hierID = 0;
      GetMenuItemHierarchicalID(menu, static_cast<int16_t>(i + 1), &hierID);
      if (!sub || hierID != menuID) continue;
      m_CurIndex = index;
      m_SubMenuIndex = i;
      m_CurID = sub->GetSubItemID(index);
      // The anchor is the 1-based number of the item after the current one. For a submenu choice
      // that is the item after the submenu's holder: holder index 2 is item 3, so the anchor is 4.
      m_Anchor = i + 2;
      sub->SetItemSelected(index);
      return true;
    }
    return false;
  }
  m_Anchor = index + 2;
  // A bottom group choice is kept apart: the main selection, including one inside a submenu, stays
  // as it was.
  if (InBottomGroup(index)) {
    m_BottomIndex = index;
    m_BottomID = GetSubItemID(index);
  } else {
    m_SubMenuIndex = -1;
    m_CurIndex = index;
    m_CurID = GetSubItemID(index);
  }
  if (m_EveryItemCanToggle && index < m_Toggles.count) m_Toggles.data[index] ^= 1;
  return true;
}

// Frees submenus first, since their IDs are read from this menu's items. DeleteMenu takes the menu
// out of the menu list before DisposeMenu frees it, so the list keeps no stale handle.
void qrMenu::NukePlatformMenu(MenuRef menu) {
  if (!menu) return;
  for (int16_t n = 1; n <= CountMenuItems(menu); ++n) {
    int16_t hierID = 0;
    GetMenuItemHierarchicalID(menu, n, &hierID);
    if (hierID) NukePlatformMenu(GetMenuHandle(hierID));
  }
  DeleteMenu(GetMenuID(menu));
  DisposeMenu(menu);
}

// Handles a whole click in one call: press, pop-up, mapping of the answer, release and message.
// The platform's loop consumes the real mouse release, so the control's mouse up is run from here.
bool qrMenu::OnMouseDown(qrEvent& event) {
  if (IsDisabled() || m_IsSubMenu) return true;
  if (GetOffPicture()) SetButtonOn();
  qrControl::OnMouseDown(event);

  qrRect global;
  GetWindowRectGlobal(&global);
  // A Point holds the vertical coordinate first.
  Point at{static_cast<int16_t>(global.Bottom()), static_cast<int16_t>(global.Left() + 1)};
  if (m_ToScreen) {
    const PortSaver port(GetPlatformPort());
    LocalToGlobal(&at);
  }
  int nextMenuID = kFirstPlatformMenuID;
  MenuRef menu = MakePlatformMenu("", &nextMenuID, m_CurID, m_SubMenuIndex, m_ShowBullets);
  // Unless the control shows the system font, the pop-up uses the small
  // interface font.
  const int16_t savedFamily = LMGetSysFontFam(), savedSize = LMGetSysFontSize();
  auto setMenuFont = [](int16_t family, int16_t size) {
    LMSetSysFontFam(family);
    LMSetSysFontSize(size);
    LMSetLastSPExtra(-1);
  };
  if (!m_SystemFont) setMenuFont(kGeneva, 9);
  // The answer packs the menu ID in the high 16 bits and the item number in the low 16: 0x000A0003
  // is item 3 of menu 10. Item number 0 means nothing was chosen.
  long result;
  {
    const ScopeExit restoreFont([&] {
      if (!m_SystemFont) setMenuFont(savedFamily, savedSize);
    });
    // The platform's own loop runs the pop-up: every event kind reaches it.
    const ValueSaver<long> mask(qrWindow::m_MasterEventMask, 65535);
    // With scrolling the item after the current one lies at the control's
    // bottom, so the current item covers the control.
    result = PopUpMenuSelect(menu, at.v, at.h, static_cast<int16_t>(m_AllowScrolls ? m_Anchor : 0));
  }
  // A choice from deeper than one level of submenus changes nothing and
  // so reports nothing.
  const bool chosen =
      (result & 0xFFFF) != 0 && ItemIDfromMenu(menu, static_cast<int16_t>(result >> 16), result & 0xFFFF);
  NukePlatformMenu(menu);

  m_SuppressClickMessage = true;
  qrControl::OnMouseUp(event);
  m_SuppressClickMessage = false;
  ReleaseCapture();
  UpdateControl();
  if (chosen) SendControlMessage(GetItemSelected(nullptr), eEventPlatform);
  if (m_WantsFocus) {
    m_HasFocus = true;
    SetFocusWindow(this);
    UpdateControl();
  }
  if (GetOffPicture()) SetButtonOff();
  return true;
}

// After a pop-up, OnMouseDown has already run the control's mouse up, so a release with no button
// held down is taken as handled.
bool qrMenu::OnMouseUp(qrEvent& event) {
  if (!IsButtonDown()) return true;
  return qrPictureButton::OnMouseUp(event);
}

// m_CurIndex counts within the submenu when m_SubMenuIndex is set, else within this menu, so the
// entry must be looked up in the matching holder.
bool qrMenu::CurrentSelectable() {
  qrMenu* holder = m_SubMenuIndex >= 0 ? SubMenuAt(m_SubMenuIndex) : this;
  if (!holder) return false;
  const qrMenuInfo* info = holder->GetMenuInfoByIndex(m_CurIndex);
  return info && !info->disabled && info->id != kDividerID && info->id != kSubMenuItemID;
}

// Arrow keys step until a choosable item is reached. From A in A, disabled B, C, the down key
// passes B and selects C. Any other key gives the focus to the parent and is handed on to it.
bool qrMenu::OnKeyDown(qrEvent& event) {
  const long key = event.m_Key;
  const int direction = key == kRightArrow || key == kDownArrow ? 1 : key == kLeftArrow || key == kUpArrow ? -1 : 0;
  if (direction == 0) {
    m_HasFocus = false;
    if (!m_Parent) return false;
    SetFocusWindow(m_Parent);
    return m_Parent->OnKeyDown(event);
  }
  // Where no choosable item lies that way, the selection stays put.
  struct Selection {
    long index, id, subMenuIndex, anchor;
  };
  const Selection before{m_CurIndex, m_CurID, m_SubMenuIndex, m_Anchor};
  // Stepping can alter the submenus' own selections, so those are saved as well. Missing submenus
  // are skipped here and in the restoring loop, which keeps k in step with the entries.
  std::vector<Selection> subsBefore;
  for (long i = 0; i < m_SubMenus.count; ++i)
    if (qrMenu* sub = SubMenuAt(i)) subsBefore.push_back({sub->m_CurIndex, sub->m_CurID, -1, sub->m_Anchor});
  do {
    if (!StepSelection(direction)) {
      m_CurIndex = before.index;
      m_CurID = before.id;
      m_SubMenuIndex = before.subMenuIndex;
      m_Anchor = before.anchor;
      size_t k = 0;
      for (long i = 0; i < m_SubMenus.count; ++i)
        if (qrMenu* sub = SubMenuAt(i)) {
          sub->m_CurIndex = subsBefore[k].index;
          sub->m_CurID = subsBefore[k].id;
          sub->m_Anchor = subsBefore[k].anchor;
          ++k;
        }
      return true;
    }
  } while (!CurrentSelectable());
  UpdateControl();
  SendControlMessage(GetItemSelected(nullptr), eEventPlatform);
  return true;
}

void qrMenu::KillFocus() {
  m_HasFocus = false;
  UpdateControl();
}
