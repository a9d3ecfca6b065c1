#include "scene/fonts/FontStream.h"

namespace halvoren {

bool FontStream::seekg(uint64_t pos) {
  if (pos > fSize) {
    fFailed = true;
    fPos = fSize;
    return false;
  }
  fPos = size_t(pos);
  return true;
}

uint8_t FontStream::u8() {
  if (fPos >= fSize) {
    fFailed = true;
    return 0;
  }
  return fData[fPos++];
}

uint16_t FontStream::u16() {
  if (fSize - fPos < 2) {
    fFailed = true;
    fPos = fSize;
    return 0;
  }
  const uint16_t v = uint16_t((fData[fPos] << 8) | fData[fPos + 1]);
  fPos += 2;
  return v;
}

uint32_t FontStream::u32() {
  if (fSize - fPos < 4) {
    fFailed = true;
    fPos = fSize;
    return 0;
  }
  const uint8_t* p = fData + fPos;
  fPos += 4;
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

std::string FontStream::bytes(size_t n) {
  if (n > fSize - fPos) n = fSize - fPos;
  std::string s(reinterpret_cast<const char*>(fData + fPos), n);
  fPos += n;
  return s;
}

}  // namespace halvoren
