// TorvaObjectTab: the left-hand tab of object mode. It creates objects,
// picks them by name, clears the scene or its objects, resets, centres,
// deletes, duplicates and hides the selection and opens the preferences.
// It keeps no scene state: every action goes to the managers and the tab
// mirrors their state in its menus and boxes. The Edit and Object menus
// and the window's keys send it the same commands as its own controls.
#pragma once

#include <memory>
#include <string>

#include "ui/panels/TorvaTabBase.h"

class qrButton;
class qrCheckbox;
class qrMenu;

class TorvaObjectTab : public TorvaTabBase {
 public:
  enum eControl : long {
    kUserPrefsID = 11001,
    kClearSceneID = 11002,
    kClearObjectsID = 11003,
    kResetID = 11005,
    kDuplicateID = 11006,
    kMoveToCenterID = 11007,
    kDeleteID = 11008,
    kCreateMenuID = 11009,
    kObjectMenuID = 11017,
    kMakeInvisibleID = 11019,
    kUseAxesID = 11020,
  };
  // The create menu's items (the message code of kCreateMenuID).
  enum eCreateItem : long {
    kOpenIllustratorItem = 11010,
    kLayerCyclingItem = 11011,
    kCreateTextItem = 11012,
    kCreatePrimitiveItem = 11013,
    kImportItem = 11014,
    kExportItem = 11015,
  };
  // The object menu's fixed items; objects count from 1.
  enum eObjectItem : long { kDeselectAllItem = 1001, kSelectAllItem = 1002, kSelectInvisibleItem = 1003 };

  TorvaObjectTab(qrRect& rect, qrWindow* parent);
  ~TorvaObjectTab() override;

  // Rebuilds the object menu from the scene: the three selection items,
  // then one item per object, a text block's characters in one submenu.
  virtual void ReloadObjectList();
  virtual void SelectionChanged();
  virtual bool GetUseAxesCheckOn();
  virtual void OnCreateMenu(qrEvent& event);
  virtual void UpdateSelectionCheckboxes();
  // Restyles the object menu from the selection without rebuilding it.
  virtual void UpdateObjectMenu();

  bool OnCommand(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;

  void EnableObjControls(bool on);
  void DoPrefsDialog();

  qrMenu* CreateMenu() const { return createMenu.get(); }
  qrMenu* ObjectMenu() const { return objectMenu.get(); }
  // A push button or check box by its command (null for any other).
  qrButton* Button(long id) const;
  qrCheckbox* Box(long id) const;
  // The text the object menu's face shows.
  const std::string& ObjectMenuFace() const { return objectFace; }

 private:
  void setObjectFace(const char* text);
  // The last steps of most commands: the panels follow the selection and
  // the preview is drawn again.
  void commonEnding();
  // Reset and Move To Center: the first one after a new scene only shows
  // the notice on tweaks.
  template <typename Call>
  void withTweakNotice(Call call);
  void chooseObjectItem(long code, bool shift);

  std::unique_ptr<qrMenu> createMenu;
  std::unique_ptr<qrMenu> objectMenu;
  std::unique_ptr<qrButton> prefsButton, clearObjectsButton, clearSceneButton;
  std::unique_ptr<qrButton> resetButton, centerButton, deleteButton, duplicateButton;
  std::unique_ptr<qrCheckbox> invisibleBox, axesBox;
  std::string objectFace;
};
