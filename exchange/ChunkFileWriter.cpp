/*
 * Splits integers and floats into bytes, high byte first, and sends them through one checked write
 * that also counts the position. Sizes are filled in later by seeking back to a placeholder and
 * returning to the end.
 */
#include "exchange/ChunkFileWriter.h"

#include <cstring>

ChunkFileWriter::ChunkFileWriter(AFile& file) : out(file) {
  if (out.markFilePosition() != 0) failure = true;
}

void ChunkFileWriter::bytes(const void* data, long n) {
  if (failure || n <= 0) return;
  if (out.writeData(data, n) != n) failure = true;
  // Advances even when the write failed; the failure flag then stops further output.
  written += n;
}

void ChunkFileWriter::u8(unsigned value) {
  const unsigned char b = static_cast<unsigned char>(value);
  bytes(&b, 1);
}

void ChunkFileWriter::u16(unsigned value) {
  const unsigned char b[2] = {static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
  bytes(b, 2);
}

void ChunkFileWriter::u32(uint32_t value) {
  const unsigned char b[4] = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                              static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
  bytes(b, 4);
}

void ChunkFileWriter::f32(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  u32(bits);
}

long ChunkFileWriter::sizePlaceholder() {
  const long at = written;
  u32(0);
  return at;
}

void ChunkFileWriter::patch(long at, uint32_t value) {
  if (failure) return;
  const long end = written;
  if (out.seekFilePosition(at) != 0) {
    failure = true;
    return;
  }
  // Moved back only for the seek target's sake: u32 adds 4 to it, and the true end is restored
  // below.
  written = at;
  u32(value);
  if (!failure && out.seekFilePosition(end) != 0) failure = true;
  written = end;
}
