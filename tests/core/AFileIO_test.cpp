/*
 * Checks a command stream on disk files: tokens, numbers, raw bytes and whole saved trees are
 * written and read back, or compared with the memory stream's output. Token cases go through
 * fileTokens, which puts a text in a scratch file and collects what getToken makes of it. A stream
 * needs an open or set call before it is read or written, and a save takes its place on disk only
 * at closeOutput.
 */
#include "core/AFileIO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AFile.h"
#include "tests/core/CommandIOSample.h"
#include "tests/core/CommandIOTestStreams.h"

namespace {

// Stops at the first non-zero status from getToken and hands it to lastStatus if asked. len is the
// room offered for a token, terminator included.
std::vector<std::string> fileTokens(const std::string& text, int len = 256, int* lastStatus = nullptr) {
  std::string path = cmdtest::tmpPath("afileio_tokens.txt");
  cmdtest::writeFile(path, text);
  AFileSpec spec(path.c_str(), 0L, 0L);
  SampleNode root;
  AFileIO io(&root, false);
  EXPECT_EQ(io.openInput(&spec), 0);
  std::vector<std::string> got;
  std::vector<char> token(len > 0 ? len : 1);
  int status;
  while ((status = io.getToken(token.data(), len)) == 0) got.push_back(token.data());
  if (lastStatus) *lastStatus = status;
  return got;
}

}  // namespace

TEST(AFileIO, WritesTheSameLinesAsTheMemoryStream) {
  SampleNode root;
  root.addChild("child").addChild("grandchild");
  std::string path = cmdtest::tmpPath("afileio_same.txt");
  std::string file = cmdtest::saveToFile(root, path);
  std::string memory = cmdtest::saveToMemory(root, 64, false);
  EXPECT_EQ(file, memory);
  // Begin and end lines carry their own line feed: a blank line follows.
  EXPECT_NE(file.find(" begin SampleNode\n\n  name \"child\"\n"), std::string::npos);
}

// A # opens a comment only where a token could start, so a#b stays whole. Inside quotes a
// backslash goes when a quote or another backslash follows and stays before a letter: a\b is kept,
// \\\" becomes \". A zero byte parts tokens as a space does.
TEST(AFileIO, TokenizerRules) {
  struct Case {
    std::string text;
    std::vector<std::string> tokens;
  } cases[] = {
      {"a b\tc\r\nd", {"a", "b", "c", "d"}},
      {"# one\r# two\n  x # three\ny", {"x", "y"}},
      {"\"spans\nlines\" z", {"spans\nlines", "z"}},
      {"\"say \\\"hi\\\"\"", {"say \"hi\""}},
      {"\"ends\\\\\" x", {"ends\\", "x"}},
      {"\"a\\b\" \"\\\\\\\"\"", {"a\\b", "\\\""}},
      {"a#b \"\" c", {"a#b", "", "c"}},
      {std::string("one\0two", 7), {"one", "two"}},
      {"tail-without-newline", {"tail-without-newline"}},
  };
  for (const Case& c : cases) EXPECT_EQ(fileTokens(c.text), c.tokens) << c.text;
}

TEST(AFileIO, TokensReadTheSameAcrossChunkEnds) {
  // Put every byte of a tricky passage on the chunk boundary in turn.
  const std::string passage = "\"q \\\"x\\\" \\\\\\\\\" # note\nword \"\\\\\"";
  const std::vector<std::string> expected = {"q \"x\" \\\\", "word", "\\"};
  // The spaces fill all but shift bytes of the first chunk, so the boundary falls shift bytes into
  // the passage. At 1 the opening quote is cut off from the rest; the last round ends one byte
  // short of a full chunk.
  for (size_t shift = 0; shift <= passage.size() + 1; ++shift) {
    std::string text = std::string(AFileIO::kChunkSize - shift, ' ') + passage;
    EXPECT_EQ(fileTokens(text), expected) << shift;
  }
  // A token longer than a chunk, and longer than what is asked for.
  std::string word(120000, 'w');
  std::vector<std::string> got = fileTokens(word + " after", 1024);
  ASSERT_EQ(got.size(), 2u);
  // Room for 1024 holds 1023 characters and the terminator; the rest of the word is dropped, not
  // returned as another token.
  EXPECT_EQ(got[0], std::string(1023, 'w'));
  EXPECT_EQ(got[1], "after");
}

TEST(AFileIO, AQuoteLeftOpenAtTheEndIsAnError) {
  int status = 0;
  EXPECT_EQ(fileTokens("a \"never closed", 256, &status), (std::vector<std::string>{"a"}));
  EXPECT_EQ(status, -1);
}

TEST(AFileIO, RawBytesFollowTheirKeywordLineAcrossChunks) {
  std::string path = cmdtest::tmpPath("afileio_raw.txt");
  std::vector<unsigned char> bytes(70000);
  // Seven is odd, so the pattern passes through all 256 byte values, quotes, # and line ends among
  // them, before it repeats.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7);
  SampleNode root;
  {
    AFileSpec spec(path.c_str(), 0L, 0L);
    AFileIO io(&root, false);
    ASSERT_EQ(io.openOutput(&spec), 0);
    io.writeLine("BinaryThumbnail %d", static_cast<int>(bytes.size()));
    io.writeBuffer(bytes.data(), static_cast<int>(bytes.size()));
    io.writeLine("count 9");
    EXPECT_EQ(io.closeOutput(), 0);
  }
  AFileSpec spec(path.c_str(), 0L, 0L);
  AFileIO io(&root, false);
  ASSERT_EQ(io.openInput(&spec), 0);
  char token[64];
  int n = 0;
  ASSERT_EQ(io.getToken(token, sizeof token), 0);
  ASSERT_EQ(io.getInt(&n), 0);
  ASSERT_EQ(n, 70000);
  // The line took 23 bytes: a leading space, 21 characters of keyword and number, and the line
  // feed. getInt must consume that line feed, or getBuffer would start one byte early.
  EXPECT_EQ(io.curPos(), 22);  // the position counts from -1
  std::vector<unsigned char> got(bytes.size());
  ASSERT_EQ(io.getBuffer(got.data(), n), 0);
  EXPECT_EQ(got, bytes);
  EXPECT_EQ(io.processCommand(), 0);
  EXPECT_EQ(root.count, 9);
  EXPECT_EQ(io.getBuffer(got.data(), 1), -1);  // the input has ended
}

TEST(AFileIO, ASaveReplacesTheOldFileOnlyWhenItIsComplete) {
  std::string path = cmdtest::tmpPath("afileio_save.txt");
  cmdtest::writeFile(path, "old contents\n");
  SampleNode root;
  AFileSpec spec(path.c_str(), 0L, 0L);
  AFileIO io(&root, false);
  ASSERT_EQ(io.openOutput(&spec), 0);
  root.saveState(io);
  EXPECT_EQ(cmdtest::readFile(path), "old contents\n");  // untouched while writing
  EXPECT_EQ(io.closeOutput(), 0);
  EXPECT_EQ(cmdtest::readFile(path).substr(0, 13), " name \"node\"\n");
  EXPECT_EQ(io.closeOutput(), -1);  // nothing left to close

  AFileSpec nowhere(cmdtest::tmpPath("no/such/folder/file.txt").c_str(), 0L, 0L);
  EXPECT_EQ(io.openOutput(&nowhere), -1);
  EXPECT_EQ(io.openInput(&nowhere), -1);
  EXPECT_EQ(io.openError(&nowhere), -1);
  EXPECT_EQ(io.setInput(nullptr), -1);
  EXPECT_EQ(io.setOutput(nullptr), -1);
  EXPECT_EQ(io.markFilePointer(), -1);
  EXPECT_EQ(io.repositionFilePointer(), -1);
}

TEST(AFileIO, BorrowedFilesAreLeftOpen) {
  std::string path = cmdtest::tmpPath("afileio_borrowed.txt");
  cmdtest::writeFile(path, "count 1\ncount 2\n");
  AFileSpec spec(path.c_str(), 0L, 0L);
  AFile file(&spec);
  ASSERT_EQ(file.openFileRead(0), 0);
  SampleNode root;
  {
    // The block ends io's life while file is still set as its input; the stream must not close a
    // file it did not open.
    AFileIO io(&root, false);
    ASSERT_EQ(io.setInput(&file), 0);
    EXPECT_EQ(io.processCommand(), 0);
  }
  EXPECT_TRUE(file.isOpen());

  std::string errPath = cmdtest::tmpPath("afileio_error.txt");
  AFileSpec errSpec(errPath.c_str(), 0L, 0L);
  {
    AFileIO io(&root, false);
    ASSERT_EQ(io.openError(&errSpec), 0);
    // One node on the stack gives the line its second leading space.
    io.stackPush(&root);
    std::strcpy(io.buffer(), "problem");
    io.writeError();
  }
  EXPECT_EQ(cmdtest::readFile(errPath), "  problem\n");
}
