// What a text block's text reads as: paragraphs and words around a position,
// the text as one string, and the names of its character objects.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Registry.h"
#include "scene/SceneX.h"
#include "tests/scene/TextBlockTestSupport.h"

namespace {

// A position and the span expected around it, shared by two calculations that read `end`
// differently. For paragraphs it is the index of the closing return or the text's length: position
// 5 of "ab|cdef|g" gives 3 to 7, and 7 is the return. For words it is the last character itself:
// position 4 of "ab cdef g" gives 3 to 6, and 6 is the 'f'.
struct SpanCase {
  const char* text;
  int at;
  int start, end;
};

void PrintTo(const SpanCase& c, std::ostream* os) { *os << "\"" << c.text << "\" at " << c.at; }

// The span one of the two calculations finds in the case's text.
void expectSpan(void (TextBlock::*calc)(int, int*, int*) const, const SpanCase& c) {
  SceneX scene;
  // No case expects -7, so an output the calculation leaves unwritten fails the comparison.
  int start = -7, end = -7;
  (texttest::makeBlock(scene, {c.text, "", {10}})->*calc)(c.at, &start, &end);
  EXPECT_EQ(start, c.start);
  EXPECT_EQ(end, c.end);
}

class Paragraphs : public ::testing::TestWithParam<SpanCase> {};

TEST_P(Paragraphs, AreBoundedByReturns) { expectSpan(&TextBlock::CalcParagraphIndices, GetParam()); }

// Positions outside the text are pulled to the nearest paragraph: 20 answers as 9 does, and -3 as
// 0. A position on a return belongs to the paragraph that return closes, so 2 gives 0 to 2. A
// newline does not divide paragraphs here: "ab/cd" is one span, 0 to 5.
INSTANTIATE_TEST_SUITE_P(Cases, Paragraphs,
                         ::testing::Values(SpanCase{"ab|cdef|g", 5, 3, 7}, SpanCase{"ab|cdef|g", 0, 0, 2},
                                           SpanCase{"ab|cdef|g", 2, 0, 2}, SpanCase{"ab|cdef|g", 3, 3, 7},
                                           SpanCase{"ab|cdef|g", 9, 8, 9}, SpanCase{"ab|cdef|g", 20, 8, 9},
                                           SpanCase{"ab|cdef|g", -3, 0, 2}, SpanCase{"ab/cd", 4, 0, 5},
                                           SpanCase{"", 0, 0, 0}, SpanCase{"", 3, 0, 0}));

class Words : public ::testing::TestWithParam<SpanCase> {};

TEST_P(Words, AreBoundedByWhiteSpace) { expectSpan(&TextBlock::CalcWordIndices, GetParam()); }

// A position on white space answers with the word before it, so 2 in "ab cdef g" gives 0 to 1.
// With no word before it, as in " ab", the answer is 0 to 0, the same as for an empty text.
// Returns and placeholders bound a word as blanks do, which leaves the 'b' of "a|b_c/d" alone.
INSTANTIATE_TEST_SUITE_P(Cases, Words,
                         ::testing::Values(SpanCase{"ab cdef g", 4, 3, 6}, SpanCase{"ab cdef g", 0, 0, 1},
                                           SpanCase{"ab cdef g", 2, 0, 1}, SpanCase{"ab cdef g", 9, 8, 8},
                                           SpanCase{"ab cdef g", 20, 8, 8}, SpanCase{"ab cdef g", -2, 0, 1},
                                           SpanCase{"a|b_c/d", 2, 2, 2}, SpanCase{" ab", 0, 0, 0},
                                           SpanCase{"", 0, 0, 0}));

struct StringCase {
  const char* what;
  std::vector<unsigned short> codes;
  // Index of the first character of each line, in ascending order.
  std::vector<int> lines;
  // Bytes offered to GetTextString, the terminating zero included, so 4 leaves room for three
  // characters.
  int size;
  std::string expected;
};

void PrintTo(const StringCase& c, std::ostream* os) { *os << c.what; }

class TextStrings : public ::testing::TestWithParam<StringCase> {};

TEST_P(TextStrings, PutAReturnAtEveryLineStartAndFitTheBuffer) {
  const StringCase& c = GetParam();
  SceneX scene;
  TextBlock* block = texttest::makeBlock(scene, {});
  for (unsigned short code : c.codes) block->AddChar()->code = code;
  for (int first : c.lines) block->AddLineStart(first);
  // Guard bytes on both sides catch a write outside the size given.
  std::vector<char> buffer(c.size + 2, '#');
  // The call gets the bytes from index 1 on, which leaves index 0 and index size + 1 as the
  // guards.
  block->GetTextString(buffer.data() + 1, c.size);
  EXPECT_EQ(buffer.front(), '#');
  EXPECT_EQ(buffer.back(), '#');
  // With no bytes there is no room even for a terminator, so the buffer cannot be read as a string
  // and the guards are the whole check.
  if (c.size > 0) {
    EXPECT_EQ(std::string(buffer.data() + 1), c.expected);
    // This is the last byte of the range handed over. It must be zero even when the text ends far
    // earlier, as "Ab" does in 64 bytes.
    EXPECT_EQ(buffer[c.size], 0);
  }
}

std::vector<unsigned short> codes(const std::string& text) {
  std::vector<unsigned short> out;
  for (char c : text) out.push_back(texttest::codeOf(c));
  return out;
}

// The line start at 0 adds no return, and a line start that follows a return or newline adds no
// second one. With lines at 0, 2 and 4 and a size of 4, 'a', 'b' and the added return use up the
// three places, which gives "ab\r". Code 0x141 is 321, and its low byte 65 reads as 'A'.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextStrings,
    ::testing::Values(StringCase{"a buffer of 4 holds three characters", codes("abcdef"), {0}, 4, "abc"},
                      StringCase{"returns and newlines become returns", codes("ab|cd/e"), {0, 3, 6}, 64, "ab\rcd\re"},
                      StringCase{"wrapped lines get a return", codes("abcdef"), {0, 2, 4}, 64, "ab\rcd\ref"},
                      StringCase{
                          "a wrapped line's return counts against the size", codes("abcdef"), {0, 2, 4}, 4, "ab\r"},
                      StringCase{"a leading return", codes("|ab"), {0, 1}, 64, "\rab"},
                      StringCase{"codes above 255 keep their low byte", {0x141, 'b'}, {0}, 64, "Ab"},
                      StringCase{"a buffer of one byte holds only the end", codes("abc"), {0}, 1, ""},
                      StringCase{"a buffer of no bytes is left alone", codes("abc"), {0}, 0, ""}));

struct NameCase {
  const char* what;
  short code;
  const char* before;              // the buffer's content
  std::vector<const char*> taken;  // names the scene already holds
  const char* after;
  // The expected return value: false means the name in the buffer already suits the character and
  // stays as it is.
  bool changed;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

class ObjectNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ObjectNames, AreTheBlockAndTheCharacterMadeUniqueWhereTheyMust) {
  const NameCase& c = GetParam();
  SceneX scene;
  TextBlock* block = texttest::makeBlock(scene, {});
  // The names are taken by text blocks, not by objects, so a clash with another kind of member
  // must also lead to a number.
  for (const char* name : c.taken) new TextBlock(&scene, name);
  char name[SceneMember::kNameSize];
  std::strcpy(name, c.before);
  EXPECT_EQ(block->CalcObjectName(c.code, name), c.changed);
  EXPECT_STREQ(name, c.after);
}

// Letters and digits get a number when their plain name is taken, whereas the spelled-out names
// (space, Return, Char) carry one from the start. A held name is kept if the expected one is
// followed by its end, a number or a blank. "T1 space.1" therefore does not pass for 's', because
// "T1 s" runs on into a 'p'.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectNames,
    ::testing::Values(NameCase{"a letter", 'A', "", {}, "T1 A", true},
                      NameCase{"a letter whose name is taken", 'A', "", {"T1 A"}, "T1 A.1", true},
                      NameCase{"names differ by case", 'A', "", {"t1 a"}, "T1 A", true},
                      NameCase{"a digit", '8', "", {"T1 8"}, "T1 8.1", true},
                      NameCase{"a space is always numbered", ' ', "", {}, "T1 space.1", true},
                      NameCase{"a double quote", '"', "", {}, "T1 ''", true},
                      NameCase{"a backslash", '\\', "", {}, "T1 /", true},
                      NameCase{"a return", 13, "", {}, "T1 Return.1", true},
                      NameCase{"a tab", 9, "", {}, "T1 Char.1", true},
                      NameCase{"a code above 126", 200, "", {"T1 Char.1"}, "T1 Char.2", true},
                      NameCase{"a negative code", -5, "", {}, "T1 Char.1", true},
                      NameCase{"the name already held", 'A', "T1 A", {"T1 A"}, "T1 A", false},
                      NameCase{"a numbered name already held", ' ', "T1 space.3", {}, "T1 space.3", false},
                      NameCase{"another character's longer name is renamed", 's', "T1 space.1", {}, "T1 s", true},
                      NameCase{"a name that only begins like it is renamed", 'A', "T1 AB", {}, "T1 A", true},
                      NameCase{"a name lengthened after a blank is kept", 'A', "T1 A big", {}, "T1 A big", false}));

TEST(ObjectNames, ALongBlockNameGivesWayToTheCharacter) {
  SceneX scene;
  // The block's name alone fills the greatest length, so any character part has to displace some
  // of it.
  const std::string longName(SceneMember::kMaxName, 'b');
  auto* block = new TextBlock(&scene, longName.c_str());
  char name[SceneMember::kNameSize] = "";
  EXPECT_TRUE(block->CalcObjectName(' ', name));
  const std::string made(name);
  EXPECT_LE(made.size(), static_cast<size_t>(SceneMember::kMaxName));
  EXPECT_NE(made.find(" space"), std::string::npos) << made;
  EXPECT_FALSE(scene.memberRegistry().isDefined(name, true));
  // The buffer still holds the name made for the space, which does not suit 'A' and has to be
  // replaced.
  EXPECT_TRUE(block->CalcObjectName('A', name));
  // The cut leaves 2 places for " A" and kObjectNumberRoom for a number, even though this name
  // needs none.
  EXPECT_EQ(std::string(name), longName.substr(0, SceneMember::kMaxName - 2 - TextBlock::kObjectNumberRoom) + " A");
}

}  // namespace
