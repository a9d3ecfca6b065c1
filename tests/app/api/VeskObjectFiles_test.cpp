// Object files: what an export writes (text blocks travel whole), an import
// into the scene the objects came from (new names, shared special members
// and library profiles), files cut short, unreadable files and files that
// cannot be opened or created.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/api/VeskNames.h"
#include "app/api/VeskObjectFiles.h"
#include "scene/Group.h"
#include "scene/ObjectXStyle.h"
#include "tests/app/ObjectManagerTestSupport.h"
#include "tests/app/SceneLifeTestSupport.h"

using namespace apptest;

namespace {

// Writes objects of a live scene to files and reads them back, comparing both the file text and
// the scene afterwards. The helpers turn member names into the object list that an export takes
// and hand an import its parent node, with the scene's root as the default. Because most imports
// go into the very scene the objects came from, every original name is still taken, which exposes
// what gets renamed and what is shared. The failure tests compare return codes and, for unreadable
// files, a text snapshot of the whole scene.
class ObjectFilesTest : public SceneLifeTest {
 protected:
  void SetUp() override {
    SceneLifeTest::SetUp();
    // The manager has to make the scene before GetScene can hand it over; the assertion stops the
    // set-up if that fails.
    ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);
    scene = manager->GetScene();
  }

  std::string path(const char* name) const { return projectsFolder() + "/" + name; }

  int exportObjects(const std::string& to, std::initializer_list<const char*> names) {
    AFileSpec file(to.c_str(), 0, 0);
    qrArrayClass<Object*> list;
    // A name that is missing or belongs to something other than an Object adds a null pointer to
    // the list, so tests pass names of objects they have created.
    for (const char* n : names) list.add(dynamic_cast<Object*>(scene->memberData(n)));
    return VeskExportTorvaObjects(file, list, 0);
  }
  int importObjects(const std::string& from, qrArrayClass<SceneMember*>& members, DAGNode* parent = nullptr) {
    AFileSpec file(from.c_str(), 0, 0);
    return VeskImportTorvaObjects(file, parent ? parent : scene->DAGRoot(), members);
  }
  // Names are copied into a set, so the result stays a fixed snapshot while later imports add
  // members.
  std::set<std::string> allNames() const {
    qrArrayClass<SceneMember*> all;
    scene->collectAllMembersForUniqueRenaming(all);
    std::set<std::string> out;
    for (int i = 0; i < all.count; ++i) out.insert(all.data[i]->name());
    return out;
  }
  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    // Searching on from the next character counts plain substrings, wherever they stand in a line
    // or a longer word.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  SceneX* scene = nullptr;
};

TEST_F(ObjectFilesTest, OneCharacterTakesItsWholeTextBlockAlong) {
  new ObjectXStyle(scene, "look", ObjectXStyle::kAllParts);
  characterBlock(*scene, "T", "abc");
  for (const char* n : {"T a", "T b", "T c"}) static_cast<ObjectX*>(scene->memberData(n))->setStyle("look");
  new ObjectP(scene, "ball");
  const std::string file = path("one.qro");
  // Only the middle character is asked for, yet three objects and three glyph profiles are
  // expected, since the block "abc" is not split.
  ASSERT_EQ(exportObjects(file, {"T b"}), 0);
  const std::string text = readText(file);
  EXPECT_EQ(count(text, "begin TextBlock"), 1);
  // The newline keeps "begin ObjectXStyle" from being counted as an ObjectX.
  EXPECT_EQ(count(text, "begin ObjectX\n"), 3);
  EXPECT_EQ(count(text, "begin ProfileT"), 3);
  EXPECT_EQ(count(text, "ball"), 0);
  EXPECT_EQ(count(text, "SceneX"), 0);
  // Kinds in their order: materials, text blocks, styles, objects, profiles.
  const size_t material = text.find("begin MaterialX"), block = text.find("begin TextBlock"),
               style = text.find("begin ObjectXStyle"), object = text.find("begin ObjectX\n"),
               profile = text.find("begin ProfileT");
  // A failed search gives npos, the largest size_t, which would pass as the right-hand side of a
  // less-than check. The style is therefore asserted first; a missing block would then fail
  // against it below.
  ASSERT_NE(material, std::string::npos) << text;
  ASSERT_NE(style, std::string::npos);
  EXPECT_LT(material, block);
  EXPECT_LT(block, style);
  EXPECT_LT(style, object);
  EXPECT_LT(object, profile);
  // The scene itself is as it was.
  EXPECT_EQ(scene->objectCount(), 4);
}

TEST_F(ObjectFilesTest, ImportedIntoTheSameSceneEverythingGetsNewNamesButSharedMembersAreShared) {
  auto* look = new ObjectXStyle(scene, "look", ObjectXStyle::kAllParts);
  // Both profiles use the same library entry, so a needless copy on import would show up as a
  // second member with a numbered name.
  look->setPerimProfile("Bevel, Medium");
  look->setHoleProfile("Bevel, Medium");
  ASSERT_NE(scene->profile("Bevel, Medium"), nullptr);
  characterBlock(*scene, "T", "ab");
  for (const char* n : {"T a", "T b"}) static_cast<ObjectX*>(scene->memberData(n))->setStyle("look");
  // Copied into a string now, to compare with the imported style's tag further down.
  const std::string perimeter = look->perimeterProfileTag().name();
  const std::string file = path("same.qro");
  ASSERT_EQ(exportObjects(file, {"T a"}), 0);

  // Taken before the import, so that any imported object still bearing an old name is found in it.
  const std::set<std::string> before = allNames();
  const int materials = scene->materialCount();
  const int styles = scene->objectStyleCount();
  Group* holder = new Group(scene, "|TORVA_GROUP7");
  qrArrayClass<SceneMember*> members;
  DiagnosticsCapture messages;
  ASSERT_EQ(importObjects(file, members, holder), 0) << (messages.messages().empty() ? "" : messages.messages()[0]);
  // One character was exported, but the block "ab" brings both of its objects back.
  ASSERT_EQ(members.count, 2);
  for (int i = 0; i < members.count; ++i) {
    SCOPED_TRACE(members.data[i]->name());
    EXPECT_EQ(before.count(members.data[i]->name()), 0u);
    EXPECT_EQ(DAGNode::asNode(members.data[i])->parent(), holder);
  }
  EXPECT_EQ(scene->textBlockCount(), 2);
  // Just "look" is duplicated. The default material and the default style are shared, which the
  // checks for their ".1" names confirm.
  EXPECT_EQ(scene->objectStyleCount(), styles + 1);
  EXPECT_EQ(scene->materialCount(), materials);
  EXPECT_EQ(scene->memberData("defaultMtl.1"), nullptr);
  EXPECT_EQ(scene->memberData("defaultObjXStyle.1"), nullptr);
  // The copied style is a new one that names the same library profile.
  auto* copied = dynamic_cast<ObjectX*>(members.data[0])->getExtrusionStyle();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, look);
  EXPECT_EQ(std::string(copied->perimeterProfileTag().name()), perimeter);
  // A copy of the library profile would have had to take this numbered name, as the original is
  // still in the scene.
  EXPECT_EQ(scene->memberData((perimeter + ".1").c_str()), nullptr);
  // The characters name the new block.
  auto* glyph = dynamic_cast<ProfileT*>(dynamic_cast<ObjectX*>(members.data[0])->getFaceProfile());
  ASSERT_NE(glyph, nullptr);
  ASSERT_NE(glyph->getTextBlock(), nullptr);
  EXPECT_NE(std::string(glyph->getTextBlock()->name()), "T");
}

TEST_F(ObjectFilesTest, AFileCutInsideItsLastBlockImportsWhatWasRead) {
  new ObjectP(scene, "ball");
  new ObjectP(scene, "cube");
  const std::string file = path("cut.qro");
  ASSERT_EQ(exportObjects(file, {"ball", "cube"}), 0);
  std::string text = readText(file);
  // The last end line belongs to the second object, so the cut leaves "cube" with its contents but
  // without its closing line, and "ball" complete.
  const size_t end = text.rfind("end ObjectP");
  ASSERT_NE(end, std::string::npos);
  writeText(file, text.substr(0, end));

  qrArrayClass<SceneMember*> members;
  ASSERT_EQ(importObjects(file, members), 0);
  ASSERT_EQ(members.count, 2);
  EXPECT_STREQ(members.data[0]->name(), "ball.1");
  EXPECT_STREQ(members.data[1]->name(), "cube.1");
}

TEST_F(ObjectFilesTest, AFileWithOnlyMaterialsImportsThemAndNoObjects) {
  const std::string file = path("materials.qro");
  // The block has no contents, so a material made from nothing but its begin and end lines still
  // counts.
  writeText(file, "begin MaterialX\nend MaterialX\n");
  qrArrayClass<SceneMember*> members;
  const int materials = scene->materialCount();
  EXPECT_EQ(importObjects(file, members), 0);
  EXPECT_EQ(members.count, 0);
  EXPECT_EQ(scene->materialCount(), materials + 1);
}

TEST_F(ObjectFilesTest, AFileThatCannotBeReadLeavesTheSceneAsItWas) {
  new ObjectP(scene, "ball");
  const std::string good = path("good.qro");
  ASSERT_EQ(exportObjects(good, {"ball"}), 0);
  const std::string sound = readText(good);
  struct Case {
    const char* what;
    std::string text;
  };
  // The unknown kind follows sound content, so objects already read must be taken back; the bad
  // line comes before sound content, which must not be imported either. The binary case passes its
  // length explicitly because a string built from a plain pointer would stop at the zero byte.
  const Case cases[] = {
      {"an unknown member kind", sound + "begin NoSuchKind\nend NoSuchKind\n"},
      {"a bad line inside a member", "begin ObjectP\n  translate x y z\nend ObjectP\n" + sound},
      {"binary bytes", std::string("\x01\xff\x00\x7f begin\x80\x81", 10)},
  };
  // The scene is shared by all cases, so anything one failed import left behind would also fail
  // the ones after it.
  const std::string before = sceneText(*scene);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = path("bad.qro");
    writeText(file, c.text);
    qrArrayClass<SceneMember*> members;
    DiagnosticsCapture messages;
    EXPECT_NE(importObjects(file, members), 0);
    EXPECT_FALSE(messages.messages().empty());
    EXPECT_EQ(members.count, 0);
    EXPECT_EQ(sceneText(*scene), before);
  }
}

TEST_F(ObjectFilesTest, FilesThatCannotBeOpenedOrCreatedAnswerMinusOne) {
  new ObjectP(scene, "ball");
  qrArrayClass<SceneMember*> members;
  // The file is absent here, and in the export below its folder is. Both give -1, whereas
  // exporting an empty list succeeds with 0.
  EXPECT_EQ(importObjects(path("missing.qro"), members), -1);
  EXPECT_EQ(exportObjects(path("no-such-folder/x.qro"), {"ball"}), -1);
  // An empty list writes an empty file.
  const std::string empty = path("empty.qro");
  EXPECT_EQ(exportObjects(empty, {}), 0);
  EXPECT_TRUE(exists(empty));
  EXPECT_EQ(readText(empty), "");
}

}  // namespace
