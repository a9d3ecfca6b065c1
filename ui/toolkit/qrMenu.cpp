/*
 * Stores a pop-up menu's items and tracks which one is selected. Texts sit in one growing handle
 * of fixed-size slots, while identifiers, attribute records and submenu pointers sit in arrays
 * that share the item's index, so they must grow and be cleared together. Lookups walk a level in
 * item order and recurse into submenus. The main selection is a pair: m_SubMenuIndex is the
 * top-level item whose submenu holds the choice, or -1, and m_CurIndex counts within that submenu
 * or, for -1, within the top level.
 */
#include "ui/toolkit/qrMenu.h"

#include <cstdlib>
#include <cstring>

#include "core/Failure.h"
#include "core/TrackAllocation.h"
#include "platform/memory/MemoryManager.h"
#include "platform/toolbox/TextEdit.h"
#include "ui/toolkit/qrColor.h"

namespace {

// Copies at most size - 1 characters and always terminates.
void copyCut(char* out, const char* text, int size) {
  // A null text is copied as an empty string.
  std::strncpy(out, text ? text : "", size_t(size - 1));
  out[size - 1] = 0;
}

bool sameText(const char* a, const char* b) {
  // IdenticalText answers 0 for a match. Neither pointer may be null, because strlen reads both.
  return IdenticalText(a, b, int32_t(std::strlen(a)), int32_t(std::strlen(b)), nullptr) == 0;
}

}  // namespace

qrMenu::qrMenu(qrRect& rect, qrWindow* parent, long commandID, bool systemFont, bool leftAlignedLabel, bool subMenu,
               qrColor* colour, bool toScreen)
    : qrPictureButton(rect, parent, commandID, eDragNothing) {
  qrMenu::Initialize();
  m_ControlID = commandID;
  if (colour) m_Colour = new qrColor(*colour);
  m_SystemFont = systemFont;
  m_LeftAligned = leftAlignedLabel;
  m_IsSubMenu = subMenu;
  m_ToScreen = toScreen;
  // A submenu is only a list of items: it never paints or takes a click.
  if (subMenu) m_Hidden = true;
}

qrMenu::~qrMenu() {
  // Deletes the submenus as well, and their destructors do the same for their own.
  ClearItems();
  delete m_Colour;
}

// Resets the selection and the options but leaves the items, the colour and the font and alignment
// flags alone.
void qrMenu::Initialize() {
  qrPictureButton::Initialize();
  m_CurIndex = 0;
  m_CurID = -1;
  m_SubMenuIndex = -1;
  m_Anchor = 0;
  m_BottomStart = -1;
  m_BottomIndex = -1;
  m_BottomID = -1;
  m_Title[0] = 0;
  m_ShowBullets = true;
  m_ShowCurrentUnlessFirst = false;
  m_MarkSubMenu = true;
  m_EveryItemCanToggle = false;
  m_AllowScrolls = false;
  m_WantsFocus = false;
  m_HasFocus = false;
}

// The pointer leads into the handle's block, so do not keep it across AddMenuItem, which may move
// the block. Slot 3 starts at byte 3 * 256 = 768.
char* qrMenu::ItemText(long index) const {
  if (index < 0 || index >= m_ItemCount || !m_Texts) return nullptr;
  return *m_Texts + index * kItemTextSize;
}

qrMenu* qrMenu::SubMenuAt(long index) const {
  return index >= 0 && index < m_SubMenus.count ? m_SubMenus.data[index] : nullptr;
}

void qrMenu::AddMenuItem(const char* text, long id) {
  const unsigned long size = static_cast<unsigned long>(m_ItemCount + 1) * kItemTextSize;
  if (!m_Texts) {
    m_Texts = TrackNewHandle("AddMenuItem", size);
    if (!m_Texts) throw Failure::allocation("menu item texts");
  } else {
    SetHandleSize(m_Texts, size);
    // SetHandleSize returns no result, so the size is read back to see whether it worked.
    // m_ItemCount has not moved yet, so a failure leaves the earlier items intact.
    if (GetHandleSize(m_Texts) != size) throw Failure::allocation("menu item texts");
  }
  copyCut(*m_Texts + m_ItemCount * kItemTextSize, text, kItemTextSize);
  ++m_ItemCount;
  m_ItemIDs.add(id);
  // AddSubMenu adds the entry for a submenu item right after this call. A null added here too
  // would shift the submenu one index past its item.
  if (id != kSubMenuItemID) m_SubMenus.add(nullptr);
  AddMenuInfo(id);
  // Toggles match item indexes only when m_EveryItemCanToggle was set before the first item was
  // added.
  if (m_EveryItemCanToggle) m_Toggles.add(0);
}

void qrMenu::AddDivider() { AddMenuItem("---", kDividerID); }

void qrMenu::AddSubMenu(const char* text, qrMenu* sub) {
  AddMenuItem(text, kSubMenuItemID);
  m_SubMenus.add(sub);
}

void qrMenu::AddMenuInfo(long id) {
  // Comes from malloc, so ClearItems has to release it with free.
  auto* info = static_cast<qrMenuInfo*>(std::malloc(sizeof(qrMenuInfo)));
  if (!info) throw Failure::allocation("menu item record");
  *info = qrMenuInfo{id, false, false, false, false};
  m_Infos.add(info);
}

void qrMenu::ClearItems() {
  m_ItemCount = 0;
  TrackDisposeHandle(m_Texts);
  // Null makes the next AddMenuItem allocate a fresh block instead of resizing the disposed one.
  m_Texts = nullptr;
  // The arrays hold plain pointers, so the records and submenus are released before the arrays are
  // emptied.
  for (int i = 0; i < m_Infos.count; ++i) std::free(m_Infos.data[i]);
  for (int i = 0; i < m_SubMenus.count; ++i) delete m_SubMenus.data[i];
  m_ItemIDs.del(0, m_ItemIDs.count, true);
  m_Infos.del(0, m_Infos.count, true);
  m_SubMenus.del(0, m_SubMenus.count, true);
  m_Toggles.del(0, m_Toggles.count, true);
}

// With a title set, the label shows it in place of the current item, unless showCurrentUnlessFirst
// is on and m_CurIndex is not 0.
void qrMenu::MakeCommandMenu(const char* title, bool showBullets, bool showCurrentUnlessFirst) {
  copyCut(m_Title, title, kTitleSize);
  m_ShowBullets = showBullets;
  m_ShowCurrentUnlessFirst = showCurrentUnlessFirst;
  UpdateControl();
}

qrMenuInfo* qrMenu::GetMenuInfoByIndex(long index) {
  return index >= 0 && index < m_Infos.count ? m_Infos.data[index] : nullptr;
}

// Records of this level win over those in submenus. Dividers share one identifier and so do
// submenu items, so for them this finds the first; use the index to reach a particular one.
qrMenuInfo* qrMenu::GetMenuInfoByID(long id) {
  for (int i = 0; i < m_Infos.count; ++i)
    if (m_Infos.data[i]->id == id) return m_Infos.data[i];
  for (int i = 0; i < m_SubMenus.count; ++i)
    if (qrMenu* sub = m_SubMenus.data[i])
      if (qrMenuInfo* info = sub->GetMenuInfoByID(id)) return info;
  return nullptr;
}

namespace {

void setFlags(qrMenuInfo* info, bool bold, bool italic, bool third) {
  // An unknown identifier or index arrives here as null and changes nothing.
  if (!info) return;
  info->bold = bold;
  info->italic = italic;
  info->third = third;
}

}  // namespace

void qrMenu::SetItemFlags(long id, bool bold, bool italic, bool third) {
  setFlags(GetMenuInfoByID(id), bold, italic, third);
}

void qrMenu::SetItemFlagsByIndex(long index, bool bold, bool italic, bool third) {
  setFlags(GetMenuInfoByIndex(index), bold, italic, third);
}

// Touches this level alone: third, disabled and the records inside submenus keep their values.
void qrMenu::ClearAllFlags() {
  for (int i = 0; i < m_Infos.count; ++i) m_Infos.data[i]->bold = m_Infos.data[i]->italic = false;
}

void qrMenu::SetItemEnabled(long id, bool enabled) {
  if (qrMenuInfo* info = GetMenuInfoByID(id)) info->disabled = !enabled;
}

void qrMenu::SetItemEnabledByIndex(long index, bool enabled) {
  if (qrMenuInfo* info = GetMenuInfoByIndex(index)) info->disabled = !enabled;
}

void qrMenu::SetToggleItemOn(int index, bool on) {
  if (index >= 0 && index < m_Toggles.count) m_Toggles.data[index] = on ? 1 : 0;
}

bool qrMenu::GetToggleItemOn(int index) { return index >= 0 && index < m_Toggles.count && m_Toggles.data[index]; }

int qrMenu::GetItemTextByIndex(long index, char* out) {
  const char* text = ItemText(index);
  // For an index outside the items, text is null and out becomes an empty string.
  copyCut(out, text, kItemTextSize);
  return text ? 1 : 0;
}

void qrMenu::SetItemTextByIndex(long index, const char* text) {
  if (char* slot = ItemText(index)) copyCut(slot, text, kItemTextSize);
}

// Searches a submenu's contents in place of the item that opens it. When nothing matches, out is
// left untouched, unlike in GetItemTextByIndex.
int qrMenu::GetItemTextByID(long id, char* out) {
  for (long i = 0; i < m_ItemCount; ++i) {
    if (qrMenu* sub = SubMenuAt(i)) {
      if (sub->GetItemTextByID(id, out)) return 1;
    } else if (m_ItemIDs.data[i] == id) {
      return GetItemTextByIndex(i, out);
    }
  }
  return 0;
}

long qrMenu::FindItemString(const char* text) {
  for (long i = 0; i < m_ItemCount; ++i)
    if (sameText(ItemText(i), text)) return i;
  return -1;
}

// Tries all of this level before entering a submenu. The found flag tells a miss from an item
// whose identifier is -1. Text that matches a submenu's own title answers kSubMenuItemID.
long qrMenu::FindIDByString(const char* text, bool* found) {
  if (found) *found = false;
  const long index = FindItemString(text);
  if (index >= 0) {
    if (found) *found = true;
    return m_ItemIDs.data[index];
  }
  for (int i = 0; i < m_SubMenus.count; ++i)
    if (qrMenu* sub = m_SubMenus.data[i]) {
      bool inSub = false;
      const long id = sub->FindIDByString(text, &inSub);
      if (inSub) {
        if (found) *found = true;
        return id;
      }
    }
  return -1;
}

long qrMenu::GetItemIndexByID(long id) {
  for (long i = 0; i < m_ItemCount; ++i)
    if (m_ItemIDs.data[i] == id) return i;
  return -1;
}

long qrMenu::GetSubItemID(long index) { return index >= 0 && index < m_ItemCount ? m_ItemIDs.data[index] : -1; }

// Answers the index, at this level, of the item whose submenu contains id. A match among plain
// items answers parentIndex: called with -1 for an id inside the submenu at index 3, the inner
// call gets 3 and returns it, and the loop answers 3. A plain match at the top then answers -1,
// the same as a miss.
long qrMenu::FindItemSubMenu(long parentIndex, long id) {
  for (long i = 0; i < m_ItemCount; ++i) {
    if (qrMenu* sub = SubMenuAt(i)) {
      if (sub->FindItemSubMenu(i, id) >= 0) return i;
    } else if (m_ItemIDs.data[i] == id) {
      return parentIndex;
    }
  }
  return -1;
}

void qrMenu::GetCurItemString(char* out, long index, long subMenuIndex) {
  // Leaves out a valid empty string when subMenuIndex names no submenu.
  out[0] = 0;
  if (subMenuIndex == -1) {
    GetItemTextByIndex(index, out);
    return;
  }
  if (qrMenu* sub = SubMenuAt(subMenuIndex)) sub->GetItemTextByIndex(index, out);
}

// --- Selection ---

void qrMenu::SetCurrent(long topIndex, long index, long id, long subMenuIndex, bool useGroups) {
  // The anchor is the top-level index plus 2, even for a choice inside a submenu: everything under
  // item 3 gives 5.
  m_Anchor = topIndex + 2;
  // The bottom group holds no submenu index: the main group's stays.
  if (useGroups && InBottomGroup(topIndex)) {
    m_BottomIndex = index;
    m_BottomID = id;
    return;
  }
  m_SubMenuIndex = subMenuIndex;
  m_CurIndex = index;
  m_CurID = id;
}

void qrMenu::SetItemSelected(long index) {
  m_Anchor = index + 2;
  if (!InBottomGroup(index)) {
    m_CurIndex = index;
    m_SubMenuIndex = -1;
    if (index >= 0 && index < m_ItemCount) m_CurID = m_ItemIDs.data[index];
  } else {
    m_BottomIndex = index;
    m_BottomID = GetSubItemID(index);
  }
  // StepSelection calls this on submenus too, and they have nothing on screen to redraw.
  if (!m_IsSubMenu) ForceWindowUpdate();
}

long qrMenu::GetItemSelected(long* bottomID) {
  if (bottomID && m_BottomStart >= 0) *bottomID = m_BottomID;
  // Looked up by index rather than taken from m_CurID, so after ClearItems the answer is -1 until
  // the menu is filled again.
  if (m_SubMenuIndex == -1) return GetSubItemID(m_CurIndex);
  qrMenu* sub = SubMenuAt(m_SubMenuIndex);
  return sub ? sub->GetSubItemID(m_CurIndex) : -1;
}

long qrMenu::SelectFirstMatch(long* foundID, bool useGroups, const std::function<bool(long)>& matches,
                              const std::function<long(qrMenu*, long, long*)>& searchSub) {
  *foundID = -1;
  for (long i = 0; i < m_ItemCount; ++i) {
    if (qrMenu* sub = SubMenuAt(i)) {
      long found = -1;
      // The search also makes the match current inside the submenu, which keeps its own selection
      // fields.
      const long at = searchSub(sub, i, &found);
      // Test found, not at: a match two levels down answers -1 for the index yet sets found.
      if (found == -1) continue;
      // In the main group, a match at index 2 of the submenu under item 4 gives m_CurIndex 2,
      // m_SubMenuIndex 4 and m_Anchor 6.
      SetCurrent(i, at, found, i, useGroups);
      *foundID = found;
      return -1;
    }
    if (!matches(i)) continue;
    *foundID = m_ItemIDs.data[i];
    SetCurrent(i, i, *foundID, -1, useGroups);
    return i;
  }
  return -1;
}

long qrMenu::DoSelectItemByID(long, long id, long* foundID) {
  return SelectFirstMatch(
      foundID, true, [&](long i) { return m_ItemIDs.data[i] == id; },
      [&](qrMenu* sub, long i, long* found) { return sub->DoSelectItemByID(i, id, found); });
}

// Passes false for useGroups, so a choice by name goes to the main group even when the item lies
// in the bottom group.
long qrMenu::DoSelectItemByName(long, const char* text, long* foundID) {
  return SelectFirstMatch(
      foundID, false, [&](long i) { return sameText(ItemText(i), text); },
      [&](qrMenu* sub, long i, long* found) { return sub->DoSelectItemByName(i, text, found); });
}

// Resets the main group alone; a choice in the bottom group stays. The control is redrawn whether
// or not something was found.
void qrMenu::FallBackToFirst(long found) {
  if (found == -1) {
    m_CurIndex = 0;
    m_SubMenuIndex = -1;
  }
  UpdateControl();
}

void qrMenu::SelectItemByID(long id) {
  long found = -1;
  DoSelectItemByID(-1, id, &found);
  FallBackToFirst(found);
}

void qrMenu::SelectItemByName(const char* text) {
  long found = -1;
  DoSelectItemByName(-1, text, &found);
  FallBackToFirst(found);
}

// Walks the items in order, going through submenus on the way. There is no wrapping: at either end
// it answers false and this menu's selection stays. Dividers and disabled items are not skipped,
// so the caller has to check what it landed on.
bool qrMenu::StepSelection(int direction) {
  auto enter = [&](long top) {
    m_Anchor = top + 2;
    qrMenu* sub = SubMenuAt(top);
    // An empty submenu offers nothing to land on, so the item that opens it becomes current.
    if (!sub || sub->m_ItemCount == 0) {
      m_CurIndex = top;
      m_CurID = m_ItemIDs.data[top];
      m_SubMenuIndex = -1;
      return;
    }
    // Going forward enters a submenu at its first item, going back at its last.
    const long inner = direction > 0 ? 0 : sub->m_ItemCount - 1;
    sub->SetItemSelected(inner);
    m_SubMenuIndex = top;
    m_CurIndex = inner;
    m_CurID = sub->m_ItemIDs.data[inner];
  };
  if (m_SubMenuIndex >= 0) {
    qrMenu* sub = SubMenuAt(m_SubMenuIndex);
    if (sub) {
      // The submenu steps from its own m_CurIndex, so it is brought in line before the call and
      // read back after it.
      sub->m_CurIndex = m_CurIndex;
      if (direction > 0 ? sub->SelectNextMenuItem() : sub->SelectPreviousMenuItem()) {
        m_CurIndex = sub->m_CurIndex;
        m_CurID = sub->m_CurID;
        m_Anchor = m_SubMenuIndex + 2;
        return true;
      }
    }
    // The submenu is used up in this direction, so the step goes on beside it: from submenu 3,
    // forward enters item 4 and back enters item 2.
    const long next = m_SubMenuIndex + direction;
    if (next < 0 || next >= m_ItemCount) return false;
    enter(next);
    return true;
  }
  const long next = m_CurIndex + direction;
  if (next < 0 || next >= m_ItemCount) return false;
  enter(next);
  return true;
}

bool qrMenu::SelectNextMenuItem() { return StepSelection(1); }
bool qrMenu::SelectPreviousMenuItem() { return StepSelection(-1); }
