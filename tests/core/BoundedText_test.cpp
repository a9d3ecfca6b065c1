#include "core/BoundedText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Pieces that together outgrow the buffer: the text is cut at the buffer's
// end, stays terminated, and nothing past the buffer is touched.
TEST(BoundedText, PiecesPastTheEndAreCutAndTheLengthStaysInside) {
  char buffer[16 + 8];
  std::memset(buffer, '#', sizeof buffer);
  BoundedText text(buffer, 16);
  text.append("%s", "0123456789");
  EXPECT_FALSE(text.truncated());
  EXPECT_EQ(text.length(), 10);
  for (int k = 0; k < 5; ++k) text.append(" %d", 123456);
  EXPECT_TRUE(text.truncated());
  EXPECT_EQ(text.length(), 15);
  EXPECT_EQ(text.room(), 0);
  EXPECT_EQ(std::string(text.text()), "0123456789 1234");
  EXPECT_EQ(std::string(buffer + 16, 8), std::string(8, '#'));

  text.clear();
  EXPECT_EQ(text.length(), 0);
  EXPECT_FALSE(text.truncated());
  text.append("%c", 'x');
  EXPECT_EQ(std::string(text.text()), "x");
}
