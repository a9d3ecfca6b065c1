#include "core/Buffer.h"
#include "tests/support/FailureExpect.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Buffer, ResizeKeepsContents) {
  Buffer buffer(8);
  std::memcpy(buffer.data(), "abcdefgh", 8);
  char* block = buffer.data();
  buffer.resize(3);
  EXPECT_EQ(buffer.data(), block);  // shrinking keeps the block
  EXPECT_EQ(buffer.size(), 3u);
  buffer.resize(8);
  EXPECT_EQ(std::memcmp(buffer.data(), "abcdefgh", 8), 0);
  buffer.resize(4096);
  EXPECT_EQ(std::memcmp(buffer.data(), "abcdefgh", 8), 0);
  buffer.resize(0);  // freed by the destructor all the same (the leak check would see it)
}

TEST(Buffer, EmptyAndImpossibleSizes) {
  Buffer empty;
  EXPECT_EQ(empty.data(), nullptr);
  EXPECT_EQ(empty.size(), 0u);
  empty.resize(16);
  EXPECT_NE(empty.data(), nullptr);
  EXPECT_FAILURE(Buffer(~0ul), eFailureKind::kAllocation);
  EXPECT_FAILURE(empty.resize(~0ul), eFailureKind::kAllocation);
  EXPECT_EQ(empty.size(), 16u);
}
