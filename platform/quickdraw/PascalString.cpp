/*
 * Converts between C strings and length-prefixed ones, with std::string as the form in between.
 */
#include "platform/quickdraw/PascalString.h"

#include <algorithm>
#include <cstring>

void c2pstrcpy(Str255 dst, const char* src) { platform::stringToPascal(src ? src : "", dst); }

// dst needs room for up to 256 bytes, the terminator included. The intermediate copy lets dst and
// src share a buffer.
void p2cstrcpy(char* dst, ConstStr255Param src) {
  if (!dst) return;
  const std::string s = platform::pascalToString(src);
  std::memcpy(dst, s.c_str(), s.size() + 1);
}

void CopyCStringToPascal(const char* src, Str255 dst) { c2pstrcpy(dst, src); }
void CopyPascalStringToC(ConstStr255Param src, char* dst) { p2cstrcpy(dst, src); }

namespace platform {

std::string pascalToString(ConstStr255Param s) {
  return s ? std::string(reinterpret_cast<const char*>(s) + 1, s[0]) : std::string();
}

void stringToPascal(const std::string& s, Str255 dst) {
  if (!dst) return;
  const size_t n = std::min<size_t>(s.size(), 255);
  // memmove: callers convert in place (c2pstrcpy(buf, buf)).
  std::memmove(dst + 1, s.data(), n);
  // Written last because, in place, dst[0] is still the source's first character.
  dst[0] = uint8_t(n);
}

}  // namespace platform
