/*
 * Checks that parse_space splits on runs of blanks, tabs and newlines, returns the field count and
 * replaces what an earlier parse left in the array.
 */
#include "core/parse_space.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(parse_space, Fields) {
  using V = std::vector<std::string>;
  struct Case {
    std::string text;
    V fields;
  };
  // Carriage return and vertical tab do not separate, so they stay inside a field.
  const Case cases[] = {
      {"  v 1.0\t2.0  ", {"v", "1.0", "2.0"}},
      {"f 1 2 3\r", {"f", "1", "2", "3\r"}},
      {"", {}},
      {" \t\n ", {}},
      {"word", {"word"}},
      {"a\n\nb", {"a", "b"}},
      {"a\vb", {"a\vb"}},
  };
  qrArrayClass<CString> fields;  // reused: each parse starts afresh
  for (const Case& c : cases) {
    int n = parse_space(CString(c.text.data(), static_cast<int>(c.text.size())), fields);
    V got;
    for (int k = 0; k < fields.count; ++k) got.push_back(std::string(fields.data[k].data, fields.data[k].count));
    EXPECT_EQ(n, fields.count);
    EXPECT_EQ(got, c.fields) << '"' << c.text << '"';
  }
}
