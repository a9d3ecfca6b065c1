// The object tab: its object menu mirrors the scene's objects and the
// selection, its commands reach the object manager (from its own controls
// and from the menus and keys alike), and the first reset after a new scene
// only warns about tweaks.
#include "ui/setup/TorvaObjectTab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/objects/TorvaObjectManager.h"
#include "app/tracks/TorvaTrackManager.h"
#include "scene/Transform.h"
#include "tests/ui/setup/ObjectTabsTestSupport.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCheckbox.h"

namespace {

// Reads the object menu back as text and item styles, so that the tests can compare it with the
// scene's objects and selection. Commands are sent either to the tab, as its controls do, or
// through the window's SendObjectTabCommand.
class ObjectTabTest : public setuptest::ObjectTabsTest {
 protected:
  qrMenu* menu() { return tab()->ObjectMenu(); }
  // The style of the object menu's item with that text: "b" bold, "i"
  // italic, "-" plain, "?" missing; submenus searched too.
  std::string styleOf(const std::string& name) { return styleIn(menu(), name); }
  // Searches depth first and returns the first item whose text matches exactly. A text block's
  // outer item carries three trailing spaces, so "Hi" passes over it and finds the item inside its
  // submenu.
  static std::string styleIn(qrMenu* m, const std::string& name) {
    char item[qrMenu::kItemTextSize];
    for (long i = 0; i < m->ItemCount(); ++i) {
      m->GetItemTextByIndex(i, item);
      if (name == item) {
        const qrMenuInfo* info = m->GetMenuInfoByIndex(i);
        return std::string(info->bold ? "b" : "") + (info->italic ? "i" : "") + (info->bold || info->italic ? "" : "-");
      }
      // A "?" from a submenu means only that the name is not in there, so the search goes on with
      // the next item.
      if (qrMenu* sub = m->SubMenuAt(i))
        if (std::string s = styleIn(sub, name); s != "?") return s;
    }
    return "?";
  }
};

// Objects are numbered from 1 in scene order, and a text block uses up a number of its own for the
// item that stands for the whole block. With Box as 1, the block Hi is 2, its letters are 3 and 4,
// and Logo comes out as 5.
TEST_F(ObjectTabTest, TheObjectMenuListsTheObjectsWithEachTextBlockInASubmenu) {
  const std::string fixed = "Select All=1002|Deselect All=1001|Select Invisible=1003|---=9999";
  tab()->ReloadObjectList();
  EXPECT_EQ(dump(menu()), fixed + "|Box=1");
  text("Hi", 2);
  extruded("Logo", "logo style");
  tab()->ReloadObjectList();
  EXPECT_EQ(dump(menu()), fixed + "|Box=1|Hi   [Hi=2|---=9999|Hi_0=3|Hi_1=4]|Logo=5");
  EXPECT_EQ(tab()->ObjectMenuFace(), "None Selected");
  EXPECT_EQ(menu()->CurrentIndex(), 1);

  // Without objects only the selection items are left.
  manager->ClearObjects();
  tab()->ReloadObjectList();
  EXPECT_EQ(dump(menu()), fixed);
  EXPECT_EQ(tab()->ObjectMenuFace(), "None Selected");
}

TEST_F(ObjectTabTest, TheMenuShowsSelectedObjectsBoldAndHiddenOnesInItalics) {
  TextBlock* hi = text("Hi", 2);
  ObjectX* logo = extruded("Logo", "logo style");
  tab()->ReloadObjectList();
  SceneMember* h0 = scene->object(objectName("Hi", 0).c_str());
  SceneMember* h1 = scene->object(objectName("Hi", 1).c_str());
  struct Case {
    std::vector<SceneMember*> selected;
    const char *block, *h0, *h1, *logo, *face;
  };
  // A block's two items, the outer one and the one in its submenu, are bold only when all its
  // letters are selected; Hi_1 alone leaves both plain. The face names the primary selection, the
  // first object added, so Logo before Hi_0 gives Logo.
  const Case cases[] = {
      {{h0, h1}, "b", "b", "b", "-", "Hi_0"},
      {{h1}, "-", "-", "b", "-", "Hi_1"},
      {{logo, h0}, "-", "b", "-", "b", "Logo"},
      {{}, "-", "-", "-", "-", "None Selected"},
  };
  for (const Case& c : cases) {
    scene->deselectAll();
    for (SceneMember* m : c.selected) scene->selectAdd(m);
    // The selection was changed in the scene directly, so the object manager has to be told before
    // the menu can follow.
    app.objectManager.ObjectSelectionChanged();
    SCOPED_TRACE(c.face);
    EXPECT_EQ(styleOf(std::string(hi->name()) + "   "), c.block);
    EXPECT_EQ(styleOf("Hi"), c.block);
    EXPECT_EQ(styleOf("Hi_0"), c.h0);
    EXPECT_EQ(styleOf("Hi_1"), c.h1);
    EXPECT_EQ(styleOf("Logo"), c.logo);
    EXPECT_EQ(tab()->ObjectMenuFace(), c.face);
  }
  // A disabled object is shown in italics.
  select({logo});
  // The command reads the state of the box, so the box is switched first and its message sent
  // after, in the order of a real click.
  tab()->Box(TorvaObjectTab::kMakeInvisibleID)->SetCheckOn();
  send(tab(), TorvaObjectTab::kMakeInvisibleID, 0);
  EXPECT_FALSE(logo->isEnabled());
  // Logo is still selected, so it is bold and italic at once.
  EXPECT_EQ(styleOf("Logo"), "bi");
  EXPECT_TRUE(tab()->Box(TorvaObjectTab::kMakeInvisibleID)->IsCheckOn());
}

TEST_F(ObjectTabTest, ChoosingAnItemSelectsItsObjectOrItsWholeTextBlock) {
  text("Hi", 2);
  extruded("Logo", "logo style");
  tab()->ReloadObjectList();
  struct Case {
    std::vector<long> before;  // items chosen first, without Shift
    long item;
    bool shift;
    const char* selected;
    const char* face;
  };
  // The face ends on the primary selection's name once the tabs have
  // followed the new selection.
  const Case cases[] = {
      {{}, 2, false, "Hi_0,Hi_1", "Hi_0"},
      {{}, 3, false, "Hi_0", "Hi_0"},
      {{5}, 4, true, "Logo,Hi_1", "Logo"},
      {{3}, 3, true, "", "None Selected"},
      {{5}, 2, true, "Logo,Hi_0,Hi_1", "Logo"},
      {{2}, 2, true, "", "None Selected"},
      {{}, TorvaObjectTab::kSelectAllItem, false, "Box,Hi_0,Hi_1,Logo", "Box"},
      {{3}, TorvaObjectTab::kDeselectAllItem, false, "", "None Selected"},
      {{}, 99, false, "", "None Selected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    select({});
    for (long before : c.before) send(tab(), TorvaObjectTab::kObjectMenuID, before);
    send(tab(), TorvaObjectTab::kObjectMenuID, c.item, c.shift);
    EXPECT_EQ(selectedNames(), c.selected);
    EXPECT_EQ(tab()->ObjectMenuFace(), c.face);
  }
}

TEST_F(ObjectTabTest, WithNothingSelectedTheSelectionControlsAreDimmedAndTheBoxesKeepTheirState) {
  const long selectionControls[] = {TorvaObjectTab::kResetID, TorvaObjectTab::kMoveToCenterID,
                                    TorvaObjectTab::kDeleteID, TorvaObjectTab::kDuplicateID};
  const long others[] = {TorvaObjectTab::kUserPrefsID, TorvaObjectTab::kClearObjectsID, TorvaObjectTab::kClearSceneID};
  // A disabled object turns the Make Invisible box on, which gives the box a state that can be
  // seen to stay when the selection goes.
  box->setStatus(true, DAGNode::kDisabled);
  // The middle round dims the controls; the third shows that a new selection brings them back.
  for (bool selected : {true, false, true}) {
    SCOPED_TRACE(selected);
    if (selected)
      select({box});
    else
      select({});
    for (long id : selectionControls) EXPECT_EQ(tab()->Button(id)->IsDisabled(), !selected) << id;
    EXPECT_EQ(tab()->Box(TorvaObjectTab::kMakeInvisibleID)->IsDisabled(), !selected);
    for (long id : others) EXPECT_FALSE(tab()->Button(id)->IsDisabled()) << id;
    EXPECT_FALSE(tab()->Box(TorvaObjectTab::kUseAxesID)->IsDisabled());
    EXPECT_FALSE(tab()->CreateMenu()->IsDisabled());
    EXPECT_FALSE(tab()->ObjectMenu()->IsDisabled());
    // The disabled box's state stays as the selection last showed it.
    EXPECT_TRUE(tab()->Box(TorvaObjectTab::kMakeInvisibleID)->IsCheckOn());
  }
}

TEST_F(ObjectTabTest, TheFirstResetAfterANewSceneOnlyWarnsTheSecondActs) {
  const long commands[] = {TorvaObjectTab::kResetID, TorvaObjectTab::kMoveToCenterID};
  for (long command : commands) {
    SCOPED_TRACE(command);
    // The flag outlives a command, so it is cleared for each one; otherwise the second command
    // would act at once without the warning.
    TorvaTrackManager::m_HaveINotifiedAboutTweaks = false;
    select({box});
    // Moves and scales the box first, so that a reset has something to undo.
    Transform moved;
    moved.setTranslation(Vector3{40, 30, 20});
    moved.setScale(Vector3{2, 2, 2});
    app.objectManager.SetTransform(moved, nullptr);
    // Counted after SetTransform, so that only the steps of the command under test are measured.
    const int steps = undoSteps();
    alerts.answer = eUserAnswer::kButton1;
    const size_t asked = alerts.asked().size();
    window()->SendObjectTabCommand(command, 0);
    ASSERT_EQ(alerts.asked().size(), asked + 1);
    EXPECT_NE(alerts.asked().back().text.find("You are about to Tweak something."), std::string::npos);
    EXPECT_EQ(undoSteps(), steps) << "the warning carries nothing out";
    window()->SendObjectTabCommand(command, 0);
    EXPECT_EQ(alerts.asked().size(), asked + 1);
    EXPECT_EQ(undoSteps(), steps + 1);
    Transform now;
    ASSERT_TRUE(app.objectManager.GetSelectionTransform(now));
    // The values below hold for a reset alone; for moving to the center, the undo step is the
    // check.
    if (command != TorvaObjectTab::kResetID) continue;
    EXPECT_NEAR(now.scale().x, 1, 1e-9);
    EXPECT_NEAR(now.translation().x, 0, 1e-6);
  }
}

TEST_F(ObjectTabTest, MenuAndKeyCommandsDeleteAndDuplicateAndTheListFollows) {
  tab()->ReloadObjectList();
  select({box});
  window()->SendObjectTabCommand(TorvaObjectTab::kDuplicateID, 0);
  EXPECT_EQ(scene->objectCount(), 2);
  // The copy's name is read from the scene, not assumed, and is then looked for in the menu as
  // item 2, after Box.
  const std::string copy = scene->object(1)->name();
  EXPECT_NE(dump(menu()).find("|" + copy + "=2"), std::string::npos) << dump(menu());

  // Selects the original again, so that the delete takes Box whatever the duplication left
  // selected.
  select({box});
  window()->SendObjectTabCommand(TorvaObjectTab::kDeleteID, 0);
  EXPECT_EQ(scene->object("Box"), nullptr);
  // The test did not reload the list here; the delete itself must have brought the menu up to
  // date.
  EXPECT_EQ(dump(menu()).find("|Box="), std::string::npos) << dump(menu());
  EXPECT_EQ(tab()->ObjectMenuFace(), "None Selected");
  EXPECT_TRUE(tab()->Button(TorvaObjectTab::kDeleteID)->IsDisabled());

  // For the object menu, the second argument is the chosen item, just as in a message from the
  // menu itself.
  window()->SendObjectTabCommand(TorvaObjectTab::kObjectMenuID, TorvaObjectTab::kSelectAllItem);
  EXPECT_EQ(selectedNames(), copy);
  window()->SendObjectTabCommand(TorvaObjectTab::kObjectMenuID, TorvaObjectTab::kDeselectAllItem);
  EXPECT_EQ(selectedNames(), "");
}

TEST_F(ObjectTabTest, TheAxesBoxSwitchesTheViewersObjectAxesAndFollowsIt) {
  tab()->Box(TorvaObjectTab::kUseAxesID)->SetCheckOn();
  send(tab(), TorvaObjectTab::kUseAxesID, 0);
  EXPECT_TRUE(window()->GetObjectAxisMode());
  EXPECT_TRUE(tab()->GetUseAxesCheckOn());
  // Switches the axes off from the window's side; the box is checked after the next selection
  // change, when it must show the window's mode and not its own last state.
  window()->SetObjectAxisMode(false);
  select({box});
  EXPECT_FALSE(tab()->GetUseAxesCheckOn());
}

}  // namespace
