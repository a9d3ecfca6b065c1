// A stored object tree written and read back through the file and memory
// streams: the same tree comes back, and writing it again gives the same
// bytes. Names are chosen to trip the quoting.
#include <gtest/gtest.h>

#include <string>

#include "tests/core/CommandIOSample.h"
#include "tests/core/CommandIOTestStreams.h"

namespace {

const std::string kTrickyNames[] = {
    "He said \"hi\"",
    "trailing backslash\\",
    "\"\"\"\"\"\"\"\"",
    "\\\"",
    "two\\\\ inside \\\\\\ and \\\" mixed\\\\",
    std::string(255, '"'),
    std::string(255, '\\'),
    std::string(200, 'n') + "\\\"\\",
    "**EndOfStream**",
    "end",
    "# not a comment",
    "tab\tand\rcarriage",
    "caf\x8E cr\xE8me",
    "",
};

void buildTree(SampleNode& root) {
  root.count = -3;
  root.scale = 123456.789;
  root.position = Vector3(1e-7, -2.5, 1e6);
  root.tint = Color(0.1f, 0.2f, 0.3f, 0.4f);
  SampleNode* parent = &root;
  int depth = 0;
  for (const std::string& name : kTrickyNames) {
    SampleNode& child = parent->addChild(name.c_str());
    child.count = depth;
    if (++depth % 3 == 0) parent = &child;  // mix siblings and nesting
  }
}

}  // namespace

TEST(CommandIORoundTrip, ThroughAFile) {
  SampleNode root;
  buildTree(root);
  std::string path = cmdtest::tmpPath("roundtrip.txt");
  std::string first = cmdtest::saveToFile(root, path);
  SampleNode back;
  std::string message;
  ASSERT_EQ(cmdtest::loadFromFile(back, path, &message), 0) << message;
  EXPECT_EQ(back.describe(), root.describe());
  EXPECT_EQ(cmdtest::saveToFile(back, path), first);
}

TEST(CommandIORoundTrip, ThroughAGrowingMemoryHandle) {
  SampleNode root;
  buildTree(root);
  std::string first = cmdtest::saveToMemory(root, 16);
  EXPECT_EQ(first.substr(first.size() - 17), " **EndOfStream**\n");
  SampleNode back;
  std::string message;
  ASSERT_EQ(cmdtest::loadFromMemory(back, first, &message), 0) << message;
  EXPECT_EQ(back.describe(), root.describe());
  EXPECT_EQ(cmdtest::saveToMemory(back, 1 << 20), first);
  // Whatever the handle holds after the marker is never read.
  SampleNode again;
  ASSERT_EQ(cmdtest::loadFromMemory(again, first + "count 77\n garbage \"\n"), 0);
  EXPECT_EQ(again.describe(), root.describe());
}

TEST(CommandIORoundTrip, NamesMatchTheirEscapedForm) {
  // Each name, escaped and quoted, reads back as the same token in both
  // escaping kinds, even through the 256-byte token buffers.
  for (const std::string& name : kTrickyNames) {
    char escaped[CommandEnabler::kDisplayableNameSize];
    std::snprintf(escaped, sizeof escaped, "%s", name.c_str());
    CommandEnabler::makeDisplayableName(escaped);
    std::string line = "\"" + std::string(escaped) + "\" next\n";
    for (bool file : {true, false}) {
      SampleNode root;
      char token[256];
      std::string got;
      if (file) {
        std::string path = cmdtest::tmpPath("name.txt");
        cmdtest::writeFile(path, line);
        AFileSpec spec(path.c_str(), 0L, 0L);
        AFileIO io(&root, false);
        io.openInput(&spec);
        ASSERT_EQ(io.getToken(token, sizeof token), 0);
        got = token;
        ASSERT_EQ(io.getToken(token, sizeof token), 0);
      } else {
        cmdtest::OwnedHandle h(line);
        MemCmdIO io(&root);
        io.openInput(h.h, 0);
        ASSERT_EQ(io.getToken(token, sizeof token), 0);
        got = token;
        ASSERT_EQ(io.getToken(token, sizeof token), 0);
      }
      EXPECT_EQ(got, name) << (file ? "file: " : "memory: ") << escaped;
      EXPECT_STREQ(token, "next");
    }
  }
}
