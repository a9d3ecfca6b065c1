// Members moving between scenes: by mode, with their dependencies, and with
// name conflicts settled by the transfer callback.
#include <gtest/gtest.h>

#include <string>

#include "app/api/VeskBottomsUp.h"
#include "app/api/VeskNames.h"
#include "app/api/VeskPutMember.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/ProfileI.h"
#include "scene/ProfileL.h"
#include "scene/ProfileT.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ObjectManagerTestSupport.h"

using namespace apptest;

namespace {

class TransferTest : public AppTest {
 protected:
  SceneX source{"source"};
};

double diffuseRed(SceneMember* m) { return static_cast<MaterialX*>(m)->getDiffuse().r; }

void setRed(SceneMember* m, float red) { static_cast<MaterialX*>(m)->setDiffuse(Color{red, 0, 0, 1}); }

TEST_F(TransferTest, EachModeSettlesABorneNameItsOwnWay) {
  struct Case {
    int mode;
    bool borne;
    const char* answerName;  // null: no answer
    double existingRed;      // the destination's "gold" afterwards (when borne)
    const char* materials;   // the destination's materials afterwards
  };
  const Case cases[] = {
      {ePutAssign, true, "gold", 0.5, "gold"},
      {ePutAssign, false, "gold", 0, "gold"},
      {ePutKeepExisting, true, "gold", 0.25, "gold"},
      {ePutKeepExisting, false, "gold", 0, "gold"},
      {ePutRenamed, true, "gold.1", 0.25, "gold gold.1"},
      {ePutNewCopy, true, "gold.1", 0.25, "gold gold.1"},
      {ePutNewCopy, false, "gold", 0, "gold"},
      {ePutReplace, true, "gold", 0.5, "gold"},
      {ePutNewCopyAlt, true, "gold.1", 0.25, "gold gold.1"},
      {6, true, nullptr, 0.25, "gold"},
      {-1, false, nullptr, 0, ""},
  };
  for (const Case& c : cases) {
    SceneX from("from"), to("to");
    SceneMember* incoming = material("gold", &from);
    setRed(incoming, 0.5f);
    if (c.borne) setRed(material("gold", &to), 0.25f);
    SceneMember* answer = VeskPutMember(&to, incoming, c.mode, nullptr);
    SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.borne ? " borne" : " free"));
    if (!c.answerName) {
      EXPECT_EQ(answer, nullptr);
    } else {
      ASSERT_NE(answer, nullptr);
      EXPECT_STREQ(answer->name(), c.answerName);
      EXPECT_EQ(answer->scene(), &to);
    }
    if (c.borne) {
      EXPECT_DOUBLE_EQ(diffuseRed(to.material("gold")), c.existingRed);
    }
    EXPECT_EQ(materialNames(to), c.materials);
    EXPECT_STREQ(incoming->name(), "gold");  // the source keeps its name
  }
}

TEST_F(TransferTest, SpecialMembersLibraryProfilesAndGroupsAreNeverCopiedOver) {
  SceneX from("from"), to("to");
  for (const char* name : {"defaultMtl"}) {
    setRed(material(name, &to), 0.25f);
    SceneMember* incoming = material(name, &from);
    setRed(incoming, 0.5f);
    for (int mode : {ePutAssign, ePutRenamed, ePutReplace})
      EXPECT_EQ(VeskPutMember(&to, incoming, mode, nullptr), to.material(name)) << mode;
    EXPECT_DOUBLE_EQ(diffuseRed(to.material(name)), 0.25);
  }
  auto* bevel = new ProfileL(&from, "Bevel, Medium");
  auto* kept = new ProfileL(&to, "Bevel, Medium");
  EXPECT_EQ(VeskPutMember(&to, bevel, ePutReplace, nullptr), kept);
  EXPECT_EQ(to.profileCount(), 1);

  auto* group = new Group(&from, "|TORVA_GROUP1");
  for (int mode = 0; mode <= 5; ++mode) EXPECT_EQ(VeskPutMember(&to, group, mode, nullptr), nullptr) << mode;
  EXPECT_EQ(to.groupCount(), 0);
  // The assignments are defined within one class only.
  object("gold", &to);
  EXPECT_EQ(VeskPutMember(&to, material("gold", &from), ePutReplace, nullptr), nullptr);
}

TEST_F(TransferTest, ANewNameIsAppliedUniquely) {
  SceneX from("from"), to("to");
  object("ball", &to);
  SceneMember* copy = VeskPutMember(&to, object("cube", &from), ePutNewCopy, "ball");
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->name(), "ball.1");
  EXPECT_EQ(objectNames(to), "ball ball.1");
}

TEST_F(TransferTest, MembersAreMadeByThePrototypesClass) {
  SceneMember* gold = material("gold");
  setRed(gold, 0.5f);
  SceneMember* made = VeskGetOrCreateMember(&scene, gold, "brass");
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->className(), "MaterialX");
  EXPECT_DOUBLE_EQ(diffuseRed(made), 0.5);
  EXPECT_EQ(VeskGetOrCreateMember(&scene, gold, "brass"), made);
  NameTag dangling(&scene.memberRegistry(), "ghost");
  EXPECT_EQ(VeskGetOrCreateMember(&scene, gold, "ghost"), nullptr);  // held, borne by none

  auto* group = new Group(&scene, "|TORVA_GROUP1");
  SceneMember* empty = VeskGetOrCreateMember(&scene, group, "|TORVA_GROUP2");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->memberType(), SceneMember::kGroup);

  auto* plate = material("plate7");
  NameTag held(&scene.memberRegistry(), "plate0");
  SceneMember* next = VeskCreateNewMember(&scene, plate);
  ASSERT_NE(next, nullptr);
  EXPECT_STREQ(next->name(), "plate1");
  EXPECT_EQ(VeskGetNewMember(&scene, plate), plate);
}

// Objects refer to their materials by name: a transfer takes both, and a
// material renamed to settle a conflict is the one the copied object names.
TEST_F(TransferTest, ObjectsGoWithTheirMaterialsAndConflictsFollowTheCallback) {
  struct Case {
    const char* label;
    VeskTransferCallback callback;
    const char* materials;      // the destination's afterwards
    double destinationGoldRed;  // its "gold"
    const char* slotOfBall;     // the material the copied ball names
  };
  const Case cases[] = {
      {"copy", CopyCallback, "gold gold.1", 0.25, "gold.1"},
      {"no callback", nullptr, "gold gold.1", 0.25, "gold.1"},
      {"replace", ReplaceCallback, "gold", 0.5, "gold"},
      {"ignore", [](SceneMember*, SceneMember*) { return int(eConflictIgnore); }, "gold", 0.25, "gold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SceneX from("from"), to("to");
    setRed(material("gold", &from), 0.5f);
    ObjectP* ball = object("ball", &from);
    ball->materials(true)->data[0] = NameTag(&from.memberRegistry(), "gold");
    setRed(material("gold", &to), 0.25f);

    VeskApiBottomsUp(&to, &from, c.callback, nullptr, false);
    EXPECT_EQ(materialNames(to), c.materials);
    EXPECT_DOUBLE_EQ(diffuseRed(to.material("gold")), c.destinationGoldRed);
    auto* copy = static_cast<ObjectP*>(to.object("ball"));
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->materials(true)->data[0].name(), c.slotOfBall);
  }
}

// An extruded object comes with its style and face outline; a style renamed
// to settle a conflict is the one the copy uses.
TEST_F(TransferTest, ExtrudedObjectsComeWithTheirStyleAndOutline) {
  SceneX from("from"), to("to");
  new ObjectXStyle(&from, "chrome", 15);
  new ProfileI(&from, "logo outline");
  auto* logo = new ObjectX(&from, "logo");
  logo->setStyle("chrome");
  logo->setFaceProfile("logo outline");
  new ObjectXStyle(&to, "chrome", 1);

  VeskApiBottomsUp(&to, &from, CopyCallback, nullptr, false);
  auto* copy = dynamic_cast<ObjectX*>(to.object("logo"));
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->getStyle(), nullptr);
  EXPECT_STREQ(copy->getStyle()->name(), "chrome.1");
  EXPECT_EQ(copy->getStyle()->scene(), &to);
  // The face is the object's own: a new copy of the outline, in the destination.
  ASSERT_NE(copy->getFaceProfile(), nullptr);
  EXPECT_STREQ(copy->getFaceProfile()->className(), "ProfileI");
  EXPECT_EQ(copy->getFaceProfile()->scene(), &to);
  EXPECT_EQ(static_cast<ObjectXStyle*>(to.objectStyle("chrome"))->getParts(), 1);  // left as it was
}

// Conflicts are asked about one by one unless an answer holds for all; an
// answer of 8 ends the pass over its kind only.
TEST_F(TransferTest, AnswersForAllAndEndingAKindsPass) {
  static int asked;
  struct Case {
    const char* label;
    VeskTransferCallback callback;
    int asked;
    const char* materials;
    const char* objects;
  };
  const Case cases[] = {
      {"rename for all", [](SceneMember*, SceneMember* in) { return in ? (++asked, 20) : 20; }, 1, "a b a.1 b.1 c",
       "ball cube ball.1"},
      {"ignore once each", [](SceneMember*, SceneMember* in) { return in ? (++asked, 1) : 1; }, 3, "a b c",
       "ball cube"},
      // The objects' pass runs: the cube comes over and the ball is asked about.
      {"end the kind", [](SceneMember*, SceneMember* in) { return in ? (++asked, 8) : 8; }, 2, "a b", "ball cube"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    asked = 0;
    SceneX from("from"), to("to");
    for (const char* n : {"a", "b", "c"}) material(n, &from);
    object("cube", &from);
    object("ball", &from);
    for (const char* n : {"a", "b"}) material(n, &to);
    object("ball", &to);
    VeskApiBottomsUp(&to, &from, c.callback, nullptr, false);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(materialNames(to), c.materials);
    EXPECT_EQ(objectNames(to), c.objects);
  }
}

TEST_F(TransferTest, AnIncomingTextBlockBringsItsCharactersAnewUnlessCopying) {
  for (bool copying : {false, true}) {
    SCOPED_TRACE(copying ? "copy" : "replace");
    SceneX from("from"), to("to");
    auto* block = new TextBlock(&to, "Title");
    block->AddChar(new TextChar);
    new ProfileT(&to, "pc0", block, 0);
    (new ObjectX(&to, "Title a"))->setFaceProfile("pc0");
    object("plain", &to);
    new TextBlock(&from, "Title");
    VeskApiBottomsUp(&to, &from, copying ? CopyCallback : ReplaceCallback, nullptr, false);
    EXPECT_EQ(objectNames(to), copying ? "Title a plain" : "plain");
  }
}

// A whole scene copied into an empty one: every character keeps its one
// face (the outline pass copies it, the object binds that copy).
TEST_F(TransferTest, AWholeSceneCopiedIntoAnEmptyOneKeepsOneFacePerCharacter) {
  SceneX from("from"), to("to");
  characterBlock(from, "T", "ab");
  VeskApiBottomsUp(&to, &from, nullptr, nullptr, false);
  std::string faces;
  for (int i = 0; i < to.profileCount(); ++i) faces += std::string(to.profile(i)->name()) + " ";
  EXPECT_EQ(faces, "T.face0 T.face1 ");
  EXPECT_EQ(objectNames(to), "T a T b");
  EXPECT_STREQ(static_cast<ObjectX*>(to.memberData("T b"))->getFaceProfile()->name(), "T.face1");
}

// Before a merge the incoming scene's names are cleared of the existing
// scene's, text objects following their block, and no two incoming members
// end up with one name.
TEST_F(TransferTest, IncomingNamesAreMadeUniqueBeforeAMerge) {
  SceneX incoming("incoming");
  auto* block = new TextBlock(&incoming, "Title");
  block->AddChar(new TextChar);
  new ProfileT(&incoming, "pc0", block, 0);
  (new ObjectX(&incoming, "Title a"))->setFaceProfile("pc0");
  object("ball", &incoming);
  object("ball.1", &incoming);
  material("gold", &incoming);
  new TextBlock(&scene, "Title");
  object("ball");
  NameTag referred(&scene.memberRegistry(), "gold");  // held, though borne by none
  VeskMakeTrackAndTextNamesUnique(&incoming, &scene);
  EXPECT_STREQ(block->name(), "Title.1");
  EXPECT_EQ(objectNames(incoming), "Title.1 a ball.2 ball.1");
  EXPECT_EQ(materialNames(incoming), "gold.1");
}

TEST_F(TransferTest, ALookupScenesMemberIsTakenInstead) {
  SceneX from("from"), to("to"), now("now");
  setRed(material("gold", &from), 0.25f);
  setRed(material("gold", &now), 0.75f);
  material("silver", &from);
  VeskApiBottomsUp(&to, &from, nullptr, &now, false);
  EXPECT_EQ(materialNames(to), "gold silver");
  EXPECT_DOUBLE_EQ(diffuseRed(to.material("gold")), 0.75);
}

}  // namespace
