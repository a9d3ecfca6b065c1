// Big-endian values and chunks written through an AFile opened for writing:
// a chunk's size is written as a placeholder and patched once its contents
// are out. Every write is checked; after the first failure the writer keeps
// failing, so a writer checks once at the end and abandons the file.
#pragma once

#include <cstdint>
#include <string>

#include "core/AFile.h"

class ChunkFileWriter {
 public:
  // The file is open for writing at its start.
  explicit ChunkFileWriter(AFile& file);

  void u8(unsigned value);
  void u16(unsigned value);
  void u32(uint32_t value);
  void f32(float value);
  void bytes(const void* data, long n);
  // Four characters as they stand.
  void id(const char* fourCharacters) { bytes(fourCharacters, 4); }

  // The logical position in the file (bytes written so far).
  long position() const { return written; }
  // Writes a 32-bit placeholder and answers where it stands.
  long sizePlaceholder();
  // Writes at `at` the number of bytes from `at` + 4 to the end, and goes on at the end.
  void patchSize(long at) { patch(at, static_cast<uint32_t>(written - at - 4)); }
  // Writes a 32-bit value at `at` (an earlier position), and goes on at the end.
  void patch(long at, uint32_t value);

  bool failed() const { return failure; }
  void fail() { failure = true; }

 private:
  AFile& out;
  long written = 0;
  bool failure = false;
};
