#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace halvoren {

// A bounded big-endian reader over a block of font data. A read past the
// end yields zeros and marks the stream failed, so that a parser can read a
// record and check once afterwards; positions beyond the data are refused.
class FontStream {
 public:
  FontStream(const uint8_t* data, size_t size) : fData(data), fSize(size) {}
  FontStream(const std::string& text) : fData(reinterpret_cast<const uint8_t*>(text.data())), fSize(text.size()) {}

  bool good() const { return fPos < fSize; }
  bool failed() const { return fFailed; }
  void fail() { fFailed = true; }
  size_t size() const { return fSize; }
  size_t tellg() const { return fPos; }
  size_t remaining() const { return fSize - fPos; }
  // Moves to an absolute position; a position past the end fails.
  bool seekg(uint64_t pos);
  bool skip(uint64_t n) { return seekg(uint64_t(fPos) + n); }

  // Inline: glyph and table readers call these for every value they read.
  uint8_t u8() {
    if (fPos >= fSize) {
      fFailed = true;
      return 0;
    }
    return fData[fPos++];
  }
  int8_t s8() { return int8_t(u8()); }
  uint16_t u16() {
    if (fSize - fPos < 2) {
      fFailed = true;
      fPos = fSize;
      return 0;
    }
    const uint16_t v = uint16_t((fData[fPos] << 8) | fData[fPos + 1]);
    fPos += 2;
    return v;
  }
  int16_t s16() { return int16_t(u16()); }
  uint32_t u32() {
    if (fSize - fPos < 4) {
      fFailed = true;
      fPos = fSize;
      return 0;
    }
    const uint8_t* p = fData + fPos;
    fPos += 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
  }
  int32_t s32() { return int32_t(u32()); }
  // The next byte, or -1 at the end (not a failure).
  int get() { return fPos < fSize ? fData[fPos++] : -1; }
  int peek() const { return fPos < fSize ? fData[fPos] : -1; }
  // Up to n bytes; fewer at the end.
  std::string bytes(size_t n);
  const uint8_t* at(size_t pos) const { return fData + pos; }

 private:
  const uint8_t* fData;
  size_t fSize;
  size_t fPos = 0;
  bool fFailed = false;
};

}  // namespace halvoren
