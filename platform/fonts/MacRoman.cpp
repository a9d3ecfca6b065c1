/*
 * Converts text between Mac OS Roman and UTF-8 one character at a time, with Unicode values as the
 * step between. One table serves both directions: it is indexed by code going out and searched by
 * value coming in. The string converters are loops over the single-character ones, and no state is
 * kept between calls.
 */
#include "platform/fonts/MacRoman.h"

namespace platform {

namespace {

// Codes 128 to 255; 0 to 127 are ASCII.
const uint16_t kHighHalf[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x00A4, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Writes one to three bytes, which is enough because the table's entries are 16-bit. U+00E9 takes
// the second branch and becomes C3 A9.
void appendUtf8(std::string& out, uint32_t u) {
  if (u < 0x80) {
    out += char(u);
  } else if (u < 0x800) {
    out += char(0xC0 | (u >> 6));
    out += char(0x80 | (u & 0x3F));
  } else {
    out += char(0xE0 | (u >> 12));
    out += char(0x80 | ((u >> 6) & 0x3F));
    out += char(0x80 | (u & 0x3F));
  }
}

}  // namespace

uint32_t MacRoman::toUnicode(uint8_t code) { return code < 128 ? code : kHighHalf[code - 128]; }

bool MacRoman::fromUnicode(uint32_t unicode, uint8_t& code) {
  if (unicode < 128) {
    code = uint8_t(unicode);
    return true;
  }
  // The euro sign took the place of the currency sign in later tables,
  // and some tables give the Greek letters for the math symbols.
  switch (unicode) {
    // These substitutions work one way only: U+20AC is stored as the code for U+00A4, and
    // toUnicode gives back U+00A4.
    case 0x20AC: unicode = 0x00A4; break;
    case 0x0394: unicode = 0x2206; break;
    case 0x2126: unicode = 0x03A9; break;
    case 0x03BC: unicode = 0x00B5; break;
    default: break;
  }
  for (int i = 0; i < 128; ++i)
    if (kHighHalf[i] == unicode) {
      code = uint8_t(128 + i);
      return true;
    }
  // The code argument is left unset here, so callers must test the result before using it.
  return false;
}

std::string MacRoman::toUtf8(const std::string& macRoman) {
  std::string out;
  out.reserve(macRoman.size());
  for (unsigned char c : macRoman) appendUtf8(out, toUnicode(c));
  return out;
}

std::string MacRoman::fromUtf8(const std::string& utf8, char replacement) {
  std::string out;
  const size_t n = utf8.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = utf8[i];
    // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot start a
    // sequence.
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    uint32_t u = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    // The last continuation byte, at i + extra, must still lie inside the string.
    bool ok = extra >= 0 && i + size_t(extra) < n;
    for (int k = 1; ok && k <= extra; ++k) {
      const unsigned char cc = utf8[i + k];
      if ((cc & 0xC0) != 0x80)
        ok = false;
      else
        u = (u << 6) | (cc & 0x3F);
    }
    // Only the lead byte is skipped, so decoding resumes at the very next byte. A string ending in
    // E2 80 therefore yields two replacement bytes, one for each.
    if (!ok) {
      out += replacement;
      ++i;
      continue;
    }
    i += size_t(extra) + 1;
    uint8_t code;
    out += fromUnicode(u, code) ? char(code) : replacement;
  }
  return out;
}

}  // namespace platform
