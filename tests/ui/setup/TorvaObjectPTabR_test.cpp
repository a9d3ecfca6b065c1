// The primitive tab: the Set-Up window hands the selection between it and
// the extruded-object tab by the primary object's kind; it shows one box
// per face of the primitive's kind, the faceting sliders for primitives
// only, and its sliders and boxes change every selected object, each with
// its own undo step.
#include "ui/setup/TorvaObjectPTabR.h"

#include <gtest/gtest.h>

#include <string>

#include "app/api/VeskNames.h"
#include "scene/Group.h"
#include "tests/ui/setup/PrimitiveTabTestSupport.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrMenu.h"

namespace {

using Tab = TorvaObjectPTabR;

class ObjectPTabTest : public setuptest::PrimitiveTabTest {
 protected:
  // The shown face boxes as "label=on|label=off...", in box order.
  std::string faces() const {
    std::string out;
    for (int k = 0; k < Tab::kFaceCount; ++k) {
      qrCheckbox* face = ptab()->FaceBox(k);
      if (face->IsHidden()) continue;
      out += std::string(out.empty() ? "" : "|") + face->GetWindowName() + (face->IsCheckOn() ? "=on" : "=off");
    }
    return out;
  }
  bool facetingShown() const {
    return !ptab()->FacetingCaption()->IsHidden() && !ptab()->Slider(Tab::kDraftID)->IsHidden() &&
           !ptab()->Slider(Tab::kBestID)->IsHidden();
  }
};

TEST_F(ObjectPTabTest, EachKindShowsItsOwnFaceBoxesWithTheFacesStates) {
  struct Case {
    int kind;
    const char* faces;
  };
  // Face 1 is off on every primitive here.
  const Case cases[] = {
      {ObjectP::kCube, "Front=on|Top=off|Left=on|Back=on|Bottom=on|Right=on"},
      {ObjectP::kSphere, ""},
      {ObjectP::kCylinder, "Sides=on|Top=off|Bottom=on"},
      {ObjectP::kCone, "Sides=on|Bottom=off"},
      {ObjectP::kPyramid3, "Right=on|Left=off|Back=on|Bottom=on"},
      {ObjectP::kPyramid4, "Front=on|Back=off|Right=on|Left=on|Bottom=on"},
      {ObjectP::kPlane, ""},
      {ObjectP::kTorus, ""},
      {ObjectP::kDisk, ""},
      {ObjectP::kCube, "Front=on|Top=off|Left=on|Back=on|Bottom=on|Right=on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ObjectP* shape = primitive(("shape " + std::to_string(&c - cases)).c_str(), c.kind);
    shape->setFaceOn(1, false);
    select({shape});
    EXPECT_EQ(window()->GetRightTab(), TorvaSetupWindow::kPrimitiveObjectTab);
    EXPECT_FALSE(ptab()->IsHidden());
    EXPECT_STREQ(ptab()->Title()->GetWindowName(), "3D Primitive");
    EXPECT_TRUE(facetingShown());
    EXPECT_EQ(faces(), c.faces);
  }
}

TEST_F(ObjectPTabTest, AnImportedModelHidesTheFacetingAndTheFacesAndIsTitledSo) {
  ObjectP* model = primitive("Model", ObjectP::kCustom);
  select({box});
  ASSERT_TRUE(facetingShown());
  select({model});
  EXPECT_EQ(window()->GetRightTab(), TorvaSetupWindow::kPrimitiveObjectTab);
  EXPECT_STREQ(ptab()->Title()->GetWindowName(), "Imported Object");
  EXPECT_FALSE(facetingShown());
  EXPECT_EQ(faces(), "");
  EXPECT_TRUE(panel()->KindMenu()->IsHidden());
  // The file line and the reload buttons of a model from a file show.
  EXPECT_FALSE(ptab()->CommonPanel()->Button(TorvaObjCommonPanel::kReloadID)->IsHidden());
  EXPECT_FALSE(ptab()->CommonPanel()->FileCaption()->IsHidden());
  char name[SceneMember::kNameSize] = {};
  ptab()->CommonPanel()->NameField()->GetText(name);
  EXPECT_STREQ(name, "Model");
}

TEST_F(ObjectPTabTest, TheSelectionsKindPicksTheObjectTabBothWays) {
  ObjectX* logo = extruded("Logo", "logo style");
  char groupName[32];
  VeskCreateGroupName(1, groupName);
  auto* group = new Group(scene, groupName);
  ObjectP* grouped = primitive("Grouped", ObjectP::kCone);
  app.objectManager.SetObjectGroup(1, grouped, false, false);
  struct Case {
    SceneMember* selected;
    int rightTab;
    bool primitiveTabShown;
  };
  const Case cases[] = {
      {box, TorvaSetupWindow::kPrimitiveObjectTab, true},   {logo, TorvaSetupWindow::kExtrudedObjectTab, false},
      {group, TorvaSetupWindow::kPrimitiveObjectTab, true}, {nullptr, TorvaSetupWindow::kExtrudedObjectTab, false},
      {box, TorvaSetupWindow::kPrimitiveObjectTab, true},   {nullptr, TorvaSetupWindow::kExtrudedObjectTab, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected ? c.selected->name() : "nothing");
    c.selected ? select({c.selected}) : select({});
    EXPECT_EQ(window()->GetRightTab(), c.rightTab);
    EXPECT_EQ(ptab()->IsHidden(), !c.primitiveTabShown);
    EXPECT_EQ(xtab()->IsHidden(), c.primitiveTabShown);
  }
  // The group's first child is what the tab shows.
  select({group});
  EXPECT_EQ(faces(), "Sides=on|Bottom=on");
  // A tab that asks again for an extruded object hands the selection over.
  select({logo});
  ptab()->SelectionChanged();
  EXPECT_EQ(window()->GetRightTab(), TorvaSetupWindow::kExtrudedObjectTab);
  EXPECT_STREQ(xtab()->Title()->GetWindowName(), "Vector Object");
}

TEST_F(ObjectPTabTest, AFlatnessDragRecordsOneStepPerSelectedObjectAtThePressOnly) {
  ObjectP* ball = primitive("Ball", ObjectP::kSphere);
  ObjectX* logo = extruded("Logo", "logo style");
  box->setFlatnessPreview(2.5);
  box->setFlatnessRender(0.25);
  const double logoBest = logo->getFlatnessRender();
  select({box, ball, logo});
  // The sliders show the primary object's values.
  EXPECT_DOUBLE_EQ(ptab()->Slider(Tab::kDraftID)->GetValue(), 2.5);
  EXPECT_DOUBLE_EQ(ptab()->Slider(Tab::kBestID)->GetValue(), 0.25);
  struct Case {
    long slider;
    double value;
  };
  for (const Case& c : {Case{Tab::kDraftID, 4}, Case{Tab::kBestID, 0.75}}) {
    SCOPED_TRACE(c.slider);
    const int steps = undoSteps();
    drag(ptab(), ptab()->Slider(c.slider), c.value);
    EXPECT_EQ(undoSteps(), steps + 3);
    const bool preview = c.slider == Tab::kDraftID;
    for (ObjectP* p : {box, ball})
      EXPECT_DOUBLE_EQ(preview ? p->getFlatnessPreview() : p->getFlatnessRender(), c.value);
    EXPECT_DOUBLE_EQ(preview ? logo->getFlatnessPreview() : logo->getFlatnessRender(), c.value);
  }
  // The newest step takes the last object's change back, and only that.
  VeskUndo(scene);
  auto* restored = dynamic_cast<ObjectX*>(scene->object("Logo"));
  ASSERT_NE(restored, nullptr);
  EXPECT_DOUBLE_EQ(restored->getFlatnessRender(), logoBest);
  EXPECT_DOUBLE_EQ(dynamic_cast<ObjectP*>(scene->object("Ball"))->getFlatnessRender(), 0.75);
}

// A flatness typed into the field records one step per selected object,
// however often the field reports it.
TEST_F(ObjectPTabTest, AFlatnessTypedIntoTheFieldIsAnUndoStepOfItsOwn) {
  box->setFlatnessPreview(2.5);
  select({box});
  const int steps = undoSteps();
  qrEditField* field = ptab()->Slider(Tab::kDraftID)->Field(true);
  ASSERT_NE(field, nullptr);
  field->SetText("4");
  for (int i = 0; i < 3; ++i) field->SendControlMessage(qrControl::eMsgCommit, eEventCommand);
  EXPECT_EQ(undoSteps(), steps + 1);
  EXPECT_DOUBLE_EQ(box->getFlatnessPreview(), 4);
  const std::string name = box->name();
  VeskUndo(scene);
  auto* restored = dynamic_cast<ObjectP*>(scene->object(name.c_str()));
  ASSERT_NE(restored, nullptr);
  EXPECT_DOUBLE_EQ(restored->getFlatnessPreview(), 2.5);
}

TEST_F(ObjectPTabTest, AFaceBoxSwitchesThatFaceOnEverySelectedPrimitiveOnly) {
  ObjectP* other = primitive("Other", ObjectP::kPyramid4);
  select({box, other, extruded("Logo", "logo style")});
  ASSERT_EQ(faces(), "Front=on|Top=on|Left=on|Back=on|Bottom=on|Right=on");
  const int steps = undoSteps();
  ptab()->FaceBox(4)->SetCheckOff();
  send(ptab(), Tab::kFirstFaceID + 4, 0);
  EXPECT_EQ(undoSteps(), steps + 2);
  for (ObjectP* p : {box, other})
    for (int k = 0; k < ObjectP::kSlots; ++k) EXPECT_EQ(p->getFaceOn(k), k != 4) << p->name() << " " << k;

  ptab()->FaceBox(4)->SetCheckOn();
  send(ptab(), Tab::kFirstFaceID + 4, 0);
  EXPECT_TRUE(box->getFaceOn(4));
  EXPECT_TRUE(other->getFaceOn(4));
  // Another command changes nothing and records nothing.
  const int before = undoSteps();
  send(ptab(), 11999, 0);
  EXPECT_EQ(undoSteps(), before);
}

}  // namespace
