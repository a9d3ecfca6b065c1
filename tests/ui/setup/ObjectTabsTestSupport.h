// The Set-Up window made and shown over a new scene that holds the
// primitive "Box", with the means to build extruded objects and 3D text in
// it, to select members as the user would and to send a tab a command
// message as its controls do.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

#include "app/undo/VeskUndo.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/ProfileI.h"
#include "scene/ProfileT.h"
#include "scene/TextBlock.h"
#include "tests/support/AlertRecorder.h"
#include "tests/ui/setup/SetupTestSupport.h"
#include "ui/setup/TorvaObjCommonPanel.h"
#include "ui/setup/TorvaObjectTab.h"
#include "ui/setup/TorvaObjectXTabR.h"
#include "ui/toolkit/qrMenu.h"

namespace setuptest {

class ObjectTabsTest : public BoxSceneTest {
 protected:
  void SetUp() override {
    BoxSceneTest::SetUp();
    box->setPrimitiveType(ObjectP::kCube);
    VeskUndoStacksize(scene, 20);
    app.InitOptionsWindow();
    window()->ShowWindow();
    window()->SetRightTab(TorvaSetupWindow::kExtrudedObjectTab, true);
  }

  TorvaObjectTab* tab() const { return dynamic_cast<TorvaObjectTab*>(window()->ObjectTab()); }
  TorvaObjectXTabR* xtab() const {
    return dynamic_cast<TorvaObjectXTabR*>(window()->RightTab(TorvaSetupWindow::kExtrudedObjectTab));
  }
  TorvaObjCommonPanel* common() const { return xtab()->CommonPanel(); }

  // An extruded object with a style of its own (made when missing) and the
  // library's "Bevel, Medium" on both edges, with an artwork outline as
  // its face when artwork is set.
  ObjectX* extruded(const char* name, const char* style, bool artwork = true) {
    if (!scene->memberData(style)) {
      auto* made = new ObjectXStyle(scene, style, ObjectXStyle::kAllParts);
      made->setPerimProfile("Bevel, Medium");
      made->setHoleProfile("Bevel, Medium");
    }
    auto* object = new ObjectX(scene, name);
    object->setStyle(style);
    if (artwork) {
      const std::string face = std::string(name) + " outline";
      new ProfileI(scene, face.c_str());
      object->setFaceProfile(face.c_str());
    }
    return object;
  }
  // A text block whose characters are the objects "<block>_0", "<block>_1", ...
  TextBlock* text(const char* block, int characters) {
    auto* made = new TextBlock(scene, block);
    for (int i = 0; i < characters; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "%s glyph %d", block, i);
      new ProfileT(scene, name, made, i);
      ObjectX* object = extruded(objectName(block, i).c_str(), "text style", false);
      object->setFaceProfile(name);
    }
    return made;
  }
  static std::string objectName(const char* block, int i) { return std::string(block) + "_" + std::to_string(i); }

  // Selects the members in order and tells the object manager.
  void select(std::initializer_list<SceneMember*> members) {
    scene->deselectAll();
    for (SceneMember* m : members) scene->selectAdd(m);
    app.objectManager.ObjectSelectionChanged();
  }
  std::string selectedNames() const {
    std::string out;
    for (int i = 0; i < scene->selectedCount(); ++i) out += std::string(i ? "," : "") + scene->selected(i)->name();
    return out;
  }

  // A command message to a window, as a control sends it.
  static void send(qrWindow* to, long id, long code, bool shift = false) {
    qrEvent event(to, nullptr, Point{0, 0}, eEventCommand, eEventCommand);
    event.m_SenderID = id;
    event.m_Message = code;
    event.m_ShiftDown = shift;
    to->OnCommand(event);
  }

  int undoSteps() const {
    int undo = 0, redo = 0;
    VeskUndoState(scene, &undo, &redo);
    return undo;
  }

  // A menu's items as "text=id", submenus in brackets after their label.
  static std::string dump(qrMenu* menu) {
    std::string out;
    char item[qrMenu::kItemTextSize];
    for (long i = 0; i < menu->ItemCount(); ++i) {
      menu->GetItemTextByIndex(i, item);
      out += i ? "|" : "";
      if (qrMenu* sub = menu->SubMenuAt(i))
        out += std::string(item) + "[" + dump(sub) + "]";
      else
        out += std::string(item) + "=" + std::to_string(menu->GetMenuInfoByIndex(i)->id);
    }
    return out;
  }

  halvoren_test::AlertRecorder alerts;
};

}  // namespace setuptest
