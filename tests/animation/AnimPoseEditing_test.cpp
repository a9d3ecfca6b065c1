// Editing a pose: start placements reset and re-recorded, text objects'
// start placements moved into their tweaks, an edited text object given a
// new start; older poses arranged the older way.
#include <gtest/gtest.h>

#include "animation/AnimElementCache.h"
#include "scene/ObjectX.h"
#include "scene/ProfileT.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "tests/animation/AnimPoseTestSupport.h"

using namespace animtest;

namespace {

// An extruded character object of a one-character text block.
ObjectX* textObject(SceneX& scene) {
  auto* block = new TextBlock(&scene, "T1");
  auto* c = new TextChar;
  c->code = 'A';
  block->AddChar(c);
  new ProfileT(&scene, "pA", block, 0);
  auto* o = new ObjectX(&scene, "A");
  o->setFaceProfile("pA");
  return o;
}

TEST(AnimPoseEditing, TextStartPlacementsBecomeTweaksAndEditsResetThem) {
  PoseSample s(1);
  ObjectX* letter = textObject(s.scene);
  letter->localTransform().setTranslation(Vector3(3, 4, 0));
  letter->localTransform().setRotation(Vector3(0, 0, 15));
  qrArrayClass<Object*> objects;
  objects.add(s.boxes[0]);
  objects.add(letter);
  s.pose.setObjects(objects);
  s.pose.setKey();
  EXPECT_EQ(s.pose.compensateNonDefaultTransforms(), 0);
  AnimElementCache* box = s.pose.getElemList().data[0];
  AnimElementCache* text = s.pose.getElemList().data[1];
  EXPECT_PRED3(vnear, text->tweakTransform.translation(), Vector3(3, 4, 0), 0.0);
  EXPECT_PRED3(vnear, text->tweakTransform.rotation(), Vector3(0, 0, 15), 0.0);
  EXPECT_PRED3(vnear, text->startTransform.translation(), Vector3(0, 0, 0), 0.0);
  EXPECT_PRED3(vnear, box->tweakTransform.translation(), Vector3(0, 0, 0), 0.0);
  // The arrangement carries the tweak: baked and evaluated, the letter stands
  // where it stood.
  s.bake();
  s.pose.evaluate(0, false);
  EXPECT_PRED3(vnear, letter->localTransform().translation(), Vector3(3, 4, 0), 1e-9);

  Transform edited;
  edited.setTranslation(Vector3(-1, 0, 0));
  s.pose.resetEditedTextObject(letter, edited, true, false);
  EXPECT_PRED3(vnear, text->startTransform.translation(), Vector3(-1, 0, 0), 0.0);
  EXPECT_PRED3(vnear, text->tweakTransform.translation(), Vector3(0, 0, 0), 0.0);
}

TEST(AnimPoseEditing, ResetKeepsOriginsAndStartEvaluationStillFades) {
  PoseSample s(2);
  s.boxes[1]->localTransform().setOrigin(Vector3(1, 1, 1));
  s.boxes[1]->localTransform().setScale(Vector3(2, 2, 2));
  s.pose.updateKey();
  s.pose.resetTransforms();
  Transform& start = s.pose.getElemList().data[1]->startTransform;
  EXPECT_PRED3(vnear, start.origin(), Vector3(1, 1, 1), 0.0);
  EXPECT_PRED3(vnear, start.translation(), Vector3(0, 0, 0), 0.0);
  EXPECT_PRED3(vnear, start.scale(), Vector3(1, 1, 1), 0.0);

  s.pose.getPoseVis().visType = AnimVis::eOff;
  s.pose.getSettings().moveDistance = 3;
  s.bake();
  s.pose.evaluate(4, true);
  EXPECT_PRED3(vnear, s.at(0), Vector3(0, 0, 0), 1e-9);
  EXPECT_EQ(s.boxes[0]->getVisibility(), 0.0);
}

// Older poses lay lines out by the members' centres, with rows counted
// without regard to the number of members.
TEST(AnimPoseEditing, OlderPosesUseTheOlderLineLayout) {
  PoseSample s(2, {{0, 0, 0}, {9, 9, 9}});
  s.pose.versionMajor = 3;
  AnimPoseSettings& set = s.pose.getSettings();
  set.distributeType = AnimPoseSettings::eHorizontalLine;
  set.distributeParam1 = 3;
  set.distributeParam2 = 30;
  s.bake();
  // Members at line places 0.25 and 0.75 take rows 0 and 2 of three, at
  // heights 15 and -15, each raised by half its height. Row 0 gets no trail
  // margin (the member after it opens row 2, which closes row 1).
  EXPECT_PRED3(vnear, s.entry(0).translation(), Vector3(0.5, 16, 0), 1e-6);
  EXPECT_PRED3(vnear, s.entry(1).translation(), Vector3(0, -14, 0), 1e-6);
}

}  // namespace
