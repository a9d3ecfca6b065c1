// Typing into and deleting from a text block: attribute runs split, joined
// and renumbered, and each record kept one unbroken run.
#include <gtest/gtest.h>

#include <set>

#include "tests/scene/TextBlockTestSupport.h"

using texttest::BlockState;

namespace {

// A block state is written as the characters, one digit per character for the index of its
// attribute record, and the sizes of the records in order. A return appears as | in the text and
// has a digit of its own. So {"abcd", "0011", {10, 20}} is two runs, ab at size 10 and cd at size
// 20.
struct EditCase {
  const char* what;
  BlockState before;
  // The edit, and its answer where it gives one (false otherwise).
  bool (*edit)(TextBlock&);
  BlockState after;
  // Edits that give no answer return false from their helper, so cases built on them can leave
  // this out.
  bool answer = false;
};

// GoogleTest picks this up for the parameter type, so a failing case is reported by its
// description.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.what; }

// Inserts x with an attribute record of that size.
bool insert(TextBlock& block, int i, double size, bool afterReturn = false) {
  // Only the size is set and the rest keeps its defaults. Two records in these cases therefore
  // count as equal when their sizes are equal.
  TextAttr attr;
  attr.size = size;
  return block.InsertChar(i, 'x', &attr, afterReturn);
}

// The edits that give no answer.
bool deleteChar(TextBlock& block, int i) {
  // The position lies between characters and the one before it goes, as with a backspace: in
  // "abc", 1 removes a, 3 removes c, and 0 has nothing before it to remove.
  block.DeleteChar(i);
  return false;
}
bool deleteRange(TextBlock& block, int start, int count) {
  // The range is cut to the characters that exist. A start of -1 with a count of 2 covers only the
  // first character, not the first two.
  block.DeleteSelectionRange(start, count);
  return false;
}
bool removeUnused(TextBlock& block) {
  // Removing a record lowers each higher index by one. With "330" and four records, dropping 2
  // turns the threes into twos, and dropping 1 turns them into ones, which gives "110" with sizes
  // 10 and 40.
  block.RemoveUnusedAttrs();
  return false;
}

// No record is used by two characters with one of another record between.
bool runsUnbroken(const TextBlock& block) {
  // Holds the records whose run has ended. In "0011" record 0 is closed at the second character
  // and not met again. In "010" it is closed at the first character and found again at the third,
  // so the answer is false. An empty block counts as unbroken.
  std::set<int> closed;
  for (int i = 0; i < block.charCount(); ++i) {
    const int k = block.getChar(i)->attrIndex;
    if (closed.count(k)) return false;
    // The last character closes nothing, since no character follows that could use its record
    // again.
    if (i + 1 < block.charCount() && block.getChar(i + 1)->attrIndex != k) closed.insert(k);
  }
  return true;
}

class TextEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(TextEdits, LeaveTheCharactersAndRunsExpected) {
  const EditCase& c = GetParam();
  SceneX scene;
  TextBlock* block = texttest::makeBlock(scene, c.before);
  // The edit itself runs here, so the state can be compared only after this line.
  EXPECT_EQ(c.edit(*block), c.answer);
  // The comparison takes in the record sizes as well as the characters, so a record left behind
  // shows up even when no character uses it.
  EXPECT_EQ(texttest::stateOf(*block), c.after);
  EXPECT_TRUE(runsUnbroken(*block));
}

// New records go to the end of the list, so indices need not rise along the text. Putting size 20
// into the middle of "abcdef" gives x record 1 and moves def to record 2, a copy of record 0,
// because one record may not serve two separate runs. Before the return in "ab|cd", x takes a new
// record 2 although record 1 has the same size, and the return gets record 3 with its former size
// of 10. After a return, both x and the rest of the old run get new records.
INSTANTIATE_TEST_SUITE_P(
    Insert, TextEdits,
    ::testing::Values(
        EditCase{"the left neighbour's attributes add no record",
                 {"abc", "000", {10}},
                 [](TextBlock& b) { return insert(b, 3, 10); },
                 {"abcx", "0000", {10}},
                 true},
        EditCase{"the right neighbour's attributes join its run",
                 {"abcd", "0011", {10, 20}},
                 [](TextBlock& b) { return insert(b, 2, 20); },
                 {"abxcd", "00111", {10, 20}},
                 true},
        EditCase{"the left neighbour wins when both are equal",
                 {"abcd", "0011", {10, 10}},
                 [](TextBlock& b) { return insert(b, 2, 10); },
                 {"abxcd", "00011", {10, 10}},
                 true},
        EditCase{"new attributes inside one run split it in three",
                 {"abcdef", "000000", {10}},
                 [](TextBlock& b) { return insert(b, 3, 20); },
                 {"abcxdef", "0001222", {10, 20, 10}},
                 true},
        EditCase{"new attributes between two runs add one record",
                 {"abcd", "0011", {10, 20}},
                 [](TextBlock& b) { return insert(b, 2, 30); },
                 {"abxcd", "00211", {10, 20, 30}},
                 true},
        EditCase{"new attributes at the start",
                 {"ab", "00", {10}},
                 [](TextBlock& b) { return insert(b, 0, 20); },
                 {"xab", "100", {10, 20}},
                 true},
        EditCase{"new attributes at the end",
                 {"ab", "00", {10}},
                 [](TextBlock& b) { return insert(b, 2, 20); },
                 {"abx", "001", {10, 20}},
                 true},
        EditCase{
            "into an empty block", {"", "", {}}, [](TextBlock& b) { return insert(b, 0, 10); }, {"x", "0", {10}}, true},
        EditCase{"after a return always a record of its own, even for equal attributes",
                 {"ab|c", "0000", {10}},
                 [](TextBlock& b) { return insert(b, 3, 10, true); },
                 {"ab|xc", "00012", {10, 10, 10}},
                 true},
        EditCase{"before a return, the following paragraph's attributes are not taken for the return's own",
                 {"ab|cd", "00011", {10, 20}},
                 [](TextBlock& b) { return insert(b, 2, 20); },
                 {"abx|cd", "002311", {10, 20, 20, 10}},
                 true},
        EditCase{"a position past the end inserts nothing",
                 {"ab", "00", {10}},
                 [](TextBlock& b) { return insert(b, 3, 10); },
                 {"ab", "00", {10}}},
        EditCase{"a negative position inserts nothing",
                 {"ab", "00", {10}},
                 [](TextBlock& b) { return insert(b, -1, 10); },
                 {"ab", "00", {10}}},
        EditCase{"no attributes insert nothing",
                 {"ab", "00", {10}},
                 [](TextBlock& b) { return b.InsertChar(1, 'x', nullptr, false); },
                 {"ab", "00", {10}}}));

// DeleteChar and DeleteSelectionRange also remove records that lost their last character, and a
// selection of no characters still does so: "22" with three records becomes "00" with size 30.
// DeleteCharIndex differs in two ways. It takes the index of the character itself, and it leaves
// the records alone, so "012" becomes "02" with all three sizes kept. Its answer is true only when
// the block has become empty. ReplaceCharWithEmptySpace answers true for a block that is empty
// already, and false both for a replaced character and for an index past the end.
INSTANTIATE_TEST_SUITE_P(
    Delete, TextEdits,
    ::testing::Values(EditCase{"DeleteChar(0) changes nothing",
                               {"abc", "000", {10}},
                               [](TextBlock& b) { return deleteChar(b, 0); },
                               {"abc", "000", {10}}},
                      EditCase{"DeleteChar(1) removes the first character",
                               {"abc", "000", {10}},
                               [](TextBlock& b) { return deleteChar(b, 1); },
                               {"bc", "00", {10}}},
                      EditCase{"deleting an attribute's only character removes it and lowers the higher indices",
                               {"abc", "012", {10, 20, 30}},
                               [](TextBlock& b) { return deleteChar(b, 2); },
                               {"ac", "01", {10, 30}}},
                      EditCase{"DeleteChar at the end removes the last character",
                               {"abc", "001", {10, 20}},
                               [](TextBlock& b) { return deleteChar(b, 3); },
                               {"ab", "00", {10}}},
                      EditCase{"DeleteChar past the end changes nothing",
                               {"abc", "000", {10}},
                               [](TextBlock& b) { return deleteChar(b, 4); },
                               {"abc", "000", {10}}},
                      EditCase{"a selection takes its characters and their unused records",
                               {"abcd", "0123", {10, 20, 30, 40}},
                               [](TextBlock& b) { return deleteRange(b, 1, 2); },
                               {"ad", "01", {10, 40}}},
                      EditCase{"a selection past the end stops at the last character",
                               {"abcd", "0123", {10, 20, 30, 40}},
                               [](TextBlock& b) { return deleteRange(b, 2, 10); },
                               {"ab", "01", {10, 20}}},
                      EditCase{"a selection before the start begins at the first character",
                               {"abcd", "0123", {10, 20, 30, 40}},
                               [](TextBlock& b) { return deleteRange(b, -1, 2); },
                               {"bcd", "012", {20, 30, 40}}},
                      EditCase{"an empty selection still drops unused records",
                               {"ab", "22", {10, 20, 30}},
                               [](TextBlock& b) { return deleteRange(b, 1, 0); },
                               {"ab", "00", {30}}},
                      EditCase{"DeleteCharIndex leaves the records",
                               {"abc", "012", {10, 20, 30}},
                               [](TextBlock& b) { return b.DeleteCharIndex(1); },
                               {"ac", "02", {10, 20, 30}}},
                      EditCase{"DeleteCharIndex of the only character empties the block",
                               {"a", "0", {10}},
                               [](TextBlock& b) { return b.DeleteCharIndex(0); },
                               {"", "", {10}},
                               true},
                      EditCase{"DeleteCharIndex outside the characters changes nothing",
                               {"ab", "00", {10}},
                               [](TextBlock& b) { return b.DeleteCharIndex(2) || b.DeleteCharIndex(-1); },
                               {"ab", "00", {10}}},
                      EditCase{
                          "ReplaceCharWithEmptySpace makes a space",
                          {"abc", "000", {10}},
                          [](TextBlock& b) { return b.ReplaceCharWithEmptySpace(1) || b.ReplaceCharWithEmptySpace(3); },
                          {"a c", "000", {10}}},
                      EditCase{"ReplaceCharWithEmptySpace on an empty block answers true",
                               {"", "", {}},
                               [](TextBlock& b) { return b.ReplaceCharWithEmptySpace(0); },
                               {"", "", {}},
                               true},
                      EditCase{"RemoveUnusedAttrs renumbers from the last record down",
                               {"abc", "330", {10, 20, 30, 40}},
                               [](TextBlock& b) { return removeUnused(b); },
                               {"abc", "110", {10, 40}}}));

// SplitAttrs also leaves no record of the range shared with a character
// outside it; each case checks that beside the expected runs.
struct SplitCase {
  const char* what;
  BlockState before;
  // The range covers the characters from start up to but not including start + count, and it may
  // reach past the last one.
  int start, count;
  BlockState after;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.what; }

// A separate fixture from the edits, because a split also needs its range for the check on shared
// records.
class TextSplits : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TextSplits, GiveTheRangeRecordsOfItsOwn) {
  const SplitCase& c = GetParam();
  SceneX scene;
  TextBlock* block = texttest::makeBlock(scene, c.before);
  block->SplitAttrs(c.start, c.count);
  EXPECT_EQ(texttest::stateOf(*block), c.after);
  EXPECT_TRUE(runsUnbroken(*block));
  // The loop visits existing characters only, so a range that runs past the end needs no cutting
  // here. When the range lies wholly beyond the text, inside stays empty and the last check has
  // nothing to compare.
  std::set<int> inside, outside;
  for (int i = 0; i < block->charCount(); ++i)
    (i >= c.start && i < c.start + c.count ? inside : outside).insert(block->getChar(i)->attrIndex);
  // With a shared record, changing the attributes of the range would also change characters
  // outside it.
  for (int k : inside) EXPECT_EQ(outside.count(k), 0u) << "record " << k << " is shared";
}

// Each cut leaves the characters before it on the old record and gives the rest of that run a
// copy. For 2 characters from 2 in "000000", the cut at the start gives "001111" and the one at
// the end "001122". For 2 from 1 in "0011", b moves to record 2 and d to record 3, while c keeps
// record 1, giving "0213". No cut is made where a run already begins or ends at the edge of the
// range, so a whole run keeps its record and the list does not grow.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextSplits,
    ::testing::Values(
        SplitCase{"the middle of one run", {"abcdef", "000000", {10}}, 2, 2, {"abcdef", "001122", {10, 10, 10}}},
        SplitCase{"the start of a run", {"abcdef", "000000", {10}}, 0, 2, {"abcdef", "001111", {10, 10}}},
        SplitCase{"the end of a run", {"abcdef", "000000", {10}}, 2, 4, {"abcdef", "001111", {10, 10}}},
        SplitCase{"a whole run stays as it is", {"abcd", "0011", {10, 20}}, 2, 2, {"abcd", "0011", {10, 20}}},
        SplitCase{"across two runs", {"abcd", "0011", {10, 20}}, 1, 2, {"abcd", "0213", {10, 20, 10, 20}}},
        SplitCase{"a range past the end is cut at the last character",
                  {"abcdef", "000000", {10}},
                  4,
                  5,
                  {"abcdef", "000011", {10, 10}}},
        SplitCase{"a range beyond the characters changes nothing", {"ab", "00", {10}}, 3, 2, {"ab", "00", {10}}},
        SplitCase{"a return shares its run with the characters before it",
                  {"ab|cd", "00011", {10, 20}},
                  2,
                  2,
                  {"ab|cd", "00213", {10, 20, 10, 20}}}));

TEST(TextAttrLookUps, AReturnShowsTheFollowingCharactersAttributes) {
  SceneX scene;
  // The return at index 2 belongs to record 0 and the c after it to record 1, so the two look-ups
  // must differ there. GetAttrOf gives the record of what follows, GetGenuineAttrOf the return's
  // own.
  TextBlock* block = texttest::makeBlock(scene, {"ab|c|", "00011", {10, 20}});
  EXPECT_EQ(block->GetAttrOf(2), block->getAttr(1));
  EXPECT_EQ(block->GetGenuineAttrOf(2), block->getAttr(0));
  // Nothing follows the last return, so it falls back on its own record.
  EXPECT_EQ(block->GetAttrOf(4), block->getAttr(1));
  EXPECT_EQ(block->GetAttrOf(0), block->getAttr(0));
  for (int outside : {-1, 5}) {
    EXPECT_EQ(block->GetAttrOf(outside), nullptr);
    EXPECT_EQ(block->GetGenuineAttrOf(outside), nullptr);
  }
  EXPECT_EQ(block->GetIndexOfAttr(block->getAttr(1)), 1);
  TextAttr stranger;
  // A record that is not in the block answers 0, the same as the first record, so the result alone
  // does not prove that the record belongs to the block.
  EXPECT_EQ(block->GetIndexOfAttr(&stranger), 0);
}

TEST(TextKerning, ComesFromTheLeftCharactersPairsWithinOneFont) {
  SceneX scene;
  // The first three characters use record 0 and the final T uses record 1. Only the pair at index
  // 2 crosses from one record to the other.
  TextBlock* block = texttest::makeBlock(scene, {"AVAT", "0001", {10, 10}});
  block->getAttr(0)->kerningPairs.add(KerningPair{'A', 'V', -80});
  block->getAttr(0)->kerningPairs.add(KerningPair{'V', 'A', -60});
  block->getAttr(0)->kerningPairs.add(KerningPair{'A', 'T', -70});
  // The same pair with another value sits in the right character's record, so the -70 expected
  // below shows which of the two records is read.
  block->getAttr(1)->kerningPairs.add(KerningPair{'A', 'T', -50});
  EXPECT_EQ(block->GetKerning(0), -80);
  EXPECT_EQ(block->GetKerning(1), -60);
  EXPECT_EQ(block->GetKerning(2), -70);  // the left character's pairs
  // Record 1 serves only the last T, so this changes the font on one side of the pair at index 2.
  // The pair is still listed, but it no longer applies.
  block->getAttr(1)->fontIndex = 1;
  EXPECT_EQ(block->GetKerning(2), 0);  // another font
  EXPECT_EQ(block->GetKerning(3), 0);  // no character after it
  EXPECT_EQ(block->GetKerning(-1), 0);
  // The first pair is now A and W, which the list lacks. Kerning follows the current character
  // codes, and an unlisted pair gives 0.
  block->getChar(1)->code = 'W';
  EXPECT_EQ(block->GetKerning(0), 0);  // no such pair
}

}  // namespace
