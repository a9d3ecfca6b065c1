/*
 * Unpacks runs until the output is full, checking the input left and the room left before each
 * copy; on failure, runs already unpacked stay in out.
 */
#include "platform/quickdraw/PackBits.h"

#include <cstring>

bool unpackBits(const uint8_t* in, size_t size, uint8_t* out, size_t n, int unit) {
  size_t at = 0, done = 0;
  while (done < n) {
    if (at >= size) return false;
    // The signed cast makes byte 0xFE into -2, which repeats the next unit 1 + 2 = 3 times.
    const int header = static_cast<int8_t>(in[at++]);
    if (header == -128) continue;
    if (header >= 0) {
      const size_t count = static_cast<size_t>(header + 1) * unit;
      if (count > size - at || count > n - done) return false;
      std::memcpy(out + done, in + at, count);
      at += count, done += count;
    } else {
      const size_t repeats = static_cast<size_t>(1 - header);
      if (static_cast<size_t>(unit) > size - at || repeats * unit > n - done) return false;
      for (size_t k = 0; k < repeats; ++k, done += unit) std::memcpy(out + done, in + at, unit);
      at += unit;
    }
  }
  return true;
}
