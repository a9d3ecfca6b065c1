#include <gtest/gtest.h>

#include <iconv.h>

#include "platform/fonts/MacRoman.h"

using platform::MacRoman;

namespace {

// glibc's converter is an independent table of the same character set.
std::string iconvToUtf8(unsigned char code) {
  iconv_t cd = iconv_open("UTF-8", "MACINTOSH");
  if (cd == iconv_t(-1)) return "";
  char in[1] = {char(code)};
  char out[8] = {};
  char* ip = in;
  char* op = out;
  size_t il = 1, ol = sizeof out;
  iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  return std::string(out, sizeof out - ol);
}

}  // namespace

TEST(FontMacRoman, AgreesWithTheSystemConverter) {
  int differences = 0;
  for (int c = 1; c < 256; ++c) {
    const std::string expected = iconvToUtf8(uint8_t(c));
    if (expected.empty()) GTEST_SKIP() << "no MACINTOSH converter";
    // The system's logo sits in different private-use slots.
    if (c == 0xF0) continue;
    // Later tables put the euro at 0xDB and the Greek delta at 0xC6;
    // both still come back to their code.
    EXPECT_EQ(MacRoman::fromUtf8(expected), std::string(1, char(c))) << c;
    differences += MacRoman::toUtf8(std::string(1, char(c))) != expected;
  }
  EXPECT_LE(differences, 2);
}

TEST(FontMacRoman, RoundTripsEveryCode) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += char(c);
  EXPECT_EQ(MacRoman::fromUtf8(MacRoman::toUtf8(all)), all);
}

TEST(FontMacRoman, ReplacesWhatItCannotHold) {
  struct Case {
    const char* utf8;
    const char* macRoman;
  } cases[] = {
      {"DejaVu Sans", "DejaVu Sans"},
      {"Caf\xC3\xA9", "Caf\x8E"},
      {"\xE2\x82\xAC", "\xDB"},  // euro onto the currency slot
      {"\xE4\xB8\xAD", "?"},     // no Roman code
      {"a\xC3", "a?"},           // truncated sequence
      {"\xFF"
       "b",
       "?b"},                       // invalid lead byte
      {"\xF0\x9F\x98\x80x", "?x"},  // four-byte sequence
  };
  for (const Case& c : cases) EXPECT_EQ(MacRoman::fromUtf8(c.utf8), c.macRoman) << c.utf8;
}
