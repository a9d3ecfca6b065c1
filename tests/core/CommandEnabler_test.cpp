#include "core/CommandEnabler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/StringsIO.h"
#include "tests/core/CommandIOSample.h"
#include "tests/core/CommandIOTestStreams.h"

namespace {

// Reads the root from an array of lines, one dispatch at a time.
struct LinesReader {
  std::vector<const char*> lines;
  SampleNode root;
  StringsIO io{&root};
  explicit LinesReader(std::initializer_list<const char*> text) : lines(text) {
    lines.push_back(nullptr);
    io.openInput(lines.data());
  }
};

}  // namespace

TEST(CommandEnabler, UnknownKeywordsAreSkippedWithTheFirstWarningKept) {
  LinesReader r{"bogus 1 2 3", "other \"x y\"", "count 5"};
  EXPECT_EQ(r.io.processCommand(), 0);
  EXPECT_EQ(r.root.count, 5);
  EXPECT_EQ(std::string(CommandEnabler::errorMsg),
            "Warning: Recovering from scene data error for command <<bogus>> for class <<SampleNode>> at byte 6.");
}

TEST(CommandEnabler, HundredTokensWithoutAKeywordFail) {
  std::string many;
  for (int i = 0; i < 100; ++i) many += "junk" + std::to_string(i) + " ";
  LinesReader r{many.c_str(), "count 5"};
  EXPECT_EQ(r.io.processCommand(), -1);
  EXPECT_EQ(std::string(CommandEnabler::errorMsg)
                .rfind("Scene error: unknown command <<junk99>> for class <<SampleNode>>", 0),
            0u)
      << CommandEnabler::errorMsg;
  EXPECT_EQ(r.root.count, 0);
}

TEST(CommandEnabler, EndMarkerEndsWithoutRunningAHandler) {
  LinesReader r{"**EndOfStream** count 5"};
  EXPECT_EQ(r.io.processCommand(), -3);
  EXPECT_EQ(r.root.count, 0);
  EXPECT_STREQ(CommandEnabler::errorMsg, "");

  // Quoted, the marker is a value like any other and is skipped.
  LinesReader q{"\"**EndOfStream**\" count 5"};
  EXPECT_EQ(q.io.processCommand(), 0);
  EXPECT_EQ(q.root.count, 5);
}

TEST(CommandEnabler, HandlerFailureNamesTheKeyword) {
  LinesReader r{"count x"};
  EXPECT_EQ(r.io.processCommand(), -1);
  EXPECT_EQ(std::string(CommandEnabler::errorMsg),
            "Error processing scene command <<count>> for class <<SampleNode>> at byte 7.");
}

TEST(CommandEnabler, EndOfAnotherClassFailsAndKeepsTheStack) {
  LinesReader r{"begin SampleNode", "end Other"};
  EXPECT_EQ(r.io.processCommand(), 0);
  EXPECT_EQ(r.io.stackDepth(), 2);
  EXPECT_EQ(r.io.processCommand(), -1);
  EXPECT_EQ(r.io.stackDepth(), 2);
}

TEST(CommandEnabler, EmptyStackIsAnError) {
  SampleNode root;
  StringsIO io(&root);
  io.stackPop();
  io.stackPop();  // popping an empty stack does nothing
  EXPECT_EQ(io.stackDepth(), 0);
  EXPECT_EQ(io.processCommand(), -1);
  EXPECT_STREQ(CommandEnabler::errorMsg, "Error processing command stack while loading scene.");
}

TEST(CommandEnabler, RegisteringAgainReplacesTheHandler) {
  SampleNode a, b;  // each construction registers the same keywords
  RegisteredName* e = SampleNode::commands.getThis("count");
  ASSERT_NE(e, nullptr);
  EXPECT_NE(e->data, nullptr);
  EXPECT_GE(e->refCount, 2);
}

TEST(CommandEnabler, NestedObjectsAreIndentedOneSpacePerLevel) {
  SampleNode root;
  root.addChild("a").addChild("b").addChild("c");
  std::string text = cmdtest::saveToMemory(root, 16, false);
  // Root lines at one space, each begin/end at its container's depth, the
  // contained lines one deeper; begin/end carry their own line feed.
  std::string expected;
  auto block = [](int depth, const char* name) {
    std::string pad(depth, ' ');
    return pad + "name \"" + name + "\"\n" + pad + "count 0\n" + pad + "scale 1.000000\n" + pad +
           "position 0.000000 0.000000 0.000000\n" + pad + "tint 0.000000 0.000000 0.000000 1.000000\n";
  };
  expected += block(1, "node");
  expected += " begin SampleNode\n\n" + block(2, "a");
  expected += "  begin SampleNode\n\n" + block(3, "b");
  expected += "   begin SampleNode\n\n" + block(4, "c");
  expected += "   end SampleNode\n\n";
  expected += "  end SampleNode\n\n";
  expected += " end SampleNode\n\n";
  EXPECT_EQ(text, expected);
}

TEST(CommandEnabler, DisplayableNames) {
  struct Case {
    const char* name;
    const char* escaped;  // null: left untouched
  } cases[] = {
      {"plain name", nullptr},        {"say \"hi\"", "say \\\"hi\\\""},
      {"back\\slash", nullptr},                              // a backslash inside stays single
      {"trailing\\", "trailing\\\\"},                        // but not before the closing quote
      {"two\\\\", "two\\\\\\\\"},     {"\\\"", "\\\\\\\""},  // backslash then quote
      {"\"\"\"", "\\\"\\\"\\\""},     {"", nullptr},
  };
  for (const Case& c : cases) {
    char buf[CommandEnabler::kDisplayableNameSize];
    std::strcpy(buf, c.name);
    char* r = CommandEnabler::makeDisplayableName(buf);
    if (c.escaped) {
      EXPECT_EQ(r, buf) << c.name;
      EXPECT_STREQ(buf, c.escaped);
    } else {
      EXPECT_EQ(r, nullptr) << c.name;
      EXPECT_STREQ(buf, c.name);
    }
  }
}

TEST(CommandEnabler, DisplayableNameCutToItsBufferStaysReadable) {
  // Too long for the buffer: cut to a prefix whose escaped form fits, never
  // leaving half an escape or an odd backslash run before the closing quote.
  struct Case {
    const char* name;
    int size;
    const char* escaped;
  } cases[] = {
      {"abcdef", 4, "abc"},
      {"a\"b", 3, "a"},
      {"ab\\c", 4, "ab"},  // "ab\" would need its backslash doubled
      {"ab\\cd", 5, "ab\\c"},
  };
  for (const Case& c : cases) {
    char buf[64];
    std::strcpy(buf, c.name);
    CommandEnabler::makeDisplayableName(buf, c.size);
    EXPECT_STREQ(buf, c.escaped) << c.name;
  }
}
