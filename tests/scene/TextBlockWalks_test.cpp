// The walks over a text block's character objects by paragraph, line and
// word, and which objects count as text characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/ObjectX.h"
#include "scene/ProfileI.h"
#include "scene/ProfileT.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"

namespace {

// A block of the characters of `text` ('|' a return, '/' a newline) with one
// object per character except those listed in `without`, and line records at
// `lines`.
class Walks {
 public:
  // The scene owns the block, the profiles and the objects, so the pointers taken from it hold as
  // long as this fixture lives and the member is not deleted.
  SceneX scene;
  TextBlock* block;

  Walks(const std::string& text, const std::string& without, std::vector<int> lines) {
    block = new TextBlock(&scene, "T1");
    for (size_t i = 0; i < text.size(); ++i) {
      auto* c = new TextChar;
      c->code = text[i] == '|' ? 13 : text[i] == '/' ? 10 : static_cast<unsigned char>(text[i]);
      block->AddChar(c);
      // Positions in `without` are single digits, so "23" leaves characters 2 and 3 without an
      // object. They still stand in the block.
      if (without.find(static_cast<char>(i + '0')) != std::string::npos) continue;
      const std::string n = "c" + std::to_string(i);
      // The object is tied to its character through its face profile, which holds the block and
      // the index. For character 0 the profile is "pc0" and the object "c0". The profile is made
      // first so that the name given to setFaceProfile is already in the scene.
      new ProfileT(&scene, ("p" + n).c_str(), block, static_cast<int>(i));
      auto* o = new ObjectX(&scene, n.c_str());
      o->setFaceProfile(("p" + n).c_str());
    }
    for (int first : lines) block->AddLineStart(first);
  }

  // The groups one walk yields, each as the characters of its objects.
  std::vector<std::string> groups(bool (TextBlock::*walk)(qrArrayClass<Object*>&) const) {
    std::vector<std::string> out;
    qrArrayClass<Object*> list;
    // The same list goes back into each call, holding the group found last. The guard ends a walk
    // that would go on without end.
    for (int guard = 0; guard < 20 && (block->*walk)(list); ++guard) {
      std::string g;
      for (int k = 0; k < list.count; ++k) {
        // Object names are 'c' and the character's index, so skipping one letter gives the index
        // back: "c4" reads as 4.
        const int i = std::stoi(list.data[k]->name() + 1);
        const unsigned short code = block->getChar(i)->code;
        g += code == 13 ? '|' : code == 10 ? '/' : static_cast<char>(code);
      }
      out.push_back(g);
    }
    // A finished walk must hand back an empty list. One cut short by the guard still holds its
    // last group and fails here too.
    EXPECT_EQ(list.count, 0);
    return out;
  }
};

using Groups = std::vector<std::string>;

struct WalkCase {
  const char* what;
  const char* text;
  const char* without;  // character positions without an object
  std::vector<int> lines;
  // The groups expected from each walk, written with the characters of the objects in them.
  // Characters without an object do not appear.
  Groups paragraphs, lineGroups, words;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.what; }

class TextWalks : public ::testing::TestWithParam<WalkCase> {};

TEST_P(TextWalks, YieldTheGroupsInOrderThenNothing) {
  const WalkCase& c = GetParam();
  Walks w(c.text, c.without, c.lines);
  // The three walks run in turn over one block, so a walk that left something behind would spoil
  // the next.
  EXPECT_EQ(w.groups(&TextBlock::GetNextParagraph), c.paragraphs);
  EXPECT_EQ(w.groups(&TextBlock::GetNextLine), c.lineGroups);
  EXPECT_EQ(w.groups(&TextBlock::GetNextWord), c.words);
}

// Boundaries come from the characters and line records, not from the objects. In "ab|cd" without
// objects 2 and 3, both the return and the first character of line two are missing from the
// groups, yet 'd' still opens a new one. Wrapping divides lines but not words: "abcdef" on three
// lines stays a single word.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextWalks,
    ::testing::Values(
        WalkCase{"a space without object", "ab cd", "2", {0}, {"abcd"}, {"abcd"}, {"ab", "cd"}},
        WalkCase{"two paragraphs on three lines",
                 "ab|cd ef",
                 "",
                 {0, 3, 6},
                 {"ab|", "cd ef"},
                 {"ab|", "cd ", "ef"},
                 {"ab|", "cd ", "ef"}},
        WalkCase{"a newline ends a paragraph too", "ab/c", "", {0, 3}, {"ab/", "c"}, {"ab/", "c"}, {"ab/", "c"}},
        WalkCase{"white space runs stay with the word before them",
                 "a  b c",
                 "",
                 {0},
                 {"a  b c"},
                 {"a  b c"},
                 {"a  ", "b ", "c"}},
        WalkCase{"lines the layout wrapped without returns",
                 "abcdef",
                 "",
                 {0, 2, 4},
                 {"abcdef"},
                 {"ab", "cd", "ef"},
                 {"abcdef"}},
        WalkCase{"a return and a line start without objects still end paragraph and line",
                 "ab|cd",
                 "23",
                 {0, 3},
                 {"ab", "d"},
                 {"ab", "d"},
                 {"ab", "d"}},
        WalkCase{"leading white space forms a group of its own", " ab", "", {0}, {" ab"}, {" ab"}, {" ", "ab"}}));

// The three objects differ in their face profile: "c0" has a ProfileT, "plain" a ProfileI and
// "loose" none.
TEST(TextObjects, OnlyExtrudedCharactersOfABlockCount) {
  Walks w("ab", "", {0});
  auto* plain = new ObjectX(&w.scene, "plain");
  new ProfileI(&w.scene, "art");
  plain->setFaceProfile("art");
  auto* loose = new ObjectX(&w.scene, "loose");
  EXPECT_TRUE(TextBlock::IsTextObject(w.scene.object("c0")));
  EXPECT_FALSE(TextBlock::IsTextObject(plain));
  EXPECT_FALSE(TextBlock::IsTextObject(loose));
  qrArrayClass<Object*> list;
  list.add(plain);
  EXPECT_EQ(w.block->CollectAllObjects(list), 0);
  ASSERT_EQ(list.count, 3);  // appended, not replaced
  EXPECT_STREQ(list.data[1]->name(), "c0");
  EXPECT_STREQ(list.data[2]->name(), "c1");
  const auto* space = static_cast<ObjectX*>(w.scene.object("c1"));
  EXPECT_FALSE(space->isWhitespaceCharacter());
  // The object answers from the character's present code, so changing the code in the block
  // changes the answer without touching the object.
  w.block->getChar(1)->code = 32;
  EXPECT_TRUE(space->isWhitespaceCharacter());
}

}  // namespace

namespace {

// The characters of a block, and each remaining object's name with the
// index it shows.
std::string charsOf(const TextBlock& block) {
  std::string s;
  // getChar gives null past the last character, which ends the loop.
  for (int i = 0; block.getChar(i); ++i) s += static_cast<char>(block.getChar(i)->code);
  return s;
}

std::string objectIndices(SceneX& scene) {
  std::string s;
  for (int i = 0; i < scene.objectCount(); ++i) {
    // The cast to ObjectX holds because the scenes here make no other kind of object. An object
    // whose face is not a ProfileT shows -1.
    auto* face = dynamic_cast<ProfileT*>(static_cast<ObjectX*>(scene.object(i))->getFaceProfile());
    s += std::string(scene.object(i)->name()) + "=" + std::to_string(face ? face->getCharIndex() : -1) + " ";
  }
  return s;
}

}  // namespace

TEST(TextObjects, AnObjectThatGoesTakesItsCharacterOutOfTheBlock) {
  Walks w("abcd", "", {});
  // Each character starts with its own position as origIndex, so a shift after the removal can be
  // seen.
  for (int i = 0; i < 4; ++i) w.block->getChar(i)->origIndex = i;
  SceneMember* gone = w.scene.memberData("c1");
  // Leaving the block comes before the deletion, while the object still exists to lead to its
  // character. Afterwards 'c' moves from index 2 to 1 and 'd' from 3 to 2, and the profiles of
  // "c2" and "c3" must follow. `gone` must not be used once the member is deleted.
  static_cast<ObjectX*>(gone)->leaveTextBlock();
  w.scene.deleteMember(gone);
  EXPECT_EQ(charsOf(*w.block), "acd");
  EXPECT_EQ(objectIndices(w.scene), "c0=0 c2=1 c3=2 ");
  // The characters the moved objects now show count one lower.
  EXPECT_EQ(w.block->getChar(0)->origIndex, 0);
  EXPECT_EQ(w.block->getChar(1)->origIndex, 1);
  EXPECT_EQ(w.block->getChar(2)->origIndex, 2);
}

TEST(TextObjects, ABlockLeftWithoutCharactersIsDeletedOnExport) {
  Walks w("ab", "", {});
  new ObjectX(&w.scene, "keep");
  qrArrayClass<Object*> keep;
  keep.add(static_cast<Object*>(static_cast<ObjectX*>(w.scene.memberData("keep"))));
  // The objects not in the list, "c0" and "c1", are dropped, and their characters go with them.
  // That empties T1, which is then deleted as well, so `w.block` must not be used after this call.
  w.scene.prepareForExport(keep);
  EXPECT_EQ(w.scene.objectCount(), 1);
  EXPECT_EQ(w.scene.memberData("T1"), nullptr);
}
