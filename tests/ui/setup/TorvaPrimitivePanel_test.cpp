// The primitive panel: its menu turns every selected primitive into another
// kind, converting the sizes so the shape keeps its extent and switching
// every face on (one undo step each; the same kind changes nothing); its
// sliders follow the kind's labels and ranges and set the sizes with one
// undo step per drag.
#include "ui/setup/TorvaPrimitivePanel.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/setup/PrimitiveTabTestSupport.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrMenu.h"

namespace {

using Panel = TorvaPrimitivePanel;

class PrimitivePanelTest : public setuptest::PrimitiveTabTest {
 protected:
  static std::string sizes(const ObjectP* p) {
    char out[96];
    std::snprintf(out, sizeof out, "%g %g %g", p->getPrimVal1(), p->getPrimVal2(), p->getPrimVal3());
    return out;
  }
  // The shown sliders as "label" or "label[min-max]" for a range other
  // than 1 to 1000, with their values.
  std::string sliders() const {
    std::string out;
    for (int i = 0; i < 3; ++i) {
      qrSlider* s = panel()->SizeSlider(i);
      if (s->IsHidden()) continue;
      char one[96];
      std::snprintf(one, sizeof one, "%s%s=%g", out.empty() ? "" : "|", s->GetWindowName(), s->GetValue());
      out += one;
      if (s->GetMin() != 1 || s->GetMax() != 1000) out += "[" + std::to_string(int(s->GetMax())) + "]";
    }
    return out;
  }
};

TEST_F(PrimitivePanelTest, AKindChangeConvertsTheSizesByTheOldAndNewKinds) {
  struct Case {
    int from;
    double p1, p2, p3;
    int to;
    const char* sizes;
  };
  const Case cases[] = {
      {ObjectP::kSphere, 50, 50, 50, ObjectP::kCube, "100 100 100"},
      {ObjectP::kCube, 100, 100, 100, ObjectP::kSphere, "50 50 50"},
      {ObjectP::kPlane, 80, 40, 0, ObjectP::kTorus, "40 20 10"},
      {ObjectP::kTorus, 40, 20, 10, ObjectP::kCube, "80 80 40"},
      {ObjectP::kTorus, 40, 20, 10, ObjectP::kPlane, "80 40 10"},
      {ObjectP::kTorus, 40, 20, 10, ObjectP::kSphere, "40 40 40"},
      {ObjectP::kTorus, 40, 20, 10, ObjectP::kCylinder, "40 80 40"},
      {ObjectP::kCube, 100, 60, 30, ObjectP::kCone, "15 60 15"},
      {ObjectP::kSphere, 30, 30, 30, ObjectP::kCylinder, "30 60 30"},
      {ObjectP::kSphere, 30, 30, 30, ObjectP::kPlane, "60 60 30"},
      {ObjectP::kCylinder, 30, 70, 30, ObjectP::kPlane, "60 70 30"},
      {ObjectP::kCylinder, 30, 70, 30, ObjectP::kCube, "60 70 60"},
      {ObjectP::kCone, 30, 70, 30, ObjectP::kTorus, "30 30 7.5"},
      {ObjectP::kPyramid3, 60, 70, 60, ObjectP::kCylinder, "30 70 30"},
      {ObjectP::kPyramid4, 60, 70, 60, ObjectP::kTorus, "30 30 7.5"},
      {ObjectP::kPlane, 60, 70, 5, ObjectP::kPyramid4, "60 70 60"},
      {ObjectP::kCylinder, 30, 70, 30, ObjectP::kPyramid3, "60 60 60"},
      {ObjectP::kCylinder, 30, 70, 30, ObjectP::kCone, "30 70 30"},
      {ObjectP::kPyramid3, 60, 70, 60, ObjectP::kPyramid4, "60 70 60"},
      {ObjectP::kCube, 100, 60, 30, ObjectP::kTorus, "50 15 12.5"},
      {ObjectP::kPlane, 80, 40, 7, ObjectP::kCylinder, "40 40 40"},
      {ObjectP::kPlane, 80, 40, 7, ObjectP::kCube, "80 40 80"},
      {ObjectP::kPyramid4, 60, 70, 60, ObjectP::kSphere, "30 30 30"},
      {ObjectP::kSphere, 30, 30, 30, ObjectP::kTorus, "30 30 7.5"},
      {ObjectP::kSphere, 30, 30, 30, ObjectP::kPyramid4, "60 60 60"},
      {ObjectP::kTorus, 40, 20, 10, ObjectP::kPyramid3, "80 80 80"},
      // Pairs the conversion does not list keep their sizes.
      {ObjectP::kPyramid3, 60, 70, 60, ObjectP::kPlane, "60 70 60"},
      {ObjectP::kCube, 100, 60, 30, ObjectP::kPlane, "100 60 30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    ObjectP* shape = primitive(("shape " + std::to_string(&c - cases)).c_str(), c.from, c.p1, c.p2, c.p3);
    shape->setFaceOn(0, false);
    shape->setFaceOn(5, false);
    select({shape});
    // The ring holds fewer steps than the cases.
    VeskUndoClear(scene);
    send(panel(), Panel::kKindMenuID, c.to);
    EXPECT_EQ(shape->getPrimitiveType(), c.to);
    EXPECT_EQ(sizes(shape), c.sizes);
    for (int face = 0; face < ObjectP::kSlots; ++face) EXPECT_TRUE(shape->getFaceOn(face)) << face;
    EXPECT_EQ(undoSteps(), 1);
    // The panel and the tab show the new kind.
    EXPECT_EQ(panel()->KindMenu()->GetItemSelected(nullptr), c.to);
    EXPECT_EQ(panel()->SizeSlider(0)->GetValue(), shape->getPrimVal1());
  }
}

TEST_F(PrimitivePanelTest, AKindChangeReachesEverySelectedPrimitiveAndUndoesOneByOne) {
  ObjectP* ball = primitive("Ball", ObjectP::kSphere, 25, 25, 25);
  ObjectX* logo = extruded("Logo", "logo style");
  box->setPrimVal1(40);
  box->setPrimVal2(40);
  box->setPrimVal3(40);
  select({box, ball, logo});
  const int steps = undoSteps();
  send(panel(), Panel::kKindMenuID, ObjectP::kTorus);
  EXPECT_EQ(undoSteps(), steps + 2);
  EXPECT_EQ(sizes(box), "20 20 5");
  EXPECT_EQ(sizes(ball), "25 25 6.25");
  EXPECT_EQ(ball->getPrimitiveType(), ObjectP::kTorus);
  // The tab re-read the selection: a torus has no faces to switch.
  for (int k = 0; k < TorvaObjectPTabR::kFaceCount; ++k) EXPECT_TRUE(ptab()->FaceBox(k)->IsHidden()) << k;
  VeskUndo(scene);
  auto* restored = dynamic_cast<ObjectP*>(scene->object("Ball"));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->getPrimitiveType(), ObjectP::kSphere);
  EXPECT_EQ(sizes(restored), "25 25 25");
}

TEST_F(PrimitivePanelTest, TheSameKindOrOneNotOnTheMenuChangesNothingButTheSameKindRefreshesTheTab) {
  select({box});
  box->setPrimVal1(100);
  box->setPrimVal2(60);
  box->setPrimVal3(30);
  box->setFaceOn(2, false);
  const int steps = undoSteps();
  for (long kind : {long(ObjectP::kCube), long(ObjectP::kCustom), long(ObjectP::kDisk), 99L, -1L}) {
    SCOPED_TRACE(kind);
    send(panel(), Panel::kKindMenuID, kind);
    EXPECT_EQ(box->getPrimitiveType(), ObjectP::kCube);
    EXPECT_EQ(sizes(box), "100 60 30");
    EXPECT_FALSE(box->getFaceOn(2));
    EXPECT_EQ(undoSteps(), steps);
  }
  // Choosing the cube again showed its sizes and face states anew.
  EXPECT_EQ(sliders(), "Width=100|Height=60|Depth=30");
  EXPECT_FALSE(ptab()->FaceBox(2)->IsCheckOn());
}

TEST_F(PrimitivePanelTest, TheSlidersFollowTheKindsLabelsAndTheThirdSlidersRange) {
  struct Case {
    int kind;
    const char* sliders;
  };
  const Case cases[] = {
      {ObjectP::kCube, "Width=10|Height=20|Depth=30"},
      {ObjectP::kSphere, "Radius=10"},
      {ObjectP::kTorus, "Width=10|Depth=20|Radius=30[100]"},
      {ObjectP::kPlane, "Width=10|Height=20"},
      {ObjectP::kCube, "Width=10|Height=20|Depth=30"},
      {ObjectP::kCylinder, "Radius=10|Height=20"},
      {ObjectP::kCone, "Radius=10|Height=20"},
      {ObjectP::kPyramid3, "Width=10|Height=20"},
      {ObjectP::kTorus, "Width=10|Depth=20|Radius=30[100]"},
      {ObjectP::kPyramid4, "Width=10|Height=20"},
      // A disk keeps the labels and the range the sliders had.
      {ObjectP::kDisk, "Width=10|Height=20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sliders);
    ObjectP* shape = primitive(("shape " + std::to_string(&c - cases)).c_str(), c.kind, 10, 20, 30);
    select({shape});
    EXPECT_FALSE(panel()->KindMenu()->IsHidden());
    EXPECT_EQ(sliders(), c.sliders);
  }
  // An imported model hides the menu and every slider.
  select({primitive("Model", ObjectP::kCustom)});
  EXPECT_TRUE(panel()->KindMenu()->IsHidden());
  EXPECT_EQ(sliders(), "");
}

TEST_F(PrimitivePanelTest, ASliderDragIsOneUndoStepAndSetsTheSizeOfEverySelectedPrimitive) {
  ObjectP* ball = primitive("Ball", ObjectP::kSphere, 25, 25, 25);
  box->setPrimVal1(40);
  box->setPrimVal2(40);
  box->setPrimVal3(40);
  select({ball, box});
  struct Case {
    int slider;
    double value;
    const char *ball, *box;
  };
  // A sphere's three radii stay its first.
  const Case cases[] = {
      {0, 120, "120 120 120", "120 40 40"},
      {1, 70, "120 120 120", "120 70 40"},
      {2, 90, "120 120 120", "120 70 90"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slider);
    const int steps = undoSteps();
    drag(panel(), panel()->SizeSlider(c.slider), c.value);
    EXPECT_EQ(undoSteps(), steps + 2);
    EXPECT_EQ(sizes(ball), c.ball);
    EXPECT_EQ(sizes(box), c.box);
  }
}

// A size typed into a slider's field is a change of its own: one step per
// selected primitive, taken back alone, however often the field reports it.
TEST_F(PrimitivePanelTest, ASizeTypedIntoTheFieldIsAnUndoStepOfItsOwn) {
  box->setPrimVal1(40);
  box->setPrimVal2(40);
  box->setPrimVal3(40);
  select({box});
  drag(panel(), panel()->SizeSlider(1), 70);
  ASSERT_EQ(sizes(box), "40 70 40");
  const int steps = undoSteps();
  qrEditField* field = panel()->SizeSlider(0)->Field(true);
  ASSERT_NE(field, nullptr);
  field->SetText("120");
  // Tab after typing reports the commit twice; Return on the same text once more.
  for (int i = 0; i < 3; ++i) field->SendControlMessage(qrControl::eMsgCommit, eEventCommand);
  EXPECT_EQ(undoSteps(), steps + 1);
  EXPECT_EQ(sizes(box), "120 70 40");
  const std::string name = box->name();
  VeskUndo(scene);
  auto* restored = dynamic_cast<ObjectP*>(scene->object(name.c_str()));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(sizes(restored), "40 70 40") << "the drag before stays";
}

}  // namespace
