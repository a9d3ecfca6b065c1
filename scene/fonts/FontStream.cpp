/*
 * Moves the read position and copies out runs of bytes, clamping both so that the position never
 * passes fSize.
 */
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

std::string FontStream::bytes(size_t n) {
  if (n > fSize - fPos) n = fSize - fPos;
  std::string s(reinterpret_cast<const char*>(fData + fPos), n);
  fPos += n;
  return s;
}

}  // namespace halvoren
