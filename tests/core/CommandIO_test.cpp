/*
 * Checks how the command stream turns text into numbers, vectors and colours, and how it writes
 * hex rows and decimals. Most cases feed a null-ended array of lines through StringsIO and look at
 * both the returned status and the variable passed in, since a failed read must leave the old
 * value in place. Values from random tokens are compared bit for bit with the C library's own
 * conversions. The locale test goes through the memory stream instead, saving a node and loading
 * it back.
 */
#include "core/CommandIO.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <random>
#include <cstring>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/StringsIO.h"
#include "core/Vector2.h"
#include "core/Vector3.h"
#include "tests/core/CommandIOSample.h"
#include "tests/core/CommandIOTestStreams.h"

namespace {

// A stream over one line of tokens.
struct OneLine {
  // The order of these members matters: root and lines are set up before the constructor body
  // opens the stream over them, and io keeps the address of root.
  SampleNode root;
  const char* lines[2];
  StringsIO io{&root};
  explicit OneLine(const char* text) : lines{text, nullptr} { io.openInput(lines); }
};

}  // namespace

// The 99 put in v beforehand shows that a refused token leaves the target alone. "3.9" loses its
// fraction, "ON" fails because the words are matched by case, and 99999999999 does not fit an int.
TEST(CommandIO, GetIntTakesOnOffAndNumbers) {
  struct Case {
    const char* token;
    int status;
    int value;
  } cases[] = {
      {"on", 0, 1},  {"off", 0, 0}, {"7", 0, 7},    {"-12", 0, -12},         {"+5", 0, 5},
      {"3.9", 0, 3}, {"x", -1, 99}, {"ON", -1, 99}, {"99999999999", -1, 99}, {"-", -1, 99},
  };
  for (const Case& c : cases) {
    OneLine s(c.token);
    int v = 99;
    EXPECT_EQ(s.io.getInt(&v), c.status) << c.token;
    EXPECT_EQ(v, c.value) << c.token;
  }
  OneLine empty("   ");
  int v = 99;
  EXPECT_EQ(empty.io.getInt(&v), -1);  // no token at all
}

// Too large a number is no error here: 1e999 gives status 0 and infinity. "abc" fails and keeps
// the 7.0 set before the call.
TEST(CommandIO, GetFloatAndULong) {
  struct Case {
    const char* token;
    int status;
    double value;
  } cases[] = {
      {"1.5", 0, 1.5},  {"-2e3", 0, -2000.0},   {".25", 0, 0.25},
      {"+4", 0, 4.0},   {"1,5", 0, 1.0},  // the C conversion stops at the comma
      {"abc", -1, 7.0}, {"1e999", 0, HUGE_VAL},
  };
  for (const Case& c : cases) {
    OneLine s(c.token);
    double v = 7.0;
    EXPECT_EQ(s.io.getFloat(&v), c.status) << c.token;
    EXPECT_EQ(v, c.value) << c.token;
  }
  // Three calls take three tokens from one line, so this also shows that a read moves on by
  // exactly one token.
  OneLine u("4000000000 -1 z");
  unsigned long a = 0, b = 0, z = 5;
  EXPECT_EQ(u.io.getULong(&a), 0);
  EXPECT_EQ(a, 4000000000ul);
  EXPECT_EQ(u.io.getULong(&b), 0);
  EXPECT_EQ(b, ~0ul);  // "%lu" wraps a negative value
  EXPECT_EQ(u.io.getULong(&z), -1);
  EXPECT_EQ(z, 5ul);
}

TEST(CommandIO, NumbersReadExactlyAsTheCConversionsRoundThem) {
  // Every shape the writers print, and long and odd ones, agree bit for bit
  // with strtod and strtof.
  std::mt19937_64 random(7);
  // The fixed seed gives the same tokens on each run, so a failure can be repeated.
  std::string line;
  std::vector<std::string> tokens = {"-0.000000",
                                     "0.1",
                                     "123456789012345678901234.5",
                                     "9007199254740993",
                                     "0.30000000000000004441",
                                     "1e-320",
                                     "-7.",
                                     "1.17549435e-38"};
  for (int i = 0; i < 3000; ++i) {
    // The shift leaves 53 random bits, which a double holds exactly. The exponent then runs from
    // -70 to 9, so magnitudes reach from tiny fractions to just under 2^62.
    double magnitude = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 80) - 70);
    char text[64];
    // The index picks one of three formats in turn, and odd indexes are made negative.
    std::snprintf(text, sizeof text, i % 3 == 0 ? "%lf" : i % 3 == 1 ? "%.17g" : "%f", i % 2 ? -magnitude : magnitude);
    tokens.push_back(text);
  }
  for (const std::string& t : tokens) line += t + " ";
  SampleNode root;
  const char* lines[] = {line.c_str(), nullptr};
  StringsIO io(&root);
  io.openInput(lines);
  for (const std::string& t : tokens) {
    double d = 0;
    ASSERT_EQ(io.getFloat(&d), 0) << t;
    double want = std::strtod(t.c_str(), nullptr);
    // Comparing bytes tells -0.0 from 0.0, which == would treat as equal; the first token is there
    // for that.
    EXPECT_EQ(std::memcmp(&d, &want, sizeof d), 0) << t;
  }
  StringsIO floats(&root);
  floats.openInput(lines);
  // Colours take three tokens at a time; the bound drops an incomplete group at the end. With 3008
  // tokens that makes 1002 colours and leaves two tokens unread.
  for (size_t i = 0; i + 2 < tokens.size(); i += 3) {
    Color c;
    ASSERT_EQ(floats.getColor(&c, 3), 0);
    float got[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) {
      // The expected float comes straight from the text. Going through a double first could round
      // twice and differ in the last bit.
      float want = std::strtof(tokens[i + k].c_str(), nullptr);
      EXPECT_EQ(std::memcmp(&got[k], &want, sizeof want), 0) << tokens[i + k];
    }
  }
}

// Components are stored as they are read, so a failure half way leaves a mix: here x and y are new
// and z is still 9.
TEST(CommandIO, VectorsAndColoursStopAtTheFirstBadValue) {
  OneLine s("1 2 x 4");
  Vector3 v(9, 9, 9);
  EXPECT_EQ(s.io.getVector(&v), -1);
  EXPECT_EQ(v.x, 1);
  EXPECT_EQ(v.y, 2);
  EXPECT_EQ(v.z, 9);  // untouched

  OneLine c3("0.5 0.25 0.125 0.75");
  Color c(0, 0, 0, 0.9f);
  EXPECT_EQ(c3.io.getColor(&c, 3), 0);
  EXPECT_FLOAT_EQ(c.b, 0.125f);
  EXPECT_FLOAT_EQ(c.a, 0.9f);            // three values leave alpha alone
  EXPECT_EQ(c3.io.getColor(&c, 7), -1);  // any other count reads three; one is left

  OneLine c4("0.5 0.25 0.125 0.75");
  EXPECT_EQ(c4.io.getColor(&c, 4), 0);
  EXPECT_FLOAT_EQ(c.a, 0.75f);

  OneLine v2("3.5 -1");
  Vector2 p;
  EXPECT_EQ(v2.io.getVector2(&p), 0);
  EXPECT_EQ(p.x, 3.5);
  EXPECT_EQ(p.y, -1);
}

TEST(CommandIO, HexLineOfBytes) {
  SampleNode root;
  StringsIO io(&root);
  unsigned char bytes[] = {0x00, 0x9F, 0xA0};
  // A byte always takes two lower-case digits, so 0x00 is written as "00".
  EXPECT_EQ(io.writeAsciiHexBuffer(bytes, 3), 0);
  EXPECT_STREQ(io.buffer(), "009fa0");
  // The line buffer bounds a row.
  std::vector<unsigned char> big(30000, 0xAB);
  io.writeAsciiHexBuffer(big.data(), static_cast<int>(big.size()));
  EXPECT_EQ(std::strlen(io.buffer()), 2u * CommandIO::kMaxHexBytes);
  EXPECT_LT(std::strlen(io.buffer()), static_cast<size_t>(io.bufferSize()));
  std::strcpy(io.buffer(), "abc");
  // The end is the position of the terminating zero, where more text could be appended.
  EXPECT_EQ(io.bufferEnd(), io.buffer() + 3);
}

TEST(CommandIO, NumbersUseTheCLocaleWhateverTheProcessLocale) {
  // Locale names are spelled differently from system to system. The first one that is installed
  // and really uses a decimal comma is taken.
  const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"};
  const char* found = nullptr;
  for (const char* name : candidates) {
    if (std::setlocale(LC_ALL, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
      found = name;
      break;
    }
  }
  if (!found) {
    // A candidate that was installed but had no decimal comma may still be set, so the locale is
    // put back before skipping.
    std::setlocale(LC_ALL, "C");
    GTEST_SKIP() << "no comma-decimal locale installed";
  }
  SampleNode root;
  root.scale = 1.5;
  root.tint = Color(0.25f, 0.5f, 0.75f, 1.f);
  // Saving happens while the process uses decimal commas. Were they to reach the text, "1,500000"
  // would read back as 1, as the float test above shows for "1,5".
  std::string text = cmdtest::saveToMemory(root);
  EXPECT_NE(text.find("scale 1.500000"), std::string::npos) << text;
  EXPECT_NE(text.find("tint 0.250000 0.500000 0.750000 1.000000"), std::string::npos) << text;
  SampleNode back;
  EXPECT_EQ(cmdtest::loadFromMemory(back, text), 0);
  EXPECT_EQ(back.describe(), root.describe());
  // The process locale is the user's again once the stream is gone.
  char formatted[32];
  std::snprintf(formatted, sizeof formatted, "%.1f", 1.5);
  EXPECT_STREQ(formatted, "1,5");
  // The locale belongs to the whole process, so later tests would inherit the comma.
  std::setlocale(LC_ALL, "C");
}
