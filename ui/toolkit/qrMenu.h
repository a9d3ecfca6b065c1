// qrMenu: the pop-up menu control. A button that shows the current choice
// (or a fixed title) and, when clicked, builds a platform pop-up from its
// own items, lets the platform track it, maps the answer back to one of its
// items and reports that item's command identifier to its parent as the
// message code (sender: the menu's own identifier).
//
// Items carry command identifiers; a submenu is a qrMenu of its own, built
// with the submenu flag, that never shows as a control. Besides the pop-up
// the menu keeps a current selection the application sets and reads, which
// the arrow keys step while the menu has the focus. Top-level items from a
// start index on may form a second selection group (the bottom group).
#pragma once

#include <functional>

#include "core/qrArrayClass.h"
#include "platform/memory/MacTypes.h"
#include "platform/toolbox/Menu.h"
#include "ui/toolkit/qrPictureButton.h"

class qrColor;
class qrDevice;

// One item's attributes.
struct qrMenuInfo {
  long id;
  bool bold;
  bool italic;
  bool third;  // stored, read by nothing
  bool disabled;
};

class qrMenu : public qrPictureButton {
 public:
  static constexpr long kSubMenuItemID = -12345;
  static constexpr long kDividerID = 9999;
  // Each item's text lives in a slot of this many bytes, terminator
  // included: longer texts are cut.
  static constexpr int kItemTextSize = 256;
  static constexpr int kTitleSize = 256;
  // The platform numbers of one click's menus: the top level, then its
  // submenus depth first.
  static constexpr int kFirstPlatformMenuID = 5001;
  // The mark of the current item (and of toggled items) in the pop-up.
  static constexpr int kBulletMark = 165;

  qrMenu(qrRect& rect, qrWindow* parent, long commandID, bool systemFont = false, bool leftAlignedLabel = false,
         bool subMenu = false, qrColor* colour = nullptr, bool toScreen = true);
  ~qrMenu() override;

  bool OnPaint(qrEvent& event) override;
  bool OnMouseDown(qrEvent& event) override;
  // The press is tracked to its end inside OnMouseDown: a release arriving
  // afterwards belongs to nothing.
  bool OnMouseUp(qrEvent& event) override;
  bool OnKeyDown(qrEvent& event) override;
  void OnIdle() override {}
  void KillFocus() override;
  void Initialize() override;

  virtual void SetBottomGroupStartIndex(long index) { m_BottomStart = index; }
  virtual void AddDivider();
  virtual void AddMenuItem(const char* text, long id);
  // The menu owns sub from now on.
  virtual void AddSubMenu(const char* text, qrMenu* sub);
  // Leaves the selection as it was.
  virtual void ClearItems();
  virtual void SetItemFlags(long id, bool bold, bool italic, bool third);
  virtual void SetItemFlagsByIndex(long index, bool bold, bool italic, bool third);
  virtual void ClearAllFlags();
  virtual void SetItemEnabled(long id, bool enabled);
  virtual long FindItemString(const char* text);
  virtual long FindIDByString(const char* text, bool* found);
  virtual void SetItemTextByIndex(long index, const char* text);
  // out holds kItemTextSize bytes; 1 when found.
  virtual int GetItemTextByID(long id, char* out);
  virtual void SetItemSelected(long index);
  // The main group's current identifier; the bottom group's goes to
  // bottomID when there is a bottom group.
  virtual long GetItemSelected(long* bottomID);
  virtual void SetWantsFocus(bool on) { m_WantsFocus = on; }
  virtual void MakeCommandMenu(const char* title, bool showBullets, bool showCurrentUnlessFirst);
  virtual void DontShowBullets() { m_ShowBullets = false; }
  virtual void AllowMenuScrolls() { m_AllowScrolls = true; }
  virtual bool GetMarkLastSelectedSubMenu() { return m_MarkSubMenu; }
  virtual void SetMarkLastSelectedSubMenu(bool on) { m_MarkSubMenu = on; }
  virtual void SetEveryItemCanToggle(bool on) { m_EveryItemCanToggle = on; }
  virtual void SetToggleItemOn(int index, bool on);
  virtual bool GetToggleItemOn(int index);
  virtual qrMenuInfo* GetMenuInfoByID(long id);
  virtual qrMenuInfo* GetMenuInfoByIndex(long index);
  virtual void AddMenuInfo(long id);
  virtual long GetItemIndexByID(long id);
  // out holds kItemTextSize bytes; 1 when the index names an item.
  virtual int GetItemTextByIndex(long index, char* out);
  virtual void SetItemEnabledByIndex(long index, bool enabled);

  void SelectItemByID(long id);
  void SelectItemByName(const char* text);
  // Both answer the index found at this level (-1 when the match lies in a
  // submenu or nowhere): callers test foundID, -1 when nothing matched.
  long DoSelectItemByID(long parentIndex, long id, long* foundID);
  long DoSelectItemByName(long parentIndex, const char* text, long* foundID);
  // Whether the selection moved.
  bool SelectNextMenuItem();
  bool SelectPreviousMenuItem();
  // out holds kItemTextSize bytes.
  void GetCurItemString(char* out, long index, long subMenuIndex);
  long GetSubItemID(long index);
  long FindItemSubMenu(long parentIndex, long id);
  MenuRef MakePlatformMenu(const char* title, int* nextMenuID, long selectedID, long subMenuIndex, bool markSelected);
  // Whether the answer named an item this menu resolves (the top level or
  // one level of submenus).
  bool ItemIDfromMenu(MenuRef menu, long menuID, long itemNumber);
  void NukePlatformMenu(MenuRef menu);

  void DrawPopupNormal(const qrRect& r);
  void DrawPopupDimmed(const qrRect& r);
  void DrawPopupHilited(const qrRect& r);
  void DrawPopupLabel(qrDevice& device, const qrRect& r, bool disabled, bool pressed);
  void DrawArrows(const qrRect& r, const RGBColor& colour);
  // The width of the arrow column at the right edge.
  int ArrowColumnWidth();
  // The text the label shows in a label box of that width, measured in the
  // device's current font (the colon rule and the cut of left-aligned
  // labels applied); out holds kLabelSize bytes.
  static constexpr int kLabelSize = kItemTextSize + 3;
  void LabelText(char* out, long labelWidth, qrDevice& device);
  // The label's box within the client rectangle for a font of that ascent
  // and descent.
  static qrRect LabelRect(const qrRect& client, int ascent, int descent);

  long ItemCount() const { return m_ItemCount; }
  // The fixed title a command menu shows.
  const char* Title() const { return m_Title; }
  long CurrentIndex() const { return m_CurIndex; }
  long CurrentID() const { return m_CurID; }
  long SubMenuIndex() const { return m_SubMenuIndex; }
  long Anchor() const { return m_Anchor; }
  long BottomIndex() const { return m_BottomIndex; }
  bool HasFocus() const { return m_HasFocus; }
  qrMenu* SubMenuAt(long index) const;

 private:
  // The text slot of an item; null outside the items.
  char* ItemText(long index) const;
  bool InBottomGroup(long index) const { return m_BottomStart >= 0 && index >= m_BottomStart; }
  // Whether the current item can be chosen: not disabled, no divider and
  // no submenu item.
  bool CurrentSelectable();
  // Makes a top-level item (or, within it, a submenu item) current in the
  // group the top-level item belongs to.
  void SetCurrent(long topIndex, long index, long id, long subMenuIndex, bool useGroups = true);
  // After a selection that found nothing: the first top-level item.
  void FallBackToFirst(long found);
  // One step of the selection: +1 or -1.
  bool StepSelection(int direction);
  // The black frame, the face with its light and dark edges, and the
  // arrow column's divider.
  void DrawFace(const qrRect& r, const RGBColor& face, const RGBColor& light, const RGBColor& dark);
  // The first plain item that matches, or the first submenu that finds
  // one, becomes current (in its group when useGroups is set).
  long SelectFirstMatch(long* foundID, bool useGroups, const std::function<bool(long)>& matches,
                        const std::function<long(qrMenu*, long, long*)>& searchSub);
  void TopLeftSide(const qrRect& r, const RGBColor& outer, const RGBColor& inner);
  void BottomRightSide(const qrRect& r, const RGBColor& outer, const RGBColor& inner);

  Handle m_Texts = nullptr;
  long m_ItemCount = 0;
  qrArrayClass<long> m_ItemIDs;
  qrArrayClass<qrMenuInfo*> m_Infos;
  qrArrayClass<qrMenu*> m_SubMenus;
  qrArrayClass<unsigned char> m_Toggles;

  long m_CurIndex = 0;
  long m_CurID = -1;
  long m_SubMenuIndex = -1;
  long m_Anchor = 0;
  long m_BottomStart = -1;
  long m_BottomIndex = -1;
  long m_BottomID = -1;
  char m_Title[kTitleSize] = {};

  bool m_ShowBullets = true;
  bool m_ShowCurrentUnlessFirst = false;
  bool m_MarkSubMenu = true;
  bool m_EveryItemCanToggle = false;
  bool m_AllowScrolls = false;
  bool m_WantsFocus = false;
  bool m_HasFocus = false;
  bool m_SystemFont = false;
  bool m_LeftAligned = false;
  bool m_IsSubMenu = false;
  bool m_ToScreen = true;
  qrColor* m_Colour = nullptr;
};
