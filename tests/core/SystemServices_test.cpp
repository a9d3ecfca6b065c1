/*
 * Checks the byte order query, the text form of sizes up to the largest 64-bit value, and the
 * memory reading, which is kept in globals.
 */
#include "core/SystemServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

// A little-endian processor stores 0x04 first, so 0 is expected there and 1 on a big-endian one.
TEST(SystemServices, EndianMatchesTheProcessor) {
  uint32_t probe = 0x01020304;
  unsigned char first;
  std::memcpy(&first, &probe, 1);
  EXPECT_EQ(getEndian(), first == 0x01 ? 1 : 0);
}

TEST(SystemServices, FormatSizeAndSilentErrorReport) {
  char text[32];
  EXPECT_STREQ(FormatSize(0, text), "0");
  EXPECT_STREQ(FormatSize(18446744073709551615ul, text), "18446744073709551615");
  EXPECT_EQ(ReportErrorStr(-43, "file not found"), 0);  // gStrm is never opened
}

TEST(SystemServices, AvailableMemoryKeepsItsLastReading) {
  long base = calcAvailMemory(true, nullptr);
  EXPECT_GT(base, 0);
  EXPECT_EQ(gBaseMemCounter, base);
  long change = 1;
  long now = calcAvailMemory(false, &change);
  EXPECT_EQ(change, base - now);
  EXPECT_EQ(gLastMemAvail, now);
}
