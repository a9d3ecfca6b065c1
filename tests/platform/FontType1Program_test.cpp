/*
 * Checks the conversion of Type 1 fonts, segmented or not, into one text form whose encrypted part
 * is hexadecimal, and the reading of font files under a size cap. Two real fonts are converted and
 * then decrypted with code of the test's own, so the result is not judged by the converter itself.
 * Small hand-made byte strings cover the segment layout and its errors. The real-font test skips
 * when either file is absent, while the size-cap test needs DejaVu Sans on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fonts/FontFileBytes.h"
#include "platform/fonts/Type1Program.h"

using platform::Type1Program;

namespace {

const char* kPfb = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";
const char* kT1 = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";

// The encrypted part as bytes: the hexadecimal text after "eexec" up to the
// zero trailer.
std::vector<uint8_t> eexecBytes(const std::string& text) {
  std::vector<uint8_t> out;
  size_t pos = text.find("eexec");
  if (pos == std::string::npos) return out;
  pos += 5;
  // The first digit of a pair waits here, and -1 means none is waiting. Since it outlives skipped
  // white space, a line end may split a pair. "D9" gives 13 * 16 + 9 = 217.
  int hi = -1;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == ' ' || c == '\r' || c == '\n' || c == '\t') continue;
    // The "c" of "cleartomark" is itself a hexadecimal digit, so the scan ends only at the "l".
    // After an even number of digits that "c" is left waiting in hi and is dropped.
    if (!isxdigit(static_cast<unsigned char>(c))) break;
    const int v = isdigit(static_cast<unsigned char>(c)) ? c - '0' : (tolower(c) - 'a' + 10);
    if (hi < 0)
      hi = v;
    else {
      out.push_back(uint8_t(hi * 16 + v));
      hi = -1;
    }
  }
  // The trailer's zeros read as hexadecimal too; cut them off.
  while (!out.empty() && out.back() == 0) out.pop_back();
  return out;
}

// The published eexec decryption.
std::string decrypt(const std::vector<uint8_t>& cipher) {
  std::string plain;
  // The key follows from the cipher bytes read so far, so decryption must start at the first byte
  // and go in order. The first byte is combined with 55665 >> 8 = 217. The random lead bytes stay
  // at the front of the result, which is why callers search it for names.
  uint16_t key = 55665;
  for (uint8_t c : cipher) {
    plain += char(c ^ (key >> 8));
    key = uint16_t((c + key) * 52845u + 22719u);
  }
  return plain;
}

std::vector<uint8_t> bytesOf(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace

TEST(FontType1Program, BinaryFormsBecomeTheSameText) {
  if (!std::filesystem::exists(kPfb) || !std::filesystem::exists(kT1)) GTEST_SKIP() << "fonts-urw-base35 is needed";
  std::string fromPfb, fromT1, error;
  ASSERT_TRUE(Type1Program::readTextForm(kPfb, fromPfb, error)) << error;
  ASSERT_TRUE(Type1Program::readTextForm(kT1, fromT1, error)) << error;
  // rfind with position 0 can match only at the very start, so this tests the beginning of the
  // text.
  EXPECT_EQ(fromPfb.rfind("%!PS-AdobeFont-1.0", 0), 0u);
  EXPECT_EQ(fromT1.rfind("%!PS-AdobeFont-1.0", 0), 0u);
  const std::vector<uint8_t> a = eexecBytes(fromPfb), b = eexecBytes(fromT1);
  EXPECT_GT(a.size(), 50000u);
  // The two files are different builds of the font, each encrypted with
  // its own random bytes; both decrypt to the private dictionary.
  for (const std::vector<uint8_t>* cipher : {&a, &b}) {
    const std::string plain = decrypt(*cipher);
    EXPECT_NE(plain.find("/Subrs"), std::string::npos);
    EXPECT_NE(plain.find("/CharStrings"), std::string::npos);
    EXPECT_NE(plain.find("/Adieresis"), std::string::npos);
  }
  EXPECT_NE(fromT1.find("cleartomark"), std::string::npos);
}

TEST(FontType1Program, SegmentsAndHexText) {
  // A text segment, a binary segment and the end mark.
  std::vector<uint8_t> pfb = {0x80, 1, 12, 0, 0, 0};
  // A segment starts with 0x80, its kind and a four-byte length, lowest byte first. The 12 counts
  // this line with its newline.
  for (char c : std::string("%!FontType1\n")) pfb.push_back(uint8_t(c));
  // Kind 2 holds three binary bytes. The end mark is 0x80 and 3 with no length after it.
  for (uint8_t c : std::vector<uint8_t>{0x80, 2, 3, 0, 0, 0, 0xDE, 0xAD, 0x01, 0x80, 3}) pfb.push_back(c);
  std::string text, error;
  ASSERT_TRUE(Type1Program::toTextForm(pfb, text, error)) << error;
  EXPECT_EQ(text, "%!FontType1\ndead01\n");

  // A font whose eexec part is already hexadecimal passes unchanged.
  const std::string hexFont = "%!PS\n/x 1 def\ncurrentfile eexec\nD9D66F633B846A\n";
  ASSERT_TRUE(Type1Program::toTextForm(bytesOf(hexFont), text, error));
  EXPECT_EQ(text, hexFont);

  // A binary eexec part is turned to hexadecimal up to the zero trailer.
  std::string binFont = "%!PS\ncurrentfile eexec\r";
  binFont += std::string("\xF1\x02\x7F", 3);
  binFont += "\n" + std::string(512, '0') + "\ncleartomark\n";
  ASSERT_TRUE(Type1Program::toTextForm(bytesOf(binFont), text, error));
  // The carriage return after "eexec" comes out as a newline.
  EXPECT_EQ(text.substr(0, text.find('\n', text.find("eexec")) + 1), "%!PS\ncurrentfile eexec\n");
  EXPECT_NE(text.find("\nf1027f\n"), std::string::npos) << text.substr(0, 60);
}

TEST(FontType1Program, DamagedSegmentsAreRefused) {
  struct Case {
    std::vector<uint8_t> bytes;
    const char* error;
  } cases[] = {
      {{}, "Empty Type 1 font file."},
      {{0x80}, "Invalid Type 1 segment marker."},
      {{0x80, 1, 5, 0}, "Type 1 segment header is truncated."},
      {{0x80, 1, 5, 0, 0, 0, '%', '!'}, "Type 1 segment runs past the end of the file."},
      {{0x80, 1, 0xFF, 0xFF, 0xFF, 0xFF, '%'}, "Type 1 segment runs past the end of the file."},
      {{0x80, 7, 1, 0, 0, 0, '%'}, "Unknown Type 1 segment kind."},
      {{0x80, 1, 1, 0, 0, 0, '%', 0x42}, "Invalid Type 1 segment marker."},
  };
  // The length 0xFFFFFFFF must be refused as an overrun: added to an offset in 32 bits it would
  // wrap to a small number and pass an end check. In the last case a complete segment is followed
  // by a byte other than 0x80.
  for (const Case& c : cases) {
    std::string text, error;
    EXPECT_FALSE(Type1Program::toTextForm(c.bytes, text, error));
    EXPECT_EQ(error, c.error);
  }
  std::string text, error;
  EXPECT_FALSE(Type1Program::readTextForm("/nonexistent.pfb", text, error));
  EXPECT_EQ(error, "Unable to open file for reading.");
}

TEST(FontFileBytes, RefusesFilesAboveTheCap) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_FALSE(platform::FontFileBytes::read("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", bytes, error, 1000));
  EXPECT_EQ(error, "Font file is too large.");
  // A refused file leaves nothing in the buffer. The next call leaves out the cap argument and
  // reads the same file under the default.
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(platform::FontFileBytes::read("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", bytes, error));
  EXPECT_GT(bytes.size(), 1000u);
}
