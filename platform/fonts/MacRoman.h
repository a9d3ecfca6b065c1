#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Text inside the system is Mac OS Roman; these convert at the platform
// boundary (font names from fontconfig, file names, the clipboard).
struct MacRoman {
  // The Unicode scalar value of a Mac OS Roman code.
  static uint32_t toUnicode(uint8_t code);
  // The Mac OS Roman code of a Unicode value; false when it has none.
  static bool fromUnicode(uint32_t unicode, uint8_t& code);

  static std::string toUtf8(const std::string& macRoman);
  // Characters without a Mac OS Roman code, and malformed UTF-8 sequences,
  // become the replacement byte.
  static std::string fromUtf8(const std::string& utf8, char replacement = '?');
};

}  // namespace platform
