/*
 * Here the same kind of commands go through real files: one test splits a prepared file into
 * tokens, the other saves a tree, loads it into a second one and saves that again. Equal
 * descriptions show that nothing was lost, and equal files that the output is stable.
 */
#include "core/TerminalIO.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/core/CommandIOSample.h"
#include "tests/core/CommandIOTestStreams.h"

TEST(TerminalIO, ReadsLinesOfTokensFromAFile) {
  std::string path = cmdtest::tmpPath("terminal_in.txt");
  cmdtest::writeFile(path, "count 3 # the rest is comment\n\n\"two words\" \"a\\\"b\"\n\"open\nscale 2\n");
  SampleNode root;
  TerminalIO io(&root);
  ASSERT_EQ(io.openInput(path.c_str()), 0);
  std::vector<std::string> got;
  char token[64];
  while (io.getToken(token, sizeof token) == 0) got.push_back(token);
  EXPECT_EQ(got, (std::vector<std::string>{"count", "3", "two words", "a\\", "b\"", "scale", "2"}));
  // Lines are counted as read, not by what they yield: the blank line and the one with the open
  // quote count too, though neither gives a token.
  EXPECT_EQ(io.linesRead(), 5);
  EXPECT_FALSE(io.hasInput());
  EXPECT_EQ(io.openInput(cmdtest::tmpPath("no/such/file").c_str()), -1);
}

TEST(TerminalIO, WritesWithoutLineFeedsAndReadsItBack) {
  SampleNode root;
  root.addChild("child").count = 2;
  std::string path = cmdtest::tmpPath("terminal_out.txt");
  auto save = [&](const SampleNode& node) {
    TerminalIO io(const_cast<SampleNode*>(&node));
    EXPECT_EQ(io.openOutput(path.c_str()), 0);
    node.saveState(io);
  };
  save(root);
  std::string first = cmdtest::readFile(path);
  // Only the begin and end lines bring their own line feed.
  EXPECT_EQ(first.substr(0, 25), " name \"node\" count 0 scal");

  SampleNode back;
  TerminalIO in(&back);
  ASSERT_EQ(in.openInput(path.c_str()), 0);
  EXPECT_EQ(in.processCommands(), 0) << in.errorMsg;
  EXPECT_EQ(back.describe(), root.describe());
  save(back);
  EXPECT_EQ(cmdtest::readFile(path), first);
}
