/*
 * Checks how parse_separator cuts a text into fields. The split helper runs one parse, checks that
 * the returned number equals fields.count and copies the fields into std::string values that can
 * be compared. The caller owns the output array, so its buffer can be looked at between two
 * parses.
 */
#include "core/parse_separator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> split(const std::string& s, const char* separators, qrArrayClass<CString>& fields) {
  int n = parse_separator(CString(s.data(), static_cast<int>(s.size())), fields, CString(separators));
  EXPECT_EQ(n, fields.count);
  std::vector<std::string> out;
  for (int k = 0; k < fields.count; ++k)
    out.push_back(fields.data[k].count ? std::string(fields.data[k].data, fields.data[k].count) : "");
  return out;
}

}  // namespace

TEST(parse_separator, Fields) {
  using V = std::vector<std::string>;
  struct Case {
    std::string text;
    const char* separators;
    V fields;
  };
  // Neighbouring separators are not merged: the two in a//b make three fields.
  const Case cases[] = {
      {"a//b", "/", {"a", "", "b"}},
      {"a/", "/", {"a", ""}},
      {"/a", "/", {"", "a"}},
      {"", "/", {""}},
      {"12/3/45", "/", {"12", "3", "45"}},
      {"a,b;c", ",;", {"a", "b", "c"}},
      {"a b", "", {"a b"}},
      {std::string("a\0b", 3), "/", {std::string("a\0b", 3)}},
  };
  for (const Case& c : cases) {
    qrArrayClass<CString> fields;
    EXPECT_EQ(split(c.text, c.separators, fields), c.fields) << '"' << c.text << '"';
  }
}

TEST(parse_separator, ReusesTheOutputBuffer) {
  qrArrayClass<CString> fields;
  split("1/2/3/4/5/6/7/8/9/10/11", "/", fields);
  int capacity = fields.capacity;
  CString* buffer = fields.data;
  // Two fields need less room than the eleven before, so the same buffer must serve again.
  EXPECT_EQ(split("x/y", "/", fields), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(fields.capacity, capacity);
  EXPECT_EQ(fields.data, buffer);
}
