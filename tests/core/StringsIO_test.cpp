/*
 * The tests read commands from an array of C strings and write them out as C++ string literals,
 * one per line with a comma after it. Reading is checked through the tokens that come back,
 * writing through the exact text of the file. The last test joins both directions: a tree is
 * saved, its literals are parsed into an array, and a second tree built from that array must
 * describe itself and save itself just like the first.
 */
#include "core/StringsIO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/CommandIOSample.h"
#include "tests/core/CommandIOTestStreams.h"

namespace {

// The list is taken by value so that the null entry that ends the input can be added here. Any
// result other than 0 from getToken ends the loop, so an error looks the same as the end of the
// input.
std::vector<std::string> tokensOf(std::vector<const char*> lines) {
  lines.push_back(nullptr);
  SampleNode root;
  StringsIO io(&root);
  io.openInput(lines.data());
  std::vector<std::string> got;
  char token[256];
  while (io.getToken(token, sizeof token) == 0) got.push_back(token);
  return got;
}

// Turns the literal lines the writer printed back into the strings they
// stand for, the way the compiler would.
std::vector<std::string> parseLiterals(const std::string& text) {
  std::vector<std::string> out;
  size_t i = 0;
  while ((i = text.find('"', i)) != std::string::npos) {
    std::string s;
    for (++i; i < text.size() && text[i] != '"'; ++i) {
      if (text[i] != '\\') {
        s += text[i];
        continue;
      }
      // A backslash takes the next character with it, so an escaped quote does not end the string.
      // An octal escape uses three digits: \251 is 2 * 64 + 5 * 8 + 1 = 169, the byte 0xA9.
      char e = text[++i];
      if (e == 'r')
        s += '\r';
      else if (e >= '0' && e <= '7') {
        s += static_cast<char>((e - '0') * 64 + (text[i + 1] - '0') * 8 + (text[i + 2] - '0'));
        i += 2;
      } else
        s += e;
    }
    out.push_back(s);
    // Moves on to the line's end, since the search would otherwise take the closing quote at i for
    // the start of another string. On a last line without a line feed i becomes npos and the outer
    // loop ends.
    i = text.find('\n', i);
  }
  return out;
}

}  // namespace

TEST(StringsIO, TokenizerRules) {
  EXPECT_EQ(tokensOf({"a  b", "# all comment", "c # rest", "d"}), (std::vector<std::string>{"a", "b", "c", "d"}));
  // No escapes: the token ends at the first quote.
  EXPECT_EQ(tokensOf({"name \"a\\\"b\""}), (std::vector<std::string>{"name", "a\\", "b\""}));
  // An open quote drops the rest of its line.
  EXPECT_EQ(tokensOf({"x \"never closed", "y"}), (std::vector<std::string>{"x", "y"}));
  // An empty entry ends the input like the null one.
  EXPECT_EQ(tokensOf({"a", "", "b"}), (std::vector<std::string>{"a"}));
}

// A list whose first entry is null is refused just like a null list. Without input getToken
// answers -3, while the two buffer calls answer -1 here.
TEST(StringsIO, OpenInputNeedsAFirstLine) {
  SampleNode root;
  StringsIO io(&root);
  const char* none[] = {nullptr};
  EXPECT_EQ(io.openInput(none), -1);
  EXPECT_FALSE(io.hasInput());
  EXPECT_EQ(io.openInput(nullptr), -1);
  char token[8];
  EXPECT_EQ(io.getToken(token, sizeof token), -3);
  unsigned char byte;
  EXPECT_EQ(io.getBuffer(&byte, 1), -1);
  EXPECT_EQ(io.writeBuffer(&byte, 1), -1);
}

TEST(StringsIO, WritesLiteralsThatCompileBackToTheText) {
  SampleNode root;
  std::string path = cmdtest::tmpPath("strings_literals.txt");
  {
    StringsIO io(&root);
    ASSERT_EQ(io.openOutput(path.c_str()), 0);
    io.writeLine("name \"say \\\"hi\\\"\" C:\\temp\rx\xA9");
    // Only the part before the line feed is written; the rest of the text is dropped.
    io.writeLine("cut here\nnot this");
  }
  std::string text = cmdtest::readFile(path);
  EXPECT_EQ(text,
            " \"name \\\"say \\\\\\\"hi\\\\\\\"\\\" C:\\\\temp\\rx\\251\",\n"
            " \"cut here\",\n");
  EXPECT_EQ(parseLiterals(text), (std::vector<std::string>{"name \"say \\\"hi\\\"\" C:\\temp\rx\xA9", "cut here"}));
}

TEST(StringsIO, ABuiltInArrayReadsBackAndWritesTheSame) {
  SampleNode root;
  root.count = 4;
  root.addChild("bevel").addChild("inner");
  root.addChild("sphere").scale = 0.5;
  std::string path = cmdtest::tmpPath("strings_roundtrip.txt");
  auto print = [&](const SampleNode& node) {
    // The constructor wants a pointer to a non-const node, though saving works through the const
    // reference.
    StringsIO io(const_cast<SampleNode*>(&node));
    io.openOutput(path.c_str());
    node.saveState(io);
  };
  print(root);
  std::string first = cmdtest::readFile(path);
  std::vector<std::string> lines = parseLiterals(first);
  std::vector<const char*> array;
  // The array points into the strings of lines, so lines must stay unchanged until the commands
  // have been processed.
  for (const std::string& l : lines) array.push_back(l.c_str());
  array.push_back(nullptr);

  SampleNode back;
  StringsIO in(&back);
  ASSERT_EQ(in.openInput(array.data()), 0);
  EXPECT_EQ(in.processCommands(), 0) << in.errorMsg;
  EXPECT_EQ(back.describe(), root.describe());
  // This overwrites the file of the first save, whose text was kept in first for the comparison.
  print(back);
  EXPECT_EQ(cmdtest::readFile(path), first);
}
