// The extruded-object tab: its edge menus number the custom edges and the
// library alike and show a profile under its display name, its controls
// change the selection's style through the object manager (a slider drag
// one undo step), and a selection change picks the right tab, the title
// and the panel for the object's kind.
#include "ui/setup/TorvaObjectXTabR.h"

#include <gtest/gtest.h>

#include <string>

#include "app/api/VeskApi.h"
#include "app/objects/TorvaObjectManager.h"
#include "scene/ProfileM.h"
#include "tests/ui/setup/ObjectTabsTestSupport.h"
#include "ui/setup/TorvaProfilePanel.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrSlider.h"

namespace {

using Tab = TorvaObjectXTabR;

// Adds a second scene that holds only custom edges, beside the one with the objects. The tests
// hand it to the preferences and rebuild the edge menus from it, then check both what the controls
// show and what reaches the selected object's style.
class ObjectXTabTest : public setuptest::ObjectTabsTest {
 protected:
  void TearDown() override {
    // The preferences point at a scene owned by this fixture, so they must let go of it before the
    // fixture is destroyed.
    app.prefs.SetCustomEdgeScene(nullptr);
    ObjectTabsTest::TearDown();
  }
  ObjectXStyle* styleOf(ObjectX* object) { return object->getExtrusionStyle(); }
  // The custom edge "edges.ai:<layer>" in the custom-edge scene.
  ProfileI* customEdge(const char* layer) {
    // The profile's own name, such as "edge Round", differs on purpose from the file and layer.
    // The menus and the style's tags use "edges.ai:Round", so a mix-up of the two would show.
    auto* edge = new ProfileI(&custom, (std::string("edge ") + layer).c_str());
    AFileSpec file("/art/edges.ai", 0, 0);
    edge->setFileSpec(&file);
    edge->setLayer(layer);
    return edge;
  }
  SceneX custom{"edges"};
};

TEST_F(ObjectXTabTest, BothEdgeMenusNumberCustomEdgesFirstThenTheLibraryInMenuOrder) {
  // Only the start of the first submenu; the comparison below cuts the dump to this length.
  const std::string library = "Bevels[Basic, Flat Sides=1000|Basic, Highlight Edges=1001|Bevel, Small Front=1002|";
  // The first round runs without a custom-edge scene and the second with two edges, so the
  // library's numbers are seen to stay the same in both.
  for (int edges : {0, 2}) {
    SCOPED_TRACE(edges);
    if (edges) {
      customEdge("Round");
      customEdge("Square");
      app.prefs.SetCustomEdgeScene(&custom);
    }
    xtab()->CreateStyleMenu(xtab()->OutsideMenu());
    xtab()->CreateStyleMenu(xtab()->HoleMenu());
    for (qrMenu* menu : {xtab()->OutsideMenu(), xtab()->HoleMenu()}) {
      const std::string items = dump(menu);
      // Custom edges count from 1, well apart from the library's numbers from 1000 and the reload
      // item's 10000, so an item number alone tells which kind was chosen.
      const std::string start =
          edges ? "Custom Edges[Reload Custom Edges=10000|---=-1|edges.ai:Round=1|edges.ai:Square=2]|" : "";
      EXPECT_EQ(items.substr(0, start.size() + library.size()), start + library);
      // The library's numbers run on across the submenus: Wavey ends one with 1035 and the next
      // begins with 1036.
      EXPECT_NE(items.find("Wavey=1035]|Pipes and Half Pipes[Half Pipe, Double=1036|"), std::string::npos);
      EXPECT_NE(items.find("Chiseled, Steps=1106]"), std::string::npos);
      // The last library item is 1106, so the menu offers 107 library profiles.
      EXPECT_EQ(items.find("=1107"), std::string::npos);
      EXPECT_EQ(menu->ItemCount(), 8 + (edges ? 1 : 0));
    }
  }
  // The reload item is set in italics.
  EXPECT_TRUE(xtab()->OutsideMenu()->SubMenuAt(0)->GetMenuInfoByID(Tab::kReloadCustomEdgesItem)->italic);
}

// The index is the profile's place in the library, not in the menu: "Half Pipe, Double" is menu
// item 1036 but library profile 2, and Wavey is item 1035 but profile 106. A stored name the
// library does not know gives an empty display name and -1.
TEST_F(ObjectXTabTest, StoredLibraryNamesMapToDisplayNamesAndBack) {
  struct Case {
    const char* stored;
    const char* display;
    int index;
  };
  const Case cases[] = {
      {"Bead, Double Edge", "Half Pipe, Double", 2},
      {"Semicircle, Scooped", "Half Pipe, Scooped", 89},
      {"Basic, Flat Sides", "Basic, Flat Sides", 0},
      {"Wavey", "Wavey", 106},
      {"Half Pipe", "", -1},  // a display name no profile is stored under
      {"edges.ai:Round", "", -1},
  };
  char out[qrMenu::kItemTextSize];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    xtab()->ProfileToMenuName(const_cast<char*>(c.stored), out);
    EXPECT_STREQ(out, c.display);
    // An index of -1 marks a name outside the library, for which there is no stored name to look
    // up.
    if (c.index >= 0) {
      EXPECT_STREQ(VeskLibProfileName(c.index), c.stored);
    }
    EXPECT_EQ(xtab()->MenuNameToProfileIndex(c.display), c.display[0] ? c.index : -1);
  }
  // "Half Pipe" fails as a stored name above but works as a display name here, so the two
  // directions must not be mixed up.
  EXPECT_EQ(xtab()->MenuNameToProfileIndex("Half Pipe"), 85);
}

TEST_F(ObjectXTabTest, ChoosingAnEdgeAppliesItsProfileAndTheHolesFollowWhenAsked) {
  ProfileI* round = customEdge("Round");
  (void)round;
  app.prefs.SetCustomEdgeScene(&custom);
  xtab()->CreateStyleMenu(xtab()->OutsideMenu());
  xtab()->CreateStyleMenu(xtab()->HoleMenu());
  ObjectX* logo = extruded("Logo", "logo style");
  select({logo});
  EXPECT_EQ(xtab()->OutsideFace(), "Bevel, Medium");
  bool found = false;
  // Finds the item by its display name, so the test does not depend on its number.
  const long halfPipe = xtab()->OutsideMenu()->FindIDByString("Half Pipe, Double", &found);
  ASSERT_TRUE(found);
  struct Case {
    long menu, item;
    const char *perimeter, *hole, *outsideFace, *holeFace;
  };
  // The style gets the stored name while the face shows the display name; for a custom edge, the
  // tag is file and layer and the face is the layer alone. The holes get the same profile because
  // "Use Same Profile" is on for a new object.
  const Case cases[] = {
      {Tab::kOutsideMenuID, halfPipe, "Bead, Double Edge", "Bead, Double Edge", "Half Pipe, Double",
       "Half Pipe, Double"},
      {Tab::kOutsideMenuID, 1, "edges.ai:Round", "edges.ai:Round", "Round", "Round"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.perimeter);
    send(xtab(), c.menu, c.item);
    EXPECT_STREQ(styleOf(logo)->perimeterProfileTag().name(), c.perimeter);
    EXPECT_STREQ(styleOf(logo)->holeProfileTag().name(), c.hole);
    EXPECT_EQ(xtab()->OutsideFace(), c.outsideFace);
    EXPECT_EQ(xtab()->HoleFace(), c.holeFace);
  }
  // A custom edge shown anew after a selection change shows its layer.
  select({});
  // Selecting the object again makes the tab work out the faces from the style and not from the
  // item last chosen.
  select({logo});
  EXPECT_EQ(xtab()->OutsideFace(), "Round");
  EXPECT_EQ(xtab()->HoleFace(), "Round");

  // Holes on their own take their own profile.
  xtab()->Box(Tab::kSameProfileID)->SetCheckOff();
  send(xtab(), Tab::kSameProfileID, 0);
  EXPECT_FALSE(xtab()->HoleMenu()->IsDisabled());
  send(xtab(), Tab::kHoleMenuID, halfPipe);
  // With the boxes apart, the choice in the hole menu must leave the outside edge as it was.
  EXPECT_STREQ(styleOf(logo)->perimeterProfileTag().name(), "edges.ai:Round");
  EXPECT_STREQ(styleOf(logo)->holeProfileTag().name(), "Bead, Double Edge");
  EXPECT_EQ(xtab()->HoleFace(), "Half Pipe, Double");
}

// The material can follow only while the profile does, so unchecking the profile box clears and
// dims the material box too. Checking it again makes the material box usable, and the material is
// then switched on by a command of its own.
TEST_F(ObjectXTabTest, UncheckingUseSameProfileAlsoStopsTheMaterialFollowing) {
  ObjectX* logo = extruded("Logo", "logo style");
  select({logo});
  qrCheckbox* profile = xtab()->Box(Tab::kSameProfileID);
  qrCheckbox* material = xtab()->Box(Tab::kSameMaterialID);
  ASSERT_TRUE(profile->IsCheckOn());
  ASSERT_TRUE(material->IsCheckOn());
  EXPECT_TRUE(xtab()->HoleMenu()->IsDisabled());
  profile->SetCheckOff();
  send(xtab(), Tab::kSameProfileID, 0);
  EXPECT_FALSE(styleOf(logo)->getTrackProfile());
  EXPECT_FALSE(styleOf(logo)->getTrackProperties());
  EXPECT_FALSE(material->IsCheckOn());
  EXPECT_TRUE(material->IsDisabled());
  EXPECT_FALSE(xtab()->HoleMenu()->IsDisabled());

  profile->SetCheckOn();
  send(xtab(), Tab::kSameProfileID, 0);
  EXPECT_TRUE(styleOf(logo)->getTrackProfile());
  EXPECT_FALSE(material->IsDisabled());
  EXPECT_TRUE(xtab()->HoleMenu()->IsDisabled());
  material->SetCheckOn();
  send(xtab(), Tab::kSameMaterialID, 0);
  EXPECT_TRUE(styleOf(logo)->getTrackProperties());
}

TEST_F(ObjectXTabTest, ASliderDragIsOneUndoStepAndTheValuesReachTheStyle) {
  ObjectX* logo = extruded("Logo", "logo style");
  select({logo});
  struct Case {
    long slider;
    double value;
    eObjAttrib attribute;
    double stored;
  };
  // The scale slider works in percent and the style stores a factor, so 150 becomes 1.5. The other
  // values are stored as shown.
  const Case cases[] = {
      {Tab::kDepthID, 35, kAttribDepth, 35},
      {Tab::kOutsideScaleID, 150, kAttribPerimeterXScale, 1.5},
      {Tab::kEdgeOffsetID, -2.5, kAttribFrontFaceOffset, -2.5},
      {Tab::kDraftID, 3, kAttribFlatnessPreview, 3},
      {Tab::kBestID, 0.5, kAttribFlatnessRender, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slider);
    const int steps = undoSteps();
    qrSlider* slider = xtab()->Slider(c.slider);
    // Starts the drag at half the final value, for depth 17.5 on the way to 35, so that the object
    // changes on the way and the single undo step covers more than one value.
    slider->SetValue(c.value / 2);
    send(xtab(), c.slider, -12345);
    for (int i = 0; i < 3; ++i) send(xtab(), c.slider, 0);
    slider->SetValue(c.value);
    send(xtab(), c.slider, 0);
    // Five messages were sent for this slider, and together they may add one step.
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_DOUBLE_EQ(app.objectManager.GetObjAttribFloat(c.attribute), c.stored);
  }
  EXPECT_DOUBLE_EQ(styleOf(logo)->getDepth(), 35);
  // The hole scale follows the outside one while "Use Same Scale" is on.
  EXPECT_TRUE(xtab()->Box(Tab::kSameScaleID)->IsCheckOn());
  EXPECT_TRUE(xtab()->Slider(Tab::kHoleScaleID)->IsDisabled());
  // The disabled hole slider shows the outside scale in percent, not the stored 1.5.
  EXPECT_DOUBLE_EQ(xtab()->Slider(Tab::kHoleScaleID)->GetValue(), 150);
}

// A value typed into a slider's field is a change of its own: one undo step
// that takes back that value alone, however often the field reports it.
TEST_F(ObjectXTabTest, AValueTypedIntoASliderIsOneUndoStepOfItsOwn) {
  ObjectX* logo = extruded("Logo", "logo style");
  select({logo});
  // Taken before anything is typed, as the value that the single undo at the end must bring back.
  const double bestBefore = logo->getFlatnessRender();
  struct Case {
    long slider;
    const char* text;
    eObjAttrib attribute;
    double stored;
  };
  const Case cases[] = {
      {Tab::kDepthID, "35", kAttribDepth, 35},
      {Tab::kOutsideScaleID, "150", kAttribPerimeterXScale, 1.5},
      {Tab::kEdgeOffsetID, "-2.5", kAttribFrontFaceOffset, -2.5},
      {Tab::kSpikeBusterID, "30", kAttribSpikeAngle, 30},
      {Tab::kDraftID, "4", kAttribFlatnessPreview, 4},
      {Tab::kBestID, "0.75", kAttribFlatnessRender, 0.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slider);
    const double before = app.objectManager.GetObjAttribFloat(c.attribute);
    // If the value were already the typed one, the commit would change nothing and the undo count
    // below would fail for the wrong reason.
    ASSERT_NE(before, c.stored);
    const int steps = undoSteps();
    // Commits through the slider's own edit field, so the message takes the path of typed text and
    // not that of a drag.
    qrEditField* field = xtab()->Slider(c.slider)->Field(true);
    ASSERT_NE(field, nullptr);
    field->SetText(c.text);
    // Tab after typing reports the commit twice.
    field->SendControlMessage(qrControl::eMsgCommit, eEventCommand);
    field->SendControlMessage(qrControl::eMsgCommit, eEventCommand);
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_DOUBLE_EQ(app.objectManager.GetObjAttribFloat(c.attribute), c.stored);
    // Return on the unchanged text changes nothing and records nothing.
    field->SendControlMessage(qrControl::eMsgCommit, eEventCommand);
    EXPECT_EQ(undoSteps(), steps + 1);
  }
  // Each step takes back its own value only.
  VeskUndo(scene);
  // Looks the object up by name after the undo instead of relying on the old pointer, which may no
  // longer be the object in the scene.
  auto* restored = dynamic_cast<ObjectX*>(scene->object("Logo"));
  ASSERT_NE(restored, nullptr);
  // Best was the last value typed, so one undo returns it to its start while Draft stays at 4 and
  // the depth at 35.
  EXPECT_DOUBLE_EQ(restored->getFlatnessRender(), bestBefore);
  EXPECT_DOUBLE_EQ(restored->getFlatnessPreview(), 4);
  EXPECT_DOUBLE_EQ(restored->getExtrusionStyle()->getDepth(), 35);
}

TEST_F(ObjectXTabTest, TheSelectionPicksTheRightTabTheTitleAndThePanel) {
  ObjectX* logo = extruded("Logo", "logo style");
  text("Hi", 1);
  auto* cycling = extruded("Cycle", "cycle style", false);
  // The face profile is given by name, so a profile of that name is put in the scene first.
  new ProfileM(scene, "cycle outline");
  cycling->setFaceProfile("cycle outline");
  SceneMember* h0 = scene->object(objectName("Hi", 0).c_str());
  struct Case {
    SceneMember* selected;
    int rightTab;
    const char* title;
    Tab::ePanel panel;
    bool controls;
  };
  // The order of the rows matters. Box is a primitive and brings up the other tab, so this one
  // keeps the title and panel of the object before it: "3D Text" after a letter, "Layer Cycling
  // Object" after Cycle. With nothing selected, the extruded tab comes back with an empty title
  // and dimmed controls but keeps its last panel.
  const Case cases[] = {
      {logo, TorvaSetupWindow::kExtrudedObjectTab, "Vector Object", Tab::kNoPanel, true},
      {h0, TorvaSetupWindow::kExtrudedObjectTab, "3D Text", Tab::kTextPanel, true},
      {box, TorvaSetupWindow::kPrimitiveObjectTab, "3D Text", Tab::kTextPanel, true},
      {cycling, TorvaSetupWindow::kExtrudedObjectTab, "Layer Cycling Object", Tab::kLayerCyclingPanel, true},
      {box, TorvaSetupWindow::kPrimitiveObjectTab, "Layer Cycling Object", Tab::kLayerCyclingPanel, true},
      {nullptr, TorvaSetupWindow::kExtrudedObjectTab, "", Tab::kLayerCyclingPanel, false},
  };
  for (const Case& c : cases) {
    // The last row has no object, so its trace needs a text of its own.
    SCOPED_TRACE(c.selected ? c.selected->name() : "nothing");
    if (c.selected)
      select({c.selected});
    else
      select({});
    EXPECT_EQ(window()->GetRightTab(), c.rightTab);
    EXPECT_STREQ(xtab()->Title()->GetWindowName(), c.title);
    EXPECT_EQ(xtab()->CurrentPanel(), c.panel);
    // The tab itself hides while the primitive tab shows.
    for (Tab::ePanel p : {Tab::kLayerCyclingPanel, Tab::kTextPanel})
      EXPECT_EQ(xtab()->Panel(p)->IsHidden(), p != c.panel || c.rightTab != TorvaSetupWindow::kExtrudedObjectTab) << p;
    EXPECT_EQ(xtab()->OutsideMenu()->IsDisabled(), !c.controls);
    EXPECT_EQ(xtab()->Slider(Tab::kDepthID)->IsDisabled(), !c.controls);
  }
}

TEST_F(ObjectXTabTest, ThePartBoxesSwitchTheStylesParts) {
  ObjectX* logo = extruded("Logo", "logo style");
  select({logo});
  const long boxes[] = {Tab::kFrontFacesID, Tab::kBackFacesID, Tab::kOutsideEdgesID, Tab::kHoleEdgesID};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(boxes[i]);
    EXPECT_TRUE(xtab()->Box(boxes[i])->IsCheckOn());
    xtab()->Box(boxes[i])->SetCheckOff();
    send(xtab(), boxes[i], 0);
    // The boxes are listed in the order of the part bits, 1, 2, 4 and 8. They go off one after the
    // other, so after the second box (i = 1) bits 1 and 2 are off and 4 and 8 still on.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(app.objectManager.GetPartOnOff(1u << k), k > i) << k;
  }
  select({});
  // Selecting the object anew has the boxes set from the style, which shows that the parts were
  // stored there.
  select({logo});
  for (long id : boxes) EXPECT_FALSE(xtab()->Box(id)->IsCheckOn()) << id;
}

TEST_F(ObjectXTabTest, ReloadCustomEdgesReadsTheEdgesAnewAndAppliesNothing) {
  customEdge("Round");
  app.prefs.SetCustomEdgeScene(&custom);
  xtab()->CreateStyleMenu(xtab()->OutsideMenu());
  xtab()->CreateStyleMenu(xtab()->HoleMenu());
  ObjectX* logo = extruded("Logo", "logo style");
  select({logo});
  // Counted after the selection is made, so that any step found later comes from the reload.
  const int steps = undoSteps();
  // The support folder holds no custom edges: after the reload neither menu
  // offers any.
  send(xtab(), Tab::kOutsideMenuID, Tab::kReloadCustomEdgesItem);
  // The reload was chosen in the outside menu, yet both menus must lose their custom edges, which
  // leaves the 8 library entries at the top level.
  for (qrMenu* menu : {xtab()->OutsideMenu(), xtab()->HoleMenu()}) {
    EXPECT_EQ(dump(menu).find("Custom Edges"), std::string::npos);
    EXPECT_EQ(menu->ItemCount(), 8);
  }
  // The reload item sits among the edges in the same menu but is a command, so the style's
  // profile, the face and the undo count must all stay as they were.
  EXPECT_STREQ(styleOf(logo)->perimeterProfileTag().name(), "Bevel, Medium");
  EXPECT_EQ(xtab()->OutsideFace(), "Bevel, Medium");
  EXPECT_EQ(undoSteps(), steps);
}

}  // namespace
