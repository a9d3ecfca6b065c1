/*
 * Checks a counted string that may hold NULs: construction, growth, cutting, copying out, number
 * parsing and comparison. The tests read the count, capacity and step fields directly, because
 * later growth depends on them. The last test puts strings into an array, where each must go on
 * owning its characters while elements move.
 */
#include "core/CString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds from count, not up to a terminator, so inner NULs survive; with count 0 the data pointer
// is not used at all.
std::string text(const CString& s) { return s.count ? std::string(s.data, s.count) : std::string(); }

}  // namespace

TEST(CString, ConstructionAndGrowStep) {
  struct Case {
    const char* what;
    CString s;
    std::string text;
    int capacity, step;
  };
  const Case cases[] = {
      {"empty", CString(), "", 0, 128},
      {"from C string", CString("hello"), "hello", 5, 128},
      {"from null C string", CString(static_cast<const char*>(nullptr)), "", 0, 128},
      {"from pointer and length", CString("a\0b\0c", 5), std::string("a\0b\0c", 5), 5, 5},
      {"from pointer and length 0", CString("abc", 0), "", 0, 128},
      {"from pointer and negative length", CString("abc", -4), "", 0, 128},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text(c.s), c.text) << c.what;
    EXPECT_EQ(c.s.count, static_cast<int>(c.text.size())) << c.what;
    EXPECT_EQ(c.s.capacity, c.capacity) << c.what;
    // A pointer with a positive length sets the step to that length, here 5; lengths 0 and -4 fall
    // back to 128, so the step stays positive.
    EXPECT_EQ(c.s.step, c.step) << c.what;
    EXPECT_EQ(c.s.isEmpty(), c.text.empty()) << c.what;
  }
}

TEST(CString, EmptySubStringCanGrow) {
  CString word("abc");
  CString empty = word.subString(1, 0);
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_GT(empty.step, 0);
  empty.append("xyz");
  EXPECT_EQ(text(empty), "xyz");
}

TEST(CString, AppendAndSubString) {
  CString s("ab");
  s.append("cd");
  s.append("");
  s.append(nullptr);
  EXPECT_EQ(text(s), "abcd");
  CString mid = s.subString(1, 2);
  EXPECT_EQ(text(mid), "bc");
  EXPECT_EQ(mid.step, 2);
  EXPECT_EQ(mid.capacity, 2);
  // A string appended to itself reads its own characters safely.
  CString self("xy");
  // The NUL goes into storage and is then left outside the count, so data reads as the C string
  // "xy". It sits at index 2, just where the first appended character lands, so a copy that looked
  // for the terminator while writing would overrun.
  self.add('\0');
  self.count = 2;
  self.append(self.data);
  EXPECT_EQ(text(self), "xyxy");
}

TEST(CString, Dump) {
  CString s(std::string("hello").c_str());
  struct Case {
    int size;
    std::string expected;
  };
  // The size includes the terminator: size 3 leaves room for "he", size 1 for the NUL alone.
  for (const Case& c : {Case{1, ""}, Case{3, "he"}, Case{6, "hello"}, Case{50, "hello"}}) {
    char buffer[64];
    std::fill(buffer, buffer + 64, '#');
    EXPECT_EQ(s.dump(buffer, c.size), buffer);
    EXPECT_EQ(std::string(buffer), c.expected) << c.size;
    EXPECT_EQ(buffer[c.expected.size() + 1], '#') << "wrote past the terminator, size " << c.size;
  }
  char untouched = '#';
  // Size 0 has no room even for a terminator, so nothing may be written.
  s.dump(&untouched, 0);
  EXPECT_EQ(untouched, '#');
}

TEST(CString, ToStringIsATerminatedCopy) {
  CString s("a\0b", 3);
  char* copy = s.toString();
  EXPECT_EQ(copy[0], 'a');
  EXPECT_EQ(copy[1], '\0');
  EXPECT_EQ(copy[2], 'b');
  EXPECT_EQ(copy[3], '\0');
  // The caller owns the copy and frees it with delete[]; an empty string too yields a block to
  // free.
  delete[] copy;
  char* empty = CString().toString();
  EXPECT_EQ(empty[0], '\0');
  delete[] empty;
}

TEST(CString, NumberConversions) {
  struct Case {
    std::string text;
    int asInt;
    double asFloat;
  };
  // Parsing stops at the first character that does not fit, so "3.75e2" is 3 as an int but 375 as
  // a float. Ints out of range saturate at the limits of int.
  const Case cases[] = {
      {"42", 42, 42.0},
      {"  -7xyz", -7, -7.0},
      {"\t+3.75e2 rest", 3, 375.0},
      {"abc", 0, 0.0},
      {"", 0, 0.0},
      {"99999999999", 2147483647, 99999999999.0},
      {"-99999999999", -2147483647 - 1, -99999999999.0},
      // Only the first 255 characters count: 254 blanks, then "12".
      {std::string(254, ' ') + "12", 1, 1.0},
  };
  for (const Case& c : cases) {
    CString s(c.text.data(), static_cast<int>(c.text.size()));
    EXPECT_EQ(s.toInt(), c.asInt) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(s.toFloat(), c.asFloat) << '"' << c.text << '"';
  }
}

TEST(CString, Equality) {
  struct Case {
    CString a, b;
    bool equal;
  };
  const Case cases[] = {
      {CString("abc"), CString("abc"), true},
      {CString("abc"), CString("abd"), false},
      {CString("abc"), CString("ab"), false},
      {CString(), CString(""), true},
      {CString(), CString("a"), false},
      // Agreement up to a NUL both hold at the same place is equality.
      {CString("ab\0x", 4), CString("ab\0y", 4), true},
      {CString("ab\0x", 4), CString("ac\0x", 4), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << text(c.a) << " vs " << text(c.b);
    // Both orders are compared, so a check that looks only at one side's length would show up with
    // "abc" and "ab".
    EXPECT_EQ(c.b == c.a, c.equal) << text(c.b) << " vs " << text(c.a);
  }
}

TEST(CString, CopiesOwnTheirCharacters) {
  CString a("first");
  CString b(a);
  CString c;
  c = a;
  a.data[0] = 'F';
  EXPECT_EQ(text(b), "first");
  EXPECT_EQ(text(c), "first");
  EXPECT_EQ(b.step, 128);
  qrArrayClass<CString> list;
  for (int k = 0; k < 50; ++k) list.add(CString(std::to_string(k).c_str()));
  // Removing the first ten of fifty moves the rest down: "10" lands at index 0 and "49" at index
  // 39.
  list.del(0, 10, true);
  EXPECT_EQ(text(list.data[0]), "10");
  EXPECT_EQ(text(list.data[39]), "49");
}
