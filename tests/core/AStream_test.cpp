/*
 * Exercises a byte reader over memory or a file: words, raw blocks, one byte put back, skipping
 * and seeking, and how good() differs from fail(). The parameterised tests get their stream from
 * open(), which hides the kind of source, so both kinds must give the same results. The plain
 * tests after them cover clamped memory seeks, words longer than the destination, null pointers
 * and a path that does not exist.
 */
#include "core/AStream.h"

#include <gtest/gtest.h>

#include "tests/core/ScratchFolder.h"
#include "tests/support/FailureExpect.h"

using halvoren_test::ScratchFolder;
using halvoren_test::writeFile;

namespace {

// The same checks run over a memory stream and over a file stream of the same bytes.
class AStreamKinds : public ::testing::TestWithParam<bool> {
 protected:
  std::unique_ptr<AStream> open(const std::string& bytes) {
    // The memory stream is given a pointer to these bytes, so they live in the fixture, not in the
    // argument, which may be a temporary that ends with the call.
    memory_ = bytes;
    if (!GetParam()) return std::make_unique<AStream>(memory_.data(), int(memory_.size()));
    writeFile(dir_ / "stream", bytes);
    return std::make_unique<AStream>((dir_ / "stream").c_str());
  }

 private:
  ScratchFolder dir_;
  std::string memory_;
};

}  // namespace

TEST_P(AStreamKinds, ReadsWordsAndPutsBackTheBlankThatEndsThem) {
  auto s = open("  abc de");
  std::string word;
  s->readString(word);
  EXPECT_EQ(word, "abc");
  EXPECT_EQ(s->get(), ' ');
  char dst[AStream::kMaxWord];
  s->readString(dst);
  EXPECT_STREQ(dst, "de");
  s->readString(dst);
  EXPECT_STREQ(dst, "");
  EXPECT_FALSE(s->good());
  EXPECT_FALSE(s->fail());  // reaching the end inside a word is no failure
}

TEST_P(AStreamKinds, WordsAreSeparatedByNulsToo) {
  // The explicit length 9 keeps the NULs; built from a plain C string, the text would end at its
  // first byte.
  auto s = open(std::string("\0\0one\0two", 9));
  std::string word;
  s->readString(word);
  EXPECT_EQ(word, "one");
  s->readString(word);
  EXPECT_EQ(word, "two");
}

TEST_P(AStreamKinds, TruncatedReadsAreReported) {
  auto s = open("xyz");
  char dst[8];
  EXPECT_EQ(s->read(dst, 2), 2);
  EXPECT_FALSE(s->fail());
  s->putback(dst[1]);
  EXPECT_EQ(s->tellg(), 1);
  EXPECT_TRUE(s->good());
  EXPECT_EQ(s->read(dst, 4), 2);  // the byte put back, then the one left
  EXPECT_EQ(std::string(dst, 2), "yz");
  EXPECT_TRUE(s->fail());
  EXPECT_EQ(s->get(), 0);
  EXPECT_EQ(s->tellg(), 3);  // reading past the end does not move
  EXPECT_EQ(s->read(dst, 1), 0);
  // A successful seek also clears the failure left by the short read.
  ASSERT_EQ(s->seekg(0), 0);
  EXPECT_FALSE(s->fail());
  EXPECT_EQ(s->get(), 'x');
}

TEST_P(AStreamKinds, PutbackDeliversAnyByte) {
  auto s = open("abc");
  char dst[4];
  ASSERT_EQ(s->read(dst, 3), 3);
  s->putback('\xE9');
  s->putback(dst[2]);  // replaces the first
  EXPECT_EQ(s->read(dst, 4), 1);
  EXPECT_EQ(dst[0], 'c');
  // This byte is negative where char is signed, so a put-back slot that marked itself empty with a
  // negative value would lose it.
  s->putback('\xE9');
  EXPECT_EQ(s->get(), '\xE9');
}

TEST_P(AStreamKinds, IgnoreStopsAtTheEnd) {
  auto s = open("0123456789");
  s->ignore(4);
  EXPECT_EQ(s->get(), '4');
  s->ignore(100);
  EXPECT_FALSE(s->good());
  EXPECT_EQ(s->tellg(), 10);
}

INSTANTIATE_TEST_SUITE_P(MemoryAndFile, AStreamKinds, ::testing::Bool());

TEST(AStream, MemorySeekIsClamped) {
  char data[] = "0123456789";
  AStream s(data, 10);
  EXPECT_EQ(s.seekg(-5), 0);
  EXPECT_EQ(s.tellg(), 0);
  EXPECT_EQ(s.seekg(100), 0);
  EXPECT_EQ(s.tellg(), 10);
  EXPECT_FALSE(s.good());
}

TEST(AStream, LongWordsAreCutToTheRoomGiven) {
  std::string text(300, 'w');
  text += " next";
  AStream s(text.data(), int(text.size()));
  char dst[AStream::kMaxWord];
  s.readString(dst);
  EXPECT_EQ(std::string(dst), std::string(AStream::kMaxWord - 1, 'w'));
  // The letters that did not fit were dropped with their word, so this read starts at the next
  // word, not inside the long one.
  s.readString(dst);
  EXPECT_STREQ(dst, "next");
  AStream whole(text.data(), int(text.size()));
  std::string word;
  whole.readString(word);
  EXPECT_EQ(word.size(), 300u);
}

TEST(AStream, BadSources) {
  EXPECT_FAILURE(AStream(nullptr, 4), eFailureKind::kOSError);
  EXPECT_FAILURE(AStream(static_cast<const char*>(nullptr)), eFailureKind::kOSError);
  // Unlike a null source, a missing file raises no failure: the stream is simply not good and its
  // reads deliver nothing.
  AStream missing("/nonexistent/halvoren/file");
  EXPECT_FALSE(missing.good());
  EXPECT_EQ(missing.get(), 0);
  char dst[4];
  EXPECT_EQ(missing.read(dst, 4), 0);
  std::string word = "x";
  missing.readString(word);
  EXPECT_EQ(word, "");
}
