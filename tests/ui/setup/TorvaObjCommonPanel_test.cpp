// The common object panel: what it shows of each kind of object, renaming
// through its name field, and the messages of its buttons.
#include "ui/setup/TorvaObjCommonPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ClickControl.h"
#include "tests/support/WhileWaiting.h"
#include "tests/ui/setup/ObjectTabsTestSupport.h"
#include "ui/setup/TorvaStatsWindow.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrFill.h"

namespace {

using Panel = TorvaObjCommonPanel;

class CommonPanelTest : public setuptest::ObjectTabsTest {
 protected:
  Panel* panel() { return common(); }
  // The caption's state is the answer, and the label and the line are expected to agree with it,
  // so every call also checks that the three show and hide together.
  bool fileLineShown() {
    const bool shown = !panel()->FileCaption()->IsHidden();
    EXPECT_EQ(!panel()->FileLabel()->IsHidden(), shown);
    EXPECT_EQ(!panel()->FileLine()->IsHidden(), shown);
    return shown;
  }
  bool shown(long id) { return !panel()->Button(id)->IsHidden(); }
  bool enabled(long id) { return !panel()->Button(id)->IsDisabled(); }
  // Commits the name field with the text, as Enter does.
  void commitName(const char* name) {
    panel()->NameField()->SetText(name);
    // Code 1 is the commit. Setting the text alone renames nothing, and neither does code 0, as
    // the end of the renaming test shows.
    send(panel(), Panel::kNameID, 1);
  }
};

TEST_F(CommonPanelTest, EachKindOfObjectShowsItsOwnButtonsAndFileLine) {
  ObjectX* artwork = extruded("Logo", "logo style");
  text("Hi", 1);
  auto* mesh = new ObjectP(scene, "Mesh");
  // The custom kind is what sets the mesh apart from the box: both are ObjectP, but only the mesh
  // gets the file line and the reload and replace buttons.
  mesh->setPrimitiveType(ObjectP::kCustom);
  struct Case {
    SceneMember* object;
    bool fileLine, fileButtons;
  };
  // The mesh has to stay last. The check with nothing selected expects the file line and buttons
  // to remain as the last case left them, which is shown.
  const Case cases[] = {
      {scene->object(objectName("Hi", 0).c_str()), false, false},
      {artwork, true, true},
      {box, false, false},
      {mesh, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object->name());
    select({c.object});
    // The panel follows what it shows only while it is on the screen; the
    // primitive tab took the extruded tab's place for a primitive.
    window()->SetRightTab(TorvaSetupWindow::kExtrudedObjectTab, false);
    panel()->SelectionChanged(app.objectManager.GetPrimarySelection());
    EXPECT_EQ(panel()->NameField()->Text(), c.object->name());
    EXPECT_EQ(fileLineShown(), c.fileLine);
    EXPECT_EQ(shown(Panel::kReloadID), c.fileButtons);
    EXPECT_EQ(shown(Panel::kReplaceID), c.fileButtons);
    // Enabling does not depend on showing: the buttons count as enabled here even for the box,
    // where two of them are hidden.
    for (long id : {Panel::kStatsID, Panel::kReloadID, Panel::kReplaceID}) EXPECT_TRUE(enabled(id)) << id;
  }
  // Nothing selected: emptied and disabled, shown or hidden as before.
  select({});
  panel()->SelectionChanged(static_cast<Object*>(nullptr));
  EXPECT_EQ(panel()->NameField()->Text(), "");
  EXPECT_STREQ(panel()->FileCaption()->GetWindowName(), "");
  for (long id : {Panel::kStatsID, Panel::kReloadID, Panel::kReplaceID}) EXPECT_FALSE(enabled(id)) << id;
  EXPECT_TRUE(fileLineShown());
  EXPECT_TRUE(shown(Panel::kReloadID));
}

TEST_F(CommonPanelTest, TheNameFieldRenamesWithOneUndoStepAndRefusesANameInUse) {
  ObjectX* logo = extruded("Logo", "logo style");
  // The logo was added after the tab was set up, so the object menu is filled again before its
  // entry is renamed.
  tab()->ReloadObjectList();
  select({logo});
  EXPECT_EQ(panel()->NameField()->Text(), "Logo");

  // Its own name: nothing happens.
  int steps = undoSteps();
  commitName("Logo");
  EXPECT_EQ(undoSteps(), steps);
  EXPECT_TRUE(alerts.asked().empty());

  // Another member's name: refused, the field shows the name again.
  commitName("Box");
  // The whole list of alerts is compared, so this also proves that nothing but the refusal has
  // been raised.
  ASSERT_EQ(alerts.texts(), std::vector<std::string>{"That name already exists. Please choose another."});
  EXPECT_STREQ(logo->name(), "Logo");
  EXPECT_EQ(panel()->NameField()->Text(), "Logo");
  EXPECT_EQ(undoSteps(), steps);

  // A new name: one step, the object menu follows, undo takes it back.
  commitName("Emblem");
  EXPECT_STREQ(logo->name(), "Emblem");
  EXPECT_EQ(undoSteps(), steps + 1);
  EXPECT_NE(dump(tab()->ObjectMenu()).find("|Emblem="), std::string::npos);
  EXPECT_EQ(tab()->ObjectMenuFace(), "Emblem");
  VeskUndo(scene);
  // The object is looked up by its old name after the undo and not reached through the logo
  // pointer, which need not be the object the undo puts back.
  EXPECT_NE(scene->object("Logo"), nullptr);

  // Only the commit renames.
  select({scene->object("Logo")});
  panel()->NameField()->SetText("Typed");
  // Code 0 reports the typing without committing it, so the text stays in the field and no object
  // takes the name.
  send(panel(), Panel::kNameID, 0);
  EXPECT_EQ(scene->object("Typed"), nullptr);
}

TEST_F(CommonPanelTest, TheButtonsReportWhatTheyCannotDo) {
  ObjectX* a = extruded("A", "a style");
  ObjectX* b = extruded("B", "b style");
  text("Hi", 1);
  SceneMember* letter = scene->object(objectName("Hi", 0).c_str());
  struct Case {
    std::vector<SceneMember*> selected;
    long button;
    const char* message;
  };
  const Case cases[] = {
      {{a, b}, Panel::kReplaceID, "You can only replace a single object at a time."},
      {{letter}, Panel::kReplaceID, "Selected type of object cannot be replaced."},
      {{}, Panel::kStatsID, "You must have a selection"},
      {{box}, Panel::kReloadID, "Unable to reload the selected object(s)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The selection is built on the scene itself, so the object manager has to be told afterwards.
    // With an empty list this leaves nothing selected, as the stats case needs.
    scene->deselectAll();
    for (SceneMember* m : c.selected) scene->selectAdd(m);
    app.objectManager.ObjectSelectionChanged();
    // Alerts pile up over the cases, so each one is measured against the count before it and must
    // add exactly one.
    const size_t before = alerts.asked().size();
    send(panel(), c.button, 0);
    ASSERT_EQ(alerts.asked().size(), before + 1);
    EXPECT_EQ(alerts.asked().back().text, c.message);
  }
  // Index 2 is the third case, the stats button with no selection; its alert offers a single
  // button.
  EXPECT_EQ(alerts.asked()[2].buttons, "Cancel|-|-");
}

TEST_F(CommonPanelTest, StatsOpensTheObjectStatsWindowOnTheSelectionUntilItCloses) {
  app.SetQuiet(false);
  select({box});
  std::string title, position;
  // A failed ASSERT inside the lambda leaves only the lambda, so this flag tells the test whether
  // the stats window was really found.
  bool seen = false;
  {
    // The callback must be in place before the button's message is sent: that call does not return
    // until the stats window closes, and the callback is what works the window meanwhile.
    halvoren_test::WhileWaiting waiting(screen, [&] {
      auto* stats = dynamic_cast<TorvaStatsWindow*>(qrEvent::GetQrWindow(FrontWindow()));
      ASSERT_NE(stats, nullptr);
      seen = true;
      title = stats->GetWindowName();
      // The position is read before 25 replaces it, so it is the box's own starting value that is
      // compared with "0" below.
      position = stats->Field(TorvaStatsWindow::kPositionXID)->Text();
      stats->Field(TorvaStatsWindow::kPositionXID)->SetText("25");
      // Clicking OK both applies the typed 25 and ends the wait, which lets the send below return.
      halvoren_test::clickControl(screen, stats->Button(TorvaStatsWindow::kOKID));
    });
    send(panel(), Panel::kStatsID, 0);
  }
  ASSERT_TRUE(seen);
  EXPECT_EQ(title, "Object Stats");
  EXPECT_EQ(position, "0");
  Transform now;
  // The transform is read from the selection, so the box must still be selected once the window
  // has closed.
  ASSERT_TRUE(app.objectManager.GetSelectionTransform(now));
  EXPECT_NEAR(now.translation().x, 25, 1e-6);
  EXPECT_EQ(FrontWindow(), window()->GetPlatformWindow()) << "the window is gone";
  EXPECT_TRUE(alerts.asked().empty());
}

}  // namespace
