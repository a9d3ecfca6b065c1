// ThreeDSChunkBuffer: a 3D Studio file assembled in memory. A chunk is begun
// with its header at the end of the bytes, its data and sub-chunks appended,
// and its length patched in when it ends.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

class ThreeDSChunkBuffer {
 public:
  // Where the chunk begins, for end().
  size_t begin(unsigned id) {
    const size_t at = bytes.size();
    u16(id);
    u32(0);
    return at;
  }
  void end(size_t at) {
    const uint64_t length = bytes.size() - at;
    if (length > UINT32_MAX) overflow = true;
    for (int k = 0; k < 4; ++k) bytes[at + 2 + k] = static_cast<unsigned char>(length >> (8 * k));
  }
  void u8(unsigned v) { bytes.push_back(static_cast<unsigned char>(v)); }
  void u16(unsigned v) {
    u8(v & 0xFF);
    u8((v >> 8) & 0xFF);
  }
  void u32(uint32_t v) {
    for (int k = 0; k < 4; ++k) u8((v >> (8 * k)) & 0xFF);
  }
  void f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    u32(bits);
  }
  // The text and its terminating zero.
  void string(const char* s) { bytes.insert(bytes.end(), s, s + std::strlen(s) + 1); }

  std::vector<unsigned char> bytes;
  bool overflow = false;  // a chunk longer than its 32-bit length can tell
};
