#include "core/CommandEnabler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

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

// One dispatch on the root: its return code, the stream's message and what
// the handlers did.
TEST(CommandEnabler, DispatchTable) {
  std::string many;
  for (int i = 0; i < 100; ++i) many += "junk" + std::to_string(i) + " ";
  struct Case {
    const char* what;
    std::vector<const char*> lines;  // empty: the stack is emptied first
    int result;
    const char* message;
    bool wholeMessage;  // else message is its start
    int count;          // the root's count after; -1 when not looked at
  } cases[] = {
      {"unknown keywords are skipped, the first warning kept",
       {"bogus 1 2 3", "other \"x y\"", "count 5"},
       0,
       "Warning: Recovering from scene data error for command <<bogus>> for class <<SampleNode>> at byte 6.",
       true,
       5},
      {"a hundred tokens without a keyword fail",
       {many.c_str(), "count 5"},
       -1,
       "Scene error: unknown command <<junk99>> for class <<SampleNode>>",
       false,
       0},
      {"the end marker ends without running a handler", {"**EndOfStream** count 5"}, -3, "", true, 0},
      {"a quoted end marker is a value like any other", {"\"**EndOfStream**\" count 5"}, 0, "", false, 5},
      {"a handler's failure names the keyword",
       {"count x"},
       -1,
       "Error processing scene command <<count>> for class <<SampleNode>> at byte 7.",
       true,
       -1},
      {"an empty stack is an error", {}, -1, "Error processing command stack while loading scene.", true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<const char*> lines = c.lines;
    lines.push_back(nullptr);
    SampleNode root;
    StringsIO io(&root);
    io.openInput(lines.data());
    if (c.lines.empty()) {
      io.stackPop();
      io.stackPop();  // popping an empty stack does nothing
      EXPECT_EQ(io.stackDepth(), 0);
    }
    EXPECT_EQ(io.processCommand(), c.result);
    if (c.wholeMessage) {
      EXPECT_EQ(std::string(io.errorMsg), c.message);
    } else {
      EXPECT_EQ(std::string(io.errorMsg).rfind(c.message, 0), 0u) << io.errorMsg;
    }
    if (c.count >= 0) {
      EXPECT_EQ(root.count, c.count);
    }
  }
}

// Each stream keeps its own message: reading a second stream leaves the
// first one's failure as it was.
TEST(CommandEnabler, EachStreamKeepsItsOwnMessage) {
  LinesReader failing{"count x"};
  LinesReader fine{"count 5"};
  EXPECT_EQ(failing.io.processCommand(), -1);
  EXPECT_EQ(fine.io.processCommand(), 0);
  EXPECT_STREQ(fine.io.errorMsg, "");
  EXPECT_STREQ(failing.io.errorMsg, "Error processing scene command <<count>> for class <<SampleNode>> at byte 7.");
}

TEST(CommandEnabler, EndOfAnotherClassFailsAndKeepsTheStack) {
  LinesReader r{"begin SampleNode", "end Other"};
  EXPECT_EQ(r.io.processCommand(), 0);
  EXPECT_EQ(r.io.stackDepth(), 2);
  EXPECT_EQ(r.io.processCommand(), -1);
  EXPECT_EQ(r.io.stackDepth(), 2);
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
