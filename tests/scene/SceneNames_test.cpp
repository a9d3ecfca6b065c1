// Member names: safe names, references that follow renames and deletions,
// unique names and the copy modes between scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "scene/SceneX.h"
#include "tests/scene/SceneTestKinds.h"

using namespace scenetest;

TEST(SceneNames, RenameMakesNamesSafe) {
  struct Case {
    std::string given, stored;
  } cases[] = {
      {"a\"b\\c", "a_b_c"},
      {std::string("tab\there"), "tab_here"},
      {std::string("hi\xC8gh"), "hi_gh"},
      {std::string("del\x7F"), "del_"},
      {"plain name.1", "plain name.1"},
  };
  SceneX scene;
  auto* m = plain<SceneMember::kMaterial>(scene, "m");
  for (const Case& c : cases) {
    m->rename(c.given.c_str());
    EXPECT_EQ(std::string(m->name()), c.stored);
    EXPECT_EQ(scene.material(c.stored.c_str()), m);
  }
  EXPECT_EQ(m->rename("plain name.1"), 0);
}

TEST(SceneNames, ReferencesFollowRenamesAndOutliveTheirMember) {
  SceneX scene;
  auto* box = plain<SceneMember::kMaterial>(scene, "box");
  NameTag ref(&scene.memberRegistry(), "box");
  box->rename("crate");
  EXPECT_EQ(ref.data(), box);
  EXPECT_STREQ(ref.name(), "crate");
  // The old name is free: a new member under it is not what the old
  // reference reaches.
  auto* fresh = plain<SceneMember::kMaterial>(scene, "box");
  EXPECT_EQ(ref.data(), box);
  EXPECT_EQ(NameTag(&scene.memberRegistry(), "box").data(), fresh);

  // A deleted member's references resolve to nothing, then find the next
  // member that takes the name.
  auto* node = new Marker(&scene, "node");
  NameTag toNode(&scene.memberRegistry(), "node");
  scene.deleteMember(node);
  EXPECT_EQ(toNode.data(), nullptr);
  auto* again = new Marker(&scene, "node");
  EXPECT_EQ(toNode.data(), again);
}

TEST(SceneNames, LookupsAnswerOnlyTheirKindAndNeverMakeEntries) {
  SceneX scene;
  new Marker(&scene, "thing");
  EXPECT_EQ(scene.camera("thing"), nullptr);
  EXPECT_NE(scene.object("thing"), nullptr);
  EXPECT_EQ(scene.memberData("never seen"), nullptr);
  EXPECT_FALSE(scene.memberRegistry().isDefined("never seen", true));
  // Indexes past the lists answer none.
  EXPECT_EQ(scene.object(1), nullptr);
  EXPECT_EQ(scene.camera(-1), nullptr);
  EXPECT_EQ(scene.selected(0), nullptr);
  EXPECT_EQ(scene.objectIndex("thing"), 0);
  EXPECT_EQ(scene.cameraIndex("thing"), -1);
}

TEST(SceneNames, OnlyGraphAndListedKindsAreDeletedOneByOne) {
  SceneX scene;
  auto* mat = plain<SceneMember::kMaterial>(scene, "mat");
  EXPECT_EQ(scene.deleteMember(mat), 0);
  EXPECT_EQ(scene.material("mat"), mat);
  auto* track = plain<SceneMember::kAnimTrack>(scene, "track");
  EXPECT_EQ(scene.deleteMember(track), 0);
  EXPECT_EQ(scene.animTrackCount(), 0);
  EXPECT_EQ(scene.deleteMember(scene.DAGRoot()), 0);
  EXPECT_STREQ(scene.DAGRoot()->name(), "root");
}

TEST(SceneNames, NextUniqueName) {
  struct Case {
    const char* taken[3];
    const char* given;
    const char* unique;
  } cases[] = {
      {{"box"}, "box", "box.1"},
      {{"box", "box.1"}, "box", "box.2"},
      {{"box.7"}, "box.7", "box.1"},
      {{"box7"}, "box7", "box7.1"},
      {{"12"}, "12", "12.1"},
      {{}, "", "1"},
      {{"material.1", "material.3"}, "material.3", "material.2"},
      {{"box"}, "Box", "Box.1"},  // the given name itself is not checked
      {{"Box", "box.1"}, "box", "box.2"},
      {{}, "root", "root.1"},
      {{}, "Animation Globals", "Animation Globals.1"},
  };
  for (const auto& c : cases) {
    SceneX scene;
    for (const char* t : c.taken)
      if (t) plain<SceneMember::kMaterial>(scene, t);
    char name[SceneMember::kNameSize];
    std::strcpy(name, c.given);
    scene.getNextUniqueName(name);
    EXPECT_STREQ(name, c.unique) << "from " << c.given;
  }
}

TEST(SceneNames, UniqueNamesAskBothScenesAndStayWithinTheLimit) {
  SceneX a, b;
  plain<SceneMember::kMaterial>(a, "m.1");
  plain<SceneMember::kMaterial>(b, "m.2");
  char name[SceneMember::kNameSize] = "m";
  a.getNextUniqueName(&b, name);
  EXPECT_STREQ(name, "m.3");

  // A reference alone holds a name.
  NameTag ref(&a.memberRegistry(), "ref");
  std::strcpy(name, "ref");
  a.getNextUniqueName(name);
  EXPECT_STREQ(name, "ref.1");

  const std::string longName(255, 'x');
  plain<SceneMember::kMaterial>(a, longName.c_str());
  std::strcpy(name, longName.c_str());
  a.getNextUniqueName(name);
  EXPECT_EQ(std::strlen(name), 255u);
  EXPECT_EQ(std::string(name), std::string(253, 'x') + ".1");
}

namespace {

// The unique name as the search first found it: every number in turn from
// 1, each name asked of both registries.
std::string uniqueByTrying(Registry& mine, Registry* other, std::string given) {
  given.resize(std::min<size_t>(given.size(), SceneMember::kMaxName));
  size_t digitsAt = given.size();
  while (digitsAt > 0 && std::isdigit(static_cast<unsigned char>(given[digitsAt - 1]))) --digitsAt;
  const size_t end = digitsAt <= 1 ? given.size() : digitsAt;
  std::string stem = given;
  if (end > 0 && given[end - 1] == '.') stem = given.substr(0, end - 1);
  const bool dot = end > 0;
  for (long long n = 1;; ++n) {
    const std::string number = std::to_string(n);
    const size_t room = SceneMember::kMaxName - number.size() - (dot ? 1 : 0);
    const std::string name = stem.substr(0, room) + (dot ? "." : "") + number;
    if (!mine.getThis(name.c_str()) && !(other && other->getThis(name.c_str()))) return name;
  }
}

}  // namespace

// Names held and released at random (as members come and go), then unique
// names asked for: always the name that trying every number finds.
TEST(SceneNames, UniqueNamesAreThoseThatTryingEveryNumberFinds) {
  const std::string longStem(250, 'y');
  const std::vector<std::string> stems = {"box", "box.", "", ".", "12", "a.b", "x7", longStem};
  std::mt19937 random(2029);
  SceneX a, b;
  std::vector<NameTag> held;
  for (int step = 0; step < 3000; ++step) {
    SceneX& scene = random() % 4 == 0 ? b : a;
    const std::string& stem = stems[random() % stems.size()];
    const int choice = static_cast<int>(random() % 8);
    if (choice < 5) {
      std::string name = stem;
      if (!name.empty() && name.back() != '.') name += '.';
      name += std::to_string(1 + random() % 40);
      if (choice == 0) name = stem;
      held.emplace_back(&scene.memberRegistry(), name.c_str());
    } else if (!held.empty()) {
      held.erase(held.begin() + static_cast<long>(random() % held.size()));
    }
    for (const std::string& given : {stem, stem + ".3", stem + "7"}) {
      char name[SceneMember::kNameSize];
      std::snprintf(name, sizeof name, "%s", given.c_str());
      a.getNextUniqueName(name);
      ASSERT_EQ(std::string(name), uniqueByTrying(a.memberRegistry(), nullptr, given)) << "step " << step;
      std::snprintf(name, sizeof name, "%s", given.c_str());
      a.getNextUniqueName(&b, name);
      ASSERT_EQ(std::string(name), uniqueByTrying(a.memberRegistry(), &b.memberRegistry(), given)) << "step " << step;
    }
  }
}

// When every number of a length is taken, a long stem gives way to the
// longer number.
TEST(SceneNames, ALongStemIsCutForALongerNumber) {
  SceneX scene;
  const std::string stem(253, 'y');
  std::vector<NameTag> held;
  for (int n = 1; n <= 9; ++n) held.emplace_back(&scene.memberRegistry(), (stem + "." + std::to_string(n)).c_str());
  char name[SceneMember::kNameSize];
  std::snprintf(name, sizeof name, "%s", stem.c_str());
  scene.getNextUniqueName(name);
  EXPECT_EQ(std::string(name), std::string(252, 'y') + ".10");
}

// A file that names its members alike reads with the same names every time.
TEST(SceneNames, RepeatedNamesInAFileGetTheSameUniqueNames) {
  registerTestKinds();
  std::string text;
  for (const char* n : {"dup", "dup", "dup.1", "dup", "part.2", "part.2", "part", "dup.7", "dup"})
    text += std::string("begin Marker\n name \"") + n + "\"\nend Marker\n";
  SceneX scene;
  EXPECT_EQ(readScene(scene, text), 5);  // each renamed member is one problem
  std::vector<std::string> names;
  for (int i = 0; i < scene.objectCount(); ++i) names.push_back(scene.object(i)->name());
  EXPECT_EQ(names,
            (std::vector<std::string>{"dup", "dup.1", "dup.2", "dup.3", "part.2", "part.1", "part", "dup.7", "dup.4"}));
}

TEST(SceneNames, HighestInstanceAndSuffixes) {
  SceneX scene;
  for (const char* n : {"profile3", "profile12", "profile7x", "profile", "other99"})
    plain<SceneMember::kProfile>(scene, n);
  EXPECT_EQ(scene.getNameHighestInstance("profile"), 12);
  EXPECT_EQ(scene.getNameHighestInstance("none"), 0);

  struct Case {
    const char* given;
    const char* stripped;
  } cases[] = {{"box.12", "box"}, {"a.b.c", "a.b"}, {".hidden", ".hidden"}, {"plain", "plain"}, {"x.", "x"}};
  for (const auto& c : cases) {
    char name[64];
    std::strcpy(name, c.given);
    SceneX::stripNumericSuffix(name);
    EXPECT_STREQ(name, c.stripped);
  }
}

// Copying a member named box into a scene that may hold a member of that name.
TEST(SceneNames, CopyModes) {
  struct Case {
    int mode;
    bool targetHolds;
    const char* name;  // of the copy
    bool listed;       // the copy joined the object list
    bool nameLeadsToCopy;
  } cases[] = {
      {0, false, "box", true, true},   {0, true, "box", false, true},   {4, true, "box", false, true},
      {1, false, "box", true, true},   {1, true, "box.1", true, false}, {2, true, "box.1", true, false},
      {3, true, "box.1", true, false}, {5, true, "box.1", true, false}, {5, false, "box", true, true},
  };
  for (const Case& c : cases) {
    SceneX source, target;
    auto* original = new Marker(&source, "box");
    original->saved = false;
    original->localTransform().setTranslation(Vector3(1, 2, 3));
    original->setStatus(1, DAGNode::kDisabled);
    Marker* holder = c.targetHolds ? new Marker(&target, "box") : nullptr;
    const int before = target.objectCount();
    auto* copy = new Marker(&target, original, c.mode);
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.targetHolds ? " over a holder" : ""));
    EXPECT_STREQ(copy->name(), c.name);
    EXPECT_EQ(target.objectCount(), before + (c.listed ? 1 : 0));
    EXPECT_EQ(target.memberData("box") == copy, c.nameLeadsToCopy);
    if (holder && !c.nameLeadsToCopy) {
      EXPECT_EQ(target.memberData("box"), holder);
    }
    EXPECT_FALSE(copy->saved);
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_EQ(Vector3(copy->localTransform().translation()), Vector3(1, 2, 3));
    EXPECT_EQ(copy->parent(), target.DAGRoot());
    // A copy that joined no list is its maker's to delete.
    if (!c.listed) delete copy;
  }
}
