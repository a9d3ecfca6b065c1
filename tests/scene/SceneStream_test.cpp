// A scene written as command-stream text and read back: byte-identical round
// trips, forward references, renames, the member factory and bad input.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>

#include <string>
#include <vector>

#include "scene/Group.h"
#include "scene/MemberFactory.h"
#include "scene/SceneX.h"
#include "scene/TimingMember.h"
#include "scene/Ray.h"
#include "tests/scene/SceneTestKinds.h"

using namespace scenetest;

namespace {

// Feeds scene text to the reader and checks what the scene then holds, or writes the scene out
// again and compares the text. The fixture registers the test member kinds before each test,
// because a "begin Marker" line can be read once the member factory knows that word. Scenes are
// built either from text or by constructing members directly on the scene, which enters them under
// their names. References and parents are held by name, so they may be set before the member they
// name exists. Before a write, the used marks are refreshed with determineUsedMembers, since the
// writer leaves out members not marked as used.
class SceneStream : public ::testing::Test {
 protected:
  void SetUp() override { registerTestKinds(); }
};

// A scene with members of every kind the tests know: nested groups, objects
// with transforms and references, and the non-graph kinds, each in use.
void buildSample(SceneX& scene) {
  // The nodes form the chain outer, inner, box, so a wrong parent or a wrong transform at either
  // level shows in the world matrix of box. The lamp gets no parent here.
  auto* outer = new Group(&scene, "outer");
  outer->localTransform().setTranslation(Vector3(10, 0, 0));
  auto* inner = new Group(&scene, "inner");
  inner->localTransform().setRotation(Vector3(0, 0, 90));
  inner->attachTo(NameTag(&scene.memberRegistry(), "outer"));
  auto* box = new Marker(&scene, "box");
  box->localTransform().setTranslation(Vector3(1, 2, 3));
  box->localTransform().setScale(Vector3(2, 2, 2));
  box->localTransform().setOrigin(Vector3(0.5, 0, 0));
  box->attachTo(NameTag(&scene.memberRegistry(), "inner"));
  // No member called "style one" exists yet. The tag keeps the scene's registry and the name, and
  // finds its data once such a member is made below.
  box->ref = NameTag(&scene.memberRegistry(), "style one");
  auto* lamp = new Marker(&scene, "lamp");
  // A status that differs from the enabled state, so the round trip can show that it is written
  // and read back.
  lamp->setStatus(1, DAGNode::kDisabled);
  lamp->ref = NameTag(&scene.memberRegistry(), "gold");
  // The references make a chain that the used walk follows from box: "style one", "gold", "wood
  // map", "wood.jpg". Each determineUsed marks its own member and then calls the one its tag
  // points at.
  plain<SceneMember::kObjectStyle>(scene, "style one")->uses("gold");
  plain<SceneMember::kMaterial>(scene, "gold")->uses("wood map");
  plain<SceneMember::kImageMap>(scene, "wood map")->uses("wood.jpg");
  plain<SceneMember::kImageFile>(scene, "wood.jpg");
  plain<SceneMember::kProfile>(scene, "outline");
  plain<SceneMember::kAnimTrack>(scene, "track")->uses("box");
  plain<SceneMember::kTextBlock>(scene, "words");
  // This comes after the last reference is set, since the walk follows the tags as they stand at
  // the time of the call.
  scene.determineUsedMembers(1);
}

}  // namespace

TEST_F(SceneStream, WrittenReadAndWrittenAgainIsIdentical) {
  // The quotes inside the scene name make the writer escape them; unescaped, the name would end at
  // the first inner quote when read back.
  SceneX first("sample \"scene\"");
  buildSample(first);
  const std::string text = writeScene(first);

  // It starts under another name, so the name check below passes only if the name line in the text
  // was applied.
  SceneX second("other");
  EXPECT_EQ(readAndWriteAgain(second, text), text);

  // The graph came back too: every node in the same world place.
  EXPECT_STREQ(second.getName(), "sample \"scene\"");
  for (const char* name : {"outer", "inner", "box", "lamp"}) {
    auto* a = DAGNode::asNode(first.memberData(name));
    auto* b = DAGNode::asNode(second.memberData(name));
    ASSERT_NE(b, nullptr) << name;
    // The parent names are compared, not pointers, because the two scenes hold separate members.
    EXPECT_STREQ(a->getParentTag().name(), b->getParentTag().name()) << name;
    EXPECT_LT(error(a->worldMatrix(), b->worldMatrix()), 1e-9) << name;
    EXPECT_LT(distance(a->worldMatrix().origin(), b->worldMatrix().origin()), 1e-9) << name;
  }
  // Just inner hangs from outer. box belongs to inner, so a count of 2 would mean that the nesting
  // was flattened.
  EXPECT_EQ(DAGNode::asNode(second.memberData("outer"))->children(), 1);
  EXPECT_FALSE(DAGNode::asNode(second.memberData("lamp"))->isEnabled());
}

TEST_F(SceneStream, ReferencesMayPointForwardAndFollowRenames) {
  // The object names its parent and its material before either is read.
  const std::string text =
      "name \"fwd\"\n"
      "begin Marker\n name \"cube\"\n parent \"late group\"\n uses \"later\"\nend Marker\n"
      "begin Group\n name \"late group\"\n translate 0 5 0\nend Group\n"
      "begin TestMaterial\n name \"later\"\nend TestMaterial\n"
      "end SceneX\n";
  SceneX scene;
  std::vector<std::string> messages;
  EXPECT_EQ(readScene(scene, text, &messages), 0);
  for (const std::string& m : messages) ADD_FAILURE() << m;
  auto* cube = static_cast<Marker*>(scene.object("cube"));
  ASSERT_NE(cube, nullptr);
  // The tag was filled from the "uses" line while "later" was unknown; data() must now give the
  // very member that was read afterwards.
  EXPECT_EQ(cube->ref.data(), scene.material("later"));
  EXPECT_EQ(cube->parent(), scene.group("late group"));
  // Attached as written: its local placement is kept, so the group moves it.
  EXPECT_DOUBLE_EQ(cube->worldMatrix().origin().y, 5.0);

  // Nothing touches cube here. Its "uses" and "parent" lines can change only if its tags follow
  // the renamed members.
  scene.material("later")->rename("renamed");
  scene.group("late group")->rename("moved group");
  scene.determineUsedMembers(1);
  const std::string out = writeScene(scene);
  EXPECT_NE(out.find("uses \"renamed\""), std::string::npos);
  EXPECT_NE(out.find("parent \"moved group\""), std::string::npos);
  // The old name may appear nowhere, neither as the material's own name nor in the line of the
  // marker that refers to it.
  EXPECT_EQ(out.find("later"), std::string::npos);
}

TEST_F(SceneStream, TheFactoryNamesEveryKindFromOneCounter) {
  // The counter outlives a scene, so earlier tests have moved it on. The expected names are
  // therefore counted from this reading and not from fixed numbers.
  const long long before = MemberFactory::nextNumber();
  SceneX scene;
  EXPECT_EQ(readScene(scene, "begin Marker\nend Marker\nbegin Marker\nend Marker\nbegin Group\nend Group\n"), 0);
  // With a reading of 7, the two markers are "object8" and "object9", the group ends in 10
  // although its prefix differs, and the marker in the second scene is "object11".
  auto name = [](long long n, const char* prefix) { return std::string(prefix) + std::to_string(n); };
  ASSERT_EQ(scene.objectCount(), 2);
  EXPECT_EQ(std::string(scene.object(0)->name()), name(before + 1, "object"));
  EXPECT_EQ(std::string(scene.object(1)->name()), name(before + 2, "object"));
  EXPECT_EQ(std::string(scene.group(0)->name()), name(before + 3, "|TORVA_GROUP"));
  // A second scene does not start again.
  SceneX other;
  EXPECT_EQ(readScene(other, "begin Marker\nend Marker\n"), 0);
  EXPECT_EQ(std::string(other.object(0)->name()), name(before + 4, "object"));
}

namespace {

// A timing member whose values count as set once a "frames" line was read.
class Timing : public TimingMember {
 public:
  // One command table shared by all Timing objects, separate from those of Marker and Plain, so
  // "frames" is known just inside a timing block.
  inline static Registry commands{16};
  int frames = 0;
  Timing(Scene* scene, const char* name) : TimingMember(scene, name) {
    registerCommand("frames", framesCommand);
    registerCommand("end", endCommand);
  }
  Registry& commandRegistry() const override { return commands; }
  // Zero stands for "not set", so a block that reads "frames 0" counts as unset as well.
  bool getAreValuesSet() const override { return frames != 0; }
  int saveState(CommandIO& io) const override {
    io.writeLine("frames %d\n", frames);
    return 0;
  }
  // The cast is unchecked. It holds because the command is registered only in this class's
  // constructor, into this class's own table. The result of getInt becomes the result of the
  // command.
  static int framesCommand(CommandIO& io, CommandEnabler* object) {
    return io.getInt(&static_cast<Timing*>(object)->frames);
  }
  static TimingMember* make(Scene* scene, const char* name) { return new Timing(scene, name); }
};

}  // namespace

TEST_F(SceneStream, TheTimingMemberIsWrittenFirstOnlyWhenItsValuesWereSet) {
  {
    // This scene lives in its own block and is gone before the maker is installed, so it shows the
    // behaviour without a timing class.
    SceneX plainScene;
    EXPECT_EQ(writeScene(plainScene).find("AnimGlobals"), std::string::npos);
    // Until the animation model installs its class, a timing block reads as
    // lines no one knows, and the members after it still load.
    std::vector<std::string> messages;
    EXPECT_GT(
        readScene(plainScene, "begin AnimGlobals\n frames 30\nend AnimGlobals\nbegin Group\n name \"g\"\nend Group\n",
                  &messages),
        0);
    EXPECT_NE(plainScene.group("g"), nullptr);
    EXPECT_EQ(plainScene.memberData("Animation Globals"), plainScene.getAnimGlobals());
  }
  // The maker is shared by all scenes, so it is installed before the next scene is made and set
  // back to null at the end; a test that runs later then starts without one.
  TimingMember::installMaker(Timing::make);
  SceneX scene;
  // A timing member whose frames value is still 0 reports its values as not set, so no block may
  // appear yet.
  EXPECT_EQ(writeScene(scene).find("AnimGlobals"), std::string::npos);
  EXPECT_EQ(readScene(scene, "begin AnimGlobals\n frames 30\nend AnimGlobals\nbegin Group\n name \"g\"\nend Group\n"),
            0);
  scene.determineUsedMembers(1);
  const std::string text = writeScene(scene);
  const size_t timing = text.find("begin AnimGlobals");
  ASSERT_NE(timing, std::string::npos);
  EXPECT_LT(timing, text.find("begin Group"));
  EXPECT_NE(text.find("frames 30"), std::string::npos);
  TimingMember::installMaker(nullptr);
}

TEST_F(SceneStream, OnlyUsedMembersAreWrittenUnlessAllAre) {
  SceneX scene;
  plain<SceneMember::kMaterial>(scene, "spare");
  auto* box = new Marker(&scene, "box");
  // box refers to "needed" while nothing refers to "spare". That difference alone decides which of
  // the two materials is written.
  box->ref = NameTag(&scene.memberRegistry(), "needed");
  plain<SceneMember::kMaterial>(scene, "needed");
  scene.determineUsedMembers(1);
  std::string text = writeScene(scene);
  EXPECT_EQ(text.find("spare"), std::string::npos);
  EXPECT_NE(text.find("needed"), std::string::npos);
  // The flag overrides the marks at write time: "spare" is still unmarked, and no new used walk is
  // made before the second write.
  scene.saveAll = true;
  EXPECT_NE(writeScene(scene).find("spare"), std::string::npos);
}

// Each text holds one fault and then a group named "after": the fault gives
// a message about that line or member and the group still loads.
struct BadInput {
  const char* what;
  const char* text;
  const char* message;  // a part of one message
};

// The parameter comes in through WithParamInterface because SceneStream already derives from
// testing::Test; TestWithParam would bring in that base a second time. SetUp of SceneStream still
// runs for each case.
class SceneStreamBadInput : public SceneStream, public ::testing::WithParamInterface<BadInput> {};

TEST_P(SceneStreamBadInput, FailsThatLineAndLoadsTheRest) {
  const BadInput& c = GetParam();
  // Several faulty blocks hold a "name" line. If a refused block let its lines fall through to the
  // scene, the scene would lose this name.
  SceneX scene("kept");
  auto* selectedBox = new Marker(&scene, "selected box");
  // The "delete" keyword removes the selected members of a scene. With this box selected, the
  // "delete" inside the unknown Teapot block would remove it if the scene were to act on that
  // line.
  scene.select(selectedBox);
  std::vector<std::string> messages;
  const std::string text = std::string(c.text) + "begin Group\n name \"after\"\nend Group\nend SceneX\n";
  EXPECT_GT(readScene(scene, text, &messages), 0) << c.what;
  bool found = false;
  // All messages are searched, since one fault may lead to more than one message and their order
  // is not part of the check.
  for (const std::string& m : messages) found = found || m.find(c.message) != std::string::npos;
  EXPECT_TRUE(found) << c.what << ": no message holds " << c.message;
  EXPECT_NE(scene.group("after"), nullptr) << c.what;
  EXPECT_STREQ(scene.getName(), "kept") << c.what;
  EXPECT_EQ(scene.object("selected box"), selectedBox) << c.what;
  // Whatever was made hangs from the root or a node that exists.
  for (int i = 0; i < scene.objectCount(); ++i) {
    auto* node = DAGNode::asNode(scene.object(i));
    // The link is checked from both ends: the node has a parent, and that parent lists the node
    // among its children. A refused parent must not leave a node with half a link.
    ASSERT_NE(node->parent(), nullptr) << c.what;
    bool listed = false;
    for (int k = 0; k < node->parent()->children(); ++k) listed = listed || node->parent()->child(k) == node;
    EXPECT_TRUE(listed) << c.what << ": " << node->name() << " is not among its parent's children";
    const Matrix4& w = node->worldMatrix();
    // Infinite or NaN input, such as 1e999, which overflows a double, must be refused before it
    // reaches a transform, where it would spread into the world matrix.
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::isfinite(w.m[r][k])) << c.what;
  }
}

// Taking over the name "top" would be harmful in the case of the taken name: "low" hangs from
// "top" and the second group hangs from "low", so the parents would form a loop. The nested Lid
// block checks that skipping an unknown block counts inner begin and end lines and does not stop
// at the first end.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneStreamBadInput,
    ::testing::Values(
        BadInput{"missing parent", "begin Marker\n name \"orphan\"\n parent \"nowhere\"\nend Marker\n",
                 "parent <<nowhere>> of <<orphan>> not found"},
        BadInput{"parent that is no node",
                 "begin TestMaterial\n name \"mat\"\nend TestMaterial\n"
                 "begin Marker\n name \"m\"\n parent \"mat\"\nend Marker\n",
                 "<<parent>>"},
        BadInput{"parent that is the node itself", "begin Marker\n name \"self\"\n parent \"self\"\nend Marker\n",
                 "<<parent>>"},
        BadInput{"a second member under a taken name",
                 "begin Group\n name \"top\"\nend Group\n"
                 "begin Marker\n name \"low\"\n parent \"top\"\nend Marker\n"
                 "begin Group\n name \"top\"\n parent \"low\"\nend Group\n",
                 "<<name>>"},
        BadInput{"unknown kind", "begin Teapot\n name \"evil\"\n delete\n begin Lid\n end Lid\nend Teapot\n",
                 "<<begin>>"},
        BadInput{"end of another class", "begin Group\n name \"g\"\n end Object\nend Group\n", "<<end>>"},
        BadInput{"words for numbers", "begin Marker\n translate one two three\nend Marker\n", "<<translate>>"},
        BadInput{"infinite scale", "begin Marker\n scale 1e999 1 1\nend Marker\n", "<<scale>>"},
        BadInput{"not a number", "begin Marker\n origin nan 0 0\nend Marker\n", "<<origin>>"},
        BadInput{"select of no member", "select \"ghost\"\n", "<<select>>"},
        BadInput{"toggle of no member", "selectToggle \"ghost\"\n", "<<selectToggle>>"},
        BadInput{"unknown keyword", "begin Marker\n wobble 3\nend Marker\n", "wobble"}),
    [](const ::testing::TestParamInfo<BadInput>& testInfo) {
      // Test names may hold only letters, digits and underscores, so "not a number" becomes
      // "not_a_number". The descriptions must stay distinct after this change, as names within a
      // suite must be unique. The cast is needed because isalnum is undefined for negative char
      // values.
      std::string name = testInfo.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// A damaged file may fail on every line: the read keeps the first messages
// and counts the rest in one last line, while every problem still counts.
TEST_F(SceneStream, MessagesOfOneReadAreCappedWithTheirCount) {
  // The lambdas capture nothing, so they convert to the plain function pointer in this struct.
  struct Case {
    const char* what;
    std::string (*line)(int i);
    const char* first;
  } cases[] = {
      {"failed lines", [](int i) { return "select \"ghost" + std::to_string(i) + "\"\n"; }, "<<select>>"},
      {"missing parents",
       [](int i) {
         // The number in the name keeps the orphans distinct. A repeated name would add a second
         // problem to each block and upset the count.
         return "begin Marker\n name \"orphan" + std::to_string(i) + "\"\n parent \"nowhere\"\nend Marker\n";
       },
       "parent <<nowhere>> of <<orphan0>> not found"},
  };
  constexpr int kLines = ReadMessages::kMaxKept + 150;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text;
    for (int i = 0; i < kLines; ++i) text += c.line(i);
    SceneX scene;
    std::vector<std::string> messages;
    EXPECT_EQ(readScene(scene, text, &messages), kLines);
    // The kept messages plus the one line that counts the rest.
    ASSERT_EQ(messages.size(), static_cast<size_t>(ReadMessages::kMaxKept) + 1);
    EXPECT_NE(messages.front().find(c.first), std::string::npos) << messages.front();
    EXPECT_EQ(messages.back(), "Scene error: 150 more problems not listed.");
  }
  // Parents missing when the block is resolved by hand are capped alike.
  SceneX scene;
  for (int i = 0; i < kLines; ++i) {
    auto* m = new Marker(&scene, ("m" + std::to_string(i)).c_str());
    // Records the parent by name without looking it up, as for a parent that is read later; the
    // lookup happens in resolvePendingParents.
    scene.deferParent(m, "nowhere");
  }
  qrArrayClass<CString> found;
  EXPECT_EQ(scene.resolvePendingParents(&found), kLines);
  EXPECT_EQ(found.count, ReadMessages::kMaxKept + 1);
}

TEST_F(SceneStream, AZeroScaleLoadsAndNothingDividesByIt) {
  SceneX scene;
  const std::string text =
      "begin Group\n name \"flat\"\n scale 0 0 0\nend Group\n"
      "begin Marker\n name \"inside\"\n translate 1 1 1\n parent \"flat\"\nend Marker\n";
  EXPECT_EQ(readScene(scene, text), 0);
  auto* flat = DAGNode::asNode(scene.group("flat"));
  auto* inside = DAGNode::asNode(scene.object("inside"));
  // Moving a node into the flattened group cannot keep its world place: its
  // own placement stays as it was.
  auto* visitor = new Marker(&scene, "visitor");
  visitor->localTransform().setTranslation(Vector3(4, 0, 0));
  // Keeping the world place needs the inverse of the new parent's matrix, and a matrix with zero
  // scale has none.
  visitor->setParent("flat");
  EXPECT_EQ(visitor->parent(), flat);
  EXPECT_EQ(Vector3(visitor->localTransform().translation()), Vector3(4, 0, 0));
  Ray ray;
  // The zero scale squeezes the box of "inside" to a single point at the origin, and this ray
  // along the x axis runs straight through it. Even so there must be no hit.
  ray.p0 = Vector3(-10, 0, 0);
  ray.p1 = Vector3(10, 0, 0);
  EXPECT_FALSE(inside->intersects(ray));
  // Deleting the group hands its children to the root without NaNs.
  scene.deleteMember(flat);
  // The group is gone after the delete and its pointer may not be used again; its children must
  // have been moved to the root first.
  EXPECT_EQ(inside->parent(), scene.DAGRoot());
  const Bounds3 b = scene.bounds();
  EXPECT_TRUE(std::isfinite(b.minX) && std::isfinite(b.maxX));
}

TEST_F(SceneStream, SceneKeywordsSelectAndDelete) {
  SceneX scene;
  new Marker(&scene, "a");
  new Marker(&scene, "b");
  // The toggle adds "b" to the selection and leaves "a" the active member.
  EXPECT_EQ(readScene(scene, "select \"a\"\nselectToggle \"b\"\n"), 0);
  ASSERT_EQ(scene.selectedCount(), 2);
  EXPECT_EQ(scene.active(), scene.object("a"));
  // The selection belongs to the scene and lasts from one read to the next, so this separate read
  // deletes both markers.
  EXPECT_EQ(readScene(scene, "delete\n"), 0);
  EXPECT_EQ(scene.objectCount(), 0);
  EXPECT_EQ(scene.selectedCount(), 0);
}

TEST_F(SceneStream, ANameReadWithTheRootOnTopNamesTheScene) {
  SceneX scene("before");
  // The command takes 13 characters and a terminating zero, which fits the 32 bytes.
  Handle h = NewHandle(32);
  std::strcpy(*h, "name \"after\"\n");
  // The stream starts with the root node as its target, not the scene, so the name line reaches
  // the node first. It must still name the scene and leave the root called "root".
  MemCmdIO io(scene.DAGRoot());
  io.openInput(h, 0);
  EXPECT_EQ(io.processCommand(), 0);
  EXPECT_STREQ(scene.getName(), "after");
  EXPECT_STREQ(scene.DAGRoot()->name(), "root");
  // The stream lets go of the handle before it is disposed of, so it never holds a handle that is
  // already freed.
  io.openInput(nullptr, 0);
  DisposeHandle(h);
}

TEST_F(SceneStream, TwoMembersReadUnderOneNameKeepTheirOwnNames) {
  SceneX scene;
  // The one problem is the second name line. The first marker keeps "dup" and the second gets a
  // numbered form of it, unlike a rename through the interface, which takes the name over.
  EXPECT_EQ(readScene(scene, "begin Marker\n name \"dup\"\nend Marker\nbegin Marker\n name \"dup\"\nend Marker\n"), 1);
  ASSERT_EQ(scene.objectCount(), 2);
  EXPECT_EQ(scene.memberData("dup"), scene.object(0));
  EXPECT_EQ(scene.memberData("dup.1"), scene.object(1));
}

TEST_F(SceneStream, AMemberGivenATakenNameTakesItOver) {
  // Through the interface (not a stream) the name moves to the new member,
  // and a member deleted later never clears the name of the one that holds it.
  SceneX scene;
  auto* first = new Marker(&scene, "dup");
  auto* second = new Marker(&scene, "other");
  second->rename("dup");
  EXPECT_EQ(scene.memberData("dup"), second);
  // first lost the name to second above, so deleting it must not remove the entry that now points
  // at second.
  scene.deleteMember(first);
  EXPECT_EQ(scene.memberData("dup"), second);
  second->rename("single");
  EXPECT_EQ(scene.memberData("single"), second);
}
