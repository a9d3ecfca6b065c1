/*
 * Checks how handles grow, shrink, lock and refuse impossible sizes. A block may move when
 * resized, so its data is read through *h afresh after each resize. MemError() tells the outcome
 * of the latest call and is read straight after it.
 */
#include "platform/memory/MemoryManager.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(MemoryManager, HandlesResizeKeepingTheirContents) {
  Handle h = NewHandle(4);
  ASSERT_NE(h, nullptr);
  std::memcpy(*h, "abcd", 4);
  SetHandleSize(h, 100000);
  ASSERT_EQ(MemError(), noErr);
  EXPECT_EQ(GetHandleSize(h), 100000u);
  EXPECT_EQ(std::memcmp(*h, "abcd", 4), 0);
  SetHandleSize(h, 2);
  EXPECT_EQ(GetHandleSize(h), 2u);
  EXPECT_EQ(std::memcmp(*h, "ab", 2), 0);
  DisposeHandle(h);
}

// A locked block may not move: it can shrink in place but not grow.
TEST(MemoryManager, LockedHandlesDoNotMove) {
  Handle h = NewHandleClear(64);
  ASSERT_NE(h, nullptr);
  HLock(h);
  HLock(h);
  char* data = *h;
  SetHandleSize(h, 1 << 20);
  EXPECT_EQ(MemError(), memLockedErr);
  // A refused resize leaves the old size in place.
  EXPECT_EQ(GetHandleSize(h), 64u);
  SetHandleSize(h, 32);
  EXPECT_EQ(MemError(), noErr);
  EXPECT_EQ(*h, data);
  HUnlock(h);
  EXPECT_TRUE(HIsLocked(h));  // locks are counted
  HUnlock(h);
  EXPECT_FALSE(HIsLocked(h));
  SetHandleSize(h, 1 << 20);
  EXPECT_EQ(MemError(), noErr);
  DisposeHandle(h);
}

TEST(MemoryManager, ImpossibleSizesAreRefused) {
  EXPECT_EQ(NewHandle(kMaxBlockSize + 1), nullptr);
  EXPECT_EQ(MemError(), memFullErr);
  // The largest 64-bit number: adding even one byte of overhead would wrap it to a tiny size.
  EXPECT_EQ(NewPtr(~uint64_t(0)), nullptr);
  Handle h = NewHandle(0);
  ASSERT_NE(h, nullptr);
  EXPECT_NE(*h, nullptr);  // an empty block still has an address
  SetHandleSize(h, kMaxBlockSize + 1);
  EXPECT_EQ(MemError(), memFullErr);
  EXPECT_EQ(GetHandleSize(h), 0u);
  DisposeHandle(h);
  // A null handle sets an error, while disposing of null below does nothing harmful.
  SetHandleSize(nullptr, 4);
  EXPECT_EQ(MemError(), nilHandleErr);
  DisposeHandle(nullptr);
  DisposePtr(nullptr);
}
