// Member names: unique variants, group names, renames that stay unique, and
// user-typed names made legal and unique through the rename dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "app/api/VeskNames.h"
#include "app/api/VeskValidateName.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "core/CommandIO.h"
#include "core/ScopeGuard.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/SwatchFolderTestSupport.h"

using namespace apptest;

namespace {

// Checks how member names are made unique, recognised as group names and corrected on request. The
// first tests call the naming functions on scenes filled just for the case, where a name can be
// held by a member or merely by a NameTag in the scene's registry. The later ones run
// VeskValidateName with a dialog hook that answers from the typed queue and records each prompt,
// so the answers, the final name and the number of dialogs can be compared. The queue, the prompts
// and the hook outlive a test, so the fixture resets them.
class VeskNamesTest : public AppTest {};

// Without a second scene the variant only has to be free in the first one.
std::string uniqueIn(SceneX& scene, const char* base, Scene* other = nullptr) {
  char out[SceneMember::kNameSize];
  VeskGetUniqueName(&scene, base, out, other);
  return out;
}

TEST_F(VeskNamesTest, UniqueVariantsNumberAfterADotAndAreNeverTheBase) {
  struct Case {
    const char* base;
    std::vector<const char*> held;
    const char* expected;
  };
  // A number after the last dot is dropped and counting starts again at 1, so "object.7" gives
  // "object.1" when nothing is held. With "object.1" and "object.2" held, "object.3" comes out as
  // "object.3" again. Digits without a dot belong to the stem: "object7" goes on to "object7.2".
  const Case cases[] = {
      {"object", {}, "object.1"},
      {"object", {"object", "object.1", "object.2"}, "object.3"},
      {"object.7", {}, "object.1"},
      {"object.3", {"object.1", "object.2"}, "object.3"},
      {"object7", {"object7.1"}, "object7.2"},
      {"x.", {}, "x.1"},
      {"12", {}, "12.1"},
      {"", {"1"}, "2"},
  };
  for (const Case& c : cases) {
    SceneX s("names");
    // Declared after the scene so that the tags are destroyed before the registry they were made
    // with.
    std::vector<NameTag> refs;  // referred to, borne by no member: still taken
    for (const char* n : c.held) refs.emplace_back(&s.memberRegistry(), n);
    EXPECT_EQ(uniqueIn(s, c.base), c.expected) << "base '" << c.base << "'";
  }
}

TEST_F(VeskNamesTest, AVariantIsFreeInTheOtherSceneToo) {
  object("ball");
  SceneX other("other");
  object("ball.1", &other);
  object("ball.2", &other);
  // The first scene holds only "ball", so "ball.1" is free there; the other scene's "ball.1" and
  // "ball.2" push the shared answer to 3.
  EXPECT_EQ(uniqueIn(scene, "ball", &other), "ball.3");
  EXPECT_EQ(uniqueIn(scene, "ball"), "ball.1");
}

TEST_F(VeskNamesTest, NamesExistWhenHeldExactlyOrIgnoringCase) {
  object("Ball");
  NameTag dangling(&scene.memberRegistry(), "ghost");
  EXPECT_TRUE(VeskNameExists(&scene, "Ball", true));
  EXPECT_FALSE(VeskNameExists(&scene, "ball", true));
  EXPECT_TRUE(VeskNameExists(&scene, "ball", false));
  EXPECT_TRUE(VeskNameExists(&scene, "ghost", true));
  EXPECT_FALSE(VeskNameExists(nullptr, "Ball", true));
}

TEST_F(VeskNamesTest, GroupNamesCarryTheirNumber) {
  char name[32];
  VeskCreateGroupName(12, name);
  EXPECT_STREQ(name, "|TORVA_GROUP12");
  struct Case {
    const char* name;
    int number;
    bool group;
  };
  // The bare prefix counts as a group and yields 0, as does a prefix followed by a letter. A
  // result of 0 therefore does not tell a group from a plain name; VeskIsGroup has to be asked.
  for (const Case& c : {Case{"|TORVA_GROUP12", 12, true}, Case{"|TORVA_GROUP", 0, true}, Case{"|TORVA_GROU", 0, false},
                        Case{"plain name 7", 0, false}, Case{"|TORVA_GROUPx", 0, true}}) {
    EXPECT_EQ(VeskGetGroupNumber(c.name), c.number) << c.name;
    EXPECT_EQ(VeskIsGroup(c.name), c.group) << c.name;
  }
  auto* group = new Group(&scene, "|TORVA_GROUP3");
  EXPECT_TRUE(VeskAcceptsMaterial(object("ball")));
  EXPECT_FALSE(VeskAcceptsMaterial(group));
  EXPECT_FALSE(VeskAcceptsMaterial(nullptr));
  EXPECT_FALSE(VeskAcceptsObjectStyle(scene.object("ball")));
}

TEST_F(VeskNamesTest, RenamingToABorneNameTakesAVariantUnlessAlreadyNumberedFromIt) {
  struct Case {
    const char* own;
    const char* requested;
    const char* expected;
  };
  // "ball" asking for the borne "object" becomes "object.1", while "object.2" keeps its name
  // instead of moving to a lower number. Asking for the name the member already bears changes
  // nothing, although that name is taken, by the member itself.
  const Case cases[] = {
      {"ball", "free", "free"},       {"ball", "ghost", "ghost"},  // referred to only: free for a rename
      {"ball", "object", "object.1"}, {"object.2", "object", "object.2"}, {"object.2", "objectX", "object.2"},
      {"ball", "ball", "ball"},
  };
  for (const Case& c : cases) {
    SceneX s("rename");
    // The tag makes "ghost" known to the registry without a member bearing it. VeskGetUniqueName
    // would pass over such a name, but a rename may take it.
    NameTag ghost(&s.memberRegistry(), "ghost");
    object("object", &s);
    object("objectX", &s);
    SceneMember* m = object(c.own, &s);
    RenameToSomethingUnique(&s, m, c.requested);
    EXPECT_STREQ(m->name(), c.expected) << c.own << " -> " << c.requested;
  }
}

// The rename dialog answers from a queue, as a user typing would.
std::deque<std::string> typed;
// Filled by queuedDialog, one entry per dialog, so its size is the number of times the user was
// asked.
std::vector<std::string> prompts;

// The buffer arrives holding the suggestion, so leaving it alone when the queue is empty means
// accepting it. The answer is kTyped either way. A queued text must fit the caller's buffer, as it
// is copied without a length check.
eRenameAnswer queuedDialog(const char* prompt, char* name) {
  prompts.emplace_back(prompt);
  if (!typed.empty()) {
    std::strcpy(name, typed.front().c_str());
    typed.pop_front();
  }
  return eRenameAnswer::kTyped;
}

class ValidateNameTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    VeskSetRenameDialog(queuedDialog);
    typed.clear();
    prompts.clear();
  }
  void TearDown() override {
    // The hook is global; left in place it would go on answering for tests outside this fixture.
    VeskSetRenameDialog(nullptr);
    AppTest::TearDown();
  }
};

TEST_F(ValidateNameTest, NamesAreMadeLegalAndUniqueWithTheUsersAnswers) {
  // The swatch names are those of the material swatch files.
  ValueSaver<int> platform(CommandIO::filePlatform);
  ScratchSwatchFolders swatches;
  // With "Gold" and "Gold.1" present as swatches, a material asking for "Gold" must get "Gold.2"
  // although the scene holds neither.
  swatches.write("Material Swatches", "Gold.qrm", "");
  swatches.write("Material Swatches", "Gold.1.qrm", "");
  auto* manager = new TorvaSceneManager;
  app.AdoptSceneManager(manager);
  manager->scene = new SceneX("project");
  object("ball", manager->scene);
  struct Case {
    const char* name;
    int kind;
    std::vector<std::string> answers;  // typed in turn; none left: the suggestion is taken
    bool ok;
    const char* result;
    int dialogs;
  };
  // Each answer is checked again, which is why some cases need two dialogs: "a:b" is illegal, the
  // user types "ball", that is taken, and the second dialog's suggestion "ball.1" is accepted. In
  // "../up" the leading dot and the slash are each replaced, giving "_._up".
  const Case cases[] = {
      {"fresh", eNameScene, {}, true, "fresh", 0},
      {"ball", eNameScene, {}, true, "ball.1", 1},
      {"ball", eNameScene, {"ball"}, false, "ball", 1},  // the starting name typed back
      {"ball", eNameScene, {"other"}, true, "other", 1},
      {"a/b", eNameScene, {}, true, "a_b", 1},
      {"../up", eNameScene, {}, true, "_._up", 1},  // never leaves its folder as a file name
      {"defaultMtl", eNameScene, {}, true, "Pick_A_Different_Name", 1},
      {"defaultMtl", eNameScene, {"defaultMtl"}, false, "defaultMtl", 1},
      {"a:b", eNameScene, {"ball"}, true, "ball.1", 2},  // legal now, but taken
      {"ball", eNameScene, {"x?y"}, true, "x_y", 2},     // unique, but illegal
      {"Gold", eNameMaterial, {}, true, "Gold.2", 1},    // the swatches' names are passed over
      {"Gold", eNameScene, {}, true, "Gold", 0},         // other kinds look at the scene only
  };
  for (const Case& c : cases) {
    typed.assign(c.answers.begin(), c.answers.end());
    prompts.clear();
    char name[SceneMember::kNameSize];
    std::strcpy(name, c.name);
    // The name is both input and output, so it is copied afresh for each case. On a refusal it
    // still holds the starting name.
    EXPECT_EQ(VeskValidateName(name, c.kind), c.ok) << c.name;
    EXPECT_STREQ(name, c.result) << c.name;
    EXPECT_EQ(static_cast<int>(prompts.size()), c.dialogs) << c.name;
  }
}

TEST_F(ValidateNameTest, ThePromptsNameTheProblemAndTheSuggestion) {
  object("ball");
  char name[SceneMember::kNameSize] = "ball";
  // The queue is empty, so the suggestion is taken and the buffer becomes "ball.1"; it is
  // overwritten before the second call.
  VeskValidateName(name, eNameScene);
  std::strcpy(name, "a*b");
  VeskValidateName(name, eNameScene);
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(prompts[0], "'ball' already exists.\r\rPlease type a new name.\r\rSuggestion: ball.1");
  EXPECT_EQ(prompts[1],
            "'a*b' contains illegal characters.\r(\\ / : * ? \" < > |)\r\rPlease type a new name.\r\rSuggestion: a_b");
}

TEST_F(ValidateNameTest, NoDialogIsShownInQuietUse) {
  object("ball");
  app.SetQuiet(true);
  // Were the dialog asked, this answer would repeat the starting name and make the call return
  // false, so a true result shows the queue was not consulted.
  typed = {"ball"};
  char name[SceneMember::kNameSize] = "ball";
  EXPECT_TRUE(VeskValidateName(name, eNameScene));
  EXPECT_STREQ(name, "ball.1");
  EXPECT_TRUE(prompts.empty());
}

}  // namespace
