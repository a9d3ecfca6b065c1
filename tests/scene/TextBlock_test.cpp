// The 3D text block: attribute records, characters and lines in the scene
// file, copies with and without fonts, and the measures the object manager
// reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fonts/FontManager.h"
#include "scene/TextAttr.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "scene/TorvaTextManager.h"
#include "scene/fonts/Font.h"
#include "tests/scene/ProfileTestSupport.h"

using profiletest::contains;
using profiletest::readMember;

namespace {

// "Hi" in one attribute, then " there" in another, on two lines.
TextBlock* sample(SceneX& scene) {
  auto* block = new TextBlock(&scene, "words");
  TextAttr* first = block->AddAttr();
  // The quotes inside the name make the scene file's writer and reader prove that they can carry
  // them.
  first->setFontName("Serif \"Book\"");
  first->size = 36;
  TextAttr* second = block->AddAttr();
  second->alignment = 2;
  second->leading = 40;
  const char* text = "Hi there";
  for (int i = 0; text[i]; ++i) {
    TextChar* c = block->AddChar();
    c->code = static_cast<uint16_t>(text[i]);
    // The attribute changes at index 2, the space, but the line changes at index 3, the 't'. Runs
    // and lines thus have different bounds, and a reader that mixed them up would be noticed.
    c->attrIndex = i < 2 ? 0 : 1;
    c->x = i * 10.5;
    c->y = i < 3 ? 12 : 40;
    c->origIndex = i;
  }
  block->AddLineStart(0);
  block->AddLineStart(3);
  block->lockTopBaseline = true;
  block->centerTextBlock = true;
  block->firstCharOffset = Vector3(1, 2, 3);
  block->SetMaxWidth(300);
  halvoren::Font* font = block->AddFont();
  std::strcpy(font->fFontName, "Serif Book");
  return block;
}

}  // namespace

// Equality passes over the font index and the kerning pairs, so two records that differ in these
// alone count as the same. A copy, however, must carry both.
TEST(TextAttr, EqualityLeadingAndEmWidth) {
  TextAttr a, b;
  EXPECT_EQ(a, b);
  b.fontIndex = 5;
  b.kerningPairs.add(KerningPair{65, 86, -40});
  EXPECT_EQ(a, b);
  b.size = 36;
  EXPECT_NE(a, b);
  // Without a leading of its own the record uses 1.2 times the size: 36 * 1.2 = 43.2.
  // CalcPosNegLeading returns such a derived value as negative, which lets a caller tell it from a
  // set one. Once leading is 40, both calls give 40.
  EXPECT_NEAR(b.CalcLeading(), 43.2, 1e-12);
  EXPECT_NEAR(b.CalcPosNegLeading(), -43.2, 1e-12);
  b.leading = 40;
  EXPECT_EQ(b.CalcLeading(), 40);
  EXPECT_EQ(b.CalcPosNegLeading(), 40);
  TextAttr copy(b);
  EXPECT_EQ(copy.fontIndex, 5);
  EXPECT_EQ(copy.kerningPairs.count, 1);
  // A font the list does not hold is not measured.
  a.setFontName("No Such Font At All");
  EXPECT_EQ(a.CalcEmWidth(), 0);
  EXPECT_TRUE(TextChar::IsWhitespace(13));
  EXPECT_FALSE(TextChar::IsWhitespace('a'));
  EXPECT_TRUE(TextChar::IsFakeWhitespace(1));
}

TEST(TextBlock, WrittenAndReadBackWithRunsLinesFontsAndTheLockFlag) {
  SceneX scene;
  TextBlock* block = sample(scene);
  SceneX again;
  // Writes the first scene, reads the text into the second and returns that text for the checks on
  // its wording.
  const std::string text = profiletest::reread(scene, again);
  EXPECT_TRUE(contains(text, "LockTopBaseline 1")) << text;
  EXPECT_TRUE(contains(text, "begin TextAttr")) << text;
  auto* read = dynamic_cast<TextBlock*>(again.textBlock("words"));
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->attrCount(), 2);
  // Since equality skips font indices and kerning pairs, this does not show that those came
  // through the file.
  EXPECT_EQ(*read->getAttr(0), *block->getAttr(0));
  EXPECT_STREQ(read->getAttr(0)->fontName, "Serif \"Book\"");
  EXPECT_EQ(*read->getAttr(1), *block->getAttr(1));
  ASSERT_EQ(read->charCount(), block->charCount());
  for (int i = 0; i < block->charCount(); ++i) {
    EXPECT_EQ(read->getChar(i)->code, block->getChar(i)->code);
    EXPECT_EQ(read->getChar(i)->attrIndex, block->getChar(i)->attrIndex);
    EXPECT_EQ(read->getChar(i)->x, block->getChar(i)->x);
    EXPECT_EQ(read->getChar(i)->origIndex, i);
  }
  ASSERT_EQ(read->lineCount(), 2);
  EXPECT_EQ(read->getLine(1)->firstChar, 3);
  EXPECT_TRUE(read->lockTopBaseline);
  EXPECT_TRUE(read->centerTextBlock);
  EXPECT_EQ(read->GetMaxWidth(), 300);
  EXPECT_EQ(read->firstCharOffset.z, 3);
  ASSERT_EQ(read->fontCount(), 1);
  EXPECT_STREQ(read->GetLastFontName(), "Serif Book");
  // The look-up goes from the character to its attribute and from there, by font index, to the
  // block's own font list.
  EXPECT_EQ(read->fontOfChar(0), read->getFont(0));
}

// The number in the file is read as a flag: 0 clears it, and 2 sets it just as 1 does.
TEST(TextBlock, LockFlagReadsAsItsValue) {
  SceneX scene;
  auto* off = readMember<TextBlock>(scene, "TextBlock", "off", "LockTopBaseline 0\n");
  ASSERT_NE(off, nullptr);
  EXPECT_FALSE(off->lockTopBaseline);
  auto* on = readMember<TextBlock>(scene, "TextBlock", "on", "LockTopBaseline 2\n");
  ASSERT_NE(on, nullptr);
  EXPECT_TRUE(on->lockTopBaseline);
}

TEST(TextBlock, IndicesOutsideTheirListsFailTheirLineAndLookUpsAnswerNone) {
  SceneX scene;
  std::vector<std::string> messages;
  // An index is checked at the moment its line is read. AttrIndex 1 fails because one attribute
  // has been read by then, although a second follows, and the character keeps 0. A failed line
  // does not end its record: Size 20 after the refused Index -2 still counts. Index 4 brings no
  // message, although the block has no fonts.
  auto* block = readMember<TextBlock>(scene, "TextBlock", "bad",
                                      "begin TextAttr\nIndex -2\nSize 20\nend TextAttr\n"
                                      "begin TextChar\nChar 65\nAttrIndex 1\nend TextChar\n"
                                      "begin TextAttr\nIndex 4\nend TextAttr\n"
                                      "begin Paragraph\n",
                                      &messages);
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_TRUE(contains(messages[0], "<<Index>>")) << messages[0];
  EXPECT_TRUE(contains(messages[1], "<<AttrIndex>>")) << messages[1];
  EXPECT_TRUE(contains(messages[2], "<<begin>>")) << messages[2];
  EXPECT_EQ(block->getAttr(0)->size, 20);
  EXPECT_EQ(block->getChar(0)->attrIndex, 0);
  EXPECT_EQ(block->attrCount(), 2);
  // The second attribute names a font beyond the (empty) font list.
  block->getChar(0)->attrIndex = 1;
  EXPECT_EQ(block->GetGenuineAttrOf(0), block->getAttr(1));
  EXPECT_EQ(block->fontOfChar(0), nullptr);
  // The block has two attributes, so 9 is beyond the list and the look-up must answer null.
  block->getChar(0)->attrIndex = 9;
  EXPECT_EQ(block->GetGenuineAttrOf(0), nullptr);
  EXPECT_EQ(block->getChar(3), nullptr);
}

TEST(TextBlock, MeasuresTheObjectManagerReads) {
  SceneX scene;
  TextBlock* block = sample(scene);
  // The answer is a code of its own, not the attributes' value. Mixed alignments give 0. Once the
  // second record is set to 0, with the first at its default, the answer is 1. Two records of 2
  // give 2.
  EXPECT_EQ(block->GetOverallAlignment(), 0);
  block->getAttr(1)->alignment = 0;
  EXPECT_EQ(block->GetOverallAlignment(), 1);
  block->getAttr(0)->alignment = 2;
  block->getAttr(1)->alignment = 2;
  EXPECT_EQ(block->GetOverallAlignment(), 2);
  block->getChar(0)->y = -3;
  block->CalcTopBaseline();
  // Character 0 now has the smallest y, -3, against 12 and 40 for the others.
  EXPECT_EQ(block->GetTopBaseline(), -3);

  TextBlock empty(&scene, "empty");
  EXPECT_EQ(empty.GetOverallAlignment(), 0);
  // The value 5 is put in beforehand to show that measuring an empty block resets the baseline to
  // 0 and does not keep an old one.
  empty.topBaseline = 5;
  empty.CalcTopBaseline();
  EXPECT_EQ(empty.GetTopBaseline(), 0);
  EXPECT_STREQ(empty.GetLastFontName(), "");

  // Sets each character's remembered origIndex back to -1 but leaves the characters in place, as
  // the check on character 4 needs.
  block->ClearMemoryOfSelf();
  EXPECT_EQ(block->getChar(4)->origIndex, -1);
  block->ClearFonts();
  EXPECT_EQ(block->fontCount(), 0);
}

TEST(TextBlock, CopiesCarryFontsExceptInModeFiveAndSelfAssignmentKeepsAll) {
  // An application font list of two fonts, the second the sample's.
  std::vector<platform::FontFace> faces(2);
  faces[0].families = {"Alpha"};
  faces[0].path = "/fonts/alpha.ttf";
  faces[1].families = {"Beta"};
  faces[1].path = "/fonts/beta.ttf";
  // The manager is shared by the whole process, so the list loaded here would stay for later
  // tests. The last line of this test loads an empty one in its place.
  TorvaTextManager& manager = TorvaTextManager::shared();
  manager.LoadFontList(platform::FontManager(faces));
  ASSERT_EQ(manager.GetFontList().count, 2);
  const char* second = manager.GetFontList().data[1]->fullName;

  SceneX scene;
  TextBlock* block = sample(scene);
  block->getAttr(0)->setFontName(second);
  block->AddFont();
  // Index 1 points to the font just added to the block's own list, behind the one that sample()
  // made.
  block->getAttr(0)->fontIndex = 1;
  *block = *block;
  // Assigning a block to itself must not clear the lists it is about to copy from.
  EXPECT_EQ(block->charCount(), 8);
  EXPECT_EQ(block->fontCount(), 2);

  SceneX target;
  // The last argument is the copy mode. Mode 0 brings the block's fonts along, while mode 5 leaves
  // them out but keeps characters, lines and flags.
  auto* full = new TextBlock(&target, block, 0);
  EXPECT_EQ(full->fontCount(), 2);
  EXPECT_EQ(full->charCount(), 8);
  auto* bare = new TextBlock(&target, block, 5);
  EXPECT_EQ(bare->fontCount(), 0);
  EXPECT_EQ(bare->charCount(), 8);
  EXPECT_EQ(bare->lineCount(), 2);
  EXPECT_TRUE(bare->lockTopBaseline);
  // Attribute font indices now point into the application's list; a name
  // it does not hold gives 0.
  EXPECT_EQ(bare->getAttr(0)->fontIndex, 1);
  EXPECT_EQ(bare->getAttr(1)->fontIndex, 0);
  manager.LoadFontList(platform::FontManager({}));
}
