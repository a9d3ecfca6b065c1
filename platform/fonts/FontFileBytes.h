#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Reads a whole font file into memory, refusing files above the cap so
// that a huge or endless file cannot exhaust memory.
struct FontFileBytes {
  static constexpr size_t kMaxFontFileSize = size_t(64) << 20;

  static bool read(const std::string& path, std::vector<uint8_t>& bytes, std::string& error,
                   size_t cap = kMaxFontFileSize);
};

// A font file read in pieces where they are needed, so that opening a face
// does not copy the tables its reader never looks at. The size is the one
// the file had when opened, refused above the same cap as a whole read.
class FontFileReader {
 public:
  FontFileReader() = default;
  ~FontFileReader();
  FontFileReader(const FontFileReader&) = delete;
  FontFileReader& operator=(const FontFileReader&) = delete;

  // False with the reason FontFileBytes::read would give.
  bool open(const std::string& path, std::string& error, size_t cap = FontFileBytes::kMaxFontFileSize);
  size_t size() const { return fileSize; }
  // Up to n bytes from the offset into dest: the count read, short at the
  // end of the file or on a read error.
  size_t readAt(uint64_t offset, uint8_t* dest, size_t n) const;

 private:
  int fd = -1;
  size_t fileSize = 0;
};

}  // namespace platform
